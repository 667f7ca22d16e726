// Pictures as plain RGBA pixels, read from and written to PNG with libpng. A game's picture
// comes from an archive that may be hostile: its sides are bounded, libpng's own limits are set,
// and a picture that does not read whole is refused with the library's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lexorin {

/// The widest and tallest picture read: a font strip is a few hundred pixels wide.
inline constexpr int kLargestPictureSide = 4096;

/// Pixels as red, green, blue and alpha bytes, row after row, not premultiplied.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbaImage() = default;
    /// Transparent black.
    RgbaImage(int w, int h);
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    /// The pixel as 0xRRGGBBAA.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgba);
    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

/// The picture `bytes` hold: any PNG colour type and depth (indexed, grey, with or without
/// alpha, 16 bits cut to 8), transparency (tRNS) kept as alpha. None when it is no PNG, is wider
/// or taller than kLargestPictureSide, or does not read whole; `error` then says why.
std::optional<RgbaImage> readPng(std::span<const uint8_t> bytes, std::string& error);

/// The width and height a PNG's header states, without reading its pixels; none when the bytes
/// begin no PNG.
std::optional<std::pair<int, int>> pngDimensions(std::span<const uint8_t> bytes);

/// `image` as an 8-bit RGBA PNG; empty when libpng fails (an empty image, say).
std::vector<uint8_t> writePng(const RgbaImage& image);

}  // namespace lexorin
