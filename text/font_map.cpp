#include "text/font_map.h"

#include <charconv>

#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/side_file.h"

namespace lexorin {

namespace {

/// The number after `prefix` in `key`, in the given base; none when the key is of another form.
std::optional<unsigned long> numberAfter(std::string_view key, std::string_view prefix, int base) {
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view digits = key.substr(prefix.size());
    unsigned long value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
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
    for (const std::string& key : ini.keysOf(kFontSection)) {
        const auto value = fromExactSideFileForm(ini.readString(kFontSection, key, ""));
        if (!value)
            continue;
        if (auto font = numberAfter(key, "alphabet.", 10); font && *font > 0) {
            if (!value->empty())
                settings.alphabets[*font] = *value;
        } else if (auto code = numberAfter(key, "map.", 16);
                   code && *code <= 0x10FFFF && key.size() >= 8 && key.size() <= 10) {
            settings.letters[static_cast<char32_t>(*code)] = *value;
        }
    }
    return settings;
}

std::string mappedText(const FontSettings& settings, std::string_view text) {
    if (settings.letters.empty())
        return std::string(text);
    const std::u16string units = utf16FromLineText(text);
    std::u16string mapped;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        size_t length = 1;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            length = 2;
        }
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

}  // namespace lexorin
