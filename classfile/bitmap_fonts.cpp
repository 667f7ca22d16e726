/*
 * Finds methods that draw text glyph by glyph from an image, and works out the character order,
 * glyph or cell widths, spacing and image name they use. A first check, mayDrawBitmapFont, needs
 * the constant pool alone; findBitmapFonts does the real search. It gathers order strings and an
 * image name from where the class's string loads go, then the constants that initialisers store in
 * fields, and last scans each method that takes a String. Nothing is executed and no branches are
 * followed: instructions are decoded into a flat list and matched by their neighbours, so the
 * result is a heuristic reading of the bytecode.
 */
#include "classfile/bitmap_fonts.h"

#include <algorithm>
#include <map>
#include <optional>

#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/string_loads.h"
#include "classfile/text_flow.h"

namespace lexorin {

namespace {

constexpr std::string_view kGraphics = "javax/microedition/lcdui/Graphics";
constexpr std::string_view kSprite = "javax/microedition/lcdui/game/Sprite";
constexpr std::string_view kString = "java/lang/String";
/// An order string longer than this is no font's (the widest have some two hundred glyphs).
constexpr size_t kLongestAlphabet = 1024;

/// One decoded instruction: its opcode, the constant it pushes or the pool entry it names.
struct Instruction {
    uint8_t op = 0;
    /// iconst, bipush, sipush: the value; newarray: the type; else the pool index (0 for none).
    int32_t operand = 0;
    // True only when `operand` is the pushed number itself. An ldc leaves it false, because its
    // operand is a pool index and must not be taken for a width or a character code.
    bool pushesConstant = false;
};

/// The most spacing between glyphs taken for one; a larger step is something else.
constexpr int kMostSpacing = 8;

// Gives the whole instruction list or an empty one: a length of 0 discards what was decoded so
// far, and callers then simply match nothing. The operand reads below have no bounds check of
// their own, so they rely on a non-zero length meaning that the whole instruction lies within
// `code`.
std::vector<Instruction> decode(std::span<const uint8_t> code) {
    std::vector<Instruction> instructions;
    for (size_t at = 0; at < code.size();) {
        const size_t length = bytecodeInstructionLength(code, at);
        if (length == 0)
            return {};
        Instruction instruction{code[at], 0, false};
        const uint8_t op = code[at];
        if (op >= 0x02 && op <= 0x08) {
            // The opcodes run from iconst_m1 to iconst_5, so 0x02 gives -1, 0x03 gives 0 and 0x08
            // gives 5.
            instruction.operand = op - 0x03;
            instruction.pushesConstant = true;
        } else if (op == 0x10) {
            instruction.operand = static_cast<int8_t>(code[at + 1]);
            instruction.pushesConstant = true;
        } else if (op == 0x11) {
            // The cast to 16 bits restores the sign: bytes 01 00 give 256, and FF 38 give -200.
            instruction.operand = static_cast<int16_t>(code[at + 1] << 8 | code[at + 2]);
            instruction.pushesConstant = true;
        } else if (op == 0x12) {
            instruction.operand = code[at + 1];
        } else if (op == 0x13 || (op >= 0xB2 && op <= 0xB9) || op == 0xBB || op == 0xBD) {
            // ldc_w, field accesses, invokes, new and anewarray all carry a two-byte, big-endian
            // pool index right after the opcode.
            instruction.operand = code[at + 1] << 8 | code[at + 2];
        } else if (op == 0xBC) {
            instruction.operand = code[at + 1];
        } else if (op == 0x84) {
            instruction.operand = static_cast<int8_t>(code[at + 2]);  // iinc's constant
        }
        instructions.push_back(instruction);
        at += length;
    }
    return instructions;
}

// The cast rests on kindName: an attribute kept as raw bytes reports another kind and is passed
// over. Null means there is no body to scan, as for abstract and native methods. The result stays
// owned by the method's attribute list.
const CodeAttrInfo* codeOf(const MethodInfo& method) {
    for (const auto& attribute : method.attributes) {
        if (attribute->kindName() == CodeAttrInfo::kName)
            return static_cast<const CodeAttrInfo*>(attribute.get());
    }
    return nullptr;
}

/// A member reference: owner, name, descriptor; empty names when the entry is none.
struct Member {
    std::string owner;
    std::string name;
    std::string descriptor;
};

// All three names stay empty if any entry on the way has the wrong tag, so comparisons with a
// fixed owner or name fail without a separate error check. The strings are copies of the pool's
// stored bytes, not decoded text.
Member memberAt(const ConstantPool& pool, int32_t index) {
    Member member;
    const CpInfo* entry = pool.entryAt(index);
    if (!entry || (entry->tag() != kTagFieldref && entry->tag() != kTagMethodref &&
                   entry->tag() != kTagInterfaceMethodref))
        return member;
    const auto* ref = static_cast<const RefCpInfo*>(entry);
    const CpInfo* owner = pool.entryAt(ref->class_index);
    const CpInfo* pair = pool.entryAt(ref->name_and_type_index);
    if (!owner || owner->tag() != kTagClass || !pair || pair->tag() != kTagNameAndType)
        return member;
    member.owner = std::string(
        pool.utf8BytesAt(static_cast<const ClassCpInfo*>(owner)->name_index()).value_or(""));
    member.name = std::string(
        pool.utf8BytesAt(static_cast<const NameAndTypeCpInfo*>(pair)->name_index()).value_or(""));
    member.descriptor = std::string(
        pool.utf8BytesAt(static_cast<const NameAndTypeCpInfo*>(pair)->descriptor_index())
            .value_or(""));
    return member;
}

/// The text a CONSTANT_String entry holds, in UTF-16; none when it is no such entry.
std::optional<std::u16string> stringAt(const ConstantPool& pool, int32_t index) {
    const CpInfo* entry = pool.entryAt(index);
    if (!entry || entry->tag() != kTagString)
        return std::nullopt;
    // A String entry holds only the index of its Utf8 entry. Missing or undecodable bytes give
    // none rather than partial text.
    const auto bytes = pool.utf8BytesAt(static_cast<const StringCpInfo*>(entry)->string_index());
    std::u16string text;
    if (!bytes || !decodeModifiedUtf8(*bytes, text))
        return std::nullopt;
    return text;
}

// The range is getstatic, putstatic, getfield, putfield, so reads and writes alternate, and static
// and instance fields are treated alike.
bool isField(uint8_t op) {
    return op >= 0xB2 && op <= 0xB5;
}
bool isFieldRead(uint8_t op) {
    return op == 0xB2 || op == 0xB4;
}
bool isFieldWrite(uint8_t op) {
    return op == 0xB3 || op == 0xB5;
}
// Covers invokevirtual to invokeinterface. invokedynamic, 0xBA, stays out because its pool entry
// is not a member reference.
bool isInvoke(uint8_t op) {
    return op >= 0xB6 && op <= 0xB9;
}

/// What the class's initialisers put into its own fields: char[] from a text, ints, int[] of
/// constants. Keyed by "name:descriptor".
struct FieldValues {
    std::map<std::string, std::u16string> chars;
    std::map<std::string, int> ints;
    std::map<std::string, std::vector<int>> intArrays;
};

// Joins name and descriptor, for example "W:I". The owner is not part of the key, so a caller must
// check separately that the field belongs to the class.
std::string key(const Member& member) {
    return member.name + ':' + member.descriptor;
}

// Matches short runs of adjacent instructions in the initialisers. A value computed in another way
// gives no entry, and a later match for the same field replaces an earlier one, in method order
// and then code order.
FieldValues fieldValues(const ClassFile& classFile, const std::string& className) {
    FieldValues values;
    const ConstantPool& pool = classFile.pool();
    for (const auto& method : classFile.methods) {
        const auto name = pool.utf8BytesAt(method->name_index).value_or("");
        if (name != "<clinit>" && name != "<init>")
            continue;
        const CodeAttrInfo* code = codeOf(*method);
        if (!code)
            continue;
        const std::vector<Instruction> all = decode(code->code);
        auto ownField = [&](const Instruction& at) -> std::optional<Member> {
            if (!isFieldWrite(at.op))
                return std::nullopt;
            Member field = memberAt(pool, at.operand);
            if (field.owner != className)
                return std::nullopt;
            return field;
        };
        for (size_t i = 0; i < all.size(); ++i) {
            // ldc "ABC"; invokevirtual String.toCharArray; put F
            if ((all[i].op == 0x12 || all[i].op == 0x13) && i + 2 < all.size() &&
                isInvoke(all[i + 1].op)) {
                const Member call = memberAt(pool, all[i + 1].operand);
                const auto text = stringAt(pool, all[i].operand);
                if (call.owner == kString && call.name == "toCharArray" && text) {
                    if (auto field = ownField(all[i + 2]); field && field->descriptor == "[C")
                        values.chars[key(*field)] = *text;
                }
            }
            // push W; put F (an int)
            if (all[i].pushesConstant && i + 1 < all.size()) {
                // The push stands directly before the put, so its constant is the value stored.
                // The descriptor test leaves out boolean, byte, char and short fields, which are
                // set by the same push instructions.
                if (auto field = ownField(all[i + 1]); field && field->descriptor == "I")
                    values.ints[key(*field)] = all[i].operand;
            }
            // push N; newarray int; (dup; push i; push v; iastore)*; put F
            if (all[i].pushesConstant && i + 1 < all.size() && all[i + 1].op == 0xBC &&
                all[i + 1].operand == 10 && all[i].operand > 0 && all[i].operand <= 4096) {
                // Starts with zeros because a new Java array does, and an initialiser may skip
                // zero elements. Length 3 with stores of 5 at index 0 and 7 at index 2 gives {5,
                // 0, 7}. The limit of 4096 above bounds this allocation.
                std::vector<int> table(static_cast<size_t>(all[i].operand), 0);
                size_t j = i + 2;
                bool whole = true;
                // Each round consumes one four-instruction element store. The first instruction
                // that is not a dup ends the run and must be the put itself; a dup that does not
                // begin such a store, or an index outside the table, rejects the whole table.
                while (j + 3 < all.size() && all[j].op == 0x59) {
                    if (!all[j + 1].pushesConstant || !all[j + 2].pushesConstant ||
                        all[j + 3].op != 0x4F || all[j + 1].operand < 0 ||
                        static_cast<size_t>(all[j + 1].operand) >= table.size()) {
                        whole = false;
                        break;
                    }
                    table[static_cast<size_t>(all[j + 1].operand)] = all[j + 2].operand;
                    j += 4;
                }
                if (whole && j < all.size()) {
                    if (auto field = ownField(all[j]); field && field->descriptor == "[I")
                        values.intArrays[key(*field)] = std::move(table);
                }
            }
        }
    }
    return values;
}

bool takesText(std::string_view descriptor) {
    // Only the part before ')' is searched, so a String return type does not count.
    // "([Ljava/lang/String;I)V" does pass, since the search also matches inside an array type.
    const size_t end = descriptor.find(')');
    return end != std::string_view::npos &&
           descriptor.substr(0, end).find("Ljava/lang/String;") != std::string_view::npos;
}

}  // namespace

// A cheap filter that decodes no code. True means only that the class refers to such a method, not
// that it has a font; the drawing calls findBitmapFonts looks for are among those tested here.
bool mayDrawBitmapFont(const ClassFile& classFile) {
    const ConstantPool& pool = classFile.pool();
    for (int32_t index = 1; index < pool.slotCount(); ++index) {
        const CpInfo* entry = pool.entryAt(index);
        if (!entry || entry->tag() != kTagMethodref)
            continue;
        const Member call = memberAt(pool, index);
        if ((call.owner == kGraphics && (call.name == "drawRegion" || call.name == "drawImage")) ||
            call.owner == kSprite)
            return true;
    }
    return false;
}

// `loads` and `flows` must describe this same class: a load's place is the key into `flows`, its
// string index is looked up in this pool, and method numbers are compared with positions in
// `classFile.methods`. Fonts come back in method order, at most one for each method.
std::vector<BitmapFont> findBitmapFonts(const ClassFile& classFile, const StringLoads& loads,
                                        const TextFlows& flows) {
    std::vector<BitmapFont> fonts;
    const ConstantPool& pool = classFile.pool();
    const std::string& className = flows.className();
    // The order strings each method indexes by, and the image the class loads, from where each
    // of its texts goes.
    std::map<uint32_t, std::u16string> orders;
    // One name for the whole class: the first matching createImage text wins, and every font found
    // carries it. It stays empty when there is none.
    std::string image;
    const std::span<const StringLoad> all = loads.all();
    for (size_t place = 0; place < all.size(); ++place) {
        const std::optional<TextCall> call = flows.receiver(place);
        if (!call)
            continue;
        if (call->owner == kString && call->argument == -1 && !call->built &&
            ((call->name == "indexOf" && call->descriptor == "(I)I") ||
             (call->name == "charAt" && call->descriptor == "(I)C"))) {
            // Here the text is the string that indexOf or charAt is called on. A single character
            // is too short to be an order, and try_emplace keeps a method's first suitable text,
            // so later ones change nothing.
            const auto text = stringAt(pool, all[place].stringIndex);
            if (text && text->size() > 1 && text->size() <= kLongestAlphabet)
                orders.try_emplace(call->method, *text);
        }
        if (image.empty() && call->owner == "javax/microedition/lcdui/Image" &&
            call->name == "createImage" && call->argument == 0 && !call->built) {
            // This test proves that the entry exists and is a String, which the cast and
            // dereference below need. The name is then kept as the pool's bytes, not as UTF-16.
            if (stringAt(pool, all[place].stringIndex)) {
                const auto* entry =
                    static_cast<const StringCpInfo*>(pool.entryAt(all[place].stringIndex));
                image = std::string(pool.utf8BytesAt(entry->string_index()).value_or(""));
            }
        }
    }
    // Must stay alive and unchanged through the loop below, because `tables` and `tableSpacing`
    // hold pointers to the vectors inside it.
    const FieldValues fields = fieldValues(classFile, className);

    for (uint32_t m = 0; m < classFile.methods.size(); ++m) {
        const std::string descriptor(flows.methodDescriptor(m));
        if (!takesText(descriptor))
            continue;
        const CodeAttrInfo* code = codeOf(*classFile.methods[m]);
        if (!code)
            continue;
        const std::vector<Instruction> instructions = decode(code->code);
        bool walks = false;
        bool region = false;
        bool clip = false;
        bool drawsImage = false;
        bool sprite = false;
        // -1 means no subtraction has been found; for `cellWidth` and `advance`, 0 means not
        // found.
        int firstCode = -1;
        int cellWidth = 0;
        std::u16string alphabet;
        std::vector<int> widths;
        // The int[] tables read by index: the widths are the one of small values (where each
        // glyph starts is another such table).
        std::vector<const std::vector<int>*> tables;
        // Spacing the renderer adds by a constant: a table's width plus it, or an advance (a
        // multiplier after the cell's, or a local's increment) a little more than the cell.
        std::map<const std::vector<int>*, int> tableSpacing;
        int advance = 0;
        std::vector<int> increments;
        if (auto order = orders.find(m); order != orders.end())
            alphabet = order->second;
        // An instruction enters at most one branch, and several branches depend on what came
        // before: a first code needs `walks`, and an advance needs a known cell width.
        for (size_t i = 0; i < instructions.size(); ++i) {
            const Instruction& at = instructions[i];
            if (isInvoke(at.op)) {
                const Member call = memberAt(pool, at.operand);
                if (call.owner == kString &&
                    ((call.name == "charAt" && call.descriptor == "(I)C") ||
                     (call.name == "toCharArray" && call.descriptor == "()[C")))
                    walks = true;
                if (call.owner == kGraphics) {
                    region = region || call.name == "drawRegion";
                    clip = clip || call.name == "setClip";
                    drawsImage = drawsImage || call.name == "drawImage";
                }
                if (call.owner == kSprite && (call.name == "setFrame" || call.name == "paint"))
                    sprite = true;
            } else if (at.op == 0x64 && i > 0 && walks && instructions[i - 1].pushesConstant &&
                       instructions[i - 1].operand >= 32 && instructions[i - 1].operand <= 127 &&
                       firstCode < 0) {
                // The first glyph's character code: with 32, 'A' (65) is glyph 33. Only the first
                // such subtraction after the text is read counts, so earlier layout arithmetic is
                // not mistaken for it.
                firstCode = instructions[i - 1].operand;  // ch - 32
            } else if (at.op == 0x84) {
                // Only collected here, since the cell width they are compared with may turn up
                // later in the code.
                increments.push_back(at.operand);
            } else if (at.op == 0x68 && cellWidth != 0 && advance == 0 && i > 0) {
                for (size_t back = 1; back <= 2 && back <= i; ++back) {
                    // Two steps back are searched because the constant may be either operand:
                    // "iload; bipush 10; imul" or "bipush 10; iload; imul". With a cell of 8,
                    // factors from 9 to 16 are taken as the advance; 8 itself is not.
                    const Instruction& factor = instructions[i - back];
                    if (factor.pushesConstant && factor.operand > cellWidth &&
                        factor.operand <= cellWidth + kMostSpacing) {
                        advance = factor.operand;
                        break;
                    }
                }
            } else if (at.op == 0x68 && cellWidth == 0 && i > 0) {
                // index * width: a constant or a field of the class set to one.
                for (size_t back = 1; back <= 2 && back <= i; ++back) {
                    // The nearer operand is tried first. A field counts only if an initialiser
                    // gave it a value from 2 to 255; otherwise the search goes one instruction
                    // further back.
                    const Instruction& factor = instructions[i - back];
                    if (factor.pushesConstant && factor.operand >= 2 && factor.operand <= 255) {
                        cellWidth = factor.operand;
                        break;
                    }
                    if (isFieldRead(factor.op)) {
                        const Member field = memberAt(pool, factor.operand);
                        auto value = fields.ints.find(key(field));
                        if (field.owner == className && value != fields.ints.end() &&
                            value->second >= 2 && value->second <= 255) {
                            cellWidth = value->second;
                            break;
                        }
                    }
                }
            } else if (isField(at.op) && isFieldRead(at.op)) {
                const Member field = memberAt(pool, at.operand);
                if (field.owner != className)
                    continue;
                const std::string fieldKey = key(field);
                // A char[] order read by index; an int[] of widths read by index.
                for (size_t next = i + 1; next < instructions.size() && next <= i + 4; ++next) {
                    // Takes a caload up to four instructions on as the use of this field, as in
                    // "getstatic F; iload_1; caload". An order already known, from the method's
                    // own text or an earlier field, is kept.
                    if (instructions[next].op == 0x34 && alphabet.empty()) {
                        if (auto chars = fields.chars.find(fieldKey); chars != fields.chars.end())
                            alphabet = chars->second;
                        break;
                    }
                    if (instructions[next].op == 0x2E) {
                        if (auto table = fields.intArrays.find(fieldKey);
                            table != fields.intArrays.end()) {
                            // A table read several times is listed several times. That does no
                            // harm, as the choice below replaces a table only with one whose
                            // maximum is strictly smaller.
                            tables.push_back(&table->second);
                            // WIDTHS[k] + 1
                            if (next + 2 < instructions.size() &&
                                instructions[next + 1].pushesConstant &&
                                instructions[next + 1].operand >= 1 &&
                                instructions[next + 1].operand <= kMostSpacing &&
                                instructions[next + 2].op == 0x60)
                                tableSpacing[&table->second] = instructions[next + 1].operand;
                        }
                        break;
                    }
                }
            }
        }
        int spacing = 0;
        for (const std::vector<int>* table : tables) {
            // Dereferencing both results needs a non-empty table, which holds because fieldValues
            // only makes tables of length 1 or more.
            const auto [least, most] = std::minmax_element(table->begin(), table->end());
            // Glyph starts such as {0, 5, 9} fail on the 0. Of {1, 6, 10} and {5, 4, 6}, both in
            // range, the second wins because its maximum is smaller; on a tie the first one stays.
            if (*least >= 1 && *most <= 64 &&
                (widths.empty() || *most < *std::max_element(widths.begin(), widths.end()))) {
                widths = *table;
                auto found = tableSpacing.find(table);
                // The spacing must come from the chosen table; one added to another table says
                // nothing about these widths.
                spacing = found == tableSpacing.end() ? 0 : found->second;
            }
        }
        if (widths.empty() && cellWidth > 0) {
            // A multiplier found in the scan takes precedence. Otherwise the smallest fitting
            // increment is used: with a cell of 8 and increments 1, 9 and 12, the advance is 9 and
            // the spacing 1.
            if (advance == 0) {
                for (int step : increments) {
                    if (step > cellWidth && step <= cellWidth + kMostSpacing &&
                        (advance == 0 || step < advance))
                        advance = step;
                }
            }
            spacing = advance > 0 ? advance - cellWidth : 0;
        }
        // drawImage alone is not enough, since it draws a whole image; it counts only together
        // with setClip, which can cut out one glyph.
        const bool draws = region || (clip && drawsImage) || sprite;
        // Besides reading the text and drawing, a method must show how a character becomes a glyph
        // number: by an order string or by a first code.
        if (!walks || !draws || (alphabet.empty() && firstCode < 0))
            continue;
        BitmapFont font;
        font.method = m;
        font.methodName = std::string(flows.methodName(m));
        font.descriptor = descriptor;
        font.alphabet = alphabet;
        // An order string takes precedence over a subtraction, so a font never carries both.
        font.firstCode = alphabet.empty() ? firstCode : -1;
        font.image = image;
        font.cellWidth = widths.empty() ? cellWidth : 0;
        // Widths pair with the order string by position, so a table of another length is dropped.
        // Without an order string there is no length to compare, and the table stays.
        if (!alphabet.empty() && !widths.empty() && widths.size() != alphabet.size())
            widths.clear();
        font.widths = std::move(widths);
        font.spacing = spacing;
        fonts.push_back(std::move(font));
    }
    return fonts;
}

}  // namespace lexorin
