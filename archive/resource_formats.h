// The formats a text resource may have, one class each, behind one recogniser (TextResource::
// recognise): a new format is a class here and a line in the recogniser's list. A format knows
// where its texts lie in an entry's bytes, how it reads them and how it writes a new text in its
// own form; TextResource keeps the bytes and puts the pieces together.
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

#include "archive/text_resources.h"
#include "platform/problem.h"

namespace lexorin {

class ResourceFormat {
  public:
    virtual ~ResourceFormat() = default;
    virtual ResourceKind kind() const = 0;
    /// For a table: the bytes of its count (0, 2 or 4).
    virtual size_t countBytes() const { return 0; }
    /// For a file of lines.
    virtual LinesEncoding encoding() const { return LinesEncoding::Ascii; }
    virtual bool hasByteOrderMark() const { return false; }

    /// The text `bytes` (one span) hold, as a line text.
    virtual std::string text(std::string_view bytes) const = 0;
    /// `units` in the format's own form; none, with `reason`, when that form cannot take them.
    /// `lineNumber` gives the file's line of the text, for the reason.
    virtual std::optional<std::string> encoded(std::u16string_view units, size_t position,
                                               const std::function<size_t()>& lineNumber,
                                               bool asUtf8, Problem& reason) const = 0;
    /// How many bytes before a span hold its length (a table record's two), written anew with
    /// each new text.
    virtual size_t lengthBytes() const { return 0; }
    virtual void writeLength(std::vector<uint8_t>& /*out*/, size_t /*length*/) const {}
    /// Whether the whole resource is written anew when it is to be written in UTF-8: its own
    /// texts too (a file of lines in Windows-1251).
    virtual bool recodesForUtf8() const { return false; }
    /// For the phone's texts: the attribute text `position` is of.
    virtual std::string attributeOf(size_t /*position*/) const { return {}; }
};

/// A format's reading of an entry: the format found and where the texts lie.
struct FormatReading {
    std::shared_ptr<const ResourceFormat> format;
    std::vector<TextSpan> spans;
};

/// What a format makes of an entry: its reading; or none, and then whether the entry may still
/// be of a later format in the recogniser's list.
struct FormatVerdict {
    std::optional<FormatReading> reading;
    bool othersMayTry = true;
};

using FormatReader = FormatVerdict (*)(std::string_view entryName, std::span<const uint8_t> bytes);

/// Records written with DataOutputStream.writeUTF, perhaps after a count of them.
FormatVerdict readTableResource(std::string_view entryName, std::span<const uint8_t> bytes);
/// A java.util.Properties file; only an entry named ".properties" is read so, and one so named
/// is no other format.
FormatVerdict readPropertiesResource(std::string_view entryName, std::span<const uint8_t> bytes);
/// A file of lines in ASCII, UTF-8 or Windows-1251.
FormatVerdict readLinesResource(std::string_view entryName, std::span<const uint8_t> bytes);
/// The phone's texts in an archive's manifest (see phone_texts.h); only the manifest's entry is
/// read so.
FormatVerdict readPhoneTextsResource(std::string_view entryName, std::span<const uint8_t> bytes);

/// No more texts than a class may hold: a game splits its texts long before, and the list of one
/// entry stays one modest allocation.
inline constexpr size_t kMaxEntryTexts = 65535;

/// Whether `texts` texts in `bytes` bytes are worth offering: some text, and not so many short
/// ones that the entry is more likely data (a map of digits) than words.
bool holdsTexts(size_t bytes, size_t texts);

/// Shared by the formats' readers.
namespace resource_bytes {
inline bool isBlank(uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\f';
}
inline bool isLineEnd(uint8_t byte) {
    return byte == '\r' || byte == '\n';
}
/// Bytes no text file holds: controls other than tab, line ends and form feed.
inline bool isBinaryByte(uint8_t byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') ||
           byte == 0x7F;
}
inline std::string_view view(std::span<const uint8_t> bytes, TextSpan span) {
    return {reinterpret_cast<const char*>(bytes.data()) + span.offset, span.length};
}
}  // namespace resource_bytes

}  // namespace lexorin
