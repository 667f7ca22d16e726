#include "exchange/po_exchange.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "classfile/class_file.h"
#include "text/line_context.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/text_kind.h"
#include "text/translatable_strings.h"
#include "text/translation_checks.h"

#ifndef LEXORIN_VERSION
// Has to be a string literal, since header() joins it to its neighbours by literal concatenation.
#define LEXORIN_VERSION "0.9"
#endif

namespace lexorin {

namespace {

// Lexorin's side files are Windows-1251, made for Russian.
constexpr const char* kLanguage = "ru";

// A name for a header field or a reference comment: control characters would break the line.
std::string oneLine(std::string_view name) {
    std::string out(name);
    // Bytes from 0x80 up pass unchanged, so UTF-8 names keep their letters; without the cast they
    // would compare as negative where char is signed.
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return out;
}

bool beginsWithBreak(std::string_view text) {
    return !text.empty() && text.front() == '\n';
}
bool endsWithBreak(std::string_view text) {
    return !text.empty() && text.back() == '\n';
}
// A translation the PO checkers refuse unless fuzzy: it does not begin or end with a line break
// where its original does.
bool breaksDiffer(std::string_view original, std::string_view translation) {
    return beginsWithBreak(original) != beginsWithBreak(translation) ||
           endsWithBreak(original) != endsWithBreak(translation);
}

// A note as translator comments: its lines in UTF-8, a CR LF or lone CR as one line break;
// nothing a PO file cannot hold (U+0000).
std::string noteComments(std::string_view note) {
    std::string utf8 = utf8FromLineText(note);
    std::string comments;
    comments.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            comments += '\n';
        } else if (utf8[i] != '\0') {
            comments += utf8[i];
        }
    }
    return comments;
}

// The note that translator comments give ("\n" after each line, the last one's left out); none
// when there are none or they are no valid UTF-8.
std::optional<std::string> commentsNote(std::string_view comments) {
    if (comments.ends_with('\n'))
        comments.remove_suffix(1);
    if (comments.empty())
        return std::nullopt;
    return lineTextFromUtf8(comments);
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys) {
        if (!out.empty())
            out += ", ";
        out += key;
    }
    return out;
}

std::string header(std::string_view projectName) {
    return "Project-Id-Version: " + oneLine(projectName) +
           "\n"
           "Language: " +
           kLanguage +
           "\n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Generator: Lexorin " LEXORIN_VERSION "\n";
}

// How many characters of a neighbour's text its comment quotes.
constexpr size_t kQuotedCharacters = 60;

// A neighbour's text for a comment line: in double quotes, cut after kQuotedCharacters with "...",
// with backslash, quote and control characters escaped as in C, so it stays on its line.
std::string quotedText(const PoUnit& unit, size_t position) {
    const std::string text = utf8FromLineText(unit.lines->text(position));
    std::string quoted = "\"";
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Counts a character at its first byte, so the cut never splits a UTF-8 sequence. The
        // count is tested before it grows: 60 characters are shown whole, and the first byte of a
        // 61st adds the dots.
        if ((byte & 0xC0) != 0x80 && characters++ == kQuotedCharacters) {
            quoted += "...";
            break;
        }
        switch (byte) {
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    constexpr char kHex[] = "0123456789abcdef";
                    quoted += "\\x";
                    quoted += kHex[byte >> 4];
                    quoted += kHex[byte & 0xF];
                } else {
                    quoted += text[i];
                }
        }
    }
    return quoted + '"';
}

// Where a line's text is used, one comment line per place, and the texts loaded around it as one
// more line: each use's neighbours with "[this]" where the line goes, different ones apart.
std::string contextComments(const PoUnit& unit, const LineContext& context) {
    std::string comments;
    std::vector<std::string> around;
    for (const LineUse& use : context.uses) {
        comments += "Used in " + oneLine(use.place) +
                    (use.receiver.empty() ? std::string() : " \u2192 " + oneLine(use.receiver)) +
                    "\n";
        if (use.before.empty() && use.after.empty())
            continue;
        std::string texts;
        for (size_t position : use.before)
            texts += quotedText(unit, position) + ' ';
        texts += "[this]";
        for (size_t position : use.after)
            texts += ' ' + quotedText(unit, position);
        if (std::find(around.begin(), around.end(), texts) == around.end())
            around.push_back(std::move(texts));
    }
    if (context.moreUses > 0)
        comments += "Used in " + std::to_string(context.moreUses) + " more places\n";
    if (!around.empty()) {
        comments += "Loaded with:";
        for (size_t i = 0; i < around.size(); ++i)
            comments += (i == 0 ? " " : " | ") + around[i];
        comments += '\n';
    }
    return comments;
}

// The mark of a line by its receiving call, else by its looks, as a comment line; empty when it
// has none.
std::string markComment(const PoUnit& unit, size_t position, const LineContext& context) {
    std::string_view mark = markName(context.mark);
    if (mark.empty()) {
        switch (guessTextKind(unit.lines->text(position))) {
            case TextKind::ResourcePath:
                mark = "looks like a resource path";
                break;
            case TextKind::ClassName:
                mark = "looks like a class name";
                break;
            case TextKind::FormatPattern:
                mark = "looks like a format pattern";
                break;
            default:
                return {};
        }
    }
    return "Mark: " + std::string(mark) +
           (context.mark == ReceiverMark::None ? " (probably not for translation)\n"
                                               : " (not for translation)\n");
}

}  // namespace

std::optional<std::string> poText(std::string_view text) {
    // ASCII without U+0000 is the same bytes in a line text and in UTF-8; most lines are.
    if (std::all_of(text.begin(), text.end(), [](char c) {
            return c != '\0' && c != '\x04' && static_cast<uint8_t>(c) < 0x80;
        }))
        return std::string(text);
    std::string utf8 = utf8FromLineText(text);
    if (utf8.find_first_of(std::string_view("\0\x04", 2)) != std::string::npos ||
        lineTextFromUtf8(utf8) != text)
        return std::nullopt;
    return utf8;
}

namespace {

// The original of line `position` as a msgid; see poText.
std::optional<std::string> lineOriginal(const PoUnit& unit, size_t position) {
    return poText(unit.lines->text(position));
}

}  // namespace

std::string poCatalogHeader(std::string_view projectName) {
    return header(projectName);
}

void exportPoMessages(std::span<const PoUnit> units, PoExportSummary& summary,
                      const std::function<void(PoMessage)>& sink) {
    summary.messages = 0;
    for (const PoUnit& unit : units) {
        const std::string reference = oneLine(unit.name);
        const std::vector<LineContext> contexts =
            unit.classFile ? lineContexts(*unit.classFile, *unit.lines)
                           : std::vector<LineContext>(unit.lines->count());
        for (size_t position = 0; position < unit.lines->count(); ++position) {
            const data& record = unit.lines->record(position);
            std::string key = unit.keyPrefix + std::to_string(position);
            std::optional<std::string> original = lineOriginal(unit, position);
            if (!original || original->empty()) {
                summary.leftOut.push_back(std::move(key));
                continue;
            }
            PoMessage message;
            // A translation the library cannot carry goes out as none, and an import keeps the
            // line's own.
            message.translation = poText(record.translation).value_or(std::string());
            if (!message.translation.empty() && breaksDiffer(*original, message.translation)) {
                message.fuzzy = true;
                summary.fuzzy.push_back(key);
            } else if (!message.translation.empty() && record.needsReview) {
                message.fuzzy = true;
                summary.toReview.push_back(key);
            }
            message.comments = noteComments(record.note);
            // A resource's text has no class-file size to keep to; a line's text is its original
            // as the class holds it.
            if (unit.classFile)
                message.extractedComments =
                    "Size in the class file: " + std::to_string(unit.lines->text(position).size()) +
                    " bytes\n";
            message.extractedComments += contextComments(unit, contexts[position]);
            message.extractedComments += markComment(unit, position, contexts[position]);
            if (position < unit.notes.size() && !unit.notes[position].empty())
                message.extractedComments += oneLine(unit.notes[position]) + '\n';
            switch (formatKindOf(unit.lines->text(position))) {
                case FormatKind::JavaPrintf:
                    message.formats.emplace_back("java-printf-format");
                    break;
                case FormatKind::JavaMessage:
                    message.formats.emplace_back("java-format");
                    break;
                case FormatKind::None:
                    break;
            }
            message.references.push_back(reference);
            message.context = std::move(key);
            message.id = std::move(*original);
            ++summary.messages;
            sink(std::move(message));
        }
    }
}

PoCatalog buildPoCatalog(std::span<const PoUnit> units, std::string_view projectName,
                         PoExportSummary& summary) {
    PoCatalog catalog;
    catalog.header = poCatalogHeader(projectName);
    exportPoMessages(units, summary,
                     [&](PoMessage message) { catalog.messages.push_back(std::move(message)); });
    return catalog;
}

namespace {

// The lines of the units as one sequence, found by key and by original without holding either:
// a key is its unit's prefix and a position, and an original is found by its hash and checked.
class LineIndex {
  public:
    explicit LineIndex(std::span<const PoUnit> units) : units_(units) {
        size_t first = 0;
        for (size_t u = 0; u < units.size(); ++u) {
            firsts_.push_back(first);
            byPrefix_.emplace(units[u].keyPrefix, u);  // several units of one prefix: all kept
            const StringList& lines = *units[u].lines;
            for (size_t position = 0; position < lines.count(); ++position) {
                if (std::optional<std::string> original = lineOriginal(units[u], position))
                    byOriginal_.push_back({hashOf(*original), first + position});
            }
            first += lines.count();
        }
        count_ = first;
        std::sort(byOriginal_.begin(), byOriginal_.end());
    }

    size_t count() const { return count_; }

    /// The first line whose key is `key`, as a map of every line's key would find it.
    std::optional<size_t> byKey(std::string_view key) const {
        size_t digits = 0;
        while (digits < key.size() && key[key.size() - 1 - digits] >= '0' &&
               key[key.size() - 1 - digits] <= '9')
            ++digits;
        std::optional<size_t> found;
        // The position is the key's last digits, written as std::to_string writes it.
        for (size_t length = std::min<size_t>(digits, 19); length > 0; --length) {
            const std::string_view number = key.substr(key.size() - length);
            if (number.size() > 1 && number.front() == '0')
                continue;
            const size_t position = std::stoull(std::string(number));
            auto [unit, end] = byPrefix_.equal_range(key.substr(0, key.size() - length));
            for (; unit != end; ++unit) {
                if (position < units_[unit->second].lines->count()) {
                    const size_t line = firsts_[unit->second] + position;
                    found = found ? std::min(*found, line) : line;
                }
            }
        }
        return found;
    }

    /// The lines whose original is `id`, in order.
    template <typename Visit>
    bool forEachWithOriginal(std::string_view id, Visit visit) const {
        const uint64_t hash = hashOf(id);
        auto at = std::lower_bound(byOriginal_.begin(), byOriginal_.end(),
                                   std::pair<uint64_t, size_t>{hash, 0});
        bool any = false;
        for (; at != byOriginal_.end() && at->first == hash; ++at) {
            if (original(at->second) == id) {
                any = true;
                visit(at->second);
            }
        }
        return any;
    }

    std::optional<std::string> original(size_t line) const {
        const auto [unit, position] = place(line);
        return lineOriginal(units_[unit], position);
    }

    std::pair<size_t, size_t> place(size_t line) const {
        const size_t unit =
            static_cast<size_t>(std::upper_bound(firsts_.begin(), firsts_.end(), line) -
                                firsts_.begin()) -
            1;
        return {unit, line - firsts_[unit]};
    }

    data& record(size_t line) const {
        const auto [unit, position] = place(line);
        return units_[unit].lines->record(position);
    }
    std::string_view text(size_t line) const {
        const auto [unit, position] = place(line);
        return units_[unit].lines->text(position);
    }
    std::string key(size_t line) const {
        const auto [unit, position] = place(line);
        return units_[unit].keyPrefix + std::to_string(position);
    }

  private:
    static uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

    std::span<const PoUnit> units_;
    std::vector<size_t> firsts_;
    std::unordered_multimap<std::string_view, size_t> byPrefix_;
    std::vector<std::pair<uint64_t, size_t>> byOriginal_;
    size_t count_ = 0;
};

// What the first pass over the messages found of one: left out, or going to the line its
// context names, or to the lines of its original.
constexpr uint32_t kLeftOut = UINT32_MAX;
constexpr uint32_t kByOriginal = UINT32_MAX - 1;

}  // namespace

PoImportSummary importPoMessages(const PoMessageSource& messages, std::span<const PoUnit> units) {
    const LineIndex index(units);
    PoImportSummary summary;
    // The lines a translated message names by its context (with their original as its msgid):
    // they take that message only.
    std::vector<bool> named;
    std::vector<uint32_t> targets;
    // Read again from the start when the source had to change its road part way.
    do {
        summary = PoImportSummary();
        named.assign(index.count(), false);
        targets.clear();
    } while (!messages([&](const PoMessage& message) {
        targets.push_back(kLeftOut);
        if (message.obsolete)
            return;
        const bool translated = !message.translation.empty();
        if (message.plural) {
            if (translated)
                ++summary.notFound;  // no line of a class has plural forms
            return;
        }
        if (!translated && !commentsNote(message.comments))
            return;
        targets.back() = kByOriginal;
        if (!message.context)
            return;
        const std::optional<size_t> line = index.byKey(*message.context);
        if (line && index.original(*line) == message.id) {
            targets.back() = static_cast<uint32_t>(*line);
            // A message bringing only a note leaves the line to a translated one of its msgid.
            named[*line] = named[*line] || translated;
        }
    }));

    size_t m = 0;
    std::vector<size_t> lines;
    const auto apply = [&](const PoMessage& message) {
        if (m >= targets.size())
            return;
        const uint32_t target = targets[m++];
        if (target == kLeftOut)
            return;
        lines.clear();
        if (target == kByOriginal) {
            const bool found = index.forEachWithOriginal(message.id, [&](size_t line) {
                if (!named[line])
                    lines.push_back(line);
            });
            if (!found && !message.translation.empty())
                ++summary.notFound;
        } else {
            lines.push_back(target);
        }
        if (lines.empty())
            return;
        const bool translated = !message.translation.empty();
        const std::optional<std::string> note = commentsNote(message.comments);
        const std::optional<std::string> translation = lineTextFromUtf8(message.translation);
        for (size_t line : lines) {
            data& record = index.record(line);
            if (note && record.note != *note) {
                record.note = *note;
                ++summary.notes;
            }
            if (!translated)
                continue;
            if (!translation) {
                summary.refused.push_back(index.key(line));
                continue;
            }
            if (record.translation == *translation) {
                ++summary.unchanged;
                // Exported fuzzy only for its line breaks: the flag tells nothing of the review.
                if (message.fuzzy && breaksDiffer(index.text(line), *translation))
                    continue;
            } else {
                record.translation = *translation;
                ++summary.imported;
            }
            record.needsReview = message.fuzzy;
            summary.fuzzy += message.fuzzy;
        }
    };
    // The first pass read the whole file: a second one that cannot is a file changed meanwhile,
    // which the source reports.
    messages(apply);
    return summary;
}

PoImportSummary importPoCatalog(const PoCatalog& catalog, std::span<const PoUnit> units) {
    return importPoMessages(
        [&](const std::function<void(const PoMessage&)>& sink) {
            for (const PoMessage& message : catalog.messages)
                sink(message);
            return true;
        },
        units);
}

Problem summaryLine(const PoExportSummary& summary) {
    return Problem(ProblemId::PoExported,
                   {std::to_string(summary.messages), std::to_string(summary.leftOut.size()),
                    std::to_string(summary.fuzzy.size() + summary.toReview.size())});
}

Problem summaryLine(const PoImportSummary& summary) {
    std::vector<std::string> counts = {
        std::to_string(summary.imported), std::to_string(summary.unchanged),
        std::to_string(summary.notFound), std::to_string(summary.fuzzy),
        std::to_string(summary.refused.size())};
    if (summary.notes == 0)
        return Problem(ProblemId::PoImported, std::move(counts));
    counts.push_back(std::to_string(summary.notes));
    return Problem(ProblemId::PoImportedNotes, std::move(counts));
}

std::vector<Problem> summaryDetails(const PoExportSummary& summary) {
    std::vector<Problem> details;
    if (!summary.leftOut.empty())
        details.push_back(Problem(ProblemId::PoLeftOut, {joined(summary.leftOut)}));
    if (!summary.fuzzy.empty())
        details.push_back(Problem(ProblemId::PoMarkedFuzzy, {joined(summary.fuzzy)}));
    if (!summary.toReview.empty())
        details.push_back(Problem(ProblemId::PoMarkedReview, {joined(summary.toReview)}));
    return details;
}

std::vector<Problem> summaryDetails(const PoImportSummary& summary) {
    if (summary.refused.empty())
        return {};
    return {Problem(ProblemId::PoRefusedUtf8, {joined(summary.refused)})};
}

std::string detailLines(const std::vector<Problem>& details) {
    std::string text;
    for (const Problem& detail : details)
        text += englishText(detail) + "\n";
    return text;
}

std::string poFilePath(std::string_view path) {
    return withExtension(path, ".po");
}

}  // namespace lexorin
