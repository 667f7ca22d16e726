#include "archive/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "archive/deflate_head.h"
#include "archive/zip_format.h"

namespace lexorin {

namespace {

using namespace zip;

constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kUnicodePathExtraId = 0x7075;
constexpr uint16_t kEncryptedFlag = 0x0001;
constexpr uint16_t kDescriptorFlag = 0x0008;
constexpr uint8_t kClassMagic[] = {0xCA, 0xFE, 0xBA, 0xBE};

/// Reads the ZIP64 extra field of `record` for the values its fixed part marks as not there;
/// `localOffset` is the offset as the directory states it.
bool readZip64Extra(ZipRecord& record, uint64_t& localOffset) {
    const uint8_t* fixed = record.bytes.data();
    bool sizeThere = zipGet32(fixed + 24) != kNo32;
    bool compressedThere = zipGet32(fixed + 20) != kNo32;
    bool offsetThere = zipGet32(fixed + 42) != kNo32;
    if (sizeThere && compressedThere && offsetThere)
        return true;  // a disk number of 0xFFFF alone is harmless: there is one disk
    std::span<const uint8_t> extra = record.extra();
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        uint16_t id = zipGet16(extra.data() + at);
        size_t length = zipGet16(extra.data() + at + 2);
        size_t body = at + 4;
        if (body + length > extra.size())
            break;
        if (id == kZip64ExtraId) {
            size_t cursor = body;
            auto next = [&](uint64_t& value) {
                if (cursor + 8 > body + length)
                    return false;
                value = zipGet64(extra.data() + cursor);
                cursor += 8;
                return true;
            };
            if (!sizeThere && !next(record.size))
                return false;
            if (!compressedThere && !next(record.compressedSize))
                return false;
            if (!offsetThere) {
                record.offsetField = kCentralHeaderSize + record.nameLength() + cursor;
                record.offsetWidth = 8;
                if (!next(localOffset))
                    return false;
            }
            return true;
        }
        at = body + length;
    }
    return false;
}

/// The entry's name: the UTF-8 name of its first Info-ZIP Unicode path field when that one's
/// check value fits the stored name (a field that no longer fits is stale, as other readers take
/// it), else the stored name.
std::string nameOf(const ZipRecord& record) {
    std::span<const uint8_t> name = record.storedName();
    std::span<const uint8_t> extra = record.extra();
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        uint16_t id = zipGet16(extra.data() + at);
        size_t length = zipGet16(extra.data() + at + 2);
        if (at + 4 + length > extra.size())
            break;
        const uint8_t* body = extra.data() + at + 4;
        if (id == kUnicodePathExtraId) {
            if (length >= 5 && body[0] == 1 &&
                zipGet32(body + 1) == crc32_z(0, name.data(), name.size()))
                return std::string(body + 5, body + length);
            break;
        }
        at += 4 + length;
    }
    return std::string(name.begin(), name.end());
}

/// Walks the records of a directory of `size` bytes at `directory.offset`, handing each to
/// `take` without its name; false as soon as one does not read whole.
template <class Take>
bool walkRecords(std::span<const uint8_t> archive, const ZipDirectory& directory, uint64_t size,
                 Take take) {
    const uint8_t* data = archive.data();
    uint64_t at = directory.offset;
    const uint64_t stop = directory.offset + size;
    while (at < stop) {
        if (stop - at < kCentralHeaderSize || zipGet32(data + at) != kCentralSignature)
            return false;
        const uint8_t* fixed = data + at;
        uint64_t length = kCentralHeaderSize + uint64_t{zipGet16(fixed + 28)} +
                          zipGet16(fixed + 30) + zipGet16(fixed + 32);
        if (stop - at < length)
            return false;
        ZipRecord record;
        record.bytes = archive.subspan(at, length);
        record.flags = zipGet16(fixed + 8);
        record.method = zipGet16(fixed + 10);
        record.crc = zipGet32(fixed + 16);
        record.compressedSize = zipGet32(fixed + 20);
        record.size = zipGet32(fixed + 24);
        uint64_t localOffset = zipGet32(fixed + 42);
        if (!readZip64Extra(record, localOffset))
            return false;
        // An offset past the file is left there, for the entry's check to name it.
        record.localOffset = localOffset > archive.size() - directory.base
                                 ? archive.size()
                                 : directory.base + localOffset;
        take(std::move(record));
        at += length;
    }
    return true;
}

/// What a directory search keeps of the directory it finds: its records, or only that it reads.
enum class Records { Kept, Checked };

/// Reads the records of a directory of `size` bytes that should hold `count` of them (`count`
/// modulo 2^16 without ZIP64 records, where writers keep only its low 16 bits); false as soon as
/// one does not read whole. The records are walked once before any is kept, so that a directory
/// that does not read costs no memory.
bool readRecords(std::span<const uint8_t> archive, ZipDirectory& directory, uint64_t size,
                 uint64_t count, Records kept) {
    uint64_t read = 0;
    if (!walkRecords(archive, directory, size, [&](ZipRecord&&) { ++read; }))
        return false;
    if (directory.zip64 ? read != count : (read & 0xFFFF) != count)
        return false;
    if (kept == Records::Checked)
        return true;  // the walk that keeps them reads as this one did
    directory.records.reserve(read);
    return walkRecords(archive, directory, size, [&](ZipRecord&& record) {
        record.name = nameOf(record);
        directory.records.push_back(std::move(record));
    });
}

/// The directory that the end record at `end` names; none as soon as it does not read whole.
std::optional<ZipDirectory> directoryAt(std::span<const uint8_t> archive, size_t end,
                                        Records kept) {
    const uint8_t* data = archive.data();
    ZipDirectory directory;
    size_t commentLength = zipGet16(data + end + 20);
    if (archive.size() - end - kEndSize < commentLength)
        return std::nullopt;
    directory.comment = archive.subspan(end + kEndSize, commentLength);
    if (zipGet16(data + end + 4) != 0 && zipGet16(data + end + 4) != kNo16)
        return std::nullopt;  // archives over several disks are not read
    uint64_t count = zipGet16(data + end + 10);
    uint64_t size = zipGet32(data + end + 12);
    uint64_t offset = zipGet32(data + end + 16);
    uint64_t directoryEnd = end;  // the directory ends where the records describing it begin
    if (end >= kZip64LocatorSize &&
        zipGet32(data + end - kZip64LocatorSize) == kZip64LocatorSignature) {
        size_t locator = end - kZip64LocatorSize;
        uint64_t at = zipGet64(data + locator + 8);
        // Where the locator says, or right before it in an archive behind a stub.
        if (at > locator || locator - at < kZip64EndSize ||
            zipGet32(data + at) != kZip64EndSignature)
            at = locator >= kZip64EndSize ? locator - kZip64EndSize : locator;
        if (locator - at < kZip64EndSize || zipGet32(data + at) != kZip64EndSignature)
            return std::nullopt;
        directory.zip64 = true;
        count = zipGet64(data + at + 32);
        size = zipGet64(data + at + 40);
        offset = zipGet64(data + at + 48);
        directoryEnd = at;
    }
    if (offset > directoryEnd || size > directoryEnd - offset)
        return std::nullopt;
    // The directory lies right before its end records: what the offsets do not count is a stub
    // before the archive. When the directory is not there but where the offsets say, something
    // stands between it and the end records.
    directory.base = directoryEnd - size - offset;
    if (directory.base != 0 && size != 0 &&
        zipGet32(data + directory.base + offset) != kCentralSignature &&
        zipGet32(data + offset) == kCentralSignature)
        directory.base = 0;
    directory.offset = directory.base + offset;
    if (!readRecords(archive, directory, size, count, kept))
        return std::nullopt;
    return directory;
}

std::optional<ZipDirectory> findDirectory(std::span<const uint8_t> archive, Problem& error,
                                          Records kept = Records::Kept) {
    if (archive.size() < kEndSize) {
        error = Problem(ProblemId::NoEndRecord);
        return std::nullopt;
    }
    const size_t last = archive.size() - kEndSize;
    const size_t lowest = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
    size_t tried = 0;
    for (size_t end = last + 1; end-- > lowest;) {
        if (zipGet32(archive.data() + end) != kEndSignature)
            continue;
        if (tried == kMaxEndRecordCandidates) {
            error = Problem(ProblemId::NoEndRecordNames, {std::to_string(kMaxEndRecordCandidates)});
            return std::nullopt;
        }
        ++tried;
        if (std::optional<ZipDirectory> directory = directoryAt(archive, end, kept))
            return directory;
    }
    error = Problem(tried == 0 ? ProblemId::NoEndRecord : ProblemId::EndRecordNamesNoDirectory);
    return std::nullopt;
}

/// Whether the first bytes already show that the data is no class file.
bool isNoClass(const std::vector<uint8_t>& data) {
    return data.size() >= 4 &&
           !std::equal(std::begin(kClassMagic), std::end(kClassMagic), data.begin());
}

/// Inflates raw deflated data of `size` bytes into `out`, growing it as bytes come, so that a
/// size that is only claimed takes no memory; see readZipEntry.
std::optional<Problem> inflateData(std::span<const uint8_t> compressed, uint64_t size,
                                   bool classOnly, std::vector<uint8_t>& out, uint64_t& produced) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return Problem(ProblemId::CannotInflate);
    struct Ender {
        z_stream& stream;
        ~Ender() { inflateEnd(&stream); }
    } ender{stream};
    // Fed and filled in pieces that fit the stream's 32-bit counters.
    constexpr size_t kMaxPiece = size_t{1} << 30;
    constexpr size_t kFirstPiece = 4096;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    size_t inputLeft = compressed.size();
    for (;;) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.avail_in = static_cast<uInt>(std::min(inputLeft, kMaxPiece));
            inputLeft -= stream.avail_in;
        }
        const size_t done = out.size();
        const bool full = done == size;
        uint8_t spare = 0;  // whole as stated: the stream must end without another byte
        if (full) {
            stream.next_out = &spare;
            stream.avail_out = 1;
        } else {
            out.resize(static_cast<size_t>(
                std::min<uint64_t>(size, std::max(kFirstPiece, done + std::min(done, kMaxPiece)))));
            stream.next_out = out.data() + done;
            stream.avail_out = static_cast<uInt>(out.size() - done);
        }
        const uInt room = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const size_t made = room - stream.avail_out;
        produced += made;
        if (full && made > 0)
            return Problem(ProblemId::LongerThanStated);
        if (!full)
            out.resize(done + made);
        if (status == Z_STREAM_END)
            return {};
        if (classOnly && isNoClass(out))
            return {};
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && inputLeft == 0)
            return Problem(full ? ProblemId::CompressedDamaged : ProblemId::ShorterThanStated);
        if (status != Z_OK && status != Z_BUF_ERROR)
            return Problem(ProblemId::CompressedDamaged);
    }
}

/// Whether the local header of `local` holds its sizes in a ZIP64 field, which makes its data
/// descriptor hold 8-byte sizes.
bool localZip64(std::span<const uint8_t> header, std::span<const uint8_t> extra) {
    if (zipGet32(header.data() + 18) == kNo32 || zipGet32(header.data() + 22) == kNo32)
        return true;
    for (size_t at = 0; at + 4 <= extra.size();) {
        if (zipGet16(extra.data() + at) == kZip64ExtraId)
            return true;
        at += 4 + zipGet16(extra.data() + at + 2);
    }
    return false;
}

/// Where a local header's signature first stands in `bytes` from `from`; the size when nowhere.
size_t findLocalSignature(std::span<const uint8_t> bytes, size_t from) {
    static constexpr uint8_t kSignature[] = {'P', 'K', 3, 4};
    auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                             std::begin(kSignature), std::end(kSignature));
    return static_cast<size_t>(found - bytes.begin());
}

/// Whatever stands before the first entry (a stub) may hold anything but a local header of an
/// entry the directory names: a reader walking the local headers would take that one.
bool checkBeforeFirstEntry(std::span<const uint8_t> archive, const ZipDirectory& directory,
                           uint64_t firstEntry, Problem& error) {
    std::span<const uint8_t> before = archive.subspan(0, firstEntry);
    std::unordered_set<std::string_view> names;
    for (const ZipRecord& record : directory.records) {
        std::span<const uint8_t> name = record.storedName();
        names.emplace(reinterpret_cast<const char*>(name.data()), name.size());
    }
    for (size_t at = findLocalSignature(before, 0); at != before.size();
         at = findLocalSignature(before, at + 1)) {
        if (before.size() - at >= kLocalHeaderSize) {
            size_t nameLength = zipGet16(before.data() + at + 26);
            if (before.size() - at - kLocalHeaderSize >= nameLength &&
                names.contains(
                    {reinterpret_cast<const char*>(before.data()) + at + kLocalHeaderSize,
                     nameLength})) {
                error = Problem(ProblemId::StrayLocalHeader, {std::to_string(at)});
                return false;
            }
        }
    }
    return true;
}

bool hasLocalHeader(std::span<const uint8_t> archive, const ZipDirectory& directory,
                    const ZipRecord& record) {
    return record.localOffset <= directory.offset &&
           directory.offset - record.localOffset >= kLocalHeaderSize &&
           zipGet32(archive.data() + record.localOffset) == kLocalSignature;
}

/// Checks the entry's local header against its record, and finds where its data begins; false,
/// with `error` naming the entry, when it is not there or disagrees.
bool checkLocalHeader(std::span<const uint8_t> archive, const ZipDirectory& directory,
                      ZipRecord& record, Problem& error) {
    if (!hasLocalHeader(archive, directory, record)) {
        error = Problem(ProblemId::NoLocalHeader, {record.name});
        return false;
    }
    const uint8_t* local = archive.data() + record.localOffset;
    const uint64_t nameLength = zipGet16(local + 26);
    record.dataOffset = record.localOffset + kLocalHeaderSize + nameLength + zipGet16(local + 28);
    if (record.dataOffset > directory.offset ||
        directory.offset - record.dataOffset < record.compressedSize) {
        error = Problem(ProblemId::RunsIntoDirectory, {record.name});
        return false;
    }
    // Without a data descriptor the local header states the CRC and sizes itself, and they must
    // be the record's, or a reader going by the local headers reads other bytes; 0xFFFFFFFF
    // stands for a size only beside a ZIP64 field that holds it.
    std::span<const uint8_t> localName =
        archive.subspan(record.localOffset + kLocalHeaderSize, nameLength);
    const uint32_t localCrc = zipGet32(local + 14);
    const uint32_t localCompressed = zipGet32(local + 18);
    const uint32_t localSize = zipGet32(local + 22);
    bool agree =
        std::ranges::equal(localName, record.storedName()) && zipGet16(local + 8) == record.method;
    if (agree && !(zipGet16(local + 6) & kDescriptorFlag)) {
        const std::span<const uint8_t> extra = archive.subspan(
            record.localOffset + kLocalHeaderSize + nameLength, zipGet16(local + 28));
        bool zip64 = false;
        for (size_t at = 0; at + 4 <= extra.size(); at += 4 + zipGet16(extra.data() + at + 2))
            zip64 = zip64 || zipGet16(extra.data() + at) == kZip64ExtraId;
        auto sizeAgrees = [zip64](uint32_t stated, uint64_t size) {
            return stated == size || (stated == kNo32 && zip64);
        };
        agree = localCrc == record.crc && sizeAgrees(localCompressed, record.compressedSize) &&
                sizeAgrees(localSize, record.size);
    }
    if (!agree) {
        error = Problem(ProblemId::LocalHeaderDisagrees, {record.name});
        return false;
    }
    return true;
}

/// Where the entry's bytes end: after its data, and its data descriptor when it has one.
uint64_t entryEnd(std::span<const uint8_t> archive, const ZipRecord& record, uint64_t next) {
    const uint8_t* local = archive.data() + record.localOffset;
    const uint64_t dataEnd = record.dataOffset + record.compressedSize;
    if (!((zipGet16(local + 6) | record.flags) & kDescriptorFlag))
        return dataEnd;
    bool signature =
        next - dataEnd >= 4 && zipGet32(archive.data() + dataEnd) == kDescriptorSignature;
    bool wide =
        localZip64(archive.subspan(record.localOffset, kLocalHeaderSize),
                   archive.subspan(record.localOffset + kLocalHeaderSize + zipGet16(local + 26),
                                   zipGet16(local + 28)));
    return dataEnd + (signature ? 4 : 0) + 4 + (wide ? 16 : 8);
}

/// Checks each entry's local header against its record and gives each its data and extent;
/// false, with `error` naming the entry, when they disagree or the bytes between two entries hold
/// a local header the directory does not name. Entries that share or overlap their bytes are
/// noted in `overlap`.
bool placeEntries(std::span<const uint8_t> archive, ZipDirectory& directory, Problem& error) {
    std::vector<ZipRecord>& records = directory.records;
    std::vector<size_t> order;
    for (size_t i = 0; i < records.size(); ++i) {
        ZipRecord& record = records[i];
        // A folder needs no bytes of its own: some writers give it a record and no local header.
        record.recordOnly = record.name.ends_with('/') && record.size == 0 &&
                            record.compressedSize == 0 &&
                            !hasLocalHeader(archive, directory, record);
        if (record.recordOnly)
            continue;
        if (!checkLocalHeader(archive, directory, record, error))
            return false;
        order.push_back(i);
    }
    std::ranges::stable_sort(order, {}, [&](size_t i) { return records[i].localOffset; });
    if (!checkBeforeFirstEntry(archive, directory,
                               order.empty() ? directory.offset : records[order[0]].localOffset,
                               error))
        return false;
    for (size_t k = 0; k < order.size(); ++k) {
        ZipRecord& record = records[order[k]];
        const uint64_t next =
            k + 1 < order.size() ? records[order[k + 1]].localOffset : directory.offset;
        if (next < record.dataOffset + record.compressedSize) {
            if (!directory.overlap)
                directory.overlap = Problem(ProblemId::EntryNotWhole, {record.name});
            continue;
        }
        record.extent = next - record.localOffset;
        const uint64_t end = entryEnd(archive, record, next);
        if (end < next) {
            auto gap = archive.subspan(end, next - end);
            size_t found = findLocalSignature(gap, 0);
            if (found != gap.size()) {
                error = Problem(ProblemId::StrayLocalHeader, {std::to_string(end + found)});
                return false;
            }
        }
    }
    return true;
}

}  // namespace

uint16_t ZipRecord::nameLength() const {
    return zipGet16(bytes.data() + 28);
}
uint16_t ZipRecord::extraLength() const {
    return zipGet16(bytes.data() + 30);
}
std::span<const uint8_t> ZipRecord::storedName() const {
    return bytes.subspan(kCentralHeaderSize, nameLength());
}
std::span<const uint8_t> ZipRecord::extra() const {
    return bytes.subspan(kCentralHeaderSize + nameLength(), extraLength());
}
std::span<const uint8_t> ZipRecord::comment() const {
    return bytes.subspan(kCentralHeaderSize + nameLength() + extraLength());
}

std::optional<ZipDirectory> readZipDirectory(std::span<const uint8_t> archive, Problem& error) {
    std::optional<ZipDirectory> directory = findDirectory(archive, error);
    if (directory && !placeEntries(archive, *directory, error))
        directory.reset();
    return directory;
}

bool holdsZipDirectory(std::span<const uint8_t> archive) {
    Problem error;
    return findDirectory(archive, error, Records::Checked).has_value();
}

std::optional<Problem> readZipEntry(std::span<const uint8_t> archive, const ZipRecord& record,
                                    bool classOnly, std::vector<uint8_t>& out, uint64_t& produced) {
    out.clear();
    if (record.flags & kEncryptedFlag)
        return Problem(ProblemId::Encrypted);
    std::span<const uint8_t> compressed = archive.subspan(record.dataOffset, record.compressedSize);
    std::optional<Problem> problem;
    if (record.method == kStored) {
        if (record.compressedSize != record.size)
            return Problem(ProblemId::StatedSizeMismatch);
        // The first bytes first: an entry that is no class is not copied whole.
        out.assign(compressed.begin(), compressed.begin() + std::min<size_t>(4, compressed.size()));
        if (!(classOnly && isNoClass(out)))
            out.assign(compressed.begin(), compressed.end());
        produced += out.size();
    } else if (record.method == kDeflated) {
        problem = inflateData(compressed, record.size, classOnly, out, produced);
    } else {
        return Problem(ProblemId::CompressionUnsupported, {std::to_string(record.method)});
    }
    if (classOnly && isNoClass(out))
        return Problem(ProblemId::NotAClassFile);
    if (problem)
        return problem;
    if (out.size() != record.size)
        return Problem(ProblemId::ShorterThanStated);
    if (crc32_z(0, out.data(), out.size()) != record.crc)
        return Problem(ProblemId::CrcMismatch);
    return {};
}

struct ZipClassHeads::Inflater {
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready)
            inflateEnd(&stream);
    }
};

ZipClassHeads::ZipClassHeads() : inflater_(std::make_unique<Inflater>()) {}
ZipClassHeads::~ZipClassHeads() = default;

bool ZipClassHeads::beginsAsClass(std::span<const uint8_t> archive, const ZipRecord& record) {
    if (record.flags & kEncryptedFlag)
        return false;
    const std::span<const uint8_t> compressed =
        archive.subspan(record.dataOffset, record.compressedSize);
    uint8_t head[std::size(kClassMagic)] = {};
    size_t got = 0;
    if (record.method == kStored) {
        got = std::min(compressed.size(), std::size(head));
        std::copy_n(compressed.begin(), got, head);
    } else if (record.method == kDeflated) {
        // Most class entries show their head from their first codes; the rest are inflated.
        if (deflateSurelyBeginsWith(compressed, kClassMagic))
            return true;
        z_stream& stream = inflater_->stream;
        if (!inflater_->ready || inflateReset(&stream) != Z_OK)
            return false;
        // Deflate's input count is 32 bits wide; the head lies in the first bytes anyway.
        stream.next_in = const_cast<Bytef*>(compressed.data());
        stream.avail_in = static_cast<uInt>(std::min<size_t>(compressed.size(), 1u << 30));
        stream.next_out = head;
        stream.avail_out = static_cast<uInt>(std::size(head));
        while (stream.avail_out > 0 && inflate(&stream, Z_NO_FLUSH) == Z_OK) {
        }
        got = std::size(head) - stream.avail_out;
    } else {
        return false;
    }
    return got == std::size(head) && std::equal(std::begin(head), std::end(head), kClassMagic);
}

ClassHeadsLook::ClassHeadsLook(std::span<const uint8_t> archive,
                               std::vector<const ZipRecord*> records)
    : archive_(archive), records_(std::move(records)), begins_(records_.size()) {
    // A thread pays for itself from a few hundred entries on; a handful is plenty.
    constexpr size_t kLeastPerThread = 256;
    constexpr size_t kMostThreads = 4;
    const size_t count = records_.size();
    const size_t threads = std::min<size_t>(
        {count / kLeastPerThread, kMostThreads, std::max(1u, std::thread::hardware_concurrency())});
    if (threads == 0) {
        leftOver_.emplace_back(0, count);
        return;
    }
    const size_t part = (count + threads - 1) / threads;
    for (size_t from = 0; from < count; from += part) {
        const size_t to = std::min(count, from + part);
        try {
            workers_.emplace_back([this, from, to] { look(from, to); });
        } catch (const std::system_error&) {
            leftOver_.emplace_back(from, to);  // no thread to be had: looked at when asked
        }
    }
}

ClassHeadsLook::~ClassHeadsLook() = default;  // the threads are joined, answers asked or not

void ClassHeadsLook::look(size_t from, size_t to) {
    ZipClassHeads heads;
    for (size_t i = from; i < to; ++i)
        begins_[i] = heads.beginsAsClass(archive_, *records_[i]);
}

void ClassHeadsLook::finish() {
    for (const auto& [from, to] : leftOver_)
        look(from, to);
    for (std::jthread& worker : workers_)
        worker.join();
    finished_ = true;
}

bool ClassHeadsLook::begins(size_t index) {
    if (!finished_)
        finish();
    return begins_.at(index) != 0;
}

std::vector<uint8_t> classHeadsOf(std::span<const uint8_t> archive,
                                  std::span<const ZipRecord* const> records) {
    ClassHeadsLook heads(archive, std::vector<const ZipRecord*>(records.begin(), records.end()));
    std::vector<uint8_t> begins(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        begins[i] = heads.begins(i);
    return begins;
}

}  // namespace lexorin
