/*
 * Resolves a constant pool index to the owner, name and descriptor it leads to, going from the
 * reference through its class entry and its name-and-type entry. Each entry's tag is checked
 * before the cast, so a wrong index in the pool ends in no result.
 */
#include "classfile/member_refs.h"

#include "classfile/cp_info.h"

namespace lexorin {

std::optional<MemberRefNames> memberRefNames(const ConstantPool& pool, int32_t index) {
    const CpInfo* entry = pool.entryAt(index);
    if (!entry)
        return std::nullopt;
    MemberRefNames names;
    names.tag = entry->tag();
    int32_t nameAndType = 0;
    if (names.tag == kTagFieldref || names.tag == kTagMethodref ||
        names.tag == kTagInterfaceMethodref) {
        const auto* member = static_cast<const RefCpInfo*>(entry);
        const CpInfo* owner = pool.entryAt(member->class_index);
        if (!owner || owner->tag() != kTagClass)
            return std::nullopt;
        // Text that can't be read becomes an empty string, not a failure, so a caller must expect
        // empty names.
        names.owner = std::string(
            pool.utf8BytesAt(static_cast<const ClassCpInfo*>(owner)->name_index()).value_or(""));
        nameAndType = member->name_and_type_index;
    } else if (names.tag == kTagInvokeDynamic) {
        // An invokedynamic entry has no class index, so `owner` stays empty.
        nameAndType = static_cast<const InvokeDynamicCpInfo*>(entry)->name_and_type_index();
    } else {
        return std::nullopt;
    }
    const CpInfo* nt = pool.entryAt(nameAndType);
    if (!nt || nt->tag() != kTagNameAndType)
        return std::nullopt;
    const auto* pair = static_cast<const NameAndTypeCpInfo*>(nt);
    names.name = std::string(pool.utf8BytesAt(pair->name_index()).value_or(""));
    names.descriptor = std::string(pool.utf8BytesAt(pair->descriptor_index()).value_or(""));
    return names;
}

}  // namespace lexorin
