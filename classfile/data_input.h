// Big-endian reader of a class file. Reads past the end yield zero bytes and never fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lexorin {

/// The largest class file that is read; a larger one is treated as a file that cannot be opened.
inline constexpr size_t kMaxClassFileSize = 256u * 1024 * 1024;

class DataInput {
  public:
    /// Reads the whole file at `path` into memory. A file that cannot be opened (missing, no
    /// access, no regular file, larger than kMaxClassFileSize) leaves the input not open.
    explicit DataInput(const std::filesystem::path& path);
    /// Reads from bytes that the caller keeps alive for the life of the input.
    explicit DataInput(std::span<const uint8_t> bytes);
    virtual ~DataInput() = default;

    DataInput(const DataInput&) = delete;
    DataInput& operator=(const DataInput&) = delete;
    DataInput(DataInput&&) = default;  // a moved vector keeps its buffer, so the view stays valid

    bool isOpen() const { return open_; }

    uint8_t readU1();
    uint16_t readU2();
    uint32_t readU4();
    /// Copies the next `count` bytes; the part the input cannot deliver is zeroed. Returns how
    /// many bytes were really read.
    size_t readBytes(uint8_t* buffer, size_t count);

    /// Bytes left before the end: the bound for any length read from the input.
    size_t remaining() const { return bytes_.size() - position_; }
    size_t position() const { return position_; }
    /// Whether some read asked for bytes past the end.
    bool overran() const { return overran_; }

    /// The next `count` bytes as an input of their own; this input moves past them. `count` must
    /// not exceed `remaining()`.
    DataInput take(size_t count);
    /// Every byte of this input, from its first to its last, wherever the reading stands.
    std::span<const uint8_t> contents() const { return bytes_; }

    /// Attribute nesting depth of the reader that uses this input, kept here so that nested
    /// readers can bound it.
    int nesting = 0;

  private:
    DataInput(std::span<const uint8_t> bytes, int nestingDepth);

    std::vector<uint8_t> storage_;
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool open_ = false;
    bool overran_ = false;
};

}  // namespace lexorin
