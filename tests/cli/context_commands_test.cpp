// Where a game's texts are used, on the command line: `strings --context`.
#include <gtest/gtest.h>

#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"

namespace lexorin::cli {
namespace {

class ContextCommandsTest : public test::GameTest {
  protected:
    std::string jar() const { return jarPath().string(); }
};

TEST_F(ContextCommandsTest, StringsNamesThePlacesLoadingEachTextOfTheGame) {
    test::CliResult result = test::runCli({"strings", "--context", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    // Each ending starts at the tab before the text, so the whole text column must match while the
    // columns before it stay free. The final @0 says that the load is the first instruction of the
    // method.
    for (const char* ending :
         {"\tNew game\tMenu.title()@0\n", "\tQuit\tMenu.quit()@0\n",
          "\tThe dark forest\tLevel.name()@0\n", "\tHigh score\tScore.label()@0\n"})
        EXPECT_NE(result.out.find(ending), std::string::npos) << ending << "\n" << result.out;
}

}  // namespace
}  // namespace lexorin::cli
