// The Code attribute: a method's bytecode, its exception handlers and its nested attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "classfile/attr_info.h"

namespace lexorin {

/// One row of a Code attribute's exception_table.
struct ExceptionInfo {
    static constexpr size_t kSize = 8;
    void readBody(DataInput& input);
    void writeBody(DataOutput& output) const;

    int32_t start_pc = 0;
    int32_t end_pc = 0;
    int32_t handler_pc = 0;
    int32_t catch_type = 0;
};

/// How deep Code attributes may nest in one another; a deeper one makes the class fail to load,
/// so that no file can exhaust the stack.
inline constexpr int kMaxCodeNesting = 64;

class CodeAttrInfo final : public AttrInfo {
  public:
    using AttrInfo::AttrInfo;
    static constexpr std::string_view kName = "Code";

    /// Computed from the current fields on every call; the stored length is never written back:
    /// 12 + code_length + 8 per exception row + (6 + its length) per nested attribute.
    uint32_t attributeLength() const override;
    std::string_view kindName() const override { return kName; }
    /// Keeps only the nested attributes whose kind is on `keep`, and filters those in turn.
    void filterAttributes(const KeepList& keep) override;
    /// Marks each nested attribute; the catch types of the exception rows are not marked.
    void markBodyRefs(ConstantPool& pool) override;
    /// Reads the fields in file order straight from `input`, whatever the stored length says.
    /// False when the code or the exception table runs past the end of the input, a nested
    /// attribute cannot be read, or Code attributes nest deeper than kMaxCodeNesting.
    bool readBody(DataInput& input) override;
    void writeBody(DataOutput& output) const override;
    /// Reads past a body as readBody would, making nothing (see checkAttributes).
    static bool checkBody(DataInput& input, ClassFile& classFile, bool& exact);

    int32_t max_stack = 0;
    int32_t max_locals = 0;
    /// A view into the bytes the attribute was read from, which outlive it (a ClassFile keeps
    /// them).
    std::span<const uint8_t> code;
    std::vector<ExceptionInfo> exception_table;
    AttrList attributes;
};

}  // namespace lexorin
