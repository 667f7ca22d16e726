#include "platform/profile_ini.h"

#include <cstdint>
#include <system_error>

#include "platform/ansi_code_page.h"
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

// Latin letters, and the Russian letters of Windows-1251 (0xC0 to 0xDF, and 0xA8 for Yo).
char foldCase(char c) {
    auto b = static_cast<uint8_t>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF))
        return static_cast<char>(b + 0x20);
    if (b == 0xA8)
        return static_cast<char>(0xB8);
    return c;
}

std::string folded(std::string_view name) {
    std::string out(trim(name));
    for (char& c : out)
        c = foldCase(c);
    return out;
}

// The name of a section header line ("[name]"), or none when the line is no header.
bool sectionName(std::string_view line, std::string_view& name) {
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

}  // namespace

struct ProfileIni::Section {
    /// The header line as it stands in the file.
    std::string header;
    /// The section's lines up to its last non-blank one; new keys go after them.
    std::vector<std::string> lines;
    /// The blank lines that end the section.
    std::vector<std::string> trailing;
    /// Folded key name to the first line that holds it.
    std::unordered_map<std::string, size_t> keys;

    /// A line read from the file.
    void append(std::string line) {
        if (isBlank(line)) {
            trailing.push_back(std::move(line));
            return;
        }
        for (std::string& blank : trailing)
            lines.push_back(std::move(blank));
        trailing.clear();
        addLine(std::move(line));
    }

    /// A line after the last non-blank one.
    void addLine(std::string line) {
        std::string_view key = keyOf(line);
        if (!key.empty())
            keys.emplace(folded(key), lines.size());
        lines.push_back(std::move(line));
    }
};

ProfileIni::ProfileIni(std::filesystem::path path) : path_(std::move(path)) {
    std::vector<uint8_t> bytes;
    if (readWholeFile(path_, bytes, kMaxProfileSize)) {
        parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } else {
        std::error_code error;
        unreadable_ = std::filesystem::symlink_status(path_, error).type() !=
                      std::filesystem::file_type::not_found;
    }
}

ProfileIni::~ProfileIni() = default;

void ProfileIni::parse(std::string_view text) {
    Section* current = nullptr;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == text.npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        std::string_view name;
        if (sectionName(line, name)) {
            sections_.push_back(std::make_unique<Section>());
            current = sections_.back().get();
            current->header = line;
            sectionIndex_.emplace(folded(name), current);  // the first of equal names counts
        } else if (current) {
            current->append(std::string(line));
        } else {
            preamble_.emplace_back(line);
        }
    }
}

ProfileIni::Section* ProfileIni::findSection(std::string_view name) const {
    auto found = sectionIndex_.find(folded(name));
    return found == sectionIndex_.end() ? nullptr : found->second;
}

std::string ProfileIni::readString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    const Section* found = findSection(section);
    if (!found)
        return std::string(defaultValue);
    auto line = found->keys.find(folded(key));
    if (line == found->keys.end())
        return std::string(defaultValue);
    std::string_view value = rawValueOf(found->lines[line->second]);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

void ProfileIni::writeString(std::string_view section, std::string_view key,
                             std::string_view value) {
    Section* target = findSection(section);
    if (!target) {
        sections_.push_back(std::make_unique<Section>());
        target = sections_.back().get();
        target->header = "[" + std::string(section) + "]";
        sectionIndex_.emplace(folded(section), target);
    }
    auto line = target->keys.find(folded(key));
    if (line == target->keys.end()) {
        target->addLine(std::string(key) + "=" + std::string(value));
        changed_ = true;
        return;
    }
    std::string& text = target->lines[line->second];
    // A line that already holds the value keeps its own spelling.
    if (rawValueOf(text) == trim(value))
        return;
    text = std::string(keyOf(text)) + "=" + std::string(value);
    changed_ = true;
}

void ProfileIni::flush() {
    if (!changed_)
        return;
    auto fail = [this] { return Error("Unable to write to " + utf8ToAnsi(path_.string())); };
    if (unreadable_)
        throw fail();
    std::unique_ptr<OutputFile> file = createReplacingFile(path_);
    if (!file)
        throw fail();
    auto writeLine = [&file](const std::string& line) {
        file->write(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        file->write(reinterpret_cast<const uint8_t*>("\r\n"), 2);
    };
    for (const std::string& line : preamble_)
        writeLine(line);
    for (const auto& section : sections_) {
        writeLine(section->header);
        for (const std::string& line : section->lines)
            writeLine(line);
        for (const std::string& line : section->trailing)
            writeLine(line);
    }
    if (!file->commit())
        throw fail();
    changed_ = false;
}

}  // namespace lexorin
