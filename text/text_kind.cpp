#include "text/text_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace lexorin {

namespace {

// The range test holds in any locale and takes a negative char, for which isalpha is undefined.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isIdentifierStart(char c) {
    return isAsciiLetter(c) || c == '_' || c == '$';
}

bool isIdentifier(std::string_view part) {
    return !part.empty() && isIdentifierStart(part.front()) &&
           std::all_of(part.begin(), part.end(),
                       [](char c) { return isIdentifierStart(c) || isAsciiDigit(c); });
}

bool hasBlankOrControl(std::string_view text) {
    // Without the cast a byte such as 0xD0 would be negative where char is signed, and a Cyrillic
    // letter would count as a control character.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty part. The
// result thus has at least one element, so callers may use front() and back(). The parts are views
// into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos)
            return parts;
        start = end + 1;
    }
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// The extensions of the files a game reads from its archive.
constexpr std::array<std::string_view, 36> kResourceExtensions = {
    "png", "gif", "jpg",  "jpeg", "bmp", "bin", "dat", "txt", "xml",   "json", "properties", "csv",
    "ini", "cfg", "mid",  "midi", "wav", "mp3", "amr", "ogg", "aac",   "mmf",  "ott",        "3gp",
    "ttf", "fnt", "font", "map",  "lvl", "res", "pak", "spr", "class", "jar",  "jad",        "zip",
};

// "name.ext" whose extension names a resource, or any "x.ext" after a folder.
bool endsWithExtension(std::string_view name, bool anyExtension) {
    const size_t dot = name.rfind('.');
    // Needs characters on both sides of the last dot: ".png" and "name." have no extension here.
    if (dot == name.npos || dot == 0 || dot + 1 == name.size())
        return false;
    const std::string_view extension = name.substr(dot + 1);
    // After a folder the form is enough: up to five letters or digits with at least one letter, so
    // "data/a.mp3" passes and "data/1.5" does not.
    if (anyExtension) {
        return extension.size() <= 5 &&
               std::all_of(extension.begin(), extension.end(),
                           [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); }) &&
               std::any_of(extension.begin(), extension.end(), isAsciiLetter);
    }
    return std::find(kResourceExtensions.begin(), kResourceExtensions.end(),
                     lowerAscii(extension)) != kResourceExtensions.end();
}

bool isPathPart(std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '-' || c == '.';
    });
}

bool looksLikeResourcePath(std::string_view text) {
    if (text.find('/') == text.npos)
        return isPathPart(text) && endsWithExtension(text, false);
    // front() is valid because a '/' was found, so the text is not empty.
    const bool rooted = text.front() == '/';
    std::string_view folders = rooted ? text.substr(1) : text;
    if (rooted && folders.size() > 1 && folders.back() == '/')
        folders.remove_suffix(1);  // "/res/"
    std::vector<std::string_view> parts = split(folders, '/');
    // An empty part fails, which rules out "/", "a//b" and an unrooted "data/".
    if (!std::all_of(parts.begin(), parts.end(), isPathPart))
        return false;
    // "/menu.png", "/res/", "../menu.png" and "data/levels.bin"; not "and/or" nor "km/h".
    return rooted || endsWithExtension(parts.back(), true);
}

bool looksLikeClassName(std::string_view text) {
    for (char separator : {'.', '/'}) {
        const std::vector<std::string_view> parts = split(text, separator);
        if (parts.size() < 2 || !std::all_of(parts.begin(), parts.end(), isIdentifier))
            continue;
        // A package starts in small letters; "e.g" and "Mr.Smith" are not class names.
        const bool package = parts.front()[0] >= 'a' && parts.front()[0] <= 'z';
        const bool className = parts.back()[0] >= 'A' && parts.back()[0] <= 'Z';
        // Two parts need a capitalised last one, as in "menu.Main". A dotted name of three parts
        // passes without it, but a slashed one such as "and/or/not" does not.
        if (package && (className || (separator == '.' && parts.size() >= 3)))
            return true;
    }
    return false;
}

// Length of a printf conversion at text[0] ("%d", "%-5.2f", "%1$s"), 0 when there is none.
size_t printfConversion(std::string_view text) {
    if (text.size() < 2 || text[0] != '%')
        return 0;
    size_t i = 1;
    // Flags, width, precision and argument position are skipped in any order: "%1$s" passes over
    // "1$" and returns 4. "%%" and "%5" reach no conversion letter and give 0.
    while (i < text.size() && (isAsciiDigit(text[i]) ||
                               std::string_view("-+ #0.$").find(text[i]) != std::string_view::npos))
        ++i;
    if (i < text.size() && std::string_view("dsifxXcubeEgGoSl").find(text[i]) != text.npos)
        return i + 1;
    return 0;
}

// Length of a message-format placeholder at text[0] ("{0}", "{1,number}"), 0 when none.
size_t messagePlaceholder(std::string_view text) {
    if (text.size() < 3 || text[0] != '{' || !isAsciiDigit(text[1]))
        return 0;
    // For "{1,number}" the brace is at 9, so `inside` is the 8 characters "1,number" and the
    // length is 10.
    const size_t end = text.find('}');
    if (end == text.npos)
        return 0;
    const std::string_view inside = text.substr(1, end - 1);
    if (!std::all_of(inside.begin(), inside.end(), [](char c) {
            return isAsciiLetter(c) || isAsciiDigit(c) || c == ',' || c == '#' || c == '.';
        }))
        return 0;
    return end + 1;
}

// Only placeholders, digits, blanks and punctuation: nothing for a player to read.
bool looksLikeFormatPattern(std::string_view text) {
    bool placeholder = false;
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        // Placeholders are tried before the letter test, or the "d" of "%d" would count as a word.
        // "%d / {0}" advances by 2, three times by 1, then by 3, and is a pattern; "100%" holds no
        // placeholder and is not.
        if (size_t length = printfConversion(rest); length > 0) {
            placeholder = true;
            i += length;
        } else if (size_t length = messagePlaceholder(rest); length > 0) {
            placeholder = true;
            i += length;
        } else if (static_cast<unsigned char>(text[i]) >= 0x80 || isAsciiLetter(text[i])) {
            return false;  // a word, Latin or Cyrillic
        } else {
            ++i;
        }
    }
    return placeholder;
}

}  // namespace

TextKind guessTextKind(std::string_view text) {
    // Comes before the blank test, as a pattern may hold blanks: "%d / %d" would otherwise be
    // ordinary.
    if (looksLikeFormatPattern(text))
        return TextKind::FormatPattern;
    if (text.empty() || hasBlankOrControl(text))
        return TextKind::Ordinary;
    // Before paths: "javax.microedition.lcdui.Font" does not name a ".Font" file.
    if (looksLikeClassName(text))
        return TextKind::ClassName;
    if (looksLikeResourcePath(text))
        return TextKind::ResourcePath;
    return TextKind::Ordinary;
}

std::optional<ProblemId> textKindProblem(TextKind kind) {
    switch (kind) {
        case TextKind::Ordinary:
            return std::nullopt;
        case TextKind::ResourcePath:
            return ProblemId::ProbablyPath;
        case TextKind::ClassName:
            return ProblemId::ProbablyClassName;
        case TextKind::FormatPattern:
            return ProblemId::ProbablyFormat;
        case TextKind::RecordComponentNames:
            return ProblemId::ProbablyRecordNames;
        case TextKind::Received:
            return ProblemId::ReceivedAsItIs;
    }
    return std::nullopt;
}

std::string_view describeTextKind(TextKind kind) {
    const std::optional<ProblemId> problem = textKindProblem(kind);
    return problem ? englishForm(*problem, std::nullopt) : std::string_view();
}

}  // namespace lexorin
