// A game reading plain-ASCII files of lines with the charset its code names: as UTF-8 directly,
// through a helper of the game (a path beside the class included), through a byte array and a
// buffer, and with the platform's default. The ones read as UTF-8 take a Russian translation
// with no choice of UTF-8, and java prints it; the default one keeps today's refusal, naming the
// charset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/charset_game.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"
#include "translation/translation_file.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Runs a small Java game end to end: its jar is built once for the suite, and each test copies it
// into a directory of its own. translate() records Russian texts in the side file beside that
// copy, the command line's apply writes them into the jar, and run() starts the game to see what
// it prints. The other tests ask the same analysis for its findings, as listed places and as the
// session's answers about a line. translate() has to come before apply, and apply or a save before
// run(), since they share nothing but the files on disk.
class CodeCharsetsGameTest : public ::testing::Test {
  protected:
    // Without the Java tools built_ stays null, which SetUp() takes as the sign to skip each test.
    static void SetUpTestSuite() {
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildCharsetGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }

    void SetUp() override {
        // A skip in SetUp() also keeps the test's body from running, so no test meets a missing
        // jar.
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        fs::copy_file(built_->path() / "game.jar", jar());
    }

    fs::path jar() const { return dir.path() / "game.jar"; }

    // Standard error is joined to the output, so an exception in the game shows up in the compared
    // text instead of being lost.
    std::optional<std::string> run() const {
        return test::runCommand(test::quoted(test::findProgram("java")) + " -cp " +
                                test::quoted(jar()) + " game.Main 2>&1");
    }

    // The first line of each entry named, translated in the side file.
    void translate(const std::vector<std::pair<std::string, std::string>>& translations) {
        std::optional<Problem> error;
        auto file = TranslationFile::open(jar().string(), error);
        ASSERT_NE(file, nullptr) << error;
        // An ASSERT here leaves only this helper, not the test that called it: the test goes on
        // and fails further down as well.
        for (const auto& [entry, translation] : translations) {
            const UnitView units = file->units();
            auto unit = std::ranges::find(units, entry, &TranslationUnit::entryName);
            ASSERT_NE(unit, units.end()) << entry;
            file->lines().record(unit->first).translation = translation;
        }
        file->writeSideFile(sideFilePath(jar().string()));
    }

    // Static because gtest makes a new fixture object for each test, while the compiled game is to
    // be shared by them all.
    static inline std::unique_ptr<test::TempDir> built_;
    test::TempDir dir;
};

TEST_F(CodeCharsetsGameTest, FilesReadAsUtf8TakeRussianWithNoChoice) {
    translate({{"story.txt", "Жили-были"},
               {"game/chapter.txt", "Глава первая"},
               {"bytes.txt", "По байту"},
               {"fully.txt", "Всё сразу"}});
    const test::CliResult result = test::runCli({"apply", jar().string()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Four texts come out in Russian and two stay English. twice.txt is printed once for each of
    // its two readings, with no line break between them.
    EXPECT_EQ(run(),
              "Жили-были\nГлава первая\nПо байту\nВсё сразу\nRead the phone's way\n"
              "Read two waysRead two ways\n");
    // Nothing was chosen: the side file holds no encoding key.
    EXPECT_EQ(test::readText(dir.path() / "game.rus").find("encoding"), std::string::npos);
}

// Read with the platform's default, or with two charsets: today's refusal, naming the charsets.
TEST_F(CodeCharsetsGameTest, OtherFilesKeepTodaysRulesAndTheMessageNamesTheCharset) {
    // Both entries are refused, so apply ends with 1 and gives one message for each, with
    // twice.txt's naming both charsets.
    translate({{"plain.txt", "По-телефонному"}, {"twice.txt", "Двумя путями"}});
    const test::CliResult result = test::runCli({"apply", jar().string()});
    EXPECT_EQ(result.code, 1);
    const std::string prefix = jar().string() + "!";
    EXPECT_EQ(result.err,
              prefix +
                  "plain.txt: line 1: the file is plain ASCII and cannot carry the translation; "
                  "choose UTF-8 for this entry, the game reads it in the phone's default "
                  "charset, not applied\n" +
                  prefix +
                  "twice.txt: line 1: the file is plain ASCII and cannot carry the translation; "
                  "choose UTF-8 for this entry, the game reads it as UTF-8, the game reads it in "
                  "the phone's default charset, not applied\n");
    // The translator's choice still wins.
    {
        std::optional<Problem> error;
        auto file = TranslationFile::open(jar().string(), error);
        ASSERT_NE(file, nullptr) << error;
        // Takes in the translations that translate() stored before the choice is added and the
        // side file written again.
        file->readSideFile(sideFilePath(jar().string()));
        const UnitView units = file->units();
        const size_t plain =
            std::ranges::find(units, "plain.txt", &TranslationUnit::entryName)->first;
        // unitAt() is asked with a line's position in the whole list, not with the unit's number.
        file->unitAt(plain).setWritesAsUtf8(true);
        file->writeSideFile(sideFilePath(jar().string()));
    }
    EXPECT_NE(test::readText(dir.path() / "game.rus").find("encoding=UTF-8"), std::string::npos);
    // Only plain.txt must be gone from the messages: twice.txt was given no choice, so the exit
    // code is not checked here.
    EXPECT_EQ(test::runCli({"apply", jar().string()}).err.find("plain.txt"), std::string::npos);
}

TEST_F(CodeCharsetsGameTest, PlacesOpeningAResourceNameItsCharset) {
    const test::CliResult listed =
        test::runCli({"strings", "--resources-only", "--context", jar().string()});
    EXPECT_EQ(listed.code, 0) << listed.err;
    // Each row is the entry, the line, a dash, the text and its context, parted by tabs. The
    // number after @ is a position in the method's code, so editing these methods in the game can
    // move it. twice.txt goes through both load() and loadDefault(), hence two places in one row.
    for (const char* row : {
             "story.txt\t0\t-\tOnce upon a time\tstory.txt line 1; opened in "
             "Main.readDirect()@12 charset UTF-8\n",
             "game/chapter.txt\t0\t-\tChapter one begins\tgame/chapter.txt line 1; opened in "
             "Story.load(String)@3 charset UTF-8\n",
             "bytes.txt\t0\t-\tRead byte by byte\tbytes.txt line 1; opened in "
             "Story.loadBytes(String)@3 charset UTF-8\n",
             "fully.txt\t0\t-\tRead all at once\tfully.txt line 1; opened in "
             "Story.loadFully(String)@7 charset UTF-8\n",
             "plain.txt\t0\t-\tRead the phone's way\tplain.txt line 1; opened in "
             "Story.loadDefault(String)@11 charset default\n",
             "twice.txt\t0\t-\tRead two ways\ttwice.txt line 1; opened in Story.load(String)@3 "
             "charset UTF-8, Story.loadDefault(String)@11 charset default\n",
         }) {
        // Each row is searched for on its own, so neither the order of the rows nor further rows
        // matter.
        EXPECT_NE(listed.out.find(row), std::string::npos) << row << "\n" << listed.out;
    }
    const test::CliResult json = test::runCli(
        {"strings", "--resources-only", "--context", "--format", "json", jar().string()});
    // The closing bracket right after the place makes this the only use listed for that resource.
    EXPECT_NE(json.out.find("\"context\":[{\"after\":[],\"before\":[],\"charset\":\"UTF-8\","
                            "\"place\":\"Main.readDirect()@12\"}]"),
              std::string::npos)
        << json.out;
}

// In the window the file read as UTF-8 is written so, and its choice shows ticked.
TEST_F(CodeCharsetsGameTest, TheSessionWritesWhatTheGameReadsAsUtf8) {
    test::FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(jar().string());
    session.open();
    ASSERT_TRUE(session.opened());
    // Gives the position of an entry's first line, the number by which the session's calls below
    // know a line.
    auto lineOf = [&](const std::string& entry) {
        const UnitView units = session.units();
        return std::ranges::find(units, entry, &TranslationUnit::entryName)->first;
    };
    const size_t story = lineOf("story.txt");
    const size_t plain = lineOf("plain.txt");
    // Nobody has chosen UTF-8 in this session, so writesAsUtf8() is true for story.txt only
    // through what the game's code does. plain.txt, read with the default charset, gets neither.
    EXPECT_TRUE(session.gameReadsAsUtf8(story));
    EXPECT_TRUE(session.writesAsUtf8(story));
    EXPECT_FALSE(session.gameReadsAsUtf8(plain));
    EXPECT_FALSE(session.writesAsUtf8(plain));
    session.storeTranslation(story, "Жили-были");
    // Cyrillic in a plain-ASCII file raises no finding here, as the file will be written as UTF-8.
    EXPECT_TRUE(session.findings(story).empty());
    session.save();
    // front() is evaluated only when the expectation fails, that is, when there is a box to show.
    EXPECT_TRUE(window.boxes.empty()) << window.boxes.front().text;
    // 18 counts bytes, not letters: eight Cyrillic letters of two bytes are 16, the hyphen makes
    // 17 and the line break 18.
    EXPECT_EQ(run()->substr(0, 18), "Жили-были\n");
}

}  // namespace
}  // namespace lexorin
