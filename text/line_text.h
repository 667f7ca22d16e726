// Line texts: the original and the translation of a line, held as the class file holds them.
//
// A class stores its texts in its own form of UTF-8 ("modified UTF-8"): each UTF-16 code unit on
// its own, so a supplementary character is two three-byte surrogates and U+0000 is C0 80. Lines
// keep exactly those bytes, so every character a class may hold (a lone surrogate, or bytes that
// are no UTF-8 at all, included) survives untouched, and a translation is stored as it was typed.
// The conversions below meet the forms the rest of the world speaks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexorin {

/// The code units of a line text. Standard UTF-8's four-byte form (messages and file names use it)
/// reads as its surrogate pair; any other byte that starts no sequence reads as U+FFFD, so a
/// malformed text still shows and nothing reads past its end.
std::u16string utf16FromLineText(std::string_view text);

/// The line text of `units`: each code unit encoded on its own, U+0000 as C0 80.
std::string lineTextFromUtf16(std::u16string_view units);

/// Standard UTF-8: surrogate pairs joined into one character, U+0000 a zero byte, a lone surrogate
/// or malformed byte as U+FFFD. For PO files and anything else that insists on valid UTF-8.
std::string utf8FromLineText(std::string_view text);

/// As utf8FromLineText, but a lone surrogate keeps its three bytes (ED A0 80 to ED BF BF) and a
/// malformed byte stays as it is, for output that shows them as escapes.
std::string looseUtf8FromLineText(std::string_view text);

/// The line text of valid standard UTF-8; none when the bytes are not (a surrogate, an overlong
/// form or a stray byte included).
std::optional<std::string> lineTextFromUtf8(std::string_view utf8);

/// Whether `bytes` are valid standard UTF-8.
bool isValidUtf8(std::string_view bytes);

/// Windows-1251, as the described side file keeps a text: a character the code page lacks
/// becomes "?", a surrogate pair as a whole; U+0000 stays a zero byte.
std::string ansiFromLineText(std::string_view text);

/// The line text of a Windows-1251 text.
std::string lineTextFromAnsi(std::string_view ansi);

/// Whether every character of `text` has its byte in Windows-1251, so that ansiFromLineText gives
/// it back exactly.
bool fitsAnsi(std::string_view text);

/// Characters as a person sees them: extended grapheme clusters (a CR LF, a letter with its
/// combining marks, an emoji sequence each count as one).
size_t graphemeCount(std::string_view text);

/// `text` with its case folded (full Unicode case folding), for matching without regard to case.
std::string foldCase(std::string_view text);

}  // namespace lexorin
