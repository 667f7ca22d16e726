// The side file: the translations of one class, kept next to it as an INI file in Windows-1251.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"
#include "text/string_list.h"

namespace lexorin {

class ProfileIni;

/// The path with its extension (from the last "." after the last "/", "\", ":") replaced by
/// `extension` (such as ".rus"), or `extension` appended when it has none.
std::string withExtension(std::string_view path, std::string_view extension);

/// The class path with its extension (from the last "." after the last "/", "\" and ":")
/// replaced by ".rus", or ".rus" appended when it has none.
std::string sideFilePath(std::string_view classPath);

/// The comment line every side file Lexorin writes begins with. The described readers skip
/// the lines before the first section; Lexorin reads a file that has it as Windows-1251 (unless
/// it begins with a UTF-8 byte order mark).
inline constexpr std::string_view kSideFileHeader = "; Lexorin side file, windows-1251";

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
/// What reading a side file found.
struct SideFileRead {
    SideFileEncoding encoding = SideFileEncoding::Ansi;
    /// Why the file cannot be used, when it exists but is no side file (a folder, a FIFO, binary
    /// data, one too large or unreadable; see ProfileIni::problem): it was not read, and it is
    /// never written over. 0 when it was read or is missing.
    int problem = 0;
};

/// The message for a side file that cannot be used (`problem` as SideFileRead's): "<path> cannot
/// be used as a side file (<reason>): it is not overwritten; move it aside".
Problem unusableSideFileMessage(const std::string& path, int problem);

/// The encoding a side file's bytes are read in: Windows-1251 when it begins with the header line
/// (unless it has a UTF-8 byte order mark). Without it, UTF-8 when it has a byte order mark, or
/// is valid UTF-8 in which at least half of the non-ASCII characters are letters of one script;
/// else Windows-1251.
SideFileEncoding sideFileEncodingOf(std::string_view contents);

/// Writes the translation of every position into `section`, key = position, in Windows-1251 (a
/// character the code page lacks as "?", nothing from a U+0000 on). A translation that the
/// escaped form under its position does not give back exactly (it holds "~", the numero sign, "_"
/// at either end, or a character the code page lacks) is also written whole under the key
/// "<position>.x"; that key is removed once the position's translation no longer needs it.
/// Nothing is written to disk.
/// `pending` as SideFileSection's.
void writeSideFileSection(ProfileIni& ini, std::string_view section, const StringList& list,
                          const std::vector<std::string>* pending = nullptr);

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
    /// Set while a save is about to write the file (its first step): by position, the text it
    /// is about to store in place of the line's original, empty where the file will hold the
    /// original. The section then keeps that text as `<position>.w` and, where the file holds
    /// another text an earlier save wrote (the line's `written`), that one as `<position>.v`,
    /// so that the line shows its original whichever of the two the file holds. Unset, `.w` is
    /// the line's `written` and `.v` goes.
    const std::vector<std::string>* pending = nullptr;
};

/// Writes each section's translations into the file, the header line first; sections not named
/// stay as they were. Throws lexorin::Error("Unable to write to <path>: <reason>") when the file
/// cannot be written (see ProfileIni::flush); the file then stays as it was.
void writeSideFile(const std::string& path, std::span<const SideFileSection> sections);

/// Fills each section's lines from the file, read in its encoding (sideFileEncodingOf); a missing
/// file, or one that cannot be used (SideFileRead::problem), changes nothing.
SideFileRead readSideFile(const std::string& path, std::span<const SideFileSection> sections);

/// Writes the translations into section "data" of the file. Throws
/// lexorin::Error("Unable to write to <path>: <reason>") when the file cannot be written; the
/// file then stays as it was.
void writeSideFile(const std::string& path, const StringList& list);

/// Reads the translations from section "data" of the file; a missing file, or one that cannot be
/// used, changes nothing.
SideFileRead readSideFile(const std::string& path, StringList& list);

/// The line text of an exact form as read (its quotes stripped, taken as code units); false for
/// a form this program does not write.
bool fromExactSideFileForm(std::u16string_view value, std::string& text);

}  // namespace lexorin
