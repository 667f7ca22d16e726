#include "translation/disk_changes.h"

#include <sys/stat.h>

#include <functional>
#include <string_view>
#include <vector>

#include "platform/output_file.h"

namespace lexorin {

namespace {

// The most read to hash a file: the largest file any reader of the program takes.
constexpr size_t kMaxHashedSize = 1024u * 1024 * 1024;

uint64_t hashOf(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, kMaxHashedSize))
        return 0;
    // The library's string hash takes eight bytes a step: a game of 64 MB in a few milliseconds.
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

DiskStamp statOf(const std::string& path) {
    DiskStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.modifiedNs =
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace

DiskStamp diskStampOf(const std::string& path) {
    DiskStamp stamp = statOf(path);
    if (stamp.exists)
        stamp.hash = hashOf(path);
    return stamp;
}

bool changedOnDisk(const DiskStamp& was, const std::string& path) {
    const DiskStamp now = statOf(path);
    if (now.exists != was.exists)
        return true;
    if (!now.exists || (now.size == was.size && now.modifiedNs == was.modifiedNs))
        return false;
    return now.size != was.size || hashOf(path) != was.hash;
}

}  // namespace lexorin
