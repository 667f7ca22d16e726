/*
 * Decodes PNG bytes into 8-bit RGBA pixels and encodes such pixels back, through libpng working on
 * memory. Reading checks the signature, the size and the chunk lengths before libpng starts, then
 * takes the header and the rows in two guarded steps. One PngState per call serves libpng as error
 * pointer and as I/O pointer, carrying the input or output position and the last error message.
 * Failures come back as no image with a reason when reading, and as an empty vector when writing.
 */
#include "archive/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace lexorin {

namespace {

/// libpng reports errors by longjmp: what it is handed is kept here, and the functions that
/// call setjmp hold nothing with a destructor.
struct PngState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The read position; it does not pass `size`, because readBytes checks before it advances.
    size_t at = 0;
    std::vector<uint8_t>* out = nullptr;
    // Starts zeroed and onError fills at most 159 bytes, so the text stays terminated. An empty
    // message means that no error was reported.
    char message[160] = {};
};

PngState& stateOf(png_structp png) {
    return *static_cast<PngState*>(png_get_error_ptr(png));
}

// libpng requires that an error handler does not return. The jump lands in the setjmp of whichever
// guarded function is running, so libpng calls that may fail belong inside one.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    PngState& state = stateOf(png);
    std::strncpy(state.message, message ? message : "unreadable", sizeof state.message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep into, png_size_t count) {
    auto& state = *static_cast<PngState*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to `at`, so a huge count cannot wrap around.
    if (count > state.size - state.at)
        png_error(png, "the file ends inside the picture");
    std::memcpy(into, state.data + state.at, count);
    state.at += count;
}

void writeBytes(png_structp png, png_bytep from, png_size_t count) {
    auto& state = *static_cast<PngState*>(png_get_io_ptr(png));
    state.out->insert(state.out->end(), from, from + count);
}

// Output goes to memory, so there is nothing to flush. Without a function of its own, libpng would
// fall back to one that treats the I/O pointer as a C file.
void flushNothing(png_structp) {}

/// Reads the header and sets the transforms to 8-bit RGBA; false on an error.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    // Turns palette colours into RGB, widens small grey samples to 8 bits and makes tRNS into an
    // alpha channel.
    png_set_expand(png);
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where neither the colour type nor tRNS supplies one;
    // otherwise a pixel would not come out as four bytes.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has to be set before png_read_update_info; png_read_image then runs the passes of an
    // interlaced picture itself.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The caller's rows hold exactly width times 4 bytes, 40 for a width of 10, and a longer row
    // would be written past its end.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected row size");
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    // Sets its own return point, because the one in readHeader became invalid when that function
    // returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

bool writeAll(png_structp png, png_infop info, const RgbaImage& image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

/// Whether every chunk up to IEND lies within the bytes: libpng sizes a chunk's buffer by the
/// length the chunk states, before it reads it.
bool chunksFit(std::span<const uint8_t> bytes) {
    // Starts after the signature. A chunk is 12 bytes (length, type, checksum) plus its data, so
    // an IHDR of 13 data bytes at 8 puts the next chunk at 33.
    size_t at = 8;
    while (bytes.size() - at >= 12) {
        const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                                uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        // The loop's condition guarantees 12 bytes from `at`, so this subtraction cannot go below
        // zero.
        if (length > bytes.size() - at - 12)
            return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    // Cut short: libpng says where.
    return true;
}

/// The ancillary chunks a font's picture does without; libpng skips them unread. tRNS, the
/// transparency, is kept.
constexpr png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0"
    "pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

}  // namespace

// A negative side counts as 0 and gives no pixels. The zero fill makes a new picture fully
// transparent.
RgbaImage::RgbaImage(int w, int h)
    : width(w), height(h), pixels(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4, 0) {}

// Red is the top byte and alpha the lowest, so opaque red is 0xFF0000FF; setPixel takes the same
// layout.
uint32_t RgbaImage::pixel(int x, int y) const {
    const uint8_t* p = at(x, y);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

void RgbaImage::setPixel(int x, int y, uint32_t rgba) {
    uint8_t* p = at(x, y);
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(rgba);
}

std::optional<std::pair<int, int>> pngDimensions(std::span<const uint8_t> bytes) {
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, type 4, width 4,
    // height 4.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    const uint32_t width = be32(16);
    const uint32_t height = be32(20);
    // Zero is not a valid side, and the upper bound lets both values fit an int.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
    return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
}

std::optional<RgbaImage> readPng(std::span<const uint8_t> bytes, std::string& error) {
    const std::optional<std::pair<int, int>> size = pngDimensions(bytes);
    if (!size) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    // Refused before libpng allocates anything for it.
    if (size->first > kLargestPictureSide || size->second > kLargestPictureSide) {
        error = "the picture is " + std::to_string(size->first) + "x" +
                std::to_string(size->second) + ", larger than " +
                std::to_string(kLargestPictureSide) + "x" + std::to_string(kLargestPictureSide);
        return std::nullopt;
    }
    if (!chunksFit(bytes)) {
        error = "a chunk runs past the end of the file";
        return std::nullopt;
    }
    PngState state;
    state.data = bytes.data();
    state.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png) {
        error = "libpng could not start";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng could not start";
        return std::nullopt;
    }
    png_set_read_fn(png, &state, readBytes);
    png_set_user_limits(png, kLargestPictureSide, kLargestPictureSide);
    png_set_chunk_cache_max(png, 256);
    png_set_chunk_malloc_max(png, 1u << 20);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // The list holds names of four letters and a zero, the last zero being the literal's own, so
    // its size divided by 5 is the number of names.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks,
                                static_cast<int>(sizeof kIgnoredChunks / 5));
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::optional<RgbaImage> image;
    if (readHeader(png, info, width, height)) {
        image.emplace(static_cast<int>(width), static_cast<int>(height));
        // The row pointers lead into the image's own pixels, so the image must not be resized or
        // replaced until readRows is done. The vector lives here, outside the functions a jump
        // leaves.
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = image->at(0, static_cast<int>(y));
        // A picture that fails partway is dropped whole, not returned with its missing rows blank.
        if (!readRows(png, rows.data()))
            image.reset();
    }
    if (!image)
        error = state.message[0] ? state.message : "unreadable";
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::vector<uint8_t> writePng(const RgbaImage& image) {
    std::vector<uint8_t> out;
    // libpng reads width times 4 bytes from each row, so a pixel buffer of any other size is
    // refused here.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return out;
    PngState state;
    state.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png)
        return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    png_set_write_fn(png, &state, writeBytes, flushNothing);
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // libpng's signature wants pointers to non-const, though writing only reads the rows.
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.at(0, y));
    // An error can leave part of a file in `out`; clearing it makes an empty result mean failure.
    if (!writeAll(png, info, image, rows.data()))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace lexorin
