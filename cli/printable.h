// Every name and text lexorin-cli prints goes through here, so that one entry is always one line
// and nothing printed can move the cursor, recolour the terminal or reorder what it shows.
#pragma once

#include <string>
#include <string_view>

namespace lexorin::cli {

/// `text` (UTF-8; bytes that are no UTF-8 are taken one by one) with the characters a terminal
/// would act on written as escapes: backslash as `\\`; CR, LF, tab and U+0000 as `\r`, `\n`,
/// `\t`, `\0`; other C0 controls and DEL as `\x1b`; C1 controls (U+0080 to U+009F) and the
/// bidirectional overrides and isolates (U+202A to U+202E, U+2066 to U+2069) as `\u0085`; a byte
/// that is no UTF-8 as `\xff`.
std::string printable(std::string_view text);

}  // namespace lexorin::cli
