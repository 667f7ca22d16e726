// What every lexorin-cli command shares: "--" ends the options, help and version.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/command.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Runs the commands from inside a fresh folder, so a file name there can begin with "-" as
// typed by a user.
class CommandLineTest : public ::testing::Test {
  protected:
    // The working folder is saved and changed before the two files are written. Their names are
    // relative, so they land in the temporary folder only because of that order.
    CommandLineTest() : previous(fs::current_path()) {
        fs::current_path(dir.path());
        test::writeFile("-x.class", test::classWith({"Play"}));
        test::writeFile("-x.rus", "[data]\r\n0=" + utf8ToAnsi("Играть") + "\r\n");
    }
    // The destructor's body runs before the members are destroyed, so the process has already left
    // the folder when `dir` is torn down.
    ~CommandLineTest() override { fs::current_path(previous); }

    test::TempDir dir;
    fs::path previous;
    // Collects the messages raised while a test runs; the first test expects it to stay empty, as
    // the commands report through their output streams.
    test::RecordingMessageService messages;
};

// The rows run in order on the same two files. The `-o` row writes to -y.class, which leaves
// -x.class holding "Play" for the plain `apply` after it; that one rewrites -x.class in place and
// so comes last. "-y.class" stands before the "--" and is still accepted, because it is the value
// of `-o`.
TEST_F(CommandLineTest, FileNamesAfterTheEndOfOptionsAreFilesInEveryCommand) {
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"check", "--", "-x.class"}, "-x.class: same\n1 same, 0 differ, 0 not loaded\n"},
        {{"strings", "--", "-x.class"}, "0\t3\tPlay\n"},
        {{"apply", "-o", "-y.class", "--", "-x.class"}, "-x.class: 1 translation applied\n"},
        {{"apply", "--", "-x.class"}, "-x.class: 1 translation applied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        test::CliResult result = test::runCli(c.args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    // Both results are read back: the first shows that `-o` took its dashed value as the target,
    // the second that `apply` without `-o` overwrites its input.
    EXPECT_EQ(test::readFile("-y.class"), test::classWith({"Играть"}));
    EXPECT_EQ(test::readFile("-x.class"), test::classWith({"Играть"}));
    EXPECT_EQ(messages.messages, std::vector<Message>{});
}

TEST_F(CommandLineTest, WordsAfterTheEndOfOptionsAreNeverOptions) {
    // Only the first "--" ends the options. The later "--help" and "--" are looked up as files,
    // and neither exists here, so both count as not loaded and the exit code is 1. Taken as an
    // option, "--help" would have printed the help text instead.
    test::CliResult result = test::runCli({"check", "--", "--help", "--"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "--help: not loaded\n--: not loaded\n0 same, 0 differ, 2 not loaded\n");
}

TEST_F(CommandLineTest, AFileNameBeginningWithADashNeedsTheEndOfOptions) {
    for (const char* command : {"check", "strings", "apply"}) {
        SCOPED_TRACE(command);
        test::CliResult result = test::runCli({command, "-x.class"});
        EXPECT_EQ(result.code, kUsageError);
        EXPECT_EQ(result.out, "");
        const std::string expected = std::string("lexorin-cli ") + command +
                                     ": unknown option '-x.class'\nUsage: lexorin-cli " + command +
                                     ' ';
        // `rfind` with position 0 can match only at the very start, so this is a "begins with"
        // test. The rest of the usage line is left open, and a change to a command's arguments
        // does not break it.
        EXPECT_EQ(result.err.rfind(expected, 0), 0u) << result.err;
    }
    // The loop ran `apply` too, so the unchanged text shows that a usage error stops the command
    // before it writes.
    EXPECT_EQ(test::readFile("-x.class"), test::classWith({"Play"}));
}

TEST_F(CommandLineTest, HelpSaysHowToNameAFileBeginningWithADash) {
    test::CliResult help = test::runCli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("lexorin-cli check -- -x.class"), std::string::npos) << help.out;

    for (const char* command : {"check", "strings", "apply"}) {
        test::CliResult commandHelp = test::runCli({command, "--help"});
        EXPECT_EQ(commandHelp.code, 0);
        EXPECT_EQ(commandHelp.out.rfind(std::string("Usage: lexorin-cli ") + command + ' ', 0), 0u)
            << commandHelp.out;
    }
}

TEST_F(CommandLineTest, VersionIsPrintedWithTheProgramName) {
    test::CliResult version = test::runCli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("lexorin-cli ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace lexorin::cli
