// java.util.Properties files: ISO-8859-1 with \uXXXX escapes; their values are the texts.
#include <algorithm>

#include "archive/resource_formats.h"
#include "platform/ascii_case.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

using resource_bytes::isBlank;
using resource_bytes::isLineEnd;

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
            return std::nullopt;  // a span never ends in a lone backslash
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

class PropertiesFormat final : public ResourceFormat {
  public:
    ResourceKind kind() const override { return ResourceKind::Properties; }
    std::string text(std::string_view bytes) const override {
        return lineTextFromUtf16(decodedValue(bytes).value_or(std::u16string()));
    }
    std::optional<std::string> encoded(std::u16string_view units, size_t /*position*/,
                                       const std::function<size_t()>& /*lineNumber*/,
                                       bool /*asUtf8*/, Problem& /*reason*/) const override {
        return propertiesValue(units);
    }
};

// Where the values lie, as Properties.load finds its keys and values; none when the file holds
// what Properties refuses.
std::optional<std::vector<TextSpan>> readValues(std::span<const uint8_t> bytes) {
    const size_t size = bytes.size();
    if (std::ranges::any_of(bytes, resource_bytes::isBinaryByte))
        return std::nullopt;
    auto at = [&](size_t i) { return bytes[i]; };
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
    std::vector<TextSpan> spans;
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
                if (i + 1 >= size)
                    return std::nullopt;  // a lone backslash at the very end
                skipEscape(i);
            } else {
                ++i;
            }
        }
        const TextSpan span{static_cast<uint32_t>(valueStart),
                            static_cast<uint32_t>(i - valueStart)};
        std::optional<std::u16string> value = decodedValue(resource_bytes::view(bytes, span));
        if (!value)
            return std::nullopt;
        if (!value->empty())
            spans.push_back(span);
        if (spans.size() > kMaxEntryTexts)
            return std::nullopt;
    }
    return spans;
}

}  // namespace

FormatVerdict readPropertiesResource(std::string_view entryName, std::span<const uint8_t> bytes) {
    if (!endsWithIgnoringAsciiCase(entryName, ".properties"))
        return {};
    std::optional<std::vector<TextSpan>> spans = readValues(bytes);
    if (!spans || !holdsTexts(bytes.size(), spans->size()))
        return {std::nullopt, false};
    return {FormatReading{std::make_shared<PropertiesFormat>(), std::move(*spans)}};
}

}  // namespace lexorin
