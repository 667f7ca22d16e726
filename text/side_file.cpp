#include "text/side_file.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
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

// Decodes an exact form as read (its quotes stripped), each element of `value` taken as the code
// unit `unitOf` gives, handing each unit it stands for to `put`; false for a form this program
// does not write, or as soon as `put` returns false.
template <class Value, class UnitOf, class Put>
bool decodeExactForm(Value value, UnitOf unitOf, Put put) {
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = unitOf(value[i]);
        if (c != u'\\') {
            if (!put(c))
                return false;
            continue;
        }
        if (++i == value.size())
            return false;
        char16_t unit = 0;
        switch (unitOf(value[i])) {
            case u'\\':
                unit = u'\\';
                break;
            case u'r':
                unit = u'\r';
                break;
            case u'n':
                unit = u'\n';
                break;
            case u'u': {
                if (value.size() - i <= 4)
                    return false;
                for (size_t k = 1; k <= 4; ++k) {
                    const int digit = hexDigit(unitOf(value[i + k]));
                    if (digit < 0)
                        return false;
                    unit = static_cast<char16_t>(unit << 4 | digit);
                }
                i += 4;
                break;
            }
            default:
                return false;
        }
        if (!put(unit))
            return false;
    }
    return true;
}

// The code units of an exact form taken as code units, into `units`; false for a form this
// program does not write.
bool exactUnitsOf(std::u16string_view value, std::u16string& units) {
    units.clear();
    units.reserve(value.size());
    return decodeExactForm(
        value, [](char16_t c) { return c; },
        [&units](char16_t unit) {
            units += unit;
            return true;
        });
}

// The line text of an exact form as read; false for a form this program does not write.
bool fromExactForm(std::u16string_view value, std::string& text) {
    std::u16string units;
    if (!exactUnitsOf(value, units))
        return false;
    text = lineTextFromUtf16(units);
    return true;
}

// Matches code units given one by one against a line text, as lineTextFromUtf16 would make them
// (each unit on its own, U+0000 as C0 80), without making that text.
class LineTextMatch {
  public:
    explicit LineTextMatch(std::string_view text) : text_(text) {}
    /// False once the units no longer give the text's start.
    bool operator()(char16_t unit) {
        char bytes[3];
        size_t size = 0;
        if (unit == 0) {
            bytes[0] = '\xC0';
            bytes[1] = '\x80';
            size = 2;
        } else if (unit < 0x80) {
            bytes[0] = static_cast<char>(unit);
            size = 1;
        } else if (unit < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (unit >> 6));
            bytes[1] = static_cast<char>(0x80 | (unit & 0x3F));
            size = 2;
        } else {
            bytes[0] = static_cast<char>(0xE0 | (unit >> 12));
            bytes[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (unit & 0x3F));
            size = 3;
        }
        if (text_.size() - at_ < size)
            return false;
        for (size_t i = 0; i < size; ++i) {
            if (text_[at_ + i] != bytes[i])
                return false;
        }
        at_ += size;
        return true;
    }
    /// Whether the units gave the whole text.
    bool whole() const { return at_ == text_.size(); }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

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

// A missing key's value has no bytes at all; a value read, an empty one too, always has.
constexpr std::string_view kEmptyValue{"", 0};

bool present(std::string_view value) {
    return value.data() != nullptr;
}

// A numbered key's value of a Windows-1251 file as its line text: unescapeBytes and then
// lineTextFromAnsi, in one pass into a text allocated once at its size. A side file holds
// millions of such values, and their texts are most of what the read keeps.
std::string describedTextOfAnsi(std::string_view ansi, std::string& scratch) {
    // Each byte's form, at most three bytes, and its size as the fourth byte, so that the loop
    // copies four bytes at a time.
    struct Form {
        char bytes[4];
    };
    static const std::array<Form, 256> kForms = [] {
        std::array<Form, 256> forms{};
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const std::string form = lineTextFromAnsi(c == kStoredCr   ? std::string_view("\r")
                                                      : c == kStoredLf ? std::string_view("\n")
                                                                       : std::string_view(&c, 1));
            Form& entry = forms[static_cast<size_t>(byte)];
            const size_t size = std::min<size_t>(form.size(), 3);
            std::copy_n(form.data(), size, entry.bytes);
            entry.bytes[3] = static_cast<char>(size);
        }
        return forms;
    }();
    // Formed in `scratch`, room for the longest forms and a last whole copy, then taken at its
    // size.
    if (scratch.size() < 3 * ansi.size() + 4)
        scratch.resize(3 * ansi.size() + 4);
    char* const start = scratch.data();
    char* out = start;
    for (char c : ansi) {
        const Form& form = kForms[static_cast<uint8_t>(c)];
        std::memcpy(out, form.bytes, sizeof form.bytes);
        out += form.bytes[3];
    }
    std::string text(start, static_cast<size_t>(out - start));
    // An outer "_" stands for a blank; it and the blank are one byte each.
    if (!ansi.empty() && ansi.front() == kStoredBlank)
        text.front() = ' ';
    if (!ansi.empty() && ansi.back() == kStoredBlank)
        text.back() = ' ';
    return text;
}

// A side file's values as read, in the encoding the file was found in.
class StoredValues {
  public:
    StoredValues(const ProfileIni& ini, SideFileEncoding encoding)
        : ini_(ini), encoding_(encoding) {}

    /// The value as code units; none when the key is missing.
    std::optional<std::u16string> unitsOf(std::string_view value) const {
        if (!present(value))
            return std::nullopt;
        if (encoding_ == SideFileEncoding::Utf8)
            return utf16FromLineText(*lineTextFromUtf8(value));
        return ansiToUtf16(value);
    }

    /// The line text of a value in the exact form; false for a missing key or a form this
    /// program does not write. Decoded in buffers kept for the whole read.
    bool exactText(std::string_view value, std::string& text) const {
        if (!exactUnits(value))
            return false;
        text = lineTextFromUtf16(decoded_);
        return true;
    }
    /// Whether a value in the exact form gives `text`; without making the text it gives, as most
    /// of what a side file remembers is compared and then left.
    bool givesExactly(std::string_view value, std::string_view text) const {
        if (!present(value))
            return false;
        LineTextMatch match(text);
        if (encoding_ == SideFileEncoding::Ansi)
            return decodeExactForm(value, unitOfAnsi, std::ref(match)) && match.whole();
        units_ = utf16FromLineText(*lineTextFromUtf8(value));
        return decodeExactForm(
                   std::u16string_view(units_), [](char16_t c) { return c; }, std::ref(match)) &&
               match.whole();
    }

    /// A numbered key's value as read: its bytes in the described form (Windows-1251, "?" for
    /// what the code page lacks), and the line text it gives back.
    struct Described {
        std::string ansi;
        std::string text;
    };
    Described describedOf(std::string value) const {
        if (encoding_ == SideFileEncoding::Ansi) {
            std::string text = describedTextOfAnsi(value, formed_);
            return {std::move(value), std::move(text)};
        }
        std::u16string units = utf16FromLineText(*lineTextFromUtf8(value));
        std::string ansi = utf16ToAnsi(units);
        return {std::move(ansi), fromDescribedForm(std::move(units))};
    }
    /// Only the line text of a numbered key's value.
    std::string describedText(std::string_view value) const {
        if (encoding_ == SideFileEncoding::Ansi)
            return describedTextOfAnsi(value, formed_);
        return describedOf(std::string(value)).text;
    }

    bool hasSection(std::string_view section) const { return ini_.hasSection(section); }
    const ProfileIni& ini() const { return ini_; }

  private:
    // The code units an exact form's value gives, into decoded_; false as fromExactForm.
    bool exactUnits(std::string_view value) const {
        if (!present(value))
            return false;
        if (encoding_ == SideFileEncoding::Utf8)
            return exactUnitsOf(utf16FromLineText(*lineTextFromUtf8(value)), decoded_);
        decoded_.clear();
        return decodeExactForm(value, unitOfAnsi, [this](char16_t unit) {
            decoded_ += unit;
            return true;
        });
    }

    // A Windows-1251 byte's code unit.
    static char16_t unitOfAnsi(char byte) {
        static const std::array<char16_t, 256> kUnits = [] {
            std::array<char16_t, 256> units{};
            for (int b = 0; b < 256; ++b) {
                const char c = static_cast<char>(b);
                units[static_cast<size_t>(b)] = ansiToUtf16(std::string_view(&c, 1))[0];
            }
            return units;
        }();
        return kUnits[static_cast<uint8_t>(byte)];
    }

    const ProfileIni& ini_;
    SideFileEncoding encoding_;
    mutable std::u16string units_;
    mutable std::u16string decoded_;
    mutable std::string formed_;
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

// One position's values as read; a missing key's has no bytes (present()).
using PositionValues = std::array<std::string_view, kKeyKinds>;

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

// Every position's values of one section, in one pass over its lines, into `values` (reused from
// section to section, every entry empty); and, when asked for, the value of its `encoding` key (a
// lookup would index every key of the section). False when the section is missing.
bool gatherValues(const ProfileIni& ini, std::string_view section, size_t count,
                  std::vector<PositionValues>& values, std::string* encoding) {
    // Each entry is emptied again as it is read (readSection), so the table is cleared once.
    if (values.size() < count)
        values.resize(count);
    bool encodingFound = false;
    return ini.forEachKey(section, [&](std::string_view key, std::string_view value) {
        if (!present(value))
            value = kEmptyValue;
        size_t position = 0;
        KeyKind kind = kNumbered;
        // The first of equal keys counts, as a lookup takes it.
        if (positionKey(key, position, kind)) {
            if (position < count && !present(values[position][kind]))
                values[position][kind] = value;
        } else if (encoding && !encodingFound && key.size() == std::strlen(kEncodingKey) &&
                   foldProfileName(key) == kEncodingKey) {
            encoding->assign(value);
            encodingFound = true;
        }
    });
}

// The line shows its remembered original again when the class holds what the last save wrote,
// or what it held before a save that did not end.
void readRememberedOriginal(const StoredValues& values, const PositionValues& stored,
                            StringList& list, size_t position) {
    if (!present(stored[kWritten]) && !present(stored[kPrevious]))
        return;
    const std::string& text = list.text(position);
    auto holds = [&](KeyKind kind) {
        return !text.empty() && values.givesExactly(stored[kind], text);
    };
    if (!holds(kWritten) && !holds(kPrevious))
        return;
    std::string original;
    if (!values.exactText(stored[kOriginal], original) || original.empty())
        return;
    std::string written = text;
    list.setText(position, std::move(original));
    list.record(position).written = std::move(written);
}

// Fills the lines from `section`, and `encoding` (when given) from its `encoding` key, empty
// when there is none. `scratch` is reused from section to section.
void readSection(const StoredValues& values, std::string_view section, StringList& list,
                 std::vector<PositionValues>& scratch, std::string* encoding = nullptr) {
    if (encoding)
        encoding->clear();
    // A class without translations yet: nothing to look up line by line.
    if (!values.hasSection(section) ||
        !gatherValues(values.ini(), section, list.count(), scratch, encoding))
        return;
    std::string exact;
    for (size_t position = 0; position < list.count(); ++position) {
        const PositionValues& stored = scratch[position];
        std::string value;
        bool exactCounted = false;
        if (present(stored[kExact])) {
            // The exact form counts while the numbered key still holds what it was written
            // with.
            StoredValues::Described described = values.describedOf(std::string(stored[kNumbered]));
            exactCounted =
                values.exactText(stored[kExact], exact) && describedForm(exact) == described.ansi;
            value = exactCounted ? std::move(exact) : std::move(described.text);
        } else {
            value = values.describedText(stored[kNumbered]);
        }
        if (!value.empty())
            list.record(position).translation = std::move(value);
        // Only a line with a ".x" key can need review; any line may have a note.
        readReviewKeys(list.record(position),
                       exactCounted ? values.unitsOf(stored[kReviewFlag]) : std::nullopt,
                       values.unitsOf(stored[kNote]), exactCounted);
        readDiffersKey(list.record(position), values.unitsOf(stored[kDiffers]));
        readRememberedOriginal(values, stored, list, position);
        scratch[position] = {};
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
    std::vector<PositionValues> scratch;
    readSection(StoredValues(ini, encodingOf(ini)), section, list, scratch);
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
    std::vector<PositionValues> scratch;
    for (const SideFileSection& section : sections)
        readSection(values, section.name, *section.lines, scratch, section.encoding);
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
