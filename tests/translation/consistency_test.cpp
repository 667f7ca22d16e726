// The consistency check: "Back" translated two ways in two classes of one game fails on both
// lines, naming the variants and their counts; a line marked "differs on purpose" (Edit menu, the
// side file's ".d=1") is left out, also of the count; the mark is undone and saved like any other.
#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "translation/file_consistency.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

class ConsistencyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(dir / "game.jar",
                        test::makeZip({{"a/Menu.class", test::classWith({"Back", "Play"})},
                                       {"a/Pause.class", test::classWith({"Back", "Resume"})},
                                       {"a/Shop.class", test::classWith({"Back"})}}));
    }
    std::string jar() const { return (dir / "game.jar").string(); }
    void sideFile(const std::string& shop, const std::string& pause = "") {
        test::writeFile(dir / "game.rus",
                        utf8ToAnsi("[a/Menu.class]\r\n0=Назад\r\n1=Играть\r\n[a/Pause.class]\r\n"
                                   "0=Выйти\r\n" +
                                   pause + "[a/Shop.class]\r\n" + shop));
    }

    test::TempDir dir;
};

TEST_F(ConsistencyTest, LintNamesEachLineOfTheVariantsWithTheirCounts) {
    sideFile("0=Назад\r\n");
    test::CliResult result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.code, 1);
    const std::string variants = "consistency: translated 2 ways: \"Назад\" (2), \"Выйти\" (1)\n";
    EXPECT_EQ(result.out, jar() + "!a/Menu.class:0: " + variants + jar() + "!a/Pause.class:0: " +
                              variants + jar() + "!a/Shop.class:0: " + variants);

    // The one that differs on purpose is left out: the other two agree.
    sideFile("0=Назад\r\n", "0.d=1\r\n");
    result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.code, 0) << result.out;
    EXPECT_EQ(result.out, "");
}

TEST_F(ConsistencyTest, DiffersOnPurposeIsOneStepToUndoAndKeptInTheSideFile) {
    sideFile("");
    test::RecordingMessageService messages;
    test::FakeWindow window;
    TranslationSession session{window};
    window.openPaths.push_back(jar());
    session.open();
    ASSERT_TRUE(session.opened());
    ASSERT_EQ(session.items().count(), 5u);
    const auto checksOf = [&](size_t line) {
        std::string names;
        for (const CheckFinding& finding : session.findings(line))
            names += std::string(checkName(finding.check)) + ";";
        return names;
    };
    EXPECT_EQ(checksOf(0), "consistency;");
    EXPECT_EQ(checksOf(2), "consistency;");
    // Typing the agreed translation in the other line clears both as it is typed.
    EXPECT_TRUE(session.checkTranslation(2, "Назад").empty());

    EXPECT_TRUE(session.toggleDiffersOnPurpose(2));
    EXPECT_EQ(checksOf(0), "");
    EXPECT_EQ(checksOf(2), "");
    // A third line gets no consistency finding from the line left out.
    EXPECT_TRUE(session.checkTranslation(4, "Назад").empty());
    EXPECT_FALSE(session.checkTranslation(4, "Взад").empty());
    session.undo();
    EXPECT_FALSE(session.items().record(2).differsOnPurpose);
    EXPECT_EQ(checksOf(0), "consistency;");
    session.redo();
    EXPECT_EQ(checksOf(0), "");

    session.saveRussianText();
    const std::string saved = ansiToUtf8(test::readText(dir / "game.rus"));
    EXPECT_NE(saved.find("[a/Pause.class]\r\n0=Выйти\r\n0.d=1\r\n"), std::string::npos) << saved;
    session.close();
    window.openPaths.push_back(jar());
    session.open();
    EXPECT_TRUE(session.items().record(2).differsOnPurpose);
    EXPECT_FALSE(session.items().record(0).differsOnPurpose);
    EXPECT_EQ(checksOf(0), "");
    // Cleared again, the key goes.
    EXPECT_TRUE(session.toggleDiffersOnPurpose(2));
    session.saveRussianText();
    EXPECT_EQ(ansiToUtf8(test::readText(dir / "game.rus")).find("0.d="), std::string::npos);
}

TEST(FileConsistencyTest, GroupsEqualOriginalsAcrossUnitsInPositionOrder) {
    // Two classes' lines: "Back" at 0, 2, 5; "Play" at 1, 4; "Quit" alone at 3.
    StringList first;
    StringList second;
    for (const auto& [original, translation] : std::vector<std::pair<std::string, std::string>>{
             {"Back", "Назад"}, {"Play", "Играть"}, {"Back", "Выйти"}})
        first.add(original, data{1, translation});
    for (const auto& [original, translation] : std::vector<std::pair<std::string, std::string>>{
             {"Quit", "Выход"}, {"Play", "Играть"}, {"Back", "Назад"}})
        second.add(original, data{1, translation});
    UnitList units;
    for (StringList* lines : {&first, &second}) {
        auto unit = std::make_unique<ClassUnit>(nullptr);
        unit->lines = lines;
        unit->first = units.empty() ? 0 : 3;
        unit->count = 3;
        units.push_back(std::move(unit));
    }
    FileConsistency consistency(units);
    EXPECT_EQ(consistency.sameOriginal(5), (std::vector<size_t>{0, 2, 5}));
    EXPECT_EQ(consistency.sameOriginal(1), (std::vector<size_t>{1, 4}));
    EXPECT_EQ(consistency.sameOriginal(3), (std::vector<size_t>{3}));
    EXPECT_EQ(consistency.sameOriginal(6), (std::vector<size_t>{}));

    const std::optional<CheckFinding> back = consistency.of(0, "Назад");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->message, "translated 2 ways: \"Назад\" (2), \"Выйти\" (1)");
    EXPECT_FALSE(consistency.of(1, "Играть"));
    EXPECT_TRUE(consistency.of(1, "Пуск"));
    EXPECT_FALSE(consistency.of(3, "Конец"));  // alone: nothing to agree with

    // Once told, it sees the lines as they are now.
    first.record(2).translation = "Назад";
    consistency.forget();
    EXPECT_FALSE(consistency.of(0, "Назад"));
}

}  // namespace
}  // namespace lexorin
