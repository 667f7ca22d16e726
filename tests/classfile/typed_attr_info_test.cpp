// Reading and writing the typed attribute kinds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/data_output.h"
#include "classfile/typed_attr_info.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;

// One exception row, in the order its fields are written. The fields are wider than the two bytes
// each takes in the file, so that both a pool index and a value such as 0xFFFF fit a braced list
// without narrowing.
struct Handler {
    int32_t start_pc, end_pc, handler_pc, catch_type;
};

/// A Code attribute with exception rows; its stored length is the body's size unless given.
Bytes codeWithHandlers(ClassBuilder& b, const Bytes& code, const std::vector<Handler>& handlers,
                       const std::vector<Bytes>& nested = {}, int64_t storedLength = -1) {
    ByteWriter body;
    // max_stack 3 and max_locals 4 differ on purpose: FieldsAreHeldInFileOrder expects these two
    // numbers and would notice them swapped.
    body.u2(3).u2(4).u4(static_cast<uint32_t>(code.size())).bytes(code);
    body.u2(static_cast<uint32_t>(handlers.size()));
    for (const Handler& h : handlers)
        for (int32_t field : {h.start_pc, h.end_pc, h.handler_pc, h.catch_type}) {
            body.u2(static_cast<uint32_t>(field));
        }
    body.u2(static_cast<uint32_t>(nested.size()));
    for (const Bytes& attribute : nested)
        body.bytes(attribute);
    // -1 asks for the body's real size. The parameter is 64 bits wide so that 0xFFFFFFFF, which a
    // file can store, stays distinct from -1.
    return b.attribute("Code", body.data, storedLength);
}

// A row count and then four bytes a row, so the body is 2 + 4 * rows bytes: 14 for three rows, or
// 20 with the name and length in front. WritesTheComputedLength counts on these sizes.
Bytes lineNumbers(ClassBuilder& b, const std::vector<std::pair<uint16_t, uint16_t>>& rows) {
    ByteWriter body;
    body.u2(static_cast<uint32_t>(rows.size()));
    for (auto [pc, line] : rows)
        body.u2(pc).u2(line);
    return b.attribute("LineNumberTable", body.data);
}

struct RoundTripCase {
    const char* label;
    // A function rather than ready bytes, because the attribute holds pool indexes that mean
    // something only in the builder that made them.
    std::function<Bytes(ClassBuilder&)> attribute;
    // The kindName() expected on a method. A field and the class expect the same, except for Code.
    const char* kind;
};

// Each attribute is placed on a field, on a method and on the class: the kind depends on the
// name alone (but for Code, which only a method has), and every well-formed body is written back
// as read.
TEST(TypedAttrInfo, EachKindRoundTripsWhereverItStands) {
    const RoundTripCase cases[] = {
        {"Code with handlers and a nested table",
         [](ClassBuilder& b) {
             // The second row has offsets above 0x7FFF and far past the five bytes of code. It
             // must still come back as it was, so loading may not check rows against the code.
             return codeWithHandlers(b, test::hex("2A B7 00 01 B1"),
                                     {{0, 4, 4, 0}, {0x8000, 0xFFFF, 0xFFFE, b.classRef("E")}},
                                     {lineNumbers(b, {{0, 7}})});
         },
         "Code"},
        {"Code in Code",
         [](ClassBuilder& b) {
             // Only the outer Code has its kind checked here; the inner Code and its table are
             // covered by comparing the written bytes.
             return b.code({0xB1}, {b.code({0x00, 0xB1}, {lineNumbers(b, {{1, 2}})})});
         },
         "Code"},
        {"ConstantValue",
         [](ClassBuilder& b) {
             return b.attribute("ConstantValue",
                                ByteWriter().u2(b.entry(3, test::hex("00 00 00 2A"))).data);
         },
         "ConstantValue"},
        {"Exceptions",
         [](ClassBuilder& b) {
             // 0xFFFF names no entry in this small pool. The class must load all the same: an
             // index inside the body is kept, not looked up.
             return b.attribute("Exceptions",
                                ByteWriter().u2(2).u2(b.classRef("A")).u2(0xFFFF).data);
         },
         "Exceptions"},
        {"Exceptions with no rows",
         [](ClassBuilder& b) { return b.attribute("Exceptions", test::hex("00 00")); },
         "Exceptions"},
        {"LineNumberTable with high values",
         [](ClassBuilder& b) {
             return lineNumbers(b, {{0, 1}, {0x8000, 0xFFFF}, {0xFFFF, 0x8000}});
         },
         "LineNumberTable"},
        {"SourceFile",
         [](ClassBuilder& b) {
             return b.attribute("SourceFile", ByteWriter().u2(b.utf8("A.java")).data);
         },
         "SourceFile"},
        {"LocalVariableTable",
         [](ClassBuilder& b) {
             // A count and then five two-byte values a row: start_pc, length, name, descriptor and
             // index. The second row puts its numbers above 0x7FFF.
             return b.attribute("LocalVariableTable", ByteWriter()
                                                          .u2(2)
                                                          .u2(0)
                                                          .u2(5)
                                                          .u2(b.utf8("this"))
                                                          .u2(b.utf8("LA;"))
                                                          .u2(0)
                                                          .u2(0x8001)
                                                          .u2(0xFFFF)
                                                          .u2(b.utf8("i"))
                                                          .u2(b.utf8("I"))
                                                          .u2(0xFFFF)
                                                          .data);
         },
         "LocalVariableTable"},
        {"InnerClasses with an anonymous row",
         [](ClassBuilder& b) {
             // A count and then four two-byte values a row. In the first row the outer class and
             // the name are 0, which means "none" for an anonymous class and must not be refused
             // as a bad pool index. Its flags have the top bit set.
             return b.attribute("InnerClasses", ByteWriter()
                                                    .u2(2)
                                                    .u2(b.classRef("A$1"))
                                                    .u2(0)
                                                    .u2(0)
                                                    .u2(0x8008)
                                                    .u2(b.classRef("A$B"))
                                                    .u2(b.classRef("A"))
                                                    .u2(b.utf8("B"))
                                                    .u2(0x0009)
                                                    .data);
         },
         "InnerClasses"},
        {"Synthetic", [](ClassBuilder& b) { return b.attribute("Synthetic", {}); }, "Synthetic"},
        {"a name that differs from a kind's only in case",
         [](ClassBuilder& b) { return b.attribute("code", test::hex("00 01 00 00 00 00")); },
         "Unknown"},
        {"a standard attribute that has no kind of its own",
         [](ClassBuilder& b) { return b.attribute("Deprecated", {}); }, "Unknown"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.label);
        ClassBuilder b;
        // The attribute is made once, before build(), so that its pool entries are in the class.
        // The same bytes can then stand in three places, since all three share one pool.
        Bytes attribute = c.attribute(b);
        b.addField("f", "I", {attribute});
        b.addMethod("m", "()V", {attribute});
        b.addAttribute(attribute);
        Bytes input = b.build();

        test::RecordingMessageService messages;
        auto classFile = load(input);
        ASSERT_TRUE(classFile);
        // Code is the one kind that depends on the place: on a field or the class it is expected
        // as Unknown.
        const std::string_view outsideMethods =
            c.kind == CodeAttrInfo::kName ? "Unknown" : std::string_view(c.kind);
        EXPECT_EQ(classFile->fields[0]->attributes[0]->kindName(), outsideMethods);
        EXPECT_EQ(classFile->methods[0]->attributes[0]->kindName(), c.kind);
        EXPECT_EQ(classFile->attributes[0]->kindName(), outsideMethods);
        // The input's lengths are all correct, so comparing whole files also checks the lengths
        // that the typed kinds give when they are written.
        EXPECT_EQ(test::writeClass(*classFile), input);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// The JVM reads Code only in a method. Elsewhere its body may be anything, and it is kept as it
// is: not read as Code, which would refuse the class or write it back longer.
TEST(CodeAttrInfo, CodeOutsideAMethodIsKeptAsBytes) {
    // Three bodies that could not be read as Code, and one that could. The last shows that the
    // place decides, not the damage: even a well-formed Code stays bytes outside a method.
    const struct {
        const char* label;
        const char* body;  // hex; the stored length is its size
    } bodies[] = {
        {"too short for Code's fields", "00 02"},
        {"a code_length past the end of the file", "00 01 00 01 FF FF FF F0 B1"},
        {"a nested attribute named by slot 0", "00 01 00 01 00 00 00 01 B1 00 00 00 01 00 00"},
        {"a well-formed Code", "00 01 00 01 00 00 00 01 B1 00 00 00 00"},
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.label);
        for (bool onField : {true, false}) {
            ClassBuilder b;
            Bytes code = b.attribute("Code", test::hex(body.body));
            // A real Code in the same class, to show that a stray one does not change how a
            // method's own is read.
            b.addMethod("m", "()V", {b.code({0xB1})});
            // On the field a Synthetic follows, so a reader that misjudged where the stray body
            // ends would misread it. On the class nothing follows, so reading too far would run
            // off the end of the file.
            if (onField) {
                b.addField("f", "I", {code, b.attribute("Synthetic", {})});
            } else {
                b.addAttribute(code);  // the last bytes of the file
            }
            Bytes input = b.build();

            test::RecordingMessageService messages;
            auto classFile = load(input);
            ASSERT_TRUE(classFile) << (onField ? "field" : "class");
            EXPECT_EQ(test::writeClass(*classFile), input);
            const AttrInfo& stray =
                onField ? *classFile->fields[0]->attributes[0] : *classFile->attributes[0];
            EXPECT_EQ(stray.kindName(), "Unknown");
            EXPECT_EQ(classFile->methods[0]->attributes[0]->kindName(), "Code");
            EXPECT_TRUE(messages.messages.empty());
        }
    }
}

// A round trip alone cannot show two fields swapped in both reading and writing, since the bytes
// would still match. Here the values within each row differ, and each is checked in the member
// that should hold it.
TEST(TypedAttrInfo, FieldsAreHeldInFileOrder) {
    ClassBuilder b;
    int32_t catchType = b.classRef("E");
    int32_t innerClass = b.classRef("A$B");
    int32_t outerClass = b.classRef("A");
    Bytes lvt =
        b.attribute("LocalVariableTable",
                    ByteWriter().u2(1).u2(1).u2(2).u2(b.utf8("x")).u2(b.utf8("J")).u2(3).data);
    Bytes inner =
        b.attribute("InnerClasses",
                    ByteWriter().u2(1).u2(innerClass).u2(outerClass).u2(b.utf8("B")).u2(8).data);
    b.addMethod("m", "()V", {codeWithHandlers(b, {0xB1}, {{1, 2, 3, catchType}}, {lvt})});
    b.addAttribute(inner);
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);

    // The cast checks the type that was really built, not just the name kindName() gives. The
    // assertion after it keeps a failed cast from being dereferenced.
    auto* code = dynamic_cast<CodeAttrInfo*>(classFile->methods[0]->attributes[0].get());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->max_stack, 3);
    EXPECT_EQ(code->max_locals, 4);
    EXPECT_EQ(Bytes(code->code.begin(), code->code.end()), Bytes{0xB1});
    ASSERT_EQ(code->exception_table.size(), 1u);
    const ExceptionInfo& handler = code->exception_table[0];
    EXPECT_EQ(
        (std::vector{handler.start_pc, handler.end_pc, handler.handler_pc, handler.catch_type}),
        (std::vector{1, 2, 3, catchType}));

    ASSERT_EQ(code->attributes.size(), 1u);
    auto* locals = dynamic_cast<LocalVariableTableAttrInfo*>(code->attributes[0].get());
    ASSERT_TRUE(locals);
    ASSERT_EQ(locals->rows.size(), 1u);
    const LocalVariableInfo& local = locals->rows[0];
    // Asking the builder for "x" and "J" again relies on it giving back the entry made earlier for
    // the same text, not a new one.
    EXPECT_EQ((std::vector{local.start_pc, local.length, local.name_index, local.descriptor_index,
                           local.index}),
              (std::vector{1, 2, b.utf8("x"), b.utf8("J"), 3}));

    auto* classes = dynamic_cast<InnerClassesAttrInfo*>(classFile->attributes[0].get());
    ASSERT_TRUE(classes);
    ASSERT_EQ(classes->rows.size(), 1u);
    const InnerClassesInfo& row = classes->rows[0];
    EXPECT_EQ((std::vector{row.inner_class_info_index, row.outer_class_info_index,
                           row.inner_name_index, row.inner_class_access_flags}),
              (std::vector{innerClass, outerClass, b.utf8("B"), 8}));
}

struct CodeLengthCase {
    const char* label;
    /// The Code attribute with the lengths it stores when `asStored`, else with correct ones.
    std::function<Bytes(ClassBuilder&, bool asStored)> code;
    // The expected length: 12 fixed bytes (max_stack 2, max_locals 2, code_length 4, two counts of
    // 2), the bytecode, 8 for each handler, and for each nested attribute 6 bytes of name and
    // length plus its body.
    uint32_t written;
};

// Code's length is computed from its fields, whatever it stored; the attribute after it is read
// from where the Code body really ends.
TEST(CodeAttrInfo, WritesTheComputedLength) {
    const Bytes bytecode = test::hex("2A B7 00 01 B1");
    const CodeLengthCase cases[] = {
        {"no rows, no nested attributes, stored too long",
         [&](ClassBuilder& b, bool asStored) { return b.code(bytecode, {}, asStored ? 999 : -1); },
         12 + 5},
        {"no rows, no nested attributes, stored 0",
         [&](ClassBuilder& b, bool asStored) { return b.code(bytecode, {}, asStored ? 0 : -1); },
         12 + 5},
        {"a LineNumberTable of 3 rows",
         [&](ClassBuilder& b, bool asStored) {
             // The true length is 12 + 5 + 6 + 14 = 37, so the stored 36 is short by one byte.
             return b.code(bytecode, {lineNumbers(b, {{0, 1}, {1, 2}, {4, 3}})},
                           asStored ? 36 : -1);
         },
         12 + 5 + 6 + 14},
        {"two handlers and a generic attribute",
         [](ClassBuilder& b, bool asStored) {
             // Two handlers take 16 bytes and the nested attribute 6 + 4, which makes 39. The
             // stored length is the largest that four bytes can hold.
             return codeWithHandlers(b, {0xB1}, {{0, 1, 1, 0}, {0, 1, 1, 0}},
                                     {b.attribute("StackMapTable", test::hex("00 01 02 03"))},
                                     asStored ? int64_t{0xFFFFFFFF} : -1);
         },
         12 + 1 + 16 + 6 + 4},
        {"a Code in a Code, both stored wrong",
         [](ClassBuilder& b, bool asStored) {
             // The inner Code is 12 + 1 = 13 bytes long, or 19 with its name and length, so the
             // outer one is 13 + 19 = 32. Both stored lengths are too small, and each level has to
             // be computed anew.
             return b.code({0xB1}, {b.code({0xB1}, {}, asStored ? 3 : -1)}, asStored ? 1 : -1);
         },
         12 + 1 + 6 + 12 + 1},
    };
    for (const CodeLengthCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each call starts a fresh builder and adds the same things in the same order, so the two
        // files differ only in the stored Code lengths. That makes build(false) the exact output
        // expected after loading build(true).
        auto build = [&](bool asStored) {
            ClassBuilder b;
            Bytes code = c.code(b, asStored);
            // The Synthetic after the Code is found only if reading goes on from the real end of
            // the body; going by the stored length would land elsewhere.
            b.addMethod("m", "()V", {code, b.attribute("Synthetic", {})});
            return b.build();
        };
        auto classFile = load(build(true));
        ASSERT_TRUE(classFile);
        auto& attributes = classFile->methods[0]->attributes;
        ASSERT_EQ(attributes.size(), 2u);
        EXPECT_EQ(attributes[0]->attributeLength(), c.written);
        EXPECT_EQ(attributes[1]->kindName(), "Synthetic");
        EXPECT_EQ(test::writeClass(*classFile), build(false));
    }
}

struct MismatchCase {
    const char* label;
    const char* name;
    const char* body;  // hex; the stored length is its size
};

// A typed body that does not take exactly its stored length is kept as raw bytes: the class is
// written back unchanged and the attribute after it is read from the right place.
TEST(TypedAttrInfo, BodyThatDoesNotFitItsLengthStaysRaw) {
    // Each body disagrees with the size its kind or its row count calls for. One line number row
    // needs 2 + 4 = 6 bytes but 8 are stored, two rows need 10 but 6 are stored, and 65535
    // InnerClasses rows would need 2 + 65535 * 8 = 524282 bytes.
    const MismatchCase cases[] = {
        {"Synthetic with a body", "Synthetic", "01 02"},
        {"ConstantValue too long", "ConstantValue", "00 01 00"},
        {"ConstantValue too short", "ConstantValue", "00"},
        {"SourceFile with no body", "SourceFile", ""},
        {"Exceptions with fewer indexes than counted", "Exceptions", "00 03 00 01 00 01"},
        {"LineNumberTable with bytes after its rows", "LineNumberTable", "00 01 00 00 00 05 FF FF"},
        {"LineNumberTable running past its length", "LineNumberTable", "00 02 00 00 00 05"},
        {"LocalVariableTable cut inside a row", "LocalVariableTable", "00 01 00 00 00 01 00 01"},
        {"InnerClasses counting 65535 rows in 2 bytes", "InnerClasses", "FF FF"},
    };
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.label);
        ClassBuilder b;
        Bytes odd = b.attribute(c.name, test::hex(c.body));
        // A SourceFile that does fit comes next: it gets its own kind only if the reader stepped
        // over the odd body by its stored length.
        Bytes next = b.attribute("SourceFile", ByteWriter().u2(b.utf8("A.java")).data);
        b.addMethod("m", "()V", {odd, next});
        // The same pair is also put inside a Code, because a nested list must follow the rule as
        // well as a method's own list.
        b.addMethod("n", "()V", {b.code({0xB1}, {odd, next})});
        Bytes input = b.build();

        auto classFile = load(input);
        ASSERT_TRUE(classFile);
        const auto& direct = classFile->methods[0]->attributes;
        const auto& nested =
            dynamic_cast<CodeAttrInfo&>(*classFile->methods[1]->attributes[0]).attributes;
        for (const AttrList* list : {&direct, &nested}) {
            ASSERT_EQ(list->size(), 2u);
            EXPECT_EQ((*list)[0]->kindName(), "Unknown");
            std::span<const uint8_t> raw = (*list)[0]->rawBytes();
            EXPECT_EQ(Bytes(raw.begin(), raw.end()), test::hex(c.body));
            EXPECT_EQ((*list)[1]->kindName(), "SourceFile");
        }
        // This matters for the first case: a Synthetic whose body does not fit is kept as raw
        // bytes and must not mark its method.
        EXPECT_FALSE(classFile->methods[0]->synthetic);
        EXPECT_EQ(test::writeClass(*classFile), input);
    }
}

struct BrokenCase {
    const char* label;
    std::function<Bytes(ClassBuilder&)> attribute;
    // The reports expected, in order. An empty list means that the load fails without a message.
    std::vector<std::string> messages;
};

// Other kinds fall back to raw bytes when they do not fit, but Code cannot: its end is found from
// its own fields and not from the stored length, so once those are damaged there is no telling
// where the next item starts.
TEST(CodeAttrInfo, DamagedCodeFailsTheLoad) {
    const BrokenCase cases[] = {
        {"code_length past the end of the file",
         [](ClassBuilder& b) {
             // The code_length is 0xFFFFFFF0, which is 4294967280 unsigned but -16 signed. A
             // bounds check that used a signed value or a 32-bit sum that wraps could let it pass.
             return b.attribute("Code", test::hex("00 01 00 01 FF FF FF F0 B1 00 00 00 00"));
         },
         {}},
        {"exception table past the end of the file",
         [](ClassBuilder& b) {
             // 0xFFFF rows of 8 bytes would take 524280 bytes, far more than the file has.
             return b.attribute("Code", test::hex("00 01 00 01 00 00 00 01 B1 FF FF 00 00"));
         },
         {}},
        {"a typed attribute longer than the file",
         [](ClassBuilder& b) {
             // The two-byte body is right for a SourceFile, but the stored 5000 runs past the end
             // of the file. Unlike a mismatch that stays within the file, this cannot be kept as
             // raw bytes.
             return b.code({0xB1}, {b.attribute("SourceFile", test::hex("00 01"), 5000)});
         },
         {}},
        {"a nested attribute named by slot 0",
         [](ClassBuilder& b) {
             // A well-formed table comes first, so the bad name is met on the second nested
             // attribute.
             return b.code({0xB1}, {lineNumbers(b, {}), ByteWriter().u2(0).u4(0).data});
         },
         {"Inconsistent reference to Constant Pool."}},
        {"a nested attribute named by a class entry",
         [](ClassBuilder& b) {
             // The index is a real pool entry but of the wrong kind: an attribute's name has to be
             // a Utf8 entry.
             return b.code({0xB1}, {ByteWriter().u2(b.classRef("A")).u4(0).data});
         },
         {"Inconsistent reference to Constant Pool."}},
        {"a nested attribute named past the pool",
         [](ClassBuilder& b) { return b.code({0xB1}, {ByteWriter().u2(0x7FFF).u4(0).data}); },
         {"Inconsistent reference to Constant Pool."}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        ClassBuilder b;
        b.addMethod("m", "()V", {c.attribute(b)});
        test::RecordingMessageService messages;
        EXPECT_FALSE(load(b.build()));
        std::vector<Message> expected;
        for (const std::string& text : c.messages)
            expected.push_back(test::modelMessage(text));
        EXPECT_EQ(messages.messages, expected);
    }
}

/// A method's Code attribute holding a Code attribute, `depth` levels in all, each with the
/// length the formula gives. Built flat, since a deep input is too large to build by nesting.
Bytes nestedCode(ClassBuilder& b, int depth) {
    int32_t name = b.utf8("Code");
    ByteWriter out;
    for (int level = 1; level <= depth; ++level) {
        // Each level is 18 bytes: 6 of name and length, and 12 of Code fields with no bytecode. A
        // level's length is its own 12 plus 18 for each level below it. With depth 3 the lengths
        // are 48, 30 and 12, and the whole is 54 bytes.
        uint32_t length = 12 + 18 * static_cast<uint32_t>(depth - level);
        // The nested attributes are the last part of a Code body, so nothing has to be written
        // after the inner levels close. That is why one loop from the outside in is enough. Every
        // level but the innermost counts one nested attribute.
        out.u2(name).u4(length).u2(1).u2(1).u4(0).u2(0).u2(level < depth ? 1 : 0);
    }
    return out.data;
}

// The limit itself still loads and one level more does not. The depth of 200000 stands for input
// that would exhaust the stack of a reader that calls itself once per level.
TEST(CodeAttrInfo, NestingIsBounded) {
    struct Case {
        int depth;
        int methods;
        bool loads;
    };
    const Case cases[] = {
        {1, 1, true},
        {kMaxCodeNesting, 1, true},
        {kMaxCodeNesting, 3, true},  // each method starts again at the top
        {kMaxCodeNesting + 1, 1, false},
        {200000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " levels in " << c.methods << " methods");
        ClassBuilder b;
        Bytes code = nestedCode(b, c.depth);
        for (int i = 0; i < c.methods; ++i)
            b.addMethod("m" + std::to_string(i), "()V", {code});
        Bytes input = b.build();
        test::RecordingMessageService messages;
        auto classFile = load(input);
        ASSERT_EQ(classFile != nullptr, c.loads);
        // The cases past the limit get here with no class, as expected, and have nothing to write.
        if (classFile) {
            EXPECT_EQ(test::writeClass(*classFile), input);
        }
        // Going past the nesting limit refuses the class without a message, like the other damage
        // to Code that has nothing to do with a pool reference.
        EXPECT_TRUE(messages.messages.empty());
    }
}

}  // namespace
}  // namespace lexorin
