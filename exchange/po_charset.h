// The charset a PO file's header names, as both of its readers take it.
#pragma once

#include <string>
#include <string_view>

namespace lexorin {

/// The charset the header's Content-Type names; UTF-8 when it names none or keeps the template's
/// placeholder.
std::string poDeclaredCharset(std::string_view header);

/// Whether the header leaves the file in UTF-8 (any case of the name).
bool poCharsetIsUtf8(std::string_view header);

}  // namespace lexorin
