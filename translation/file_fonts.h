// The open file's fonts (archive/game_fonts.h) with what its side file declares and maps
// (text/font_map.h), found when first asked about: which font draws each line, and the glyphs
// check of a translation drawn with a game font.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/game_fonts.h"
#include "text/font_map.h"
#include "text/translation_checks.h"
#include "translation/translation_unit.h"

namespace lexorin {

class FileContexts;
class GameArchive;
class ProfileIni;
struct PoUnit;
struct SideFileSection;

class FileFonts {
  public:
    /// `units` and `contexts` must outlive this object.
    FileFonts(const UnitList& units, const FileContexts& contexts)
        : units_(units), contexts_(contexts) {}
    /// The archive the units are of (its pictures give the fonts' sizes); none for a class.
    void setArchive(GameArchive* archive) { archive_ = archive; }
    /// What the side file declares and maps; fonts found stay found.
    void setSettings(FontSettings settings);
    /// Reads the settings of section "[#font]" and each line's own choice, the key
    /// "<position>.font" (a number or "phone") of its unit's section (`sections`, by unit).
    void readSideFile(const ProfileIni& ini, const std::vector<SideFileSection>& sections);
    const FontSettings& settings() const { return settings_; }
    /// Line `position` drawn with `font` (a number or kPhoneFont) by the translator's choice; a
    /// choice of the font the line goes to anyway is none.
    void chooseFont(size_t position, size_t font);
    /// Writes each line's choice as "<position>.font" into its unit's section (`sections`, by
    /// unit), as readSideFile reads them, and removes the keys of lines with none.
    void writeChoices(ProfileIni& ini, const std::vector<SideFileSection>& sections) const;

    /// The fonts found, a declared alphabet in place of the one found, then each font declared
    /// beyond them (with no renderer).
    const std::vector<GameFont>& fonts() const;
    /// The font drawing line `position`: the side file's choice for it, else by where its text
    /// goes (fontOfLine), a game font's number or kPhoneFont. A resource's line goes to font 1
    /// when the game has one.
    size_t fontOf(size_t position) const;
    /// The font line `position` goes to without a choice of the translator's.
    size_t defaultFontOf(size_t position) const;
    /// The glyphs finding of `translation` as line `position`'s, after the letter map; none when
    /// the line goes to the phone's font or every character can be drawn.
    std::optional<CheckFinding> glyphs(size_t position, std::string_view translation) const;

  private:
    const UnitList& units_;
    const FileContexts& contexts_;
    GameArchive* archive_ = nullptr;
    FontSettings settings_;
    /// The side file's choices, by whole-list position.
    std::map<size_t, size_t> chosen_;
    mutable bool found_ = false;
    mutable std::vector<GameFont> found;
    mutable std::vector<GameFont> fonts_;
    mutable bool declaredApplied_ = false;
};

/// Gives each line of `unit` a PO note of its font ("Font: 2", "Font: phone") when the game has
/// fonts of its own.
void notePoFonts(const FileFonts& fonts, const TranslationUnit& unit, PoUnit& po);

}  // namespace lexorin
