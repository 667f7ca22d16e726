#include "classfile/class_item_info.h"

#include "classfile/constant_pool.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/message_service.h"

namespace lexorin {

void ClassItemInfo::filterAttributes(const KeepList& keep) {
    filterAttributeList(attributes, keep);
}

// An index outside the pool makes markEntry throw, and the references added before that stay
// counted.
void ClassItemInfo::markRefs(ConstantPool& pool) {
    pool.markEntry(name_index);
    pool.markEntry(descriptor_index);
    for (auto& attribute : attributes)
        attribute->markRefs(pool);
}

bool ClassItemInfo::read(DataInput& input) {
    access_flags = input.readU2();
    name_index = input.readU2();
    descriptor_index = input.readU2();
    if (!readAttributes(input, *owner_, attributePlace(), attributes))
        return false;
    for (const auto& attribute : attributes) {
        synthetic = synthetic || attribute->kindName() == "Synthetic";
    }
    return true;
}

void ClassItemInfo::write(DataOutput& output) const {
    if (!output.isOpen()) {
        showModelMessage(Problem(ProblemId::NoOutputStream));
        return;
    }
    output.writeU2(static_cast<uint32_t>(access_flags));
    output.writeU2(static_cast<uint32_t>(name_index));
    output.writeU2(static_cast<uint32_t>(descriptor_index));
    writeAttributes(output, attributes);
}

}  // namespace lexorin
