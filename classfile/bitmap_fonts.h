// The game's own fonts: a method that takes a text, walks its characters, turns each into a
// glyph index through a character-order string (or by arithmetic, `ch - 32`) and draws a region
// of an image. Recognised by what the bytecode does, never by a name; read only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexorin {

class ClassFile;
class StringLoads;
class TextFlows;

/// One bitmap-font renderer of a class.
struct BitmapFont {
    /// The method drawing a text: its place in ClassFile::methods, name and descriptor.
    uint32_t method = 0;
    std::string methodName;
    std::string descriptor;
    /// The characters of the order string, in order (UTF-16); empty for an arithmetic renderer,
    /// whose alphabet the image's width gives (firstCode on).
    std::u16string alphabet;
    /// For a renderer indexing by `ch - firstCode`; else -1.
    int firstCode = -1;
    /// The path the class hands to Image.createImage ("/fnt.png"); empty when none.
    std::string image;
    /// The cell width, a constant or a field of the class multiplied by the index; 0 when not
    /// found.
    int cellWidth = 0;
    /// A width table: an int[] of the class, read by the index; empty when none.
    std::vector<int> widths;
    /// Pixels the renderer adds after each glyph by a constant (`WIDTHS[k] + 1`, or an advance of
    /// `i * 7` over cells of 6); 0 where none is found.
    int spacing = 0;
};

/// Whether the class can hold a renderer at all: its constant pool names Graphics.drawRegion,
/// Graphics.drawImage or a Sprite. One look at the pool, so that classes that draw no picture
/// cost nothing more.
bool mayDrawBitmapFont(const ClassFile& classFile);

/// The renderers of the class, in method order. `flows` must be of the class, with `loads`.
std::vector<BitmapFont> findBitmapFonts(const ClassFile& classFile, const StringLoads& loads,
                                        const TextFlows& flows);

}  // namespace lexorin
