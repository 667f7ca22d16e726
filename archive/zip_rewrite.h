// Writes a zip archive again with some entries replaced or left out, copying every other entry
// as the bytes the archive holds: its local header, data and data descriptor, and its directory
// record with only the header's offset changed. A zip library's writer rebuilds every header it
// copies (dropping the data-descriptor flag, remaking times), so the copy is made here, from the
// directory the archive was read with.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "archive/zip_reader.h"

namespace lexorin {

/// What becomes of one entry of the archive.
struct ZipEntryEdit {
    bool drop = false;
    /// When set, the entry's new content (not compressed), stored deflated in its place.
    const std::vector<uint8_t>* content = nullptr;
};

/// A written archive as the pieces it is made of, in order: views of the archive it was written
/// from (runs of entries copied as they are), which must outlive them, and of the new bytes
/// between them, which it holds.
struct ZipPieces {
    ZipPieces() = default;
    // Moved, the buffers stay where the pieces view them; a copy would view the original's.
    ZipPieces(ZipPieces&&) = default;
    ZipPieces& operator=(ZipPieces&&) = default;
    ZipPieces(const ZipPieces&) = delete;
    ZipPieces& operator=(const ZipPieces&) = delete;

    std::vector<std::span<const uint8_t>> pieces;
    std::deque<std::vector<uint8_t>> made;

    uint64_t size() const;
    /// The pieces in one buffer.
    std::vector<uint8_t> joined() const;
};

/// Writes `archive` into `out` with `edits` applied, one per record of `directory` (read from
/// `archive` by readZipDirectory), in its order. Whatever lies before the first entry and the
/// archive's comment are kept; the new offsets count every byte before them, so a stub before
/// the archive becomes part of it. False, with `error` saying why, when entries share or overlap
/// their bytes; `out` is then unspecified.
bool rewriteZip(std::span<const uint8_t> archive, const ZipDirectory& directory,
                std::span<const ZipEntryEdit> edits, std::vector<uint8_t>& out, Problem& error);
/// The same as pieces, without a copy of the entries that stay as they are.
bool rewriteZip(std::span<const uint8_t> archive, const ZipDirectory& directory,
                std::span<const ZipEntryEdit> edits, ZipPieces& out, Problem& error);

}  // namespace lexorin
