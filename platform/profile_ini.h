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
/// CR LF, LF and CR alone each end a line;
/// a value is the text after the first "=" of its line with blanks and tabs trimmed from both
/// ends and then one pair of enclosing matching quotes (' or ") removed; a missing file, section
/// or key reads as the default. Writing updates the key's line, adds a missing key after the last
/// line of its section and a missing section at the end of the file, and keeps every other line
/// as it was. Lines are written with CR LF; bytes are kept as they are.
class ProfileIni {
  public:
    /// Loads `path`; a missing file reads as empty, and so does one that cannot be used
    /// (problem()). `headerLine`, when given, is the comment line a file of ours begins with:
    /// writing puts it first, and a link is written through to a file that begins with it (see
    /// flush).
    explicit ProfileIni(std::filesystem::path path, std::string_view headerLine = {});
    ~ProfileIni();
    ProfileIni(const ProfileIni&) = delete;
    ProfileIni& operator=(const ProfileIni&) = delete;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    /// The keys of `section` in file order, each once, as written; none for a missing section.
    std::vector<std::string> keysOf(std::string_view section) const;
    /// Whether the file has `section` (matched as readString matches it).
    bool hasSection(std::string_view section) const { return findSection(section) != nullptr; }

    /// Calls `visit(key, value)` for each key line of `section` in file order, the value as
    /// readString gives it; a key given twice is visited twice, and readString takes the first.
    /// False, visiting nothing, when the section is missing. For reading a whole section in one
    /// pass, without a lookup per key.
    bool forEachKey(std::string_view section,
                    const std::function<void(std::string_view, std::string_view)>& visit) const;

    /// Sets `key` in `section` to `value`, written exactly as given. Section and key hold no
    /// "]", "=", CR or LF, and the value no CR or LF: they would change the file's lines.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    /// Removes `key` from `section`: every line that holds it, so that it reads as missing. Every
    /// other line stays. False when there was no such key.
    bool removeKey(std::string_view section, std::string_view key);

    /// Writes the file when anything changed since it was loaded, the header line first. Throws
    /// lexorin::Error ("Unable to write to <path>: <reason>") when it cannot be written; the file
    /// then stays as it was. A file that could not be used (problem()) is never written over. A
    /// link is written through to its file only when that file lies in the link's folder with
    /// the link's extension, or begins with the header line; the file is then replaced without
    /// following any further link. Changes not flushed are dropped with the object.
    void flush();

    /// Why the file cannot be used, when it exists but cannot: the system's error number (EISDIR
    /// for a folder, EACCES...), kNotARegularFile, kFileTooLarge, or kNotText when more than 1 %
    /// of its bytes are control characters other than tab, CR and LF (platform/error.h). 0 when
    /// it was read or is missing.
    int problem() const { return problem_; }
    /// Whether there was a file to read (also one that cannot be used).
    bool existed() const { return existed_; }
    /// Whether the file begins with the header line (after a UTF-8 byte order mark).
    bool hasHeaderLine() const;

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
    /// Notes that `section` is written to now.
    void writingTo(Section* section);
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
    /// The section last found, by the name it was asked for: a side file is read section by
    /// section, several keys a line, and folding a long entry's name each time costs more than
    /// the rest of the lookup.
    mutable const Section* lastSection_ = nullptr;
    mutable std::string lastSectionName_;
    /// The section last written to.
    Section* writing_ = nullptr;
    /// The comment line a file of ours begins with; empty for none.
    std::string headerLine_;
    /// Why the file could not be used (problem()): writing it would lose what it holds.
    int problem_ = 0;
    bool existed_ = false;
    bool changed_ = false;
};

/// A section or key name as ProfileIni compares names: Latin and Russian letters in lower case.
std::string foldProfileName(std::string_view name);
/// The hash of foldProfileName(name), and whether two names fold alike, without folded copies.
size_t foldedNameHash(std::string_view name);
bool sameProfileName(std::string_view a, std::string_view b);

/// The largest file ProfileIni reads.
inline constexpr size_t kMaxProfileSize = 256u * 1024 * 1024;

}  // namespace lexorin
