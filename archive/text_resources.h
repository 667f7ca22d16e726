// Texts a game keeps in its archive outside its classes: tables written with
// DataOutputStream.writeUTF, .properties files, and files of lines. Each is recognised by its
// content, conservatively, and written back in its own form with only the translated texts
// changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"

namespace lexorin {

/// The form of a text resource.
enum class ResourceKind {
    /// Records of a two-byte big-endian length and modified UTF-8, as writeUTF leaves them,
    /// perhaps after a two- or four-byte count of them.
    Table,
    /// A java.util.Properties file: ISO-8859-1 with \uXXXX escapes; its values are the texts.
    Properties,
    /// A file of lines; each line holding more than blanks is a text.
    Lines,
    /// The texts a phone shows of the game outside it: attributes of the archive's manifest
    /// (see phone_texts.h).
    PhoneTexts,
};

/// How a file of lines is encoded.
enum class LinesEncoding { Ascii, Utf8, Windows1251 };

/// One translated text a resource could not take, and why (UTF-8).
struct ResourceRefusal {
    size_t position = 0;
    Problem reason;
};

/// What a rewrite of a resource made.
struct ResourceRewrite {
    std::vector<uint8_t> bytes;
    /// Positions whose text the new bytes hold in place of the resource's own.
    std::vector<size_t> applied;
    std::vector<ResourceRefusal> refused;
};

class ResourceFormat;

/// Where one text lies in a resource's bytes: for a table, the record's bytes after its length;
/// for properties, the value up to the end of its logical line; for lines, the line without its
/// end.
struct TextSpan {
    uint32_t offset = 0;
    uint32_t length = 0;
};

/// One recognised text resource: its bytes, its format (see resource_formats.h) and where its
/// texts lie in the bytes.
class TextResource {
  public:
    /// Whether an entry so named may be a text resource at all: not a class, nothing under
    /// META-INF/ (the manifest and signatures are the archive's, not the game's). Asked before
    /// the entry is inflated.
    static bool mayBeResource(std::string_view entryName);
    /// The resource `bytes` hold, when they are one: never for an entry under META-INF/ or a
    /// class, never for bytes that look binary. Each format is tried in turn; `entryName` only
    /// decides whether a file of properties may be one (its name must end in ".properties").
    static std::optional<TextResource> recognise(std::string_view entryName,
                                                 std::vector<uint8_t> bytes);

    ResourceKind kind() const;
    /// For a table: the bytes of its count (0, 2 or 4).
    size_t countBytes() const;
    /// For a file of lines.
    LinesEncoding encoding() const;
    /// Whether a file of lines begins with a UTF-8 byte-order mark.
    bool hasByteOrderMark() const;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    size_t textCount() const { return spans_.size(); }
    /// Text `position` as a line text (the class file's modified UTF-8).
    std::string text(size_t position) const;
    /// The file's line (from 1) on which text `position` begins.
    size_t lineNumber(size_t position) const;
    /// For the phone's texts: the attribute text `position` is of ("MIDlet-Name", "MIDlet-2");
    /// empty for the other kinds.
    std::string attributeOf(size_t position) const;

    /// Gives the text to store for a position, none where the resource keeps its own.
    using TextSource = std::function<std::optional<std::string>(size_t position)>;
    /// The resource's bytes with each text `source` gives (a line text) in its own form: a
    /// table record with its new length (refused beyond 65,535 bytes), a properties value
    /// escaped where ISO-8859-1 lacks a character, a line in the file's encoding (refused when
    /// it cannot carry the text or the text holds a line break). With `asUtf8`, a file of lines
    /// is written whole in UTF-8 instead. Every other byte stays as it was.
    ResourceRewrite rewrite(const TextSource& source, bool asUtf8 = false) const;
    /// Why a rewrite would refuse `text` (a line text) for `position`, as it says it; empty when
    /// the resource can take it.
    std::optional<Problem> refusalOf(size_t position, std::string_view text, bool asUtf8) const;

    TextResource(const TextResource&);
    TextResource(TextResource&&) noexcept;
    TextResource& operator=(const TextResource&);
    TextResource& operator=(TextResource&&) noexcept;
    ~TextResource();

  private:
    TextResource();
    std::string_view spanBytes(size_t position) const;

    std::vector<uint8_t> bytes_;
    /// Shared between copies: a format does not change once the resource is read.
    std::shared_ptr<const ResourceFormat> format_;
    std::vector<TextSpan> spans_;
};

/// Whether `choice` (the `encoding` key of an entry's section in the side file) asks for the
/// entry to be written in UTF-8.
bool choosesUtf8(std::string_view choice);

}  // namespace lexorin
