// The phone's texts in the manifest: its main section's attributes MIDlet-Name,
// MIDlet-Description, the name of each MIDlet-<n> line and MIDlet-Delete-Confirm, read as the JAR
// format has them (UTF-8, lines continued on lines beginning with a blank) and written back
// wrapped at 72 bytes, every other byte kept.
#include <algorithm>
#include <map>

#include "archive/phone_texts.h"
#include "archive/resource_formats.h"
#include "platform/ascii_case.h"
#include "text/line_text.h"

namespace lexorin {

bool isManifestEntry(std::string_view entryName) {
    return equalsIgnoringAsciiCase(entryName, kManifestEntry);
}

// One to nine digits must follow the prefix. The largest number, 999999999, fits an unsigned long
// of 32 bits, so phoneTextRank can convert it without std::stoul throwing.
bool isMidletLine(std::string_view attribute) {
    constexpr std::string_view kPrefix = "MIDlet-";
    if (!startsWithIgnoringAsciiCase(attribute, kPrefix) || attribute.size() == kPrefix.size() ||
        attribute.size() > kPrefix.size() + 9)
        return false;
    return std::ranges::all_of(attribute.substr(kPrefix.size()),
                               [](char c) { return c >= '0' && c <= '9'; });
}

// For " Snake , /i.png, Main" the comma is at 7 and the part is 1 to 6. A value without a comma is
// a name to its end, and a name of blanks alone gives an empty part with begin equal to end.
NamePart midletNamePart(std::string_view value) {
    const size_t comma = std::min(value.find(','), value.size());
    size_t begin = 0;
    size_t end = comma;
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t'))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    return {begin, end};
}

std::optional<size_t> phoneTextRank(std::string_view attribute, unsigned long& n) {
    // Other attributes leave n at 0, so the sort by rank and then n sees a defined value for them
    // too.
    n = 0;
    if (equalsIgnoringAsciiCase(attribute, "MIDlet-Name"))
        return 0;
    if (equalsIgnoringAsciiCase(attribute, "MIDlet-Description"))
        return 1;
    if (isMidletLine(attribute)) {
        n = std::stoul(std::string(attribute.substr(7)));
        return 2;
    }
    if (equalsIgnoringAsciiCase(attribute, "MIDlet-Delete-Confirm"))
        return 3;
    return std::nullopt;
}

// The first line takes 72 bytes of the text, later ones 71, since their leading blank counts
// towards the limit. A logical line of 200 ASCII bytes is cut into 72, 71 and 57, which makes
// lines of 72, 72 and 58 bytes.
std::string wrappedManifestLine(std::string_view logical, std::string_view lineEnd) {
    std::string out;
    size_t at = 0;
    size_t room = kManifestLineBytes;
    while (true) {
        size_t take = std::min(room, logical.size() - at);
        // Never inside a UTF-8 sequence: back to the byte that begins it.
        if (at + take < logical.size()) {
            // Bytes of the form 10xxxxxx continue a character. In valid UTF-8 a character has at
            // most three of them, so a line ends up at most three bytes short.
            while (take > 0 && (static_cast<uint8_t>(logical[at + take]) & 0xC0) == 0x80)
                --take;
        }
        out.append(logical.substr(at, take));
        at += take;
        if (at >= logical.size() || take == 0)
            break;
        out.append(lineEnd);
        out += ' ';
        room = kManifestLineBytes - 1;
    }
    return out;
}

namespace {

using resource_bytes::isLineEnd;

/// One phone's text of the manifest, as its line is rebuilt with a new value.
struct Attribute {
    // Spelled as in the manifest, so a rewritten line keeps its case.
    std::string name;
    /// The logical line's bytes before the text ("MIDlet-1: " and the blanks before the name)
    /// and after it (", /icon.png, Main" for a MIDlet line), unfolded.
    std::string head;
    std::string tail;
    // The line end found after the logical line, used again between the pieces when the line is
    // wrapped.
    std::string lineEnd;
};

/// A logical line without its continuations' breaks.
std::string unfolded(std::string_view bytes) {
    // "MIDlet-Name: Sna\r\n ke" becomes "MIDlet-Name: Snake". CR, LF and CR LF each count as one
    // break.
    std::string out;
    for (size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
                ++at;
            // Only one blank belongs to the fold; a second one is part of the value and stays.
            if (at + 1 < bytes.size() && bytes[at + 1] == ' ')
                ++at;  // the continuation's blank
            continue;
        }
        out += c;
    }
    return out;
}

/// The text of a logical line: its value, or a MIDlet line's name.
std::string_view textOfLine(std::string_view line, std::string_view& name) {
    // Both the result and `name` are views into `line`, so the caller must keep that string alive.
    // Without ": " the result is empty and `name` is left as the caller set it.
    const size_t colon = line.find(": ");
    if (colon == line.npos)
        return {};
    name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 2);
    if (isMidletLine(name)) {
        const NamePart part = midletNamePart(value);
        value = value.substr(part.begin, part.end - part.begin);
    }
    return value;
}

// Holds what surrounds each text in its logical line. The attributes lie in the same order as the
// spans handed out with this object, so one position selects both.
class PhoneTextsFormat final : public ResourceFormat {
  public:
    explicit PhoneTextsFormat(std::vector<Attribute> attributes)
        : attributes_(std::move(attributes)) {}
    ResourceKind kind() const override { return ResourceKind::PhoneTexts; }

    std::string text(std::string_view bytes) const override {
        const std::string line = unfolded(bytes);
        std::string_view name;
        return lineTextFromUtf8(textOfLine(line, name)).value_or(std::string());
    }

    std::optional<std::string> encoded(std::u16string_view units, size_t position,
                                       const std::function<size_t()>& /*lineNumber*/,
                                       bool /*asUtf8*/, Problem& reason) const override {
        // A text's bytes are its whole logical line, folds included, so the replacement must be a
        // whole line too and needs the stored head and tail.
        const Attribute& attribute = attributes_.at(position);
        // The length is given because the array ends in a zero unit that a plain literal would
        // lose. A break would end the manifest's line early, and a zero byte would make
        // readPhoneTextsResource refuse the whole manifest.
        if (units.find_first_of(std::u16string_view(u"\r\n\0", 3)) != units.npos) {
            reason = Problem(ProblemId::PhoneTextHoldsBreak, {attribute.name});
            return std::nullopt;
        }
        // The name ends at the first comma, so one inside it would push the rest into the icon's
        // place.
        if (isMidletLine(attribute.name) && units.find(u',') != units.npos) {
            reason = Problem(ProblemId::MidletNameHoldsComma, {attribute.name});
            return std::nullopt;
        }
        const std::string value = utf8FromLineText(lineTextFromUtf16(units));
        // With the head "MIDlet-1: " and the tail ", /i.png, Main", only the name changes. The
        // line is folded afresh, as a new length moves the places where it is cut.
        return wrappedManifestLine(attribute.head + value + attribute.tail, attribute.lineEnd);
    }

    std::string attributeOf(size_t position) const override {
        return position < attributes_.size() ? attributes_[position].name : std::string();
    }

  private:
    std::vector<Attribute> attributes_;
};

}  // namespace

FormatVerdict readPhoneTextsResource(std::string_view entryName, std::span<const uint8_t> bytes) {
    if (!isManifestEntry(entryName) || std::ranges::find(bytes, uint8_t{0}) != bytes.end())
        return {std::nullopt, false};
    const auto text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The main section's logical lines: where each begins and ends (its last line end aside).
    struct Found {
        TextSpan span;
        Attribute attribute;
        size_t rank = 0;
        unsigned long n = 0;
    };
    std::vector<Found> found;
    std::map<std::string, size_t> seen;  // by the name folded: a repeated one is not offered
    size_t start = 0;
    while (start < text.size()) {
        auto lineEndAt = [&](size_t from) {
            while (from < text.size() && !isLineEnd(static_cast<uint8_t>(text[from])))
                ++from;
            return from;
        };
        auto afterEnd = [&](size_t end) {
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
                text[end + 1] == '\n')
                return end + 2;
            // At the end of the text there is no line end to skip, and the result stays within the
            // text.
            return std::min(end + 1, text.size());
        };
        size_t end = lineEndAt(start);
        if (end == start)
            break;  // the blank line ending the main section
        // Its continuations.
        size_t next = afterEnd(end);
        // Each continuation moves `end` along, so the span runs to the last one's text and leaves
        // the final line end outside.
        while (next < text.size() && text[next] == ' ') {
            end = lineEndAt(next);
            next = afterEnd(end);
        }
        const std::string_view bytesOfLine = text.substr(start, end - start);
        const std::string line = unfolded(bytesOfLine);
        std::string_view name;
        const std::string_view value = textOfLine(line, name);
        unsigned long n = 0;
        const std::optional<size_t> rank = name.empty() ? std::nullopt : phoneTextRank(name, n);
        if (rank) {
            std::string folded(name);
            for (char& c : folded)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            // Counted before the value is checked, so that a repeat whose value is empty or not
            // UTF-8 still withdraws the other line of that name.
            ++seen[folded];
            if (!value.empty() && isValidUtf8(value)) {
                Found& entry = found.emplace_back();
                entry.span = {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)};
                entry.rank = *rank;
                entry.n = n;
                entry.attribute.name = std::string(name);
                // The value is a view into `line`, so the pointers' difference is its offset. In
                // "MIDlet-1: Snake, /i.png, Main" it is 10, and the tail starts at 15.
                const size_t valueAt = static_cast<size_t>(value.data() - line.data());
                entry.attribute.head = line.substr(0, valueAt);
                entry.attribute.tail = line.substr(valueAt + value.size());
                entry.attribute.lineEnd = std::string(text.substr(end, afterEnd(end) - end));
                // A last line that ends with the text has no line end to copy, yet wrapping it may
                // need one.
                if (entry.attribute.lineEnd.empty())
                    entry.attribute.lineEnd = "\r\n";
            }
        }
        start = next;
    }
    // Done after the scan, since a repeat can lie anywhere in the section. All lines of a repeated
    // name go, not just the later ones.
    std::erase_if(found, [&](const Found& entry) {
        std::string folded = entry.attribute.name;
        for (char& c : folded)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return seen[folded] > 1;
    });
    if (found.empty())
        return {std::nullopt, false};
    // Comparing n as a number puts MIDlet-2 before MIDlet-10. "MIDlet-1" and "MIDlet-01" are
    // different names with an equal n, and the stable sort leaves them in file order.
    std::ranges::stable_sort(found, [](const Found& a, const Found& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.n < b.n;
    });
    std::vector<TextSpan> spans;
    std::vector<Attribute> attributes;
    // Filled together so that positions match. After the sort the spans follow the offered order,
    // which need not be the order in the file.
    for (Found& entry : found) {
        spans.push_back(entry.span);
        attributes.push_back(std::move(entry.attribute));
    }
    return {
        FormatReading{std::make_shared<PhoneTextsFormat>(std::move(attributes)), std::move(spans)}};
}

}  // namespace lexorin
