#include "classfile/constant_pool.h"

#include <array>
#include <memory_resource>
#include <stdexcept>
#include <string>

#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"

namespace lexorin {

namespace {

/// The body size of each kind of fixed size, by tag; 0 for CONSTANT_Utf8 and for tags that name
/// no kind.
constexpr std::array<uint8_t, 256> kBodySizes = [] {
    std::array<uint8_t, 256> sizes{};
    sizes[kTagInteger] = sizes[kTagFloat] = 4;
    sizes[kTagLong] = sizes[kTagDouble] = 8;
    sizes[kTagClass] = sizes[kTagString] = sizes[kTagMethodType] = 2;
    sizes[kTagModule] = sizes[kTagPackage] = 2;
    sizes[kTagFieldref] = sizes[kTagMethodref] = sizes[kTagInterfaceMethodref] = 4;
    sizes[kTagNameAndType] = sizes[kTagDynamic] = sizes[kTagInvokeDynamic] = 4;
    sizes[kTagMethodHandle] = 3;
    return sizes;
}();

}  // namespace

ConstantPool::ConstantPool(ClassFile& owner, std::vector<PlacedCpInfo> slots)
    : owner_(&owner), slots_(std::move(slots)), appendedFrom_(slotCount()) {}

std::unique_ptr<ConstantPool> ConstantPool::read(ClassFile& owner, DataInput& input) {
    uint16_t count = input.readU2();
    auto pool = std::make_unique<ConstantPool>(owner, std::vector<PlacedCpInfo>(count));
    if (!input.isOpen()) {
        // Made as createCpInfo makes them, for its message.
        for (size_t index = 1; index < count; ++index) {
            if (!createCpInfo(input, owner.memory()))
                return nullptr;
        }
        return pool;
    }
    // Only the entries' places are found here; the checks are those the making of each entry
    // would do: a tag that names no kind fails, content past the end reads as zeros.
    std::span<const uint8_t> image = input.contents();
    const uint8_t* data = image.data();
    const size_t size = image.size();
    size_t position = input.position();
    pool->image_ = image;
    pool->begin_ = position;
    pool->offsets_.assign(count, kNoEntry);
    bool overran = false;
    for (size_t index = 1; index < count; ++index) {
        if (position >= size)
            return nullptr;  // the tag reads as 0, which names no kind
        uint8_t tag = data[position];
        size_t bodySize = kBodySizes[tag];
        if (tag == kTagUtf8) {
            // A length cut short by the end reads its missing bytes as zeros.
            size_t high = position + 1 < size ? data[position + 1] : 0;
            size_t low = position + 2 < size ? data[position + 2] : 0;
            bodySize = 2 + (high << 8 | low);
        } else if (bodySize == 0) {
            return nullptr;
        }
        pool->offsets_[index] = static_cast<uint32_t>(position);
        if (1 + bodySize > size - position) {
            overran = true;  // any further entry fails on its tag
            position = size;
        } else {
            position += 1 + bodySize;
        }
        if (tag == kTagLong || tag == kTagDouble)
            ++index;  // the next slot stays empty
    }
    pool->end_ = position;
    input.readSpan(position - input.position());
    if (overran) {
        // The last entry runs past the end and reads as if padded with zeros: it is made now,
        // with all the others, so that it is written that way.
        input.readSpan(1);
        for (size_t index = 1; index < count; ++index)
            pool->entryAt(static_cast<int32_t>(index));
    }
    return pool;
}

CpInfo* ConstantPool::build(size_t slot) const {
    DataInput input(image_.subspan(offsets_[slot]));
    slots_[slot] = createCpInfo(input, owner_->memory());
    anyBuilt_ = true;
    return slots_[slot].get();
}

Utf8CpInfo* ConstantPool::utf8At(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < offsets_.size() &&
        !slots_[static_cast<size_t>(index)]) {
        uint32_t offset = offsets_[static_cast<size_t>(index)];
        if (offset == kNoEntry || image_[offset] != kTagUtf8)
            return nullptr;
    }
    CpInfo* entry = entryAt(index);
    return entry && entry->tag() == kTagUtf8 ? static_cast<Utf8CpInfo*>(entry) : nullptr;
}

std::optional<std::string_view> ConstantPool::utf8BytesAt(int32_t index) const {
    if (index < 0 || index >= slotCount())
        return std::nullopt;
    auto slot = static_cast<size_t>(index);
    if (const CpInfo* entry = slots_[slot].get()) {
        if (entry->tag() != kTagUtf8)
            return std::nullopt;
        return static_cast<const Utf8CpInfo*>(entry)->bytes();
    }
    if (slot >= offsets_.size() || offsets_[slot] == kNoEntry || image_[offsets_[slot]] != kTagUtf8)
        return std::nullopt;
    // Not made, so complete: a pool whose last entry runs past the end is made whole at once.
    const uint8_t* entry = image_.data() + offsets_[slot];
    size_t length = size_t{entry[1]} << 8 | entry[2];
    return std::string_view(reinterpret_cast<const char*>(entry + 3), length);
}

void ConstantPool::markEntry(int32_t index) {
    if (index < 0 || index >= slotCount()) {
        throw std::out_of_range("constant pool index " + std::to_string(index) + " out of range");
    }
    if (CpInfo* entry = entryAt(index))
        entry->addRef();
}

int32_t ConstantPool::appendUtf8(std::string bytes) {
    if (slotCount() >= kMaxSlotCount)
        return 0;
    if (const CpInfo* last = entryAt(slotCount() - 1)) {
        if (last->tag() == kTagLong || last->tag() == kTagDouble)
            return 0;
    }
    if (slots_.empty())
        slots_.emplace_back();  // slot 0, which no entry takes
    std::pmr::polymorphic_allocator<> allocator(&owner_->memory());
    PlacedCpInfo entry(allocator.new_object<Utf8CpInfo>());
    static_cast<Utf8CpInfo&>(*entry).setBytes(std::move(bytes));
    slots_.push_back(std::move(entry));
    return slotCount() - 1;
}

void ConstantPool::truncate(int32_t count) {
    if (count >= 0 && count < slotCount())
        slots_.resize(static_cast<size_t>(count));
}

size_t ConstantPool::entrySize(uint32_t offset) const {
    const uint8_t* entry = image_.data() + offset;
    if (entry[0] == kTagUtf8)
        return 3 + (size_t{entry[1]} << 8 | entry[2]);
    return 1 + kBodySizes[entry[0]];
}

void ConstantPool::write(DataOutput& output) const {
    output.writeU2(static_cast<uint32_t>(slots_.size()));
    if (!anyBuilt_ && slots_.size() == offsets_.size()) {
        output.writeBytes(image_.data() + begin_, end_ - begin_);
        return;
    }
    // Runs of entries not made are written as the bytes they were read from.
    size_t runBegin = 0;
    size_t runEnd = 0;
    auto flushRun = [&] {
        output.writeBytes(image_.data() + runBegin, runEnd - runBegin);
        runBegin = runEnd = 0;
    };
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (const CpInfo* entry = slots_[slot].get()) {
            flushRun();
            entry->write(output);
        } else if (slot < offsets_.size() && offsets_[slot] != kNoEntry) {
            if (runBegin == runEnd)
                runBegin = offsets_[slot];
            runEnd = offsets_[slot] + entrySize(offsets_[slot]);
        }
    }
    flushRun();
}

}  // namespace lexorin
