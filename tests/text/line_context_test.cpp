// Where each line's text is used and what is loaded around it, on classes javac builds for an
// old and a current class-file version.
#include "text/line_context.h"

#include <gtest/gtest.h>

#include <map>

#include "classfile/class_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/java_tools.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;

/// Each line's uses, keyed by its text: "<place> [<before>] [<after>]", neighbours by text.
std::map<std::string, std::vector<std::string>> usesByText(const StringList& list,
                                                           const std::vector<LineContext>& all) {
    std::map<std::string, std::vector<std::string>> shown;
    auto texts = [&](const std::vector<size_t>& lines) {
        std::string joined;
        for (size_t line : lines)
            joined += (joined.empty() ? "" : "|") + list.text(line);
        return joined;
    };
    for (size_t position = 0; position < list.count(); ++position) {
        std::vector<std::string>& uses = shown[list.text(position)];
        for (const LineUse& use : all[position].uses)
            uses.push_back(use.place + " [" + texts(use.before) + "] [" + texts(use.after) + "]");
    }
    return shown;
}

TEST(LineContextTest, UsesAndNeighboursAsTheSourceShowsThem) {
    using test::findProgram, test::quoted, test::runCommand;
    const fs::path javac = findProgram("javac");
    if (javac.empty())
        GTEST_SKIP() << "no javac on the PATH or in JAVA_HOME; install openjdk-17-jdk-headless";
    const fs::path source = fs::path(LEXORIN_TEST_DATA) / "java" / "Context.java";
    test::TempDir dir;

    const std::string paint = "Context.paint(PrintStream, String[][], long)";
    // The same in both versions; javac 8 glues with a StringBuilder, so each piece is a line of
    // its own, loaded in order.
    std::map<std::string, std::vector<std::string>> common = {
        {"Treasure hunt", {"Context.TITLE [] []", "Context.title()@0 [] []"}},
        {"New game", {"Context.<clinit>()@6 [] [Options|Quit]"}},
        {"Options", {paint + "@1 [] [Quit]", "Context.<clinit>()@11 [New game] [Quit]"}},
        {"Quit", {paint + "@22 [Options] []", "Context.<clinit>()@16 [New game|Options] []"}},
    };
    std::map<std::string, std::vector<std::string>> release8 = common;
    release8.insert({
        {"Status: ", {"Context.status(int, int)@0 [] [Level | of | completed]"}},
        {"Level ", {"Context.status(int, int)@14 [Status: ] [ of | completed]"}},
        {" of ", {"Context.status(int, int)@23 [Status: |Level ] [ completed]"}},
        {" completed", {"Context.status(int, int)@32 [Status: |Level | of ] []"}},
    });
    // javac 17 makes each concatenation one invokedynamic whose recipe is one line.
    const std::string recipe = "\x01Level \x01 of \x01 completed";
    std::map<std::string, std::vector<std::string>> release17 = common;
    release17.insert({
        {"Status: ", {"Context.status(int, int)@0 [] [" + recipe + "]"}},
        {recipe, {"Context.status(int, int)@6 [Status: ] []"}},
        {"\x01\x01", {"Context.main(String[])@18 [] []"}},
    });

    for (const auto& [release, expected] : {std::pair{"8", release8}, std::pair{"17", release17}}) {
        SCOPED_TRACE(std::string("--release ") + release);
        const fs::path compiled = dir / release;
        ASSERT_TRUE(runCommand(quoted(javac) + " --release " + release + " -d " + quoted(compiled) +
                               " " + quoted(source) + " 2>&1"));
        test::RecordingMessageService messages;
        const Bytes bytes = test::readFile(compiled / "Context.class");
        std::unique_ptr<ClassFile> classFile = load(bytes);
        ASSERT_TRUE(classFile);
        StringList list;
        collectStrings(*classFile, list);
        EXPECT_EQ(usesByText(list, lineContexts(*classFile, list)), expected);
        EXPECT_EQ(test::writeClass(*classFile), bytes);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// At most three neighbours each side, the nearest ones; the same text loaded twice is a use
// each time, and the lines of a damaged method have no uses from it.
TEST(LineContextTest, NeighboursAreTheNearestThreeOfTheSameMethod) {
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("G"));
    std::vector<int32_t> strings;
    for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "h"})
        strings.push_back(b.string(text));
    const int32_t empty = b.string("");
    ByteWriter code;
    for (int32_t index : strings) {
        code.u1(0x12).u1(index);
        code.u1(0x12).u1(empty);  // no line: passed over
    }
    code.u1(0x12).u1(strings[0]);
    b.addMethod("m", "()V", {b.code(code.data)});
    b.addMethod("other", "()V", {b.code(ByteWriter().u1(0x12).u1(strings[3]).data)});
    b.addMethod("broken", "()V", {b.code(ByteWriter().u1(0x12).u1(strings[4]).u1(0xFF).data)});
    std::unique_ptr<ClassFile> classFile = load(b.build());
    ASSERT_TRUE(classFile);
    StringList list;
    collectStrings(*classFile, list);
    std::map<std::string, std::vector<std::string>> shown =
        usesByText(list, lineContexts(*classFile, list));
    EXPECT_EQ(shown["a"], (std::vector<std::string>{"G.m()@0 [] [b|c|d]", "G.m()@32 [f|g|h] []"}));
    EXPECT_EQ(shown["d"],
              (std::vector<std::string>{"G.m()@12 [a|b|c] [e|f|g]", "G.other()@0 [] []"}));
    EXPECT_EQ(shown["e"], (std::vector<std::string>{"G.m()@16 [b|c|d] [f|g|h]"}));
    EXPECT_EQ(joinedPlaces(lineContexts(*classFile, list)[3]), "G.m()@12; G.other()@0");
}

// A text loaded in many places keeps its first twenty uses and counts the others.
TEST(LineContextTest, UsesPastTwentyAreCounted) {
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("G"));
    const int32_t text = b.string("x");
    ByteWriter code;
    for (int i = 0; i < 25; ++i)
        code.u1(0x12).u1(static_cast<uint32_t>(text));
    b.addMethod("m", "()V", {b.code(code.data)});
    std::unique_ptr<ClassFile> classFile = load(b.build());
    ASSERT_TRUE(classFile);
    StringList list;
    collectStrings(*classFile, list);
    const LineContext context = lineContexts(*classFile, list)[0];
    ASSERT_EQ(context.uses.size(), kMostUses);
    EXPECT_EQ(context.uses.back().place, "G.m()@38");
    EXPECT_EQ(context.moreUses, 5u);
    EXPECT_TRUE(joinedPlaces(context).ends_with("; G.m()@38; 5 more")) << joinedPlaces(context);
}

}  // namespace
}  // namespace lexorin
