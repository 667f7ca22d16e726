#include "platform/profile_ini.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <system_error>
#include <utility>

#include "platform/error.h"
#include "platform/output_file.h"

namespace lexorin {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(kBlanks) == line.npos;
}

// Latin letters, and the Russian letters of Windows-1251 (0xC0 to 0xDF, and 0xA8 for Yo); by
// table, as every name of a side file and an archive is hashed through it.
constexpr std::array<uint8_t, 256> kFolded = [] {
    std::array<uint8_t, 256> folded{};
    for (size_t b = 0; b < folded.size(); ++b) {
        const bool upper = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF);
        folded[b] = static_cast<uint8_t>(upper ? b + 0x20 : b == 0xA8 ? 0xB8 : b);
    }
    return folded;
}();

char foldCase(char c) {
    return static_cast<char>(kFolded[static_cast<uint8_t>(c)]);
}

// The name of a section header line ("[name]"), or none when the line is no header.
bool sectionName(std::string_view line, std::string_view& name) {
    // Nearly every line is a key: its first byte tells it, without trimming.
    if (line.empty() || (line.front() != '[' && line.front() != ' ' && line.front() != '\t'))
        return false;
    std::string_view text = trim(line);
    if (text.empty() || text.front() != '[')
        return false;
    size_t close = text.find(']');
    if (close == text.npos)
        return false;
    name = trim(text.substr(1, close - 1));
    return true;
}

// The key of a "key=value" line; empty when the line holds none.
std::string_view keyOf(std::string_view line) {
    size_t equals = line.find('=');
    return equals == line.npos ? std::string_view() : trim(line.substr(0, equals));
}

// The stored text after the first "=", trimmed.
std::string_view rawValueOf(std::string_view line) {
    return trim(line.substr(line.find('=') + 1));
}

uint64_t foldedHash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(foldCase(c))) * 1099511628211ull;
    hash ^= hash >> 32;  // spread the high bits into the low ones, which pick the slot
    hash *= 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

bool foldedEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

// The key lines of one section by key name, without regard to case. Open addressing over a
// flat table kept at most half full: a side file holds up to 65535 keys, and a table of nodes
// spends most of a load chasing pointers.
class KeyIndex {
  public:
    static constexpr size_t kNone = SIZE_MAX;

    void reserve(size_t count) {
        if ((count + tombstones_) * 2 > slots_.size())
            rehash(std::bit_ceil(std::max<size_t>(count * 2, 16)));
    }

    /// The position in `lines` of the first line holding `key`, or kNone.
    size_t find(std::string_view key, std::span<const std::string_view> lines) const {
        size_t slot = findSlot(key, lines);
        return slot == kNone ? kNone : slots_[slot].line - 1;
    }

    /// Indexes the line at `position` under `key`, unless an earlier line holds the key; false
    /// when one does.
    bool add(std::string_view key, size_t position, std::span<const std::string_view> lines) {
        if (find(key, lines) != kNone)
            return false;
        reserve(count_ + 1);
        place({static_cast<uint32_t>(foldedHash(key)), static_cast<uint32_t>(position + 1)});
        ++count_;
        return true;
    }

    /// Drops `key`; the position of the line that held it, or kNone.
    size_t remove(std::string_view key, std::span<const std::string_view> lines) {
        size_t slot = findSlot(key, lines);
        if (slot == kNone)
            return kNone;
        size_t position = slots_[slot].line - 1;
        slots_[slot] = {0, kTombstone};  // later keys of the same probe run stay reachable
        --count_;
        ++tombstones_;
        return position;
    }

  private:
    static constexpr uint32_t kTombstone = UINT32_MAX;

    struct Slot {
        uint32_t hash = 0;
        uint32_t line = 0;  // position + 1; 0 marks an empty slot, kTombstone a dropped key
    };

    size_t findSlot(std::string_view key, std::span<const std::string_view> lines) const {
        if (slots_.empty())
            return kNone;
        auto hash = static_cast<uint32_t>(foldedHash(key));
        for (size_t i = hash & mask(); slots_[i].line != 0; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.line != kTombstone && slot.hash == hash &&
                foldedEqual(keyOf(lines[slot.line - 1]), key)) {
                return i;
            }
        }
        return kNone;
    }

    size_t mask() const { return slots_.size() - 1; }

    void place(Slot slot) {
        size_t i = slot.hash & mask();
        while (slots_[i].line != 0)
            i = (i + 1) & mask();
        slots_[i] = slot;
    }

    void rehash(size_t size) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        for (const Slot& slot : old) {
            if (slot.line != 0 && slot.line != kTombstone)
                place(slot);
        }
        tombstones_ = 0;
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    size_t tombstones_ = 0;
};

// Stands in for a removed line until the file is written; its address tells it from every other
// line.
constexpr char kRemovedMark[1] = {};
const std::string_view kRemovedLine(kRemovedMark, 0);

bool isRemoved(std::string_view line) {
    return line.data() == kRemovedLine.data();
}

// The first CR or LF from `at` on, or `end`.
const char* lineEnd(const char* at, const char* end) {
    while (at < end && *at != '\r' && *at != '\n')
        ++at;
    return at;
}

// Calls `visit` with each line of `text`, without its line end: CR LF, LF or CR alone.
template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // The next CR and the next LF, each searched for with memchr only once passed: a file of
    // one line end kind finds the other's absence once.
    auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    if (text.empty())
        return;
    const char* cr = next(at, '\r');
    const char* lf = next(at, '\n');
    while (at < end) {
        if (cr < at)
            cr = next(at, '\r');
        if (lf < at)
            lf = next(at, '\n');
        const char* stop = std::min(cr, lf);
        visit(std::string_view(at, static_cast<size_t>(stop - at)));
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            ++stop;
        at = stop + 1;
    }
}

// Where the line that ends at `at` is followed by the next: past its CR LF, LF or CR.
const char* pastLineEnd(const char* at, const char* end) {
    if (at < end && *at == '\r') {
        ++at;
        if (at < end && *at == '\n')
            ++at;
    } else if (at < end && *at == '\n') {
        ++at;
    }
    return at;
}

}  // namespace

struct ProfileIni::Section {
    explicit Section(std::string_view header) : header(header) {}

    /// The header line as it stands in the file.
    std::string_view header;
    /// The section's lines as read: from past its header line's end to the next header line.
    /// Split into lines() only when first needed: a side file read in one pass (forEachKey)
    /// needs no list of them, and the list would be a quarter of the file again.
    std::string_view text;

    /// The section's lines; the last `trailingBlanks` of them are blank, and new keys go before.
    std::vector<std::string_view>& lines() const {
        if (!split) {
            split = true;
            size_t count = 0;
            forEachLine(text, [&count](std::string_view) { ++count; });
            lines_.reserve(count);
            forEachLine(text, [this](std::string_view line) { append(line); });
        }
        return lines_;
    }

    /// Calls `visit` with each line in order, removed ones included, without splitting `text`
    /// into lines() when nothing has.
    template <class Visit>
    void forEachLineOf(Visit visit) const {
        if (split) {
            for (std::string_view line : lines_)
                visit(line);
        } else {
            forEachLine(text, visit);
        }
    }

    /// Built when a key is first looked up: a side file read in one pass (forEachKey) needs
    /// none.
    mutable KeyIndex keys;
    mutable bool indexed = false;
    /// Some key has more than one line; only the first counts. Known once indexed.
    mutable bool repeatedKeys = false;

    void ensureIndexed() const {
        if (indexed)
            return;
        indexed = true;
        const auto& all = lines();
        keys.reserve(all.size());
        for (size_t at = 0; at < all.size(); ++at) {
            if (!isRemoved(all[at]) && !isBlank(all[at]))
                index(all[at], at);
        }
    }

    size_t find(std::string_view key) const {
        ensureIndexed();
        return keys.find(key, lines_);
    }

    /// Removes every line of `key`; false when there is none.
    bool remove(std::string_view key) {
        ensureIndexed();
        size_t line = keys.remove(key, lines_);
        if (line == KeyIndex::kNone)
            return false;
        lines_[line] = kRemovedLine;
        changed = true;
        if (repeatedKeys) {
            for (std::string_view& other : lines_) {
                if (!isRemoved(other) && foldedEqual(keyOf(other), key))
                    other = kRemovedLine;
            }
        }
        return true;
    }

    /// Gives back what writing the section took beyond its lines: the index of its keys (built
    /// again when next needed) and the room its list of lines grew by.
    void compact() {
        keys = KeyIndex();
        indexed = false;
        repeatedKeys = false;
        if (changed) {
            lines_.shrink_to_fit();
            return;
        }
        // Lines as read are their text again: a rewrite that changes little of a large file
        // holds little more than the file.
        std::vector<std::string_view>().swap(lines_);
        trailingBlanks = 0;
        split = false;
    }
    /// Whether any line was changed, added or removed since the section was read.
    bool changed = false;

    /// A new key's line, after the last non-blank line.
    void insertKeyLine(std::string_view line) {
        ensureIndexed();
        size_t at = lines_.size() - trailingBlanks;
        lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(at), line);
        changed = true;
        index(line, at);
    }

  private:
    /// A line read from the file.
    void append(std::string_view line) const {
        if (isBlank(line))
            ++trailingBlanks;
        else
            trailingBlanks = 0;
        lines_.push_back(line);
    }

    void index(std::string_view line, size_t at) const {
        std::string_view key = keyOf(line);
        if (!key.empty() && !keys.add(key, at, lines_))
            repeatedKeys = true;  // the first of equal keys counts
    }

    // Not in the arena, which would keep every size it grew through.
    mutable std::vector<std::string_view> lines_;
    mutable size_t trailingBlanks = 0;
    mutable bool split = false;
};

std::string foldProfileName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = foldCase(c);
    return folded;
}

size_t foldedNameHash(std::string_view name) {
    return static_cast<size_t>(foldedHash(name));
}

bool sameProfileName(std::string_view a, std::string_view b) {
    return foldedEqual(a, b);
}

size_t ProfileIni::FoldedHash::operator()(std::string_view name) const {
    return static_cast<size_t>(foldedHash(name));
}

bool ProfileIni::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return foldedEqual(a, b);
}

namespace {

// Control bytes other than tab, CR and LF: a file of text holds next to none.
bool isControlByte(uint8_t byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
}

// Whether more than 1 % of the bytes are control bytes: binary data, not a text file.
bool looksBinary(const std::vector<uint8_t>& bytes) {
    size_t controls = 0;
    for (uint8_t byte : bytes)
        controls += isControlByte(byte);
    return controls * 100 > bytes.size();
}

}  // namespace

ProfileIni::ProfileIni(std::filesystem::path path, std::string_view headerLine)
    : path_(std::move(path)), headerLine_(headerLine) {
    int error = 0;
    if (readWholeFile(path_, bytes_, kMaxProfileSize, error)) {
        existed_ = true;
        // A file that begins with our header line is ours whatever else it holds: a write that
        // drops lines can raise the share of a foreign line's control bytes, and the file must
        // still read as it was written.
        if (!hasHeaderLine() && looksBinary(bytes_)) {
            problem_ = kNotText;
            bytes_.clear();
            return;
        }
        parse();
        return;
    }
    bytes_.clear();
    std::error_code ignored;
    existed_ = error != ENOENT || std::filesystem::symlink_status(path_, ignored).type() !=
                                      std::filesystem::file_type::not_found;
    // A link to no file is a file still to be made.
    if (error == ENOENT)
        return;
    problem_ = error;
}

bool ProfileIni::hasHeaderLine() const {
    std::string_view text = contents();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (headerLine_.empty() || !text.starts_with(headerLine_))
        return false;
    text.remove_prefix(headerLine_.size());
    return text.empty() || text.front() == '\r' || text.front() == '\n';
}

ProfileIni::~ProfileIni() = default;

void ProfileIni::recode(const std::function<std::string(std::string_view)>& recoded) {
    std::string_view text = contents();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::string converted = recoded(text);
    lastSection_ = nullptr;
    writing_ = nullptr;
    preamble_.clear();
    sectionIndex_.clear();
    sections_.clear();
    bytes_.assign(converted.begin(), converted.end());
    parse();
    changed_ = true;
}

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}  // namespace

void ProfileIni::parse() {
    std::string_view text(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    // Editors that save UTF-8 often begin with a byte order mark; it is no part of a name.
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    // A section header is a line whose first byte past blanks is "[": found by searching for
    // the brackets alone, so that the lines between are not split until first needed.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    Section* current = nullptr;
    auto close = [&](const char* at) {
        if (current)
            current->text = std::string_view(current->text.data(),
                                             static_cast<size_t>(at - current->text.data()));
    };
    for (const char* bracket = begin; bracket < end; ++bracket) {
        bracket =
            static_cast<const char*>(std::memchr(bracket, '[', static_cast<size_t>(end - bracket)));
        if (!bracket)
            break;
        const char* lineStart = bracket;
        while (lineStart > begin && (lineStart[-1] == ' ' || lineStart[-1] == '\t'))
            --lineStart;
        if (lineStart > begin && lineStart[-1] != '\r' && lineStart[-1] != '\n')
            continue;
        const char* lineStop = lineEnd(bracket, end);
        const std::string_view line(lineStart, static_cast<size_t>(lineStop - lineStart));
        std::string_view name;
        if (!sectionName(line, name))
            continue;
        if (current)
            close(lineStart);
        else
            forEachLine(std::string_view(begin, static_cast<size_t>(lineStart - begin)),
                        [this](std::string_view before) { preamble_.push_back(before); });
        sections_.push_back(std::make_unique<Section>(line));
        current = sections_.back().get();
        current->text = std::string_view(pastLineEnd(lineStop, end), 0);
        sectionIndex_.emplace(name, current);  // the first of equal names counts
        bracket = lineStop - 1;                // the search goes on past the header line
    }
    if (current)
        close(end);
    else
        forEachLine(text, [this](std::string_view line) { preamble_.push_back(line); });
}

std::string_view ProfileIni::keep(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    char* out = static_cast<char*>(arena_.allocate(std::max<size_t>(size, 1), 1));
    size_t at = 0;
    for (std::string_view part : parts) {
        if (!part.empty())
            std::memcpy(out + at, part.data(), part.size());
        at += part.size();
    }
    return {out, size};
}

ProfileIni::Section* ProfileIni::findSection(std::string_view name) const {
    if (lastSection_ && name == lastSectionName_)
        return const_cast<Section*>(lastSection_);
    auto found = sectionIndex_.find(trim(name));
    if (found == sectionIndex_.end())
        return nullptr;
    lastSection_ = found->second;
    lastSectionName_.assign(name);
    return found->second;
}

std::vector<std::string> ProfileIni::keysOf(std::string_view section) const {
    std::vector<std::string> keys;
    const Section* found = findSection(section);
    if (!found)
        return keys;
    // The index holds the first line of each key: a key is taken at that line alone.
    const auto& lines = found->lines();
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::string_view line = lines[at];
        const std::string_view key = keyOf(line);
        if (!key.empty() && !isRemoved(line) && found->find(key) == at)
            keys.emplace_back(key);
    }
    return keys;
}

std::string ProfileIni::readString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    const Section* found = findSection(section);
    if (!found)
        return std::string(defaultValue);
    size_t line = found->find(trim(key));
    if (line == KeyIndex::kNone)
        return std::string(defaultValue);
    std::string_view value = rawValueOf(found->lines()[line]);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

namespace {

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

bool ProfileIni::forEachKey(
    std::string_view section,
    const std::function<void(std::string_view, std::string_view)>& visit) const {
    const Section* found = findSection(section);
    if (!found)
        return false;
    found->forEachLineOf([&visit](std::string_view line) {
        // keyOf and rawValueOf with one search for the "=".
        const size_t equals = line.find('=');
        if (equals == line.npos || isRemoved(line))
            return;
        const std::string_view key = trim(line.substr(0, equals));
        if (!key.empty())
            visit(key, unquoted(trim(line.substr(equals + 1))));
    });
    return true;
}

void ProfileIni::writingTo(Section* section) {
    // A file is written section by section: only the one being written keeps its index.
    if (writing_ && writing_ != section)
        writing_->compact();
    writing_ = section;
}

void ProfileIni::writeString(std::string_view section, std::string_view key,
                             std::string_view value) {
    Section* target = findSection(section);
    if (!target) {
        std::string_view header = keep({"[", section, "]"});
        sections_.push_back(std::make_unique<Section>(header));
        target = sections_.back().get();
        sectionIndex_.emplace(trim(header.substr(1, header.size() - 2)), target);
    }
    writingTo(target);
    size_t line = target->find(trim(key));
    if (line == KeyIndex::kNone) {
        target->insertKeyLine(keep({key, "=", value}));
        changed_ = true;
        return;
    }
    std::string_view& text = target->lines()[line];
    // A line that already holds the value keeps its own spelling.
    if (rawValueOf(text) == trim(value))
        return;
    text = keep({keyOf(text), "=", value});
    target->changed = true;
    changed_ = true;
}

bool ProfileIni::removeKey(std::string_view section, std::string_view key) {
    Section* target = findSection(section);
    if (!target)
        return false;
    writingTo(target);
    if (!target->remove(trim(key)))
        return false;
    changed_ = true;
    return true;
}

namespace {

bool sameExtension(const std::filesystem::path& a, const std::filesystem::path& b) {
    return foldProfileName(a.extension().string()) == foldProfileName(b.extension().string());
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const std::filesystem::path first = a.parent_path().empty() ? "." : a.parent_path();
    const std::filesystem::path second = b.parent_path().empty() ? "." : b.parent_path();
    return std::filesystem::equivalent(first, second, error);
}

bool beginsWith(const std::filesystem::path& path, std::string_view line) {
    if (line.empty())
        return false;
    std::vector<uint8_t> start;
    if (!readFileStart(path, start, line.size() + 3))
        return false;
    std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text.starts_with(line);
}

}  // namespace

void ProfileIni::flush() {
    if (!changed_)
        return;
    if (problem_ != 0)
        throw Error(unableToWrite(path_.string(), problem_));
    // A link is written through only to a file that is plainly a side file: one beside it named
    // as one, or one of ours. Anything else (a copy of /etc/passwd that an archive brought along)
    // stays as it is.
    std::filesystem::path target = path_;
    std::error_code error;
    if (std::filesystem::is_symlink(path_, error)) {
        const std::filesystem::path link = std::filesystem::read_symlink(path_, error);
        target = link.is_absolute() ? link : path_.parent_path() / link;
        if (error || !((sameFolder(target, path_) && sameExtension(target, path_)) ||
                       beginsWith(target, headerLine_))) {
            throw Error(Problem(ProblemId::LinkNotSideFile, {path_.string(), target.string()}));
        }
    }
    std::unique_ptr<OutputFile> file = createReplacingFileNoFollow(target);
    if (!file)
        throw Error(unableToWrite(path_.string(), errno));
    auto writeLine = [&file](std::string_view line) {
        file->write(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        file->write(reinterpret_cast<const uint8_t*>("\r\n"), 2);
    };
    const bool headerFirst = !preamble_.empty() && preamble_.front() == headerLine_;
    if (!headerLine_.empty() && !headerFirst)
        writeLine(headerLine_);
    for (std::string_view line : preamble_)
        writeLine(line);
    for (const auto& section : sections_) {
        writeLine(section->header);
        section->forEachLineOf([&writeLine](std::string_view line) {
            if (!isRemoved(line))
                writeLine(line);
        });
    }
    if (!file->commit())
        throw Error(unableToWrite(path_.string(), file->error()));
    changed_ = false;
}

}  // namespace lexorin
