#include "text/side_file.h"

#include "platform/profile_ini.h"

namespace lexorin {

namespace {

constexpr std::string_view kDataSection = "data";
// The stand-ins that keep a value on one line and its outer blanks from being trimmed.
constexpr char kStoredCr = '~';
constexpr char kStoredLf = '\xB9';  // the numero sign of Windows-1251
constexpr char kStoredBlank = '_';
// An entry's choice of how it is written (a resource's encoding); not a position, so readers
// of the numbered keys pass it by.
constexpr const char* kEncodingKey = "encoding";
// Added to a position's key for the translation in its exact form.
constexpr std::string_view kExactKeySuffix = ".x";
// Added to a position's key for the original the line shows and for what the last save wrote
// into the class in its place, both in the exact form.
constexpr std::string_view kOriginalKeySuffix = ".o";
constexpr std::string_view kWrittenKeySuffix = ".w";
// No stored value holds a line break, so this default tells a missing key.
constexpr std::string_view kMissing = "\n";

// The escaped form: CR, LF and an outer blank replaced one character for one. It cannot tell a
// typed "~", numero sign or outer "_" from an escaped one.
std::string escape(std::string value) {
    for (char& c : value) {
        if (c == '\r') {
            c = kStoredCr;
        } else if (c == '\n') {
            c = kStoredLf;
        }
    }
    if (!value.empty() && value.front() == ' ')
        value.front() = kStoredBlank;
    if (!value.empty() && value.back() == ' ')
        value.back() = kStoredBlank;
    return value;
}

std::string unescape(std::string value) {
    if (!value.empty() && value.front() == kStoredBlank)
        value.front() = ' ';
    if (!value.empty() && value.back() == kStoredBlank)
        value.back() = ' ';
    for (char& c : value) {
        if (c == kStoredCr) {
            c = '\r';
        } else if (c == kStoredLf) {
            c = '\n';
        }
    }
    return value;
}

// Reading trims outer tabs and strips one pair of enclosing quotes; an extra pair of quotes
// around such a value gives it back whole.
std::string quotedWhenNeeded(std::string value) {
    bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                  value.back() == value.front();
    bool outerTab = !value.empty() && (value.front() == '\t' || value.back() == '\t');
    if (quoted || outerTab)
        value = '"' + value + '"';
    return value;
}

// The exact form: backslash, CR and LF written as "\\", "\r" and "\n", the whole in double
// quotes, which reading strips, so that outer blanks, tabs and quotes stay.
std::string exactForm(std::string_view translation) {
    std::string value = "\"";
    value.reserve(translation.size() + 2);
    for (char c : translation) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '\r') {
            value += "\\r";
        } else if (c == '\n') {
            value += "\\n";
        } else {
            value += c;
        }
    }
    value += '"';
    return value;
}

// The translation of an exact form as read (quotes already stripped); false for a form this
// program does not write.
bool fromExactForm(std::string_view value, std::string& translation) {
    translation.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            translation += value[i];
            continue;
        }
        if (++i == value.size())
            return false;
        switch (value[i]) {
            case '\\':
                translation += '\\';
                break;
            case 'r':
                translation += '\r';
                break;
            case 'n':
                translation += '\n';
                break;
            default:
                return false;
        }
    }
    return true;
}

std::string exactKey(std::string_view key) {
    return std::string(key) + std::string(kExactKeySuffix);
}

// Keeps, or removes once nothing needs it, what shows the line's original again after the class
// on disk took its translation.
void writeRememberedOriginal(ProfileIni& ini, std::string_view section, const std::string& key,
                             const std::string& original, const std::string& written) {
    const std::string originalKey = key + std::string(kOriginalKeySuffix);
    const std::string writtenKey = key + std::string(kWrittenKeySuffix);
    if (written.empty()) {
        ini.removeKey(section, originalKey);
        ini.removeKey(section, writtenKey);
        return;
    }
    ini.writeString(section, originalKey, exactForm(original));
    ini.writeString(section, writtenKey, exactForm(written));
}

// The line shows its remembered original again when the class holds what the last save wrote.
void readRememberedOriginal(const ProfileIni& ini, std::string_view section, const std::string& key,
                            StringList& list, size_t position) {
    std::string written;
    std::string original;
    const std::string writtenValue =
        ini.readString(section, key + std::string(kWrittenKeySuffix), kMissing);
    if (writtenValue == kMissing || !fromExactForm(writtenValue, written) || written.empty() ||
        written != list.text(position))
        return;
    const std::string originalValue =
        ini.readString(section, key + std::string(kOriginalKeySuffix), kMissing);
    if (originalValue == kMissing || !fromExactForm(originalValue, original) || original.empty())
        return;
    list.setText(position, std::move(original));
    list.record(position).written = std::move(written);
}

}  // namespace

std::string withExtension(std::string_view path, std::string_view extension) {
    size_t folderEnd = path.find_last_of("/\\:");
    size_t dot = path.rfind('.');
    if (dot != path.npos && (folderEnd == path.npos || dot > folderEnd)) {
        path = path.substr(0, dot);
    }
    return std::string(path) + std::string(extension);
}

std::string sideFilePath(std::string_view classPath) {
    return withExtension(classPath, ".rus");
}

void writeSideFileSection(ProfileIni& ini, std::string_view section, const StringList& list) {
    for (size_t position = 0; position < list.count(); ++position) {
        const std::string& translation = list.record(position).translation;
        const std::string key = std::to_string(position);
        std::string escaped = escape(translation);
        if (unescape(escaped) == translation) {
            ini.writeString(section, key, quotedWhenNeeded(std::move(escaped)));
            ini.removeKey(section, exactKey(key));
        } else {
            // The position's key keeps the escaped form for readers that know only that; a line
            // that already reads as it stays as it is.
            if (ini.readString(section, key, kMissing) != escaped)
                ini.writeString(section, key, quotedWhenNeeded(std::move(escaped)));
            ini.writeString(section, exactKey(key), exactForm(translation));
        }
        writeRememberedOriginal(ini, section, key, list.text(position),
                                list.record(position).written);
    }
}

void readSideFileSection(const ProfileIni& ini, std::string_view section, StringList& list) {
    std::string exact;
    for (size_t position = 0; position < list.count(); ++position) {
        const std::string key = std::to_string(position);
        std::string stored = ini.readString(section, key, {});
        std::string value;
        std::string exactValue = ini.readString(section, exactKey(key), kMissing);
        if (exactValue != kMissing && fromExactForm(exactValue, exact) && escape(exact) == stored) {
            value = std::move(exact);
        } else {
            value = unescape(std::move(stored));
        }
        if (!value.empty())
            list.record(position).translation = std::move(value);
        readRememberedOriginal(ini, section, key, list, position);
    }
}

void writeSideFile(const std::string& path, std::span<const SideFileSection> sections) {
    ProfileIni ini(path);
    for (const SideFileSection& section : sections) {
        writeSideFileSection(ini, section.name, *section.lines);
        if (section.encoding && !section.encoding->empty())
            ini.writeString(section.name, kEncodingKey, *section.encoding);
        else if (section.encoding)
            ini.removeKey(section.name, kEncodingKey);
    }
    ini.flush();
}

void readSideFile(const std::string& path, std::span<const SideFileSection> sections) {
    ProfileIni ini(path);
    for (const SideFileSection& section : sections) {
        readSideFileSection(ini, section.name, *section.lines);
        if (section.encoding)
            *section.encoding = ini.readString(section.name, kEncodingKey, {});
    }
}

void writeSideFile(const std::string& path, const StringList& list) {
    ProfileIni ini(path);
    writeSideFileSection(ini, kDataSection, list);
    ini.flush();
}

void readSideFile(const std::string& path, StringList& list) {
    const SideFileSection section{std::string(kDataSection), &list};
    readSideFile(path, {&section, 1});
}

}  // namespace lexorin
