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

/// The size of an entry of each kind, tag included: all of it for the kinds of fixed size, the
/// tag and length for CONSTANT_Utf8 (its content follows); 0 for tags that name no kind.
constexpr std::array<uint8_t, 256> kFixedSteps = [] {
    std::array<uint8_t, 256> steps{};
    for (size_t tag = 0; tag < steps.size(); ++tag)
        steps[tag] = kBodySizes[tag] != 0 ? static_cast<uint8_t>(1 + kBodySizes[tag]) : 0;
    steps[kTagUtf8] = 3;
    return steps;
}();

}  // namespace

ConstantPool::ConstantPool(ClassFile& owner, std::vector<PlacedCpInfo> slots)
    : owner_(&owner),
      slots_(std::move(slots)),
      count_(static_cast<int32_t>(slots_.size())),
      appendedFrom_(count_) {}

void ConstantPool::makeSlots() const {
    if (slots_.size() < static_cast<size_t>(count_))
        slots_.resize(static_cast<size_t>(count_));
}

std::unique_ptr<ConstantPool> ConstantPool::read(ClassFile& owner, DataInput& input) {
    uint16_t count = input.readU2();
    auto pool = std::make_unique<ConstantPool>(owner, std::vector<PlacedCpInfo>());
    pool->count_ = count;
    pool->appendedFrom_ = count;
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
    // Every slot but the first and those after a Long or Double gets its place below.
    auto* offsets = static_cast<uint32_t*>(
        owner.memory().allocate(std::max<size_t>(count, 1) * sizeof(uint32_t), alignof(uint32_t)));
    pool->offsets_ = {offsets, count};
    if (count > 0)
        offsets[0] = kNoEntry;
    bool overran = false;
    // The next entry's place follows from this one's tag and length, so each step waits for the
    // last: it is taken without a branch on the kind, whose mix no predictor guesses.
    for (size_t index = 1; index < count;) {
        const bool nearEnd = size - position < 3;
        if (nearEnd && position >= size)
            return nullptr;  // the tag reads as 0, which names no kind
        const uint8_t tag = data[position];
        const size_t step = kFixedSteps[tag];
        if (step == 0)
            return nullptr;
        // A Utf8 length cut short by the end reads its missing bytes as zeros.
        const size_t high = !nearEnd || position + 1 < size ? data[position + 1] : 0;
        const size_t low = !nearEnd || position + 2 < size ? data[position + 2] : 0;
        const size_t entrySize = step + (tag == kTagUtf8) * (high << 8 | low);
        offsets[index] = static_cast<uint32_t>(position);
        // A Long or Double leaves the next slot empty; any other entry's place overwrites this.
        if (index + 1 < count)
            offsets[index + 1] = kNoEntry;
        if (entrySize > size - position) {
            overran = true;  // any further entry fails on its tag
            position = size;
        } else {
            position += entrySize;
        }
        index += 1 + static_cast<size_t>(tag == kTagLong || tag == kTagDouble);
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
    makeSlots();
    DataInput input(image_.subspan(offsets_[slot]));
    slots_[slot] = createCpInfo(input, owner_->memory());
    anyBuilt_ = true;
    return slots_[slot].get();
}

Utf8CpInfo* ConstantPool::utf8At(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < offsets_.size() &&
        (static_cast<size_t>(index) >= slots_.size() || !slots_[static_cast<size_t>(index)])) {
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
    if (const CpInfo* entry = slot < slots_.size() ? slots_[slot].get() : nullptr) {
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
    makeSlots();
    if (slots_.empty())
        slots_.emplace_back();  // slot 0, which no entry takes
    std::pmr::polymorphic_allocator<> allocator(&owner_->memory());
    PlacedCpInfo entry(allocator.new_object<Utf8CpInfo>());
    static_cast<Utf8CpInfo&>(*entry).setBytes(std::move(bytes));
    slots_.push_back(std::move(entry));
    count_ = static_cast<int32_t>(slots_.size());
    return slotCount() - 1;
}

void ConstantPool::truncate(int32_t count) {
    if (count >= 0 && count < slotCount()) {
        makeSlots();
        slots_.resize(static_cast<size_t>(count));
        count_ = count;
    }
}

size_t ConstantPool::entrySize(uint32_t offset) const {
    const uint8_t* entry = image_.data() + offset;
    if (entry[0] == kTagUtf8)
        return 3 + (size_t{entry[1]} << 8 | entry[2]);
    return 1 + kBodySizes[entry[0]];
}

void ConstantPool::write(DataOutput& output) const {
    output.writeU2(static_cast<uint32_t>(count_));
    if (!anyBuilt_ && static_cast<size_t>(count_) == offsets_.size()) {
        output.writeBytes(image_.data() + begin_, end_ - begin_);
        return;
    }
    makeSlots();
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
