#include "archive/text_resources.h"

#include <algorithm>

#include "classfile/cp_info.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// A record's length field holds no more.
constexpr size_t kMaxRecordBytes = 65535;
// Entries larger than a span can address are never taken.
constexpr size_t kMaxResourceBytes = UINT32_MAX;
// Fewer bytes than this per text and the entry is more likely data (digits of a map, flags)
// than words; it also bounds the memory a line of the list takes per byte of the entry.
constexpr size_t kMinBytesPerText = 6;
// No more texts than a class may hold: a game splits its texts long before, and the list of one
// entry stays one modest allocation.
constexpr size_t kMaxTexts = 65535;
// A table may hold a few control characters (formatting marks some games embed), no more than
// one in this many characters.
constexpr size_t kControlShare = 16;
// A file that is no UTF-8 is Windows-1251 only when at least this share (in percent) of its
// bytes above 0x7F are letters (0xC0 to 0xFF).
constexpr size_t kLetterPercent = 80;

constexpr uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

bool isControl(char16_t unit) {
    return (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') ||
           (unit >= 0x7F && unit <= 0x9F);
}

bool isBlank(uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\f';
}

bool isLineEnd(uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

// Bytes no text file holds: controls other than tab, line ends and form feed.
bool isBinaryByte(uint8_t byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') ||
           byte == 0x7F;
}

bool endsWithFolded(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    return std::ranges::equal(text.substr(text.size() - end.size()), end, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a + 0x20 : a) == b;
    });
}

int hexValue(uint8_t byte) {
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

// The value a properties span holds, as java.util.Properties reads it: escapes decoded, a line
// continued by a backslash joined with the next one's blanks skipped. None for a malformed
// \uXXXX, which Properties refuses.
std::optional<std::u16string> decodedValue(std::string_view bytes) {
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte != '\\') {
            out += static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size())
            break;  // a lone backslash at the file's end: dropped, as Properties.load drops it
        auto next = static_cast<uint8_t>(bytes[i + 1]);
        i += 2;
        if (isLineEnd(next)) {
            if (next == '\r' && i < bytes.size() && bytes[i] == '\n')
                ++i;
            while (i < bytes.size() && isBlank(static_cast<uint8_t>(bytes[i])))
                ++i;
            continue;
        }
        switch (next) {
            case 't':
                out += u'\t';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'u': {
                if (i + 4 > bytes.size())
                    return std::nullopt;
                char16_t unit = 0;
                for (size_t k = 0; k < 4; ++k) {
                    int digit = hexValue(static_cast<uint8_t>(bytes[i + k]));
                    if (digit < 0)
                        return std::nullopt;
                    unit = static_cast<char16_t>(unit << 4 | digit);
                }
                out += unit;
                i += 4;
                break;
            }
            default:
                out += static_cast<char16_t>(next);
        }
    }
    return out;
}

// A value in the properties form: what ISO-8859-1 lacks, controls, and what reading would
// strip or take as an escape are escaped.
std::string propertiesValue(std::u16string_view units) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        switch (unit) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'\t':
                out += "\\t";
                continue;
            case u'\n':
                out += "\\n";
                continue;
            case u'\r':
                out += "\\r";
                continue;
            case u'\f':
                out += "\\f";
                continue;
            case u' ':
                // Blanks at a value's start would be skipped on reading.
                out += i == 0 ? "\\ " : " ";
                continue;
            default:
                break;
        }
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit > 0xFF) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(unit >> shift) & 0xF];
        } else {
            out += static_cast<char>(unit);
        }
    }
    return out;
}

}  // namespace

bool choosesUtf8(std::string_view choice) {
    return choice.size() == 5 && endsWithFolded(choice, "utf-8");
}

bool TextResource::mayBeResource(std::string_view entryName) {
    std::string folded(entryName.substr(0, 9));
    std::ranges::transform(folded, folded.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; });
    return folded != "META-INF/" && !endsWithFolded(entryName, ".class");
}

std::optional<TextResource> TextResource::recognise(std::string_view entryName,
                                                    std::vector<uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxResourceBytes || !mayBeResource(entryName))
        return std::nullopt;
    TextResource resource;
    resource.bytes_ = std::move(bytes);
    // A table's lengths hold zero bytes no text file has, so the two never compete; a count
    // that equals the records found is the stronger reading, so it is tried first.
    for (size_t countBytes : {4u, 2u, 0u}) {
        if (resource.readTable(countBytes) && resource.holdsTexts())
            return resource;
    }
    if (endsWithFolded(entryName, ".properties")) {
        if (resource.readProperties() && resource.holdsTexts())
            return resource;
        return std::nullopt;
    }
    if (resource.readLines() && resource.holdsTexts())
        return resource;
    return std::nullopt;
}

bool TextResource::holdsTexts() const {
    return !spans_.empty() && spans_.size() <= kMaxTexts &&
           bytes_.size() / spans_.size() >= kMinBytesPerText;
}

std::string_view TextResource::spanBytes(const Span& span) const {
    return {reinterpret_cast<const char*>(bytes_.data()) + span.offset, span.length};
}

bool TextResource::readTable(size_t countBytes) {
    kind_ = ResourceKind::Table;
    countBytes_ = countBytes;
    spans_.clear();
    const size_t size = bytes_.size();
    if (size < countBytes + 2)
        return false;
    uint64_t count = 0;
    for (size_t i = 0; i < countBytes; ++i)
        count = count << 8 | bytes_[i];
    // Every record takes two bytes at least, so a count beyond that is no count.
    if (countBytes > 0 && count > (size - countBytes) / 2)
        return false;
    // The records must end exactly at the entry's end before any is kept.
    size_t records = 0;
    size_t at = countBytes;
    size_t texts = 0;
    while (at + 2 <= size) {
        size_t length = size_t{bytes_[at]} << 8 | bytes_[at + 1];
        at += 2;
        if (length > size - at)
            return false;
        at += length;
        ++records;
        texts += length > 0;
    }
    if (at != size || (countBytes > 0 && records != count) || texts == 0 || texts > kMaxTexts ||
        size / texts < kMinBytesPerText)
        return false;
    spans_.reserve(texts);
    size_t characters = 0;
    size_t controls = 0;
    std::u16string units;
    for (at = countBytes; at < size;) {
        size_t length = size_t{bytes_[at]} << 8 | bytes_[at + 1];
        at += 2;
        const Span span{static_cast<uint32_t>(at), static_cast<uint32_t>(length)};
        at += length;
        if (length == 0)
            continue;
        // readUTF refuses what is no modified UTF-8; writeUTF never writes a zero byte.
        std::string_view record = spanBytes(span);
        if (record.find('\0') != record.npos || !decodeModifiedUtf8(record, units))
            return false;
        characters += units.size();
        controls += static_cast<size_t>(std::ranges::count_if(units, isControl));
        spans_.push_back(span);
    }
    return controls * kControlShare <= characters;
}

bool TextResource::readProperties() {
    kind_ = ResourceKind::Properties;
    spans_.clear();
    const size_t size = bytes_.size();
    if (std::ranges::any_of(bytes_, isBinaryByte))
        return false;
    auto at = [&](size_t i) { return bytes_[i]; };
    // Steps over a backslash and what it escapes; a backslash before a line end joins the next
    // line, whose leading blanks are skipped.
    auto skipEscape = [&](size_t& i) {
        ++i;
        if (i >= size)
            return;
        if (isLineEnd(at(i))) {
            if (at(i) == '\r' && i + 1 < size && at(i + 1) == '\n')
                ++i;
            ++i;
            while (i < size && isBlank(at(i)))
                ++i;
            return;
        }
        ++i;
    };
    auto skipBlanks = [&](size_t& i) {
        while (i < size) {
            if (isBlank(at(i)))
                ++i;
            else if (at(i) == '\\' && i + 1 < size && isLineEnd(at(i + 1)))
                skipEscape(i);
            else
                break;
        }
    };
    std::vector<Span> spans;
    size_t i = 0;
    while (i < size) {
        while (i < size && isBlank(at(i)))
            ++i;
        if (i < size && (at(i) == '#' || at(i) == '!')) {
            while (i < size && !isLineEnd(at(i)))
                ++i;
        }
        if (i < size && isLineEnd(at(i))) {
            ++i;
            continue;
        }
        if (i >= size)
            break;
        // The key ends at an unescaped separator or blank.
        while (i < size && !isLineEnd(at(i))) {
            if (at(i) == '\\') {
                skipEscape(i);
            } else if (at(i) == '=' || at(i) == ':' || isBlank(at(i))) {
                break;
            } else {
                ++i;
            }
        }
        skipBlanks(i);
        if (i < size && (at(i) == '=' || at(i) == ':')) {
            ++i;
            skipBlanks(i);
        }
        const size_t valueStart = i;
        while (i < size && !isLineEnd(at(i))) {
            if (at(i) == '\\') {
                skipEscape(i);  // a lone one at the very end is dropped when decoded
            } else {
                ++i;
            }
        }
        const Span span{static_cast<uint32_t>(valueStart), static_cast<uint32_t>(i - valueStart)};
        std::optional<std::u16string> value = decodedValue(spanBytes(span));
        if (!value)
            return false;
        if (!value->empty())
            spans.push_back(span);
        if (spans.size() > kMaxTexts)
            return false;
    }
    spans_ = std::move(spans);
    return true;
}

bool TextResource::readLines() {
    kind_ = ResourceKind::Lines;
    spans_.clear();
    if (std::ranges::any_of(bytes_, isBinaryByte))
        return false;
    const auto text = std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    byteOrderMark_ = text.starts_with(
        std::string_view(reinterpret_cast<const char*>(kByteOrderMark), sizeof kByteOrderMark));
    const std::string_view body = text.substr(byteOrderMark_ ? sizeof kByteOrderMark : 0);
    if (std::ranges::all_of(body, [](char c) { return static_cast<uint8_t>(c) < 0x80; })) {
        encoding_ = byteOrderMark_ ? LinesEncoding::Utf8 : LinesEncoding::Ascii;
    } else if (isValidUtf8(body)) {
        encoding_ = LinesEncoding::Utf8;
    } else {
        if (byteOrderMark_)
            return false;
        size_t high = 0;
        size_t letters = 0;
        for (char c : body) {
            auto byte = static_cast<uint8_t>(c);
            high += byte >= 0x80;
            letters += byte >= 0xC0;
            if (byte == 0x98)
                return false;  // the one byte Windows-1251 leaves undefined
        }
        if (letters * 100 < high * kLetterPercent)
            return false;
        encoding_ = LinesEncoding::Windows1251;
    }
    size_t count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        size_t start = byteOrderMark_ ? sizeof kByteOrderMark : 0;
        while (start < text.size()) {
            size_t end = start;
            while (end < text.size() && !isLineEnd(static_cast<uint8_t>(text[end])))
                ++end;
            const bool blank = std::all_of(text.begin() + static_cast<ptrdiff_t>(start),
                                           text.begin() + static_cast<ptrdiff_t>(end),
                                           [](char c) { return isBlank(static_cast<uint8_t>(c)); });
            if (!blank) {
                if (pass == 0)
                    ++count;
                else
                    spans_.push_back(
                        {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)});
            }
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
                text[end + 1] == '\n')
                ++end;
            start = end + 1;
        }
        if (pass == 0) {
            if (count == 0 || count > kMaxTexts || text.size() / count < kMinBytesPerText)
                return false;
            spans_.reserve(count);
        }
    }
    return true;
}

std::string TextResource::text(size_t position) const {
    const std::string_view bytes = spanBytes(spans_[position]);
    switch (kind_) {
        case ResourceKind::Table:
            return std::string(bytes);
        case ResourceKind::Properties:
            return lineTextFromUtf16(decodedValue(bytes).value_or(std::u16string()));
        case ResourceKind::Lines:
            if (encoding_ == LinesEncoding::Windows1251)
                return lineTextFromAnsi(bytes);
            return lineTextFromUtf8(bytes).value_or(std::string());
    }
    return {};
}

size_t TextResource::lineNumber(size_t position) const {
    const auto begin = bytes_.begin();
    const auto end = begin + spans_[position].offset;
    // A CR LF is one line end; a CR alone or an LF alone is one too.
    size_t line = 1;
    for (auto i = begin; i != end; ++i) {
        if (*i == '\n' || (*i == '\r' && (i + 1 == bytes_.end() || *(i + 1) != '\n')))
            ++line;
    }
    return line;
}

std::optional<std::string> TextResource::encoded(size_t position, std::string_view text,
                                                 bool asUtf8, std::string& reason) const {
    // Whatever form the text came in, the class's own form from here on.
    const std::u16string units = utf16FromLineText(text);
    switch (kind_) {
        case ResourceKind::Table: {
            std::string record = lineTextFromUtf16(units);
            if (record.size() > kMaxRecordBytes) {
                reason = "text " + std::to_string(position) + " is too long for a table record (" +
                         std::to_string(record.size()) + " bytes, at most 65535)";
                return std::nullopt;
            }
            return record;
        }
        case ResourceKind::Properties:
            return propertiesValue(units);
        case ResourceKind::Lines:
            break;
    }
    const std::string line = "line " + std::to_string(lineNumber(position));
    if (units.find_first_of(u"\r\n") != units.npos) {
        reason = line + ": a translation of a line cannot hold a line break";
        return std::nullopt;
    }
    if (asUtf8 || encoding_ == LinesEncoding::Utf8)
        return utf8FromLineText(lineTextFromUtf16(units));
    if (encoding_ == LinesEncoding::Ascii) {
        if (std::ranges::all_of(units, [](char16_t unit) { return unit < 0x80; }))
            return std::string(units.begin(), units.end());
        reason = line +
                 ": the file is plain ASCII and cannot carry the translation; choose "
                 "UTF-8 for this entry";
        return std::nullopt;
    }
    const std::string own = lineTextFromUtf16(units);
    if (!fitsAnsi(own)) {
        reason = line +
                 ": the file is in Windows-1251, which cannot carry the translation; "
                 "choose UTF-8 for this entry";
        return std::nullopt;
    }
    return ansiFromLineText(own);
}

ResourceRewrite TextResource::rewrite(const TextSource& source, bool asUtf8) const {
    ResourceRewrite result;
    // A file of lines in another encoding is written whole in UTF-8 when asked to: its own
    // texts too.
    const bool recode =
        asUtf8 && kind_ == ResourceKind::Lines && encoding_ == LinesEncoding::Windows1251;
    result.bytes.reserve(bytes_.size());
    size_t copied = 0;
    std::string reason;
    for (size_t position = 0; position < spans_.size(); ++position) {
        const Span& span = spans_[position];
        std::optional<std::string> text = source(position);
        if (!text && !recode)
            continue;
        std::optional<std::string> bytes =
            encoded(position, text ? *text : this->text(position), asUtf8, reason);
        if (!bytes) {
            result.refused.push_back({position, reason});
            if (!recode)
                continue;
            // The file is recoded all the same: the line keeps its own text.
            bytes = encoded(position, this->text(position), asUtf8, reason);
        } else if (text) {
            result.applied.push_back(position);
        }
        const size_t start = kind_ == ResourceKind::Table ? span.offset - 2 : span.offset;
        result.bytes.insert(result.bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(copied),
                            bytes_.begin() + static_cast<ptrdiff_t>(start));
        if (kind_ == ResourceKind::Table) {
            result.bytes.push_back(static_cast<uint8_t>(bytes->size() >> 8));
            result.bytes.push_back(static_cast<uint8_t>(bytes->size()));
        }
        result.bytes.insert(result.bytes.end(), bytes->begin(), bytes->end());
        copied = span.offset + span.length;
    }
    result.bytes.insert(result.bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(copied),
                        bytes_.end());
    return result;
}

}  // namespace lexorin
