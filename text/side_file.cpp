#include "text/side_file.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "platform/ansi_code_page.h"
#include "platform/error.h"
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
// While a save is under way: what the file held before it, when that was another text an
// earlier save wrote.
constexpr std::string_view kPreviousKeySuffix = ".v";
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
// on disk took its translation: `written`, what the file holds in its place, and `previous`, what
// it held before a save under way (empty when none is).
void writeRememberedOriginal(ProfileIni& ini, std::string_view section, const std::string& key,
                             const std::string& original, const std::string& written,
                             const std::string& previous) {
    const std::string originalKey = key + std::string(kOriginalKeySuffix);
    const std::string writtenKey = key + std::string(kWrittenKeySuffix);
    const std::string previousKey = key + std::string(kPreviousKeySuffix);
    if (written.empty() && previous.empty()) {
        ini.removeKey(section, originalKey);
        ini.removeKey(section, writtenKey);
        ini.removeKey(section, previousKey);
        return;
    }
    ini.writeString(section, originalKey, exactForm(original));
    if (written.empty())
        ini.removeKey(section, writtenKey);
    else
        ini.writeString(section, writtenKey, exactForm(written));
    if (previous.empty())
        ini.removeKey(section, previousKey);
    else
        ini.writeString(section, previousKey, exactForm(previous));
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
        return unitsOf(value);
    }
    std::optional<std::u16string> unitsOf(std::optional<std::string_view> value) const {
        if (!value)
            return std::nullopt;
        if (encoding_ == SideFileEncoding::Utf8)
            return utf16FromLineText(*lineTextFromUtf8(*value));
        return ansiToUtf16(*value);
    }

    /// A numbered key's value as read: its bytes in the described form (Windows-1251, "?" for
    /// what the code page lacks), and the line text it gives back.
    struct Described {
        std::string ansi;
        std::string text;
    };
    Described described(std::string_view section, std::string_view key) const {
        return describedOf(ini_.readString(section, key, {}));
    }
    Described describedOf(std::string value) const {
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
    const ProfileIni& ini() const { return ini_; }

  private:
    const ProfileIni& ini_;
    SideFileEncoding encoding_;
};

// The keys a position has in a side file.
enum KeyKind {
    kNumbered,
    kExact,
    kOriginal,
    kWritten,
    kPrevious,
    kReviewFlag,
    kNote,
    kDiffers,
    kKeyKinds
};

// One position's values as read, none for a missing key.
using PositionValues = std::array<std::optional<std::string_view>, kKeyKinds>;

// The position and kind of a key this program reads ("12", "12.x", "12.O"), matched as the
// profile rules match keys; false for any other key.
bool positionKey(std::string_view key, size_t& position, KeyKind& kind) {
    size_t digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 9 || (digits > 1 && key[0] == '0'))
        return false;
    position = 0;
    for (size_t i = 0; i < digits; ++i)
        position = position * 10 + static_cast<size_t>(key[i] - '0');
    const std::string_view suffix = key.substr(digits);
    if (suffix.empty()) {
        kind = kNumbered;
        return true;
    }
    if (suffix.size() != 2 || suffix[0] != '.')
        return false;
    switch (suffix[1] | 0x20) {
        case 'x':
            kind = kExact;
            return true;
        case 'o':
            kind = kOriginal;
            return true;
        case 'w':
            kind = kWritten;
            return true;
        case 'v':
            kind = kPrevious;
            return true;
        case 'f':
            kind = kReviewFlag;
            return true;
        case 'n':
            kind = kNote;
            return true;
        case 'd':
            kind = kDiffers;
            return true;
        default:
            return false;
    }
}

// Every position's values of one section, in one pass over its lines; none when the section is
// missing.
std::optional<std::vector<PositionValues>> gatheredValues(const ProfileIni& ini,
                                                          std::string_view section, size_t count) {
    std::vector<PositionValues> values(count);
    const bool gathered =
        ini.forEachKey(section, [&](std::string_view key, std::string_view value) {
            size_t position = 0;
            KeyKind kind = kNumbered;
            // The first of equal keys counts, as a lookup takes it.
            if (positionKey(key, position, kind) && position < count && !values[position][kind])
                values[position][kind] = value;
        });
    if (!gathered)
        return std::nullopt;
    return values;
}

// The line shows its remembered original again when the class holds what the last save wrote,
// or what it held before a save that did not end.
void readRememberedOriginal(const StoredValues& values, const PositionValues& stored,
                            StringList& list, size_t position) {
    if (!stored[kWritten] && !stored[kPrevious])
        return;
    std::string written;
    auto holds = [&](KeyKind kind) {
        const auto value = values.unitsOf(stored[kind]);
        return value && fromExactForm(*value, written) && !written.empty() &&
               written == list.text(position);
    };
    if (!holds(kWritten) && !holds(kPrevious))
        return;
    std::string original;
    const auto originalValue = values.unitsOf(stored[kOriginal]);
    if (!originalValue || !fromExactForm(*originalValue, original) || original.empty())
        return;
    list.setText(position, std::move(original));
    list.record(position).written = std::move(written);
}

void readSection(const StoredValues& values, std::string_view section, StringList& list) {
    // A class without translations yet: nothing to look up line by line.
    if (!values.hasSection(section))
        return;
    const std::optional<std::vector<PositionValues>> gathered =
        gatheredValues(values.ini(), section, list.count());
    if (!gathered)
        return;
    std::string exact;
    for (size_t position = 0; position < list.count(); ++position) {
        const PositionValues& stored = (*gathered)[position];
        StoredValues::Described described =
            values.describedOf(std::string(stored[kNumbered].value_or("")));
        std::string value;
        const auto exactValue = values.unitsOf(stored[kExact]);
        const bool exactCounted = exactValue && fromExactForm(*exactValue, exact) &&
                                  describedForm(exact) == described.ansi;
        if (exactCounted) {
            value = std::move(exact);
        } else {
            value = std::move(described.text);
        }
        if (!value.empty())
            list.record(position).translation = std::move(value);
        // Only a line with a ".x" key can need review; any line may have a note.
        readReviewKeys(list.record(position),
                       exactCounted ? values.unitsOf(stored[kReviewFlag]) : std::nullopt,
                       values.unitsOf(stored[kNote]), exactCounted);
        readDiffersKey(list.record(position), values.unitsOf(stored[kDiffers]));
        readRememberedOriginal(values, stored, list, position);
    }
}

// Whether at least half of the non-ASCII characters of valid UTF-8 are letters of one script:
// real text in UTF-8 is, Windows-1251 bytes that happen to form UTF-8 ("ВЁ" as U+00A8) are not.
bool readsAsLettersOfOneScript(std::string_view utf8) {
    std::map<int, size_t> letters;
    size_t nonAscii = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
    for (int32_t at = 0; at < length;) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            return false;
        ++nonAscii;
        if (u_isalpha(c) && (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0) {
            UErrorCode status = U_ZERO_ERROR;
            ++letters[uscript_getScript(c, &status)];
        }
    }
    size_t most = 0;
    for (const auto& [script, count] : letters)
        most = std::max(most, count);
    return nonAscii > 0 && most * 2 >= nonAscii;
}

SideFileEncoding encodingOf(const ProfileIni& ini) {
    return sideFileEncodingOf(ini.contents());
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

SideFileEncoding sideFileEncodingOf(std::string_view contents) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const bool bom = contents.starts_with(kBom);
    std::string_view text = bom ? contents.substr(kBom.size()) : contents;
    if (text.starts_with(kSideFileHeader)) {
        const std::string_view rest = text.substr(kSideFileHeader.size());
        if (rest.empty() || rest.front() == '\r' || rest.front() == '\n')
            return bom && isValidUtf8(text) ? SideFileEncoding::Utf8 : SideFileEncoding::Ansi;
    }
    if (!isValidUtf8(text))
        return SideFileEncoding::Ansi;
    if (bom)
        return SideFileEncoding::Utf8;
    return readsAsLettersOfOneScript(text) ? SideFileEncoding::Utf8 : SideFileEncoding::Ansi;
}

Problem unusableSideFileMessage(const std::string& path, int problem) {
    return Problem(ProblemId::UnusableSideFile).with(path).with(reasonProblem(problem));
}

void writeSideFileSection(ProfileIni& ini, std::string_view section, const StringList& list,
                          const std::vector<std::string>* pending) {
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
        const std::string& written = list.record(position).written;
        if (!pending) {
            writeRememberedOriginal(ini, section, key, list.text(position), written, {});
        } else {
            const std::string& next = (*pending)[position];
            writeRememberedOriginal(ini, section, key, list.text(position), next,
                                    written != next ? written : std::string());
        }
        writeReviewKeys(ini, section, key, list.record(position));
    }
}

void readSideFileSection(const ProfileIni& ini, std::string_view section, StringList& list) {
    readSection(StoredValues(ini, encodingOf(ini)), section, list);
}

void writeSideFile(const std::string& path, std::span<const SideFileSection> sections) {
    ProfileIni ini(path, kSideFileHeader);
    recodeToAnsi(ini);
    for (const SideFileSection& section : sections) {
        writeSideFileSection(ini, section.name, *section.lines, section.pending);
        if (section.encoding && !section.encoding->empty())
            ini.writeString(section.name, kEncodingKey, *section.encoding);
        else if (section.encoding)
            ini.removeKey(section.name, kEncodingKey);
    }
    ini.flush();
}

SideFileRead readSideFile(const std::string& path, std::span<const SideFileSection> sections) {
    ProfileIni ini(path, kSideFileHeader);
    SideFileRead read;
    read.problem = ini.problem();
    if (read.problem != 0)
        return read;
    read.encoding = encodingOf(ini);
    const StoredValues values(ini, read.encoding);
    for (const SideFileSection& section : sections) {
        readSection(values, section.name, *section.lines);
        if (section.encoding)
            *section.encoding = ini.readString(section.name, kEncodingKey, {});
    }
    return read;
}

void writeSideFile(const std::string& path, const StringList& list) {
    const SideFileSection section{std::string(kDataSection), const_cast<StringList*>(&list)};
    writeSideFile(path, {&section, 1});
}

SideFileRead readSideFile(const std::string& path, StringList& list) {
    const SideFileSection section{std::string(kDataSection), &list};
    return readSideFile(path, {&section, 1});
}

bool fromExactSideFileForm(std::u16string_view value, std::string& text) {
    return fromExactForm(value, text);
}

}  // namespace lexorin
