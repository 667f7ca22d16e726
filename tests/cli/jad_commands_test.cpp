// Every command takes a game's .jad, as the window does, and works on the archive it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

TEST(JadCommandsTest, EveryCommandWorksOnTheArchiveTheJadNames) {
    test::TempDir dir;
    // Named unlike its .jad, and found through its MIDlet-Jar-URL.
    test::writeFile(dir / "space_rescue_v2.jar",
                    test::makeZip({{"Menu.class", test::classWith({"Play", "Quit"})}}));
    // The URL has a host, a folder and a query, yet the archive is found beside the .jad, by the
    // bare name space_rescue_v2.jar. The size of 1 is a wrong value on purpose, so that an update
    // by `apply` can be seen.
    test::writeFile(dir / "SpaceRescue.jad",
                    std::string("MIDlet-Name: Space Rescue\r\nMIDlet-Jar-URL: "
                                "http://example.org/dl/space_rescue_v2.jar?v=2\r\n"
                                "MIDlet-Jar-Size: 1\r\n"));
    test::writeFile(dir / "space_rescue_v2.rus", utf8ToAnsi("[Menu.class]\r\n0=Играть\r\n"));
    const std::string jad = (dir / "SpaceRescue.jad").string();

    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
    };
    // The order matters: `export-po` leaves the .po that `import-po` reads further down, and
    // `apply` comes last because it rewrites the archive. `out` is searched for as a part of the
    // output, and an empty one matches everything, so the `lint` row tests the exit code alone.
    const std::vector<Case> cases = {
        {{"check", jad}, 0, "SpaceRescue.jad!Menu.class: same"},
        {{"strings", jad}, 0, "Menu.class\t0\t"},
        {{"lint", jad}, 0, ""},
        {{"export-po", jad}, 0, "space_rescue_v2.po"},
        {{"apply", jad}, 0, "1 translation applied"},
    };
    for (const Case& c : cases) {
        const test::CliResult result = test::runCli(c.args);
        EXPECT_EQ(result.code, c.code) << c.args[0] << ": " << result.err;
        EXPECT_NE(result.out.find(c.out), std::string::npos) << c.args[0] << ": " << result.out;
    }
    // apply wrote the archive and set the .jad's size.
    const std::string size =
        std::to_string(std::filesystem::file_size(dir / "space_rescue_v2.jar"));
    // The size is taken from the archive after `apply`, so it must match the file as written and
    // not the 1 the .jad began with.
    EXPECT_NE(test::readText(dir / "SpaceRescue.jad").find("MIDlet-Jar-Size: " + size + "\r\n"),
              std::string::npos);
    // Without `-o`, `export-po` put its file beside the archive, under the archive's name; this
    // reads it back through the same .jad.
    EXPECT_EQ(test::runCli({"import-po", (dir / "space_rescue_v2.po").string(), jad}).code, 0);

    const test::CliResult missing = test::runCli({"strings", (dir / "Other.jad").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("No archive found for Other.jad: looked for "), std::string::npos)
        << missing.err;
}

}  // namespace
}  // namespace lexorin
