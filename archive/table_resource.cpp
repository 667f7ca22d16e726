// Tables written with DataOutputStream.writeUTF: records of a two-byte big-endian length and
// modified UTF-8, perhaps after a two- or four-byte count of them.
#include <algorithm>

#include "archive/resource_formats.h"
#include "classfile/cp_info.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// A record's length field holds no more.
constexpr size_t kMaxRecordBytes = 65535;
// A table may hold a few control characters (formatting marks some games embed), no more than
// one in this many characters.
constexpr size_t kControlShare = 16;

bool isControl(char16_t unit) {
    return (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') ||
           (unit >= 0x7F && unit <= 0x9F);
}

class TableFormat final : public ResourceFormat {
  public:
    explicit TableFormat(size_t countBytes) : countBytes_(countBytes) {}
    ResourceKind kind() const override { return ResourceKind::Table; }
    size_t countBytes() const override { return countBytes_; }
    std::string text(std::string_view bytes) const override { return std::string(bytes); }
    std::optional<std::string> encoded(std::u16string_view units, size_t position,
                                       const std::function<size_t()>& /*lineNumber*/,
                                       bool /*asUtf8*/, Problem& reason) const override {
        std::string record = lineTextFromUtf16(units);
        if (record.size() > kMaxRecordBytes) {
            reason = Problem(ProblemId::TableRecordTooLong,
                             {std::to_string(position), std::to_string(record.size())});
            return std::nullopt;
        }
        return record;
    }
    size_t lengthBytes() const override { return 2; }
    void writeLength(std::vector<uint8_t>& out, size_t length) const override {
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
    }

  private:
    size_t countBytes_;
};

// The records after a count of `countBytes` bytes, when they end exactly at the entry's end and
// each reads as readUTF reads it.
std::optional<std::vector<TextSpan>> readRecords(std::span<const uint8_t> bytes,
                                                 size_t countBytes) {
    const size_t size = bytes.size();
    if (size < countBytes + 2)
        return std::nullopt;
    uint64_t count = 0;
    for (size_t i = 0; i < countBytes; ++i)
        count = count << 8 | bytes[i];
    // Every record takes two bytes at least, so a count beyond that is no count.
    if (countBytes > 0 && count > (size - countBytes) / 2)
        return std::nullopt;
    // The records must end exactly at the entry's end before any is kept.
    size_t records = 0;
    size_t at = countBytes;
    size_t texts = 0;
    while (at + 2 <= size) {
        size_t length = size_t{bytes[at]} << 8 | bytes[at + 1];
        at += 2;
        if (length > size - at)
            return std::nullopt;
        at += length;
        ++records;
        texts += length > 0;
    }
    if (at != size || (countBytes > 0 && records != count) || !holdsTexts(size, texts))
        return std::nullopt;
    std::vector<TextSpan> spans;
    spans.reserve(texts);
    size_t characters = 0;
    size_t controls = 0;
    std::u16string units;
    for (at = countBytes; at < size;) {
        size_t length = size_t{bytes[at]} << 8 | bytes[at + 1];
        at += 2;
        const TextSpan span{static_cast<uint32_t>(at), static_cast<uint32_t>(length)};
        at += length;
        if (length == 0)
            continue;
        // readUTF refuses what is no modified UTF-8; writeUTF never writes a zero byte.
        std::string_view record = resource_bytes::view(bytes, span);
        if (record.find('\0') != record.npos || !decodeModifiedUtf8(record, units))
            return std::nullopt;
        characters += units.size();
        controls += static_cast<size_t>(std::ranges::count_if(units, isControl));
        spans.push_back(span);
    }
    if (controls * kControlShare > characters)
        return std::nullopt;
    return spans;
}

}  // namespace

FormatVerdict readTableResource(std::string_view /*entryName*/, std::span<const uint8_t> bytes) {
    // A table's lengths hold zero bytes no text file has, so a table never competes with the
    // other formats; a count that equals the records found is the stronger reading, so it is
    // tried first.
    for (size_t countBytes : {4u, 2u, 0u}) {
        if (std::optional<std::vector<TextSpan>> spans = readRecords(bytes, countBytes))
            return {FormatReading{std::make_shared<TableFormat>(countBytes), std::move(*spans)}};
    }
    return {};
}

}  // namespace lexorin
