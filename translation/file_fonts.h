// The open file's fonts (archive/game_fonts.h) with what its side file declares and maps
// (text/font_map.h), found when first asked about: which font draws each line, and the glyphs
// check of a translation drawn with a game font.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/game_fonts.h"
#include "archive/png_image.h"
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

    // Pixels (translation/font_pixels.cpp): a font whose picture was found and reads is measured
    // and drawn as the game draws it; the others stay in characters.

    /// The names the file was opened by (its archive's, a .jad's), which may tell the screen.
    void setFileNames(std::vector<std::string> names) { names_ = std::move(names); }
    /// The screen's width in pixels: the side file's `screen`, else a "_176x208" in the file's
    /// name or its .jad's; 0 when none is known.
    int screenWidth() const;
    /// The width a name states ("game_176x208.jar": 176); 0 when it states none.
    static int screenWidthInName(std::string_view name);
    /// Font `font`'s picture, decoded once; none when it has none or it does not read.
    const RgbaImage* picture(size_t font) const;
    /// Why font `font` cannot be drawn: no such font, no picture found, or the picture's reason.
    std::optional<Problem> whyNotDrawn(size_t font) const;
    /// The game font drawing line `position` when it can be measured and drawn; 0 otherwise.
    size_t drawingFontOf(size_t position) const;
    /// `text` (a line text, before the letter map when `mapped`) drawn with font `font`; empty
    /// when the font cannot be drawn.
    RgbaImage draw(size_t font, std::string_view text, bool mapped) const;
    /// The widest line of `text` drawn with font `font`, in pixels, the letter map applied when
    /// `mapped`; none when the font cannot be drawn.
    std::optional<int> widestLine(size_t font, std::string_view text, bool mapped) const;
    /// For a line drawn with a measurable game font: the length check in pixels in place of the
    /// one in characters among `findings`, and the width check against the screen.
    void measureChecks(size_t position, std::string_view original, std::string_view translation,
                       std::vector<CheckFinding>& findings) const;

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
    std::vector<std::string> names_;
    /// Decoded pictures by font number: the picture, or why it does not read.
    struct Picture {
        std::optional<RgbaImage> image;
        std::string error;
    };
    mutable std::map<size_t, Picture> pictures_;
};

/// Gives each line of `unit` a PO note of its font ("Font: 2", "Font: phone") when the game has
/// fonts of its own.
void notePoFonts(const FileFonts& fonts, const TranslationUnit& unit, PoUnit& po);

}  // namespace lexorin
