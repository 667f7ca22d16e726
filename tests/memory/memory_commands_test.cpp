// The memory filled by saves and `apply`, and what it gives a second game: through the session
// (Fill From Memory), `pretranslate` and `memory search`; the memory's own command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "memory/memory_location.h"
#include "platform/ansi_code_page.h"
#include "tests/memory/memory_fixture.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "translation/memory_link.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Makes small class files that stand for games, each in its own folder under the same name, so
// that entries from different games differ by path and not by file name.
class MemoryCommandsTest : public test::MemoryTest {
  protected:
    // A class of `texts` at dir/<folder>/Menu.class, with a side file of `translations` when given.
    std::string game(const std::string& folder, const std::vector<std::string>& texts,
                     const std::vector<std::string>& translations = {}) {
        test::ClassBuilder builder;
        builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
        // The constants are added in the order of `texts`, so a text's index is also its row in
        // the session and its number in the side file.
        for (const std::string& text : texts)
            builder.stringAt(builder.newUtf8(text));
        fs::create_directories(dir / folder);
        const fs::path path = dir / folder / "Menu.class";
        test::writeFile(path, builder.build());
        if (!translations.empty()) {
            // One "number=text" line per translation, in the ANSI code page with CRLF line ends.
            // An empty translation still writes its line, such as "1=", which keeps the later
            // numbers in step.
            std::string side = "[data]\r\n";
            for (size_t i = 0; i < translations.size(); ++i)
                side += std::to_string(i) + "=" + utf8ToAnsi(translations[i]) + "\r\n";
            test::writeFile(dir / folder / "Menu.rus", side);
        }
        return path.string();
    }
    // Converts back from the ANSI code page, so tests can compare with UTF-8 literals.
    std::string sideFile(const std::string& folder) {
        return ansiToUtf8(test::readText(dir / folder / "Menu.rus"));
    }

    test::RecordingMessageService messages;
};

// Two sessions share one memory: what the first game saves is offered to the second.
TEST_F(MemoryCommandsTest, ASavedGameTranslatesTheNextThroughTheSession) {
    test::FakeWindow window;
    TranslationSession first(window);
    window.openPaths.push_back(game("one", {"New game", "Press 5 to start", "Back", "Sound on?"}));
    first.open();
    ASSERT_TRUE(first.opened());
    first.storeTranslation(0, "Новая игра");
    first.storeTranslation(1, "Нажмите 5 для начала");
    first.storeTranslation(2, "Back");  // left as its original: not remembered
    first.save();
    // Save Russian Text remembers too.
    first.storeTranslation(3, "Звук включён?");
    first.saveRussianText();
    first.close();

    std::string problem;
    TranslationMemory* memory = ProgramMemory::get(problem);
    ASSERT_NE(memory, nullptr) << problem;
    // Rows 0, 1 and 3 were remembered. Row 2 was stored with its own original as the translation
    // and does not count.
    EXPECT_EQ(memory->stats().entries, 3u);

    TranslationSession second(window);
    window.openPaths.push_back(game("two", {"Exit", "Press 5 to start!", "New game", "Sound on"}));
    second.open();
    ASSERT_TRUE(second.opened());
    // The two texts differ by the final "!", one character of 17, and the match scores 94. The
    // entry also tells where it came from: the first game's class and row 1, counted from 0.
    const auto suggestions = memory->lookup(second.items().text(1), 70);
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].score, 94);
    EXPECT_EQ(suggestions[0].entry.translation, "Нажмите 5 для начала");
    EXPECT_EQ(suggestions[0].entry.file, (dir / "one" / "Menu.class").string());
    EXPECT_EQ(suggestions[0].entry.position, 1);

    // Exact matches only, then down to 85: one step to undo either way.
    std::vector<size_t> all(second.items().count());
    // The rows to fill are passed explicitly; here that is 0 to 3, the whole class.
    std::iota(all.begin(), all.end(), size_t{0});
    MemoryFill fill = second.fillFromMemory(*memory, 100, all);
    EXPECT_EQ(fill.fills.size(), 1u);
    EXPECT_EQ(fill.fuzzy, 0u);
    EXPECT_EQ(second.items().record(2).translation, "Новая игра");
    EXPECT_TRUE(second.items().record(2).needsReview);  // a fill is marked for review
    EXPECT_FALSE(second.items().record(0).needsReview);
    // "Press 5 to start!" and "Sound on" now pass the limit. Row 2 is already filled and is not
    // counted again, and "Exit" has nothing like it in the memory.
    fill = second.fillFromMemory(*memory, 85, all);
    EXPECT_EQ(fill.fills.size(), 2u);
    EXPECT_EQ(fill.fuzzy, 2u);
    EXPECT_EQ(second.items().record(1).translation, "Нажмите 5 для начала");
    EXPECT_EQ(second.items().record(3).translation, "Звук включён?");
    EXPECT_TRUE(second.items().record(0).translation.empty());
    // Undo takes back the second fill alone, both rows at once, and returns the rows it changed.
    // The exact fill of row 2 was an earlier step and stays.
    EXPECT_EQ(second.undo(), (std::vector<size_t>{1, 3}));
    EXPECT_TRUE(second.items().record(1).translation.empty());
    EXPECT_EQ(second.items().record(2).translation, "Новая игра");
    // Row 2's fill was never saved, so the answer has to be queued before close() is called.
    window.answers.push_back(Answer::No);
    second.close();
}

TEST_F(MemoryCommandsTest, ApplyFillsPretranslateUses) {
    const std::string one =
        game("one", {"New game", "Back", "Sound on?"}, {"Новая игра", "Назад", "Звук?"});
    test::CliResult applied = test::runCli({"apply", one});
    ASSERT_EQ(applied.code, 0) << applied.err;
    // Another game translated "Back" otherwise: its best matches disagree.
    const std::string other = game("other", {"Back"}, {"Вернуться"});
    ASSERT_EQ(test::runCli({"apply", other}).code, 0);

    const std::string two = game("two", {"New game", "Back", "Sound on", "Quit"});
    // Without --min, "Sound on" is not filled from "Sound on?". "New game" is the one filled and
    // "Back" the one left, because its two translations disagree; "Quit" has no match and is in
    // neither count.
    test::CliResult result = test::runCli({"pretranslate", two});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, two + ": 1 filled (0 fuzzy), 1 left\n");
    EXPECT_NE(sideFile("two").find("0=Новая игра"), std::string::npos) << sideFile("two");
    EXPECT_NE(sideFile("two").find("0.f="), std::string::npos) << sideFile("two");
    // What a line needing review saves goes in as unreviewed.
    ASSERT_EQ(test::runCli({"apply", two}).code, 0);
    // The one unreviewed entry is "New game" from the second game, which was filled by the machine
    // and applied before anyone checked it.
    EXPECT_EQ(openMemory()->stats().unreviewed, 1u);
    // With the limit at 80, "Sound on?" at 89 is close enough, and the fill is counted as fuzzy.
    result = test::runCli({"pretranslate", "--min", "80", two});
    EXPECT_EQ(result.out, two + ": 1 filled (1 fuzzy), 1 left\n");
    EXPECT_NE(sideFile("two").find("2=Звук?"), std::string::npos);

    // The columns are score, original, translation and the place as file name and row, the row
    // counted from 0.
    result = test::runCli({"memory", "search", "Sound on"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "89\tSound on?\tЗвук?\tMenu.class:2\n");
    // --contains searches inside the texts, translations included, and ignores case. There is no
    // score to show, so a dash is printed and --min 100 does not hide the line.
    result = test::runCli({"memory", "search", "--contains", "--min", "100", "ЗВУК"});
    EXPECT_EQ(result.out, "-\tSound on?\tЗвук?\tMenu.class:2\n");
    EXPECT_EQ(test::runCli({"memory", "search", "nothing like it"}).out, "");
    // 3 entries from the first game, 1 from the other and 1 from the second make 5: "New game"
    // counts once for each file it was applied in. The later fuzzy fill was written to the side
    // file but never applied, so it adds nothing.
    result = test::runCli({"memory", "stats"});
    EXPECT_NE(result.out.find("entries\t5\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("languages\ten-ru\t5\n"), std::string::npos);
    EXPECT_NE(result.out.find("files\t3\n"), std::string::npos);
}

TEST_F(MemoryCommandsTest, AddTakesASideFileAndWritesNothingElse) {
    // The second translation is empty, so just one of the two lines counts.
    const std::string one = game("one", {"New game", "Back"}, {"Новая игра", ""});
    const std::string before = test::readText(one);
    test::CliResult result = test::runCli({"memory", "add", one});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, one + ": 1 translations, 1 new or changed in the memory\n");
    EXPECT_EQ(test::readText(one), before);
    // Adding the same file again is harmless: the translation is still counted, but nothing in the
    // memory changes.
    EXPECT_EQ(test::runCli({"memory", "add", one}).out,
              one + ": 1 translations, 0 new or changed in the memory\n");
    EXPECT_EQ(test::runCli({"memory", "add", (dir / "none.class").string()}).code, 1);
}

TEST_F(MemoryCommandsTest, MemoryChosenForOneCommand) {
    const std::string one = game("one", {"New game"}, {"Новая игра"});
    // `apply` can do its work without a memory and must then not create one, whereas `memory
    // stats` two lines down has nothing to work on and fails.
    ASSERT_EQ(test::runCli({"--no-memory", "apply", one}).code, 0);
    EXPECT_FALSE(fs::exists(memoryPath()));
    EXPECT_EQ(test::runCli({"--no-memory", "memory", "stats"}).code, 1);
    const std::string elsewhere = (dir / "elsewhere.db").string();
    // A command that writes creates the database at the chosen path, and the default one is still
    // not made.
    ASSERT_EQ(test::runCli({"--memory", elsewhere, "apply", one}).code, 0);
    EXPECT_FALSE(fs::exists(memoryPath()));
    EXPECT_NE(test::runCli({"--memory", elsewhere, "memory", "stats"}).out.find("entries\t1\n"),
              std::string::npos);
    // The next command line has the default memory again; a command that only reads it makes
    // no database where there is none, and says so.
    const test::CliResult unmade = test::runCli({"memory", "stats"});
    EXPECT_EQ(unmade.code, 1);
    EXPECT_EQ(unmade.err, "lexorin-cli: " + memoryPath() + ": no translation memory there\n");
    EXPECT_FALSE(fs::exists(memoryPath()));
    // Not even the folders exist. Commands that only read must fail without making them, which the
    // check after the loop confirms.
    const std::string mistyped = (dir / "no" / "such" / "memory.db").string();
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"--memory", mistyped, "memory", "stats"},
          {"--memory", mistyped, "memory", "search", "x"},
          {"--memory", mistyped, "glossary", "list"}})
        EXPECT_EQ(test::runCli(line).code, 1) << line[3];
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_EQ(test::runCli({"--memory"}).code, cli::kUsageError);
}

TEST_F(MemoryCommandsTest, UsageErrors) {
    const std::string one = game("one", {"New game"});
    // One mistake per line: a missing or unknown subcommand, too few or too many arguments, a
    // limit outside 1 to 100 or not a number, and options that belong to another command.
    const std::vector<std::vector<std::string>> lines = {
        {"memory"},
        {"memory", "frob"},
        {"memory", "search"},
        {"memory", "search", "a", "b"},
        {"memory", "search", "--min", "0", "a"},
        {"memory", "search", "--min", "101", "a"},
        {"memory", "stats", "-o", "x.tmx"},
        {"memory", "export"},
        {"memory", "import"},
        {"pretranslate"},
        {"pretranslate", "--min", "x", one},
        {"pretranslate", "--contains", one},
    };
    for (const auto& line : lines)
        EXPECT_EQ(test::runCli(line).code, cli::kUsageError) << line.size() << " " << line.back();
}

TEST_F(MemoryCommandsTest, ADamagedMemoryLetsFileCommandsGoOn) {
    // No command has made the memory's folder yet, so it is created before the damaged file is put
    // there.
    fs::create_directories(fs::path(memoryPath()).parent_path());
    test::writeFile(memoryPath(), std::string(4096, '\x7f'));
    const std::string one = game("one", {"New game"}, {"Новая игра"});
    // The work of `apply` is the class file, so a memory it cannot open costs a warning and not
    // the result: the code stays 0.
    test::CliResult result = test::runCli({"apply", one});
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.err.find("going on without a translation memory"), std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("1 translation applied"), std::string::npos) << result.out;
    // These commands cannot do their work without the memory, so they exit with 1 and name the
    // database in the message.
    for (const std::vector<std::string>& line : {std::vector<std::string>{"pretranslate", one},
                                                 {"memory", "stats"},
                                                 {"memory", "search", "x"},
                                                 {"memory", "add", one}}) {
        result = test::runCli(line);
        EXPECT_EQ(result.code, 1) << line.front();
        EXPECT_NE(result.err.find(memoryPath()), std::string::npos) << result.err;
    }

    // The window's session saves all the same, and says it once.
    test::FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(game("two", {"Back", "Quit"}));
    session.open();
    session.storeTranslation(0, "Назад");
    session.save();
    session.storeTranslation(1, "Выход");
    session.save();
    // Two saves met the damaged memory, but only one box was shown.
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, "Translation Memory");
    // The second translation is in the side file, so the save after the warning was carried out in
    // full.
    EXPECT_NE(sideFile("two").find("1=Выход"), std::string::npos);
}

}  // namespace
}  // namespace lexorin
