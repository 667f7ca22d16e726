#include "classfile/text_flow.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

#include "classfile/bytecode_operands.h"
#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/member_refs.h"
#include "classfile/string_loads.h"

namespace lexorin {

namespace {

// How many instructions one run of a text's flow steps through, how many hops (a field, an
// array of the class, a method returning the text) one flow takes, and how many places reading a
// field or calling a method each hop tries: a text reaches its call within a few instructions, and
// a bound keeps a huge method cheap.
constexpr size_t kMostSteps = 4096;
constexpr int kMostHops = 3;
constexpr size_t kMostSites = 32;
/// A stack deeper than this is not followed (no class the verifier accepts has one).
constexpr size_t kMostStack = 1024;
/// The locals followed; one beyond holds nothing known. A state is copied at every branch, so a
/// method declaring 65,535 locals must not make each copy that large.
constexpr size_t kMostLocals = 256;
/// The branch targets whose states one pass keeps at once.
constexpr size_t kMostPending = 4096;

enum class Kind : uint8_t {
    Other,
    /// An int constant; `a` its value.
    Int,
    /// An object made by `new` or an array by `anewarray` at offset `a` - 1.
    Fresh,
    /// Read from field `a` of the class.
    FromField,
    /// The text followed.
    Text,
    /// Built from it.
    Built,
    /// An array holding it at index `a` (-1: at an index not known).
    Array,
};

struct Value {
    Kind kind = Kind::Other;
    int32_t a = 0;
    bool tracked() const {
        return kind == Kind::Text || kind == Kind::Built || kind == Kind::Array;
    }
    friend bool operator==(const Value&, const Value&) = default;
};

struct State {
    std::vector<Value> stack;
    std::vector<Value> locals;
};

/// A member reference of the constant pool, resolved once.
struct Ref {
    bool valid = false;
    std::string owner;
    std::string name;
    std::string descriptor;
    /// The slots each parameter takes (1 or 2), and what the method returns (0, 1 or 2).
    std::vector<uint8_t> parameters;
    int returnSlots = 0;
    /// A field's slots.
    int fieldSlots = 1;
    /// The class's own field: its id; else -1.
    int32_t field = -1;
    /// The class's own method: its place in ClassFile::methods; else -1.
    int32_t method = -1;
    bool returnsString = false;
};

/// Parses a method descriptor into `ref`; false when malformed.
bool parseMethodDescriptor(std::string_view d, Ref& ref) {
    std::optional<MethodSlots> slots = methodSlots(d);
    if (!slots)
        return false;
    ref.parameters = std::move(slots->parameters);
    ref.returnSlots = slots->result;
    ref.returnsString = slots->resultType == "Ljava/lang/String;";
    return true;
}

uint16_t u2(std::span<const uint8_t> code, size_t at) {
    return codeU2(code, at);
}
int32_t s4(std::span<const uint8_t> code, size_t at) {
    return codeS4(code, at);
}

/// What an instruction does to the flow of control.
struct Control {
    bool fallsThrough = true;
    std::vector<size_t> targets;
};

/// A start of a tracked run: where, with what state, and what the first instruction's result
/// becomes.
struct Start {
    uint32_t method = 0;
    size_t pc = 0;
    State state;
    /// Replaces the top of the stack after the first instruction; none to leave it.
    std::optional<Value> top;
    /// Whether the first instruction is stepped over as a call (an invokedynamic whose recipe
    /// the text is, a call of a method returning it): its result is `top`, nothing receives.
    bool quiet = false;
};

/// What a run found besides a receiver: the class's fields and methods the text went into.
struct Facts {
    std::vector<std::pair<int32_t, Value>> fields;
    std::vector<std::pair<int32_t, Value>> returns;
};

}  // namespace

class TextFlows::Impl {
  public:
    Impl(const ClassFile& classFile, const StringLoads& loads);

    std::optional<TextCall> receiver(size_t place);
    std::optional<TextCall> parameterReceiver(uint32_t method, int parameter);
    std::optional<uint32_t> ownMethod(const TextCall& call) const;

    std::string className;
    std::vector<std::string> methodNames;
    std::vector<std::string> methodDescriptors;

  private:
    const CodeAttrInfo* codeOf(uint32_t method) const;
    const Ref& ref(int32_t index);
    /// The states before each wanted offset of `method`, by one linear pass that takes the state
    /// at a branch's target from the branch.
    std::unordered_map<uint32_t, State> statesAt(uint32_t method, const std::vector<uint32_t>& at);
    /// Steps one instruction; false when it cannot be read. Calls `onCall` (tracked runs only)
    /// for a call taking a tracked value that builds nothing.
    bool step(uint32_t method, std::span<const uint8_t> code, size_t pc, State& state,
              Control& control, bool tracking, Facts* facts, std::optional<TextCall>* received,
              bool quiet);
    /// Follows a text from `start`; the first receiving call, and the facts found on the way.
    std::optional<TextCall> run(Start start, Facts& facts);
    /// run() and then the hops its facts lead to.
    std::optional<TextCall> follow(Start start, int hops);
    /// The places reading field `field` or calling method `method` of the class, in class order.
    struct Site {
        uint32_t method;
        uint32_t pc;
    };
    std::vector<Site> sitesOf(bool field, int32_t id);

    const ClassFile& classFile_;
    const ConstantPool& pool_;
    const StringLoads& loads_;
    std::unordered_map<int32_t, Ref> refs_;
    std::unordered_map<std::string, int32_t> fieldIds_;
    /// By load place: worked out, and the receiver.
    std::vector<bool> done_;
    std::vector<std::optional<TextCall>> receivers_;
    /// The field reads and own-method calls of the class, found on the first hop.
    bool sitesFound_ = false;
    std::vector<std::pair<Site, int32_t>> fieldSites_;
    std::vector<std::pair<Site, int32_t>> methodSites_;
    std::vector<std::pair<bool, int32_t>> hopped_;
    /// By method: the states before each of its sites, found when one is first hopped to.
    std::unordered_map<uint32_t, std::unordered_map<uint32_t, State>> siteStates_;
    const State* siteState(const Site& site);
};

TextFlows::Impl::Impl(const ClassFile& classFile, const StringLoads& loads)
    : classFile_(classFile), pool_(classFile.pool()), loads_(loads) {
    const CpInfo* thisClass = pool_.entryAt(classFile.this_class);
    if (thisClass && thisClass->tag() == kTagClass) {
        if (auto name = pool_.utf8BytesAt(static_cast<const ClassCpInfo*>(thisClass)->name_index()))
            className = std::string(*name);
    }
    for (const auto& method : classFile.methods) {
        methodNames.emplace_back(pool_.utf8BytesAt(method->name_index).value_or(""));
        methodDescriptors.emplace_back(pool_.utf8BytesAt(method->descriptor_index).value_or(""));
    }
    done_.assign(loads.all().size(), false);
    receivers_.resize(loads.all().size());
}

const CodeAttrInfo* TextFlows::Impl::codeOf(uint32_t method) const {
    if (method >= classFile_.methods.size())
        return nullptr;
    for (const auto& attribute : classFile_.methods[method]->attributes) {
        if (attribute->kindName() == CodeAttrInfo::kName)
            return static_cast<const CodeAttrInfo*>(attribute.get());
    }
    return nullptr;
}

const Ref& TextFlows::Impl::ref(int32_t index) {
    auto [found, inserted] = refs_.try_emplace(index);
    Ref& ref = found->second;
    if (!inserted)
        return ref;
    std::optional<MemberRefNames> names = memberRefNames(pool_, index);
    if (!names)
        return ref;
    const int tag = names->tag;
    ref.owner = std::move(names->owner);
    ref.name = std::move(names->name);
    ref.descriptor = std::move(names->descriptor);
    if (ref.descriptor.empty())
        return ref;
    if (tag == kTagFieldref) {
        ref.fieldSlots = typeSlots(ref.descriptor[0]);
        if (ref.owner == className) {
            const std::string key = ref.name + ':' + ref.descriptor;
            ref.field =
                fieldIds_.try_emplace(key, static_cast<int32_t>(fieldIds_.size())).first->second;
        }
        ref.valid = true;
        return ref;
    }
    if (!parseMethodDescriptor(ref.descriptor, ref))
        return ref;
    if (tag != kTagInvokeDynamic && ref.owner == className) {
        for (size_t m = 0; m < methodNames.size(); ++m) {
            if (methodNames[m] == ref.name && methodDescriptors[m] == ref.descriptor) {
                ref.method = static_cast<int32_t>(m);
                break;
            }
        }
    }
    ref.valid = true;
    return ref;
}

namespace {

bool isBuilder(std::string_view owner) {
    return owner == "java/lang/StringBuilder" || owner == "java/lang/StringBuffer";
}

/// Whether a call of java.lang.String makes a new text of the one it is given.
bool buildsString(std::string_view name) {
    for (std::string_view building : {"valueOf", "concat", "toUpperCase", "toLowerCase", "trim",
                                      "intern", "toString", "replace", "copyValueOf"}) {
        if (name == building)
            return true;
    }
    return false;
}

void pad(State& state, size_t n) {
    if (state.stack.size() < n)
        state.stack.insert(state.stack.begin(), n - state.stack.size(), Value{});
}

Value pop(State& state) {
    if (state.stack.empty())
        return {};
    const Value value = state.stack.back();
    state.stack.pop_back();
    return value;
}

void popN(State& state, size_t n) {
    state.stack.resize(state.stack.size() > n ? state.stack.size() - n : 0);
}

void push(State& state, Value value, int slots = 1) {
    for (int i = 0; i < slots; ++i)
        state.stack.push_back(value);
}

/// Every copy of `from` in the state becomes `to`.
void replaceAll(State& state, Value from, Value to) {
    for (Value& value : state.stack) {
        if (value == from)
            value = to;
    }
    for (Value& value : state.locals) {
        if (value == from)
            value = to;
    }
}

bool holdsTracked(const State& state) {
    return std::any_of(state.stack.begin(), state.stack.end(),
                       [](const Value& v) { return v.tracked(); }) ||
           std::any_of(state.locals.begin(), state.locals.end(),
                       [](const Value& v) { return v.tracked(); });
}

void load(State& state, size_t slot, int slots) {
    push(state, slot < state.locals.size() && slots == 1 ? state.locals[slot] : Value{}, slots);
}

void store(State& state, size_t slot, int slots) {
    const Value value = pop(state);
    if (slots == 2)
        pop(state);
    for (int i = 0; i < slots; ++i) {
        if (slot + static_cast<size_t>(i) < state.locals.size())
            state.locals[slot + static_cast<size_t>(i)] = slots == 1 ? value : Value{};
    }
}

}  // namespace

bool TextFlows::Impl::step(uint32_t method, std::span<const uint8_t> code, size_t pc, State& state,
                           Control& control, bool tracking, Facts* facts,
                           std::optional<TextCall>* received, bool quiet) {
    control.fallsThrough = true;
    control.targets.clear();
    // Past the bound the flow is not followed (push never drops what is below): sliding a deep
    // stack along at every push made a method of thousands of loads take seconds.
    if (state.stack.size() > kMostStack)
        return false;
    const uint8_t op = code[pc];
    auto has = [&](size_t n) { return pc + n < code.size(); };
    auto arith = [&](int popped, int pushed) {
        popN(state, static_cast<size_t>(popped));
        push(state, Value{}, pushed);
    };
    switch (op) {
        case 0x00:  // nop
            break;
        case 0x01:  // aconst_null
            push(state, {});
            break;
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07:
        case 0x08:  // iconst_m1 .. iconst_5
            push(state, {Kind::Int, op - 0x03});
            break;
        case 0x09:
        case 0x0A:
        case 0x0E:
        case 0x0F:  // lconst, dconst
            push(state, {}, 2);
            break;
        case 0x0B:
        case 0x0C:
        case 0x0D:  // fconst
            push(state, {});
            break;
        case 0x10:  // bipush
            if (!has(1))
                return false;
            push(state, {Kind::Int, static_cast<int8_t>(code[pc + 1])});
            break;
        case 0x11:  // sipush
            if (!has(2))
                return false;
            push(state, {Kind::Int, static_cast<int16_t>(u2(code, pc + 1))});
            break;
        case 0x12:
        case 0x13:  // ldc, ldc_w
            push(state, {});
            break;
        case 0x14:  // ldc2_w
            push(state, {}, 2);
            break;
        case 0x15:
        case 0x17:
        case 0x19:  // iload, fload, aload
            if (!has(1))
                return false;
            load(state, code[pc + 1], 1);
            break;
        case 0x16:
        case 0x18:  // lload, dload
            push(state, {}, 2);
            break;
        case 0x36:
        case 0x38:
        case 0x3A:  // istore, fstore, astore
            if (!has(1))
                return false;
            store(state, code[pc + 1], 1);
            break;
        case 0x37:
        case 0x39:  // lstore, dstore
            if (!has(1))
                return false;
            store(state, code[pc + 1], 2);
            break;
        case 0x2E:
        case 0x30:
        case 0x33:
        case 0x34:
        case 0x35:  // iaload, faload, baload, caload, saload
            arith(2, 1);
            break;
        case 0x2F:
        case 0x31:  // laload, daload
            arith(2, 2);
            break;
        case 0x32: {  // aaload
            const Value index = pop(state);
            const Value array = pop(state);
            Value element;
            if (array.kind == Kind::Array &&
                (array.a < 0 || index.kind != Kind::Int || index.a == array.a))
                element = {Kind::Text, 0};
            push(state, element);
            break;
        }
        case 0x4F:
        case 0x51:
        case 0x54:
        case 0x55:
        case 0x56:  // iastore, fastore, bastore, castore, sastore
            popN(state, 3);
            break;
        case 0x50:
        case 0x52:  // lastore, dastore
            popN(state, 4);
            break;
        case 0x53: {  // aastore
            const Value value = pop(state);
            const Value index = pop(state);
            const Value array = pop(state);
            if (tracking && (value.kind == Kind::Text || value.kind == Kind::Built)) {
                const Value holding{Kind::Array, index.kind == Kind::Int ? index.a : -1};
                if (array.kind == Kind::Fresh)
                    replaceAll(state, array, holding);
                else if (array.kind == Kind::FromField && facts)
                    facts->fields.emplace_back(array.a, holding);
            }
            break;
        }
        case 0x57:  // pop
            popN(state, 1);
            break;
        case 0x58:  // pop2
            popN(state, 2);
            break;
        case 0x59:  // dup
            pad(state, 1);
            push(state, state.stack.back());
            break;
        case 0x5A: {  // dup_x1
            pad(state, 2);
            const Value top = state.stack.back();
            state.stack.insert(state.stack.end() - 2, top);
            break;
        }
        case 0x5B: {  // dup_x2
            pad(state, 3);
            const Value top = state.stack.back();
            state.stack.insert(state.stack.end() - 3, top);
            break;
        }
        case 0x5C: {  // dup2
            pad(state, 2);
            const Value a = state.stack[state.stack.size() - 2];
            const Value b = state.stack.back();
            push(state, a);
            push(state, b);
            break;
        }
        case 0x5D: {  // dup2_x1
            pad(state, 3);
            const std::vector<Value> top(state.stack.end() - 2, state.stack.end());
            state.stack.insert(state.stack.end() - 3, top.begin(), top.end());
            break;
        }
        case 0x5E: {  // dup2_x2
            pad(state, 4);
            const std::vector<Value> top(state.stack.end() - 2, state.stack.end());
            state.stack.insert(state.stack.end() - 4, top.begin(), top.end());
            break;
        }
        case 0x5F:  // swap
            pad(state, 2);
            std::swap(state.stack[state.stack.size() - 1], state.stack[state.stack.size() - 2]);
            break;
        case 0x84:  // iinc
            if (!has(2))
                return false;
            if (code[pc + 1] < state.locals.size())
                state.locals[code[pc + 1]] = {};
            break;
        case 0x94:
        case 0x97:
        case 0x98:  // lcmp, dcmpl, dcmpg
            arith(4, 1);
            break;
        case 0x95:
        case 0x96:  // fcmpl, fcmpg
            arith(2, 1);
            break;
        case 0xA7:  // goto
        case 0xC8:  // goto_w
            if (!has(op == 0xA7 ? 2 : 4))
                return false;
            control.fallsThrough = false;
            control.targets.push_back(static_cast<size_t>(
                static_cast<int64_t>(pc) +
                (op == 0xA7 ? static_cast<int16_t>(u2(code, pc + 1)) : s4(code, pc + 1))));
            break;
        case 0xA8:
        case 0xA9:
        case 0xC9:  // jsr, ret, jsr_w: subroutines are not followed
        case 0xAC:
        case 0xAD:
        case 0xAE:
        case 0xAF:
        case 0xB1:  // the returns of values not followed
        case 0xBF:  // athrow
            control.fallsThrough = false;
            break;
        case 0xB0: {  // areturn
            const Value value = pop(state);
            if (tracking && value.tracked() && facts)
                facts->returns.emplace_back(static_cast<int32_t>(method), value);
            control.fallsThrough = false;
            break;
        }
        case 0xAA:
        case 0xAB: {  // tableswitch, lookupswitch
            pop(state);
            const size_t operands = (pc + 4) & ~size_t{3};
            if (operands + (op == 0xAA ? 12 : 8) > code.size())
                return false;
            control.fallsThrough = false;
            control.targets.push_back(static_cast<size_t>(pc + s4(code, operands)));
            if (op == 0xAA) {
                const int64_t low = s4(code, operands + 4);
                const int64_t high = s4(code, operands + 8);
                for (int64_t i = 0; i <= high - low; ++i) {
                    const size_t at = operands + 12 + static_cast<size_t>(i) * 4;
                    if (at + 4 > code.size())
                        return false;
                    control.targets.push_back(static_cast<size_t>(pc + s4(code, at)));
                }
            } else {
                const int64_t pairs = s4(code, operands + 4);
                for (int64_t i = 0; i < pairs; ++i) {
                    const size_t at = operands + 8 + static_cast<size_t>(i) * 8 + 4;
                    if (at + 4 > code.size())
                        return false;
                    control.targets.push_back(static_cast<size_t>(pc + s4(code, at)));
                }
            }
            break;
        }
        case 0xB2:
        case 0xB3:
        case 0xB4:
        case 0xB5: {  // getstatic, putstatic, getfield, putfield
            if (!has(2))
                return false;
            const Ref& field = ref(u2(code, pc + 1));
            const int slots = field.valid ? field.fieldSlots : 1;
            if (op == 0xB3 || op == 0xB5) {
                const Value value = state.stack.empty() ? Value{} : state.stack.back();
                popN(state, static_cast<size_t>(slots));
                if (op == 0xB5)
                    pop(state);
                if (tracking && value.tracked() && field.field >= 0 && facts)
                    facts->fields.emplace_back(field.field, value);
            } else {
                if (op == 0xB4)
                    pop(state);
                push(state,
                     field.field >= 0 && slots == 1 ? Value{Kind::FromField, field.field} : Value{},
                     slots);
            }
            break;
        }
        case 0xB6:
        case 0xB7:
        case 0xB8:
        case 0xB9:
        case 0xBA: {  // invokevirtual, invokespecial, invokestatic, invokeinterface, invokedynamic
            if (!has(op >= 0xB9 ? 4 : 2))
                return false;
            const Ref& call = ref(u2(code, pc + 1));
            if (!call.valid) {
                state.stack.clear();  // nothing to know of what stays on the stack
                break;
            }
            size_t slots = 0;
            for (uint8_t s : call.parameters)
                slots += s;
            const bool hasReceiver = op != 0xB8 && op != 0xBA;
            pad(state, slots + (hasReceiver ? 1 : 0));
            // The values of the call: the object called (if any), then each parameter.
            const size_t base = state.stack.size() - slots - (hasReceiver ? 1 : 0);
            const Value receiverValue = hasReceiver ? state.stack[base] : Value{};
            std::vector<Value> arguments;
            size_t at = base + (hasReceiver ? 1 : 0);
            for (uint8_t s : call.parameters) {
                arguments.push_back(state.stack[at]);
                at += s;
            }
            state.stack.resize(base);
            Value result;
            int trackedArgument = -2;
            if (tracking && !quiet) {
                if (receiverValue.tracked()) {
                    trackedArgument = -1;
                } else {
                    for (size_t i = 0; i < arguments.size(); ++i) {
                        if (arguments[i].tracked()) {
                            trackedArgument = static_cast<int>(i);
                            break;
                        }
                    }
                }
            }
            if (trackedArgument != -2) {
                const Value built{Kind::Built, 0};
                bool building = false;
                if (op == 0xBA) {
                    // A concatenation builds a text; any other bootstrap (a lambda capturing
                    // the text) takes it where no call of the class can be named.
                    building = true;
                    if (call.name == "makeConcatWithConstants" || call.name == "makeConcat")
                        result = built;
                } else if (isBuilder(call.owner)) {
                    if (call.name == "<init>") {
                        building = true;
                        replaceAll(state, receiverValue, built);
                    } else if (call.name == "append" || call.name == "insert" ||
                               call.name == "toString" || call.name == "reverse") {
                        building = true;
                        if (!receiverValue.tracked() && receiverValue.kind != Kind::Other)
                            replaceAll(state, receiverValue, built);
                        result = built;
                    }
                } else if (call.owner == "java/lang/String") {
                    if (call.name == "<init>") {
                        building = call.descriptor == "(Ljava/lang/String;)V" ||
                                   call.descriptor == "([C)V" ||
                                   call.descriptor == "(Ljava/lang/StringBuffer;)V" ||
                                   call.descriptor == "(Ljava/lang/StringBuilder;)V";
                        if (building)
                            replaceAll(state, receiverValue, built);
                    } else if (buildsString(call.name)) {
                        building = true;
                        result = built;
                    }
                } else if (call.owner == "java/lang/Object" && call.name == "toString") {
                    building = true;
                    result = built;
                }
                if (!building && received) {
                    TextCall found;
                    found.owner = call.owner;
                    found.name = call.name;
                    found.descriptor = call.descriptor;
                    found.argument = trackedArgument;
                    const Value& value = trackedArgument < 0
                                             ? receiverValue
                                             : arguments[static_cast<size_t>(trackedArgument)];
                    found.built = value.kind == Kind::Built;
                    found.isStatic = op == 0xB8;
                    found.method = method;
                    found.offset = static_cast<uint32_t>(pc);
                    *received = std::move(found);
                    return true;
                }
            }
            if (call.returnSlots > 0)
                push(state, result, call.returnSlots == 1 ? 1 : 2);
            break;
        }
        case 0xBB:  // new
            push(state, {Kind::Fresh, static_cast<int32_t>(pc) + 1});
            break;
        case 0xBC:  // newarray
            arith(1, 1);
            break;
        case 0xBD:  // anewarray
            pop(state);
            push(state, {Kind::Fresh, static_cast<int32_t>(pc) + 1});
            break;
        case 0xBE:  // arraylength
            arith(1, 1);
            break;
        case 0xC0:  // checkcast
            break;
        case 0xC1:  // instanceof
            arith(1, 1);
            break;
        case 0xC2:
        case 0xC3:  // monitorenter, monitorexit
            pop(state);
            break;
        case 0xC4: {  // wide
            if (!has(3))
                return false;
            const uint8_t widened = code[pc + 1];
            const size_t slot = u2(code, pc + 2);
            if (widened == 0x15 || widened == 0x17 || widened == 0x19)
                load(state, slot, 1);
            else if (widened == 0x16 || widened == 0x18)
                push(state, {}, 2);
            else if (widened == 0x36 || widened == 0x38 || widened == 0x3A)
                store(state, slot, 1);
            else if (widened == 0x37 || widened == 0x39)
                store(state, slot, 2);
            else if (widened == 0x84 && slot < state.locals.size())
                state.locals[slot] = {};
            else if (widened == 0xA9)
                control.fallsThrough = false;
            break;
        }
        case 0xC5: {  // multianewarray
            if (!has(3))
                return false;
            popN(state, code[pc + 3]);
            push(state, {Kind::Fresh, static_cast<int32_t>(pc) + 1});
            break;
        }
        case 0xC6:
        case 0xC7:  // ifnull, ifnonnull
            if (!has(2))
                return false;
            pop(state);
            control.targets.push_back(static_cast<size_t>(static_cast<int64_t>(pc) +
                                                          static_cast<int16_t>(u2(code, pc + 1))));
            break;
        default:
            if (op >= 0x1A && op <= 0x2D) {  // xload_n
                const int type = (op - 0x1A) / 4;
                load(state, static_cast<size_t>((op - 0x1A) % 4), type == 1 || type == 3 ? 2 : 1);
            } else if (op >= 0x3B && op <= 0x4E) {  // xstore_n
                const int type = (op - 0x3B) / 4;
                store(state, static_cast<size_t>((op - 0x3B) % 4), type == 1 || type == 3 ? 2 : 1);
            } else if (op >= 0x60 && op <= 0x73) {  // add, sub, mul, div, rem
                const int size = (op - 0x60) % 2 == 1 ? 2 : 1;
                arith(2 * size, size);
            } else if (op >= 0x74 && op <= 0x77) {  // neg
                const int size = (op - 0x74) % 2 == 1 ? 2 : 1;
                arith(size, size);
            } else if (op >= 0x78 && op <= 0x7D) {  // shifts
                const bool wide = (op - 0x78) % 2 == 1;
                arith(wide ? 3 : 2, wide ? 2 : 1);
            } else if (op >= 0x7E && op <= 0x83) {  // and, or, xor
                const bool wide = (op - 0x7E) % 2 == 1;
                arith(wide ? 4 : 2, wide ? 2 : 1);
            } else if (op >= 0x85 && op <= 0x93) {  // conversions
                static constexpr uint8_t kFrom[] = {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1};
                static constexpr uint8_t kTo[] = {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 1, 1};
                arith(kFrom[op - 0x85], kTo[op - 0x85]);
            } else if (op >= 0x99 && op <= 0xA6) {  // the conditional branches
                if (!has(2))
                    return false;
                popN(state, op <= 0x9E ? 1 : 2);
                control.targets.push_back(static_cast<size_t>(
                    static_cast<int64_t>(pc) + static_cast<int16_t>(u2(code, pc + 1))));
            } else {
                return false;
            }
    }
    return true;
}

namespace {

/// The length of the instruction at `pc`; 0 when it cannot be read.
size_t lengthAt(std::span<const uint8_t> code, size_t pc) {
    const uint8_t op = code[pc];
    static constexpr auto kLengths = [] {
        std::array<uint8_t, 256> lengths{};
        for (int op = 0; op <= 0xC9; ++op)
            lengths[op] = 1;
        lengths[0x10] = 2;
        lengths[0x11] = 3;
        lengths[0x12] = 2;
        lengths[0x13] = 3;
        lengths[0x14] = 3;
        for (int op = 0x15; op <= 0x19; ++op)
            lengths[op] = 2;
        for (int op = 0x36; op <= 0x3A; ++op)
            lengths[op] = 2;
        lengths[0x84] = 3;
        for (int op = 0x99; op <= 0xA8; ++op)
            lengths[op] = 3;
        lengths[0xA9] = 2;
        lengths[0xAA] = 0;
        lengths[0xAB] = 0;
        for (int op = 0xB2; op <= 0xB8; ++op)
            lengths[op] = 3;
        lengths[0xB9] = 5;
        lengths[0xBA] = 5;
        lengths[0xBB] = 3;
        lengths[0xBC] = 2;
        lengths[0xBD] = 3;
        lengths[0xC0] = 3;
        lengths[0xC1] = 3;
        lengths[0xC4] = 0;
        lengths[0xC5] = 4;
        lengths[0xC6] = 3;
        lengths[0xC7] = 3;
        lengths[0xC8] = 5;
        lengths[0xC9] = 5;
        return lengths;
    }();
    size_t length = kLengths[op];
    if (op == 0xC4) {
        if (pc + 1 >= code.size())
            return 0;
        length = code[pc + 1] == 0x84 ? 6 : 4;
    } else if (op == 0xAA || op == 0xAB) {
        const size_t operands = (pc + 4) & ~size_t{3};
        if (operands + 12 > code.size())
            return 0;
        int64_t rows = 0;
        if (op == 0xAA) {
            const int64_t low = s4(code, operands + 4);
            const int64_t high = s4(code, operands + 8);
            if (low > high)
                return 0;
            rows = (high - low + 1) * 4 + 12;
        } else {
            const int64_t pairs = s4(code, operands + 4);
            if (pairs < 0)
                return 0;
            rows = pairs * 8 + 8;
        }
        if (rows > static_cast<int64_t>(code.size() - operands))
            return 0;
        length = operands - pc + static_cast<size_t>(rows);
    }
    return length > 0 && length <= code.size() - pc ? length : 0;
}

/// The state a method starts with: its parameters in the locals, an empty stack.
State entryState(const CodeAttrInfo& code) {
    State state;
    state.locals.assign(std::min(static_cast<size_t>(std::max(code.max_locals, 0)), kMostLocals),
                        Value{});
    return state;
}

}  // namespace

std::unordered_map<uint32_t, State> TextFlows::Impl::statesAt(uint32_t method,
                                                              const std::vector<uint32_t>& at) {
    std::unordered_map<uint32_t, State> states;
    const CodeAttrInfo* code = codeOf(method);
    if (!code || at.empty())
        return states;
    const std::span<const uint8_t> bytes = code->code;
    std::vector<bool> handler(bytes.size(), false);
    for (const ExceptionInfo& row : code->exception_table) {
        if (row.handler_pc >= 0 && static_cast<size_t>(row.handler_pc) < bytes.size())
            handler[static_cast<size_t>(row.handler_pc)] = true;
    }
    std::vector<bool> wanted(bytes.size(), false);
    for (uint32_t pc : at) {
        if (pc < bytes.size())
            wanted[pc] = true;
    }
    std::unordered_map<size_t, State> pending;
    State state = entryState(*code);
    bool reached = true;
    Control control;
    for (size_t pc = 0; pc < bytes.size();) {
        auto branched = pending.find(pc);
        if (!reached) {
            if (branched != pending.end()) {
                state = std::move(branched->second);
            } else {
                state = entryState(*code);
                if (handler[pc])
                    state.stack.push_back({});
            }
        }
        if (branched != pending.end())
            pending.erase(branched);
        if (wanted[pc])
            states.emplace(static_cast<uint32_t>(pc), state);
        const size_t length = lengthAt(bytes, pc);
        if (length == 0 || !step(method, bytes, pc, state, control, false, nullptr, nullptr, false))
            break;
        for (size_t target : control.targets) {
            if (target > pc && target < bytes.size() && pending.size() < kMostPending)
                pending.try_emplace(target, state);
        }
        reached = control.fallsThrough;
        pc += length;
    }
    return states;
}

std::optional<TextCall> TextFlows::Impl::run(Start start, Facts& facts) {
    const CodeAttrInfo* code = codeOf(start.method);
    if (!code)
        return std::nullopt;
    const std::span<const uint8_t> bytes = code->code;
    std::vector<bool> visited(bytes.size(), false);
    std::vector<std::pair<size_t, State>> work;
    work.emplace_back(start.pc, std::move(start.state));
    size_t steps = 0;
    bool first = true;
    Control control;
    std::optional<TextCall> received;
    while (!work.empty() && steps < kMostSteps) {
        auto [pc, state] = std::move(work.back());
        work.pop_back();
        while (pc < bytes.size() && !visited[pc] && steps++ < kMostSteps) {
            visited[pc] = true;
            const size_t length = lengthAt(bytes, pc);
            if (length == 0)
                break;
            const bool quiet = first && start.quiet;
            if (!step(start.method, bytes, pc, state, control, true, &facts, &received, quiet))
                break;
            if (received)
                return received;
            if (first) {
                first = false;
                if (start.top && !state.stack.empty())
                    state.stack.back() = *start.top;
            }
            // Whether the text is still somewhere: looked at where the flow turns, and now and
            // then on a straight run.
            if ((!control.targets.empty() || !control.fallsThrough || (steps & 15) == 0) &&
                !holdsTracked(state))
                break;
            for (auto target = control.targets.rbegin(); target != control.targets.rend();
                 ++target) {
                if (*target < bytes.size() && !visited[*target])
                    work.emplace_back(*target, state);
            }
            if (!control.fallsThrough)
                break;
            pc += length;
        }
    }
    return std::nullopt;
}

std::vector<TextFlows::Impl::Site> TextFlows::Impl::sitesOf(bool field, int32_t id) {
    if (!sitesFound_) {
        sitesFound_ = true;
        for (uint32_t m = 0; m < classFile_.methods.size(); ++m) {
            const CodeAttrInfo* code = codeOf(m);
            if (!code)
                continue;
            const std::span<const uint8_t> bytes = code->code;
            for (size_t pc = 0; pc < bytes.size();) {
                const size_t length = lengthAt(bytes, pc);
                if (length == 0)
                    break;
                const uint8_t op = bytes[pc];
                if (op == 0xB2 || op == 0xB4) {
                    const Ref& r = ref(u2(bytes, pc + 1));
                    if (r.field >= 0)
                        fieldSites_.push_back({{m, static_cast<uint32_t>(pc)}, r.field});
                } else if (op >= 0xB6 && op <= 0xB9) {
                    const Ref& r = ref(u2(bytes, pc + 1));
                    if (r.method >= 0)
                        methodSites_.push_back({{m, static_cast<uint32_t>(pc)}, r.method});
                }
                pc += length;
            }
        }
    }
    std::vector<Site> sites;
    for (const auto& [site, of] : field ? fieldSites_ : methodSites_) {
        if (of == id && sites.size() < kMostSites)
            sites.push_back(site);
    }
    return sites;
}

const State* TextFlows::Impl::siteState(const Site& site) {
    auto kept = siteStates_.find(site.method);
    if (kept == siteStates_.end()) {
        std::vector<uint32_t> offsets;
        for (const auto& sites : {std::cref(fieldSites_), std::cref(methodSites_)}) {
            for (const auto& [other, id] : sites.get()) {
                if (other.method == site.method)
                    offsets.push_back(other.pc);
            }
        }
        kept = siteStates_.emplace(site.method, statesAt(site.method, offsets)).first;
    }
    auto state = kept->second.find(site.pc);
    return state == kept->second.end() ? nullptr : &state->second;
}

std::optional<TextCall> TextFlows::Impl::follow(Start start, int hops) {
    Facts facts;
    if (std::optional<TextCall> found = run(std::move(start), facts))
        return found;
    if (hops >= kMostHops)
        return std::nullopt;
    auto hop = [&](bool field, int32_t id, Value value) -> std::optional<TextCall> {
        // A field holding the text, an array of it, or what was built from it; a method
        // returning it. Each is followed once for one text.
        if (std::find(hopped_.begin(), hopped_.end(), std::make_pair(field, id)) != hopped_.end())
            return std::nullopt;
        hopped_.emplace_back(field, id);
        for (const Site& site : sitesOf(field, id)) {
            const State* state = siteState(site);
            if (!state)
                continue;
            Start next{site.method, site.pc, *state, value, !field};
            if (std::optional<TextCall> found = follow(std::move(next), hops + 1))
                return found;
        }
        return std::nullopt;
    };
    for (const auto& [id, value] : facts.fields) {
        if (std::optional<TextCall> found = hop(true, id, value))
            return found;
    }
    for (const auto& [id, value] : facts.returns) {
        if (std::optional<TextCall> found = hop(false, id, value))
            return found;
    }
    return std::nullopt;
}

std::optional<TextCall> TextFlows::Impl::receiver(size_t place) {
    const std::span<const StringLoad> all = loads_.all();
    if (place >= all.size())
        return std::nullopt;
    if (done_[place])
        return receivers_[place];
    const StringLoad& load = all[place];
    if (load.kind == StringLoadKind::FieldConstant) {
        // The constant of a static field: wherever the class reads the field.
        done_[place] = true;
        const auto* field = classFile_.fields[load.member].get();
        const std::string key =
            std::string(pool_.utf8BytesAt(field->name_index).value_or("")) + ':' +
            std::string(pool_.utf8BytesAt(field->descriptor_index).value_or(""));
        sitesOf(true, -1);  // resolves the class's field references
        auto id = fieldIds_.find(key);
        if (id != fieldIds_.end()) {
            hopped_.clear();
            for (const Site& site : sitesOf(true, id->second)) {
                const State* state = siteState(site);
                if (!state)
                    continue;
                Start start{site.method, site.pc, *state, Value{Kind::Text, 0}, false};
                if ((receivers_[place] = follow(std::move(start), 1)))
                    break;
            }
        }
        return receivers_[place];
    }
    // Every load of the method at once: one pass gives the state before each.
    std::vector<size_t> places;
    std::vector<uint32_t> offsets;
    for (size_t p = 0; p < all.size(); ++p) {
        if (!done_[p] && all[p].kind != StringLoadKind::FieldConstant &&
            all[p].member == load.member) {
            places.push_back(p);
            offsets.push_back(all[p].offset);
        }
    }
    std::unordered_map<uint32_t, State> states = statesAt(load.member, offsets);
    for (size_t p : places) {
        done_[p] = true;
        auto state = states.find(all[p].offset);
        if (state == states.end())
            continue;
        hopped_.clear();
        const bool bootstrap = all[p].kind == StringLoadKind::BootstrapArgument;
        // A concatenation's recipe or constant: the text is in what the invokedynamic makes.
        // An ldc of a dynamic constant whose argument the text is makes something else.
        const uint32_t at = all[p].offset;
        const CodeAttrInfo* code = codeOf(load.member);
        const bool dynamicLdc =
            bootstrap && code && at < code->code.size() && code->code[at] != 0xBA;
        if (dynamicLdc)
            continue;
        Start start{load.member, at, state->second, Value{bootstrap ? Kind::Built : Kind::Text, 0},
                    bootstrap};
        receivers_[p] = follow(std::move(start), 0);
    }
    return receivers_[place];
}

std::optional<TextCall> TextFlows::Impl::parameterReceiver(uint32_t method, int parameter) {
    const CodeAttrInfo* code = codeOf(method);
    if (!code || parameter < 0)
        return std::nullopt;
    Ref shape;
    if (!parseMethodDescriptor(methodDescriptors[method], shape) ||
        static_cast<size_t>(parameter) >= shape.parameters.size())
        return std::nullopt;
    constexpr int32_t kAccStatic = 0x0008;
    size_t slot = (classFile_.methods[method]->access_flags & kAccStatic) != 0 ? 0 : 1;
    for (int i = 0; i < parameter; ++i)
        slot += shape.parameters[static_cast<size_t>(i)];
    State state = entryState(*code);
    if (slot >= state.locals.size())
        return std::nullopt;
    state.locals[slot] = {Kind::Text, 0};
    hopped_.clear();
    // The first instruction is stepped with the parameter already in place.
    Facts facts;
    Start start{method, 0, std::move(state), std::nullopt, false};
    return follow(std::move(start), 1);
}

std::optional<uint32_t> TextFlows::Impl::ownMethod(const TextCall& call) const {
    if (call.owner != className)
        return std::nullopt;
    for (size_t m = 0; m < methodNames.size(); ++m) {
        if (methodNames[m] == call.name && methodDescriptors[m] == call.descriptor)
            return static_cast<uint32_t>(m);
    }
    return std::nullopt;
}

TextFlows::TextFlows(const ClassFile& classFile, const StringLoads& loads)
    : impl_(std::make_unique<Impl>(classFile, loads)) {}
TextFlows::~TextFlows() = default;

std::optional<TextCall> TextFlows::receiver(size_t place) const {
    return impl_->receiver(place);
}
std::optional<TextCall> TextFlows::parameterReceiver(uint32_t method, int parameter) const {
    return impl_->parameterReceiver(method, parameter);
}
std::optional<uint32_t> TextFlows::ownMethod(const TextCall& call) const {
    return impl_->ownMethod(call);
}
const std::string& TextFlows::className() const {
    return impl_->className;
}
std::string_view TextFlows::methodName(uint32_t method) const {
    return method < impl_->methodNames.size() ? std::string_view(impl_->methodNames[method])
                                              : std::string_view();
}
std::string_view TextFlows::methodDescriptor(uint32_t method) const {
    return method < impl_->methodDescriptors.size()
               ? std::string_view(impl_->methodDescriptors[method])
               : std::string_view();
}

size_t bytecodeInstructionLength(std::span<const uint8_t> code, size_t at) {
    return at < code.size() ? lengthAt(code, at) : 0;
}

std::string describeCall(const TextCall& call) {
    const size_t slash = call.owner.rfind('/');
    const std::string simple =
        slash == std::string::npos ? call.owner : call.owner.substr(slash + 1);
    std::string parameters = describeParameters(call.descriptor);
    if (parameters.empty())
        parameters = "(?)";
    std::string compact;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i] == ' ' && i > 0 && parameters[i - 1] == ',')
            continue;
        compact += parameters[i];
    }
    if (call.name == "<init>")
        return "new " + simple + compact;
    return simple + '.' + call.name + compact;
}

}  // namespace lexorin
