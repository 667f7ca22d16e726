// Constant-pool entries: one class per tag, made by createCpInfo.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/placed.h"

namespace lexorin {

class ConstantPool;
class DataInput;
class DataOutput;

enum CpTag : int {
    kTagUtf8 = 1,
    kTagInteger = 3,
    kTagFloat = 4,
    kTagLong = 5,
    kTagDouble = 6,
    kTagClass = 7,
    kTagString = 8,
    kTagFieldref = 9,
    kTagMethodref = 10,
    kTagInterfaceMethodref = 11,
    kTagNameAndType = 12,
    kTagMethodHandle = 15,
    kTagMethodType = 16,
    kTagDynamic = 17,
    kTagInvokeDynamic = 18,
    kTagModule = 19,
    kTagPackage = 20,
};

/// One constant-pool entry. u2 fields are held as 32-bit integers (0..65535) and written back as
/// their low 16 bits; u4 fields are held as read, never interpreted.
class CpInfo {
  public:
    explicit CpInfo(int tag) : tag_(tag) {}
    virtual ~CpInfo() = default;
    CpInfo(const CpInfo&) = delete;
    CpInfo& operator=(const CpInfo&) = delete;

    int tag() const { return tag_; }

    virtual void readBody(DataInput& input) = 0;
    /// Adds a reference to each CONSTANT_Utf8 entry the body names.
    virtual void markUtf8Refs(ConstantPool& pool);
    /// Adds a reference to each other entry the body names.
    virtual void markEntryRefs(ConstantPool& pool);
    /// Writes the tag, then the body.
    void write(DataOutput& output) const;
    virtual void writeBody(DataOutput& output) const = 0;

    int32_t refCount() const { return refCount_; }
    void addRef() { ++refCount_; }
    virtual void release();
    void resetRefs() { refCount_ = 0; }

  protected:
    int32_t refCount_ = 0;

  private:
    int tag_;
};

/// Kinds whose body is a fixed list of u2 fields.
template <int Tag, int FieldCount>
class FixedCpInfo : public CpInfo {
  public:
    FixedCpInfo() : CpInfo(Tag) {}
    void readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

  protected:
    int32_t fields_[FieldCount] = {};
};

/// The content is a view into the bytes it was read from, which outlive the entry (a ClassFile
/// keeps them); content given by setBytes, or cut short by the end of the input, is held here.
class Utf8CpInfo final : public CpInfo {
  public:
    Utf8CpInfo() : CpInfo(kTagUtf8) {}

    void readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;
    void release() override;

    /// The content as the class holds it (its own UTF-8 form, exactly these bytes), which is
    /// also the text its lines show.
    std::string_view text() const { return bytes_; }
    /// Replaces the content with `bytes`, already in the class file's UTF-8 form, at most 65535
    /// bytes.
    void setBytes(std::string bytes);

    int32_t length() const { return static_cast<int32_t>(bytes_.size()); }
    std::string_view bytes() const { return bytes_; }

  private:
    std::string_view bytes_;
    /// The content when the entry holds its own; `bytes_` then views it.
    std::string ownBytes_;
};

/// A u4 body: CONSTANT_Integer and CONSTANT_Float.
class WordCpInfo : public CpInfo {
  public:
    using CpInfo::CpInfo;
    void readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    uint32_t bytes = 0;
};

class IntegerCpInfo final : public WordCpInfo {
  public:
    IntegerCpInfo() : WordCpInfo(kTagInteger) {}
};

class FloatCpInfo final : public WordCpInfo {
  public:
    FloatCpInfo() : WordCpInfo(kTagFloat) {}
};

/// Two u4 words: CONSTANT_Long and CONSTANT_Double, which take two pool indexes.
class DoubleWordCpInfo : public CpInfo {
  public:
    using CpInfo::CpInfo;
    void readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    uint32_t high_bytes = 0;
    uint32_t low_bytes = 0;
};

class LongCpInfo final : public DoubleWordCpInfo {
  public:
    LongCpInfo() : DoubleWordCpInfo(kTagLong) {}
};

class DoubleCpInfo final : public DoubleWordCpInfo {
  public:
    DoubleCpInfo() : DoubleWordCpInfo(kTagDouble) {}
};

class ClassCpInfo final : public FixedCpInfo<kTagClass, 1> {
  public:
    int32_t name_index() const { return fields_[0]; }
};

class StringCpInfo final : public FixedCpInfo<kTagString, 1> {
  public:
    int32_t string_index() const { return fields_[0]; }
    /// Points the entry at another CONSTANT_Utf8 entry, e.g. one appended for a translation.
    void setStringIndex(int32_t index) { fields_[0] = index; }
    void markUtf8Refs(ConstantPool& pool) override;
};

/// Common base of the three member references.
class RefCpInfo : public CpInfo {
  public:
    using CpInfo::CpInfo;
    void readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;
    void markEntryRefs(ConstantPool& pool) override;

    int32_t class_index = 0;
    int32_t name_and_type_index = 0;
};

class FieldrefCpInfo final : public RefCpInfo {
  public:
    FieldrefCpInfo() : RefCpInfo(kTagFieldref) {}
};

class MethodrefCpInfo final : public RefCpInfo {
  public:
    MethodrefCpInfo() : RefCpInfo(kTagMethodref) {}
};

class InterfaceMethodrefCpInfo final : public RefCpInfo {
  public:
    InterfaceMethodrefCpInfo() : RefCpInfo(kTagInterfaceMethodref) {}
};

class NameAndTypeCpInfo final : public FixedCpInfo<kTagNameAndType, 2> {
  public:
    int32_t name_index() const { return fields_[0]; }
    int32_t descriptor_index() const { return fields_[1]; }
    void markUtf8Refs(ConstantPool& pool) override;
};

class MethodHandleCpInfo final : public CpInfo {
  public:
    MethodHandleCpInfo() : CpInfo(kTagMethodHandle) {}
    void readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    int32_t reference_kind = 0;
    int32_t reference_index = 0;
};

class MethodTypeCpInfo final : public FixedCpInfo<kTagMethodType, 1> {
  public:
    int32_t descriptor_index() const { return fields_[0]; }
};

class DynamicCpInfo final : public FixedCpInfo<kTagDynamic, 2> {
  public:
    int32_t bootstrap_method_attr_index() const { return fields_[0]; }
    int32_t name_and_type_index() const { return fields_[1]; }
};

class InvokeDynamicCpInfo final : public FixedCpInfo<kTagInvokeDynamic, 2> {
  public:
    int32_t bootstrap_method_attr_index() const { return fields_[0]; }
    int32_t name_and_type_index() const { return fields_[1]; }
};

class ModuleCpInfo final : public FixedCpInfo<kTagModule, 1> {
  public:
    int32_t name_index() const { return fields_[0]; }
};

class PackageCpInfo final : public FixedCpInfo<kTagPackage, 1> {
  public:
    int32_t name_index() const { return fields_[0]; }
};

/// Reads one entry: its tag, then its body. None, and a message, when the input is not open;
/// none, silently, for a tag that names no kind.
std::unique_ptr<CpInfo> createCpInfo(DataInput& input);

using PlacedCpInfo = Placed<CpInfo>;

/// As createCpInfo, with the entry placed in `memory`, which must outlive it: a class's pool
/// holds its many small entries this way rather than one heap block each.
PlacedCpInfo createCpInfo(DataInput& input, std::pmr::memory_resource& memory);

/// Whether `bytes` are 01 to 7F only: such content is its own text in any ANSI code page.
bool isPlainAscii(std::string_view bytes);

/// Decodes the class file's UTF-8 form (overlong forms and surrogates accepted, each sequence
/// one UTF-16 code unit). False for a malformed sequence.
bool decodeModifiedUtf8(std::string_view bytes, std::u16string& out);

}  // namespace lexorin
