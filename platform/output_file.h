// Files the program writes: buffered, with every failed write remembered, and every file that
// replaces another written whole before it takes the other's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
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
    /// Why the file failed, once a write or the commit did: the system's error number (errno)
    /// or one of platform/error.h; 0 while nothing failed or when no reason is known.
    virtual int error() const { return 0; }
};

/// Creates the file, or empties an existing one at once, as a plain create does.
/// Returns none when the file cannot be created or is no regular file.
std::unique_ptr<OutputFile> createTruncatingFile(const std::filesystem::path& path);

/// Writes into a temporary file in the folder of `path` and renames it over `path` on `commit`,
/// so the old file stays whole until the new one is. The temporary file has no name while it is
/// written where the file system allows (O_TMPFILE), and gets one just before the rename;
/// elsewhere it is `.lexorin-<pid>-XXXXXX`, held under flock while it is written. Either way a
/// save killed meanwhile leaves at most such a file, which the next replacing file made in the
/// folder removes (see removeStaleTemporaryFiles). The new file keeps the old one's
/// permissions; a link stays a link and its file is replaced. Returns none, with errno set (or
/// kNotARegularFile), when `path` exists and is no regular file or may not be written, or its
/// folder takes no new file.
///
/// Every replacing file of the program is made here, through the write device in place
/// (ScopedWriteDevice), so that tests can make any of them fail.
std::unique_ptr<OutputFile> createReplacingFile(const std::filesystem::path& path);

/// As createReplacingFile, but `path` itself is replaced and never followed: none, with errno
/// ELOOP, when it is a link.
std::unique_ptr<OutputFile> createReplacingFileNoFollow(const std::filesystem::path& path);

/// Makes the replacing files: the system's, or a test's that fails where it is told to.
class WriteDevice {
  public:
    virtual ~WriteDevice() = default;
    /// A replacing file for `path` (followed when it is a link and `followLinks`); none, with
    /// errno set, when it cannot be made.
    virtual std::unique_ptr<OutputFile> createReplacing(const std::filesystem::path& path,
                                                        bool followLinks) = 0;
};

/// The system's replacing file, whatever device is in place (for a test's device to wrap).
std::unique_ptr<OutputFile> createSystemReplacingFile(const std::filesystem::path& path,
                                                      bool followLinks);

/// Puts `device` in place of the system's for the lifetime of this object.
class ScopedWriteDevice {
  public:
    explicit ScopedWriteDevice(WriteDevice& device);
    ~ScopedWriteDevice();
    ScopedWriteDevice(const ScopedWriteDevice&) = delete;
    ScopedWriteDevice& operator=(const ScopedWriteDevice&) = delete;

  private:
    WriteDevice* previous_;
};

/// Whether replacing files may be written unnamed (O_TMPFILE) where the file system has it; on
/// unless the environment sets LEXORIN_NAMED_TEMPORARY_FILES. Tests turn it off to try the
/// named road.
void allowUnnamedTemporaryFiles(bool allowed);

/// Whether a replacing file is flushed to the disk (fsync, of the file and its folder) before and
/// after it takes its target's place; on by default. Tests that save thousands of times turn it
/// off: the order of the steps is what they check, not the disk.
void syncReplacingFiles(bool synced);

/// Whether `name` is one of our temporary files' names: `.lexorin-<pid>-XXXXXX`, or the
/// `.lexorin-XXXXXX` that earlier versions made.
bool isTemporaryFileName(std::string_view name);

/// Removes, from `folder`, the temporary files that saves killed meanwhile left behind: regular
/// files of the pattern `.lexorin-<pid>-XXXXXX` that the user owns and no process holds (under
/// flock), and files of the earlier pattern `.lexorin-XXXXXX` that the user owns and nothing
/// changed for a day. Nothing else is touched. Returns how many it removed.
size_t removeStaleTemporaryFiles(const std::filesystem::path& folder);

/// Collects the bytes in memory.
std::unique_ptr<OutputFile> createMemoryFile(std::vector<uint8_t>& sink);

/// Reads a whole regular file into `bytes`, at most `limit` bytes. False when the file cannot be
/// opened, is no regular file, or is larger than the limit. A FIFO, socket or device never makes
/// it wait.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t limit);

/// As readWholeFile; on failure `error` says why: ENOENT for a missing file, EISDIR for a folder,
/// kNotARegularFile for a FIFO, socket or device, kFileTooLarge past the limit, else the
/// system's error number.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t limit,
                   int& error);

/// Opens a regular file to read it in parts, as readWholeFile opens it: the descriptor, or -1
/// with `error` set as readWholeFile sets it (kFileTooLarge past `limit`). `size` is its size.
int openFileToRead(const std::filesystem::path& path, size_t limit, uint64_t& size, int& error);

/// Reads the first `count` bytes of a regular file (fewer when it is shorter), without waiting
/// on a FIFO, socket or device. False when it cannot be opened or is no regular file.
bool readFileStart(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t count);

}  // namespace lexorin
