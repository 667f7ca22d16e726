// Reads a zip archive held in memory without a zip library. The end record and the directory are
// found with a bounded amount of work whatever the file holds (a zip library tries every end
// record it sees and reads the directory anew for each); every entry's local header is checked
// against its directory record, so that the archive has one reading, the one this directory
// gives; entries are inflated with zlib, every byte counted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/problem.h"

namespace lexorin {

/// Little-endian fields, as zip archives hold them.
inline uint16_t zipGet16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t zipGet32(const uint8_t* p) {
    return uint32_t{zipGet16(p)} | uint32_t{zipGet16(p + 2)} << 16;
}
inline uint64_t zipGet64(const uint8_t* p) {
    return uint64_t{zipGet32(p)} | uint64_t{zipGet32(p + 4)} << 32;
}

/// End records tried, from the end of the file, before the file is taken for no archive.
inline constexpr size_t kMaxEndRecordCandidates = 16;

/// One entry as the directory names it.
struct ZipRecord {
    /// The whole directory record: fixed part, name, extra fields, comment.
    std::span<const uint8_t> bytes;
    /// The entry's path: the UTF-8 name of its first Info-ZIP Unicode path field when that one's
    /// check value fits the stored name, else the stored name, every byte of it.
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    /// Where the local header lies in the file.
    uint64_t localOffset = 0;
    /// Where the record holds the local header's offset, and in how many bytes: its own field,
    /// or the ZIP64 extra field when that one reads 0xFFFFFFFF.
    size_t offsetField = 42;
    size_t offsetWidth = 4;
    /// Where the compressed data begins in the file.
    uint64_t dataOffset = 0;
    /// The local header, data and data descriptor: up to the next entry or the directory.
    uint64_t extent = 0;
    /// A folder that the directory names without a local header, as some writers leave it.
    bool recordOnly = false;

    uint16_t nameLength() const;
    uint16_t extraLength() const;
    std::span<const uint8_t> storedName() const;
    std::span<const uint8_t> extra() const;
    std::span<const uint8_t> comment() const;
};

/// The directory named by the archive's end record.
struct ZipDirectory {
    /// Bytes before the archive that its offsets do not count (a stub put before an archive
    /// written without it); zero when the offsets are the file's own.
    uint64_t base = 0;
    /// Where the directory begins in the file.
    uint64_t offset = 0;
    std::vector<ZipRecord> records;
    std::span<const uint8_t> comment;
    bool zip64 = false;
    /// Why the entries cannot be copied one by one: some share or overlap their bytes, as in an
    /// archive made to inflate one entry many times. Empty when they can. Such an archive is
    /// still read.
    std::optional<Problem> overlap;
};

/// Reads the directory of `archive`: the last end record, among at most kMaxEndRecordCandidates
/// from the end, whose directory reads whole, in time linear in the file's size. Then every
/// entry's local header must be where its record says and agree with it (name, method, and CRC
/// and size unless a data descriptor follows), and no local header may lie between the entries
/// that the directory does not name: a reader walking the local headers would see another
/// archive. None, with `error` saying why, otherwise.
std::optional<ZipDirectory> readZipDirectory(std::span<const uint8_t> archive, Problem& error);

/// Whether `archive` holds an end record naming a directory that reads whole (the search of
/// readZipDirectory, without the local headers' checks).
bool holdsZipDirectory(std::span<const uint8_t> archive);

/// Reads the data of `record` into `out`, inflating it when it is deflated, never more than its
/// stated size (which the caller has bounded). `produced` grows by every byte made, whether or
/// not the entry proves whole. With `classOnly`, stops as soon as the first bytes show no class
/// file. Returns the problem; none when the entry was read whole and its CRC holds.
std::optional<Problem> readZipEntry(std::span<const uint8_t> archive, const ZipRecord& record,
                                    bool classOnly, std::vector<uint8_t>& out, uint64_t& produced);

/// Tells, entry after entry, whether an entry begins as a class file does, from its first bytes
/// alone (a deflated one inflated only that far, by one inflater for them all): false when it is
/// encrypted, compressed in a way not read, or begins otherwise. The rest is not looked at.
class ZipClassHeads {
  public:
    ZipClassHeads();
    ~ZipClassHeads();
    ZipClassHeads(const ZipClassHeads&) = delete;
    ZipClassHeads& operator=(const ZipClassHeads&) = delete;
    bool beginsAsClass(std::span<const uint8_t> archive, const ZipRecord& record);

  private:
    struct Inflater;
    std::unique_ptr<Inflater> inflater_;
};

/// Tells, for each of `records` (of `archive`), whether it begins as a class file does
/// (ZipClassHeads::beginsAsClass). Many are looked at on a few threads, which start at once, so
/// that the caller goes on meanwhile; the first answer asked for waits for them all.
class ClassHeadsLook {
  public:
    ClassHeadsLook(std::span<const uint8_t> archive, std::vector<const ZipRecord*> records);
    ~ClassHeadsLook();
    ClassHeadsLook(const ClassHeadsLook&) = delete;
    ClassHeadsLook& operator=(const ClassHeadsLook&) = delete;

    bool begins(size_t index);

  private:
    void look(size_t from, size_t to);
    void finish();

    std::span<const uint8_t> archive_;
    std::vector<const ZipRecord*> records_;
    std::vector<uint8_t> begins_;
    std::vector<std::jthread> workers_;
    /// The parts no thread took, looked at by the first answer asked for.
    std::vector<std::pair<size_t, size_t>> leftOver_;
    bool finished_ = false;
};

/// The answers of a ClassHeadsLook at `records`, all at once.
std::vector<uint8_t> classHeadsOf(std::span<const uint8_t> archive,
                                  std::span<const ZipRecord* const> records);

}  // namespace lexorin
