// The program's ANSI code page, Windows-1251, and its conversions to and from Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexorin {

/// Each byte to its UTF-16 code unit; the undefined byte 0x98 maps to U+0098 so no byte is lost.
std::u16string ansiToUtf16(std::string_view ansi);

/// Each code unit to its Windows-1251 byte. A character the code page lacks becomes "?", a
/// surrogate pair as a whole included; U+0000 stays a zero byte inside the text.
std::string utf16ToAnsi(std::u16string_view text);

/// Appends one UTF-16 code unit in UTF-8, a surrogate on its own as three bytes.
void appendUtf8(std::string& out, char16_t unit);

/// For terminals, file names and the window: Windows-1251 to standard UTF-8.
std::string ansiToUtf8(std::string_view ansi);

/// Standard UTF-8 to Windows-1251; characters the code page lacks and malformed bytes become "?".
std::string utf8ToAnsi(std::string_view utf8);

/// Standard UTF-8 to Windows-1251 when every character has its byte there; none when one lacks
/// it or the bytes are malformed.
std::optional<std::string> utf8ToAnsiExact(std::string_view utf8);

}  // namespace lexorin
