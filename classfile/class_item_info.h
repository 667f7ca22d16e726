// A field_info or method_info of a class.
#pragma once

#include <cstdint>
#include <string>

#include "classfile/attr_info.h"

namespace lexorin {

class ClassItemInfo {
  public:
    explicit ClassItemInfo(ClassFile& owner) : owner_(&owner) {}
    virtual ~ClassItemInfo() = default;
    ClassItemInfo(const ClassItemInfo&) = delete;
    ClassItemInfo& operator=(const ClassItemInfo&) = delete;

    virtual std::string nameText() const { return {}; }
    virtual std::string descriptorText() const { return {}; }
    virtual int32_t accessFlags() const { return access_flags; }
    /// Where the member's attributes stand: a field's or a method's.
    virtual AttributePlace attributePlace() const = 0;
    /// Keeps only the attributes whose kind is on `keep`, and filters those in turn.
    virtual void filterAttributes(const KeepList& keep);
    /// Adds a reference for name_index, descriptor_index and each attribute.
    virtual void markRefs(ConstantPool& pool);

    /// False when an attribute could not be read.
    bool read(DataInput& input);
    void write(DataOutput& output) const;

    ClassFile& owner() const { return *owner_; }

    int32_t access_flags = 0;
    int32_t name_index = 0;
    int32_t descriptor_index = 0;
    /// Whether an attribute of the Synthetic kind was read.
    bool synthetic = false;
    AttrList attributes;

  private:
    ClassFile* owner_;
};

class FieldInfo final : public ClassItemInfo {
  public:
    using ClassItemInfo::ClassItemInfo;
    AttributePlace attributePlace() const override { return AttributePlace::Field; }
};

class MethodInfo final : public ClassItemInfo {
  public:
    using ClassItemInfo::ClassItemInfo;
    AttributePlace attributePlace() const override { return AttributePlace::Method; }
};

}  // namespace lexorin
