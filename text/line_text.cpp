#include "text/line_text.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "classfile/cp_info.h"
#include "platform/ansi_code_page.h"

namespace lexorin {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Surrogates are not refused here: D800 is written as the three bytes ED A0 80, which the class's
// form needs. Callers that want strict UTF-8 replace lone surrogates first.
void appendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One code unit of the class's form starting at `at`: its length in bytes, 0 when the bytes there
// start no sequence (a stray continuation byte, a lead byte the form never uses, a cut sequence).
size_t readUnit(std::string_view text, size_t at, char16_t& unit) {
    auto lead = static_cast<uint8_t>(text[at]);
    // Checks the bounds before reading, so a sequence cut off by the end of the text is rejected.
    // The bits lambda has no such check and may be used only after this one has passed for the
    // same offset.
    auto continuation = [&](size_t offset) {
        return at + offset < text.size() &&
               (static_cast<uint8_t>(text[at + offset]) & 0xC0) == 0x80;
    };
    auto bits = [&](size_t offset) { return static_cast<uint8_t>(text[at + offset]) & 0x3F; };
    if (lead < 0x80) {
        unit = lead;
        return 1;
    }
    // Overlong forms are accepted on purpose: C0 80 is how the class's form writes U+0000, and it
    // reads here as unit 0.
    if ((lead & 0xE0) == 0xC0 && continuation(1)) {
        unit = static_cast<char16_t>((lead & 0x1F) << 6 | bits(1));
        return 2;
    }
    if ((lead & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        unit = static_cast<char16_t>((lead & 0x0F) << 12 | bits(1) << 6 | bits(2));
        return 3;
    }
    return 0;
}

// Standard UTF-8's code point starting at `at` (strict: no overlong form, surrogate or value past
// U+10FFFF); its length in bytes, 0 when malformed.
size_t readUtf8(std::string_view text, size_t at, char32_t& c) {
    auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    // Counts the continuation bytes from the lead byte's high bits; 0 covers a stray continuation
    // byte and leads from F8 up.
    size_t extra = (lead & 0xE0) == 0xC0   ? 1
                   : (lead & 0xF0) == 0xE0 ? 2
                   : (lead & 0xF8) == 0xF0 ? 3
                                           : 0;
    if (extra == 0 || at + extra >= text.size())
        return 0;
    // The mask keeps the lead's payload bits: 1F for one extra byte, 0F for two, 07 for three.
    c = lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        auto cont = static_cast<uint8_t>(text[at + k]);
        if ((cont & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (cont & 0x3F);
    }
    // Smallest value that needs each number of extra bytes. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong, so the class's form of U+0000 is not valid here.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return extra + 1;
}

// Walks the code points of a line text: a surrogate pair joined, a lone surrogate as itself, a
// malformed byte as `malformed` with its byte.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        char16_t unit = 0;
        size_t length = readUnit(text, at, unit);
        if (length == 0) {
            // Moves on by a single byte, so reading resumes at the next possible lead and the loop
            // always ends.
            visit(char32_t(kReplacement), text.substr(at, 1), true);
            at += 1;
            continue;
        }
        // A high surrogate is joined only with a low one directly after it: D83D and DE00 give
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Otherwise it falls through and is visited
        // alone, and the unit after it is read again on its own.
        if (isHighSurrogate(unit) && at + length < text.size()) {
            char16_t low = 0;
            size_t lowLength = readUnit(text, at + length, low);
            if (lowLength != 0 && isLowSurrogate(low)) {
                char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                visit(c, text.substr(at, length + lowLength), false);
                at += length + lowLength;
                continue;
            }
        }
        visit(char32_t(unit), text.substr(at, length), false);
        at += length;
    }
}

bool isPlain(std::string_view text) {
    // Accepts bytes 01 to 7F with one comparison: subtracting 1u wraps a zero byte to a huge
    // value, which fails. Zero is kept out because the class's form writes it as two bytes.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<uint8_t>(c) - 1u < 0x7Fu; });
}

// Whether a code unit is a grapheme cluster of its own wherever it stands (CR LF apart): Latin,
// Greek and Cyrillic letters, their punctuation and symbols, with no combining mark, joiner,
// surrogate or conjoining Hangul among them. Texts made only of these need no break iterator.
bool standsAlone(char16_t unit) {
    // The gaps between ranges matter: 0300 to 036F and 0483 to 0489 are combining marks, which
    // join the letter before them. A range added here must hold no such character, or
    // graphemeCount counts too many.
    return (unit >= 0x0001 && unit <= 0x02FF) || (unit >= 0x0370 && unit <= 0x0482) ||
           (unit >= 0x048A && unit <= 0x052F) || (unit >= 0x2010 && unit <= 0x2027) ||
           (unit >= 0x2030 && unit <= 0x205E) || (unit >= 0x20A0 && unit <= 0x20BF) ||
           unit == 0x2116 || unit == 0x2122;
}

}  // namespace

std::u16string utf16FromLineText(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        char16_t unit = 0;
        size_t length = readUnit(text, at, unit);
        char32_t c = 0;
        if (length != 0) {
            // Only length 4 can succeed here, because readUnit has already taken the valid shorter
            // forms. U+1F600 leaves F600 after the subtraction, which splits into D83D and DE00.
            units += unit;
        } else if (readUtf8(text, at, c) == 4) {
            // Standard UTF-8's four-byte form, as messages and file names carry it.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            length = 4;
        } else {
            units += kReplacement;
            length = 1;
        }
        at += length;
    }
    return units;
}

std::string lineTextFromUtf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (char16_t unit : units) {
        // A zero unit needs its own case, as appendCodePoint would write a single zero byte.
        if (unit == 0) {
            text += "\xC0\x80";
        } else {
            appendCodePoint(text, unit);
        }
    }
    return text;
}

namespace {

// Standard UTF-8 of a line text; `loose` keeps a lone surrogate's and a malformed byte's own bytes
// where the strict form puts U+FFFD.
std::string standardUtf8(std::string_view text, bool loose) {
    if (isPlain(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c, std::string_view bytes, bool malformed) {
        if (loose && malformed) {
            out += bytes;
        } else {
            // forEachCodePoint has joined proper pairs already, so a surrogate that arrives here
            // is a lone one. In the loose form appendCodePoint writes it back as its three bytes.
            const bool lone = !loose && (isHighSurrogate(c) || isLowSurrogate(c));
            appendCodePoint(out, lone ? char32_t(kReplacement) : c);
        }
    });
    return out;
}

}  // namespace

std::string utf8FromLineText(std::string_view text) {
    return standardUtf8(text, false);
}

std::string looseUtf8FromLineText(std::string_view text) {
    return standardUtf8(text, true);
}

std::optional<std::string> lineTextFromUtf8(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        // A run of ASCII other than NUL is its own line text.
        size_t run = at;
        while (run < utf8.size() && static_cast<uint8_t>(utf8[run]) - 1u < 0x7Fu)
            ++run;
        if (run > at) {
            text.append(utf8, at, run - at);
            at = run;
            continue;
        }
        char32_t c = 0;
        size_t length = readUtf8(utf8, at, c);
        if (length == 0)
            return std::nullopt;
        if (c == 0) {
            text += "\xC0\x80";
        } else if (c < 0x10000) {
            appendCodePoint(text, c);
        } else {
            appendCodePoint(text, 0xD800 + ((c - 0x10000) >> 10));
            appendCodePoint(text, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        at += length;
    }
    return text;
}

bool isValidUtf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        char32_t c = 0;
        size_t length = readUtf8(bytes, at, c);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string ansiFromLineText(std::string_view text) {
    if (isPlain(text))
        return std::string(text);
    return utf16ToAnsi(utf16FromLineText(text));
}

std::string lineTextFromAnsi(std::string_view ansi) {
    if (isPlain(ansi))
        return std::string(ansi);
    // Each byte's form looked up, in one pass: side files hold many such texts.
    // At most three bytes a form, kept inline so the loop only copies.
    struct Form {
        char bytes[3];
        uint8_t size;
    };
    static const std::array<Form, 256> kForms = [] {
        std::array<Form, 256> forms{};
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const std::string form = lineTextFromUtf16(ansiToUtf16(std::string_view(&c, 1)));
            Form& entry = forms[static_cast<size_t>(byte)];
            entry.size = static_cast<uint8_t>(std::min<size_t>(form.size(), 3));
            std::copy_n(form.data(), entry.size, entry.bytes);
        }
        return forms;
    }();
    std::string text(ansi.size() * 3, '\0');
    size_t at = 0;
    for (char c : ansi) {
        const Form& form = kForms[static_cast<uint8_t>(c)];
        std::copy_n(form.bytes, 3, text.data() + at);  // the spare bytes are overwritten next
        at += form.size;
    }
    text.resize(at);
    return text;
}

bool fitsAnsi(std::string_view text) {
    if (isPlain(text))
        return true;
    // Tests by a round trip: a character the code page lacks comes back as "?" and no longer
    // matches. A typed "?" has passed already as plain text.
    return lineTextFromAnsi(ansiFromLineText(text)) == text;
}

size_t graphemeCount(std::string_view text) {
    if (isPlain(text)) {
        // In ASCII only CR LF joins two characters, so "a\r\nb" has size 4 and counts 3.
        size_t count = text.size();
        for (size_t at = text.find("\r\n"); at != std::string_view::npos;
             at = text.find("\r\n", at + 2))
            --count;
        return count;
    }
    const std::u16string units = utf16FromLineText(text);
    if (std::all_of(units.begin(), units.end(), standsAlone)) {
        size_t count = units.size();
        // The comparison adds up as 0 or 1, taking one off the count for each CR LF.
        for (size_t at = 1; at < units.size(); ++at)
            count -= units[at - 1] == u'\r' && units[at] == u'\n';
        return count;
    }
    UErrorCode status = U_ZERO_ERROR;
    // One iterator per thread: opening one loads the rules, which costs far more than a text.
    struct Closer {
        void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
    };
    // The initializer runs only on a thread's first call to get here. If opening fails, the
    // pointer stays null and later calls on that thread also fall back to counting code units.
    thread_local std::unique_ptr<UBreakIterator, Closer> iterator(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    // Clears what opening left behind, since ICU functions do nothing when handed a failed status.
    status = U_ZERO_ERROR;
    if (!iterator)
        return units.size();
    // ICU refers to the text without copying it, so units must stay alive and unchanged until the
    // counting is done. The next call sets its own text before using the iterator.
    ubrk_setText(iterator.get(), reinterpret_cast<const UChar*>(units.data()),
                 static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status))
        return units.size();
    size_t count = 0;
    ubrk_first(iterator.get());
    // The first boundary is the start of the text, so each further boundary closes one cluster.
    while (ubrk_next(iterator.get()) != UBRK_DONE)
        ++count;
    return count;
}

std::string foldCase(std::string_view text) {
    if (isPlain(text)) {
        std::string folded(text);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return folded;
    }
    const std::u16string units = utf16FromLineText(text);
    // Folding can lengthen a text, as "ß" becomes "ss", so the buffer starts with room to spare.
    std::u16string folded(units.size() + units.size() / 2 + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = u_strFoldCase(
            reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
            reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
            U_FOLD_CASE_DEFAULT, &status);
        // On overflow ICU returns the length it needs, so the second attempt has the exact size.
        // No room for a terminator is then left, which ICU reports as a warning, not a failure.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            folded.resize(static_cast<size_t>(length));
            continue;
        }
        // A text that cannot be folded is returned as it was, so it still matches itself.
        if (U_FAILURE(status))
            return std::string(text);
        folded.resize(static_cast<size_t>(length));
        return lineTextFromUtf16(folded);
    }
    return std::string(text);
}

}  // namespace lexorin
