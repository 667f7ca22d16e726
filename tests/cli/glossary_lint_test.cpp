// `lint` checks each translation against the glossary of the memory it uses; --no-glossary skips
// that check, and a memory that cannot be used leaves the other checks running.
#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

TEST(GlossaryLintTest, LintUsesTheMemorysGlossaryUnlessTold) {
    test::TempDir dir;
    test::writeFile(dir / "Menu.class", test::classWith({"The Dragon wakes", "Slay the dragon"}));
    test::writeFile(dir / "Menu.rus",
                    utf8ToAnsi("[data]\r\n0=Змей проснулся\r\n1=Убей дракона\r\n"));
    const std::string menu = (dir / "Menu.class").string();
    ASSERT_EQ(test::runCli({"glossary", "add", "Dragon", "Дракон"}).code, 0);

    test::CliResult result = test::runCli({"lint", menu});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out,
              menu + ":0: glossary: \"Dragon\" is not translated as agreed: \"Дракон\"\n");
    EXPECT_EQ(result.err, "");

    result = test::runCli({"lint", "--no-glossary", menu});
    EXPECT_EQ(result.code, 0) << result.out;
    EXPECT_EQ(result.out, "");

    // A second agreed translation lets the line pass.
    ASSERT_EQ(test::runCli({"glossary", "add", "dragon", "Змей"}).code, 0);
    EXPECT_EQ(test::runCli({"lint", menu}).code, 0);

    test::writeFile(dir / "not-a-db", std::string(4096, 'x'));
    result = test::runCli({"--memory", (dir / "not-a-db").string(), "lint", menu});
    EXPECT_EQ(result.code, 0) << result.out;
    EXPECT_NE(result.err.find("the glossary check is skipped"), std::string::npos) << result.err;
    EXPECT_EQ(test::runCli({"--no-memory", "lint", menu}).err, "");
}

}  // namespace
}  // namespace lexorin::cli
