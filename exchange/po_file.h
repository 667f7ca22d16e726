// PO files, the exchange format of translation tools, read and written through gettext's own
// library. Texts are UTF-8 in memory whatever the file's charset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lexorin {

/// One message of a PO file.
struct PoMessage {
    /// msgctxt; none for a message without one.
    std::optional<std::string> context;
    std::string id;
    /// msgstr; empty for an untranslated message. For a message with plural forms, the first.
    std::string translation;
    bool fuzzy = false;
    bool obsolete = false;
    /// The message has a msgid_plural.
    bool plural = false;
    /// The file names of its reference comments ("#:").
    std::vector<std::string> references;
    /// Its extracted comments ("#."), each line ending in "\n".
    std::string extractedComments;
    /// Its translator comments ("# "), each line ending in "\n" (without the one blank after
    /// "#" that the file holds).
    std::string comments = {};
    /// The format flags it carries ("java-printf-format", "java-format"), which tell the
    /// checkers (msgfmt -c, the editors) to compare the placeholders.
    std::vector<std::string> formats = {};
};

struct PoCatalog {
    /// The header entry's fields, "Name: value\n" each.
    std::string header;
    /// Every message but the header entry, in file order.
    std::vector<PoMessage> messages;
};

/// PO files larger than this are not read.
inline constexpr size_t kMaxPoFileSize = 256u * 1024 * 1024;

/// Parses the bytes of a PO file. Texts are converted from the charset the header names (UTF-8
/// when it names none). Throws lexorin::Error naming `displayName` and the first problem when
/// the bytes are no valid PO file.
PoCatalog parsePo(std::span<const uint8_t> bytes, const std::string& displayName);

/// The catalog as a PO file, in the library's own layout. Texts must be UTF-8 and hold no U+0000;
/// the header should name that charset.
std::vector<uint8_t> formatPo(const PoCatalog& catalog);

/// Reads a PO file to import without waiting on a FIFO or a device; a file in UTF-16 (after its
/// byte order mark) is read as well. Throws lexorin::Error("Unable to read <path>: <reason>")
/// when it cannot be read, the parse error, or that it holds no messages.
PoCatalog readPoFile(const std::filesystem::path& path);

/// Writes the catalog into a temporary file beside `path` and renames it over `path` once whole.
/// Throws lexorin::Error("Unable to write to <path>: <reason>") when it cannot be written; the
/// file then stays as it was.
void writePoFile(const std::filesystem::path& path, const PoCatalog& catalog);

class OutputFile;

/// Writes a PO file as its messages come, so that a large catalog is never held whole: parts of
/// `partMessages` messages are laid out by the library in turn and written into a temporary file
/// beside `path`, renamed over it by commit(). The bytes are those writePoFile writes for the
/// same messages. Throws lexorin::Error("Unable to write to <path>: <reason>") when the file
/// cannot be made or written; a writer dropped before commit() leaves `path` as it was.
class PoWriter {
  public:
    static constexpr size_t kPartMessages = 4096;
    PoWriter(std::filesystem::path path, std::string header, size_t partMessages = kPartMessages);
    ~PoWriter();
    PoWriter(const PoWriter&) = delete;
    PoWriter& operator=(const PoWriter&) = delete;
    void add(PoMessage message);
    void commit();

  private:
    void writePart();

    std::filesystem::path path_;
    std::string header_;
    size_t partMessages_;
    std::unique_ptr<OutputFile> file_;
    std::vector<PoMessage> part_;
    bool headerWritten_ = false;
    /// How many bytes the header entry alone takes, once a later part needs it.
    std::optional<size_t> headerBytes_;
};

}  // namespace lexorin
