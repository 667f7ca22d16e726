// Writes a zip archive again with some entries replaced or left out, copying every other entry
// as the bytes the archive holds: its local header, data and data descriptor, and its directory
// record with only the header's offset changed. The zip library reads archives; its writer
// rebuilds every header it copies (dropping the data-descriptor flag, remaking times), so the
// copy is made here, from the archive's own directory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lexorin {

/// What becomes of one entry of the archive.
struct ZipEntryEdit {
    bool drop = false;
    /// When set, the entry's new content (not compressed), stored deflated in its place.
    const std::vector<uint8_t>* content = nullptr;
};

/// What the zip reader read of one entry, to make sure the directory found here is that one.
struct ZipEntrySums {
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
};

/// Why `archive` cannot be written again by rewriteZip, empty when it can: the directory found
/// here is not the one the zip reader read (`names` and `sums`, one per entry in its order), or
/// an entry's bytes run into another's.
std::string rewriteProblem(std::span<const uint8_t> archive, std::span<const std::string> names,
                           std::span<const ZipEntrySums> sums);

/// Writes `archive` into `out` with `edits` applied, one per entry in directory order.
/// `names` are the entries' names as the zip reader gave them, in the same order: the directory
/// read here must be the one it read. Whatever lies before the first entry and the archive's
/// comment are kept. False, with `error` saying why, when the directory cannot be read or an
/// entry's bytes run into another's; `out` is then unspecified.
bool rewriteZip(std::span<const uint8_t> archive, std::span<const std::string> names,
                std::span<const ZipEntryEdit> edits, std::vector<uint8_t>& out, std::string& error);

}  // namespace lexorin
