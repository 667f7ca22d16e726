#include "classfile/constant_pool.h"

#include <memory_resource>
#include <stdexcept>
#include <string>

#include "classfile/class_file.h"

namespace lexorin {

ConstantPool::ConstantPool(ClassFile& owner, std::vector<PlacedCpInfo> slots)
    : owner_(&owner), slots_(std::move(slots)) {}

CpInfo* ConstantPool::entryAt(int32_t index) const {
    if (index < 0 || index >= slotCount())
        return nullptr;
    return slots_[static_cast<size_t>(index)].get();
}

Utf8CpInfo* ConstantPool::utf8At(int32_t index) const {
    CpInfo* entry = entryAt(index);
    return entry && entry->tag() == kTagUtf8 ? static_cast<Utf8CpInfo*>(entry) : nullptr;
}

void ConstantPool::markEntry(int32_t index) {
    if (index < 0 || index >= slotCount()) {
        throw std::out_of_range("constant pool index " + std::to_string(index) + " out of range");
    }
    if (CpInfo* entry = slots_[static_cast<size_t>(index)].get())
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

}  // namespace lexorin
