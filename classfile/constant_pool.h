// The numbered slots of a class's constant pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classfile/cp_info.h"

namespace lexorin {

class ClassFile;

class ConstantPool {
  public:
    /// Takes the entries of indexes 0 to count-1, none for an empty slot. Their memory outlives
    /// the pool (ClassFile keeps it).
    ConstantPool(ClassFile& owner, std::vector<PlacedCpInfo> slots);

    /// The entry in slot `index`; none for an empty slot or an index outside the pool.
    CpInfo* entryAt(int32_t index) const;
    /// The CONSTANT_Utf8 entry in slot `index`, or none.
    Utf8CpInfo* utf8At(int32_t index) const;
    /// Adds a reference to the entry in slot `index`, if any. Throws std::out_of_range for an
    /// index outside the slots.
    void markEntry(int32_t index);

    /// Puts a new CONSTANT_Utf8 entry holding `bytes` (the class file's form, at most 65535
    /// bytes) into a new last slot. Its index, or 0 when the pool has no slot left: it is at
    /// kMaxSlotCount, or its last entry is a Long or Double whose second slot lies outside it.
    int32_t appendUtf8(std::string bytes);
    /// Drops every slot from `count` on, undoing appends; nothing when the pool is not larger.
    void truncate(int32_t count);

    /// The largest constant_pool_count the format can hold.
    static constexpr int32_t kMaxSlotCount = 65535;
    /// constant_pool_count.
    int32_t slotCount() const { return static_cast<int32_t>(slots_.size()); }
    ClassFile& owner() const { return *owner_; }

  private:
    ClassFile* owner_;
    std::vector<PlacedCpInfo> slots_;
};

}  // namespace lexorin
