// Writes a zip archive again with some entries replaced or left out, copying every other entry
// as the bytes the archive holds: its local header, data and data descriptor, and its directory
// record with only the header's offset changed. A zip library's writer rebuilds every header it
// copies (dropping the data-descriptor flag, remaking times), so the copy is made here, from the
// directory the archive was read with.
#pragma once

#include <cstdint>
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

/// Writes `archive` into `out` with `edits` applied, one per record of `directory` (read from
/// `archive` by readZipDirectory), in its order. Whatever lies before the first entry and the
/// archive's comment are kept; the new offsets count every byte before them, so a stub before
/// the archive becomes part of it. False, with `error` saying why, when entries share or overlap
/// their bytes; `out` is then unspecified.
bool rewriteZip(std::span<const uint8_t> archive, const ZipDirectory& directory,
                std::span<const ZipEntryEdit> edits, std::vector<uint8_t>& out, Problem& error);

}  // namespace lexorin
