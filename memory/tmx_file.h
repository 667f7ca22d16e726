// TMX 1.4, the exchange format of translation memories (OmegaT, Trados, Poedit), read and
// written with libxml2. Reading loads no DTD and no external entity, expands no entity beyond
// XML's own (a file that declares entities is refused), and refuses files over kMaxTmxFileSize.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "memory/translation_memory.h"

namespace lexorin {

inline constexpr size_t kMaxTmxFileSize = 256u * 1024 * 1024;

/// What a read of a TMX file found.
struct TmxContents {
    /// One entry for each translation unit with a variant in both languages, of origin Imported;
    /// its file, entry and position from the unit's `<prop>`s when it has them (as written by
    /// writeTmx), else the file is the TMX's own name.
    std::vector<MemoryEntry> entries;
    /// Units without a non-empty variant in one of the two languages.
    size_t skipped = 0;
};

/// Reads the TMX file at `path`, taking the variants whose xml:lang has the primary subtag of
/// `languages`' source and target (case ignored). `progress` (may be empty) is told the share
/// of the file read, 0 to 1. Throws lexorin::Error naming the file and the problem.
TmxContents readTmx(const std::filesystem::path& path, const MemoryLanguages& languages,
                    const std::function<void(double)>& progress = {});

/// What a write of a TMX file did.
struct TmxWritten {
    size_t written = 0;
    /// Entries left out because a text holds a character XML cannot (a control character, a
    /// lone surrogate).
    size_t leftOut = 0;
};

/// Writes `entries` as TMX 1.4b into a temporary file beside `path`, renamed over it once whole.
/// Each unit carries its context as `<prop>`s: x-file (the name without its folders), x-entry,
/// x-position, x-places, x-origin, x-reviewed. Throws lexorin::Error when it cannot be written.
TmxWritten writeTmx(const std::filesystem::path& path, const std::vector<MemoryEntry>& entries,
                    const MemoryLanguages& languages);

/// Whether a TMX `changedate` or `creationdate` ("20261231T160000Z") reads; `seconds` gets it.
bool parseTmxDate(const std::string& text, int64_t& seconds);
std::string formatTmxDate(int64_t seconds);

}  // namespace lexorin
