// Case folding of ASCII letters alone, for names whose case does not count: file extensions,
// archive entries such as META-INF/, and the attribute names of a .jad. Other bytes, UTF-8
// sequences included, stay as they are.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace lexorin {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline std::string asciiLowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), asciiLower);
    return out;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

constexpr bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           equalsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

constexpr bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           equalsIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

}  // namespace lexorin
