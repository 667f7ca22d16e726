// lexorin-cli migrate: another build of a game gets the translations of the one translated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "platform/ansi_code_page.h"
#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/two_builds.h"
#include "translation/translation_file.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;

/// A line of the new build as migrate left it.
struct Migrated {
    std::string translation;
    bool needsReview = false;
    std::string note = {};
    friend bool operator==(const Migrated&, const Migrated&) = default;
};

std::ostream& operator<<(std::ostream& out, const Migrated& line) {
    return out << '"' << line.translation << '"' << (line.needsReview ? " to review" : "")
               << (line.note.empty() ? "" : " note \"" + line.note + '"');
}

class MigrateCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildTwoBuilds(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }

    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        for (const char* name : {"old.jar", "old.rus", "new.jar"})
            fs::copy_file(built_->path() / name, dir / name);
    }

    std::string from() const { return (dir / "old.jar").string(); }
    std::string to() const { return (dir / "new.jar").string(); }

    /// Every line of the new build with its side file, by entry and original.
    std::map<std::pair<std::string, std::string>, Migrated> newLines() const {
        std::optional<Problem> error;
        std::unique_ptr<TranslationFile> file = TranslationFile::open(to(), error);
        std::map<std::pair<std::string, std::string>, Migrated> lines;
        if (!file) {
            ADD_FAILURE() << error;
            return lines;
        }
        file->readSideFile(sideFilePath(to()));
        for (size_t position = 0; position < file->lines().count(); ++position) {
            const data& record = file->lines().record(position);
            lines[{file->unitAt(position).entryName, file->lines().text(position)}] = {
                record.translation, record.needsReview, record.note};
        }
        return lines;
    }

    static inline std::unique_ptr<test::TempDir> built_;
    test::TempDir dir;
};

TEST_F(MigrateCommandTest, EveryLineFindsItsTranslationInTheOtherBuild) {
    // A translation the new build has already stays.
    test::writeFile(dir / "new.rus", utf8ToAnsi("[b.class]\r\n0=Звуки\r\n"));

    test::CliResult result = test::runCli({"migrate", "-v", from(), to()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "matched 8 (3 to review), ambiguous 1, kept 1, new 3, gone 3\n"
              "ambiguous\tc.class\t3\tBack\n"
              "new\ta.class\t0\tMain menu\n"
              "new\tc.class\t1\tPress 5 or 2 to jump\n"
              "new\tres/intro.txt\t1\tGood luck, brave hero\n"
              "gone\ta.class\t1\tPress 5 to jump\n"
              "gone\ta.class\t3\tMade by Somebody\n"
              "gone\tres/intro.txt\t1\tGood luck, hero\n");

    const std::map<std::pair<std::string, std::string>, Migrated> expected = {
        // The menu, renamed from b.class: loaded alike with the same neighbours.
        {{"a.class", "Main menu"}, {}},
        {{"a.class", "New game"}, {"Новая игра"}},
        {{"a.class", "Options"}, {"Настройки", false, "A menu item: keep it short"}},
        {{"a.class", "Back"}, {"Назад"}},
        // The options, renamed from c.class: its own "Back", and its own "Sound" kept.
        {{"b.class", "Sound"}, {"Звуки"}},
        {{"b.class", "Vibration"}, {"Вибрация"}},
        {{"b.class", "Back"}, {"Вернуться"}},
        // The main class, renamed from a.class.
        {{"c.class", "Score: "}, {"Счёт: ", true}},        // needed review in the old build
        {{"c.class", "Press 5 or 2 to jump"}, {}},         // changed: new
        {{"c.class", "Game over"}, {"Конец игры", true}},  // loaded otherwise, once in each
        {{"c.class", "Back"}, {}},                         // two translations: left
        // The resource, by its entry's name.
        {{"res/intro.txt", "Welcome to the forest"}, {"Добро пожаловать в лес", true}},
        {{"res/intro.txt", "Good luck, brave hero"}, {}},
    };
    EXPECT_EQ(newLines(), expected);

    // A second run keeps every translation the first gave.
    result = test::runCli({"migrate", from(), to()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "matched 0 (0 to review), ambiguous 1, kept 9, new 3, gone 3\n");
    EXPECT_EQ(newLines(), expected);

    // The new build plays in Russian once applied.
    result = test::runCli({"apply", to()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(test::runCommand(test::quoted(test::findProgram("java")) + " -cp " +
                               test::quoted(to()) + " c 2>/dev/null"),
              "Main menu\nНовая игра\nНастройки\nНазад\nЗвуки\nВибрация\nВернуться\nСчёт: 42\n"
              "Press 5 or 2 to jump\nКонец игры\nBack\n");
}

TEST_F(MigrateCommandTest, ExitCodes) {
    test::CliResult result = test::runCli({"migrate", from()});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("Usage: lexorin-cli migrate [-v] FROM TO"), std::string::npos)
        << result.err;

    result = test::runCli({"migrate", (dir / "missing.jar").string(), to()});
    EXPECT_EQ(result.code, 1);
    EXPECT_FALSE(fs::exists(dir / "new.rus"));

    // TO's side file cannot be written: a folder stands in its place.
    fs::create_directory(dir / "new.rus");
    result = test::runCli({"migrate", from(), to()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
}

TEST_F(MigrateCommandTest, ASideFileThatIsNoneEndsTheCommand) {
    const std::string binary("[data]\r\n0=\x01\x02\x03\x04\x05");
    for (const char* side : {"old.rus", "new.rus"}) {
        SCOPED_TRACE(side);
        const std::string before = test::readText(dir / side);
        test::writeFile(dir / side, binary);
        const test::CliResult result = test::runCli({"migrate", from(), to()});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("cannot be used as a side file"), std::string::npos)
            << result.err;
        EXPECT_EQ(test::readText(dir / side), binary);
        test::writeFile(dir / side, before);
    }
}

TEST_F(MigrateCommandTest, WithoutTheOldSideFileNothingIsTaken) {
    fs::remove(dir / "old.rus");
    test::CliResult result = test::runCli({"migrate", from(), to()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.err.find("warning: no side file"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.starts_with("matched 0 (0 to review), ambiguous 0, kept 0, "))
        << result.out;
}

// The letter map and alphabets of the game's font come along, unless the new build has its own.
TEST_F(MigrateCommandTest, TheFontSectionComesAlong) {
    {
        std::ofstream old(dir / "old.rus", std::ios::app | std::ios::binary);
        old << "[#font]\r\nalphabet.1=\"ABC\"\r\nmap.0418=\"N\"\r\n";
    }
    ASSERT_EQ(test::runCli({"migrate", from(), to()}).code, 0);
    const std::string side = test::readText(dir / "new.rus");
    EXPECT_NE(side.find("[#font]"), std::string::npos) << side;
    EXPECT_NE(side.find("map.0418=\"N\""), std::string::npos) << side;
    EXPECT_NE(side.find("alphabet.1=\"ABC\""), std::string::npos) << side;

    // A map of the new build's own stays as it is.
    {
        std::ofstream fresh(dir / "new.rus", std::ios::trunc | std::ios::binary);
        fresh << "[#font]\r\nmap.0416=\"X\"\r\n";
    }
    ASSERT_EQ(test::runCli({"migrate", from(), to()}).code, 0);
    const std::string kept = test::readText(dir / "new.rus");
    EXPECT_NE(kept.find("map.0416=\"X\""), std::string::npos) << kept;
    EXPECT_EQ(kept.find("map.0418"), std::string::npos) << kept;
}

}  // namespace
}  // namespace lexorin::cli
