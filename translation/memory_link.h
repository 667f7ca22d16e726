// Between the files being translated and the translation memory (memory/): what a saved file
// gives the memory, and what the memory gives a file's untranslated lines. The session and
// `apply` call rememberSaved after each save; Fill From Memory and `pretranslate` use
// planMemoryFill.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "memory/translation_memory.h"
#include "text/string_list.h"
#include "translation/translation_history.h"

namespace lexorin {

class TranslationFile;
class WindowOperations;

/// The file's path as the memory names it: absolute, without "." and "..".
std::string memoryFileName(const std::string& path);

/// Where line `position` of `file` (saved at `path`) is, for a lookup that ranks its own place
/// first.
MemoryPlace memoryPlaceOf(const TranslationFile& file, const std::string& path, size_t position);

/// An entry for each line of `file` (saved at `path`) with a translation other than its
/// original: its unit's entry name, its position in the unit, the places that load it.
std::vector<MemoryEntry> memoryEntriesOf(const TranslationFile& file, const std::string& path,
                                         const MemoryLanguages& languages);

/// Stores what `file`, just saved at `path`, translates in the program's memory (ProgramMemory)
/// when it is in use. A memory that cannot be opened or written is said once a run: in a
/// message box of `window`, or on `err`; the save itself stands. Returns false then.
bool rememberSaved(const TranslationFile& file, const std::string& path, WindowOperations& window);
bool rememberSaved(const TranslationFile& file, const std::string& path, std::ostream& err);

/// Whether line `position` needs review, so that its entry goes in as unreviewed.
bool lineNeedsReview(const TranslationFile& file, size_t position);

/// The state of a line filled from the memory with `translation`: marked as needing review,
/// its note kept. The one place that says what a fill leaves.
LineState filledState(const data& record, std::string translation);

/// What the memory gives the untranslated lines among `positions`.
struct MemoryFill {
    /// Position and translation (a line text) of each line to fill, in the order of positions.
    std::vector<std::pair<size_t, std::string>> fills;
    /// How many of the fills are from matches below 100.
    size_t fuzzy = 0;
    /// Lines whose best matches (the same score) have different translations: not filled.
    size_t left = 0;
};

/// For each untranslated line among `positions`: the translation of its best match scoring at
/// least `minScore`, when all of its best matches agree.
MemoryFill planMemoryFill(const TranslationFile& file, const std::string& path,
                          const TranslationMemory& memory, int minScore,
                          const std::vector<size_t>& positions);

}  // namespace lexorin
