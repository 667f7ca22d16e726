// Where a class loads each of its CONSTANT_String entries: the ldc and ldc_w instructions of its
// methods, the bootstrap arguments of its invokedynamic instructions (a string concatenation's
// recipe and constants, a record's names) and of the dynamic constants an ldc loads, and the
// ConstantValue of its static fields. Worked out on request by one pass over the class; read
// only: the model and what it writes stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

class ClassFile;

enum class StringLoadKind {
    /// An ldc or ldc_w naming the entry.
    Instruction,
    /// A bootstrap argument of the invokedynamic, or of the dynamic constant an ldc loads, at
    /// the load's offset.
    BootstrapArgument,
    /// The ConstantValue of a static field: no method, no offset.
    FieldConstant,
};

struct StringLoad {
    /// The CONSTANT_String entry loaded.
    int32_t stringIndex = 0;
    StringLoadKind kind = StringLoadKind::Instruction;
    /// The method's place in ClassFile::methods; for a field constant, the field's in
    /// ClassFile::fields.
    uint32_t member = 0;
    /// The offset of the instruction in the method's bytecode; 0 for a field constant.
    uint32_t offset = 0;

    friend bool operator==(const StringLoad&, const StringLoad&) = default;
};

/// Every load of every CONSTANT_String entry of one class, as the class stands when it is made.
/// A method whose bytecode does not scan whole (an opcode the format does not define, an
/// instruction running past the end of the code) is left out: it loads nothing. One instruction
/// counts at most eight String bootstrap arguments, so the loads never outnumber the bytes of
/// code by much.
class StringLoads {
  public:
    explicit StringLoads(const ClassFile& classFile);

    /// Every load: the field constants in field order, then each method's loads in bytecode
    /// order, methods in class order. The bootstrap arguments of one instruction come in
    /// argument order.
    std::span<const StringLoad> all() const { return loads_; }
    /// The places in all() of the loads of the CONSTANT_String entry at `stringIndex`, in order.
    std::span<const uint32_t> of(int32_t stringIndex) const;
    /// Whether loads `a` and `b` (places in all()) are made by the same method.
    bool sameMethod(size_t a, size_t b) const;
    /// The load as the user reads it (UTF-8): "Menu.paint(Graphics)@12", "Menu.<clinit>()@3",
    /// or "Menu.TITLE" for a field constant.
    std::string describe(const StringLoad& load) const;
    /// How many methods were left out because their bytecode did not scan.
    size_t unreadableMethods() const { return unreadableMethods_; }

  private:
    std::vector<StringLoad> loads_;
    /// Places in loads_, sorted by the entry loaded; among equal entries in order.
    std::vector<uint32_t> byString_;
    /// The simple name of the class, and each member with loads as the user reads it.
    std::string className_;
    std::vector<std::string> methodNames_;
    std::vector<std::string> fieldNames_;
    size_t unreadableMethods_ = 0;
};

/// A member's descriptor as Java source shows its parameters: "(Ljava/lang/String;[I)V" is
/// "(String, int[])". None when the descriptor is not a method's.
std::string describeParameters(std::string_view descriptor);

}  // namespace lexorin
