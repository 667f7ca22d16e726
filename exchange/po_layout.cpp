#include "exchange/po_layout.h"

#include <unilbrk.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/line_text.h"

namespace lexorin {

namespace {

// The library's page: lines of at most 79 columns.
constexpr int kPageWidth = 79;

// The comment lines of a comment text: split at each "\n", the last line's own left out when the
// text ends with one, as the library splits what it is given.
template <typename Visit>
void forEachCommentLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        visit(text.substr(0, newline));
        if (newline == std::string_view::npos)
            break;
        text.remove_prefix(newline + 1);
    }
}

char escapeLetter(char c) {
    switch (c) {
        case '\a':
            return 'a';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        case '\v':
            return 'v';
        default:
            return 0;
    }
}

size_t sequenceLength(uint8_t lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

bool layable(std::string_view text) {
    bool ascii = true;
    for (char c : text) {
        if (c == '\0')
            return false;
        ascii = ascii && static_cast<uint8_t>(c) < 0x80;
    }
    return ascii || isValidUtf8(text);
}

}  // namespace

bool poLayoutTakes(std::string_view header) {
    if (!layable(header))
        return false;
    // The library's writer takes the charset after "charset=" up to a blank or a line's end;
    // without one the file is ASCII.
    const size_t at = header.find("charset=");
    if (at == std::string_view::npos)
        return false;
    std::string_view charset = header.substr(at + 8);
    charset = charset.substr(0, std::min(charset.find_first_of(" \t\n"), charset.size()));
    if (charset.size() != 5)
        return false;
    std::string upper(charset);
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return upper == "UTF-8";
}

void PoLayout::wrap(std::string& out, std::string_view prefix, std::string_view name,
                    std::string_view value) {
    const int startAfterBreak = static_cast<int>(prefix.size()) + 1;
    // Room for the closing quote, and for the indent of the lines after a break.
    const int width = kPageWidth - 1 - startAfterBreak;
    bool firstLine = true;
    size_t start = 0;
    do {
        size_t end = value.find('\n', start);
        end = end == std::string_view::npos ? value.size() : end + 1;
        portion_.clear();
        overrides_.clear();
        for (size_t i = start; i < end;) {
            const char c = value[i];
            if (const char letter = escapeLetter(c); letter != 0 || c == '\\' || c == '"') {
                portion_ += '\\';
                portion_ += letter != 0 ? letter : c;
                overrides_ += static_cast<char>(UC_BREAK_UNDEFINED);
                overrides_ += static_cast<char>(UC_BREAK_PROHIBITED);
                ++i;
                continue;
            }
            const size_t length = std::min(sequenceLength(static_cast<uint8_t>(c)), end - i);
            portion_.append(value.substr(i, length));
            overrides_ += static_cast<char>(UC_BREAK_UNDEFINED);
            overrides_.append(length - 1, static_cast<char>(UC_BREAK_PROHIBITED));
            i += length;
        }
        // Never a break just before the "\n" that ends the portion.
        if (end > start && value[end - 1] == '\n')
            overrides_[portion_.size() - 2] = static_cast<char>(UC_BREAK_PROHIBITED);
        breaks_.resize(portion_.size());
        while (true) {
            const int startColumn = static_cast<int>(prefix.size()) +
                                    (firstLine ? static_cast<int>(name.size()) + 1 : 0) + 1 -
                                    startAfterBreak;
            // No character takes more columns than bytes: a portion shorter in bytes than the
            // room left fits, and has no break to find.
            if (startColumn + static_cast<int>(portion_.size()) < width)
                std::fill(breaks_.begin(), breaks_.end(), static_cast<char>(UC_BREAK_PROHIBITED));
            else if (!portion_.empty())
                ulc_width_linebreaks(portion_.data(), portion_.size(), width, startColumn, 0,
                                     overrides_.data(), "UTF-8", breaks_.data());
            const bool breaks = std::find(breaks_.begin(), breaks_.end(),
                                          static_cast<char>(UC_BREAK_POSSIBLE)) != breaks_.end();
            // A string that goes over lines begins with an empty one.
            if (firstLine && !portion_.empty() &&
                (end < value.size() || startColumn > width || breaks)) {
                out.append(prefix);
                out.append(name);
                out += " \"\"\n";
                firstLine = false;
                continue;
            }
            broke_ = broke_ || breaks;
            break;
        }
        out.append(prefix);
        if (firstLine) {
            out.append(name);
            out += ' ';
            firstLine = false;
        }
        out += '"';
        for (size_t i = 0; i < portion_.size(); ++i) {
            if (breaks_[i] == static_cast<char>(UC_BREAK_POSSIBLE)) {
                out += "\"\n";
                out.append(prefix);
                out += '"';
            }
            out += portion_[i];
        }
        out += "\"\n";
        start = end;
    } while (start < value.size());
}

void PoLayout::header(std::string_view fields, std::string& out) {
    out += "msgid \"\"\n";
    wrap(out, {}, "msgstr", fields);
}

bool PoLayout::message(const PoMessage& message, std::string& out) {
    if (message.obsolete && message.translation.empty())
        return true;
    // The library knows these two flags by the order of its languages, Java's first.
    bool javaFormat = false;
    bool javaPrintf = false;
    for (const std::string& format : message.formats) {
        if (format == "java-format")
            javaFormat = true;
        else if (format == "java-printf-format")
            javaPrintf = true;
        else
            return false;
    }
    if ((message.context && !layable(*message.context)) || !layable(message.id) ||
        !layable(message.translation) || !layable(message.comments) ||
        !layable(message.extractedComments))
        return false;
    for (const std::string& reference : message.references) {
        if (!layable(reference))
            return false;
    }

    const size_t before = out.size();
    out += '\n';
    forEachCommentLine(message.comments, [&](std::string_view line) {
        out += line.empty() ? "#" : "# ";
        out.append(line);
        out += '\n';
    });
    forEachCommentLine(message.extractedComments, [&](std::string_view line) {
        out += line.empty() ? "#." : "#. ";
        out.append(line);
        out += '\n';
    });
    if (!message.references.empty()) {
        // Each file once, without a leading "./", as many to a line as fit the page.
        std::vector<std::string_view> files;
        for (const std::string& reference : message.references) {
            if (std::find(files.begin(), files.end(), reference) == files.end())
                files.emplace_back(reference);
        }
        out += "#:";
        size_t column = 2;
        for (std::string_view file : files) {
            while (file.starts_with("./"))
                file.remove_prefix(2);
            const size_t width = file.size() + 1;
            if (column > 2 && column + width > static_cast<size_t>(kPageWidth)) {
                out += "\n#:";
                column = 2;
            }
            out += ' ';
            out.append(file);
            column += width;
        }
        out += '\n';
    }
    const bool fuzzy = message.fuzzy && !message.translation.empty();
    if (fuzzy || javaFormat || javaPrintf) {
        out += "#,";
        bool first = true;
        for (auto [set, flag] : {std::pair{fuzzy, "fuzzy"},
                                 {javaFormat, "java-format"},
                                 {javaPrintf, "java-printf-format"}}) {
            if (!set)
                continue;
            out += first ? " " : ", ";
            out += flag;
            first = false;
        }
        out += '\n';
    }
    const std::string_view prefix = message.obsolete ? "#~ " : "";
    broke_ = false;
    if (message.context)
        wrap(out, prefix, "msgctxt", *message.context);
    wrap(out, prefix, "msgid", message.id);
    wrap(out, prefix, "msgstr", message.translation);
    // The library keeps a format directive on one line, which only matters where a line broke.
    if (broke_ && (javaFormat || javaPrintf)) {
        out.resize(before);
        return false;
    }
    return true;
}

}  // namespace lexorin
