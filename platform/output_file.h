// Files the program writes: buffered, with every failed write remembered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace lexorin {

/// A file open for writing. Writes are buffered; `commit` flushes and closes and tells whether
/// every byte reached the file. A file destroyed without `commit` is closed (kept, for a
/// truncating file; discarded, for a replacement).
class OutputFile {
  public:
    virtual ~OutputFile() = default;
    virtual void write(const uint8_t* data, size_t count) = 0;
    virtual bool commit() = 0;
};

/// Creates the file, or empties an existing one at once, as a plain create does.
/// Returns none when the file cannot be created or is no regular file.
std::unique_ptr<OutputFile> createTruncatingFile(const std::filesystem::path& path);

/// Writes into a temporary file in the folder of `path` (a short name of its own, whatever the
/// length of the target's name) and renames it over `path` on `commit`, so the old file stays
/// whole until the new one is. The new file keeps the old one's permissions; a link stays a link
/// and its file is replaced. Returns none when `path` exists and is no regular file or may not be
/// written, or its folder takes no new file.
std::unique_ptr<OutputFile> createReplacingFile(const std::filesystem::path& path);

/// Collects the bytes in memory.
std::unique_ptr<OutputFile> createMemoryFile(std::vector<uint8_t>& sink);

/// Reads a whole regular file into `bytes`, at most `limit` bytes. False when the file cannot be
/// opened, is no regular file, or is larger than the limit. A FIFO, socket or device never makes
/// it wait.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t limit);

/// Reads the first `count` bytes of a regular file (fewer when it is shorter), without waiting
/// on a FIFO, socket or device. False when it cannot be opened or is no regular file.
bool readFileStart(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t count);

}  // namespace lexorin
