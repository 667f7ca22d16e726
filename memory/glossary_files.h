// The glossary's exchange files: TBX (TBX-Basic as Lokalize writes it, and TBX 3's
// conceptEntry form), OmegaT's tab-separated glossary (`source<TAB>target[<TAB>comment]`) and
// CSV (`source,target[,note]`). All in UTF-8. TBX is read with libxml2 as TMX is: no DTD, no
// external entity, no entity declared, at most kMaxGlossaryFileSize.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memory/glossary.h"
#include "memory/translation_memory.h"

namespace lexorin {

inline constexpr size_t kMaxGlossaryFileSize = 256u * 1024 * 1024;

enum class GlossaryFormat { Tbx, OmegaT, Csv };

/// The format a file's name names: `.tbx` (also `.xml`), `.csv`, `.txt`/`.utf8`/`.tab`/`.tsv`
/// for OmegaT's; none for any other.
std::optional<GlossaryFormat> glossaryFormatOf(const std::filesystem::path& path);

/// The format of a file whose name names none, by what it begins with: `<` (after blanks and a
/// byte order mark) TBX, a tab in its first line OmegaT's, else CSV.
GlossaryFormat glossaryFormatOfContent(std::string_view bytes);

/// Reads the glossary file at `path` in `format` (none: by its name, else by its content; never
/// waiting on a FIFO or a device): one row per source term and translation, the languages of a
/// TBX matched by their primary subtag (`en_US` as `en`). Throws lexorin::Error naming the file
/// and the problem.
std::vector<GlossaryRow> readGlossaryFile(const std::filesystem::path& path,
                                          std::optional<GlossaryFormat> format,
                                          const MemoryLanguages& languages);

/// The rows read from `text`, for CSV and OmegaT's form (tests, the fuzzer). Throws Error.
std::vector<GlossaryRow> parseGlossaryCsv(std::string_view text);
std::vector<GlossaryRow> parseGlossaryTsv(std::string_view text);
std::vector<GlossaryRow> parseGlossaryTbx(std::string_view bytes, const MemoryLanguages& languages);

/// The terms written in `format`: one CSV or tab-separated row per translation (with a header
/// row `source,target,note` in CSV), one TBX term entry per term.
std::string glossaryFileText(const std::vector<GlossaryTerm>& terms, GlossaryFormat format,
                             const MemoryLanguages& languages);

/// Writes the terms into `path` (replaced once written whole). Throws Error.
void writeGlossaryFile(const std::filesystem::path& path, const std::vector<GlossaryTerm>& terms,
                       GlossaryFormat format, const MemoryLanguages& languages);

}  // namespace lexorin
