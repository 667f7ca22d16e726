// The names a member reference of the constant pool gives: for what the analyses of a method's
// code follow into fields and calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "classfile/constant_pool.h"

namespace lexorin {

struct MemberRefNames {
    /// kTagFieldref, kTagMethodref, kTagInterfaceMethodref or kTagInvokeDynamic.
    int tag = 0;
    /// The class the member belongs to; empty for an invokedynamic.
    std::string owner;
    std::string name;
    std::string descriptor;
};

/// None for an entry of another kind, or one whose class or name-and-type entry is broken.
std::optional<MemberRefNames> memberRefNames(const ConstantPool& pool, int32_t index);

}  // namespace lexorin
