// lexorin-cli lint: the checks of a file's translations, for scripts.
#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

class LintCommandTest : public test::GameTest {
  protected:
    std::string jar() const { return jarPath().string(); }
};

TEST_F(LintCommandTest, NamesTheOneLineThatDroppedItsPlaceholder) {
    const test::CliResult strings = test::runCli({"strings", jar()});
    ASSERT_NE(strings.out.find("com/game/Score.class\t1\t"), std::string::npos) << strings.out;
    ASSERT_NE(strings.out.find("\tScore: %d\n"), std::string::npos) << strings.out;
    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Menu.class]\r\n0=Новая игра\r\n"
                                                 "1=Выход\r\n[com/game/Score.class]\r\n"
                                                 "0=Рекорд\r\n1=Счёт\r\n"));

    test::CliResult result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, jar() + "!com/game/Score.class:1: placeholders: %d missing\n");
    EXPECT_EQ(result.err, "");

    // This replaces the whole side file, so the menu lines are now untranslated. The empty output
    // shows that lines without a translation are not reported.
    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Score.class]\r\n1=Счёт: %d\r\n"));
    result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.code, 0) << result.out;
    EXPECT_EQ(result.out, "");
}

TEST(LintCommandClassTest, ClassesByPositionNotLoadedAndUsage) {
    test::TempDir dir;
    test::ClassBuilder builder;
    // The class file stores its own class as a 16-bit constant pool index, so the result of
    // `classRef` is narrowed to that width.
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    builder.string("Play");
    builder.string("Level ");
    builder.string("Quit?");
    test::writeFile(dir / "Menu.class", builder.build());
    test::writeFile(dir / "Menu.rus", utf8ToAnsi("[data]\r\n0=Play\r\n1=Уровень\r\n2=Выйти?\r\n"));
    // These are the first two of the four bytes that open every class file, so the file ends
    // inside its own signature and cannot be loaded.
    test::writeFile(dir / "Broken.class", std::string("\xCA\xFE"));
    const std::string menu = (dir / "Menu.class").string();
    const std::string broken = (dir / "Broken.class").string();

    test::RecordingMessageService messages;
    test::CliResult result = test::runCli({"lint", menu, broken});
    EXPECT_EQ(result.code, 1);
    // Findings go to the standard output and files that fail to load to the error output, so a
    // script can read the findings alone. The broken file does not keep the other one from being
    // checked.
    EXPECT_EQ(result.out, menu + ":0: unchanged: the translation is the original itself\n" + menu +
                              ":1: blanks: no blank at the end, the original has 1\n");
    EXPECT_EQ(result.err, broken + ": not loaded\n");

    EXPECT_EQ(test::runCli({"lint"}).code, kUsageError);
}

}  // namespace
}  // namespace lexorin::cli

namespace lexorin::cli {
namespace {

// lint reports what a save would refuse, so a script stops before apply fails.
TEST(LintUnwritableTest, WhatSaveRefusesIsAFinding) {
    test::TempDir dir;
    const std::vector<uint8_t> lines = {'S', 't', 'a', 'r', 't', ' ', 'g', 'a', 'm',
                                        'e', '\n', 'Q', 'u', 'i', 't', ' ', 'n', 'o',
                                        'w', '\n'};
    test::writeFile(dir / "game.jar", test::makeZip({{"lines.txt", lines},
                                                     {"Menu.class", test::classWith({"Play"})}}));
    // A class file stores a string's length in 16 bits, so at most 65535 bytes fit. "Ж" takes two
    // bytes there, and 35000 of them make 70000, over the limit although the count of letters is
    // below it.
    std::string tooLong;
    for (int i = 0; i < 35000; ++i)
        tooLong += "Ж";
    test::writeFile(dir / "game.rus",
                    utf8ToAnsi("[lines.txt]\r\n0=Начать игру\r\n[Menu.class]\r\n0=" + tooLong +
                               "\r\n"));
    const std::string jar = (dir / "game.jar").string();
    const test::CliResult lint = test::runCli({"lint", jar});
    EXPECT_EQ(lint.code, 1);
    EXPECT_NE(lint.out.find(jar +
                            "!lines.txt:0: unwritable: line 1: the file is plain ASCII and "
                            "cannot carry the translation; choose UTF-8 for this entry\n"),
              std::string::npos)
        << lint.out;
    EXPECT_NE(lint.out.find(jar +
                            "!Menu.class:0: unwritable: too long for a class file: 70000 bytes, "
                            "at most 65535 fit\n"),
              std::string::npos)
        << lint.out;
    // Once the entry is written in UTF-8, its line can take the translation.
    test::writeFile(dir / "game.rus",
                    utf8ToAnsi("[lines.txt]\r\nencoding=UTF-8\r\n0=Начать игру\r\n"));
    // The new side file also leaves out the overlong line of Menu.class, so neither finding
    // remains and the output is empty.
    EXPECT_EQ(test::runCli({"lint", jar}).out, "");
}

}  // namespace
}  // namespace lexorin::cli
