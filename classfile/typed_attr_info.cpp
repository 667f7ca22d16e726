/*
 * Converts attribute bodies between the class file's big-endian u2 values and the int32_t fields
 * of the model. Tables share one template: reading checks the row count against the remaining
 * input, then decodes the rows straight from memory, and writing encodes them into reserved output
 * space or, when none is granted, row by row. The loadRow and storeRow overloads and the rows' own
 * readBody and writeBody describe the same layouts, so a change to one must be made in the other.
 * The marking methods hand the constant pool the indexes that a body holds.
 */
#include "classfile/typed_attr_info.h"

#include "classfile/constant_pool.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"

namespace lexorin {

namespace {

// The cast only changes the type and checks no range; values that came in through readBody lie
// between 0 and 65535.
void writeU2(DataOutput& output, int32_t value) {
    output.writeU2(static_cast<uint32_t>(value));
}

// Whole rows straight from and into memory, for tables whose size is known to fit.
uint16_t loadU2(const uint8_t*& in) {
    // High byte first: the bytes 0x01 0x02 give 258. The caller must know that two bytes are
    // there, as nothing is checked here.
    auto value = static_cast<uint16_t>(in[0] << 8 | in[1]);
    in += 2;
    return value;
}

void loadRow(LineNumberInfo& row, const uint8_t*& in) {
    row.start_pc = loadU2(in);
    row.line_number = loadU2(in);
}

void loadRow(LocalVariableInfo& row, const uint8_t*& in) {
    // The list order is the order in the file, and five u2 fields make up the 10 bytes of kSize.
    for (int32_t* field :
         {&row.start_pc, &row.length, &row.name_index, &row.descriptor_index, &row.index}) {
        *field = loadU2(in);
    }
}

void loadRow(InnerClassesInfo& row, const uint8_t*& in) {
    for (int32_t* field : {&row.inner_class_info_index, &row.outer_class_info_index,
                           &row.inner_name_index, &row.inner_class_access_flags}) {
        *field = loadU2(in);
    }
}

// A storeRow overload must fill exactly Row::kSize bytes, because the table writer reserves its
// space by that constant.
void storeRow(const LineNumberInfo& row, uint8_t*& out) {
    storeU2(out, row.start_pc);
    storeU2(out, row.line_number);
}

void storeRow(const LocalVariableInfo& row, uint8_t*& out) {
    for (int32_t field :
         {row.start_pc, row.length, row.name_index, row.descriptor_index, row.index}) {
        storeU2(out, field);
    }
}

void storeRow(const InnerClassesInfo& row, uint8_t*& out) {
    for (int32_t field : {row.inner_class_info_index, row.outer_class_info_index,
                          row.inner_name_index, row.inner_class_access_flags}) {
        storeU2(out, field);
    }
}

}  // namespace

void LineNumberInfo::readBody(DataInput& input) {
    start_pc = input.readU2();
    line_number = input.readU2();
}

void LineNumberInfo::writeBody(DataOutput& output) const {
    writeU2(output, start_pc);
    writeU2(output, line_number);
}

void LocalVariableInfo::readBody(DataInput& input) {
    start_pc = input.readU2();
    length = input.readU2();
    name_index = input.readU2();
    descriptor_index = input.readU2();
    index = input.readU2();
}

void LocalVariableInfo::writeBody(DataOutput& output) const {
    for (int32_t field : {start_pc, length, name_index, descriptor_index, index}) {
        writeU2(output, field);
    }
}

void InnerClassesInfo::readBody(DataInput& input) {
    inner_class_info_index = input.readU2();
    outer_class_info_index = input.readU2();
    inner_name_index = input.readU2();
    inner_class_access_flags = input.readU2();
}

void InnerClassesInfo::writeBody(DataOutput& output) const {
    for (int32_t field : {inner_class_info_index, outer_class_info_index, inner_name_index,
                          inner_class_access_flags}) {
        writeU2(output, field);
    }
}

template <class Row>
bool TableAttrInfo<Row>::readBody(DataInput& input) {
    uint16_t count = input.readU2();
    // Checked before the rows are allocated: three line number rows need 12 bytes, so with 11 left
    // this fails and rows keeps its old content. The count itself has been consumed by then.
    if (size_t{count} * Row::kSize > input.remaining())
        return false;
    // Taking the whole table at once lets loadRow go without a bounds check per row.
    const uint8_t* in = input.readSpan(size_t{count} * Row::kSize).data();
    rows.resize(count);
    for (Row& row : rows)
        loadRow(row, in);
    return true;
}

template <class Row>
void TableAttrInfo<Row>::writeBody(DataOutput& output) const {
    // Most tables fit the output's buffer: they are stored there in one go.
    if (uint8_t* out = output.reserve(2 + rows.size() * Row::kSize)) {
        // The reserved size is 2 bytes for this count plus the rows.
        storeU2(out, static_cast<int32_t>(rows.size()));
        for (const Row& row : rows)
            storeRow(row, out);
        return;
    }
    // No space was reserved, so the same bytes go out through the output's own calls.
    output.writeU2(static_cast<uint32_t>(rows.size()));
    for (const Row& row : rows)
        row.writeBody(output);
}

// The template's bodies are defined in this source file only, so a table with a new row type needs
// its own instantiation here, or it will not link.
template class TableAttrInfo<LineNumberInfo>;
template class TableAttrInfo<LocalVariableInfo>;
template class TableAttrInfo<InnerClassesInfo>;

bool ConstantValueAttrInfo::readBody(DataInput& input) {
    constantvalue_index = input.readU2();
    return true;
}

void ConstantValueAttrInfo::writeBody(DataOutput& output) const {
    writeU2(output, constantvalue_index);
}

bool ExceptionsAttrInfo::readBody(DataInput& input) {
    uint16_t count = input.readU2();
    // Two bytes per index: a count of 4 needs 8 bytes, and with fewer left the table stays
    // unchanged.
    if (size_t{count} * 2 > input.remaining())
        return false;
    exception_index_table.resize(count);
    for (int32_t& index : exception_index_table)
        index = input.readU2();
    return true;
}

void ExceptionsAttrInfo::writeBody(DataOutput& output) const {
    output.writeU2(static_cast<uint32_t>(exception_index_table.size()));
    for (int32_t index : exception_index_table)
        writeU2(output, index);
}

void SourceFileAttrInfo::markBodyRefs(ConstantPool& pool) {
    pool.markEntry(sourcefile_index);
}

bool SourceFileAttrInfo::readBody(DataInput& input) {
    sourcefile_index = input.readU2();
    return true;
}

void SourceFileAttrInfo::writeBody(DataOutput& output) const {
    writeU2(output, sourcefile_index);
}

void LocalVariableTableAttrInfo::markBodyRefs(ConstantPool& pool) {
    for (const LocalVariableInfo& row : rows) {
        pool.markEntry(row.name_index);
        pool.markEntry(row.descriptor_index);
    }
}

void InnerClassesAttrInfo::markBodyRefs(ConstantPool& pool) {
    for (const InnerClassesInfo& row : rows) {
        // An anonymous class has 0 here, which is no entry. The row's two class indexes are not
        // marked by this method.
        if (row.inner_name_index != 0)
            pool.markEntry(row.inner_name_index);
    }
}

}  // namespace lexorin
