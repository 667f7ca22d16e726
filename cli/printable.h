// Text for one line of a terminal: what the commands print of a class's texts and of entry paths.
#pragma once

#include <string>
#include <string_view>

namespace lexorin::cli {

/// `text` with its control characters spelled out, so that it stays on one line and nothing in
/// it acts on the terminal: backslash, CR, LF, tab and U+0000 as `\\`, `\r`, `\n`, `\t` and `\0`;
/// every other byte below 0x20, and 0x7F, as `\x01`...`\x1f`, `\x7f`. Other bytes stay as they
/// are (UTF-8 passes whole).
std::string printableText(std::string_view text);

}  // namespace lexorin::cli
