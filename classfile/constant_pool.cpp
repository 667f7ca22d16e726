#include "classfile/constant_pool.h"

#include <stdexcept>
#include <string>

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

}  // namespace lexorin
