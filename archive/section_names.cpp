#include "archive/section_names.h"

#include <unordered_set>

#include "platform/ansi_code_page.h"
#include "platform/profile_ini.h"

namespace lexorin {

namespace {

void appendEscaped(std::string& out, std::string_view utf8) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : utf8) {
        auto b = static_cast<uint8_t>(c);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
}

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when malformed.
size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
    auto b = static_cast<uint8_t>(text[0]);
    size_t length = b < 0x80                ? 1
                    : b >= 0xC2 && b < 0xE0 ? 2
                    : b >= 0xE0 && b < 0xF0 ? 3
                    : b >= 0xF0 && b < 0xF5 ? 4
                                            : 0;
    if (length == 0 || length > text.size())
        return 0;
    codePoint = length == 1 ? b : b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kLeast[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string escapedName(std::string_view path) {
    std::string name;
    name.reserve(path.size());
    size_t i = 0;
    while (i < path.size()) {
        // Printable ASCII is its own Windows-1251: the common case, kept to byte work.
        if (const auto byte = static_cast<uint8_t>(path[i]); byte > 0x20 && byte < 0x7F &&
                                                             byte != '%' && byte != '#' &&
                                                             byte != '=' && byte != ']') {
            name += path[i];
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        size_t length = decodeUtf8(path.substr(i), codePoint);
        if (length == 0) {
            appendEscaped(name, path.substr(i, 1));
            ++i;
            continue;
        }
        std::string_view bytes = path.substr(i, length);
        bool outer = i == 0 || i + length == path.size();
        bool plain = codePoint >= 0x20 && codePoint != 0x7F && codePoint != '%' &&
                     codePoint != '#' && codePoint != '=' && codePoint != ']' &&
                     !(outer && codePoint == ' ');
        std::string ansi;
        if (plain && codePoint < 0x10000) {
            ansi = utf16ToAnsi(std::u16string(1, static_cast<char16_t>(codePoint)));
            plain = ansi != "?" || codePoint == '?';
        } else {
            plain = false;
        }
        if (plain) {
            name += ansi;
        } else {
            appendEscaped(name, bytes);
        }
        i += length;
    }
    return name;
}

}  // namespace

std::vector<std::string> archiveSectionNames(const std::vector<std::string>& entryPaths) {
    std::vector<std::string> names;
    names.reserve(entryPaths.size());
    std::unordered_set<std::string> taken;
    for (const std::string& path : entryPaths) {
        std::string name = escapedName(path);
        if (!taken.insert(foldProfileName(name)).second) {
            for (size_t suffix = 2;; ++suffix) {
                std::string candidate = name + "#" + std::to_string(suffix);
                if (taken.insert(foldProfileName(candidate)).second) {
                    name = std::move(candidate);
                    break;
                }
            }
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace lexorin
