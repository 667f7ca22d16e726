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

    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Score.class]\r\n1=Счёт: %d\r\n"));
    result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.code, 0) << result.out;
    EXPECT_EQ(result.out, "");
}

TEST(LintCommandClassTest, ClassesByPositionNotLoadedAndUsage) {
    test::TempDir dir;
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    builder.string("Play");
    builder.string("Level ");
    builder.string("Quit?");
    test::writeFile(dir / "Menu.class", builder.build());
    test::writeFile(dir / "Menu.rus", utf8ToAnsi("[data]\r\n0=Play\r\n1=Уровень\r\n2=Выйти?\r\n"));
    // Two bytes are only the first half of the class-file magic number CA FE BA BE, so loading has
    // to fail.
    test::writeFile(dir / "Broken.class", std::string("\xCA\xFE"));
    const std::string menu = (dir / "Menu.class").string();
    const std::string broken = (dir / "Broken.class").string();

    test::RecordingMessageService messages;
    test::CliResult result = test::runCli({"lint", menu, broken});
    EXPECT_EQ(result.code, 1);
    // Findings go to the output and the file that was not loaded to the error stream, so a script
    // can read the findings alone. The broken file does not stop the report on the other.
    EXPECT_EQ(result.out, menu + ":0: unchanged: the translation is the original itself\n" + menu +
                              ":1: blanks: no blank at the end, the original has 1\n");
    EXPECT_EQ(result.err, broken + ": not loaded\n");

    EXPECT_EQ(test::runCli({"lint"}).code, kUsageError);
}

}  // namespace
}  // namespace lexorin::cli
