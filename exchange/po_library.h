// The PO road through gettext's own library, kept beside our reader and layout: it reads and
// words what our reader declines, lays out what our layout leaves to it, and is the reference
// the tests hold both to.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exchange/po_file.h"

namespace lexorin {

/// parsePo through the library alone.
PoCatalog parsePoWithLibrary(std::span<const uint8_t> bytes, const std::string& displayName);

/// formatPo through the library alone.
std::vector<uint8_t> formatPoWithLibrary(const PoCatalog& catalog);

}  // namespace lexorin
