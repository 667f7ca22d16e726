// The side file: the translations of one class, kept next to it as an INI file in Windows-1251.
#pragma once

#include <string>
#include <string_view>

#include "app/string_list.h"

namespace lexorin {

/// The path with its extension (from the last "." after the last "/", "\", ":") replaced by
/// `extension` (such as ".rus"), or `extension` appended when it has none.
std::string withExtension(std::string_view path, std::string_view extension);

/// The class path with its extension (from the last "." after the last "/", "\" and ":")
/// replaced by ".rus", or ".rus" appended when it has none.
std::string sideFilePath(std::string_view classPath);

/// Writes the translation of every position, section "data", key = position. Throws
/// lexorin::Error("Unable to write to <path>") when the file cannot be written; the file then
/// stays as it was.
void writeSideFile(const std::string& path, const StringList& list);

/// Fills the translation of each position for which the file holds a non-empty value; a missing
/// or unreadable file changes nothing.
void readSideFile(const std::string& path, StringList& list);

}  // namespace lexorin
