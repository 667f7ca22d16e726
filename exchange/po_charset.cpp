/*
 * Reads the charset from a PO header's Content-Type field, taking UTF-8 when none is named.
 */
#include "exchange/po_charset.h"

#include <gettext-po.h>

#include <cstdlib>

namespace lexorin {

std::string poDeclaredCharset(std::string_view header) {
    std::string charset;
    const std::string text(header);
    // The returned string is allocated by the library and must be freed here; null means no such
    // field.
    if (char* contentType = po_header_field(text.c_str(), "Content-Type")) {
        std::string value = contentType;
        std::free(contentType);
        size_t at = value.find("charset=");
        if (at != std::string::npos) {
            at += 8;
            size_t end = value.find_first_of("; \t", at);
            charset = value.substr(at, end == std::string::npos ? end : end - at);
        }
    }
    if (charset.empty() || charset == "CHARSET")
        charset = "UTF-8";
    return charset;
}

bool poCharsetIsUtf8(std::string_view header) {
    std::string charset = poDeclaredCharset(header);
    // Only ASCII letters are raised, whatever the locale, so `utf-8` matches too.
    for (char& c : charset)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return charset == "UTF-8";
}

}  // namespace lexorin
