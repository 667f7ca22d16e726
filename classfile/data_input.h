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

    // Whole items inside the input, the common case, are read inline: these run for every item.
    uint8_t readU1() { return position_ < bytes_.size() ? bytes_[position_++] : readU1PastEnd(); }
    uint16_t readU2() {
        if (remaining() < 2)
            return readU2PastEnd();
        const uint8_t* p = bytes_.data() + position_;
        position_ += 2;
        return static_cast<uint16_t>(p[0] << 8 | p[1]);
    }
    uint32_t readU4() {
        if (remaining() < 4)
            return readU4PastEnd();
        const uint8_t* p = bytes_.data() + position_;
        position_ += 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    /// Copies the next `count` bytes; the part the input cannot deliver is zeroed. Returns how
    /// many bytes were really read.
    size_t readBytes(uint8_t* buffer, size_t count);
    /// The next `count` bytes without a copy, as many as the input still holds; the caller treats
    /// any missing ones as zeros, as readBytes does. Valid as long as the input's bytes are.
    std::span<const uint8_t> readSpan(size_t count);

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
    /// Hands every byte of this input to the caller: the bytes read from a file are moved out,
    /// bytes the caller lent are copied. The input goes on reading, where it stands, from the
    /// returned buffer, which must therefore outlive any further reading.
    std::vector<uint8_t> detachBytes();
    /// Whether the bytes are the caller's, lent for the input's life, rather than the input's own.
    bool readsLentBytes() const { return storage_.data() != bytes_.data(); }
    /// Goes on reading, where it stands, from `copy`: the same bytes, kept by the caller for as
    /// long as the input is read.
    void readFrom(std::span<const uint8_t> copy) { bytes_ = copy; }

    /// Attribute nesting depth of the reader that uses this input, kept here so that nested
    /// readers can bound it.
    int nesting = 0;

  private:
    DataInput(std::span<const uint8_t> bytes, int nestingDepth);
    uint8_t readU1PastEnd();
    uint16_t readU2PastEnd();
    uint32_t readU4PastEnd();

    std::vector<uint8_t> storage_;
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool open_ = false;
    bool overran_ = false;
};

}  // namespace lexorin
