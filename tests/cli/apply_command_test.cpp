// `lexorin-cli apply`: the translations of side files stored into their classes.
#include <gtest/gtest.h>

#include <optional>

#include <filesystem>

#include "cli/apply_command.h"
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
using test::classWith;

// Keys count up from 0 in the order of the values, and an empty value still gets its line, so {"",
// "Выход"} becomes "[data]", "0=" and "1=Выход". Texts go through utf8ToAnsi and lines end in CRLF
// because the tests compare saved side files with this string, line ends included.
std::string sideFileText(const std::vector<std::string>& utf8Values) {
    std::string text = "[data]\r\n";
    for (size_t i = 0; i < utf8Values.size(); ++i) {
        text += std::to_string(i) + "=" + utf8ToAnsi(utf8Values[i]) + "\r\n";
    }
    return text;
}

// GoogleTest builds a new fixture for each test, so no class, side file or recorded message
// carries over from one test to the next.
class ApplyCommandTest : public ::testing::Test {
  protected:
    std::string writeClass(const std::string& name, const std::vector<std::string>& texts) {
        test::writeFile(dir / name, classWith(texts));
        return (dir / name).string();
    }

    // Takes the arguments by value because the command name is inserted in front of them; the
    // caller's list stays as it was.
    test::CliResult apply(std::vector<std::string> args) {
        args.insert(args.begin(), "apply");
        return test::runCli(args);
    }

    test::TempDir dir;
    test::RecordingMessageService messages;
};

TEST_F(ApplyCommandTest, StoresEachSideFileIntoItsClass) {
    std::string menu = writeClass("Menu.class", {"Play", "Quit", "Help"});
    // The empty middle value stands for a text not translated yet: it is why 2 of the 3 entries
    // are counted and "Quit" stays in the class.
    std::string side = sideFileText({"Играть", "", "Помощь"});
    test::writeFile(dir / "Menu.rus", side);
    std::string intro = writeClass("Intro.class", {"Hello"});  // no side file

    // Taken before apply runs, since the class loses its English texts there; the last check
    // compares strings --original with it.
    const std::string englishStrings = test::runCli({"strings", menu}).out;
    test::CliResult result = apply({menu, intro});
    EXPECT_EQ(result.code, 0) << result.err;

    EXPECT_EQ(result.out,
              menu + ": 2 translations applied\n" + intro + ": 0 translations applied\n");
    // A class without a side file is written as it is, with a word about it.
    EXPECT_EQ(result.err, intro + ": warning: no side file " + (dir / "Intro.rus").string() +
                              ", so no translations to apply\n");
    EXPECT_EQ(test::readFile(menu), classWith({"Играть", "Quit", "Помощь"}));
    EXPECT_EQ(test::readFile(intro), classWith({"Hello"}));
    // The side file now remembers the originals the class no longer holds; none is made for a
    // class without translations.
    const std::string remembered = test::kSideHeader + side + "0.o=\"Play\"\r\n0.w=\"" +
                                   utf8ToAnsi("Играть") + "\"\r\n2.o=\"Help\"\r\n2.w=\"" +
                                   utf8ToAnsi("Помощь") + "\"\r\n";
    // Each applied entry gains two lines after the unchanged side text: .o holds the original and
    // .w the text written in its place. Entry 1 was empty, so it has no pair.
    EXPECT_EQ(test::readText(dir / "Menu.rus"), remembered);
    EXPECT_FALSE(fs::exists(dir / "Intro.rus"));

    // Applied again, the same class; strings prints what it holds, or with --original the
    // originals.
    result = apply({menu});
    EXPECT_EQ(result.out, menu + ": 2 translations applied\n");
    EXPECT_EQ(test::readFile(menu), classWith({"Играть", "Quit", "Помощь"}));
    // The class now holds "Играть" at index 0, yet 0.o must still say "Play". Recording the
    // class's current text as the original on a second run would lose the English for good.
    EXPECT_EQ(test::readText(dir / "Menu.rus"), remembered);
    EXPECT_NE(test::runCli({"strings", menu}).out.find("\tИграть\n"), std::string::npos);
    EXPECT_EQ(test::runCli({"strings", "--original", menu}).out, englishStrings);
}

TEST_F(ApplyCommandTest, WritesToTheOutputAndLeavesTheClass) {
    std::string menu = writeClass("Menu.class", {"Play", "Quit"});
    test::writeFile(dir / "Menu.rus", sideFileText({"", "Выход"}));
    // The side file takes its name from the class it belongs to, with .rus in place of .class, so
    // this output is paired with MenuRu.rus and not with Menu.rus.
    std::string translated = (dir / "MenuRu.class").string();

    test::CliResult result = apply({"-o", translated, menu});
    EXPECT_EQ(result.code, 0) << result.err;

    EXPECT_EQ(result.out, menu + ": 1 translation applied\n");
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
    // A usable translation lies ready, so a command that started work before it had checked its
    // arguments would change Menu.class and be caught below.
    test::writeFile(dir / "Menu.rus", sideFileText({"Играть"}));
    std::string other = writeClass("Other.class", {"Play"});
    std::string target = (dir / "Out.class").string();
    // In order: no arguments, an output without a class, -o without its value, two classes for one
    // output, -o given twice, and an option apply does not take.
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
    // Without a side file there is nowhere to remember "Play", so the class has to stay as it is.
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
    // fs::permissions replaces the mode by default, so only reading is left: the class loads and
    // fails at the write. This needs a user bound by file modes; root would write anyway.
    fs::permissions(locked, fs::perms::owner_read);
    std::string menu = writeClass("Menu.class", {"Play"});
    test::writeFile(dir / "Menu.rus", sideFileText({"Играть"}));

    // The good class comes last, so its line in the output shows that three failures before it did
    // not end the run.
    test::CliResult result = apply({notClass, missing, locked, menu});
    EXPECT_EQ(result.code, 1);

    EXPECT_EQ(result.out, menu + ": 1 translation applied\n");
    EXPECT_EQ(result.err, notClass + ": not loaded\n" + missing + ": not loaded\n" +
                              "Unable to write to " + locked + ": Permission denied\n");
    // One message for each failed class in argument order: the text file, the missing file, then
    // the read-only class whose output could not be opened.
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
    EXPECT_NE(help.out.find("  apply          Store the translations of each side file"),
              std::string::npos)
        << help.out;
}

}  // namespace
}  // namespace lexorin::cli

namespace lexorin {
namespace {

TEST(ApplySummaryTest, CountsInTheSingularAndThePlural) {
    struct Case {
        size_t translations;
        size_t putBack;
        std::optional<size_t> entries;
        const char* text;
    };
    // Without an entry count, as for a lone class, the "in ... entries" part is dropped. Zero
    // takes the plural. With 0 translations and 54 originals only the originals are named, while
    // {3, 1, 2} names both, each number choosing its own singular or plural.
    const Case cases[] = {
        {1, 0, std::nullopt, "1 translation applied"},
        {0, 0, std::nullopt, "0 translations applied"},
        {1, 0, 1, "1 translation applied in 1 entry"},
        {42, 0, 11, "42 translations applied in 11 entries"},
        {0, 54, 11, "54 originals put back in 11 entries"},
        {3, 1, 2, "3 translations applied, 1 original put back in 2 entries"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::appliedSummary(c.translations, c.putBack, c.entries), c.text) << c.text;
}

}  // namespace
}  // namespace lexorin

namespace lexorin {
namespace {

// apply still saves translations that fail checks, and says how many; --strict refuses to save
// while one would break the game, and names it.
TEST(ApplyChecksTest, FailedChecksAreCountedAndStrictRefuses) {
    test::TempDir dir;
    const std::string menu = (dir / "Menu.class").string();
    test::writeFile(menu, test::classWith({"Score: %d", "Time: %02d", "Quit"}));
    // Entry 0 keeps a bare % but loses its d, entry 1 has 03 where %02d belongs, and entry 2 has
    // no placeholder to lose. That gives two findings among three translations.
    test::writeFile(dir / "Menu.rus",
                    utf8ToAnsi("[data]\r\n0=Очки: %\r\n1=Время: 03\r\n2=Выход\r\n"));
    // The strict run goes first because it must leave the class alone; the plain run below then
    // starts from the same English texts.
    const test::CliResult strict = test::runCli({"apply", "--strict", menu});
    EXPECT_EQ(strict.code, 1);
    EXPECT_EQ(strict.out, "");
    EXPECT_NE(strict.err.find(menu + ":0: placeholders: %d missing\n"), std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find(menu + ":1: placeholders: %02d missing\n"), std::string::npos);
    EXPECT_NE(strict.err.find(menu + ": not written: 2 findings of placeholders or unwritable"),
              std::string::npos);
    EXPECT_EQ(test::readFile(menu), test::classWith({"Score: %d", "Time: %02d", "Quit"}));

    const test::CliResult applied = test::runCli({"apply", menu});
    EXPECT_EQ(applied.code, 0) << applied.err;
    EXPECT_EQ(applied.out, menu + ": 3 translations applied, 2 fail checks\n");
}

}  // namespace
}  // namespace lexorin
