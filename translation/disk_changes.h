// Whether the file open in the window, or its side file, was changed on disk by another program
// since it was read: its size and time, and when those changed, a hash of its bytes.
#pragma once

#include <cstdint>
#include <string>

namespace lexorin {

/// What a file was on disk when it was read or written.
struct DiskStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    /// Of the bytes, taken only when the size or time changed since the stamp's file: a save
    /// that wrote the same bytes again, or a `touch`, is no change.
    uint64_t hash = 0;
};

/// The stamp of the file at `path` now.
DiskStamp diskStampOf(const std::string& path);

/// Whether the file at `path` is another than the one `was` stamped: made, deleted, or other
/// bytes.
bool changedOnDisk(const DiskStamp& was, const std::string& path);

}  // namespace lexorin
