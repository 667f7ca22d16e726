// A game's picture as any archive may hold it: a PNG either reads whole within 4096 x 4096 or is
// refused, never crashes or runs away with memory; what reads writes back and reads again the
// same, and a text drawn from it stays inside its own pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "archive/font_drawing.h"
#include "archive/png_image.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lexorin;
    std::string error;
    const std::optional<RgbaImage> image = readPng(std::span<const uint8_t>(data, size), error);
    if (!image) {
        fuzz::require(!error.empty(), "a refused picture says why");
        return 0;
    }
    fuzz::require(image->width > 0 && image->height > 0 && image->width <= kLargestPictureSide &&
                      image->height <= kLargestPictureSide,
                  "a picture read is within its bounds");
    fuzz::require(image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4,
                  "a picture's pixels fill its size");
    if (image->pixels.size() <= 1u << 20) {
        std::string again;
        const std::optional<RgbaImage> back = readPng(writePng(*image), again);
        fuzz::require(back && *back == *image, "a picture written reads back the same");
    }
    // The picture as a font's strip: fixed cells, then a width table from its first bytes.
    GameFont font;
    font.alphabet = u"ABCDEFGHIJ";
    font.imageEntry = "f.png";
    font.imageWidth = image->width;
    font.imageHeight = image->height;
    font.cellHeight = image->height;
    font.cellWidth = 1 + data[size / 2] % 16;
    const std::u16string text = u"JAB\nC\u0416 DA";
    RgbaImage drawn = drawText(font, *image, text);
    fuzz::require(!drawn.empty() && drawn.width == widestLine(font, text),
                  "a text drawn is as wide as measured");
    for (size_t i = 0; i < font.alphabet.size(); ++i)
        font.renderer.widths.push_back(static_cast<int>(data[i % size] % 9));
    drawn = drawText(font, *image, text);
    fuzz::require(drawn.width == std::max(1, widestLine(font, text)),
                  "a width table's text is as wide as measured");
    return 0;
}
