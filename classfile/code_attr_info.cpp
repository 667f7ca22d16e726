/*
 * Converts a Code attribute between its bytes and its fields, in the order limits, bytecode,
 * exception rows, nested attributes. readBody fills the fields while checkBody walks the same
 * layout and keeps nothing, so the two must consume the same bytes and refuse the same input. A
 * nested attribute can be a Code again, and the depth counter on the shared DataInput follows that
 * recursion.
 */
#include "classfile/code_attr_info.h"

#include "classfile/data_input.h"
#include "classfile/data_output.h"

namespace lexorin {

namespace {

/// Counts one more level of Code nesting on an input for as long as it lives.
class NestingLevel {
  public:
    // The count lives on the input, so it carries through the recursive attribute calls, and the
    // destructor takes it back on every early return.
    explicit NestingLevel(DataInput& input) : input_(input) { ++input_.nesting; }
    ~NestingLevel() { --input_.nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

  private:
    DataInput& input_;
};

}  // namespace

void ExceptionInfo::readBody(DataInput& input) {
    start_pc = input.readU2();
    end_pc = input.readU2();
    handler_pc = input.readU2();
    catch_type = input.readU2();
}

void ExceptionInfo::writeBody(DataOutput& output) const {
    for (int32_t field : {start_pc, end_pc, handler_pc, catch_type}) {
        output.writeU2(static_cast<uint32_t>(field));
    }
}

uint32_t CodeAttrInfo::attributeLength() const {
    // The 12 is max_stack 2, max_locals 2, code length 4, row count 2 and attribute count 2. With
    // 5 code bytes, one row and no nested attributes the result is 12 + 5 + 8 = 25.
    auto length =
        static_cast<uint32_t>(12 + code.size() + ExceptionInfo::kSize * exception_table.size());
    for (const auto& attribute : attributes)
        length += 6 + attribute->attributeLength();
    return length;
}

void CodeAttrInfo::filterAttributes(const KeepList& keep) {
    filterAttributeList(attributes, keep);
}

void CodeAttrInfo::markBodyRefs(ConstantPool& pool) {
    for (const auto& attribute : attributes)
        attribute->markRefs(pool);
}

bool CodeAttrInfo::readBody(DataInput& input) {
    // Tested before this level is counted, so 64 nested levels pass and the 65th fails.
    if (input.nesting >= kMaxCodeNesting)
        return false;
    NestingLevel level(input);
    max_stack = input.readU2();
    max_locals = input.readU2();
    uint32_t codeLength = input.readU4();
    if (codeLength > input.remaining())
        return false;
    code = input.readSpan(codeLength);
    uint16_t rows = input.readU2();
    // Tested before the resize, so a row count the input cannot back allocates nothing.
    if (size_t{rows} * ExceptionInfo::kSize > input.remaining())
        return false;
    exception_table.resize(rows);
    for (ExceptionInfo& row : exception_table)
        row.readBody(input);
    return readAttributes(input, owner(), AttributePlace::Code, attributes);
}

bool CodeAttrInfo::checkBody(DataInput& input, ClassFile& classFile, bool& exact) {
    if (input.nesting >= kMaxCodeNesting)
        return false;
    NestingLevel level(input);
    input.readU2();  // max_stack
    input.readU2();  // max_locals
    uint32_t codeLength = input.readU4();
    if (codeLength > input.remaining())
        return false;
    input.readSpan(codeLength);
    uint16_t rows = input.readU2();
    if (size_t{rows} * ExceptionInfo::kSize > input.remaining())
        return false;
    input.readSpan(size_t{rows} * ExceptionInfo::kSize);
    return checkAttributes(input, classFile, AttributePlace::Code, exact);
}

void CodeAttrInfo::writeBody(DataOutput& output) const {
    output.writeU2(static_cast<uint32_t>(max_stack));
    output.writeU2(static_cast<uint32_t>(max_locals));
    output.writeU4(static_cast<uint32_t>(code.size()));
    output.writeBytes(code.data(), code.size());
    // The count and the rows go out in one reserved block, 18 bytes for two rows; without a block
    // the else branch writes the same values in the same order.
    if (uint8_t* out = output.reserve(2 + exception_table.size() * ExceptionInfo::kSize)) {
        storeU2(out, static_cast<int32_t>(exception_table.size()));
        for (const ExceptionInfo& row : exception_table) {
            for (int32_t field : {row.start_pc, row.end_pc, row.handler_pc, row.catch_type})
                storeU2(out, field);
        }
    } else {
        output.writeU2(static_cast<uint32_t>(exception_table.size()));
        for (const ExceptionInfo& row : exception_table)
            row.writeBody(output);
    }
    writeAttributes(output, attributes);
}

}  // namespace lexorin
