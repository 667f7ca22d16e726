#include "exchange/po_reader.h"

#include <algorithm>
#include <cctype>

#include "exchange/po_charset.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// FNV-1a over a message's key: its context (or none) and its msgid.
uint64_t keyHash(const std::optional<std::string>& context, std::string_view id) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&](std::string_view bytes) {
        for (char c : bytes) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 0x100000001b3ULL;
        }
    };
    add(context ? "c" : "n");
    if (context)
        add(*context);
    add(std::string_view("\0", 1));
    add(id);
    return hash;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return text.substr(at);
}

// Appends the text of the PO string that `text` begins with (after its opening quote) to `out`
// and leaves `text` after its closing quote; false on anything but C's usual escapes.
bool readString(std::string_view& text, std::string* out) {
    if (text.empty() || text.front() != '"')
        return false;
    size_t at = 1;
    while (true) {
        // U+0004 is gettext's context separator, which the library refuses in a string.
        const size_t stop = text.find_first_of(std::string_view("\"\\\x04", 3), at);
        if (stop == std::string_view::npos)
            return false;
        if (out)
            out->append(text.substr(at, stop - at));
        if (text[stop] == '\x04')
            return false;
        if (text[stop] == '"') {
            text.remove_prefix(stop + 1);
            return true;
        }
        if (stop + 1 >= text.size())
            return false;
        char c = 0;
        switch (text[stop + 1]) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'r':
                c = '\r';
                break;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case 'v':
                c = '\v';
                break;
            case 'a':
                c = '\a';
                break;
            case '\\':
            case '"':
                c = text[stop + 1];
                break;
            default:
                return false;
        }
        if (out)
            out->push_back(c);
        at = stop + 2;
    }
}

// Which part of a message the lines so far have given: continuation strings append to it.
enum class Part {
    None,
    PreviousContext,
    PreviousId,
    PreviousPlural,
    Context,
    Id,
    Plural,
    Translation,
    PluralTranslation
};

// The state of one of the two Java format flags: none, "x-format" or "no-x-format".
enum class Flag { Undecided, Yes, No };

}  // namespace

struct PoReader::Pending {
    PoMessage message;
    Part part = Part::None;
    bool obsolete = false;
    bool hasPrevious = false;
    bool hasComments = false;
    bool hasFlags = false;
    size_t nextForm = 0;
    Flag javaFormat = Flag::Undecided;
    Flag javaPrintf = Flag::Undecided;
    /// The form strings after the first are read but not kept.
    bool inLaterForm = false;
    std::vector<std::string> filePositions;
};

PoReader::PoReader(PoReadParts parts, Sink sink)
    : parts_(parts), sink_(std::move(sink)), pending_(std::make_unique<Pending>()) {}

PoReader::~PoReader() = default;

bool PoReader::decline() {
    declined_ = true;
    return false;
}

bool PoReader::line(std::string_view text) {
    if (declined_)
        return false;
    // Control characters, a BOM and malformed bytes are the library's to judge; tabs are blanks.
    // Other control characters may stand in strings and comments, where the library keeps them
    // as they are; between tokens they are no blanks to us.
    bool ascii = true;
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '\0' || c == '\r')
            return decline();
        ascii = ascii && byte < 0x80;
    }
    // A byte order mark before the first line is the library's to read.
    if (!ascii && (!isValidUtf8(text) || (firstLine_ && text.starts_with("\xEF\xBB\xBF"))))
        return decline();
    firstLine_ = false;
    if (text.empty())
        return true;
    if (isBlank(text.front()))
        return skipBlanks(text).empty() || decline();
    if (text.front() == '#') {
        if (text.size() >= 2 && text[1] == '~') {
            std::string_view rest = text.substr(2);
            const bool previous = !rest.empty() && rest.front() == '|';
            if (previous)
                rest.remove_prefix(1);
            return keywordLine(skipBlanks(rest), true, previous);
        }
        if (text.size() >= 2 && text[1] == '|')
            return keywordLine(skipBlanks(text.substr(2)), false, true);
        return comment(text.substr(1));
    }
    return keywordLine(text, false, false);
}

bool PoReader::comment(std::string_view text) {
    Pending& p = *pending_;
    // A comment ends a whole message; one inside a message is a syntax error.
    if (p.part != Part::None) {
        if (p.part != Part::Translation && p.part != Part::PluralTranslation)
            return decline();
        if (!endMessage())
            return false;
    }
    // The library joins a line that ends in a backslash to the next one.
    if (pending_->hasPrevious || text.ends_with('\\'))
        return decline();
    Pending& q = *pending_;
    q.hasComments = true;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        if (parts_.extractedComments) {
            q.message.extractedComments.append(text);
            q.message.extractedComments += '\n';
        }
        return true;
    }
    // The library splits flags and file positions at its own set of white space: a control
    // character there is its to read.
    const auto hasControl = [](std::string_view line) {
        return std::any_of(line.begin(), line.end(),
                           [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; });
    };
    if (!text.empty() && (text.front() == ':' || text.front() == ',') && hasControl(text))
        return decline();
    if (!text.empty() && text.front() == ':') {
        text.remove_prefix(1);
        // File names with blanks are set apart by U+2068 and U+2069 in newer files.
        if (text.find("\xE2\x81") != std::string_view::npos)
            return decline();
        while (true) {
            text = skipBlanks(text);
            if (text.empty())
                return true;
            size_t end = 0;
            while (end < text.size() && !isBlank(text[end]))
                ++end;
            std::string_view token = text.substr(0, end);
            text.remove_prefix(end);
            // "file:12", or a file alone; a colon anywhere else, or a number after blanks, takes
            // the library's own rules.
            const size_t colon = token.find(':');
            std::string_view file = token;
            if (colon != std::string_view::npos) {
                const std::string_view number = token.substr(colon + 1);
                if (colon == 0 || number.empty() ||
                    !std::all_of(number.begin(), number.end(),
                                 [](char c) { return c >= '0' && c <= '9'; }) ||
                    number.size() > 9 || (number.size() > 1 && number.front() == '0'))
                    return decline();
                file = token.substr(0, colon);
            }
            if (!skipBlanks(text).empty() && skipBlanks(text).front() == ':')
                return decline();
            // The same place twice is the library's to merge, which matters only to a read
            // that keeps the references.
            if (!parts_.references)
                continue;
            std::string place(token);
            if (std::find(q.filePositions.begin(), q.filePositions.end(), place) !=
                q.filePositions.end())
                return decline();
            q.filePositions.push_back(std::move(place));
            q.message.references.emplace_back(file);
        }
    }
    if (!text.empty() && text.front() == ',') {
        text.remove_prefix(1);
        // A second line of flags is the library's to merge.
        if (q.hasFlags)
            return decline();
        q.hasFlags = true;
        // Flags as the library writes them, ", " between; any other spacing is its to read.
        while (!text.empty()) {
            if (!text.starts_with(" "))
                return decline();
            text.remove_prefix(1);
            const size_t end = std::min(text.find(", "), text.size());
            const std::string_view flag = text.substr(0, end);
            text.remove_prefix(end);
            if (!text.empty())
                text.remove_prefix(1);
            if (flag.empty() || flag.find_first_of(", \t") != std::string_view::npos)
                return decline();
            if (flag == "fuzzy")
                q.message.fuzzy = true;
            else if (flag == "java-format")
                q.javaFormat = Flag::Yes;
            else if (flag == "no-java-format")
                q.javaFormat = Flag::No;
            else if (flag == "java-printf-format")
                q.javaPrintf = Flag::Yes;
            else if (flag == "no-java-printf-format")
                q.javaPrintf = Flag::No;
            else if (flag.find("java") != std::string_view::npos || flag.starts_with("range"))
                return decline();
        }
        return true;
    }
    // "#!" and the Sun style of file positions ("# File: x, line: 1") have meanings of their
    // own.
    if ((!text.empty() && text.front() == '!') || text.find("File:") != std::string_view::npos)
        return decline();
    if (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    q.message.comments.append(text);
    q.message.comments += '\n';
    return true;
}

bool PoReader::keywordLine(std::string_view text, bool obsolete, bool previous) {
    Pending* p = pending_.get();
    if (text.empty())
        return decline();
    if (text.front() == '"') {
        // A string goes on with the part before it.
        if (p->part == Part::None || obsolete != p->obsolete)
            return decline();
        const bool previousPart = p->part == Part::PreviousContext || p->part == Part::PreviousId ||
                                  p->part == Part::PreviousPlural;
        if (previousPart != previous)
            return decline();
        std::string* out = nullptr;
        switch (p->part) {
            case Part::Context:
                out = &*p->message.context;
                break;
            case Part::Id:
                out = &p->message.id;
                break;
            case Part::Translation:
                out = &p->message.translation;
                break;
            case Part::PluralTranslation:
                out = p->inLaterForm ? nullptr : &p->message.translation;
                break;
            default:
                break;
        }
        if (!readString(text, out) || !skipBlanks(text).empty())
            return decline();
        return true;
    }
    size_t end = 0;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '_' || text[end] == '[' || text[end] == ']'))
        ++end;
    const std::string_view keyword = text.substr(0, end);
    std::string_view rest = text.substr(end);
    if (rest.empty() || !isBlank(rest.front()))
        return decline();
    rest = skipBlanks(rest);

    // What may come after what: an optional previous context and msgid (and plural), an
    // optional context, the msgid, then a msgstr or the plural's forms.
    Part part = Part::None;
    size_t form = 0;
    if (keyword == "msgctxt")
        part = previous ? Part::PreviousContext : Part::Context;
    else if (keyword == "msgid")
        part = previous ? Part::PreviousId : Part::Id;
    else if (keyword == "msgid_plural")
        part = previous ? Part::PreviousPlural : Part::Plural;
    else if (keyword == "msgstr" && !previous)
        part = Part::Translation;
    else if (keyword.starts_with("msgstr[") && keyword.ends_with("]") && !previous &&
             keyword.size() > 8 && keyword.size() <= 12) {
        const std::string_view digits = keyword.substr(7, keyword.size() - 8);
        for (char c : digits) {
            if (c < '0' || c > '9')
                return decline();
            form = form * 10 + static_cast<size_t>(c - '0');
        }
        if (digits.size() > 1 && digits.front() == '0')
            return decline();
        part = Part::PluralTranslation;
    } else {
        return decline();
    }

    // Which part starts a new message, and which parts may stand before each.
    const bool starts = part == Part::PreviousContext || part == Part::PreviousId ||
                        part == Part::Context || part == Part::Id;
    if (starts && (p->part == Part::Translation || p->part == Part::PluralTranslation)) {
        if (!endMessage())
            return false;
        p = pending_.get();
    }
    bool allowed = false;
    switch (part) {
        case Part::PreviousContext:
            allowed = p->part == Part::None;
            break;
        case Part::PreviousId:
            allowed = p->part == Part::None || p->part == Part::PreviousContext;
            break;
        case Part::PreviousPlural:
            allowed = p->part == Part::PreviousId;
            break;
        case Part::Context:
            allowed = p->part == Part::None || p->part == Part::PreviousId ||
                      p->part == Part::PreviousPlural;
            break;
        case Part::Id:
            allowed = p->part == Part::None || p->part == Part::PreviousId ||
                      p->part == Part::PreviousPlural || p->part == Part::Context;
            break;
        case Part::Plural:
            allowed = p->part == Part::Id;
            break;
        case Part::Translation:
            allowed = p->part == Part::Id;
            break;
        case Part::PluralTranslation:
            allowed = (p->part == Part::Plural && form == 0) ||
                      (p->part == Part::PluralTranslation && form == p->nextForm);
            break;
        case Part::None:
            break;
    }
    if (!allowed)
        return decline();
    // Every keyword of a message is obsolete, or none.
    if (p->part == Part::None)
        p->obsolete = obsolete;
    else if (p->obsolete != obsolete)
        return decline();

    std::string* out = nullptr;
    switch (part) {
        case Part::PreviousContext:
        case Part::PreviousId:
        case Part::PreviousPlural:
            p->hasPrevious = true;
            break;
        case Part::Context:
            p->message.context.emplace();
            out = &*p->message.context;
            break;
        case Part::Id:
            out = &p->message.id;
            break;
        case Part::Plural:
            p->message.plural = true;
            break;
        case Part::Translation:
            out = &p->message.translation;
            break;
        case Part::PluralTranslation:
            p->inLaterForm = form > 0;
            p->nextForm = form + 1;
            out = form == 0 ? &p->message.translation : nullptr;
            break;
        case Part::None:
            break;
    }
    p->part = part;
    if (!readString(rest, out) || !skipBlanks(rest).empty())
        return decline();
    return true;
}

bool PoReader::endMessage() {
    Pending& p = *pending_;
    if (p.part != Part::Translation && p.part != Part::PluralTranslation)
        return decline();
    PoMessage message = std::move(p.message);
    message.obsolete = p.obsolete;
    // In the order the library's read of them gives.
    if (p.javaPrintf == Flag::Yes)
        message.formats.emplace_back("java-printf-format");
    if (p.javaFormat == Flag::Yes)
        message.formats.emplace_back("java-format");
    keys_.push_back(keyHash(message.context, message.id));
    // Begun afresh, its buffers kept for the next message.
    std::vector<std::string> positions = std::move(p.filePositions);
    positions.clear();
    p = Pending();
    p.filePositions = std::move(positions);
    if (!message.obsolete && !message.context && message.id.empty()) {
        if (!headerSeen_)
            header_ = std::move(message.translation);
        headerSeen_ = true;
        return true;
    }
    ++messages_;
    sink_(std::move(message));
    return true;
}

bool PoReader::finish() {
    if (declined_)
        return false;
    Pending& p = *pending_;
    if (p.part != Part::None && !endMessage())
        return false;
    // Comments after the last message belong to none; the library keeps them nowhere either.
    if (pending_->hasPrevious)
        return decline();
    std::sort(keys_.begin(), keys_.end());
    if (std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end())
        return decline();
    if (!poCharsetIsUtf8(header_))
        return decline();
    return true;
}

std::optional<PoCatalog> readPoQuickly(std::span<const uint8_t> bytes, PoReadParts parts) {
    PoCatalog catalog;
    PoReader reader(parts,
                    [&](PoMessage&& message) { catalog.messages.push_back(std::move(message)); });
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (!reader.line(text.substr(0, end)))
            return std::nullopt;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    if (!reader.finish())
        return std::nullopt;
    catalog.header = reader.header();
    return catalog;
}

}  // namespace lexorin
