// The letter map and the declared alphabets of a game's fonts: the side file's section
// "[#font]", which readers of the described form pass over. `alphabet.<n>` declares font n's
// alphabet, `map.<code point in upper-case hex>` what a typed character becomes in the game
// ("map.0418="N""), both in the exact form of the ".x" keys.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/problem.h"

namespace lexorin {

class ProfileIni;

inline constexpr std::string_view kFontSection = "#font";
/// The most UTF-16 code units a letter is written as: a font's stand-in for a letter is a
/// character or two, and a side file from elsewhere must not make a text grow without bound.
inline constexpr size_t kMostMappedUnits = 8;

struct FontSettings {
    /// Declared alphabets by font number (from 1), as line texts.
    std::map<size_t, std::string> alphabets;
    /// What each typed character becomes, by code point: a line text of one or more characters.
    std::map<char32_t, std::string> letters;
    /// The game's screen width in pixels, the key `screen=176`; 0 when none is set.
    int screenWidth = 0;
};

/// The section as the file holds it; keys of another form, and letters written as more than
/// kMostMappedUnits code units, are passed over.
FontSettings readFontSettings(const ProfileIni& ini);

/// Writes the settings into the section "[#font]" of `ini` (in memory; flush writes the file):
/// each alphabet and mapped letter under its key, the section's other keys of those forms
/// removed. Codes are written in four to six upper-case hex digits.
void writeFontSettings(ProfileIni& ini, const FontSettings& settings);

/// The widest screen width the key `screen` takes.
inline constexpr int kWidestScreen = 4096;

/// The key of a mapped letter: "map.0418".
std::string letterKey(char32_t code);

/// `text` (a line text) with each character the map holds replaced by what it maps to.
std::string mappedText(const FontSettings& settings, std::string_view text);

/// The characters of `text` (a line text) that `alphabet` lacks, each once, in the order met;
/// blanks and line breaks never count.
std::u16string missingGlyphs(std::u16string_view alphabet, std::string_view text);

/// A map to start from: each Cyrillic letter, capital and small, onto its Latin look-alike
/// (А→A, В→B, Е→E, К→K, М→M, Н→H, О→O, Р→P, С→C, Т→T, Х→X, У→Y, а→a, е→e, о→o, р→p, с→c, у→y,
/// х→x) where `alphabet` has it, small onto capital where the alphabet has no small letters, and
/// each other letter onto a character of the alphabet that `used` (every text of the game) never
/// holds, in the alphabet's order, while there are such.
std::map<char32_t, std::string> suggestLetterMap(std::u16string_view alphabet,
                                                 std::u16string_view used);

/// The warning for a map sending two letters to the same characters ("letter map: И and Й both
/// become "N""), one for the first such pair with how many more; empty when there is none.
std::string sharedTargetsWarning(const FontSettings& settings);
/// The same warning as a problem, for the window's status bar; none when there is none.
std::optional<Problem> sharedTargetsProblem(const FontSettings& settings);

}  // namespace lexorin
