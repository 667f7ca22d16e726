#include "app/side_file.h"

#include "platform/profile_ini.h"

namespace lexorin {

namespace {

constexpr std::string_view kSection = "data";
// The stand-ins that keep a value on one line and its outer blanks from being trimmed.
constexpr char kStoredCr = '~';
constexpr char kStoredLf = '\xB9';  // the numero sign of Windows-1251
constexpr char kStoredBlank = '_';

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
    // Reading trims outer tabs and strips one pair of enclosing quotes; an extra pair of quotes
    // around such a value gives it back whole.
    bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                  value.back() == value.front();
    bool outerTab = !value.empty() && (value.front() == '\t' || value.back() == '\t');
    if (quoted || outerTab)
        value = '"' + value + '"';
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

}  // namespace

std::string sideFilePath(std::string_view classPath) {
    size_t folderEnd = classPath.find_last_of("/\\:");
    size_t dot = classPath.rfind('.');
    if (dot != classPath.npos && (folderEnd == classPath.npos || dot > folderEnd)) {
        classPath = classPath.substr(0, dot);
    }
    return std::string(classPath) + ".rus";
}

void writeSideFileSection(ProfileIni& ini, std::string_view section, const StringList& list) {
    for (size_t position = 0; position < list.count(); ++position) {
        ini.writeString(section, std::to_string(position),
                        escape(list.record(position).translation));
    }
}

void readSideFileSection(const ProfileIni& ini, std::string_view section, StringList& list) {
    for (size_t position = 0; position < list.count(); ++position) {
        std::string value = unescape(ini.readString(section, std::to_string(position), {}));
        if (!value.empty())
            list.record(position).translation = std::move(value);
    }
}

void writeSideFile(const std::string& path, const StringList& list) {
    ProfileIni ini(path);
    writeSideFileSection(ini, kSection, list);
    ini.flush();
}

void readSideFile(const std::string& path, StringList& list) {
    ProfileIni ini(path);
    readSideFileSection(ini, kSection, list);
}

}  // namespace lexorin
