// Archives built byte by byte, as no zip library would write them: local headers, directory
// records and end records each where and as a test needs, damaged or hostile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexorin::test {

/// What a directory record says of one entry.
struct ZipItem {
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    /// Where its local header lies, as the record states it.
    uint64_t offset = 0;
    std::vector<uint8_t> extra;
};

/// Where a directory was written, as an end record states it.
struct ZipDirectorySpan {
    uint64_t count = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
};

/// Appends an archive's parts, little-endian, to `bytes`.
struct ZipBuilder {
    std::vector<uint8_t> bytes;

    void put(uint64_t value, int width);
    void text(std::string_view text);

    /// A local header and the data: `content` stored, or deflated when `deflate`.
    ZipItem addEntry(const std::string& name, const std::vector<uint8_t>& content,
                     bool deflate = false, const std::vector<uint8_t>& extra = {});
    /// A local header of `item` with `data` as its compressed bytes, as they are.
    void addLocal(const ZipItem& item, const std::vector<uint8_t>& data);
    /// The directory records of `items`; each record's offset less `offsetBase`.
    ZipDirectorySpan addRecords(const std::vector<ZipItem>& items, uint64_t offsetBase = 0);
    /// An end record for `directory` with a comment of `commentLength` bytes still to come.
    void addEnd(const ZipDirectorySpan& directory, size_t commentLength);
    /// The records of `items`, then their end record and `comment`.
    void addDirectory(const std::vector<ZipItem>& items, std::string_view comment = {},
                      uint64_t offsetBase = 0);
};

/// An archive of stored entries, its directory and end record, built by ZipBuilder.
std::vector<uint8_t> storedZip(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

/// Deflated raw, as zip entries hold it.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& content);

}  // namespace lexorin::test
