#include "text/side_file.h"

#include <algorithm>
#include <optional>

#include "platform/ansi_code_page.h"
#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/review_keys.h"

namespace lexorin {

namespace {

constexpr std::string_view kDataSection = "data";
// The stand-ins that keep a value on one line and its outer blanks from being trimmed.
constexpr char kStoredCr = '~';
constexpr char kStoredLf = '\xB9';  // the numero sign of Windows-1251
constexpr char16_t kNumeroSign = 0x2116;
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

// The escaped form's Windows-1251 text, read back byte by byte.
std::string unescapeBytes(std::string value) {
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

// The text of an escaped form, taken as code units so it serves either encoding of the file.
std::u16string unescape(std::u16string value) {
    if (!value.empty() && value.front() == kStoredBlank)
        value.front() = u' ';
    if (!value.empty() && value.back() == kStoredBlank)
        value.back() = u' ';
    for (char16_t& c : value) {
        if (c == kStoredCr) {
            c = u'\r';
        } else if (c == kNumeroSign) {
            c = u'\n';
        }
    }
    return value;
}

// The escaped form of a line text, as a side file's numbered key holds it in Windows-1251: a
// character the code page lacks as "?", and nothing from a U+0000 on, as a writer of C strings
// leaves it.
std::string describedForm(std::string_view text) {
    std::string ansi = ansiFromLineText(text);
    ansi.resize(std::min(ansi.size(), ansi.find('\0')));
    return escape(std::move(ansi));
}

// The line text a numbered key's value gives back.
std::string fromDescribedForm(std::u16string value) {
    return lineTextFromUtf16(unescape(std::move(value)));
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

// The exact form: backslash, CR and LF written as "\\", "\r" and "\n", U+0000 and each code
// unit Windows-1251 lacks as "\uXXXX", the whole in double quotes, which reading strips, so that
// outer blanks, tabs and quotes stay.
std::string exactForm(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string value = "\"";
    value.reserve(text.size() + 2);
    for (char16_t unit : utf16FromLineText(text)) {
        std::string ansi;
        if (unit != 0)
            ansi = utf16ToAnsi(std::u16string_view(&unit, 1));
        if (unit == u'\\') {
            value += "\\\\";
        } else if (unit == u'\r') {
            value += "\\r";
        } else if (unit == u'\n') {
            value += "\\n";
        } else if (unit == 0 || (ansi == "?" && unit != u'?')) {
            value += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                value += kHex[(unit >> shift) & 0xF];
        } else {
            value += ansi;
        }
    }
    value += '"';
    return value;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The line text of an exact form as read (quotes already stripped, taken as code units); false
// for a form this program does not write.
bool fromExactForm(std::u16string_view value, std::string& text) {
    std::u16string units;
    units.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            units += value[i];
            continue;
        }
        if (++i == value.size())
            return false;
        switch (value[i]) {
            case u'\\':
                units += u'\\';
                break;
            case u'r':
                units += u'\r';
                break;
            case u'n':
                units += u'\n';
                break;
            case u'u': {
                if (value.size() - i <= 4)
                    return false;
                char16_t unit = 0;
                for (size_t k = 1; k <= 4; ++k) {
                    const int digit = hexDigit(value[i + k]);
                    if (digit < 0)
                        return false;
                    unit = static_cast<char16_t>(unit << 4 | digit);
                }
                units += unit;
                i += 4;
                break;
            }
            default:
                return false;
        }
    }
    text = lineTextFromUtf16(units);
    return true;
}

}  // namespace

std::string exactSideFileForm(std::string_view text) {
    return exactForm(text);
}

std::optional<std::string> fromExactSideFileForm(std::string_view value) {
    std::string text;
    if (!fromExactForm(ansiToUtf16(value), text))
        return std::nullopt;
    return text;
}

namespace {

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

// A side file's values as read, in the encoding the file was found in.
class StoredValues {
  public:
    StoredValues(const ProfileIni& ini, SideFileEncoding encoding)
        : ini_(ini), encoding_(encoding) {}

    /// The value of `key` as code units; none when the key is missing.
    std::optional<std::u16string> units(std::string_view section, std::string_view key) const {
        const std::string value = ini_.readString(section, key, kMissing);
        if (value == kMissing)
            return std::nullopt;
        if (encoding_ == SideFileEncoding::Utf8)
            return utf16FromLineText(*lineTextFromUtf8(value));
        return ansiToUtf16(value);
    }

    /// A numbered key's value as read: its bytes in the described form (Windows-1251, "?" for
    /// what the code page lacks), and the line text it gives back.
    struct Described {
        std::string ansi;
        std::string text;
    };
    Described described(std::string_view section, std::string_view key) const {
        std::string value = ini_.readString(section, key, {});
        if (encoding_ == SideFileEncoding::Ansi) {
            // The common case, kept to byte work: side files hold thousands of such values.
            std::string text = lineTextFromAnsi(unescapeBytes(value));
            return {std::move(value), std::move(text)};
        }
        std::u16string units = utf16FromLineText(*lineTextFromUtf8(value));
        std::string ansi = utf16ToAnsi(units);
        return {std::move(ansi), fromDescribedForm(std::move(units))};
    }

    bool hasSection(std::string_view section) const { return ini_.hasSection(section); }

  private:
    const ProfileIni& ini_;
    SideFileEncoding encoding_;
};

// The line shows its remembered original again when the class holds what the last save wrote.
void readRememberedOriginal(const StoredValues& values, std::string_view section,
                            const std::string& key, StringList& list, size_t position) {
    std::string written;
    std::string original;
    const auto writtenValue = values.units(section, key + std::string(kWrittenKeySuffix));
    if (!writtenValue || !fromExactForm(*writtenValue, written) || written.empty() ||
        written != list.text(position))
        return;
    const auto originalValue = values.units(section, key + std::string(kOriginalKeySuffix));
    if (!originalValue || !fromExactForm(*originalValue, original) || original.empty())
        return;
    list.setText(position, std::move(original));
    list.record(position).written = std::move(written);
}

void readSection(const StoredValues& values, std::string_view section, StringList& list) {
    // A class without translations yet: nothing to look up line by line.
    if (!values.hasSection(section))
        return;
    std::string exact;
    for (size_t position = 0; position < list.count(); ++position) {
        const std::string key = std::to_string(position);
        StoredValues::Described stored = values.described(section, key);
        std::string value;
        const auto exactValue = values.units(section, exactKey(key));
        const bool exactCounted =
            exactValue && fromExactForm(*exactValue, exact) && describedForm(exact) == stored.ansi;
        if (exactCounted) {
            value = std::move(exact);
        } else {
            value = std::move(stored.text);
        }
        if (!value.empty())
            list.record(position).translation = std::move(value);
        // Only a line with a ".x" key can need review; any line may have a note.
        readReviewKeys(list.record(position),
                       exactCounted ? values.units(section, reviewFlagKey(key)) : std::nullopt,
                       values.units(section, noteKey(key)), exactCounted);
        readRememberedOriginal(values, section, key, list, position);
    }
}

// A UTF-8 side file: one with a byte order mark, or valid UTF-8 with bytes above 0x7F, which
// real Windows-1251 text practically never is.
SideFileEncoding encodingOf(const ProfileIni& ini) {
    const std::string_view contents = ini.contents();
    if (contents.starts_with("\xEF\xBB\xBF"))
        return isValidUtf8(contents) ? SideFileEncoding::Utf8 : SideFileEncoding::Ansi;
    const bool high = std::any_of(contents.begin(), contents.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return high && isValidUtf8(contents) ? SideFileEncoding::Utf8 : SideFileEncoding::Ansi;
}

// Keeps a UTF-8 side file in the described encoding from its next write on; every key this
// program writes is written again exactly.
void recodeToAnsi(ProfileIni& ini) {
    if (encodingOf(ini) == SideFileEncoding::Utf8)
        ini.recode([](std::string_view utf8) { return utf8ToAnsi(utf8); });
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
        std::string described = describedForm(translation);
        if (lineTextFromAnsi(unescapeBytes(described)) == translation &&
            !keepsExactKeyForReview(list.record(position))) {
            ini.writeString(section, key, quotedWhenNeeded(std::move(described)));
            ini.removeKey(section, exactKey(key));
        } else {
            // The position's key keeps the described form for readers that know only that; a
            // line that already reads as it stays as it is.
            if (ini.readString(section, key, kMissing) != described)
                ini.writeString(section, key, quotedWhenNeeded(std::move(described)));
            ini.writeString(section, exactKey(key), exactForm(translation));
        }
        writeRememberedOriginal(ini, section, key, list.text(position),
                                list.record(position).written);
        writeReviewKeys(ini, section, key, list.record(position));
    }
}

void readSideFileSection(const ProfileIni& ini, std::string_view section, StringList& list) {
    readSection(StoredValues(ini, encodingOf(ini)), section, list);
}

void writeSideFile(const std::string& path, std::span<const SideFileSection> sections) {
    ProfileIni ini(path);
    recodeToAnsi(ini);
    for (const SideFileSection& section : sections) {
        writeSideFileSection(ini, section.name, *section.lines);
        if (section.encoding && !section.encoding->empty())
            ini.writeString(section.name, kEncodingKey, *section.encoding);
        else if (section.encoding)
            ini.removeKey(section.name, kEncodingKey);
    }
    ini.flush();
}

SideFileEncoding readSideFile(const std::string& path, std::span<const SideFileSection> sections) {
    ProfileIni ini(path);
    const SideFileEncoding encoding = encodingOf(ini);
    const StoredValues values(ini, encoding);
    for (const SideFileSection& section : sections) {
        readSection(values, section.name, *section.lines);
        if (section.encoding)
            *section.encoding = ini.readString(section.name, kEncodingKey, {});
    }
    return encoding;
}

void writeSideFile(const std::string& path, const StringList& list) {
    ProfileIni ini(path);
    recodeToAnsi(ini);
    writeSideFileSection(ini, kDataSection, list);
    ini.flush();
}

SideFileEncoding readSideFile(const std::string& path, StringList& list) {
    const SideFileSection section{std::string(kDataSection), &list};
    return readSideFile(path, {&section, 1});
}

bool fromExactSideFileForm(std::u16string_view value, std::string& text) {
    return fromExactForm(value, text);
}

}  // namespace lexorin
