#include "archive/zip_rewrite.h"

#include <zlib.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "archive/zip_format.h"

namespace lexorin {

namespace {

using namespace zip;

constexpr uint16_t kUtf8NameFlag = 0x0800;
/// Deflate needs a reader of version 2.0.
constexpr uint16_t kDeflateVersion = 20;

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

/// `extra` without its ZIP64 field: a replaced entry's sizes and offset fit their own fields.
std::vector<uint8_t> withoutZip64(std::span<const uint8_t> extra) {
    std::vector<uint8_t> kept;
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        size_t end = at + 4 + zipGet16(extra.data() + at + 2);
        if (end > extra.size())
            break;
        if (zipGet16(extra.data() + at) != kZip64ExtraId)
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

// The archive being written: its new bytes in one buffer, and the runs of the archive's own
// bytes that go between them, each placed before the byte of the buffer it precedes.
class Output {
  public:
    uint64_t size() const { return made_.size() + viewed_; }
    /// Where new bytes go.
    std::vector<uint8_t>& made() { return made_; }
    /// The archive's `bytes` next, as they are; joined to the run before when they follow it.
    void view(std::span<const uint8_t> bytes) {
        if (bytes.empty())
            return;
        if (!views_.empty() && views_.back().before == made_.size() &&
            views_.back().bytes.data() + views_.back().bytes.size() == bytes.data()) {
            std::span<const uint8_t>& last = views_.back().bytes;
            last = {last.data(), last.size() + bytes.size()};
        } else {
            views_.push_back({made_.size(), bytes});
        }
        viewed_ += bytes.size();
    }
    /// The byte at `position` of what is written so far.
    uint8_t byteAt(uint64_t position) const {
        size_t from = 0;  // in made_
        uint64_t at = 0;  // in the whole
        for (const View& view : views_) {
            if (position < at + (view.before - from))
                return made_[from + (position - at)];
            at += view.before - from;
            from = view.before;
            if (position < at + view.bytes.size())
                return view.bytes[position - at];
            at += view.bytes.size();
        }
        return made_[from + (position - at)];
    }
    void finish(ZipPieces& out) {
        out = ZipPieces{};
        const std::vector<uint8_t>& made = out.made.emplace_back(std::move(made_));
        size_t from = 0;
        for (const View& view : views_) {
            if (view.before > from)
                out.pieces.emplace_back(made.data() + from, view.before - from);
            out.pieces.push_back(view.bytes);
            from = view.before;
        }
        if (made.size() > from)
            out.pieces.emplace_back(made.data() + from, made.size() - from);
    }

  private:
    struct View {
        size_t before;
        std::span<const uint8_t> bytes;
    };
    std::vector<uint8_t> made_;
    std::vector<View> views_;
    uint64_t viewed_ = 0;
};

/// What a replaced entry's headers hold beside its name, extra fields and comment.
struct NewEntry {
    uint16_t version = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    std::vector<uint8_t> deflated;
};

void putEntryFields(std::vector<uint8_t>& out, const ZipRecord& record, const NewEntry& entry) {
    put16(out, entry.version);
    put16(out, entry.flags);
    put16(out, kDeflated);
    append(out, record.bytes.subspan(12, 4));  // time and date as they were
    put32(out, entry.crc);
    put32(out, entry.compressedSize);
    put32(out, entry.size);
}

}  // namespace

uint64_t ZipPieces::size() const {
    uint64_t total = 0;
    for (std::span<const uint8_t> piece : pieces)
        total += piece.size();
    return total;
}

std::vector<uint8_t> ZipPieces::joined() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(size());
    for (std::span<const uint8_t> piece : pieces)
        append(bytes, piece);
    return bytes;
}

bool rewriteZip(std::span<const uint8_t> archive, const ZipDirectory& directory,
                std::span<const ZipEntryEdit> edits, std::vector<uint8_t>& out, Problem& error) {
    ZipPieces pieces;
    if (!rewriteZip(archive, directory, edits, pieces, error))
        return false;
    out = pieces.joined();
    return true;
}

bool rewriteZip(std::span<const uint8_t> archive, const ZipDirectory& directory,
                std::span<const ZipEntryEdit> edits, ZipPieces& pieces, Problem& error) {
    if (directory.overlap) {
        error = *directory.overlap;
        return false;
    }
    const std::vector<ZipRecord>& records = directory.records;
    if (edits.size() != records.size()) {
        error = Problem(ProblemId::EditsDoNotFit);
        return false;
    }
    // Entries in the order their bytes lie; folders without bytes of their own aside.
    std::vector<size_t> order;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].recordOnly)
            order.push_back(i);
    }
    std::ranges::stable_sort(order, {}, [&](size_t i) { return records[i].localOffset; });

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
            error = Problem(ProblemId::CannotCompress);
            return false;
        }
        const uint8_t* fixed = records[i].bytes.data();
        entry.version = std::max(zipGet16(fixed + 6), kDeflateVersion);
        entry.flags = zipGet16(fixed + 8) & kUtf8NameFlag;
        entry.crc =
            static_cast<uint32_t>(crc32(0, content->data(), static_cast<uInt>(content->size())));
        entry.compressedSize = static_cast<uint32_t>(entry.deflated.size());
        entry.size = static_cast<uint32_t>(content->size());
        added += entry.deflated.size() + 2 * records[i].bytes.size();
    }

    Output written;
    std::vector<uint8_t>& out = written.made();
    size_t directoryBytes = 0;
    for (const ZipRecord& record : records)
        directoryBytes += record.bytes.size();
    out.reserve(added + directoryBytes + kZip64EndSize + kZip64LocatorSize + 22 +
                directory.comment.size());
    uint64_t firstEntry = order.empty() ? directory.offset : records[order[0]].localOffset;
    written.view(archive.subspan(0, firstEntry));
    std::vector<uint64_t> newOffsets(records.size());
    for (size_t i : order) {
        const ZipRecord& record = records[i];
        if (edits[i].drop)
            continue;
        newOffsets[i] = written.size();
        if (!replaced[i]) {
            written.view(archive.subspan(record.localOffset, record.extent));
            continue;
        }
        const NewEntry& entry = *replaced[i];
        const uint8_t* local = archive.data() + record.localOffset;
        std::vector<uint8_t> extra = withoutZip64(archive.subspan(
            record.localOffset + kLocalHeaderSize + zipGet16(local + 26), zipGet16(local + 28)));
        put32(out, kLocalSignature);
        putEntryFields(out, record, entry);
        put16(out, record.nameLength());
        put16(out, static_cast<uint16_t>(extra.size()));
        append(out, record.storedName());
        append(out, extra);
        append(out, entry.deflated);
    }

    const uint64_t directoryOffset = written.size();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].recordOnly)
            newOffsets[i] = directoryOffset;  // as before: no local header of its own
    }
    uint64_t count = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const ZipRecord& record = records[i];
        if (edits[i].drop)
            continue;
        ++count;
        if (!replaced[i]) {
            size_t at = out.size();
            append(out, record.bytes);
            if (record.offsetWidth == 4 && newOffsets[i] >= kNo32) {
                error = Problem(ProblemId::NeedsZip64);
                return false;
            }
            set(out.data() + at + record.offsetField, newOffsets[i], record.offsetWidth);
            continue;
        }
        if (newOffsets[i] >= kNo32) {
            error = Problem(ProblemId::NeedsZip64);
            return false;
        }
        const uint8_t* fixed = record.bytes.data();
        std::vector<uint8_t> extra = withoutZip64(record.extra());
        put32(out, kCentralSignature);
        put16(out, zipGet16(fixed + 4));  // made by
        putEntryFields(out, record, *replaced[i]);
        put16(out, record.nameLength());
        put16(out, static_cast<uint16_t>(extra.size()));
        put16(out, static_cast<uint16_t>(record.comment().size()));
        put16(out, 0);                             // disk
        append(out, record.bytes.subspan(36, 6));  // internal and external attributes
        put32(out, static_cast<uint32_t>(newOffsets[i]));
        append(out, record.storedName());
        append(out, extra);
        append(out, record.comment());
    }
    const uint64_t directorySize = written.size() - directoryOffset;

    bool zip64 =
        directory.zip64 || count >= kNo16 || directoryOffset >= kNo32 || directorySize >= kNo32;
    // A directory whose last bytes happen to spell a ZIP64 locator's signature would be taken
    // for one by a reader: a real one then stands after it.
    if (!zip64 && written.size() >= kZip64LocatorSize) {
        const uint64_t at = written.size() - kZip64LocatorSize;
        const uint8_t last[4] = {written.byteAt(at), written.byteAt(at + 1), written.byteAt(at + 2),
                                 written.byteAt(at + 3)};
        zip64 = zipGet32(last) == kZip64LocatorSignature;
    }
    if (zip64) {
        const uint64_t zip64End = written.size();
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
    put16(out, static_cast<uint16_t>(directory.comment.size()));
    append(out, directory.comment);
    written.finish(pieces);
    return true;
}

}  // namespace lexorin
