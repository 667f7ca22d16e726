#include "archive/zip_rewrite.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace lexorin {

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64LocatorSize = 20;
constexpr uint16_t kZip64ExtraId = 1;
constexpr uint16_t kUnicodePathExtraId = 0x7075;
constexpr uint16_t kUtf8NameFlag = 0x0800;
constexpr uint16_t kDeflated = 8;
/// Deflate needs a reader of version 2.0.
constexpr uint16_t kDeflateVersion = 20;
constexpr uint32_t kNo32 = 0xFFFFFFFF;
constexpr uint16_t kNo16 = 0xFFFF;

uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t{get16(p)} | uint32_t{get16(p + 2)} << 16;
}
uint64_t get64(const uint8_t* p) {
    return uint64_t{get32(p)} | uint64_t{get32(p + 4)} << 32;
}

void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}
void put64(std::vector<uint8_t>& out, uint64_t value) {
    put32(out, static_cast<uint32_t>(value));
    put32(out, static_cast<uint32_t>(value >> 32));
}
void set(uint8_t* at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// One entry's directory record, and where its local bytes lie.
struct Record {
    std::span<const uint8_t> bytes;  // the whole record: fixed part, name, extra, comment
    uint64_t localOffset = 0;
    uint64_t compressedSize = 0;
    /// Where the record holds the local header's offset, and in how many bytes: its own field,
    /// or the ZIP64 extra field when that one reads 0xFFFFFFFF.
    size_t offsetField = 42;
    size_t offsetWidth = 4;
    /// The local header, data and data descriptor: up to the next entry or the directory.
    uint64_t extent = 0;

    uint16_t nameLength() const { return get16(bytes.data() + 28); }
    uint16_t extraLength() const { return get16(bytes.data() + 30); }
    std::span<const uint8_t> name() const {
        return bytes.subspan(kCentralHeaderSize, nameLength());
    }
    std::span<const uint8_t> extra() const {
        return bytes.subspan(kCentralHeaderSize + nameLength(), extraLength());
    }
    std::span<const uint8_t> comment() const {
        return bytes.subspan(kCentralHeaderSize + nameLength() + extraLength());
    }
};

struct Directory {
    uint64_t offset = 0;
    std::vector<Record> records;
    std::span<const uint8_t> comment;
    bool zip64 = false;
};

/// Reads the ZIP64 extra field of `record` for the values its fixed part marks as not there.
bool readZip64Extra(Record& record, uint64_t uncompressed) {
    uint32_t offset32 = get32(record.bytes.data() + 42);
    uint16_t disk = get16(record.bytes.data() + 34);
    if (uncompressed != kNo32 && record.compressedSize != kNo32 && offset32 != kNo32 &&
        disk != kNo16) {
        return true;
    }
    std::span<const uint8_t> extra = record.extra();
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        uint16_t id = get16(extra.data() + at);
        size_t length = get16(extra.data() + at + 2);
        size_t body = at + 4;
        if (body + length > extra.size())
            break;
        if (id == kZip64ExtraId) {
            size_t cursor = body;
            auto next = [&](uint64_t& value) {
                if (cursor + 8 > body + length)
                    return false;
                value = get64(extra.data() + cursor);
                cursor += 8;
                return true;
            };
            uint64_t unused = 0;
            if (uncompressed == kNo32 && !next(unused))
                return false;
            if (record.compressedSize == kNo32 && !next(record.compressedSize))
                return false;
            if (offset32 == kNo32) {
                record.offsetField = kCentralHeaderSize + record.nameLength() + cursor;
                record.offsetWidth = 8;
                if (!next(record.localOffset))
                    return false;
            }
            return true;
        }
        at = body + length;
    }
    // Only a disk number of 0xFFFF without the field is harmless: there is one disk.
    return uncompressed != kNo32 && record.compressedSize != kNo32 && offset32 != kNo32;
}

/// The directory that the end record at `end` describes; none when it does not read whole or
/// does not hold `expected` entries.
std::optional<Directory> readDirectory(std::span<const uint8_t> archive, size_t end,
                                       uint64_t expected) {
    const uint8_t* data = archive.data();
    Directory directory;
    size_t commentLength = get16(data + end + 20);
    if (end + kEndSize + commentLength > archive.size())
        return std::nullopt;
    directory.comment = archive.subspan(end + kEndSize, commentLength);
    uint64_t count = get16(data + end + 10);
    uint64_t size = get32(data + end + 12);
    directory.offset = get32(data + end + 16);
    uint64_t limit = end;  // the directory ends before the records that describe it
    if (get16(data + end + 4) != 0 && get16(data + end + 4) != kNo16)
        return std::nullopt;  // archives over several disks are not read
    if (end >= kZip64LocatorSize &&
        get32(data + end - kZip64LocatorSize) == kZip64LocatorSignature) {
        size_t locator = end - kZip64LocatorSize;
        uint64_t at = get64(data + locator + 8);
        if (at > locator || locator - at < kZip64EndSize || get32(data + at) != kZip64EndSignature)
            return std::nullopt;
        directory.zip64 = true;
        count = get64(data + at + 32);
        size = get64(data + at + 40);
        directory.offset = get64(data + at + 48);
        limit = at;
    }
    if (directory.offset > limit || size > limit - directory.offset)
        return std::nullopt;
    // Each record takes at least its fixed part: a count the directory cannot hold is damage.
    if (count != expected || count > size / kCentralHeaderSize)
        return std::nullopt;
    directory.records.reserve(count);
    uint64_t at = directory.offset;
    const uint64_t directoryEnd = directory.offset + size;
    for (uint64_t i = 0; i < count; ++i) {
        if (directoryEnd - at < kCentralHeaderSize || get32(data + at) != kCentralSignature)
            return std::nullopt;
        const uint8_t* fixed = data + at;
        uint64_t length = kCentralHeaderSize + uint64_t{get16(fixed + 28)} + get16(fixed + 30) +
                          get16(fixed + 32);
        if (directoryEnd - at < length)
            return std::nullopt;
        Record record;
        record.bytes = archive.subspan(at, length);
        record.compressedSize = get32(fixed + 20);
        record.localOffset = get32(fixed + 42);
        if (!readZip64Extra(record, get32(fixed + 24)))
            return std::nullopt;
        directory.records.push_back(record);
        at += length;
    }
    return directory;
}

/// The entry's name as the zip reader gives it: the UTF-8 name of an Info-ZIP Unicode path field
/// whose check value fits the stored name, else the stored name up to any zero byte.
std::string nameAsRead(const Record& record) {
    std::span<const uint8_t> name = record.name();
    std::span<const uint8_t> extra = record.extra();
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        uint16_t id = get16(extra.data() + at);
        size_t length = get16(extra.data() + at + 2);
        if (at + 4 + length > extra.size())
            break;
        const uint8_t* body = extra.data() + at + 4;
        if (id == kUnicodePathExtraId && length >= 5 && body[0] == 1 &&
            get32(body + 1) == crc32(0, name.data(), static_cast<uInt>(name.size()))) {
            return std::string(body + 5, body + length);
        }
        at += 4 + length;
    }
    std::string stored(name.begin(), name.end());
    return stored.substr(0, stored.find('\0'));
}

/// Finds the end record from the archive's end, as a zip reader does, and the directory it
/// names. The one whose entries carry `names` is the one the zip reader read.
std::optional<Directory> findDirectory(std::span<const uint8_t> archive,
                                       std::span<const std::string> names) {
    if (archive.size() < kEndSize)
        return std::nullopt;
    size_t lowest = archive.size() - kEndSize > 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
    for (size_t end = archive.size() - kEndSize + 1; end-- > lowest;) {
        if (get32(archive.data() + end) != kEndSignature)
            continue;
        std::optional<Directory> directory = readDirectory(archive, end, names.size());
        if (!directory)
            continue;
        bool same = true;
        for (size_t i = 0; i < names.size() && same; ++i)
            same = nameAsRead(directory->records[i]) == names[i];
        if (same)
            return directory;
    }
    return std::nullopt;
}

/// Gives each record its extent; false when an entry's header and data do not fit before the
/// next entry or the directory (entries sharing or overlapping bytes).
bool placeEntries(std::span<const uint8_t> archive, Directory& directory,
                  std::vector<size_t>& order, std::string& error) {
    std::vector<Record>& records = directory.records;
    order.resize(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::ranges::sort(order, {}, [&](size_t i) { return records[i].localOffset; });
    for (size_t k = 0; k < order.size(); ++k) {
        Record& record = records[order[k]];
        uint64_t next = k + 1 < order.size() ? records[order[k + 1]].localOffset : directory.offset;
        auto damaged = [&] {
            error = "the entry " + std::string(record.name().begin(), record.name().end()) +
                    " does not lie whole before the next one";
            return false;
        };
        if (next < record.localOffset || next - record.localOffset < kLocalHeaderSize ||
            next > directory.offset)
            return damaged();
        const uint8_t* local = archive.data() + record.localOffset;
        uint64_t needed = kLocalHeaderSize + uint64_t{get16(local + 26)} + get16(local + 28);
        if (get32(local) != kLocalSignature || next - record.localOffset < needed ||
            next - record.localOffset - needed < record.compressedSize)
            return damaged();
        record.extent = next - record.localOffset;
    }
    return true;
}

/// `extra` without its ZIP64 field: a replaced entry's sizes and offset fit their own fields.
std::vector<uint8_t> withoutZip64(std::span<const uint8_t> extra) {
    std::vector<uint8_t> kept;
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        size_t end = at + 4 + get16(extra.data() + at + 2);
        if (end > extra.size())
            break;
        if (get16(extra.data() + at) != kZip64ExtraId)
            append(kept, extra.subspan(at, end - at));
        at = end;
    }
    append(kept, extra.subspan(at));  // a tail that is no field stays as it was
    return kept;
}

bool deflateRaw(const std::vector<uint8_t>& content, std::vector<uint8_t>& deflated) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    deflated.resize(deflateBound(&stream, static_cast<uLong>(content.size())));
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    int status = deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

/// What a replaced entry's headers hold beside its name, extra fields and comment.
struct NewEntry {
    uint16_t version = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    std::vector<uint8_t> deflated;
};

void putEntryFields(std::vector<uint8_t>& out, const Record& record, const NewEntry& entry) {
    put16(out, entry.version);
    put16(out, entry.flags);
    put16(out, kDeflated);
    append(out, record.bytes.subspan(12, 4));  // time and date as they were
    put32(out, entry.crc);
    put32(out, entry.compressedSize);
    put32(out, entry.size);
}

}  // namespace

std::string rewriteProblem(std::span<const uint8_t> archive, std::span<const std::string> names,
                           std::span<const ZipEntrySums> sums) {
    std::optional<Directory> directory = findDirectory(archive, names);
    bool same = directory && sums.size() == directory->records.size();
    for (size_t i = 0; same && i < sums.size(); ++i) {
        const Record& record = directory->records[i];
        same = get32(record.bytes.data() + 16) == sums[i].crc &&
               record.compressedSize == sums[i].compressedSize;
    }
    if (!same)
        return "the archive's directory cannot be read again";
    std::vector<size_t> order;
    std::string error;
    placeEntries(archive, *directory, order, error);
    return error;
}

bool rewriteZip(std::span<const uint8_t> archive, std::span<const std::string> names,
                std::span<const ZipEntryEdit> edits, std::vector<uint8_t>& out,
                std::string& error) {
    std::optional<Directory> directory = findDirectory(archive, names);
    if (!directory || edits.size() != names.size()) {
        error = "the archive's directory cannot be read again";
        return false;
    }
    std::vector<size_t> order;
    if (!placeEntries(archive, *directory, order, error))
        return false;
    const std::vector<Record>& records = directory->records;

    // The replaced entries, deflated first: the copy below only appends.
    std::vector<std::optional<NewEntry>> replaced(records.size());
    size_t added = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::vector<uint8_t>* content = edits[i].content;
        if (!content || edits[i].drop)
            continue;
        NewEntry& entry = replaced[i].emplace();
        if (content->size() >= kNo32 || !deflateRaw(*content, entry.deflated) ||
            entry.deflated.size() >= kNo32) {
            error = "a class cannot be compressed";
            return false;
        }
        const uint8_t* fixed = records[i].bytes.data();
        entry.version = std::max(get16(fixed + 6), kDeflateVersion);
        entry.flags = get16(fixed + 8) & kUtf8NameFlag;
        entry.crc =
            static_cast<uint32_t>(crc32(0, content->data(), static_cast<uInt>(content->size())));
        entry.compressedSize = static_cast<uint32_t>(entry.deflated.size());
        entry.size = static_cast<uint32_t>(content->size());
        added += entry.deflated.size() + 2 * records[i].bytes.size();
    }

    out.clear();
    out.reserve(archive.size() + added);
    uint64_t firstEntry = order.empty() ? directory->offset : records[order[0]].localOffset;
    append(out, archive.subspan(0, firstEntry));
    std::vector<uint64_t> newOffsets(records.size());
    for (size_t i : order) {
        const Record& record = records[i];
        if (edits[i].drop)
            continue;
        newOffsets[i] = out.size();
        if (!replaced[i]) {
            append(out, archive.subspan(record.localOffset, record.extent));
            continue;
        }
        const NewEntry& entry = *replaced[i];
        const uint8_t* local = archive.data() + record.localOffset;
        std::vector<uint8_t> extra = withoutZip64(archive.subspan(
            record.localOffset + kLocalHeaderSize + get16(local + 26), get16(local + 28)));
        put32(out, kLocalSignature);
        putEntryFields(out, record, entry);
        put16(out, record.nameLength());
        put16(out, static_cast<uint16_t>(extra.size()));
        append(out, record.name());
        append(out, extra);
        append(out, entry.deflated);
    }

    const uint64_t directoryOffset = out.size();
    uint64_t count = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        if (edits[i].drop)
            continue;
        ++count;
        if (!replaced[i]) {
            size_t at = out.size();
            append(out, record.bytes);
            if (record.offsetWidth == 4 && newOffsets[i] >= kNo32) {
                error = "the archive would need ZIP64 offsets";
                return false;
            }
            set(out.data() + at + record.offsetField, newOffsets[i], record.offsetWidth);
            continue;
        }
        if (newOffsets[i] >= kNo32) {
            error = "the archive would need ZIP64 offsets";
            return false;
        }
        const uint8_t* fixed = record.bytes.data();
        std::vector<uint8_t> extra = withoutZip64(record.extra());
        put32(out, kCentralSignature);
        put16(out, get16(fixed + 4));  // made by
        putEntryFields(out, record, *replaced[i]);
        put16(out, record.nameLength());
        put16(out, static_cast<uint16_t>(extra.size()));
        put16(out, static_cast<uint16_t>(record.comment().size()));
        put16(out, 0);                             // disk
        append(out, record.bytes.subspan(36, 6));  // internal and external attributes
        put32(out, static_cast<uint32_t>(newOffsets[i]));
        append(out, record.name());
        append(out, extra);
        append(out, record.comment());
    }
    const uint64_t directorySize = out.size() - directoryOffset;

    bool zip64 =
        directory->zip64 || count >= kNo16 || directoryOffset >= kNo32 || directorySize >= kNo32;
    // A directory whose last bytes happen to spell a ZIP64 locator's signature would be taken
    // for one by a reader: a real one then stands after it.
    zip64 = zip64 || (out.size() >= kZip64LocatorSize &&
                      get32(out.data() + out.size() - kZip64LocatorSize) == kZip64LocatorSignature);
    if (zip64) {
        const uint64_t zip64End = out.size();
        put32(out, kZip64EndSignature);
        put64(out, kZip64EndSize - 12);  // the record's size after this field
        put16(out, 45);                  // made by and needed: version 4.5, ZIP64
        put16(out, 45);
        put32(out, 0);  // this disk, the directory's disk
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, directorySize);
        put64(out, directoryOffset);
        put32(out, kZip64LocatorSignature);
        put32(out, 0);
        put64(out, zip64End);
        put32(out, 1);  // disks
    }
    // Beside ZIP64 records the usual end record holds only markers: readers that look for the
    // ZIP64 records only where they see one (Java 8's) would otherwise take the directory to
    // end where the ZIP64 records begin.
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    put16(out, zip64 ? kNo16 : static_cast<uint16_t>(count));
    put16(out, zip64 ? kNo16 : static_cast<uint16_t>(count));
    put32(out, zip64 ? kNo32 : static_cast<uint32_t>(directorySize));
    put32(out, zip64 ? kNo32 : static_cast<uint32_t>(directoryOffset));
    put16(out, static_cast<uint16_t>(directory->comment.size()));
    append(out, directory->comment);
    return true;
}

}  // namespace lexorin
