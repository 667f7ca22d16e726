// Attributes: the base class, which is also the generic kind that keeps a body as raw bytes,
// and the factory that picks a kind by the attribute's name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

#include "classfile/placed.h"

namespace lexorin {

class ClassFile;
class ConstantPool;
class DataInput;
class DataOutput;
class KeepList;

class AttrInfo {
  public:
    AttrInfo(ClassFile& owner, int32_t nameIndex, uint32_t length)
        : attribute_name_index(nameIndex), attribute_length(length), owner_(&owner) {}
    virtual ~AttrInfo() = default;
    AttrInfo(const AttrInfo&) = delete;
    AttrInfo& operator=(const AttrInfo&) = delete;

    /// The attribute_length that `write` emits; the stored one unless a kind computes its own.
    virtual uint32_t attributeLength() const { return attribute_length; }
    virtual std::string_view kindName() const { return "Unknown"; }
    /// Drops nested attributes whose kind is not on `keep`; only a Code attribute has any.
    virtual void filterAttributes(const KeepList& keep);
    /// Adds a reference for attribute_name_index, then for what the body names.
    void markRefs(ConstantPool& pool);
    virtual void markBodyRefs(ConstantPool& pool);
    /// Reads the body, attribute_length bytes for the generic kind. False when the body is not
    /// complete: a typed kind read from its stored length is then kept as the generic kind
    /// (createAttrInfo); otherwise the attribute is dropped and the class does not load.
    virtual bool readBody(DataInput& input);
    /// Writes attribute_name_index, attributeLength() and the body.
    void write(DataOutput& output) const;
    virtual void writeBody(DataOutput& output) const;

    ClassFile& owner() const { return *owner_; }
    /// The generic kind's body: a view into the bytes it was read from, which outlive the
    /// attribute (a ClassFile keeps them).
    std::span<const uint8_t> rawBytes() const { return raw_; }

    int32_t attribute_name_index;
    uint32_t attribute_length;

  protected:
    std::span<const uint8_t> raw_;

  private:
    ClassFile* owner_;
};

using AttrList = std::vector<Placed<AttrInfo>>;

/// What holds an attribute list. A Code attribute is read as Code only in a method or in another
/// Code attribute; anywhere else the JVM ignores it, and it is kept as the generic kind's bytes.
enum class AttributePlace { Class, Field, Method, Code };

/// The kind of each attribute of a class, in reading order. A load that checks a class's parts
/// without making them records each kind from the attribute's name; making the parts later
/// replays them, so that a constant pool changed in between cannot change what an attribute is.
struct AttributeKinds {
    explicit AttributeKinds(std::pmr::memory_resource& memory) : recorded(&memory) {}

    std::pmr::vector<uint8_t> recorded;
    size_t replayed = 0;
    bool replaying = false;
    /// The kinds last found, by name index (direct-mapped): a class names its attributes with a
    /// few entries, so most are found here. -1: no name.
    std::array<int32_t, 16> cachedNames = [] {
        std::array<int32_t, 16> names;
        names.fill(-1);
        return names;
    }();
    std::array<uint8_t, 16> cachedKinds{};
};

/// Reads one attribute, header and body, placed in the class's memory, and returns it with the
/// kind its name picks exactly where it stands (see AttributePlace);
/// none when the input is not open, the name does not refer to a CONSTANT_Utf8 entry (both with
/// a message), or the body is incomplete. A typed body other than Code is parsed from exactly
/// the stored attribute_length bytes; when it does not fill them exactly the attribute is kept
/// as the generic kind, so that it is written back unchanged.
Placed<AttrInfo> createAttrInfo(DataInput& input, ClassFile& classFile, AttributePlace place);

/// Reads a u2 count and that many attributes of `place` into `list`; false at the first that
/// fails.
bool readAttributes(DataInput& input, ClassFile& classFile, AttributePlace place, AttrList& list);
/// Reads past an attribute list as readAttributes would read it, with the same checks and
/// messages, making nothing and recording each attribute's kind. `exact` turns false when the
/// list would not be written back as the bytes it was read from: a Code attribute whose stored
/// length differs from what its content takes.
bool checkAttributes(DataInput& input, ClassFile& classFile, AttributePlace place, bool& exact);
/// Writes the u2 count of `list` and each attribute.
void writeAttributes(DataOutput& output, const AttrList& list);
/// Drops, first to last, each attribute whose kindName is not on `keep`; each one kept filters
/// its own nested attributes with the same list. The kept ones stay in their order.
void filterAttributeList(AttrList& list, const KeepList& keep);

}  // namespace lexorin
