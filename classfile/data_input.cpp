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

uint8_t DataInput::readU1() {
    if (position_ < bytes_.size())
        return bytes_[position_++];
    overran_ = true;
    return 0;
}

uint16_t DataInput::readU2() {
    if (remaining() >= 2) {
        uint16_t value = static_cast<uint16_t>(bytes_[position_] << 8 | bytes_[position_ + 1]);
        position_ += 2;
        return value;
    }
    uint16_t high = readU1();
    return static_cast<uint16_t>(high << 8 | readU1());
}

uint32_t DataInput::readU4() {
    if (remaining() >= 4) {
        const uint8_t* p = bytes_.data() + position_;
        position_ += 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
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

DataInput DataInput::take(size_t count) {
    count = std::min(count, remaining());
    DataInput part(bytes_.subspan(position_, count), nesting);
    part.open_ = open_;
    position_ += count;
    return part;
}

}  // namespace lexorin
