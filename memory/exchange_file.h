// Reading a file another workbench wrote (TMX, TBX, CSV): whole, never waiting on a FIFO or a
// device, and only up to a size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lexorin {

/// The file's bytes. Throws lexorin::Error "Unable to read <path>" (with ": not a regular file"
/// for one that is not), or "<path>: larger than 256 MiB, not read" past `most` bytes.
std::string readExchangeFile(const std::filesystem::path& path, uint64_t most);

}  // namespace lexorin
