/*
 * Runs the check command in-process through runCli on files written to a temporary folder, then
 * compares the exit code and the exact report. A RecordingMessageService is set up before the run,
 * so that a message raised while loading can be compared too. Exit code 0 needs every named file
 * to be the same, 1 means some file was not, and usage errors have a code of their own.
 */
#include <gtest/gtest.h>

#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

using test::Bytes;
using test::CliResult;
using test::runCli;

TEST(CheckCommand, ReportsEachFileAndASummary) {
    test::RecordingMessageService messages;
    test::TempDir dir;
    test::ClassBuilder builder;
    builder.string("text");
    Bytes good = builder.build();
    Bytes trailing = good;
    // One byte past a whole class still loads, and the first difference is then at offset
    // good.size(), just where the extra byte stands.
    trailing.push_back(0x00);
    test::writeFile(dir / "good.class", good);
    test::writeFile(dir / "trailing.class", trailing);
    test::writeFile(dir / "text.class", std::string("not a class"));
    std::string goodPath = (dir / "good.class").string();
    std::string trailingPath = (dir / "trailing.class").string();
    std::string textPath = (dir / "text.class").string();

    CliResult result = runCli({"check", goodPath, trailingPath, textPath});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, goodPath + ": same\n" + trailingPath + ": differs at byte " +
                              std::to_string(good.size()) + "\n" + textPath +
                              ": not loaded\n1 same, 1 differ, 1 not loaded\n");
    // Only the text file raises a message; a difference is told in the report alone.
    EXPECT_EQ(messages.messages, std::vector{test::modelMessage("Not a Class File!")});
    EXPECT_EQ(test::readFile(dir / "trailing.class"), trailing);  // never changed

    EXPECT_EQ(runCli({"check", goodPath}).code, 0);
}

TEST(CheckCommand, FifoIsNotLoadedWithoutWaiting) {
    test::RecordingMessageService messages;
    test::TempDir dir;
    const std::string fifo = dir / "fifo.class";
    test::makeFifo(fifo);
    CliResult result;
    // The lambda fills `result` by reference, so it has to be declared outside.
    test::expectNoWaitOn(fifo, [&] { result = runCli({"check", fifo}); });
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, fifo + ": not loaded\n0 same, 0 differ, 1 not loaded\n");
}

TEST(CheckCommand, UsageErrorsExitWithTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"check"}, {"frobnicate"}}) {
        CliResult result = runCli(args);
        EXPECT_EQ(result.code, kUsageError);
        EXPECT_NE(result.err.find("Usage"), std::string::npos);
    }
    EXPECT_EQ(runCli({"--help"}).code, 0);
}

}  // namespace
}  // namespace lexorin::cli
