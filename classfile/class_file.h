// One compiled Java class held in memory, read from and written back to the class file format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <memory_resource>
#include <span>
#include <vector>

#include "classfile/attr_info.h"
#include "classfile/class_item_info.h"
#include "classfile/constant_pool.h"
#include "classfile/part_list.h"

namespace lexorin {

/// What a class read from bytes in memory does with them: copies them, so that the caller may
/// drop them once it is loaded, or reads them where they are, the caller keeping them unchanged
/// for as long as the class lives (as the open file keeps a lone class's bytes).
enum class LentBytes { Copied, Kept };

class ClassFile {
    /// Where the class's many small parts live (constant-pool entries, members, attributes):
    /// they are made and dropped together. Declared first, so that it outlives them all.
    std::pmr::monotonic_buffer_resource memory_;

  public:
    ClassFile() = default;
    /// A class that will be read from `expectedBytes` bytes: the first block of its memory is
    /// sized for the copy of those bytes and the parts made from them (up to 1 MiB), so that
    /// most classes take one block.
    explicit ClassFile(size_t expectedBytes)
        : memory_(std::min<size_t>(3 * expectedBytes + 1024, size_t{1} << 20)) {}
    ClassFile(const ClassFile&) = delete;
    ClassFile& operator=(const ClassFile&) = delete;

    /// Reads the class from its first byte; false, after any message, when it is incomplete.
    /// The class keeps the input's bytes as its own image (see DataInput::detachBytes), and the
    /// input reads from that image from then on: it must not be read after the class is gone.
    /// Bytes the caller lent are copied, unless it keeps them (LentBytes::Kept).
    bool read(DataInput& input, LentBytes lent = LentBytes::Copied);
    /// Writes the whole class; a message and nothing written when the output is not open.
    void write(DataOutput& output) const;

    ConstantPool& pool() const { return *pool_; }
    /// The memory the class's parts are placed in; it lives as long as the class.
    std::pmr::memory_resource& memory() { return memory_; }

    uint32_t magic = 0;
    int32_t minor_version = 0;
    int32_t major_version = 0;
    int32_t access_flags = 0;
    int32_t this_class = 0;
    int32_t super_class = 0;
    std::vector<int32_t> interfaces;
    /// Made from the class's bytes when first used; a load has checked them (see part_list.h).
    PartList<ClassFile, Placed<FieldInfo>> fields{*this};
    PartList<ClassFile, Placed<MethodInfo>> methods{*this};
    PartList<ClassFile, Placed<AttrInfo>> attributes{*this};

    /// Makes the fields, methods and attributes from the class's bytes unless they are made.
    /// The load checked them as it would have read them, so making them cannot fail.
    void buildParts() const;
    /// What the attribute reader records and replays (see AttributeKinds).
    AttributeKinds& attributeKinds() { return attributeKinds_; }

  private:
    bool readPool(DataInput& input);
    /// Checks the fields, methods and attributes as reading them would, making none of them
    /// unless they would not be written back as the bytes they were read from.
    bool readParts(DataInput& input);
    bool checkMembers(DataInput& input, AttributePlace place, bool& exact);
    template <class Member>
    bool readMembers(DataInput& input, std::vector<Placed<Member>>& members);

    /// The bytes each read from a file came from; bytes a caller lent are copied into `memory_`.
    /// Pool entries, Utf8 content, generic attribute bodies and bytecode are views into them
    /// until given contents of their own.
    std::vector<std::vector<uint8_t>> images_;
    std::unique_ptr<ConstantPool> pool_;
    /// The fields, methods and attributes as read, written as they are until the parts are made.
    std::span<const uint8_t> partsBytes_;
    /// From the first field to the end of the class's bytes: what the parts are made from.
    std::span<const uint8_t> partsImage_;
    /// A class made in code has its parts; a loaded one until it is checked.
    mutable bool partsBuilt_ = true;
    AttributeKinds attributeKinds_{memory_};
};

/// Loads the class at `path`; none when it cannot be opened (with a message) or read.
std::unique_ptr<ClassFile> load(const std::filesystem::path& path);
/// The same for a class already in memory.
std::unique_ptr<ClassFile> load(std::span<const uint8_t> bytes, LentBytes lent = LentBytes::Copied);
/// Loads from `input` as `load` does from a file.
std::unique_ptr<ClassFile> load(DataInput& input);

}  // namespace lexorin
