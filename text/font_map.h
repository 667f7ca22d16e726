// The letter map and the declared alphabets of a game's fonts: the side file's section
// "[#font]", which readers of the described form pass over. `alphabet.<n>` declares font n's
// alphabet, `map.<code point in upper-case hex>` what a typed character becomes in the game
// ("map.0418="N""), both in the exact form of the ".x" keys.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace lexorin {

class ProfileIni;

inline constexpr std::string_view kFontSection = "#font";

struct FontSettings {
    /// Declared alphabets by font number (from 1), as line texts.
    std::map<size_t, std::string> alphabets;
    /// What each typed character becomes, by code point: a line text of one or more characters.
    std::map<char32_t, std::string> letters;
};

/// The section as the file holds it; keys of another form are passed over.
FontSettings readFontSettings(const ProfileIni& ini);

/// `text` (a line text) with each character the map holds replaced by what it maps to.
std::string mappedText(const FontSettings& settings, std::string_view text);

/// The characters of `text` (a line text) that `alphabet` lacks, each once, in the order met;
/// blanks and line breaks never count.
std::u16string missingGlyphs(std::u16string_view alphabet, std::string_view text);

}  // namespace lexorin
