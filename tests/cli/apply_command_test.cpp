// `lexorin-cli apply`: the translations of side files stored into their classes.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/command.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes classWith(const std::vector<std::string>& texts) {
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    for (const std::string& text : texts)
        builder.stringAt(builder.newUtf8(text));
    return builder.build();
}

std::string sideFileText(const std::vector<std::string>& utf8Values) {
    std::string text = "[data]\r\n";
    for (size_t i = 0; i < utf8Values.size(); ++i) {
        text += std::to_string(i) + "=" + utf8ToAnsi(utf8Values[i]) + "\r\n";
    }
    return text;
}

class ApplyCommandTest : public ::testing::Test {
  protected:
    std::string writeClass(const std::string& name, const std::vector<std::string>& texts) {
        test::writeFile(dir / name, classWith(texts));
        return (dir / name).string();
    }

    test::CliResult apply(std::vector<std::string> args) {
        args.insert(args.begin(), "apply");
        return test::runCli(args);
    }

    test::TempDir dir;
    test::RecordingMessageService messages;
};

TEST_F(ApplyCommandTest, StoresEachSideFileIntoItsClass) {
    std::string menu = writeClass("Menu.class", {"Play", "Quit", "Help"});
    std::string side = sideFileText({"Играть", "", "Помощь"});
    test::writeFile(dir / "Menu.rus", side);
    std::string intro = writeClass("Intro.class", {"Hello"});  // no side file

    const std::string englishStrings = test::runCli({"strings", menu}).out;
    test::CliResult result = apply({menu, intro});
    EXPECT_EQ(result.code, 0) << result.err;

    EXPECT_EQ(result.out,
              menu + ": 2 translations applied\n" + intro + ": 0 translations applied\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::readFile(menu), classWith({"Играть", "Quit", "Помощь"}));
    EXPECT_EQ(test::readFile(intro), classWith({"Hello"}));
    // The side file now remembers the originals the class no longer holds; none is made for a
    // class without translations.
    const std::string remembered = test::kSideHeader + side + "0.o=\"Play\"\r\n0.w=\"" +
                                   utf8ToAnsi("Играть") + "\"\r\n2.o=\"Help\"\r\n2.w=\"" +
                                   utf8ToAnsi("Помощь") + "\"\r\n";
    EXPECT_EQ(test::readText(dir / "Menu.rus"), remembered);
    EXPECT_FALSE(fs::exists(dir / "Intro.rus"));

    // Applied again, the same class; strings prints what it holds, or with --original the
    // originals.
    result = apply({menu});
    EXPECT_EQ(result.out, menu + ": 2 translations applied\n");
    EXPECT_EQ(test::readFile(menu), classWith({"Играть", "Quit", "Помощь"}));
    EXPECT_EQ(test::readText(dir / "Menu.rus"), remembered);
    EXPECT_NE(test::runCli({"strings", menu}).out.find("\tИграть\n"), std::string::npos);
    EXPECT_EQ(test::runCli({"strings", "--original", menu}).out, englishStrings);
}

TEST_F(ApplyCommandTest, WritesToTheOutputAndLeavesTheClass) {
    std::string menu = writeClass("Menu.class", {"Play", "Quit"});
    test::writeFile(dir / "Menu.rus", sideFileText({"", "Выход"}));
    std::string translated = (dir / "MenuRu.class").string();

    test::CliResult result = apply({"-o", translated, menu});
    EXPECT_EQ(result.code, 0) << result.err;

    EXPECT_EQ(result.out, menu + ": 1 translations applied\n");
    EXPECT_EQ(test::readFile(menu), classWith({"Play", "Quit"}));
    EXPECT_EQ(test::readFile(translated), classWith({"Play", "Выход"}));
    // The output's side file remembers the original; the input's stays as it was.
    EXPECT_EQ(test::readText(dir / "MenuRu.rus"), test::kSideHeader + sideFileText({"", "Выход"}) +
                                                      "1.o=\"Quit\"\r\n1.w=\"" +
                                                      utf8ToAnsi("Выход") + "\"\r\n");
    EXPECT_EQ(test::readText(dir / "Menu.rus"), sideFileText({"", "Выход"}));
}

TEST_F(ApplyCommandTest, UsageErrorsChangeNothing) {
    std::string menu = writeClass("Menu.class", {"Play"});
    test::writeFile(dir / "Menu.rus", sideFileText({"Играть"}));
    std::string other = writeClass("Other.class", {"Play"});
    std::string target = (dir / "Out.class").string();
    const std::vector<std::string> cases[] = {
        {},
        {"-o", target},
        {menu, "-o"},
        {menu, other, "-o", target},
        {menu, "-o", target, "-o", target},
        {"--force", menu},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        test::CliResult result = apply(args);
        EXPECT_EQ(result.code, kUsageError);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: lexorin-cli apply "), std::string::npos) << result.err;
        EXPECT_EQ(test::readFile(menu), classWith({"Play"}));
        EXPECT_FALSE(fs::exists(target));
    }
}

// A FIFO side file is no side file: reported, and nothing is written without it; a FIFO class is
// not loaded; neither is waited on.
TEST_F(ApplyCommandTest, FifosAreNeverWaitedOn) {
    std::string menu = writeClass("Menu.class", {"Play"});
    test::makeFifo(dir / "Menu.rus");
    const std::string fifoClass = dir / "Fifo.class";
    test::makeFifo(fifoClass);

    test::CliResult result;
    test::expectNoWaitOn(dir / "Menu.rus", [&] { result = apply({menu}); });
    EXPECT_EQ(result.code, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, (dir / "Menu.rus").string() +
                              " cannot be used as a side file (Not a regular file): it is not "
                              "overwritten; move it aside\n");
    EXPECT_EQ(test::readFile(menu), classWith({"Play"}));
    EXPECT_EQ(fs::status(dir / "Menu.rus").type(), fs::file_type::fifo);

    test::expectNoWaitOn(fifoClass, [&] { result = apply({fifoClass}); });
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, fifoClass + ": not loaded\n");
}

TEST_F(ApplyCommandTest, FailedClassesAreReportedAndTheOthersStillDone) {
    std::string notClass = (dir / "Readme.class").string();
    test::writeFile(notClass, std::string("not a class"));
    std::string missing = (dir / "Missing.class").string();
    std::string locked = writeClass("Locked.class", {"Play"});
    test::writeFile(dir / "Locked.rus", sideFileText({"Играть"}));
    fs::permissions(locked, fs::perms::owner_read);
    std::string menu = writeClass("Menu.class", {"Play"});
    test::writeFile(dir / "Menu.rus", sideFileText({"Играть"}));

    test::CliResult result = apply({notClass, missing, locked, menu});
    EXPECT_EQ(result.code, 1);

    EXPECT_EQ(result.out, menu + ": 1 translations applied\n");
    EXPECT_EQ(result.err, notClass + ": not loaded\n" + missing + ": not loaded\n" +
                              "Unable to write to " + locked + ": Permission denied\n");
    EXPECT_EQ(messages.messages,
              (std::vector<Message>{test::modelMessage("Not a Class File!"),
                                    test::modelMessage("No input stream was provided."),
                                    test::modelMessage("No output stream was provided.")}));
    EXPECT_EQ(test::readFile(locked), classWith({"Play"}));
    EXPECT_EQ(test::readFile(menu), classWith({"Играть"}));
}

TEST_F(ApplyCommandTest, IsListedInTheHelp) {
    test::CliResult help = test::runCli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("  apply FILE.class|GAME.jar... [-o OUT] [--strip-signature]"),
              std::string::npos)
        << help.out;
}

}  // namespace
}  // namespace lexorin::cli
