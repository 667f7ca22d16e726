// A PO reader of our own for the files translation tools write. gettext's library converts every
// character of the file through iconv on its own to find where it ends, which costs as much as all
// of msgfmt; this reader checks the UTF-8 once per line instead. It reads the usual subset of the
// syntax exactly as the library does and declines everything else (another charset, escapes
// beyond C's usual ones, a syntax error, two messages of one key, a layout it has not been shown
// to read alike): the library then reads the file and words what is wrong as it always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/po_file.h"

namespace lexorin {

/// Which parts of each message a read fills. An import needs neither the references nor the
/// extracted comments; leaving them out keeps the read of a large file small.
struct PoReadParts {
    bool references = true;
    bool extractedComments = true;
};

/// Reads a PO file line by line and gives each message as it ends. The header entry is kept
/// apart (header()). Once it declines, it stays declined and gives nothing more.
class PoReader {
  public:
    using Sink = std::function<void(PoMessage&&)>;
    PoReader(PoReadParts parts, Sink sink);
    ~PoReader();
    PoReader(const PoReader&) = delete;
    PoReader& operator=(const PoReader&) = delete;

    /// One line of the file without its "\n"; false once the reader has declined.
    bool line(std::string_view text);
    /// After the last line: false when the reader declines the file as a whole (the charset its
    /// header names, two messages of one key).
    bool finish();
    bool declined() const { return declined_; }
    /// The first header entry's msgstr; empty when there is none.
    const std::string& header() const { return header_; }
    /// Messages given so far, the header entry left out.
    size_t messages() const { return messages_; }

  private:
    struct Pending;
    bool decline();
    bool keywordLine(std::string_view rest, bool obsolete, bool previous);
    bool comment(std::string_view text);
    bool endMessage();

    PoReadParts parts_;
    Sink sink_;
    std::unique_ptr<Pending> pending_;
    std::string header_;
    bool headerSeen_ = false;
    bool declined_ = false;
    bool firstLine_ = true;
    size_t messages_ = 0;
    /// A hash of every message's key, to find two of one key at the end.
    std::vector<uint64_t> keys_;
};

/// Reads the whole PO file in `bytes` with PoReader; none when it declines.
std::optional<PoCatalog> readPoQuickly(std::span<const uint8_t> bytes, PoReadParts parts = {});

}  // namespace lexorin
