/*
 * Finds where a class's String constants are loaded and names those places for display. The
 * StringLoads constructor drives a LoadScanner over the ConstantValue attributes of static fields,
 * then over the bytecode of each method, looking up loaded constants in the pool. The loads stay
 * in that order in loads_, while byString_ is a sorted index over them that of() searches. Names
 * are worked out last, because they depend on which members have loads, and describe() reads them
 * back.
 */
#include "classfile/string_loads.h"

#include <algorithm>
#include <array>
#include <optional>

#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/typed_attr_info.h"
#include "platform/ansi_code_page.h"

namespace lexorin {

namespace {

constexpr int32_t kAccStatic = 0x0008;
/// The most String bootstrap arguments counted for one instruction. Real ones have one or two (a
/// concatenation's recipe, a record's names); without a bound, many instructions naming one long
/// argument list would make loads far beyond the bytes of the class.
constexpr size_t kMostBootstrapTexts = 8;

// Opcodes the scanner looks into; every other defined one only needs its length.
constexpr uint8_t kLdc = 0x12;
constexpr uint8_t kLdcW = 0x13;
constexpr uint8_t kTableSwitch = 0xAA;
constexpr uint8_t kLookupSwitch = 0xAB;
constexpr uint8_t kInvokeDynamic = 0xBA;
constexpr uint8_t kWide = 0xC4;
constexpr uint8_t kIinc = 0x84;
/// The last opcode the format defines (jsr_w); breakpoint and the two reserved for the
/// implementation never appear in a class file.
constexpr uint8_t kLastOpcode = 0xC9;

/// The length of each fixed-length instruction, opcode included; 0 for the variable ones.
constexpr auto kInstructionLengths = [] {
    std::array<uint8_t, kLastOpcode + 1> lengths{};
    // Opcodes not set below have no operands, so one byte is their whole length.
    lengths.fill(1);
    lengths[0x10] = 2;  // bipush
    lengths[0x11] = 3;  // sipush
    lengths[0x12] = 2;  // ldc
    lengths[0x13] = 3;  // ldc_w
    lengths[0x14] = 3;  // ldc2_w
    for (int op = 0x15; op <= 0x19; ++op)
        lengths[op] = 2;  // iload .. aload
    for (int op = 0x36; op <= 0x3A; ++op)
        lengths[op] = 2;  // istore .. astore
    lengths[0x84] = 3;    // iinc
    for (int op = 0x99; op <= 0xA8; ++op)
        lengths[op] = 3;  // the conditional branches, goto, jsr
    lengths[0xA9] = 2;    // ret
    // Zero makes instructionLength work out the length from the operands, since padding and row
    // count vary.
    lengths[kTableSwitch] = 0;
    lengths[kLookupSwitch] = 0;
    for (int op = 0xB2; op <= 0xB8; ++op)
        lengths[op] = 3;  // field access, invokevirtual .. invokestatic
    // These two carry a two-byte pool index and two further bytes, hence 5 rather than the 3 of
    // the other invocations.
    lengths[0xB9] = 5;    // invokeinterface
    lengths[0xBA] = 5;    // invokedynamic
    lengths[0xBB] = 3;    // new
    lengths[0xBC] = 2;    // newarray
    lengths[0xBD] = 3;    // anewarray
    lengths[0xC0] = 3;    // checkcast
    lengths[0xC1] = 3;    // instanceof
    lengths[kWide] = 0;
    lengths[0xC5] = 4;  // multianewarray
    lengths[0xC6] = 3;  // ifnull
    lengths[0xC7] = 3;  // ifnonnull
    lengths[0xC8] = 5;  // goto_w
    lengths[0xC9] = 5;  // jsr_w
    return lengths;
}();

// The caller must have checked that four bytes exist from `at`. The shifts are done unsigned, so a
// high first byte cannot overflow; FF FF FF FE gives -2.
int32_t signedWordAt(std::span<const uint8_t> code, size_t at) {
    return static_cast<int32_t>(uint32_t{code[at]} << 24 | uint32_t{code[at + 1]} << 16 |
                                uint32_t{code[at + 2]} << 8 | code[at + 3]);
}

/// The length of the instruction at `at`, or 0 when it is not a whole, defined instruction.
size_t instructionLength(std::span<const uint8_t> code, size_t at) {
    const uint8_t opcode = code[at];
    if (opcode > kLastOpcode)
        return 0;
    size_t length = kInstructionLengths[opcode];
    if (opcode == kWide) {
        if (at + 1 >= code.size())
            return 0;
        const uint8_t widened = code[at + 1];
        // A widened iinc has a two-byte variable index and a two-byte increment after the two
        // opcodes, making 6; the widened loads, stores and ret have just the index, making 4.
        if (widened == kIinc)
            length = 6;
        else if ((widened >= 0x15 && widened <= 0x19) || (widened >= 0x36 && widened <= 0x3A) ||
                 widened == 0xA9)
            length = 4;
        else
            return 0;
    } else if (opcode == kTableSwitch || opcode == kLookupSwitch) {
        // The operands start at the next multiple of four from the start of the code.
        const size_t operands = (at + 4) & ~size_t{3};
        // A tableswitch starts with default, low and high (12 bytes), a lookupswitch with default
        // and pair count (8 bytes). These must lie inside the code before any of them is read.
        const size_t fixed = opcode == kTableSwitch ? 12 : 8;
        if (operands > code.size() || code.size() - operands < fixed)
            return 0;
        int64_t rows = 0;
        if (opcode == kTableSwitch) {
            const int64_t low = signedWordAt(code, operands + 4);
            const int64_t high = signedWordAt(code, operands + 8);
            if (low > high)
                return 0;
            // The arithmetic is 64-bit because high - low + 1 can reach 2^32. For a tableswitch at
            // 5 with low 1 and high 3, the operands start at 8 and the rows take 12 bytes, so the
            // length is 3 + 12 + 12 = 27.
            rows = (high - low + 1) * 4;
        } else {
            const int64_t pairs = signedWordAt(code, operands + 4);
            if (pairs < 0)
                return 0;
            rows = pairs * 8;
        }
        // Comparing with what is left, rather than adding to the offset, keeps a huge row count
        // from wrapping; the check on `fixed` above keeps the subtraction from going below zero.
        if (static_cast<uint64_t>(rows) > code.size() - operands - fixed)
            return 0;
        length = operands - at + fixed + static_cast<size_t>(rows);
    }
    // An instruction cut off by the end of the code gives 0, so a nonzero result also promises the
    // caller that every operand byte can be read.
    return length <= code.size() - at ? length : 0;
}

/// A name from the class file in UTF-8: surrogate pairs joined, a lone surrogate or malformed
/// bytes shown as U+FFFD.
std::string nameText(std::string_view bytes) {
    if (isPlainAscii(bytes))
        return std::string(bytes);
    std::u16string units;
    if (!decodeModifiedUtf8(bytes, units))
        return "\xEF\xBF\xBD";
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 10000 + F400 + 200 = 1F600 in hexadecimal, written as F0 9F
            // 98 80. The low half is then skipped so that it is not taken for a lone surrogate.
            const char32_t c =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        } else if (high || low) {
            text += "\xEF\xBF\xBD";
        } else {
            appendUtf8(text, unit);
        }
    }
    return text;
}

/// What follows the last '/' of a binary class name.
std::string_view simpleName(std::string_view binaryName) {
    const size_t slash = binaryName.rfind('/');
    return slash == std::string_view::npos ? binaryName : binaryName.substr(slash + 1);
}

/// One field type of a descriptor from `at` as Java source shows it; none when malformed.
std::optional<std::string> fieldType(std::string_view descriptor, size_t& at) {
    size_t dimensions = 0;
    while (at < descriptor.size() && descriptor[at] == '[') {
        ++dimensions;
        ++at;
    }
    if (at >= descriptor.size())
        return std::nullopt;
    std::string type;
    switch (descriptor[at++]) {
        case 'B':
            type = "byte";
            break;
        case 'C':
            type = "char";
            break;
        case 'D':
            type = "double";
            break;
        case 'F':
            type = "float";
            break;
        case 'I':
            type = "int";
            break;
        case 'J':
            type = "long";
            break;
        case 'S':
            type = "short";
            break;
        case 'Z':
            type = "boolean";
            break;
        case 'L': {
            const size_t end = descriptor.find(';', at);
            // A class name with no closing ';' or with no characters makes the whole descriptor
            // malformed.
            if (end == std::string_view::npos || end == at)
                return std::nullopt;
            type = nameText(simpleName(descriptor.substr(at, end - at)));
            at = end + 1;
            break;
        }
        default:
            return std::nullopt;
    }
    for (size_t i = 0; i < dimensions; ++i)
        type += "[]";
    return type;
}

/// The loads of one class, gathered in one pass.
class LoadScanner {
  public:
    LoadScanner(const ClassFile& classFile, std::vector<StringLoad>& loads)
        : classFile_(classFile), pool_(classFile.pool()), loads_(loads) {}

    void scanFields();
    /// False when the method's bytecode does not scan; its loads are then taken back.
    bool scanMethod(uint32_t member, const MethodInfo& method);

  private:
    /// The bootstrap arguments of each entry of the class's BootstrapMethods, read when first
    /// needed; empty when the class has none or its body does not read whole.
    const std::vector<std::vector<int32_t>>& bootstrapArguments();
    /// Adds a load of each String among the bootstrap arguments the dynamic entry names.
    void addBootstrapLoads(const CpInfo& dynamic, uint32_t member, uint32_t offset);

    const ClassFile& classFile_;
    const ConstantPool& pool_;
    std::vector<StringLoad>& loads_;
    // Indexed by bootstrap method number; each inner list holds constant-pool indexes.
    std::vector<std::vector<int32_t>> bootstrapArguments_;
    bool bootstrapRead_ = false;
};

void LoadScanner::scanFields() {
    uint32_t member = 0;
    for (const auto& field : classFile_.fields) {
        // The JVM ignores ConstantValue on a field that is not static, so such a field loads
        // nothing through it.
        if ((field->access_flags & kAccStatic) != 0) {
            for (const auto& attribute : field->attributes) {
                if (attribute->kindName() != ConstantValueAttrInfo::kName)
                    continue;
                const int32_t index =
                    static_cast<const ConstantValueAttrInfo&>(*attribute).constantvalue_index;
                const CpInfo* entry = pool_.entryAt(index);
                if (entry && entry->tag() == kTagString)
                    loads_.push_back({index, StringLoadKind::FieldConstant, member, 0});
            }
        }
        // Counted for every field, loaded or not, so that the number stays an index into
        // classFile.fields.
        ++member;
    }
}

bool LoadScanner::scanMethod(uint32_t member, const MethodInfo& method) {
    const CodeAttrInfo* code = nullptr;
    for (const auto& attribute : method.attributes) {
        if (attribute->kindName() == CodeAttrInfo::kName) {
            code = static_cast<const CodeAttrInfo*>(attribute.get());
            break;
        }
    }
    // Abstract and native methods have no Code; that counts as a successful scan with no loads.
    if (!code)
        return true;
    const std::span<const uint8_t> bytes = code->code;
    const size_t before = loads_.size();
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = instructionLength(bytes, at);
        if (length == 0) {
            // Once one length is unknown, no later instruction boundary can be found, and the
            // loads already taken from this method are dropped so that it is not half listed.
            loads_.resize(before);
            return false;
        }
        const uint8_t opcode = bytes[at];
        if (opcode == kLdc || opcode == kLdcW || opcode == kInvokeDynamic) {
            // ldc has a one-byte pool index, ldc_w and invokedynamic a two-byte one.
            // instructionLength has already checked that these bytes exist.
            const int32_t index =
                opcode == kLdc ? bytes[at + 1] : bytes[at + 1] << 8 | bytes[at + 2];
            if (const CpInfo* entry = pool_.entryAt(index)) {
                const auto offset = static_cast<uint32_t>(at);
                const int tag = entry->tag();
                // A dynamic constant is loaded by ldc or ldc_w, a dynamic call site by
                // invokedynamic; each opcode must meet its own tag, or the instruction is passed
                // over.
                if (opcode == kInvokeDynamic ? tag == kTagInvokeDynamic : tag == kTagDynamic)
                    addBootstrapLoads(*entry, member, offset);
                else if (opcode != kInvokeDynamic && tag == kTagString)
                    loads_.push_back({index, StringLoadKind::Instruction, member, offset});
            }
        }
        at += length;
    }
    return true;
}

void LoadScanner::addBootstrapLoads(const CpInfo& dynamic, uint32_t member, uint32_t offset) {
    const int32_t bootstrap =
        dynamic.tag() == kTagInvokeDynamic
            ? static_cast<const InvokeDynamicCpInfo&>(dynamic).bootstrap_method_attr_index()
            : static_cast<const DynamicCpInfo&>(dynamic).bootstrap_method_attr_index();
    const std::vector<std::vector<int32_t>>& methods = bootstrapArguments();
    // The index comes from the class and may lie past the table, which is also empty when the
    // attribute is absent or unreadable.
    if (static_cast<size_t>(bootstrap) >= methods.size())
        return;
    size_t texts = 0;
    for (int32_t argument : methods[static_cast<size_t>(bootstrap)]) {
        const CpInfo* entry = pool_.entryAt(argument);
        if (!entry || entry->tag() != kTagString)
            continue;
        // Eight texts are added and the ninth ends the loop; arguments that are not Strings do not
        // count towards the bound.
        if (texts++ == kMostBootstrapTexts)
            break;
        loads_.push_back({argument, StringLoadKind::BootstrapArgument, member, offset});
    }
}

const std::vector<std::vector<int32_t>>& LoadScanner::bootstrapArguments() {
    if (bootstrapRead_)
        return bootstrapArguments_;
    // Set before the reading, so a missing or malformed attribute is not searched for again at
    // each dynamic instruction.
    bootstrapRead_ = true;
    for (const auto& attribute : classFile_.attributes) {
        if (attribute->kindName() != "Unknown" ||
            pool_.utf8BytesAt(attribute->attribute_name_index) != "BootstrapMethods")
            continue;
        const std::span<const uint8_t> body = attribute->rawBytes();
        size_t at = 0;
        auto u2 = [&](uint16_t& value) {
            if (body.size() - at < 2)
                return false;
            value = static_cast<uint16_t>(body[at] << 8 | body[at + 1]);
            at += 2;
            return true;
        };
        std::vector<std::vector<int32_t>> methods;
        uint16_t count = 0;
        bool whole = u2(count);
        for (uint16_t method = 0; whole && method < count; ++method) {
            uint16_t reference = 0;
            uint16_t arguments = 0;
            // Each entry is a method reference, an argument count and that many two-byte indexes.
            // Checking the count against the bytes left comes before the list is allocated, and it
            // means the u2 calls in the loop below cannot fail.
            whole = u2(reference) && u2(arguments) && size_t{arguments} * 2 <= body.size() - at;
            if (!whole)
                break;
            std::vector<int32_t>& list = methods.emplace_back(arguments);
            for (int32_t& argument : list) {
                uint16_t index = 0;
                u2(index);
                argument = index;
            }
        }
        // The table is kept only when its entries fill the body exactly; a short body or trailing
        // bytes leave it empty.
        if (whole && at == body.size())
            bootstrapArguments_ = std::move(methods);
        break;  // the format allows one; another would be ignored by the JVM as well
    }
    return bootstrapArguments_;
}

}  // namespace

// Turns "(I[Ljava/lang/String;)V" into "(int, String[])" and "()V" into "()"; what follows the ')'
// is not looked at. A malformed list gives an empty string, which the constructor shows as "(?)".
std::string describeParameters(std::string_view descriptor) {
    if (descriptor.empty() || descriptor.front() != '(')
        return {};
    std::string text = "(";
    size_t at = 1;
    while (at < descriptor.size() && descriptor[at] != ')') {
        std::optional<std::string> type = fieldType(descriptor, at);
        if (!type)
            return {};
        if (text.size() > 1)
            text += ", ";
        text += *type;
    }
    if (at >= descriptor.size())
        return {};
    return text + ")";
}

StringLoads::StringLoads(const ClassFile& classFile) {
    LoadScanner scanner(classFile, loads_);
    scanner.scanFields();
    uint32_t member = 0;
    for (const auto& method : classFile.methods) {
        if (!scanner.scanMethod(member, *method))
            ++unreadableMethods_;
        ++member;
    }

    // byString_ holds places in loads_, not loads. For string indexes 7, 3, 7 it becomes 1, 0, 2,
    // and the stable sort keeps the loads of one string in scan order.
    byString_.resize(loads_.size());
    for (uint32_t place = 0; place < byString_.size(); ++place)
        byString_[place] = place;
    std::stable_sort(byString_.begin(), byString_.end(), [this](uint32_t a, uint32_t b) {
        return loads_[a].stringIndex < loads_[b].stringIndex;
    });

    // Only the members that load a text are named.
    const ConstantPool& pool = classFile.pool();
    auto nameOf = [&](int32_t index) {
        std::optional<std::string_view> bytes = pool.utf8BytesAt(index);
        return bytes ? nameText(*bytes) : std::string("?");
    };
    className_ = "?";
    const CpInfo* thisClass = pool.entryAt(classFile.this_class);
    if (thisClass && thisClass->tag() == kTagClass) {
        const int32_t name = static_cast<const ClassCpInfo*>(thisClass)->name_index();
        if (std::optional<std::string_view> bytes = pool.utf8BytesAt(name))
            className_ = nameText(simpleName(*bytes));
    }
    for (const StringLoad& load : loads_) {
        const bool field = load.kind == StringLoadKind::FieldConstant;
        std::vector<std::string>& names = field ? fieldNames_ : methodNames_;
        // Grown just as far as the members that have loads require; members without loads in
        // between keep an empty name.
        if (names.size() <= load.member)
            names.resize(load.member + 1);
        // A member with several loads is named at its first one.
        if (!names[load.member].empty())
            continue;
        if (field) {
            names[load.member] = nameOf(classFile.fields[load.member]->name_index);
        } else {
            const MethodInfo& method = *classFile.methods[load.member];
            std::string parameters;
            if (std::optional<std::string_view> descriptor =
                    pool.utf8BytesAt(method.descriptor_index))
                parameters = describeParameters(*descriptor);
            names[load.member] =
                nameOf(method.name_index) + (parameters.empty() ? std::string("(?)") : parameters);
        }
    }
}

// Gives places in loads_, empty when nothing loads the string. The span views byString_, so it
// must not outlive this object. The two comparisons take their arguments in opposite order because
// lower_bound passes the element first and upper_bound the value.
std::span<const uint32_t> StringLoads::of(int32_t stringIndex) const {
    auto first = std::lower_bound(
        byString_.begin(), byString_.end(), stringIndex,
        [this](uint32_t place, int32_t index) { return loads_[place].stringIndex < index; });
    auto last = std::upper_bound(
        first, byString_.end(), stringIndex,
        [this](int32_t index, uint32_t place) { return index < loads_[place].stringIndex; });
    return {first, last};
}

bool StringLoads::sameMethod(size_t a, size_t b) const {
    const StringLoad& first = loads_[a];
    const StringLoad& second = loads_[b];
    // Fields and methods are numbered separately, so field 3 and method 3 share a member number
    // without being the same member; the kinds are therefore checked first.
    return first.kind != StringLoadKind::FieldConstant &&
           second.kind != StringLoadKind::FieldConstant && first.member == second.member;
}

// The load must come from this object, since names exist just for members with loads. A field
// gives "Main.TITLE", an instruction at offset 12 gives "Main.run(int)@12".
std::string StringLoads::describe(const StringLoad& load) const {
    if (load.kind == StringLoadKind::FieldConstant)
        return className_ + '.' + fieldNames_[load.member];
    return className_ + '.' + methodNames_[load.member] + '@' + std::to_string(load.offset);
}

}  // namespace lexorin
