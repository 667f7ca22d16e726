// Big-endian writer of a class file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace lexorin {

class OutputFile;

/// Stores the low 16 bits of `value` big-endian at `out` and moves past them.
inline void storeU2(uint8_t*& out, int32_t value) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
    out += 2;
}

class DataOutput {
  public:
    /// Creates the file at `path`, or empties it at once. When it cannot be created the output
    /// is not open and every write does nothing.
    explicit DataOutput(const std::filesystem::path& path);
    /// Writes into `file`; none gives an output that is not open.
    explicit DataOutput(std::unique_ptr<OutputFile> file);
    /// Appends to `sink`.
    explicit DataOutput(std::vector<uint8_t>& sink);
    virtual ~DataOutput();

    DataOutput(const DataOutput&) = delete;
    DataOutput& operator=(const DataOutput&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    void writeU1(uint32_t value) {
        const uint8_t bytes[] = {static_cast<uint8_t>(value)};
        put(bytes, sizeof bytes);
    }
    void writeU2(uint32_t value) {
        const uint8_t bytes[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        put(bytes, sizeof bytes);
    }
    void writeU4(uint32_t value) {
        const uint8_t bytes[] = {static_cast<uint8_t>(value >> 24),
                                 static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        put(bytes, sizeof bytes);
    }
    void writeBytes(const uint8_t* data, size_t count);
    /// Room for the next `count` bytes, which the caller then fills all at once; none when the
    /// output is not open or `count` exceeds the buffer (the caller writes them one by one).
    uint8_t* reserve(size_t count) {
        if (!file_ || count > kBufferSize)
            return nullptr;
        if (kBufferSize - used_ < count)
            flush();
        uint8_t* room = buffer_.data() + used_;
        used_ += count;
        return room;
    }

    /// Flushes and closes; true when every byte written reached its file. Afterwards the output
    /// is not open.
    bool finish();

  private:
    // The hot path of every write: a copy into the buffer, which is flushed only when full.
    void put(const uint8_t* bytes, size_t count) {
        if (!file_)
            return;
        if (kBufferSize - used_ < count)
            flush();
        std::memcpy(buffer_.data() + used_, bytes, count);
        used_ += count;
    }
    void flush();

    // Held in the object: a class is written in moments, and most classes fit whole.
    static constexpr size_t kBufferSize = 8 * 1024;
    static constexpr size_t kDirectRun = 512;
    std::unique_ptr<OutputFile> file_;
    size_t used_ = 0;
    std::array<uint8_t, kBufferSize> buffer_;
};

}  // namespace lexorin
