/*
 * Follows a stream by running a method's bytecode over abstract values instead of real ones.
 * `streamDecodings` starts an `Analysis` at the call making the stream; `run` walks the
 * instructions in offset order, keeping a model of stack and locals, and hands calls to `invoke`,
 * which records decodings, marks objects and may call `run` again for a method of the same class.
 * Marks on objects and fields are shared by all these runs and only grow, so a method is walked
 * again until a pass adds none or the pass bound is met.
 */
#include "classfile/stream_charsets.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "classfile/bytecode_operands.h"
#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/cp_info.h"
#include "classfile/member_refs.h"
#include "classfile/text_flow.h"

namespace lexorin {

namespace {

// Bounds that keep a huge or hostile method cheap: steps of one pass, passes over one method
// (each may find more that holds the stream), the methods a stream is handed on to, the depth of
// the stack and the locals followed.
constexpr size_t kMostSteps = 65536;
constexpr int kMostPasses = 4;
// The method making the stream is at depth 0, so a chain of calls is followed through at most
// three methods.
constexpr int kMostDepth = 2;
constexpr size_t kMostStack = 1024;
// Slots from 256 on read as `Other`, and stores to them are dropped.
constexpr size_t kMostLocals = 256;
// Once this many targets wait, further ones are dropped; code reached only through them starts
// with an empty stack.
constexpr size_t kMostPending = 4096;

enum class Kind : uint8_t {
    Other,
    /// Made from the stream: the stream itself, what wraps or is read from it.
    Stream,
    /// A text of the class: `id` is its CONSTANT_String's index.
    Text,
    /// An object or array made at an offset of a method (`id`: freshId); it holds the stream
    /// once that offset does.
    Fresh,
};

// One slot's content. Copies of an object share its `id`, so marking that id changes what all of
// them mean, wherever they lie.
struct Value {
    Kind kind = Kind::Other;
    int64_t id = 0;
    friend bool operator==(const Value&, const Value&) = default;
};

// The top of the stack is the back of the vector. A long or double takes two slots in both lists,
// as in the JVM, and `push` gives both stack slots the same value.
struct State {
    std::vector<Value> stack;
    std::vector<Value> locals;
};

// A resolved field or call. While `valid` is false the slot counts mean nothing, and a caller must
// not work out stack heights from them.
struct Member {
    bool valid = false;
    std::string owner;
    std::string name;
    std::string descriptor;
    std::vector<uint8_t> parameters;  // slots of each
    int resultSlots = 0;
    int fieldSlots = 1;
};

/// The id of what is made at offset `pc` of `method`: offsets of different methods differ.
int64_t freshId(uint32_t method, size_t pc) {
    // The method fills the high 32 bits and the offset the low ones: method 1, offset 5 gives
    // 4294967301.
    return static_cast<int64_t>(method) << 32 | static_cast<int64_t>(pc);
}

// Leaves `member` as it was when the descriptor can't be parsed. The receiver isn't among the
// parameters, so `invoke` adds it.
bool parseDescriptor(std::string_view d, Member& member) {
    std::optional<MethodSlots> slots = methodSlots(d);
    if (!slots)
        return false;
    member.parameters = std::move(slots->parameters);
    member.resultSlots = slots->result;
    return true;
}

uint16_t u2(std::span<const uint8_t> code, size_t at) {
    return codeU2(code, at);
}
int32_t s4(std::span<const uint8_t> code, size_t at) {
    return codeS4(code, at);
}

class Analysis {
  public:
    // `className_` stays empty when `this_class` doesn't lead to a class entry.
    explicit Analysis(const ClassFile& classFile) : classFile_(classFile), pool_(classFile.pool()) {
        const CpInfo* self = pool_.entryAt(classFile.this_class);
        if (self && self->tag() == kTagClass)
            className_ =
                std::string(pool_.utf8BytesAt(static_cast<const ClassCpInfo*>(self)->name_index())
                                .value_or(""));
    }

    /// Follows the stream in `method`: made by the call at `callOffset`, or given in the locals
    /// `entry` holds.
    void run(uint32_t method, std::optional<uint32_t> callOffset, std::vector<Value> entry,
             int depth);

    // Filled by `record` across all passes and nested runs.
    std::vector<StreamDecoding> found;

  private:
    // Null for an index out of range and for a method without a Code attribute, such as an
    // abstract or native one.
    const CodeAttrInfo* codeOf(uint32_t method) const {
        if (method >= classFile_.methods.size())
            return nullptr;
        for (const auto& attribute : classFile_.methods[method]->attributes) {
            if (attribute->kindName() == CodeAttrInfo::kName)
                return static_cast<const CodeAttrInfo*>(attribute.get());
        }
        return nullptr;
    }
    const Member& member(int32_t index);
    std::optional<uint32_t> ownMethod(const Member& call) const;
    // A `Fresh` value is looked up at each use, so one pushed or stored before its object was
    // marked counts as holding the stream from then on.
    bool holds(const Value& value) const {
        return value.kind == Kind::Stream ||
               (value.kind == Kind::Fresh && tainted_.contains(value.id));
    }
    void taint(const Value& value) {
        // The insert must stand left of `||`: the other way round, it would be skipped once
        // `changed_` is true. Values other than `Fresh` have no identity to mark and are ignored.
        if (value.kind == Kind::Fresh)
            changed_ = tainted_.insert(value.id).second || changed_;
    }
    void record(StreamDecoding decoding) {
        // Later passes meet the same calls again, so equal decodings are dropped here.
        if (std::ranges::find(found, decoding) == found.end())
            found.push_back(std::move(decoding));
    }
    void decodes(uint32_t method, size_t pc, bool named, const Value& charset);
    void invoke(uint32_t method, size_t pc, uint8_t op, State& state, int depth);

    const ClassFile& classFile_;
    const ConstantPool& pool_;
    std::string className_;
    std::unordered_map<int32_t, Member> members_;
    /// Objects (by the offset making them) and fields (by index) holding the stream: once one
    /// does, it does wherever it is used, so each pass may find more.
    std::set<int64_t> tainted_;
    // Keyed by the pool index of the field reference, so a mark counts for the field in whatever
    // object it is read from.
    std::set<int32_t> taintedFields_;
    bool changed_ = false;
    std::set<std::pair<uint32_t, int>> entered_;
};

// Resolves a reference once and caches it, failures included, as an invalid `Member`. The returned
// reference stays good while nested runs add more members, since an `unordered_map` doesn't move
// its elements; `invoke` relies on this after calling `run`.
const Member& Analysis::member(int32_t index) {
    auto [found, inserted] = members_.try_emplace(index);
    Member& m = found->second;
    if (!inserted)
        return m;
    std::optional<MemberRefNames> names = memberRefNames(pool_, index);
    if (!names)
        return m;
    const int tag = names->tag;
    m.owner = std::move(names->owner);
    m.name = std::move(names->name);
    m.descriptor = std::move(names->descriptor);
    // Also guards the read of the first character below.
    if (m.descriptor.empty())
        return m;
    if (tag == kTagFieldref) {
        m.fieldSlots = typeSlots(m.descriptor[0]);
        m.valid = true;
        return m;
    }
    m.valid = parseDescriptor(m.descriptor, m);
    return m;
}

// Finds the method of this class that a call names, matching name and descriptor because overloads
// share a name. The owner must be this very class, so a call written against another class isn't
// followed.
std::optional<uint32_t> Analysis::ownMethod(const Member& call) const {
    if (call.owner != className_)
        return std::nullopt;
    for (uint32_t m = 0; m < classFile_.methods.size(); ++m) {
        const auto& method = classFile_.methods[m];
        if (pool_.utf8BytesAt(method->name_index).value_or("") == call.name &&
            pool_.utf8BytesAt(method->descriptor_index).value_or("") == call.descriptor)
            return m;
    }
    return std::nullopt;
}

// Records the decoding at `pc`. `named` tells whether the call is given a charset; if it is, but
// `charset` isn't a readable text of the pool, the decoding keeps its initial `Unknown`.
void Analysis::decodes(uint32_t method, size_t pc, bool named, const Value& charset) {
    StreamDecoding decoding;
    decoding.method = method;
    decoding.offset = static_cast<uint32_t>(pc);
    if (!named) {
        decoding.charset = StreamDecoding::Charset::Default;
    } else if (charset.kind == Kind::Text) {
        const CpInfo* entry = pool_.entryAt(static_cast<int32_t>(charset.id));
        const auto text =
            entry && entry->tag() == kTagString
                ? pool_.utf8BytesAt(static_cast<const StringCpInfo*>(entry)->string_index())
                : std::nullopt;
        if (text) {
            decoding.charset = StreamDecoding::Charset::Named;
            decoding.name = std::string(*text);
        }
    }
    record(std::move(decoding));
}

// Adds unknown values at the bottom, so what is on top keeps its place. The model can be shorter
// than the real stack because it is cleared where the state isn't known.
void pad(State& state, size_t n) {
    if (state.stack.size() < n)
        state.stack.insert(state.stack.begin(), n - state.stack.size(), Value{});
}

// An empty stack gives `Other`, so a lost state never stops the walk.
Value pop(State& state) {
    if (state.stack.empty())
        return {};
    const Value value = state.stack.back();
    state.stack.pop_back();
    return value;
}

void push(State& state, Value value, int slots = 1) {
    for (int i = 0; i < slots; ++i)
        state.stack.push_back(value);
}

// Models one call: takes its arguments off the stack, records it if it decodes the stream, spreads
// the marks, follows it into the class's own methods and pushes the result. `run` has already
// found the method's code, so `codeOf` isn't null here.
void Analysis::invoke(uint32_t method, size_t pc, uint8_t op, State& state, int depth) {
    const std::span<const uint8_t> code = codeOf(method)->code;
    const Member& call = member(u2(code, pc + 1));
    if (!call.valid) {
        // Without a descriptor the number of slots taken and given is unknown, so nothing on the
        // stack can be relied on.
        state.stack.clear();
        return;
    }
    size_t slots = 0;
    for (uint8_t s : call.parameters)
        slots += s;
    // invokestatic (0xB8) and invokedynamic (0xBA) have no object below their arguments.
    const bool hasReceiver = op != 0xB8 && op != 0xBA;
    pad(state, slots + (hasReceiver ? 1 : 0));
    // For `(JI)V` on an object, the parameters take 2 and 1 slots. With five slots on the stack,
    // `base` is 1, the receiver is slot 1, and the arguments start at slots 2 and 4.
    const size_t base = state.stack.size() - slots - (hasReceiver ? 1 : 0);
    const Value receiver = hasReceiver ? state.stack[base] : Value{};
    std::vector<Value> arguments;
    size_t at = base + (hasReceiver ? 1 : 0);
    for (uint8_t s : call.parameters) {
        arguments.push_back(state.stack[at]);
        at += s;
    }
    state.stack.resize(base);
    const bool anyArgument =
        std::ranges::any_of(arguments, [&](const Value& v) { return holds(v); });
    const bool any = holds(receiver) || anyArgument;
    Value result;
    if (any) {
        const bool first = !arguments.empty() && holds(arguments[0]);
        // The constructors taking a Charset or a CharsetDecoder fall to the last case: the charset
        // is given, but not as a text.
        if (call.owner == "java/io/InputStreamReader" && call.name == "<init>" && first) {
            if (call.descriptor == "(Ljava/io/InputStream;)V")
                decodes(method, pc, false, {});
            else if (call.descriptor == "(Ljava/io/InputStream;Ljava/lang/String;)V")
                decodes(method, pc, true, arguments[1]);
            else
                decodes(method, pc, true, {});
        } else if (call.owner == "java/lang/String" && call.name == "<init>" && first &&
                   call.descriptor.starts_with("([B")) {
            // In the form with an offset and a length, those two ints are arguments 1 and 2, which
            // puts the charset's name at 3.
            if (call.descriptor == "([B)V" || call.descriptor == "([BII)V")
                decodes(method, pc, false, {});
            else if (call.descriptor == "([BLjava/lang/String;)V")
                decodes(method, pc, true, arguments[1]);
            else if (call.descriptor == "([BIILjava/lang/String;)V")
                decodes(method, pc, true, arguments[3]);
            else
                decodes(method, pc, true, {});
        }
        // What wraps the stream, what is read from it, and what it is read into hold it too.
        if (call.name == "<init>" || (anyArgument && !holds(receiver)))
            taint(receiver);
        // Asked again after the step above, so a constructor given the stream and a buffer marks
        // the buffer too. For `read(buffer)` this is what lets a later `new String(buffer)` be
        // found.
        if (holds(receiver)) {
            for (const Value& argument : arguments)
                taint(argument);
        }
        // Whatever the call returns counts as the stream, even a number, so bytes read one by one
        // stay followed.
        result = {Kind::Stream, 0};
        // Handed to a method of the class: followed there, with the texts it is given.
        if (op != 0xBA && depth < kMostDepth) {
            if (const std::optional<uint32_t> own = ownMethod(call)) {
                // The method's own static flag (0x0008) decides whether local 0 is the receiver.
                const bool isStatic = (classFile_.methods[*own]->access_flags & 0x0008) != 0;
                std::vector<Value> entry;
                if (!isStatic)
                    entry.push_back(holds(receiver) ? Value{Kind::Stream, 0} : Value{});
                for (size_t i = 0; i < arguments.size(); ++i) {
                    const Value& argument = arguments[i];
                    // Only the stream and texts go into the callee; any other value becomes
                    // `Other`.
                    entry.push_back(holds(argument)               ? Value{Kind::Stream, 0}
                                    : argument.kind == Kind::Text ? argument
                                                                  : Value{});
                    // A long or double fills two locals. For an instance method
                    // `(JLjava/io/InputStream;)V` the entry is receiver, long, filler, stream,
                    // which puts the stream in local 3.
                    if (call.parameters[i] == 2)
                        entry.push_back({});
                }
                // Its passes must not hide what this one found.
                const bool changed = changed_;
                run(*own, std::nullopt, std::move(entry), depth + 1);
                changed_ = changed_ || changed;
            }
        }
    }
    // A constructor returns nothing, so its object is known as a holder only through the mark on
    // its id, which the copy left by `dup` shares.
    if (call.resultSlots > 0)
        push(state, result, call.resultSlots);
}

// Walks one method in passes, each from the same starting locals but with the marks gathered so
// far. Does nothing for a method without code.
void Analysis::run(uint32_t method, std::optional<uint32_t> callOffset, std::vector<Value> entry,
                   int depth) {
    const CodeAttrInfo* code = codeOf(method);
    if (!code)
        return;
    // A method is followed once for each way the stream comes into it.
    if (!entered_.emplace(method, callOffset ? static_cast<int>(*callOffset) : -1 - depth).second)
        return;
    // The key's second part is the call offset, or a negative number made from the depth (-2 for
    // depth 1), so the two sorts don't collide. This also ends recursion between methods.
    const std::span<const uint8_t> bytes = code->code;
    State start;
    // A negative `max_locals` counts as 0, and entry values beyond the locals are left out.
    start.locals.assign(std::min(static_cast<size_t>(std::max(code->max_locals, 0)), kMostLocals),
                        Value{});
    for (size_t i = 0; i < entry.size() && i < start.locals.size(); ++i)
        start.locals[i] = entry[i];
    // Another pass is needed when a mark comes after its use in offset order, as with a field read
    // at the top of a loop and filled further down.
    for (int pass = 0; pass < kMostPasses; ++pass) {
        changed_ = false;
        // States waiting at the targets of forward branches, by offset.
        std::unordered_map<size_t, State> pending;
        State state = start;
        bool reached = true;
        size_t steps = 0;
        // Instructions are taken by rising offset, each at most once a pass; a backward jump is
        // never taken.
        for (size_t pc = 0; pc < bytes.size() && steps++ < kMostSteps;) {
            if (auto branched = pending.find(pc); branched != pending.end()) {
                if (!reached) {
                    state = std::move(branched->second);
                } else {
                    // Both ways in: a slot holds the stream when either way's does.
                    State& other = branched->second;
                    // Only locals are merged. The stack stays that of the path falling through,
                    // and so does a local where the other path's value doesn't hold the stream.
                    for (size_t i = 0; i < state.locals.size() && i < other.locals.size(); ++i) {
                        if (state.locals[i] != other.locals[i] && holds(other.locals[i]))
                            state.locals[i] = other.locals[i];
                    }
                }
                pending.erase(pc);
            } else if (!reached) {
                // A loop's body, or a handler: the locals as they last were.
                state.stack.clear();
            }
            // Past the bound the pass stops, as a text's flow does (push drops nothing below).
            const size_t length = bytecodeInstructionLength(bytes, pc);
            // This leaves the current pass only; the marks it made still count for the next one.
            if (length == 0 || state.stack.size() > kMostStack)
                break;
            const uint8_t op = bytes[pc];
            std::vector<size_t> targets;
            bool fallsThrough = true;
            // Pops `n` slots and gives `Stream` if one of them held it, so a value computed from
            // the stream's bytes still counts as the stream.
            auto popN = [&](size_t n) {
                Value held;
                for (size_t i = 0; i < n; ++i) {
                    const Value v = pop(state);
                    if (holds(v))
                        held = {Kind::Stream, 0};
                }
                return held;
            };
            auto local = [&](size_t slot) -> Value* {
                return slot < state.locals.size() ? &state.locals[slot] : nullptr;
            };
            auto loadLocal = [&](size_t slot, int slots) {
                Value* v = local(slot);
                push(state, v ? *v : Value{}, slots);
            };
            auto storeLocal = [&](size_t slot, int slots) {
                const Value v = pop(state);
                if (slots == 2)
                    pop(state);
                // The second local of a long or double is reset, or an older value there could
                // still pass for the stream.
                if (Value* target = local(slot))
                    *target = v;
                if (slots == 2)
                    if (Value* next = local(slot + 1))
                        *next = {};
            };
            auto branch = [&](size_t offsetAt, bool wide) {
                // Offsets count from the start of the instruction and are signed: at `pc` 10, the
                // bytes FF FB mean -5, so the target is 5. A target below zero wraps to a huge
                // number and fails the range check at the end of the loop.
                const int64_t delta =
                    wide ? s4(bytes, offsetAt) : static_cast<int16_t>(u2(bytes, offsetAt));
                targets.push_back(static_cast<size_t>(static_cast<int64_t>(pc) + delta));
            };
            if (callOffset && pc == *callOffset && op >= 0xB6 && op <= 0xB9) {
                // The call making the stream.
                invoke(method, pc, op, state, depth);
                // `invoke` gives `Other` for a call that nothing holding the stream went into, so
                // the result is marked here.
                if (!state.stack.empty())
                    state.stack.back() = {Kind::Stream, 0};
            } else if (op <= 0x11) {
                // nop, constants.
                static constexpr int kSlots[] = {0, 1, 1, 1, 1, 1, 1, 1, 1,
                                                 2, 2, 1, 1, 1, 2, 2, 1, 1};
                // The table is indexed by opcode; the long constants (0x09, 0x0A) and double
                // constants (0x0E, 0x0F) take two slots.
                if (op != 0x00)
                    push(state, {}, kSlots[op]);
            } else if (op == 0x12 || op == 0x13) {
                // `ldc` has a one-byte index, `ldc_w` a two-byte one. Only strings are kept as
                // `Text`, since only they can name a charset.
                const int32_t index = op == 0x12 ? bytes[pc + 1] : u2(bytes, pc + 1);
                const CpInfo* constant = pool_.entryAt(index);
                push(state, constant && constant->tag() == kTagString ? Value{Kind::Text, index}
                                                                      : Value{});
            } else if (op == 0x14) {
                push(state, {}, 2);
            } else if (op >= 0x15 && op <= 0x19) {
                loadLocal(bytes[pc + 1], op == 0x16 || op == 0x18 ? 2 : 1);
            } else if (op >= 0x1A && op <= 0x2D) {
                // The short forms come in fours: int, long, float, double, reference. For 0x21 the
                // difference is 7, so type 1 and slot 3: `lload_3`.
                const int type = (op - 0x1A) / 4;
                loadLocal(static_cast<size_t>((op - 0x1A) % 4), type == 1 || type == 3 ? 2 : 1);
            } else if (op >= 0x2E && op <= 0x35) {
                // Takes the index and the array; an element holds the stream when its array does.
                const Value held = popN(2);
                push(state, held, op == 0x2F || op == 0x31 ? 2 : 1);
            } else if (op >= 0x36 && op <= 0x3A) {
                storeLocal(bytes[pc + 1], op == 0x37 || op == 0x39 ? 2 : 1);
            } else if (op >= 0x3B && op <= 0x4E) {
                // Same grouping as the short loads: 0x4E gives type 4 and slot 3, `astore_3`.
                const int type = (op - 0x3B) / 4;
                storeLocal(static_cast<size_t>((op - 0x3B) % 4), type == 1 || type == 3 ? 2 : 1);
            } else if (op >= 0x4F && op <= 0x56) {
                // An array filled with what was read from the stream holds it.
                const bool wide = op == 0x50 || op == 0x52;
                // From the top down lie the value, the index and the array.
                const Value value = pop(state);
                if (wide)
                    pop(state);
                pop(state);
                const Value array = pop(state);
                if (holds(value))
                    taint(array);
            } else if (op == 0x57) {
                pop(state);
            } else if (op == 0x58) {
                popN(2);
            } else if (op >= 0x59 && op <= 0x5F) {
                // `dup2_x2` (0x5E) reaches four slots down, so with four present no access below
                // leaves the vector.
                pad(state, 4);
                std::vector<Value>& s = state.stack;
                const size_t n = s.size();
                switch (op) {
                    case 0x59:
                        s.push_back(s[n - 1]);
                        break;
                    case 0x5A:
                        // `dup_x1`: [a, b] becomes [b, a, b].
                        s.insert(s.end() - 2, s[n - 1]);
                        break;
                    case 0x5B:
                        s.insert(s.end() - 3, s[n - 1]);
                        break;
                    case 0x5C: {
                        const Value a = s[n - 2], b = s[n - 1];
                        s.push_back(a);
                        s.push_back(b);
                        break;
                    }
                    case 0x5D: {
                        const Value a = s[n - 2], b = s[n - 1];
                        // `dup2_x1`: [c, a, b] becomes [a, b, c, a, b].
                        s.insert(s.end() - 3, {a, b});
                        break;
                    }
                    case 0x5E: {
                        const Value a = s[n - 2], b = s[n - 1];
                        // `dup2_x2`: [c, d, a, b] becomes [a, b, c, d, a, b].
                        s.insert(s.end() - 4, {a, b});
                        break;
                    }
                    default:
                        std::swap(s[n - 1], s[n - 2]);
                        break;
                }
            } else if (op >= 0x60 && op <= 0x83) {
                int pops = 2, pushes = 1;
                if (op <= 0x73) {
                    // The types repeat as int, long, float, double, so an odd distance means
                    // two-slot operands: 0x61, `ladd`, pops 4 and pushes 2.
                    const bool two = (op - 0x60) % 2 == 1;
                    pops = two ? 4 : 2;
                    pushes = two ? 2 : 1;
                } else if (op <= 0x77) {
                    const bool two = (op - 0x74) % 2 == 1;
                    pops = pushes = two ? 2 : 1;
                } else if (op <= 0x7D) {
                    // A shift's count is an int even for a long, hence 3 slots and not 4.
                    const bool two = (op - 0x78) % 2 == 1;
                    pops = two ? 3 : 2;
                    pushes = two ? 2 : 1;
                } else {
                    const bool two = (op - 0x7E) % 2 == 1;
                    pops = two ? 4 : 2;
                    pushes = two ? 2 : 1;
                }
                push(state, popN(static_cast<size_t>(pops)), pushes);
            } else if (op == 0x84) {
                // iinc keeps what the local holds.
            } else if (op >= 0x85 && op <= 0x93) {
                // Both tables are indexed from 0x85. For 0x88, `l2i`, the index is 3: two slots
                // popped, one pushed.
                static constexpr int kPops[] = {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1};
                static constexpr int kPushes[] = {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 1, 1};
                push(state, popN(static_cast<size_t>(kPops[op - 0x85])), kPushes[op - 0x85]);
            } else if (op >= 0x94 && op <= 0x98) {
                // Float comparisons take two slots, long and double ones four. The outcome is
                // pushed as `Other`, so the trail ends here.
                popN(op == 0x95 || op == 0x96 ? 2 : 4);
                push(state, {});
            } else if (op >= 0x99 && op <= 0xA6) {
                // Up to 0x9E one int is compared with zero; the rest compare two values.
                popN(op <= 0x9E ? 1 : 2);
                branch(pc + 1, false);
            } else if (op == 0xA7 || op == 0xC8) {
                branch(pc + 1, op == 0xC8);
                fallsThrough = false;
            } else if (op == 0xA8 || op == 0xC9 || op == 0xA9) {
                fallsThrough = false;  // subroutines are not followed
            } else if (op == 0xAA || op == 0xAB) {
                pop(state);
                // The operands start at the next multiple of four after the opcode: for `pc` 5 and
                // for `pc` 7 that is 8, for `pc` 8 it is 12.
                const size_t operands = (pc + 4) & ~size_t{3};
                fallsThrough = false;
                targets.push_back(
                    static_cast<size_t>(static_cast<int64_t>(pc) + s4(bytes, operands)));
                // A `tableswitch` stores its lowest and highest key, so 3 and 7 give 5 rows; a
                // `lookupswitch` stores the count. The 64-bit sum can't overflow, and a count of
                // zero or less skips the loop.
                const int64_t rows =
                    op == 0xAA ? int64_t{s4(bytes, operands + 8)} - s4(bytes, operands + 4) + 1
                               : s4(bytes, operands + 4);
                for (int64_t i = 0; i < rows; ++i) {
                    // A `lookupswitch` row is a 4-byte key and then a 4-byte offset, so the offset
                    // is 4 bytes into each 8-byte row.
                    const size_t atRow = op == 0xAA ? operands + 12 + static_cast<size_t>(i) * 4
                                                    : operands + 8 + static_cast<size_t>(i) * 8 + 4;
                    targets.push_back(
                        static_cast<size_t>(static_cast<int64_t>(pc) + s4(bytes, atRow)));
                }
            } else if (op >= 0xAC && op <= 0xB1) {
                fallsThrough = false;
            } else if (op >= 0xB2 && op <= 0xB5) {
                const Member& field = member(u2(bytes, pc + 1));
                // An unresolved field is taken to be one slot wide.
                const int slots = field.valid ? field.fieldSlots : 1;
                const int32_t id = u2(bytes, pc + 1);
                if (op == 0xB3 || op == 0xB5) {
                    // Read before the pops; for a long or double the top slot stands for both.
                    const Value value = state.stack.empty() ? Value{} : state.stack.back();
                    popN(static_cast<size_t>(slots));
                    if (op == 0xB5)
                        pop(state);
                    if (holds(value))
                        changed_ = taintedFields_.insert(id).second || changed_;
                } else {
                    if (op == 0xB4)
                        pop(state);
                    push(state, taintedFields_.contains(id) ? Value{Kind::Stream, 0} : Value{},
                         slots);
                }
            } else if (op >= 0xB6 && op <= 0xBA) {
                invoke(method, pc, op, state, depth);
            } else if (op == 0xBB) {
                // Named by the offset making it, so the copies `dup` leaves share one mark.
                // Objects made there on different turns of a loop share it as well.
                push(state, {Kind::Fresh, freshId(method, pc)});
            } else if (op == 0xBC || op == 0xBD) {
                pop(state);
                push(state, {Kind::Fresh, freshId(method, pc)});
            } else if (op == 0xBE) {
                // The length of an array holding the stream counts as holding it too.
                push(state, popN(1));
            } else if (op == 0xBF) {
                fallsThrough = false;
            } else if (op == 0xC0) {
                // checkcast keeps the value.
            } else if (op == 0xC1) {
                popN(1);
                push(state, {});
            } else if (op == 0xC2 || op == 0xC3) {
                pop(state);
            } else if (op == 0xC4) {
                // After `wide` come the real opcode and a two-byte slot. A widened `iinc` needs no
                // step, as it leaves the local's mark alone.
                const uint8_t widened = bytes[pc + 1];
                const size_t slot = u2(bytes, pc + 2);
                if (widened >= 0x15 && widened <= 0x19)
                    loadLocal(slot, widened == 0x16 || widened == 0x18 ? 2 : 1);
                else if (widened >= 0x36 && widened <= 0x3A)
                    storeLocal(slot, widened == 0x37 || widened == 0x39 ? 2 : 1);
                else if (widened == 0xA9)
                    fallsThrough = false;
            } else if (op == 0xC5) {
                // The number of dimensions, each with a length on the stack, follows the two-byte
                // class index.
                popN(bytes[pc + 3]);
                push(state, {Kind::Fresh, freshId(method, pc)});
            } else if (op == 0xC6 || op == 0xC7) {
                pop(state);
                branch(pc + 1, false);
            } else {
                break;  // not an instruction
            }
            for (size_t target : targets) {
                // Only targets ahead are kept, since the pass doesn't go back. The state is the
                // one after this instruction's pops, and the first branch to reach a target sets
                // it; later ones don't replace it.
                if (target > pc && target < bytes.size() && pending.size() < kMostPending)
                    pending.try_emplace(target, state);
            }
            reached = fallsThrough;
            pc += length;
        }
        // With no new mark, another pass would see the same values and find the same decodings.
        if (!changed_)
            break;
    }
}

}  // namespace

// Each call gets its own `Analysis`, so no marks pass from one stream to another.
std::vector<StreamDecoding> streamDecodings(const ClassFile& classFile, uint32_t method,
                                            uint32_t callOffset) {
    Analysis analysis(classFile);
    analysis.run(method, callOffset, {}, 0);
    // `found` is a member, not a local, so without `std::move` the return would copy it.
    return std::move(analysis.found);
}

// Compares after dropping dashes and underscores and lowering ASCII letters: "UTF-8" and "utf_8"
// both fold to "utf8", while "UTF-16" gives "utf16" and fails. An empty name gives false.
bool namesUtf8(std::string_view charset) {
    std::string folded;
    for (char c : charset) {
        if (c == '-' || c == '_')
            continue;
        folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return folded == "utf8";
}

}  // namespace lexorin
