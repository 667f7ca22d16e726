/*
 * Finds the bitmap fonts that a game's classes draw with, measures the picture behind each, and
 * decides which font draws a given line of text. Both findGameFonts overloads hand their classes
 * to addFonts, which appends to one vector, so the numbering runs on from class to class.
 * fontOfLine then compares the calls that receive a line's text with the renderers in that vector,
 * and falls back on the phone's own font or font 1.
 */
#include "archive/game_fonts.h"

#include "archive/game_archive.h"
#include "classfile/class_file.h"
#include "classfile/string_loads.h"
#include "classfile/text_flow.h"

namespace lexorin {

namespace {

/// A picture is read only this far: its header tells its size.
constexpr size_t kLargestPicture = 4u * 1024 * 1024;

/// The width and height of a PNG from its header; false when the bytes are no PNG.
bool pngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk's length (4) and type (4), and the width and
    // height (4 each). The size test has to come first, since the reads below go up to byte 23.
    if (bytes.size() < 24 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR")
        return false;
    // PNG numbers are big-endian: 00 00 01 2C gives 300. The bytes are widened to uint32_t before
    // the shift, so a high first byte cannot run into an int's sign bit.
    auto be32 = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    const uint32_t w = be32(16);
    const uint32_t h = be32(20);
    // Sides from 1 to 65536 pass, which keeps the casts to int in range. The outputs are written
    // after the last test, so a failed call leaves them as they were.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

/// The entry a path given to Image.createImage in class `className` names.
std::string entryOf(std::string_view path, std::string_view className) {
    // A leading slash means the archive's root: "/fnt.png" names the entry "fnt.png".
    if (!path.empty() && path.front() == '/')
        return std::string(path.substr(1));
    // Other paths are relative to the class's package: "fnt.png" in "com/game/Font" becomes
    // "com/game/fnt.png". A class without a package leaves the path as it is.
    const size_t slash = className.rfind('/');
    return slash == std::string_view::npos
               ? std::string(path)
               : std::string(className.substr(0, slash + 1)) + std::string(path);
}

/// The fonts of one class, numbered on from `fonts`' size; the picture read through `archive`.
void addFonts(const ClassFile& classFile, GameArchive* archive, std::vector<GameFont>& fonts) {
    if (!mayDrawBitmapFont(classFile))
        return;
    const StringLoads loads(classFile);
    const TextFlows flows(classFile, loads);
    for (BitmapFont& renderer : findBitmapFonts(classFile, loads, flows)) {
        GameFont font;
        font.className = flows.className();
        font.alphabet = renderer.alphabet;
        font.cellWidth = renderer.cellWidth;
        font.spacing = renderer.spacing;
        // A picture that is absent or no PNG leaves the entry name empty and the sizes 0. The font
        // is still kept if its renderer has an order string.
        if (archive && !renderer.image.empty()) {
            std::vector<uint8_t> bytes;
            const std::string entry = entryOf(renderer.image, font.className);
            if (archive->entryBytes(entry, kLargestPicture, bytes) &&
                pngSize(bytes, font.imageWidth, font.imageHeight)) {
                font.imageEntry = entry;
                font.cellHeight = font.imageHeight;
            }
        }
        if (font.alphabet.empty()) {
            // ch - 32: the picture holds as many glyphs as cells fit its width.
            if (font.imageWidth == 0 || font.cellWidth == 0 ||
                font.imageWidth % font.cellWidth != 0)
                continue;
            // A strip 760 pixels wide with cells of 8 holds 95 glyphs; from first code 32 these
            // are the codes 32 to 126.
            const int cells = font.imageWidth / font.cellWidth;
            // The second bound keeps each code within one char16_t.
            for (int code = renderer.firstCode; code < renderer.firstCode + cells && code < 0x10000;
                 ++code)
                font.alphabet += static_cast<char16_t>(code);
        }
        // The renderer is moved from only here, after its last field has been read.
        font.renderer = std::move(renderer);
        // Renderers skipped above use up no number, so font n sits at index n - 1.
        font.number = fonts.size() + 1;
        fonts.push_back(std::move(font));
    }
}

// Compares the full binary name, so a game's own subclass of a screen does not match.
bool isPhoneScreen(std::string_view owner) {
    for (std::string_view screen : {"Alert", "Form", "StringItem", "TextField", "TextBox", "List",
                                    "ChoiceGroup", "Command", "Ticker"}) {
        if (owner == "javax/microedition/lcdui/" + std::string(screen))
            return true;
    }
    return false;
}

}  // namespace

std::vector<GameFont> findGameFonts(GameArchive& archive) {
    std::vector<GameFont> fonts;
    for (const ArchiveClass& entry : archive.classes()) {
        if (entry.classFile)
            addFonts(*entry.classFile, &archive, fonts);
    }
    return fonts;
}

std::vector<GameFont> findGameFonts(const ClassFile& classFile) {
    std::vector<GameFont> fonts;
    // Without an archive the image width stays 0, so a renderer with no order string is dropped.
    addFonts(classFile, nullptr, fonts);
    return fonts;
}

bool drawsWithPhoneFont(const TextCall& call) {
    const std::string_view owner = call.owner;
    const std::string_view name = call.name;
    if (owner == "javax/microedition/lcdui/Graphics")
        return name == "drawString" || name == "drawSubstring" || name == "drawChars";
    if (owner == "javax/microedition/lcdui/Font")
        return name == "stringWidth" || name == "substringWidth" || name == "charsWidth";
    if (isPhoneScreen(owner))
        return name == "<init>" || name.starts_with("set") || name == "append" || name == "insert";
    // A title setter counts whatever its owner, which takes in a game's own screen classes.
    return name == "setTitle";
}

size_t fontOfLine(const std::vector<GameFont>& fonts, const LineContext& context) {
    for (const LineUse& use : context.uses) {
        if (!use.call)
            continue;
        // The game's fonts are tried before the phone's, so a renderer that happens to be called
        // setTitle still gives its own number.
        for (const GameFont& font : fonts) {
            if (use.call->owner == font.className && use.call->name == font.renderer.methodName &&
                use.call->descriptor == font.renderer.descriptor)
                return font.number;
        }
        if (drawsWithPhoneFont(*use.call))
            return kPhoneFont;
    }
    return fonts.empty() ? kPhoneFont : 1;
}

std::string fontName(size_t font) {
    return font == kPhoneFont ? std::string("phone") : "font " + std::to_string(font);
}

}  // namespace lexorin
