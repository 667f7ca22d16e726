// The side file: the translations of one class, kept next to it as an INI file in Windows-1251.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/string_list.h"

namespace lexorin {

class ProfileIni;

/// The path with its extension (from the last "." after the last "/", "\", ":") replaced by
/// `extension` (such as ".rus"), or `extension` appended when it has none.
std::string withExtension(std::string_view path, std::string_view extension);

/// The class path with its extension (from the last "." after the last "/", "\" and ":")
/// replaced by ".rus", or ".rus" appended when it has none.
std::string sideFilePath(std::string_view classPath);

/// How a side file's bytes were read.
enum class SideFileEncoding {
    /// Windows-1251, the described form.
    Ansi,
    /// UTF-8, as another editor may have saved it; the next write keeps it in Windows-1251.
    Utf8,
};

/// A line text in the exact form of the "<position>.x" keys, which ".o", ".w", ".n" and the
/// font map's keys share: in double quotes, backslash, CR and LF as "\\", "\r" and "\n", U+0000
/// and each code unit Windows-1251 lacks as "\uXXXX", every other character as its
/// Windows-1251 byte.
std::string exactSideFileForm(std::string_view text);
/// The line text of a value in that form as ProfileIni reads it (Windows-1251 bytes, quotes
/// stripped); none for a form this program does not write.
std::optional<std::string> fromExactSideFileForm(std::string_view value);

/// Writes the translation of every position into `section`, key = position, in Windows-1251 (a
/// character the code page lacks as "?", nothing from a U+0000 on). A translation that the
/// escaped form under its position does not give back exactly (it holds "~", the numero sign, "_"
/// at either end, or a character the code page lacks) is also written whole under the key
/// "<position>.x"; that key is removed once the position's translation no longer needs it.
/// Nothing is written to disk.
void writeSideFileSection(ProfileIni& ini, std::string_view section, const StringList& list);

/// Fills the translation of each position for which `section` holds a non-empty value. The key
/// "<position>.x" is taken only while the position's own key still holds its escaped form;
/// otherwise the position's key was changed since and wins.
void readSideFileSection(const ProfileIni& ini, std::string_view section, StringList& list);

/// One section of a side file and the lines it holds the translations of.
struct SideFileSection {
    std::string name;
    StringList* lines = nullptr;
    /// When set, the section's `encoding` key (an entry's choice of how it is written): read
    /// into it, written from it, removed while it is empty.
    std::string* encoding = nullptr;
};

/// Writes each section's translations into the file; sections not named stay as they were.
/// Throws lexorin::Error("Unable to write to <path>") when the file cannot be written; the file
/// then stays as it was.
void writeSideFile(const std::string& path, std::span<const SideFileSection> sections);

/// Fills each section's lines from the file; a missing or unreadable file changes nothing. A file
/// with a UTF-8 byte order mark, or valid UTF-8 holding bytes above 0x7F, is read as UTF-8.
SideFileEncoding readSideFile(const std::string& path, std::span<const SideFileSection> sections);

/// Writes the translations into section "data" of the file. Throws
/// lexorin::Error("Unable to write to <path>") when the file cannot be written; the file then
/// stays as it was.
void writeSideFile(const std::string& path, const StringList& list);

/// Reads the translations from section "data" of the file; a missing or unreadable file changes
/// nothing.
SideFileEncoding readSideFile(const std::string& path, StringList& list);

/// The line text of an exact form as read (its quotes stripped, taken as code units); false for
/// a form this program does not write.
bool fromExactSideFileForm(std::u16string_view value, std::string& text);

}  // namespace lexorin
