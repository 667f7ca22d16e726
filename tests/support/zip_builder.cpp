/*
 * Writes zip archives field by field, without a zip library, so that tests decide what the headers
 * say. addEntry() appends a local header with its data and returns an item that remembers where it
 * began. Those items then go to addDirectory(), which adds the central records and the end record,
 * so the entries must come first. Everything lands in one byte vector, and its size at that moment
 * serves as the offset of whatever comes next.
 */
#include "tests/support/zip_builder.h"

#include <zlib.h>

namespace lexorin::test {

// Lowest byte first, as zip wants it: put(0x04034b50, 4) appends 50 4B 03 04. Anything above
// `width` bytes is cut off.
void ZipBuilder::put(uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ZipBuilder::text(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

ZipItem ZipBuilder::addEntry(const std::string& name, const std::vector<uint8_t>& content,
                             bool deflate, const std::vector<uint8_t>& extra) {
    ZipItem item;
    item.name = name;
    item.method = deflate ? 8 : 0;
    item.crc = static_cast<uint32_t>(crc32_z(0, content.data(), content.size()));
    item.size = content.size();
    // Taken before the header is written, so it points at the local header and not at the data.
    item.offset = bytes.size();
    item.extra = extra;
    std::vector<uint8_t> data = deflate ? deflated(content) : content;
    item.compressedSize = data.size();
    addLocal(item, data);
    return item;
}

// The sizes and the CRC come from the item and not from `data`, so a test can make the header
// disagree with the bytes after it.
void ZipBuilder::addLocal(const ZipItem& item, const std::vector<uint8_t>& data) {
    put(0x04034b50, 4), put(20, 2), put(item.flags, 2), put(item.method, 2), put(0, 4);
    put(item.crc, 4), put(item.compressedSize, 4), put(item.size, 4), put(item.name.size(), 2);
    put(item.extra.size(), 2), text(item.name);
    bytes.insert(bytes.end(), item.extra.begin(), item.extra.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
}

// Offsets are stored relative to offsetBase: with 100 foreign bytes in front and a base of 100, an
// entry at byte 100 is recorded at 0.
ZipDirectorySpan ZipBuilder::addRecords(const std::vector<ZipItem>& items, uint64_t offsetBase) {
    ZipDirectorySpan directory{items.size(), 0, bytes.size() - offsetBase};
    size_t start = bytes.size();
    for (const ZipItem& item : items) {
        put(0x02014b50, 4), put(20, 2), put(20, 2), put(item.flags, 2), put(item.method, 2);
        put(0, 4), put(item.crc, 4), put(item.compressedSize, 4), put(item.size, 4);
        put(item.name.size(), 2), put(item.extra.size(), 2), put(0, 2), put(0, 2), put(0, 2);
        put(0, 4), put(item.offset - offsetBase, 4), text(item.name);
        bytes.insert(bytes.end(), item.extra.begin(), item.extra.end());
    }
    directory.size = bytes.size() - start;
    return directory;
}

// Writes only the length of the comment; its bytes must follow, as in addDirectory(). The count
// goes out twice, for this disk and for the whole archive.
void ZipBuilder::addEnd(const ZipDirectorySpan& directory, size_t commentLength) {
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(directory.count, 2), put(directory.count, 2);
    put(directory.size, 4), put(directory.offset, 4), put(commentLength, 2);
}

void ZipBuilder::addDirectory(const std::vector<ZipItem>& items, std::string_view comment,
                              uint64_t offsetBase) {
    addEnd(addRecords(items, offsetBase), comment.size());
    text(comment);
}

std::vector<uint8_t> storedZip(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    ZipBuilder zip;
    std::vector<ZipItem> items;
    for (const auto& [name, content] : files)
        items.push_back(zip.addEntry(name, content));
    zip.addDirectory(items);
    return zip.bytes;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& content) {
    z_stream stream{};
    // Negative window bits give a raw deflate stream without the zlib header and checksum, the
    // form in which zip entries hold it.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // The bound leaves room for the worst case, so a single deflate() call with Z_FINISH can end
    // the stream.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(content.size())));
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace lexorin::test
