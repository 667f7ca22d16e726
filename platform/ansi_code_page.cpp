/*
 * Converts between Windows-1251, UTF-16 and UTF-8 through one byte-to-character table and a
 * reverse of it built at compile time. Decoding looks each high byte up by its offset from 0x80;
 * encoding goes through toAnsi, where "?" stands for a character without a byte. UTF-8 input is
 * decoded by hand, one sequence at a time, and a flag carried along tells the exact conversion
 * whether a substitute was put in.
 */
#include "platform/ansi_code_page.h"

#include <array>
#include <cstdint>

namespace lexorin {

namespace {

// Windows-1251, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Reverse of kHighHalf for the blocks the code page draws from: U+0080..U+04FF and
// U+2000..U+21FF; 0 marks a character the code page lacks.
struct ReverseTable {
    std::array<uint8_t, 0x500 - 0x80> low{};
    std::array<uint8_t, 0x200> punctuation{};

    // Stored bytes start at 0x80, which leaves 0 free to mean "none". Entry 8, U+20AC, puts 0x88
    // at punctuation[0xAC]. An entry outside both blocks would be skipped here and then encode as
    // "?".
    constexpr ReverseTable() {
        for (unsigned i = 0; i < kHighHalf.size(); ++i) {
            char16_t c = kHighHalf[i];
            if (c >= 0x80 && c < 0x500) {
                low[c - 0x80] = static_cast<uint8_t>(0x80 + i);
            } else if (c >= 0x2000 && c < 0x2200) {
                punctuation[c - 0x2000] = static_cast<uint8_t>(0x80 + i);
            }
        }
    }
};

constexpr ReverseTable kReverse;

char toAnsi(char16_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    // Stays 0 for characters outside both blocks, lone surrogates among them, so they end as "?"
    // too.
    uint8_t b = 0;
    if (c < 0x500) {
        b = kReverse.low[c - 0x80];
    } else if (c >= 0x2000 && c < 0x2200) {
        b = kReverse.punctuation[c - 0x2000];
    }
    return b ? static_cast<char>(b) : '?';
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

// U+0416 takes the two-byte branch and gives 0xD0 0x96.
void appendUtf8(std::string& out, char16_t unit) {
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

std::u16string ansiToUtf16(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char ch : ansi) {
        // Plain char may be signed; without the cast a high byte could turn negative and pass the
        // test for ASCII.
        auto b = static_cast<uint8_t>(ch);
        out += b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80];
    }
    return out;
}

std::string utf16ToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;  // one substitute for the whole supplementary character
            out += '?';
        } else {
            out += toAnsi(c);
        }
    }
    return out;
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    // Only a first guess: characters from U+2000 up take three bytes, and the string grows if need
    // be.
    out.reserve(ansi.size() * 2);
    for (char16_t c : ansiToUtf16(ansi))
        appendUtf8(out, c);
    return out;
}

namespace {

// Standard UTF-8 to Windows-1251; `lossless` turns false at the first "?" put in for a character
// the code page lacks or a malformed byte.
std::string convertUtf8(std::string_view utf8, bool& lossless) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<uint8_t>(utf8[i]);
        // A "?" of the text's own passes here and leaves `lossless` alone, so utf8ToAnsiExact
        // accepts "Quit?".
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Continuation bytes the lead announces; 0 marks a byte that cannot start a sequence.
        size_t extra = (lead & 0xE0) == 0xC0   ? 1
                       : (lead & 0xF0) == 0xE0 ? 2
                       : (lead & 0xF8) == 0xF0 ? 3
                                               : 0;
        // Keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 continuation bytes. 0xD0
        // 0x96 starts as 0x10 and becomes 0x416, byte 0xC6.
        char32_t c = lead & (0x3F >> extra);
        size_t k = 1;
        for (; extra != 0 && k <= extra && i + k < utf8.size(); ++k) {
            auto cont = static_cast<uint8_t>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80)
                break;
            c = (c << 6) | (cont & 0x3F);
        }
        // k reaches extra + 1 only when every announced byte was there. After a break the
        // following bytes are read afresh, so 0xE2 0x41 gives "?A" and no good character is
        // swallowed.
        if (extra == 0 || k != extra + 1) {
            out += '?';  // malformed: skip the lead byte alone
            lossless = false;
            ++i;
            continue;
        }
        // Here c is above U+007F, so "?" always stands in for a character the code page lacks.
        char converted = c < 0x10000 ? toAnsi(static_cast<char16_t>(c)) : '?';
        if (converted == '?')
            lossless = false;
        out += converted;
        i += extra + 1;
    }
    return out;
}

}  // namespace

std::string utf8ToAnsi(std::string_view utf8) {
    bool lossless = true;
    return convertUtf8(utf8, lossless);
}

std::optional<std::string> utf8ToAnsiExact(std::string_view utf8) {
    bool lossless = true;
    std::string out = convertUtf8(utf8, lossless);
    if (!lossless)
        return std::nullopt;
    return out;
}

}  // namespace lexorin
