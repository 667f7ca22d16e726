// Where a class loads its String entries: instructions, bootstrap arguments and field constants
// in hand-made classes, bytecode that does not scan, and the names the user reads.
#include "classfile/string_loads.h"

#include <gtest/gtest.h>

#include "classfile/class_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;
using Kind = StringLoadKind;
using namespace std::string_literals;

/// The loads of a class as "<place> <text>" each, in the order all() gives them.
std::vector<std::string> describedLoads(const ClassFile& classFile, const StringLoads& loads) {
    std::vector<std::string> described;
    for (const StringLoad& load : loads.all()) {
        const auto* string =
            static_cast<const StringCpInfo*>(classFile.pool().entryAt(load.stringIndex));
        described.push_back(loads.describe(load) + " " +
                            std::string(classFile.pool().utf8At(string->string_index())->bytes()));
    }
    return described;
}

/// A class "com/game/Menu" whose pool starts with the texts "A", "B" and "C" (String entries 4,
/// 6 and 8, after the class entry and its name).
struct MenuClass {
    ClassBuilder b;
    int32_t a = 0, bText = 0, c = 0;
    MenuClass() {
        b.thisClass = static_cast<uint16_t>(b.classRef("com/game/Menu"));
        a = b.string("A");
        bText = b.string("B");
        c = b.string("C");
    }
};

TEST(StringLoadsTest, FindsInstructionsBootstrapArgumentsAndFieldConstants) {
    test::RecordingMessageService messages;
    MenuClass menu;
    ClassBuilder& b = menu.b;
    const int32_t recipe = b.string("Score: \x01");
    const int32_t names = b.string("x;y");
    // BootstrapMethods: #0 takes the recipe and a number, #1 the names and "B".
    const int32_t handle = b.entry(15, ByteWriter().u1(6).u2(0).data);
    const int32_t number = b.entry(3, ByteWriter().u4(7).data);
    const int32_t nameAndType = b.entry(12, ByteWriter().u2(b.utf8("f")).u2(b.utf8("()V")).data);
    const int32_t concat = b.entry(18, ByteWriter().u2(0).u2(nameAndType).data);
    const int32_t dynamic = b.entry(17, ByteWriter().u2(1).u2(nameAndType).data);
    b.addAttribute(b.attribute("BootstrapMethods", ByteWriter()
                                                       .u2(2)
                                                       .u2(handle)
                                                       .u2(2)
                                                       .u2(recipe)
                                                       .u2(number)
                                                       .u2(handle)
                                                       .u2(2)
                                                       .u2(names)
                                                       .u2(menu.bText)
                                                       .data));
    const int32_t constant = b.string("Treasure");
    b.addField("TITLE", "Ljava/lang/String;",
               {b.attribute("ConstantValue", ByteWriter().u2(constant).data)}, 0x18);
    // An instance field's ConstantValue is ignored by the JVM, and so here.
    b.addField("label", "Ljava/lang/String;",
               {b.attribute("ConstantValue", ByteWriter().u2(menu.a).data)}, 0x10);
    // ldc A; tableswitch (padded) over 0..1; ldc_w C; wide iload; invokedynamic; ldc dynamic.
    Bytes paint = ByteWriter()
                      .u1(0x12)
                      .u1(menu.a)  // 0: ldc A
                      .u1(0xAA)
                      .u1(0)  // 2: tableswitch, padded to 4
                      .u4(20)
                      .u4(0)
                      .u4(1)
                      .u4(20)
                      .u4(20)  // default, low, high, two offsets
                      .u1(0x13)
                      .u2(menu.c)  // 24: ldc_w C
                      .u1(0xC4)
                      .u1(0x15)
                      .u2(300)  // 27: wide iload 300
                      .u1(0xBA)
                      .u2(concat)
                      .u2(0)  // 31: invokedynamic
                      .u1(0x13)
                      .u2(dynamic)  // 36: ldc_w dynamic
                      .u1(0xB1)     // 39: return
                      .data;
    b.addMethod("paint", "(Ljavax/microedition/lcdui/Graphics;[[IJ)V", {b.code(paint)});
    b.addMethod("<clinit>", "()V", {b.code(ByteWriter().u1(0x12).u1(menu.bText).u1(0xB1).data)});
    b.addMethod("run", "()V");  // abstract: no code

    std::unique_ptr<ClassFile> classFile = load(b.build());
    ASSERT_TRUE(classFile);
    const Bytes before = test::writeClass(*classFile);
    const StringLoads loads(*classFile);
    EXPECT_EQ(describedLoads(*classFile, loads),
              (std::vector<std::string>{
                  "Menu.TITLE Treasure",
                  "Menu.paint(Graphics, int[][], long)@0 A",
                  "Menu.paint(Graphics, int[][], long)@24 C",
                  "Menu.paint(Graphics, int[][], long)@31 Score: \x01",
                  "Menu.paint(Graphics, int[][], long)@36 x;y",
                  "Menu.paint(Graphics, int[][], long)@36 B",
                  "Menu.<clinit>()@0 B",
              }));
    EXPECT_EQ(loads.all()[0].kind, Kind::FieldConstant);
    EXPECT_EQ(loads.all()[1].kind, Kind::Instruction);
    EXPECT_EQ(loads.all()[3].kind, Kind::BootstrapArgument);
    EXPECT_EQ(loads.unreadableMethods(), 0u);

    // The loads of each entry, and which share a method.
    auto places = [&](int32_t index) {
        std::span<const uint32_t> of = loads.of(index);
        return std::vector<uint32_t>(of.begin(), of.end());
    };
    EXPECT_EQ(places(menu.bText), (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(places(menu.a), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(places(9999).empty());
    EXPECT_TRUE(loads.sameMethod(1, 5));
    EXPECT_FALSE(loads.sameMethod(5, 6));
    EXPECT_FALSE(loads.sameMethod(0, 0)) << "a field constant is loaded by no method";

    EXPECT_EQ(test::writeClass(*classFile), before) << "the scan changes nothing";
    EXPECT_TRUE(messages.messages.empty());
}

// A method whose bytecode does not scan loads nothing; the class's other methods still do, and
// nothing is reported or changed.
TEST(StringLoadsTest, BytecodeThatDoesNotScanLeavesItsMethodOut) {
    const struct {
        const char* why;
        Bytes code;
    } damaged[] = {
        {"an undefined opcode", ByteWriter().u1(0x12).u1(4).u1(0xCB).data},
        {"a reserved opcode", ByteWriter().u1(0x12).u1(4).u1(0xFE).data},
        {"ldc_w cut short by the end", ByteWriter().u1(0x12).u1(4).u1(0x13).u1(0).data},
        {"wide before an opcode it cannot widen",
         ByteWriter().u1(0x12).u1(4).u1(0xC4).u1(0x12).u2(4).data},
        {"wide at the end", ByteWriter().u1(0x12).u1(4).u1(0xC4).data},
        {"tableswitch whose rows run past the end",
         ByteWriter().u1(0x12).u1(4).u1(0xAA).u1(0).u4(0).u4(0).u4(0x7FFFFFFF).data},
        {"tableswitch with low above high",
         ByteWriter().u1(0x12).u1(4).u1(0xAA).u1(0).u4(0).u4(5).u4(4).data},
        {"lookupswitch with a negative count",
         ByteWriter().u1(0x12).u1(4).u1(0xAB).u1(0).u4(0).u4(0xFFFFFFFF).data},
        {"lookupswitch cut short in its operands",
         ByteWriter().u1(0x12).u1(4).u1(0xAB).u1(0).u2(0).data},
    };
    for (const auto& [why, code] : damaged) {
        SCOPED_TRACE(why);
        test::RecordingMessageService messages;
        MenuClass menu;
        ASSERT_EQ(menu.a, 4);
        menu.b.addMethod("good", "()V", {menu.b.code(ByteWriter().u1(0x12).u1(menu.a).data)});
        menu.b.addMethod("bad", "()V", {menu.b.code(code)});
        const Bytes bytes = menu.b.build();
        std::unique_ptr<ClassFile> classFile = load(bytes);
        ASSERT_TRUE(classFile);
        const StringLoads loads(*classFile);
        EXPECT_EQ(describedLoads(*classFile, loads), (std::vector<std::string>{"Menu.good()@0 A"}));
        EXPECT_EQ(loads.unreadableMethods(), 1u);
        EXPECT_EQ(test::writeClass(*classFile), bytes);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// Bootstrap arguments are found only through a BootstrapMethods attribute that reads whole, and
// indexes outside the pool or naming other kinds are passed over.
TEST(StringLoadsTest, UnreadableBootstrapMethodsAndStrayIndexesLoadNothing) {
    const struct {
        const char* why;
        Bytes body;
    } bodies[] = {
        {"cut short", ByteWriter().u2(1).u2(0).u2(3).u2(4).data},
        {"a byte too many", ByteWriter().u2(1).u2(0).u2(1).u2(4).u1(0).data},
        {"no method of that index", ByteWriter().u2(0).data},
    };
    for (const auto& [why, body] : bodies) {
        SCOPED_TRACE(why);
        MenuClass menu;
        ClassBuilder& b = menu.b;
        const int32_t nameAndType =
            b.entry(12, ByteWriter().u2(b.utf8("f")).u2(b.utf8("()V")).data);
        const int32_t concat = b.entry(18, ByteWriter().u2(0).u2(nameAndType).data);
        b.addAttribute(b.attribute("BootstrapMethods", body));
        b.addMethod("m", "()V",
                    {b.code(ByteWriter()
                                .u1(0xBA)
                                .u2(concat)
                                .u2(0)  // its arguments cannot be read
                                .u1(0x13)
                                .u2(60000)  // outside the pool
                                .u1(0x12)
                                .u1(nameAndType)  // no String
                                .u1(0xBA)
                                .u2(menu.a)
                                .u2(0)  // a String, not an InvokeDynamic
                                .u1(0x12)
                                .u1(menu.c)
                                .data)});
        std::unique_ptr<ClassFile> classFile = load(b.build());
        ASSERT_TRUE(classFile);
        const StringLoads loads(*classFile);
        EXPECT_EQ(describedLoads(*classFile, loads), (std::vector<std::string>{"Menu.m()@15 C"}));
        EXPECT_EQ(loads.unreadableMethods(), 0u);
    }
}

// One instruction counts at most eight String bootstrap arguments: many instructions naming one
// long list would otherwise make loads far beyond the bytes of the class.
TEST(StringLoadsTest, AnInstructionCountsAtMostEightBootstrapTexts) {
    MenuClass menu;
    ClassBuilder& b = menu.b;
    ByteWriter arguments;
    arguments.u2(1).u2(0).u2(2000);
    for (int i = 0; i < 2000; ++i)
        arguments.u2(static_cast<uint32_t>(b.string("t" + std::to_string(i))));
    b.addAttribute(b.attribute("BootstrapMethods", arguments.data));
    const int32_t nameAndType = b.entry(12, ByteWriter().u2(b.utf8("f")).u2(b.utf8("()V")).data);
    const int32_t concat = b.entry(18, ByteWriter().u2(0).u2(nameAndType).data);
    ByteWriter code;
    for (int i = 0; i < 1000; ++i)
        code.u1(0xBA).u2(static_cast<uint32_t>(concat)).u2(0);
    b.addMethod("m", "()V", {b.code(code.data)});
    std::unique_ptr<ClassFile> classFile = load(b.build());
    ASSERT_TRUE(classFile);
    const StringLoads loads(*classFile);
    ASSERT_EQ(loads.all().size(), 8000u);
    EXPECT_EQ(describedLoads(*classFile, loads)[7], "Menu.m()@0 t7");
    EXPECT_EQ(describedLoads(*classFile, loads)[8], "Menu.m()@5 t0");
}

TEST(StringLoadsTest, NamesMembersAsJavaSourceShowsThem) {
    const struct {
        const char* descriptor;
        const char* shown;
    } cases[] = {
        {"()V", "()"},
        {"(Ljava/lang/String;)V", "(String)"},
        {"(BCDFIJSZ)I", "(byte, char, double, float, int, long, short, boolean)"},
        {"([I[[Ljava/lang/Object;)[I", "(int[], Object[][])"},
        {"(LMenu$Item;LTop;)V", "(Menu$Item, Top)"},
        {"(L\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E;)V", "(\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E)"},
        {"", ""},
        {"I", ""},
        {"(X)V", ""},
        {"(L;)V", ""},
        {"(Ljava/lang/String)V", ""},
        {"([)V", ""},
        {"(I", ""},
    };
    for (const auto& [descriptor, shown] : cases)
        EXPECT_EQ(describeParameters(descriptor), shown) << descriptor;

    // Names in the class file's form come out in UTF-8; a malformed descriptor shows as "(?)".
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("a/b/\xC0\x80x"));
    const int32_t text = b.string("T");
    const Bytes code = ByteWriter().u1(0x12).u1(text).data;
    b.addMethod("\xED\xA0\xBD\xED\xB8\x80", "(I)V", {b.code(code)});  // U+1F600 as a pair
    b.addMethod("odd", "V", {b.code(code)});
    b.addField("\xED\xA0\xBD", "Ljava/lang/String;",  // a lone surrogate
               {b.attribute("ConstantValue", ByteWriter().u2(text).data)}, 0x08);
    std::unique_ptr<ClassFile> classFile = load(b.build());
    ASSERT_TRUE(classFile);
    const StringLoads loads(*classFile);
    EXPECT_EQ(describedLoads(*classFile, loads),
              (std::vector<std::string>{"\0x.\xEF\xBF\xBD T"s, "\0x.\xF0\x9F\x98\x80(int)@0 T"s,
                                        "\0x.odd(?)@0 T"s}));
}

}  // namespace
}  // namespace lexorin
