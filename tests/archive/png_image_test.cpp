// PNG pictures through libpng: indexed and grey pictures with their transparency, our own RGBA
// written and read back, and hostile pictures refused with a reason, never a crash.
#include "archive/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes fixture(const char* name) {
    return test::readFile(std::filesystem::path(LEXORIN_TEST_DATA) / "png" / name);
}

void put32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

/// The picture with its header's width and height replaced and the header's CRC made good.
Bytes withSize(Bytes bytes, uint32_t width, uint32_t height) {
    put32(bytes, 16, width);
    put32(bytes, 20, height);
    put32(bytes, 29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

TEST(PngImageTest, AnIndexedPictureKeepsItsTransparency) {
    std::string error;
    const std::optional<RgbaImage> image = readPng(fixture("indexed.png"), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    // Palette 0 transparent by tRNS, 1 red at half alpha, 2 blue, 3 white (no tRNS entry).
    const uint32_t expected[2][4] = {{0x00000000, 0xFF000080, 0x0000FFFF, 0xFFFFFFFF},
                                     {0xFFFFFFFF, 0x0000FFFF, 0xFF000080, 0x00000000}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image->pixel(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(PngImageTest, AGreyPictureHasItsTransparentGreyKeyed) {
    std::string error;
    const std::optional<RgbaImage> image = readPng(fixture("grey.png"), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 3);
    EXPECT_EQ(image->pixel(0, 0), 0x000000FFu);
    EXPECT_EQ(image->pixel(1, 0) & 0xFF, 0u);  // the tRNS grey
    EXPECT_EQ(image->pixel(2, 0), 0xFFFFFFFFu);
}

TEST(PngImageTest, WhatWeWriteReadsBackPixelForPixel) {
    RgbaImage image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y,
                           static_cast<uint32_t>(x) * 0x31000000u + y * 0x420000u + 0x1100u +
                               static_cast<uint32_t>(x * y * 40));
    }
    const Bytes png = writePng(image);
    ASSERT_FALSE(png.empty());
    std::string error;
    const std::optional<RgbaImage> back = readPng(png, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, image);
    EXPECT_TRUE(writePng(RgbaImage()).empty());
}

TEST(PngImageTest, HostilePicturesAreRefusedWithAReason) {
    const Bytes good = fixture("indexed.png");
    Bytes badCrc = good;
    badCrc[30] ^= 0xFF;
    Bytes longChunk = good;
    put32(longChunk, 33, 0x7FFFFFF0);  // PLTE's length
    Bytes badData = good;
    badData[good.size() - 20] ^= 0x55;  // inside the compressed rows
    // A text chunk claiming 370 MB after the header: refused before anything is allocated.
    Bytes claimed(good.begin(), good.begin() + 33);
    for (int byte : {0x16, 0x16, 0x16, 0x16, int{'z'}, int{'T'}, int{'X'}, int{'t'}})
        claimed.push_back(static_cast<uint8_t>(byte));
    claimed.resize(claimed.size() + 64, 0x16);
    Bytes garbage(good.begin(), good.begin() + 8);
    garbage.resize(200, 0xA5);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"the signature alone", Bytes(good.begin(), good.begin() + 8)},
        {"garbage after the signature", garbage},
        {"huge dimensions", withSize(good, 100000, 100000)},
        {"one pixel wider than allowed", withSize(good, 4097, 1)},
        {"zero width", withSize(good, 0, 2)},
        {"a picture larger than its rows", withSize(good, 4096, 4096)},
        {"the header's CRC broken", badCrc},
        {"a chunk longer than the file", longChunk},
        {"a text chunk longer than the file", claimed},
        {"compressed rows broken", badData},
        {"cut short", Bytes(good.begin(), good.begin() + 60)},
    };
    for (const auto& hostile : cases) {
        std::string error;
        EXPECT_FALSE(readPng(hostile.bytes, error)) << hostile.what;
        EXPECT_FALSE(error.empty()) << hostile.what;
    }
}

}  // namespace
}  // namespace lexorin
