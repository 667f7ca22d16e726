// An INI file read the way the Windows profile-string functions read one, held in memory for one
// read or one write pass.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexorin {

/// Reads the whole file once when made; `writeString` changes only the copy in memory and `flush`
/// writes the file once, atomically, through a temporary file renamed over it.
///
/// Rules: section and key names match without regard to case (Latin and Russian letters);
/// a value is the text after the first "=" of its line with blanks and tabs trimmed from both
/// ends and then one pair of enclosing matching quotes (' or ") removed; a missing file, section
/// or key reads as the default. Writing updates the key's line, adds a missing key after the last
/// line of its section and a missing section at the end of the file, and keeps every other line
/// as it was. Lines are written with CR LF; bytes are kept as they are.
class ProfileIni {
  public:
    /// Loads `path`; a missing or unreadable file reads as empty.
    explicit ProfileIni(std::filesystem::path path);
    ~ProfileIni();
    ProfileIni(const ProfileIni&) = delete;
    ProfileIni& operator=(const ProfileIni&) = delete;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    /// The keys of `section` in file order, each once, as written; none for a missing section.
    std::vector<std::string> keysOf(std::string_view section) const;
    /// Whether the file has `section` (matched as readString matches it).
    bool hasSection(std::string_view section) const { return findSection(section) != nullptr; }

    /// Sets `key` in `section` to `value`, written exactly as given. Section and key hold no
    /// "]", "=", CR or LF, and the value no CR or LF: they would change the file's lines.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    /// Removes `key` from `section`: every line that holds it, so that it reads as missing. Every
    /// other line stays. False when there was no such key.
    bool removeKey(std::string_view section, std::string_view key);

    /// Writes the file when anything changed since it was loaded. Throws lexorin::Error
    /// ("Unable to write to <path>") when it cannot be written; the file then stays as it was.
    /// Changes not flushed are dropped with the object.
    void flush();

    const std::filesystem::path& path() const { return path_; }

    /// The file's bytes as read, a byte order mark included.
    std::string_view contents() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

    /// Takes `recoded` of the contents (a UTF-8 byte order mark left out) as what the file holds,
    /// to be written at the next flush: for a file read in one encoding and kept in another.
    /// Called before anything is written.
    void recode(const std::function<std::string(std::string_view)>& recoded);

  private:
    struct Section;
    struct FoldedHash {
        size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    Section* findSection(std::string_view name) const;
    void parse();
    /// The parts joined, in storage that lives as long as this object.
    std::string_view keep(std::initializer_list<std::string_view> parts);

    std::filesystem::path path_;
    /// The file as read; lines that are not rewritten stay views into it.
    std::vector<uint8_t> bytes_;
    /// Holds the text of new and rewritten lines; released all at once with the object.
    std::pmr::monotonic_buffer_resource arena_;
    /// Lines before the first section header.
    std::vector<std::string_view> preamble_;
    std::vector<std::unique_ptr<Section>> sections_;
    std::unordered_map<std::string_view, Section*, FoldedHash, FoldedEqual> sectionIndex_;
    /// The file exists but could not be read: writing it would lose what it holds.
    bool unreadable_ = false;
    bool changed_ = false;
};

/// A section or key name as ProfileIni compares names: Latin and Russian letters in lower case.
std::string foldProfileName(std::string_view name);

/// The largest file ProfileIni reads.
inline constexpr size_t kMaxProfileSize = 256u * 1024 * 1024;

}  // namespace lexorin
