/*
 * Finds, checks and rewrites the .jad text that describes a MIDlet archive. The bytes are decoded
 * into code units, walked line by line as views into those units, and encoded again, so whatever
 * is not changed on purpose comes out as it went in. findJad and findJadArchive pair a .jad with
 * its archive by file name and by the MIDlet-Jar-URL line. updateJadFile reads the file, refuses
 * text that cannot be written back, sets the size, puts in the new phone texts and replaces the
 * file if the result differs. The line views point into a JadText, which must stay alive and
 * unchanged while they are in use.
 */
#include "archive/jad_file.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/error.h"
#include "platform/output_file.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

constexpr std::string_view kJarSize = "MIDlet-Jar-Size";
constexpr std::string_view kJarUrl = "MIDlet-Jar-URL";
// decode leaves the mark in place as the first unit. That way encode writes it back without
// special care, but nameOf has to step over it on the first line.
constexpr char16_t kByteOrderMark = 0xFEFF;

// A .jad's text as code units: in UTF-16 (after a byte-order mark) the file's 16-bit units, else
// each byte a unit of its own. The syntax is ASCII, so one reading serves every encoding, and
// the units go back out as they came.
struct JadText {
    enum class Encoding { Bytes, Utf16Le, Utf16Be };
    Encoding encoding = Encoding::Bytes;
    std::u16string units;
    /// A byte left over after the last whole unit of a UTF-16 file.
    std::string leftover;
};

// The byte-order mark alone decides the encoding; a file without one is taken byte by byte. FF FE
// 4D 00 becomes the two units FEFF and 004D.
JadText decode(std::string_view bytes) {
    JadText text;
    if (bytes.starts_with("\xFF\xFE"))
        text.encoding = JadText::Encoding::Utf16Le;
    else if (bytes.starts_with("\xFE\xFF"))
        text.encoding = JadText::Encoding::Utf16Be;
    if (text.encoding == JadText::Encoding::Bytes) {
        text.units.assign(bytes.begin(), bytes.end());
        for (char16_t& unit : text.units)
            unit &= 0xFF;  // the byte, not its sign
        return text;
    }
    const bool little = text.encoding == JadText::Encoding::Utf16Le;
    // The bound stops before an odd last byte, which would have no partner to form a unit.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        auto low = static_cast<uint8_t>(bytes[at + (little ? 0 : 1)]);
        auto high = static_cast<uint8_t>(bytes[at + (little ? 1 : 0)]);
        text.units.push_back(static_cast<char16_t>(low | high << 8));
    }
    // The odd byte is kept so that encode can return the same bytes, and so that jadDefect can
    // report it.
    if (bytes.size() % 2 != 0)
        text.leftover.assign(1, bytes.back());
    return text;
}

// The inverse of decode. For a byte encoding only the low 8 bits of a unit are written, which
// unitsOf relies on.
std::string encode(const JadText& text) {
    std::string bytes;
    if (text.encoding == JadText::Encoding::Bytes) {
        for (char16_t unit : text.units)
            bytes += static_cast<char>(unit);
        return bytes;
    }
    const bool little = text.encoding == JadText::Encoding::Utf16Le;
    for (char16_t unit : text.units) {
        char low = static_cast<char>(unit & 0xFF);
        char high = static_cast<char>(unit >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes + text.leftover;
}

std::u16string widened(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// An exact comparison, upper and lower case included. The sizes are compared first, so std::equal
// does not run past the end of `ascii`.
bool equalsAscii(std::u16string_view units, std::string_view ascii) {
    return units.size() == ascii.size() && std::equal(units.begin(), units.end(), ascii.begin());
}

bool startsWithAscii(std::u16string_view units, std::string_view ascii) {
    return units.size() >= ascii.size() && equalsAscii(units.substr(0, ascii.size()), ascii);
}

// The units as UTF-8: the bytes themselves for a byte encoding, UTF-16 converted (a lone
// surrogate as U+FFFD).
std::string utf8Of(std::u16string_view units, JadText::Encoding encoding) {
    std::string out;
    // The units are the file's bytes already. Nothing here checks that they form UTF-8;
    // isUnicodeJad does that for the callers that need it.
    if (encoding == JadText::Encoding::Bytes) {
        for (char16_t unit : units)
            out += static_cast<char>(unit);
        return out;
    }
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate counts as half of a pair only if a low one follows: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = U+1F600. The ++i takes the low half too, so the loop does not
        // meet it again.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // One to four bytes by the size of the code point: U+00E9 becomes C3 A9. The shifts bind
        // tighter than the |, so the lead bits are added last.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// One line of the text with its line end ("\r\n", "\n" or "\r") kept apart.
struct Line {
    // Both views lie in the visited text, so a line's place can be found by pointer distance.
    // `end` is empty only for a last line that has no line end.
    std::u16string_view text;
    std::u16string_view end;
};

// Visits the lines in order; the text and end of all visits put together are the whole input
// again, on which withJarSize builds its copy. "a\r\n\nb" gives "a", an empty line and "b". An
// empty text has no visits, and a closing line end adds no empty line after it. The walk cannot be
// stopped early, so callers that want the first match keep a flag.
template <class Visit>
void forEachLine(std::u16string_view text, Visit visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find_first_of(u"\r\n", start);
        if (stop == text.npos) {
            visit(Line{text.substr(start), {}});
            return;
        }
        size_t endSize =
            text[stop] == u'\r' && stop + 1 < text.size() && text[stop + 1] == u'\n' ? 2 : 1;
        visit(Line{text.substr(start, stop - start), text.substr(stop, endSize)});
        start = stop + endSize;
    }
}

// The attribute name of a "Name: value" line, without a byte-order mark before it.
std::u16string_view nameOf(std::u16string_view line) {
    if (!line.empty() && line.front() == kByteOrderMark)
        line.remove_prefix(1);
    else if (line.starts_with(u"\xEF\xBB\xBF"))  // UTF-8's, each byte a unit
        line.remove_prefix(3);
    // A line without a colon gives an empty name, which matches no attribute.
    size_t colon = line.find(u':');
    if (colon == line.npos)
        return {};
    std::u16string_view name = line.substr(0, colon);
    // Blanks before the colon are dropped, but those at the start of the line stay, so an indented
    // line does not match a known name.
    while (!name.empty() && (name.back() == u' ' || name.back() == u'\t'))
        name.remove_suffix(1);
    return name;
}

// The value after the first colon without the blanks around it; later colons, as in a URL, belong
// to the value. A result with text is a view into `line`. An empty result points nowhere, so
// callers must test for it before they work out an offset from its data().
std::u16string_view valueOf(std::u16string_view line) {
    size_t colon = line.find(u':');
    if (colon == line.npos)
        return {};
    std::u16string_view value = line.substr(colon + 1);
    size_t first = value.find_first_not_of(u" \t");
    if (first == value.npos)
        return {};
    size_t last = value.find_last_not_of(u" \t");
    return value.substr(first, last - first + 1);
}

// The certificate test is by prefix because those names go on with numbers, as in
// "MIDlet-Certificate-1-1".
bool isSignatureName(std::u16string_view name) {
    return equalsAscii(name, "MIDlet-Jar-RSA-SHA1") || startsWithAscii(name, "MIDlet-Certificate-");
}

// Whether the text has attribute lines of a MIDlet, whatever else it holds.
bool hasJadAttributes(const JadText& text) {
    bool attribute = false;
    forEachLine(text.units, [&](const Line& line) {
        std::u16string_view name = nameOf(line.text);
        attribute =
            attribute || startsWithAscii(name, "MIDlet-") || startsWithAscii(name, "MicroEdition-");
    });
    return attribute;
}

// Why the text cannot be written back as a .jad; none when it can.
std::optional<Problem> jadDefect(const JadText& text) {
    if (!text.leftover.empty())
        return Problem(ProblemId::JadHalfCharacter);
    // UTF-16 text without its mark also ends up here: it is decoded byte by byte, and its ASCII
    // letters bring zero bytes with them.
    if (text.units.find(u'\0') != text.units.npos)
        return Problem(ProblemId::JadZeroByte);
    return std::nullopt;
}

// Whether the text reads as a .jad: no NUL, whole UTF-16 units, and attribute lines of a MIDlet.
bool parsesAsJad(const JadText& text) {
    return !jadDefect(text) && hasJadAttributes(text);
}

// On failure `text` keeps its old content, so it may be used only after a true result.
bool readJad(const std::filesystem::path& path, JadText& text) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, kMaxJadSize))
        return false;
    text = decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return true;
}

// Whether MIDlet-Jar-URL names `fileName` by its last path segment; a query or fragment after
// the path is no part of the name.
bool namesArchive(std::u16string_view url, JadText::Encoding encoding,
                  const std::string& fileName) {
    size_t query = url.find_first_of(u"?#");
    if (query != url.npos)
        url = url.substr(0, query);
    size_t slash = url.find_last_of(u'/');
    if (slash != url.npos)
        url.remove_prefix(slash + 1);
    // The comparison is exact, letter case included, with escapes left as written.
    return utf8Of(url, encoding) == fileName;
}

// Whether `candidate` is the file `archive` names (the archive itself is never its own .jad).
bool sameFile(const std::filesystem::path& candidate, const std::filesystem::path& archive) {
    std::error_code ec;
    // Asks the file system first, which sees through links and different spellings of a path. It
    // gives false with an error when a file cannot be examined, and then the normalized absolute
    // paths decide.
    if (std::filesystem::equivalent(candidate, archive, ec))
        return true;
    return std::filesystem::absolute(candidate, ec).lexically_normal() ==
           std::filesystem::absolute(archive, ec).lexically_normal();
}

// The tests run from cheap to dear, so only a regular file other than the archive is read. On
// success `text` holds the decoded .jad for the caller to search; whether it names this archive is
// not tested here.
bool isJadFor(const std::filesystem::path& candidate, const std::filesystem::path& archive,
              JadText& text) {
    std::error_code ec;
    return std::filesystem::is_regular_file(candidate, ec) && !sameFile(candidate, archive) &&
           readJad(candidate, text) && parsesAsJad(text);
}

// The .jad of the archive's own name, when there is one: taken unless it is read and has no
// MIDlet line, so that one which cannot be read or updated is still named to the user with the
// size it needs.
bool isSameNameJad(const std::filesystem::path& candidate, const std::filesystem::path& archive) {
    std::error_code ec;
    JadText text;
    return std::filesystem::is_regular_file(candidate, ec) && !sameFile(candidate, archive) &&
           (!readJad(candidate, text) || hasJadAttributes(text));
}

// The file name that a MIDlet-Jar-URL's last path segment gives, with its %XX escapes decoded;
// empty when the segment names no file of the .jad's folder.
std::string archiveNameOf(std::u16string_view url, JadText::Encoding encoding) {
    size_t query = url.find_first_of(u"?#");
    if (query != url.npos)
        url = url.substr(0, query);
    // A backslash separates segments here as well, so the name cannot carry a folder with it.
    size_t slash = url.find_last_of(u"/\\");
    if (slash != url.npos)
        url.remove_prefix(slash + 1);
    // Converted to UTF-8 before the escapes are decoded, so that bytes given as %XX join the
    // others in one encoding.
    const std::string segment = utf8Of(url, encoding);
    std::string name;
    for (size_t at = 0; at < segment.size(); ++at) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // Both digits must lie inside the segment and be hexadecimal; otherwise the percent sign
        // is kept as an ordinary character. "my%20game.jar" gives 2 * 16 + 0 = 32, a space.
        if (segment[at] == '%' && at + 2 < segment.size() && hex(segment[at + 1]) >= 0 &&
            hex(segment[at + 2]) >= 0) {
            name += static_cast<char>(hex(segment[at + 1]) * 16 + hex(segment[at + 2]));
            // With the loop's own step this passes all three characters. What an escape yields is
            // not decoded again: "%2541" becomes "%41".
            at += 2;
        } else {
            name += segment[at];
        }
    }
    // A decoded escape may have made a path again.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        return {};
    return name;
}

}  // namespace

// Tries the name from the URL line first, then the .jad's own name with .jar, both in the .jad's
// folder. `looked` is written only when neither is there, and the result is then an empty path.
std::filesystem::path findJadArchive(const std::filesystem::path& jad, Problem& looked) {
    std::filesystem::path folder = jad.parent_path();
    // A bare file name has no parent path; "." stands in for it, so the paths reported to the user
    // show a folder.
    if (folder.empty())
        folder = ".";
    std::vector<std::string> names;
    std::string refused;
    JadText text;
    if (readJad(jad, text) && parsesAsJad(text)) {
        bool found = false;
        forEachLine(text.units, [&](const Line& line) {
            // The first URL line decides, even if its name is refused; later ones are passed over.
            if (found || !equalsAscii(nameOf(line.text), kJarUrl))
                return;
            found = true;
            std::string name = archiveNameOf(valueOf(line.text), text.encoding);
            if (name.empty())
                refused = utf8Of(valueOf(line.text), text.encoding);
            else
                names.push_back(std::move(name));
        });
    }
    std::filesystem::path sameName = jad.filename();
    sameName.replace_extension(".jar");
    // The same name is not added twice, so the message does not list one path two times. A .jad
    // that could not be read or parsed leaves this as the only candidate.
    if (names.empty() || names.front() != sameName.string())
        names.push_back(sameName.string());
    std::error_code ec;
    for (const std::string& name : names) {
        const std::filesystem::path candidate = folder / name;
        // A URL may name the .jad itself, which must not be returned as its archive.
        if (std::filesystem::is_regular_file(candidate, ec) && !sameFile(candidate, jad))
            return candidate;
    }
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back((folder / name).string());
    // At most two: the one the URL names and the one of the .jad's own name.
    looked = paths.size() == 1 ? Problem(ProblemId::JadLookedFor, {paths[0]})
                               : Problem(ProblemId::JadLookedForEither, {paths[0], paths.back()});
    // The refused URL is put in front of the places looked in. A URL line with a blank value
    // leaves `refused` empty and so gets the plain message.
    if (!refused.empty())
        looked = Problem(ProblemId::JadUrlNamesNoFile, {refused}).with(std::move(looked));
    return {};
}

// A .jad with the archive's own name wins. Otherwise the folder is searched for one whose URL line
// names the archive, and the first that the directory order brings up is taken.
std::filesystem::path findJad(const std::filesystem::path& archive) {
    std::filesystem::path sameName = archive;
    sameName.replace_extension(".jad");
    if (isSameNameJad(sameName, archive))
        return sameName;
    JadText text;
    std::error_code ec;
    std::filesystem::path folder = archive.parent_path();
    if (folder.empty())
        folder = ".";
    std::string fileName = archive.filename().string();
    std::filesystem::directory_iterator it(folder, ec);
    // An error in opening or stepping through the folder ends the search without an exception; the
    // result is then the same as for no .jad.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // The extension is tested first, in either letter case, so that other files in the folder
        // are not read.
        if (asciiLowered(it->path().extension().string()) != ".jad" ||
            !isJadFor(it->path(), archive, text))
            continue;
        bool found = false;
        forEachLine(text.units, [&](const Line& line) {
            // Here a later URL line can still match if an earlier one did not.
            if (!found && equalsAscii(nameOf(line.text), kJarUrl))
                found = namesArchive(valueOf(line.text), text.encoding, fileName);
        });
        if (found)
            return it->path();
    }
    return {};
}

bool isJadFile(std::string_view bytes) {
    return parsesAsJad(decode(bytes));
}

bool isSignedJad(std::string_view jad) {
    bool found = false;
    // The decoded text is a temporary that lasts until this call returns, so the visitor may keep
    // no view of a line.
    forEachLine(decode(jad).units,
                [&](const Line& line) { found = found || isSignatureName(nameOf(line.text)); });
    return found;
}

// Builds a new text line by line with the archive's size in it. Lines other than the size and, if
// asked, the signature are copied unit for unit; a missing size line is added at the end.
std::string withJarSize(std::string_view jad, uint64_t size, bool dropSignature) {
    const JadText text = decode(jad);
    // Takes over the encoding and the odd last byte, so encode writes the result in the same form
    // as the input.
    JadText out{text.encoding, {}, text.leftover};
    std::u16string& units = out.units;
    units.reserve(text.units.size() + 32);
    const std::u16string sizeText = widened(std::to_string(size));
    bool sizeSet = false;
    bool dropping = false;
    std::u16string_view lastEnd;
    forEachLine(text.units, [&](const Line& line) {
        // Noted before the early returns below, so that a dropped or changed line also tells which
        // line end the file uses.
        if (!line.end.empty())
            lastEnd = line.end;
        // A line that starts with a space continues the one before. It must go along with a
        // dropped signature line, or it would be joined to the attribute before that.
        bool continuation = !line.text.empty() && line.text.front() == u' ';
        if (dropping && continuation)
            return;
        dropping = false;
        std::u16string_view name = nameOf(line.text);
        if (dropSignature && isSignatureName(name)) {
            dropping = true;
            return;
        }
        if (equalsAscii(name, kJarSize)) {
            // Keep the name and the blanks around the value exactly as written.
            std::u16string_view value = valueOf(line.text);
            // For "MIDlet-Jar-Size: 120 " the value runs from 17 to 20, so the prefix, the new
            // number and the closing blank are put together. An empty value has no place in the
            // line, so both offsets are set to the line's end.
            size_t valueStart = value.empty() ? line.text.size() : value.data() - line.text.data();
            size_t valueEnd = value.empty() ? line.text.size() : valueStart + value.size();
            units.append(line.text.substr(0, valueStart));
            // "MIDlet-Jar-Size:" gets a space before the number; a line that already ends in one
            // does not get a second.
            if (value.empty() && !line.text.ends_with(u' '))
                units += u' ';
            units += sizeText;
            units.append(line.text.substr(valueEnd));
            units.append(line.end);
            sizeSet = true;
            return;
        }
        units.append(line.text);
        units.append(line.end);
    });
    if (!sizeSet) {
        // The last line end seen is reused, so that the added line matches the file; a text with
        // none gets "\r\n".
        std::u16string_view end = lastEnd.empty() ? u"\r\n" : lastEnd;
        // Without this a last line that lacks its end would run together with the new attribute.
        if (!units.empty() && units.back() != u'\n' && units.back() != u'\r')
            units.append(end);
        units += widened(kJarSize);
        units += u": " + sizeText;
        units.append(end);
    }
    return encode(out);
}

namespace {

// Whether the .jad's text can be read and written as Unicode: UTF-16 after its mark, or UTF-8.
bool isUnicodeJad(const JadText& text) {
    if (text.encoding != JadText::Encoding::Bytes)
        return true;
    // A lone E9 byte, for instance, fails here, and both phone-text functions then return nothing
    // rather than treat the bytes as UTF-8.
    return isValidUtf8(utf8Of(text.units, text.encoding));
}

// Visits each attribute line that is a phone's text with its name, its value (UTF-8) and where
// the text lies in the value: the whole, or a MIDlet line's name.
template <class Visit>
void forEachPhoneText(const JadText& text, Visit visit) {
    forEachLine(text.units, [&](const Line& line) {
        const std::string name = utf8Of(nameOf(line.text), text.encoding);
        // Filled by phoneTextRank, of which only the yes or no matters here.
        unsigned long n = 0;
        if (name.empty() || !phoneTextRank(name, n))
            return;
        const std::u16string_view value = valueOf(line.text);
        const std::string utf8 = utf8Of(value, text.encoding);
        // The offsets count UTF-8 bytes in `utf8`, not units of `value`, so they must not be
        // applied to the unit view.
        NamePart part{0, utf8.size()};
        if (isMidletLine(name))
            part = midletNamePart(utf8);
        visit(line, name, value, utf8, part);
    });
}

// Makes units for encode in the text's own encoding. For bytes a signed char may widen to a unit
// such as FFE9 instead of 00E9; encode keeps the low 8 bits, so the right byte is written, but
// such units are not fit for comparing.
std::u16string unitsOf(std::string_view utf8, JadText::Encoding encoding) {
    if (encoding == JadText::Encoding::Bytes)
        return std::u16string(utf8.begin(), utf8.end());
    return utf16FromLineText(lineTextFromUtf8(utf8).value_or(std::string()));
}

}  // namespace

// No value means that the text cannot be read as a whole; an empty list means that it can but has
// no phone texts.
std::optional<std::vector<PhoneTextValue>> jadPhoneTexts(std::string_view jad) {
    const JadText text = decode(jad);
    if (jadDefect(text) || !isUnicodeJad(text))
        return std::nullopt;
    std::vector<PhoneTextValue> texts;
    forEachPhoneText(text, [&](const Line&, const std::string& name, std::u16string_view,
                               const std::string& value, NamePart part) {
        texts.push_back({name, value.substr(part.begin, part.end - part.begin)});
    });
    return texts;
}

// Copies the text in stretches: up to a changed value, then the new value, then on from the old
// value's end. Names, blanks, line ends and unchanged values are thus kept unit for unit.
// Attributes in `texts` that the .jad lacks are not added.
std::optional<std::string> withPhoneTexts(std::string_view jad,
                                          const std::vector<PhoneTextValue>& texts) {
    const JadText text = decode(jad);
    if (!isUnicodeJad(text))
        return std::nullopt;
    JadText out{text.encoding, {}, text.leftover};
    const std::u16string_view all = text.units;
    // Everything in `all` before this index has been dealt with in the output. The lines come in
    // order, so it only moves forward.
    size_t copied = 0;
    forEachPhoneText(text, [&](const Line&, const std::string& name, std::u16string_view value,
                               const std::string& utf8, NamePart part) {
        auto wanted = std::ranges::find_if(texts, [&](const PhoneTextValue& candidate) {
            return equalsIgnoringAsciiCase(candidate.attribute, name);
        });
        // An empty value is a view outside `all`, from which no position could be worked out, so
        // such lines stay as they are.
        if (wanted == texts.end() || value.empty())
            return;
        // Only the part is replaced: with a part from 0 to 4, "Game, /i.png, Main" and the wanted
        // text "Spiel" give "Spiel, /i.png, Main".
        const std::string changed =
            utf8.substr(0, part.begin) + wanted->value + utf8.substr(part.end);
        // Leaves an equal value in its original units; converting it there and back would, for
        // example, turn a lone surrogate into U+FFFD.
        if (changed == utf8)
            return;
        const auto valueStart = static_cast<size_t>(value.data() - all.data());
        out.units.append(all.substr(copied, valueStart - copied));
        out.units += unitsOf(changed, text.encoding);
        copied = valueStart + value.size();
    });
    // Copies the rest after the last change, or the whole text if nothing was changed.
    out.units.append(all.substr(copied));
    return encode(out);
}

// Returns no problem both when the file was replaced and when it needed no change. `textsRefused`
// may be null and is only ever set to true, so the caller has to start it as false.
std::optional<Problem> updateJadFile(const std::filesystem::path& path, uint64_t size,
                                     bool dropSignature, const std::vector<PhoneTextValue>& texts,
                                     bool* textsRefused) {
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readWholeFile(path, bytes, kMaxJadSize, error)) {
        if (error == kFileTooLarge)
            return Problem(ProblemId::JadTooLarge);
        return reasonProblem(error);
    }
    std::string text(bytes.begin(), bytes.end());
    // Checked before anything is changed, so a text with half a character or a zero byte is
    // reported and its file left alone.
    if (std::optional<Problem> defect = jadDefect(decode(text)))
        return defect;
    std::string updated = withJarSize(text, size, dropSignature);
    if (!texts.empty()) {
        // The texts go into the text that already has the new size. If they are refused, the size
        // change is still written and the caller learns of it by the flag.
        if (std::optional<std::string> withTexts = withPhoneTexts(updated, texts))
            updated = std::move(*withTexts);
        else if (textsRefused)
            *textsRefused = true;
    }
    // With nothing to change, the file is not written at all.
    if (updated == text)
        return std::nullopt;
    std::unique_ptr<OutputFile> file = createReplacingFile(path);
    // errno has to be read right after the failed call, before another one can overwrite it.
    if (!file)
        return reasonProblem(errno);
    file->write(reinterpret_cast<const uint8_t*>(updated.data()), updated.size());
    if (!file->commit())
        return reasonProblem(file->error());
    return std::nullopt;
}

// Judges by the extension alone, in either letter case; isJadFile looks at the content instead.
bool isJadPath(const std::filesystem::path& path) {
    return asciiLowered(path.extension().string()) == ".jad";
}

}  // namespace lexorin
