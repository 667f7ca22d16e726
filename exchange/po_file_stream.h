// A PO file to import, read as a stream as often as the import asks, so that a large file is
// never held in memory: neither its bytes nor its catalog.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "exchange/po_file.h"

namespace lexorin {

/// Messages given one by one in file order, the header entry left out. A read returns false when
/// it gave only part of them before it had to read the file otherwise; the next read then gives
/// them all. Every whole read gives the same messages.
using PoMessageSource = std::function<bool(const std::function<void(const PoMessage&)>&)>;

/// Reads a PO file as readPoFile does, in parts of 1 MiB through PoReader, and through the library
/// (holding the catalog) when our reader declines the file or it is in UTF-16. The messages leave
/// out their references and extracted comments, which an import has no use for.
class PoFileStream {
  public:
    /// Opens the file; throws lexorin::Error as readPoFile does when it cannot be read.
    explicit PoFileStream(std::filesystem::path path);
    ~PoFileStream();
    PoFileStream(const PoFileStream&) = delete;
    PoFileStream& operator=(const PoFileStream&) = delete;

    /// One read of the file (see PoMessageSource). Throws as readPoFile does: the parse error, or
    /// that the file holds no messages; and "Unable to read" when it changed between two reads.
    bool read(const std::function<void(const PoMessage&)>& sink);

  private:
    bool stream(const std::function<void(const PoMessage&)>& sink);

    std::filesystem::path path_;
    int fd_ = -1;
    uint64_t size_ = 0;
    /// Messages of a whole read, to find a file that changed between reads.
    std::optional<size_t> messages_;
    /// The library's catalog, once our reader has declined the file.
    std::optional<PoCatalog> catalog_;
};

}  // namespace lexorin
