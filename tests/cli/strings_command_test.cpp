/*
 * Runs the `strings` command on classes, archives and a named pipe, and compares its exit code and
 * output with what the input holds. Most tests build their input in a temporary folder with the
 * class builder and keep the constant-pool indexes it returns, so the expected rows are put
 * together from those instead of fixed numbers. Plain rows are position, constant-pool index and
 * text parted by tabs, with further columns for `--uses` and `--context`; the JSON tests parse the
 * same rows as objects. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "cli/command.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::ClassBuilder;

TEST(StringsCommandTest, ListsEveryLineExactlyInUtf8WithControlCharactersSpelledOut) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    // The UTF-8 bytes of "Привет!", which the output has to give back unchanged.
    int32_t greeting = builder.newUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!");
    builder.stringAt(greeting);
    // Mixes a backslash, the named escapes, U+0000 in its class-file form C0 80, and control
    // characters without a short name. The backslash is doubled in the output, so a real `\t` in a
    // text cannot be taken for an escaped tab.
    int32_t controls = builder.newUtf8("a\\b\tc\r\nd\xC0\x80z\x01\x1F\x7F");
    builder.stringAt(controls);
    // An empty text gives no row and takes no position. With the malformed one below left out as
    // well, the last text is at position 3, though it is the sixth string added.
    builder.string("");
    // A second string constant on the same text entry is a line of its own: positions 0 and 2 show
    // the same index.
    builder.stringAt(greeting);
    builder.string("\xF0\x9F\x98\x80");  // the four-byte form is malformed in a class: no text
    // A class file writes characters beyond U+FFFF as two surrogates of three bytes each. Here
    // D83D and DE00 make U+1F600, which has to come out as one four-byte UTF-8 character.
    int32_t substitutes = builder.newUtf8("\xED\xA0\xBD\xED\xB8\x80 \xE2\x84\x96");
    builder.stringAt(substitutes);
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", builder.build());

    test::RecordingMessageService messages;
    test::CliResult run = test::runCli({"strings", dir / "Menu.class"});
    EXPECT_EQ(run.code, 0);
    auto line = [](int position, int32_t cpIndex, const std::string& text) {
        return std::to_string(position) + '\t' + std::to_string(cpIndex) + '\t' + text + '\n';
    };
    EXPECT_EQ(run.out, line(0, greeting, "Привет!") +
                           line(1, controls, R"(a\\b\tc\r\nd\0z\x01\x1f\x7f)") +
                           line(2, greeting, "Привет!") + line(3, substitutes, "😀 №"));
    EXPECT_EQ(run.err, "");
    // Nothing may reach the message service either: skipping the empty and the malformed text is
    // not reported.
    EXPECT_TRUE(messages.messages.empty());
}

// Classes compiled by javac (sources beside them).
TEST(StringsCommandTest, ListsTheTextsOfCompiledClasses) {
    // The indexes are literal here because the class files are fixed test data. Plain.class has no
    // texts to list, which is still a success with empty output.
    const struct {
        const char* name;
        std::string out;
    } cases[] = {
        {"Greeting.class",
         "0\t14\tПривет\n"
         "1\t18\tCannot \"open\"\\r\\n\\ttab\n"
         "2\t72\tHello, world!\n"},
        {"Greeting$Inner.class", "0\t27\t 𝄞 world\n"},
        {"Plain.class", ""},
    };
    for (const auto& c : cases) {
        test::RecordingMessageService messages;
        test::CliResult run =
            test::runCli({"strings", std::string(LEXORIN_TEST_DATA) + "/classes/" + c.name});
        EXPECT_EQ(run.code, 0) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

// Opening a named pipe for reading normally blocks until something opens it for writing, so a
// command that simply opened the path would hang here.
TEST(StringsCommandTest, FifoIsNotLoadedWithoutWaiting) {
    test::RecordingMessageService messages;
    test::TempDir dir;
    const std::string fifo = dir / "fifo.class";
    test::makeFifo(fifo);
    // Declared outside the lambda so that the result can be checked after the guarded run.
    test::CliResult result;
    test::expectNoWaitOn(fifo, [&] { result = test::runCli({"strings", fifo}); });
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
}

TEST(StringsCommandTest, UsesAddsAColumnNamingWhatElseUsesTheText) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    // Play gets an entry of its own that nothing else in the class refers to, so its uses column
    // is empty.
    int32_t play = builder.newUtf8("Play");
    builder.stringAt(play);
    // This entry is shared with the name of the method added below, and the one for Menu with the
    // class's own name. That sharing is what the uses column reports, and why changing such a text
    // would change more than what is shown on screen.
    int32_t run = builder.utf8("run");
    builder.stringAt(run);
    int32_t menu = builder.utf8("Menu");
    builder.stringAt(menu);
    // 0xB1 is the `return` instruction, the smallest body for a void method.
    builder.addMethod("run", "()V", {builder.code({0xB1})});
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", builder.build());

    test::CliResult plain = test::runCli({"strings", dir / "Menu.class"});
    test::CliResult uses = test::runCli({"strings", "--uses", dir / "Menu.class"});

    auto line = [](int position, int32_t cpIndex, const std::string& rest) {
        return std::to_string(position) + '\t' + std::to_string(cpIndex) + '\t' + rest + '\n';
    };
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, line(0, play, "Play") + line(1, run, "run") + line(2, menu, "Menu"));
    EXPECT_EQ(uses.code, 0);
    // The column is there even when empty: Play's row ends in a tab, so each row has the same
    // number of fields.
    EXPECT_EQ(uses.out, line(0, play, "Play\t") + line(1, run, "run\tmethod name") +
                            line(2, menu, "Menu\tclass name, this class"));
    EXPECT_EQ(uses.err, "");
}

// What else the class does with a text: hands it to a bootstrap method; and what it may do: an
// attribute that cannot be read may name any entry, so it is told on every line.
TEST(StringsCommandTest, UsesNamesBootstrapArgumentsAndAttributesNotRead) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    // \x01 is where StringConcatFactory puts an argument into the recipe. It is a control
    // character, so the output spells it out.
    int32_t recipe = builder.utf8("Score: \x01 pts");
    // The bootstrap arguments refer to this String entry, whereas the row shows the index of the
    // text entry behind it. Both are needed below.
    int32_t recipeString = builder.stringAt(recipe);
    int32_t play = builder.utf8("Play");
    builder.stringAt(play);
    // Tag 12 is a NameAndType entry: the method's name, then its descriptor. Together with the
    // Methodref and the MethodHandle below it forms the chain from the bootstrap method back to
    // the name that is printed.
    int32_t nameAndType = builder.entry(12, test::ByteWriter()
                                                .u2(builder.utf8("makeConcatWithConstants"))
                                                .u2(builder.utf8("(I)Ljava/lang/String;"))
                                                .data);
    // Tag 10 is a Methodref: the class, then the name and type.
    int32_t method =
        builder.entry(10, test::ByteWriter()
                              .u2(builder.classRef("java/lang/invoke/StringConcatFactory"))
                              .u2(nameAndType)
                              .data);
    // Tag 15 is a MethodHandle, and kind 6 means a static method is invoked.
    int32_t handle = builder.entry(15, test::ByteWriter().u1(6).u2(method).data);
    // One bootstrap method: its handle, an argument count of 1, and the recipe.
    builder.addAttribute(builder.attribute(
        "BootstrapMethods", test::ByteWriter().u2(1).u2(handle).u2(1).u2(recipeString).data));
    // The tab in the attribute's name would split the column if it were not spelled out. The
    // content happens to be the index of Play, but the command does not know that, so the recipe's
    // row has to name the attribute too.
    builder.addAttribute(
        builder.attribute("Source\tID", test::ByteWriter().u2(builder.utf8("Play")).data));
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", builder.build());

    test::CliResult uses = test::runCli({"strings", "--uses", dir / "Menu.class"});

    EXPECT_EQ(uses.code, 0);
    // Several uses of one text share the column, parted by ", ".
    EXPECT_EQ(uses.out, std::to_string(0) + '\t' + std::to_string(recipe) +
                            "\tScore: \\x01 pts\tbootstrap argument of "
                            "StringConcatFactory.makeConcatWithConstants, unknown attribute "
                            "`Source\\tID`\n" +
                            std::to_string(1) + '\t' + std::to_string(play) +
                            "\tPlay\tunknown attribute `Source\\tID`\n");
    EXPECT_EQ(uses.err, "");
}

// --context names the places loading each text, after the --uses column; names from the class
// have their control characters spelled out, so each text stays one line.
TEST(StringsCommandTest, ContextAddsAColumnNamingThePlacesThatLoadTheText) {
    ClassBuilder builder;
    // The package is there to be dropped: the context shows Menu, and Graphics without its package
    // as well.
    builder.thisClass = static_cast<uint16_t>(builder.classRef("com/game/Menu"));
    int32_t play = builder.newUtf8("Play");
    int32_t playString = builder.stringAt(play);
    int32_t run = builder.utf8("run");
    int32_t runString = builder.stringAt(run);
    int32_t idle = builder.newUtf8("Idle");
    builder.stringAt(idle);
    // 0x12 is `ldc`, two bytes long with a one-byte index, so the loads are at offsets 0 and 2.
    // The casts hold as long as the pool stays below 256 entries.
    builder.addMethod("paint", "(Ljavax/microedition/lcdui/Graphics;)V",
                      {builder.code({0x12, uint8_t(playString), 0x12, uint8_t(runString)})});
    // A `nop` comes first, so the load is at offset 1. 0x13 is `ldc_w`, whose index takes two
    // bytes, here with a zero high byte; both forms of the instruction have to be recognised.
    builder.addMethod("run", "()V", {builder.code({0x00, 0x13, 0, uint8_t(playString)})});
    // A method name may hold characters that would break a row: a tab, a newline and a backslash.
    // The tab and newline come out as `\t` and `\n`, the backslash doubled.
    builder.addMethod("a\tb\n\\", "()V", {builder.code({0x12, uint8_t(runString)})});
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", builder.build());

    auto line = [](int position, int32_t cpIndex, const std::string& rest) {
        return std::to_string(position) + '\t' + std::to_string(cpIndex) + '\t' + rest + '\n';
    };
    const std::string escapedName = R"(Menu.a\tb\n\\()@0)";
    test::CliResult context = test::runCli({"strings", "--context", dir / "Menu.class"});
    EXPECT_EQ(context.code, 0);
    // Play is loaded in two methods, so its places are joined by "; ". No code loads Idle, which
    // leaves its column empty.
    EXPECT_EQ(context.out, line(0, play, "Play\tMenu.paint(Graphics)@0; Menu.run()@1") +
                               line(1, run, "run\tMenu.paint(Graphics)@2; " + escapedName) +
                               line(2, idle, "Idle\t"));
    EXPECT_EQ(context.err, "");
    // Both columns, uses first, whichever order the options come in.
    for (auto options : {std::pair{"--uses", "--context"}, std::pair{"--context", "--uses"}}) {
        test::CliResult both =
            test::runCli({"strings", options.first, options.second, dir / "Menu.class"});
        // The two tabs after Play and Idle are the empty uses column, which keeps the context in
        // the same field of every row.
        EXPECT_EQ(both.code, 0);
        EXPECT_EQ(both.out,
                  line(0, play, "Play\t\tMenu.paint(Graphics)@0; Menu.run()@1") +
                      line(1, run, "run\tmethod name\tMenu.paint(Graphics)@2; " + escapedName) +
                      line(2, idle, "Idle\t\t"));
    }
}

TEST(StringsCommandTest, ExitCodes) {
    test::TempDir dir;
    ClassBuilder empty;
    // A class whose one text is empty loads but lists nothing, so exit code 0 can be checked
    // together with empty output.
    empty.string("");
    test::writeFile(dir / "Empty.class", empty.build());
    test::writeFile(dir / "Text.class", std::string("not a class"));
    // A file that cannot be loaded gives 1. No file, or two, is a usage error, and an option does
    // not count as a file: `--uses` alone is refused like no argument at all. Options may also
    // follow the file.
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"strings", dir / "Empty.class"}, 0},
        {{"strings", dir / "Text.class"}, 1},
        {{"strings", dir / "Missing.class"}, 1},
        {{"strings"}, cli::kUsageError},
        {{"strings", dir / "Empty.class", dir / "Empty.class"}, cli::kUsageError},
        {{"strings", "--uses", dir / "Empty.class"}, 0},
        {{"strings", "--uses"}, cli::kUsageError},
        {{"strings", "--uses", dir / "Text.class"}, 1},
        {{"strings", dir / "Empty.class", "--uses"}, 0},
        {{"strings", "--context", dir / "Empty.class"}, 0},
        {{"strings", "--context", dir / "Text.class"}, 1},
        {{"strings", "--context"}, cli::kUsageError},
    };
    for (const auto& c : cases) {
        test::RecordingMessageService messages;
        test::CliResult run = test::runCli(c.args);
        EXPECT_EQ(run.code, c.exitCode) << c.args.back();
        // Holds for the successes too, as Empty.class has nothing to list.
        EXPECT_EQ(run.out, "") << c.args.back();
    }
}

}  // namespace
}  // namespace lexorin

namespace lexorin {
namespace {

// One JSON array, one object per line in list order, which a JSON reader takes whole; texts are
// exact, a lone surrogate given as U+FFFD with its bytes beside it.
TEST(StringsCommandTest, JsonRowsCarryTheSameLinesAsObjects) {
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    // The tab and the quotes need escaping in JSON; after parsing, the text has to be the original
    // again, not the spelled-out form of the plain rows.
    const int32_t play = builder.newUtf8("Play\t\"now\"");
    builder.stringAt(play);
    const int32_t path = builder.newUtf8("/menu.png");
    builder.stringAt(path);
    // ED A0 80 is the high surrogate U+D800 without its partner, followed by x. Valid UTF-8 has no
    // form for it, so the JSON text cannot hold it exactly.
    const int32_t lone = builder.newUtf8("\xED\xA0\x80x");
    builder.stringAt(lone);
    builder.addMethod("run", "()V");
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", builder.build());

    const test::CliResult run =
        test::runCli({"strings", "--format", "json", "--uses", dir / "Menu.class"});
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json rows = nlohmann::json::parse(run.out);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 3u);
    // A class given by itself is not inside an archive, so its entry is null; the key is still
    // present.
    EXPECT_TRUE(rows[0]["entry"].is_null());
    EXPECT_EQ(rows[0]["position"], 0);
    EXPECT_EQ(rows[0]["cpIndex"], play);
    EXPECT_EQ(rows[0]["text"], "Play\t\"now\"");
    // Marks and uses are empty arrays when there is nothing to tell, not missing keys. In
    // contrast, `textBytes` appears just where the text could not be given exactly.
    EXPECT_EQ(rows[0]["marks"], nlohmann::json::array());
    EXPECT_EQ(rows[0]["uses"], nlohmann::json::array());
    EXPECT_FALSE(rows[0].contains("textBytes"));
    EXPECT_EQ(rows[1]["marks"], nlohmann::json::array({"path"}));
    EXPECT_EQ(rows[1]["font"], "phone");  // a game without a font of its own
    EXPECT_EQ(rows[2]["text"], "\xEF\xBF\xBDx");
    // The bytes as the class holds them, in hex: ed a0 80 for the surrogate and 78 for x.
    EXPECT_EQ(rows[2]["textBytes"], "eda08078");
    // Each object is one line of its own, so the output streams.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5);

    EXPECT_EQ(test::runCli({"strings", "--format", "xml", dir / "Menu.class"}).code,
              cli::kUsageError);
}

// An archive's rows name their entry; a resource's line has no constant-pool index.
TEST(StringsCommandTest, JsonRowsOfAnArchiveNameTheirEntry) {
    test::TempDir dir;
    // One archive with a plain text file and a class, so both kinds of row come out of a single
    // run.
    test::writeFile(
        dir / "game.jar",
        test::makeZip({{"lines.txt", {'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
                       {"Menu.class", test::classWith({"Play"})}}));
    const test::CliResult run =
        test::runCli({"strings", "--format", "json", "--context", dir / "game.jar"});
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json rows = nlohmann::json::parse(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["entry"], "lines.txt");
    EXPECT_TRUE(rows[0]["cpIndex"].is_null());
    // Menu.class has no code that opens lines.txt, and with `--context` that gives an empty array.
    EXPECT_EQ(rows[0]["context"], nlohmann::json::array());
    EXPECT_EQ(rows[1]["entry"], "Menu.class");
    EXPECT_EQ(rows[1]["text"], "Play");
}

}  // namespace
}  // namespace lexorin

namespace lexorin {
namespace {

// The rows as JSON carry what the side file says of each line: needs review, the note, and the
// original a save replaced, while "text" stays what the file holds.
TEST(StringsCommandTest, JsonRowsCarryReviewNoteAndOriginal) {
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", test::classWith({"Играть", "Quit"}));
    test::writeFile(
        dir / "Menu.rus",
        utf8ToAnsi(
            "[data]\r\n0=Играть\r\n0.o=\"Play\"\r\n0.w=\"Играть\"\r\n0.x=\"Играть\"\r\n0.f=1\r\n"
            "0.n=\"check on the phone\"\r\n1=Выход\r\n"));
    const test::CliResult plain = test::runCli({"strings", "--format", "json", dir / "Menu.class"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    const nlohmann::json rows = nlohmann::json::parse(plain.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["text"], "Играть");
    EXPECT_EQ(rows[0]["review"], true);
    EXPECT_EQ(rows[0]["note"], "check on the phone");
    // The side file does hold the original, but it is given only when `--original` asks for it.
    EXPECT_FALSE(rows[0].contains("original"));
    EXPECT_FALSE(rows[1].contains("review"));
    EXPECT_FALSE(rows[1].contains("note"));
    const nlohmann::json originals = nlohmann::json::parse(
        test::runCli({"strings", "--format", "json", "--original", dir / "Menu.class"}).out);
    EXPECT_EQ(originals[0]["text"], "Играть");
    EXPECT_EQ(originals[0]["original"], "Play");
    // The tab-separated rows are as they were: the file's text, or with --original the English.
    EXPECT_EQ(test::runCli({"strings", dir / "Menu.class"}).out.substr(0, 4), "0\t3\t");
    // In the plain rows `--original` replaces the text, whereas the JSON rows above keep `text`
    // and add `original` beside it.
    EXPECT_NE(test::runCli({"strings", "--original", dir / "Menu.class"}).out.find("\tPlay\n"),
              std::string::npos);
}

}  // namespace
}  // namespace lexorin
