/*
 * Turns text into a form that is safe to show on one terminal line. printable walks the text from
 * the front, copying plain ASCII in runs and handing anything else to decodeUtf8, whose answer
 * decides between an escape and a verbatim copy. Each pass removes at least one byte, so the loop
 * ends on malformed input too.
 */
#include "cli/printable.h"

#include <cstdint>

namespace lexorin::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Highest digit first, padded with zeros: 0x85 with 4 digits gives `0085`. Bits above the asked
// digits are dropped.
void appendHex(std::string& out, uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when the bytes
// are no UTF-8 (overlong forms and surrogates included).
size_t decodeUtf8(std::string_view text, uint32_t& codePoint) {
    // Reads the first byte unchecked, so `text` must not be empty.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(0);
    size_t length = lead < 0x80         ? 1
                    : lead >> 5 == 0x6  ? 2
                    : lead >> 4 == 0xE  ? 3
                    : lead >> 3 == 0x1E ? 4
                                        : 0;
    if (length == 0 || length > text.size())
        return 0;
    // The mask keeps the lead byte's payload bits, 0x1F for two bytes. C3 A9 gives 3, then 3 << 6
    // | 0x29 = 0xE9.
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    // Smallest code point each length may carry, indexed by length: C0 80 decodes to 0, below
    // 0x80, and is refused.
    constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isBidiControl(uint32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // A run of printable ASCII other than the backslash stands as it is.
        size_t run = 0;
        while (run < text.size() && text[run] >= 0x20 && text[run] < 0x7F && text[run] != '\\')
            ++run;
        if (run > 0) {
            out.append(text.substr(0, run));
            text.remove_prefix(run);
            continue;
        }
        uint32_t c = 0;
        size_t length = decodeUtf8(text, c);
        if (length == 0) {
            // One byte is dropped, not the whole broken sequence, so what follows is still read:
            // E2 82 41 gives `\xe2\x82A`.
            out += "\\x";
            appendHex(out, static_cast<uint8_t>(text[0]), 2);
            text.remove_prefix(1);
            continue;
        }
        switch (c) {
            case '\\':
                // Doubled, so that a backslash in the text cannot be mistaken for the start of an
                // escape.
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    appendHex(out, c, 2);
                } else if ((c >= 0x80 && c <= 0x9F) || isBidiControl(c)) {
                    out += "\\u";
                    // Four digits are enough, as the code points that get here lie below U+10000.
                    appendHex(out, c, 4);
                } else {
                    out.append(text.substr(0, length));
                }
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace lexorin::cli
