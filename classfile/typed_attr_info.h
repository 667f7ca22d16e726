// The attribute kinds whose bodies are one index or a table of fixed-size rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "classfile/attr_info.h"

namespace lexorin {

/// One row of a LineNumberTable.
struct LineNumberInfo {
    static constexpr size_t kSize = 4;
    void readBody(DataInput& input);
    void writeBody(DataOutput& output) const;

    int32_t start_pc = 0;
    int32_t line_number = 0;
};

/// One row of a LocalVariableTable.
struct LocalVariableInfo {
    static constexpr size_t kSize = 10;
    void readBody(DataInput& input);
    void writeBody(DataOutput& output) const;

    int32_t start_pc = 0;
    int32_t length = 0;
    int32_t name_index = 0;
    int32_t descriptor_index = 0;
    int32_t index = 0;
};

/// One row of an InnerClasses attribute.
struct InnerClassesInfo {
    static constexpr size_t kSize = 8;
    void readBody(DataInput& input);
    void writeBody(DataOutput& output) const;

    int32_t inner_class_info_index = 0;
    int32_t outer_class_info_index = 0;
    int32_t inner_name_index = 0;
    int32_t inner_class_access_flags = 0;
};

/// A u2 row count followed by that many rows, in file order.
template <class Row>
class TableAttrInfo : public AttrInfo {
  public:
    using AttrInfo::AttrInfo;
    /// False when the count promises more rows than the input holds.
    bool readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    std::vector<Row> rows;
};

class ConstantValueAttrInfo final : public AttrInfo {
  public:
    using AttrInfo::AttrInfo;
    static constexpr std::string_view kName = "ConstantValue";
    std::string_view kindName() const override { return kName; }
    bool readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    int32_t constantvalue_index = 0;
};

class ExceptionsAttrInfo final : public AttrInfo {
  public:
    using AttrInfo::AttrInfo;
    static constexpr std::string_view kName = "Exceptions";
    std::string_view kindName() const override { return kName; }
    /// False when number_of_exceptions promises more indexes than the input holds.
    bool readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    std::vector<int32_t> exception_index_table;
};

class LineNumberTableAttrInfo final : public TableAttrInfo<LineNumberInfo> {
  public:
    using TableAttrInfo::TableAttrInfo;
    static constexpr std::string_view kName = "LineNumberTable";
    std::string_view kindName() const override { return kName; }
};

class SourceFileAttrInfo final : public AttrInfo {
  public:
    using AttrInfo::AttrInfo;
    static constexpr std::string_view kName = "SourceFile";
    std::string_view kindName() const override { return kName; }
    /// Marks sourcefile_index.
    void markBodyRefs(ConstantPool& pool) override;
    bool readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;

    int32_t sourcefile_index = 0;
};

class LocalVariableTableAttrInfo final : public TableAttrInfo<LocalVariableInfo> {
  public:
    using TableAttrInfo::TableAttrInfo;
    static constexpr std::string_view kName = "LocalVariableTable";
    std::string_view kindName() const override { return kName; }
    /// Marks name_index, then descriptor_index, of each row.
    void markBodyRefs(ConstantPool& pool) override;
};

class InnerClassesAttrInfo final : public TableAttrInfo<InnerClassesInfo> {
  public:
    using TableAttrInfo::TableAttrInfo;
    static constexpr std::string_view kName = "InnerClasses";
    std::string_view kindName() const override { return kName; }
    /// Marks the inner_name_index of each row that has one (not 0).
    void markBodyRefs(ConstantPool& pool) override;
};

class SyntheticAttrInfo final : public AttrInfo {
  public:
    using AttrInfo::AttrInfo;
    static constexpr std::string_view kName = "Synthetic";
    std::string_view kindName() const override { return kName; }
    bool readBody(DataInput&) override { return true; }
    void writeBody(DataOutput&) const override {}
};

}  // namespace lexorin
