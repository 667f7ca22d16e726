// The numbered slots of a class's constant pool.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/cp_info.h"

namespace lexorin {

class ClassFile;
class DataInput;
class DataOutput;

class ConstantPool {
  public:
    /// Takes the entries of indexes 0 to count-1, none for an empty slot. Their memory outlives
    /// the pool (ClassFile keeps it).
    ConstantPool(ClassFile& owner, std::vector<PlacedCpInfo> slots);

    /// Reads the pool that starts at `input`'s position (constant_pool_count, then the entries)
    /// and keeps each entry as its place in the input's bytes, made into a CpInfo when first
    /// asked for. The bytes must outlive the pool (ClassFile keeps them). None when an entry's
    /// tag names no kind, as createCpInfo does.
    static std::unique_ptr<ConstantPool> read(ClassFile& owner, DataInput& input);

    /// The entry in slot `index`; none for an empty slot or an index outside the pool.
    CpInfo* entryAt(int32_t index) const {
        if (index < 0 || index >= slotCount())
            return nullptr;
        auto slot = static_cast<size_t>(index);
        if (slot < slots_.size()) {
            if (CpInfo* entry = slots_[slot].get())
                return entry;
        }
        return slot < offsets_.size() && offsets_[slot] != kNoEntry ? build(slot) : nullptr;
    }
    /// The CONSTANT_Utf8 entry in slot `index`, or none.
    Utf8CpInfo* utf8At(int32_t index) const;
    /// The content of the CONSTANT_Utf8 entry in slot `index` (what Utf8CpInfo::bytes gives),
    /// without making the entry; none when the slot holds no such entry.
    std::optional<std::string_view> utf8BytesAt(int32_t index) const;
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
    /// Writes constant_pool_count and the entries. While no entry has been made from the bytes
    /// read, nor added, those bytes are written as they are.
    void write(DataOutput& output) const;

    /// constant_pool_count.
    int32_t slotCount() const { return count_; }
    /// The slot count the pool was read or made with: the slots from there on were appended
    /// since, and nothing read from the file can name them.
    int32_t appendedFrom() const { return appendedFrom_; }
    ClassFile& owner() const { return *owner_; }

  private:
    static constexpr uint32_t kNoEntry = UINT32_MAX;

    /// Makes the entry of slot `slot` from its bytes.
    CpInfo* build(size_t slot) const;
    /// Gives every slot its place in `slots_`, which a pool read stays without until an entry
    /// is made or added: most pools are written back as they were read.
    void makeSlots() const;
    /// The size, tag included, of the entry whose tag is at `offset` in the bytes read.
    size_t entrySize(uint32_t offset) const;

    ClassFile* owner_;
    /// The entries made so far, one place per slot once any is made; entries added after the
    /// read are here only.
    mutable std::vector<PlacedCpInfo> slots_;
    int32_t count_ = 0;
    int32_t appendedFrom_ = 0;
    /// Where each slot's entry starts in `image_`; kNoEntry for an empty slot. Empty for a pool
    /// given its entries; in the owner's memory for one read.
    std::span<uint32_t> offsets_;
    std::span<const uint8_t> image_;
    /// The pool's entries in `image_`, after constant_pool_count.
    size_t begin_ = 0;
    size_t end_ = 0;
    /// Whether some entry has been made from `image_`: it may have changed since.
    mutable bool anyBuilt_ = false;
};

}  // namespace lexorin
