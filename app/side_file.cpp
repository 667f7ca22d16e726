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

void writeSideFile(const std::string& path, const StringList& list) {
    ProfileIni ini(path);
    for (size_t position = 0; position < list.count(); ++position) {
        ini.writeString(kSection, std::to_string(position),
                        escape(list.record(position).translation));
    }
    ini.flush();
}

void readSideFile(const std::string& path, StringList& list) {
    ProfileIni ini(path);
    for (size_t position = 0; position < list.count(); ++position) {
        std::string value = unescape(ini.readString(kSection, std::to_string(position), {}));
        if (!value.empty())
            list.record(position).translation = std::move(value);
    }
}

}  // namespace lexorin
