#include "classfile/attr_info.h"

#include <algorithm>

#include "classfile/class_file.h"
#include "classfile/constant_pool.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/message_service.h"

namespace lexorin {

void AttrInfo::filterAttributes(const KeepList&) {}

void AttrInfo::markRefs(ConstantPool& pool) {
    pool.markEntry(attribute_name_index);
    markBodyRefs(pool);
}

void AttrInfo::markBodyRefs(ConstantPool&) {}

bool AttrInfo::readBody(DataInput& input) {
    // A length the file cannot hold is a damaged file, not a reason to allocate it.
    if (attribute_length > input.remaining())
        return false;
    raw_.resize(attribute_length);
    input.readBytes(raw_.data(), raw_.size());
    return true;
}

void AttrInfo::write(DataOutput& output) const {
    if (!output.isOpen()) {
        showModelMessage("No output stream was provided.");
        return;
    }
    output.writeU2(static_cast<uint32_t>(attribute_name_index));
    output.writeU4(attributeLength());
    writeBody(output);
}

void AttrInfo::writeBody(DataOutput& output) const {
    output.writeBytes(raw_.data(), raw_.size());
}

std::unique_ptr<AttrInfo> createAttrInfo(DataInput& input, ClassFile& classFile) {
    if (!input.isOpen()) {
        showModelMessage("No input stream was provided.");
        return nullptr;
    }
    int32_t nameIndex = input.readU2();
    uint32_t length = input.readU4();
    if (!classFile.pool().utf8At(nameIndex)) {
        showModelMessage("Inconsistent reference to Constant Pool.");
        return nullptr;
    }
    auto attribute = std::make_unique<AttrInfo>(classFile, nameIndex, length);
    if (!attribute->readBody(input))
        return nullptr;
    return attribute;
}

bool readAttributes(DataInput& input, ClassFile& classFile, AttrList& list) {
    uint16_t count = input.readU2();
    list.reserve(std::min<size_t>(count, input.remaining() / 6));  // 6: an attribute's header
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<AttrInfo> attribute = createAttrInfo(input, classFile);
        if (!attribute)
            return false;
        list.push_back(std::move(attribute));
    }
    return true;
}

void writeAttributes(DataOutput& output, const AttrList& list) {
    output.writeU2(static_cast<uint32_t>(list.size()));
    for (const auto& attribute : list)
        attribute->write(output);
}

}  // namespace lexorin
