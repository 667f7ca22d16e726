/*
 * Keeps a game's font settings and works with the letter map in them. Settings are read from and
 * written to the same section, and both directions recognise keys through numberAfter, so a change
 * to a key's form concerns both. Text is handled as UTF-16 units, converted from a line text on
 * the way in and back where a line text is returned. A suggested map is built in stages,
 * look-alikes before spare characters, and a separate check finds letters of a map that would
 * become indistinguishable.
 */
#include "text/font_map.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/side_file.h"

namespace lexorin {

namespace {

/// The number after `prefix` in `key`, in the given base; none when the key is of another form.
std::optional<unsigned long> numberAfter(std::string_view key, std::string_view prefix, int base) {
    // A key that is the prefix alone is refused here, so `digits` is never empty.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view digits = key.substr(prefix.size());
    unsigned long value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars takes no sign, blank or "0x" and stops at the first character that is no digit:
    // "12px" leaves `end` before the end and gives none. A number too large for unsigned long sets
    // `error`.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool isBlankOrBreak(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
}

}  // namespace

FontSettings readFontSettings(const ProfileIni& ini) {
    FontSettings settings;
    // The "=" put in front lets numberAfter parse a bare value: "176" is read as "=176", while a
    // missing key leaves just "=", which gives none. Zero or a width above kWidestScreen leaves
    // screenWidth at 0.
    if (auto screen = numberAfter("=" + ini.readString(kFontSection, "screen", ""), "=", 10);
        screen && *screen > 0 && *screen <= static_cast<unsigned long>(kWidestScreen))
        settings.screenWidth = static_cast<int>(*screen);
    for (const std::string& key : ini.keysOf(kFontSection)) {
        const auto value = fromExactSideFileForm(ini.readString(kFontSection, key, ""));
        if (!value)
            continue;
        // Font numbers start at 1, so "alphabet.0" is passed over; an empty alphabet leaves its
        // font undeclared.
        if (auto font = numberAfter(key, "alphabet.", 10); font && *font > 0) {
            if (!value->empty())
                settings.alphabets[*font] = *value;
        } else if (auto code = numberAfter(key, "map.", 16);
                   code && *code <= 0x10FFFF && key.size() >= 8 && key.size() <= 10) {
            // A key of 8 to 10 characters is "map." with four to six hex digits. The limit counts
            // UTF-16 units after conversion, so a character above U+FFFF uses two of them.
            if (utf16FromLineText(*value).size() <= kMostMappedUnits)
                settings.letters[static_cast<char32_t>(*code)] = *value;
        }
    }
    return settings;
}

std::string letterKey(char32_t code) {
    // The highest code point, 10FFFF, takes six digits and the terminator, which fits.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(code));
    return "map." + std::string(digits);
}

void writeFontSettings(ProfileIni& ini, const FontSettings& settings) {
    // Old keys go first; otherwise a letter or alphabet dropped from the settings would stay in
    // the section and come back at the next read.
    for (const std::string& key : ini.keysOf(kFontSection)) {
        const bool ours = numberAfter(key, "alphabet.", 10) || numberAfter(key, "map.", 16);
        if (ours || key == "screen")
            ini.removeKey(kFontSection, key);
    }
    if (settings.screenWidth > 0)
        ini.writeString(kFontSection, "screen", std::to_string(settings.screenWidth));
    for (const auto& [font, alphabet] : settings.alphabets)
        ini.writeString(kFontSection, "alphabet." + std::to_string(font),
                        exactSideFileForm(alphabet));
    for (const auto& [code, letters] : settings.letters)
        ini.writeString(kFontSection, letterKey(code), exactSideFileForm(letters));
}

std::string mappedText(const FontSettings& settings, std::string_view text) {
    if (settings.letters.empty())
        return std::string(text);
    const std::u16string units = utf16FromLineText(text);
    std::u16string mapped;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        size_t length = 1;
        // A surrogate pair is looked up as one code point: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. A lone surrogate is looked up by its own value.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            length = 2;
        }
        // What a letter maps to is appended without being looked up again, so a map of A to B and
        // B to A swaps the two and cannot loop.
        if (auto letter = settings.letters.find(code); letter != settings.letters.end())
            mapped += utf16FromLineText(letter->second);
        else
            mapped.append(units, i, length);
        i += length - 1;
    }
    return lineTextFromUtf16(mapped);
}

std::u16string missingGlyphs(std::u16string_view alphabet, std::string_view text) {
    std::u16string missing;
    for (char16_t c : utf16FromLineText(text)) {
        if (isBlankOrBreak(c) || alphabet.find(c) != std::u16string_view::npos ||
            missing.find(c) != std::u16string::npos)
            continue;
        missing += c;
    }
    return missing;
}

namespace {

// The reverse of the pairing in mappedText: for 0x1F600 the offset is 0xF600, whose upper bits
// 0x3D give D83D and lower ten bits 0x200 give DE00.
void appendCode(std::string& utf8, char32_t code) {
    std::u16string units;
    if (code >= 0x10000) {
        units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(code);
    }
    utf8 += utf8FromLineText(lineTextFromUtf16(units));
}

}  // namespace

std::map<char32_t, std::string> suggestLetterMap(std::u16string_view alphabet,
                                                 std::u16string_view used) {
    static constexpr std::pair<char16_t, char16_t> kLookAlikes[] = {
        {u'А', u'A'}, {u'В', u'B'}, {u'Е', u'E'}, {u'К', u'K'}, {u'М', u'M'},
        {u'Н', u'H'}, {u'О', u'O'}, {u'Р', u'P'}, {u'С', u'C'}, {u'Т', u'T'},
        {u'Х', u'X'}, {u'У', u'Y'}, {u'а', u'a'}, {u'е', u'e'}, {u'о', u'o'},
        {u'р', u'p'}, {u'с', u'c'}, {u'у', u'y'}, {u'х', u'x'}};
    const auto has = [&](char16_t c) { return alphabet.find(c) != std::u16string_view::npos; };
    const bool smallLetters = std::any_of(alphabet.begin(), alphabet.end(),
                                          [](char16_t c) { return c >= u'a' && c <= u'z'; });
    std::map<char32_t, std::u16string> map;
    for (const auto& [letter, latin] : kLookAlikes) {
        if (has(latin))
            map[letter] = std::u16string(1, latin);
    }
    // The other letters, capitals first, onto what no text of the game holds.
    std::u16string spare;
    for (char16_t c : alphabet) {
        // A character already standing for a look-alike is not spare, or two letters would share
        // it.
        const bool target = std::any_of(map.begin(), map.end(), [&](const auto& entry) {
            return entry.second == std::u16string(1, c);
        });
        if (used.find(c) == std::u16string_view::npos && spare.find(c) == std::u16string::npos &&
            !target && c != u' ')
            spare += c;
    }
    size_t next = 0;
    std::u16string letters;
    for (char16_t c = u'А'; c <= u'Я'; ++c)
        letters += c;
    // Ё lies outside the range А to Я in Unicode, so it is added by hand.
    letters += u'Ё';
    for (char16_t capital : letters) {
        if (!map.count(capital) && !has(capital) && next < spare.size())
            map[capital] = std::u16string(1, spare[next++]);
    }
    for (char16_t capital : letters) {
        // А to Я lie 0x20 below their small forms, but Ё (0401) and ё (0451) are 0x50 apart.
        const char16_t small =
            capital == u'Ё' ? u'ё' : static_cast<char16_t>(capital + (u'а' - u'А'));
        if (map.count(small) || has(small))
            continue;
        // In a font of capitals the small letter follows its capital and uses up no spare
        // character; if the capital has no entry, neither gets one. Otherwise small letters go on
        // from where the capitals left `next`.
        if (!smallLetters) {
            if (auto target = map.find(capital); target != map.end())
                map[small] = target->second;
        } else if (next < spare.size()) {
            map[small] = std::u16string(1, spare[next++]);
        }
    }
    std::map<char32_t, std::string> suggested;
    for (const auto& [letter, target] : map)
        suggested[letter] = lineTextFromUtf16(target);
    return suggested;
}

std::optional<Problem> sharedTargetsProblem(const FontSettings& settings) {
    std::map<std::string, char32_t> first;
    std::optional<Problem> warning;
    size_t more = 0;
    for (const auto& [letter, target] : settings.letters) {
        // The map runs in code point order, so `first` keeps the lowest letter for each target.
        // With three letters on "N", the second makes the warning and the third only raises `more`
        // to 1.
        auto [seen, added] = first.try_emplace(target, letter);
        if (added)
            continue;
        if (warning) {
            ++more;
            continue;
        }
        std::string one;
        std::string other;
        appendCode(one, seen->second);
        appendCode(other, letter);
        warning = Problem(ProblemId::SharedLetterTargets, {one, other, utf8FromLineText(target)});
    }
    if (warning && more > 0) {
        warning->id = ProblemId::SharedLetterTargetsMore;
        warning->with(std::to_string(more));
    }
    return warning;
}

std::string sharedTargetsWarning(const FontSettings& settings) {
    const std::optional<Problem> warning = sharedTargetsProblem(settings);
    return warning ? englishText(*warning) : std::string();
}

}  // namespace lexorin
