// PO messages laid out as gettext's library writes them, without the library: its writer converts
// each character through iconv on its own and opens a converter for every string, which costs
// more than msgfmt's whole read of the file. Lines are broken by libunistring, as the library
// breaks them, so the bytes are the library's; the one thing left to it is a message with a
// format flag whose strings wrap, as the library also keeps each format directive on one line.
#pragma once

#include <string>
#include <string_view>

#include "exchange/po_file.h"

namespace lexorin {

/// Whether PoLayout lays out messages under this header: it names UTF-8.
bool poLayoutTakes(std::string_view header);

/// Lays out entries into a string, reusing its buffers from one to the next.
class PoLayout {
  public:
    /// The header entry, first in the file.
    void header(std::string_view fields, std::string& out);
    /// A message after the header or another message: a blank line, then the message; nothing
    /// for an obsolete message without a translation, as the library leaves such out. False,
    /// with `out` as it was, when only the library lays it out exactly.
    bool message(const PoMessage& message, std::string& out);

  private:
    void wrap(std::string& out, std::string_view prefix, std::string_view name,
              std::string_view value);

    std::string portion_;
    std::string overrides_;
    std::string breaks_;
    /// Whether a string of the message so far was broken over lines.
    bool broke_ = false;
};

}  // namespace lexorin
