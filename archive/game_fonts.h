// The fonts of a game: each bitmap-font renderer of its classes (classfile/bitmap_fonts.h) with
// the picture it draws from, numbered from 1 in archive order, then method order; and which font
// draws each line, by the call that receives its text (classfile/text_flow.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "classfile/bitmap_fonts.h"
#include "text/line_context.h"

namespace lexorin {

class ClassFile;
class GameArchive;

struct GameFont {
    /// From 1.
    size_t number = 0;
    /// The renderer's class, as its binary name ("com/game/Font").
    std::string className;
    BitmapFont renderer;
    /// The characters the font can draw, in the strip's order: the order string, or for an
    /// arithmetic renderer the range the picture holds.
    std::u16string alphabet;
    /// The picture's entry ("fnt.png") and size, when the class loads one the archive holds.
    std::string imageEntry;
    int imageWidth = 0;
    int imageHeight = 0;
    /// The cell's size: the width found in the renderer, the height the picture's.
    int cellWidth = 0;
    int cellHeight = 0;
    /// Pixels the renderer adds after each glyph by a constant; 0 where it adds none.
    int spacing = 0;
};

/// The fonts of every class of the archive that has a model (one with texts). A renderer whose
/// alphabet cannot be told (an arithmetic one without a picture that is a whole number of cells)
/// is left out.
std::vector<GameFont> findGameFonts(GameArchive& archive);
/// The fonts of a lone class; it has no picture to read.
std::vector<GameFont> findGameFonts(const ClassFile& classFile);

/// Which font draws a line: a game font's number, or kPhoneFont.
inline constexpr size_t kPhoneFont = 0;

/// The font of a class's line by its uses: the first whose receiving call is a game font's
/// renderer or the phone's own text drawing decides; a line reaching neither goes to font 1 when
/// the game has a font.
size_t fontOfLine(const std::vector<GameFont>& fonts, const LineContext& context);

/// Whether the call draws or measures its text with the phone's own font: Graphics.drawString,
/// drawSubstring, drawChars, Font.stringWidth, the constructors, setters and append of the
/// screens and items, setTitle.
bool drawsWithPhoneFont(const TextCall& call);

/// "font 2" or "phone", as strings and PO name a line's font.
std::string fontName(size_t font);

}  // namespace lexorin
