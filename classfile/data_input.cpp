/*
 * Moves one cursor over a view of class bytes that are either read from a file into storage_ or
 * lent by a caller. The header's inline reads serve whole items and fall back here near the end,
 * where missing bytes become zero and overran_ is set.
 */
#include "classfile/data_input.h"

#include <algorithm>
#include <cstring>

#include "platform/output_file.h"

namespace lexorin {

DataInput::DataInput(const std::filesystem::path& path) {
    open_ = readWholeFile(path, storage_, kMaxClassFileSize);
    bytes_ = storage_;
}

DataInput::DataInput(std::span<const uint8_t> bytes) : bytes_(bytes), open_(true) {}

DataInput::DataInput(std::span<const uint8_t> bytes, int nestingDepth)
    : nesting(nestingDepth), bytes_(bytes), open_(true) {}

uint8_t DataInput::readU1PastEnd() {
    overran_ = true;
    return 0;
}

// Some bytes of the item are missing: those there are count, the others read as zero.
uint16_t DataInput::readU2PastEnd() {
    // With the single byte AB left, the first read takes it and the second yields 0, so the result
    // is AB00.
    uint16_t high = readU1();
    return static_cast<uint16_t>(high << 8 | readU1());
}

uint32_t DataInput::readU4PastEnd() {
    uint32_t high = readU2();
    return high << 16 | readU2();
}

size_t DataInput::readBytes(uint8_t* buffer, size_t count) {
    size_t available = std::min(count, remaining());
    if (available > 0)
        std::memcpy(buffer, bytes_.data() + position_, available);
    if (available < count) {
        std::memset(buffer + available, 0, count - available);
        overran_ = true;
    }
    position_ += available;
    return available;
}

std::span<const uint8_t> DataInput::readSpan(size_t count) {
    size_t available = std::min(count, remaining());
    if (available < count)
        overran_ = true;
    std::span<const uint8_t> part = bytes_.subspan(position_, available);
    position_ += available;
    return part;
}

std::vector<uint8_t> DataInput::detachBytes() {
    // The view differs from storage_ when the bytes are lent or readFrom has redirected it, and
    // then the contents are copied first.
    if (storage_.data() != bytes_.data() || storage_.size() != bytes_.size())
        storage_.assign(bytes_.begin(), bytes_.end());
    // A moved vector keeps its buffer, so the view of it stays valid in the caller's hands.
    std::vector<uint8_t> bytes = std::move(storage_);
    bytes_ = bytes;
    return bytes;
}

DataInput DataInput::take(size_t count) {
    count = std::min(count, remaining());
    // The part starts at position 0 with this input's nesting depth, so nested readers keep
    // counting from it.
    DataInput part(bytes_.subspan(position_, count), nesting);
    part.open_ = open_;
    position_ += count;
    return part;
}

}  // namespace lexorin
