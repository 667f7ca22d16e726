// Big-endian writer of a class file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

namespace lexorin {

class OutputFile;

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

    void writeU1(uint32_t value) { put({static_cast<uint8_t>(value)}); }
    void writeU2(uint32_t value) {
        put({static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    }
    void writeU4(uint32_t value) {
        put({static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    }
    void writeBytes(const uint8_t* data, size_t count);

    /// Flushes and closes; true when every byte written reached its file. Afterwards the output
    /// is not open.
    bool finish();

  private:
    void put(std::initializer_list<uint8_t> bytes) {
        if (!file_)
            return;
        buffer_.insert(buffer_.end(), bytes);
        if (buffer_.size() >= kFlushSize)
            flush();
    }
    void flush();

    static constexpr size_t kFlushSize = 64 * 1024;
    std::unique_ptr<OutputFile> file_;
    std::vector<uint8_t> buffer_;
};

}  // namespace lexorin
