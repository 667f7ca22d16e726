// Lines needing review and notes on the command line: a PO round trip through gettext's own tools
// and an outside script, `lint --review`, and `apply --only-reviewed`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "classfile/class_file.h"
#include "cli/command.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;

class ReviewCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(dir / "Menu.class", test::classWith({"Play", "Quit", "Help", "Credits"}));
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    /// Writes the side file of Menu.class: each line's translation, whether it needs review,
    /// its note.
    void writeLines(const std::vector<std::tuple<std::string, bool, std::string>>& lines) {
        StringList list = readLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            data& record = list.record(i);
            std::tie(record.translation, record.needsReview, record.note) = lines[i];
        }
        writeSideFile(path("Menu.rus"), list);
    }
    /// Menu.class's lines with what its side file gives them.
    StringList readLines() const {
        StringList list;
        collectStrings(*load(path("Menu.class")), list);
        readSideFile(path("Menu.rus"), list);
        return list;
    }
    /// Each line as "translation", "?" while it needs review, "#note" for its note.
    std::vector<std::string> shown() const {
        const StringList list = readLines();
        std::vector<std::string> out;
        for (size_t i = 0; i < list.count(); ++i) {
            const data& record = list.record(i);
            out.push_back(record.translation + (record.needsReview ? "?" : "") +
                          (record.note.empty() ? "" : "#" + record.note));
        }
        return out;
    }
    /// The texts the class at `name` holds.
    std::vector<std::string> classTexts(const std::string& name) const {
        StringList list;
        collectStrings(*load(path(name)), list);
        std::vector<std::string> texts;
        for (size_t i = 0; i < list.count(); ++i)
            texts.push_back(list.text(i));
        return texts;
    }
    /// Runs a shell command in the test's folder; its exit status.
    int shell(const std::string& command) const {
        return std::system(("cd '" + dir.path().string() + "' && " + command).c_str());
    }

    test::TempDir dir;
    test::RecordingMessageService messages;
};

TEST_F(ReviewCommandsTest, APoRoundTripThroughGettextToolsKeepsStatesAndNotes) {
    writeLines({{"Играть", true, "check the screen"},
                {"Выход", false, ""},
                {"Помощь", false, "two\nlines"},
                {"", false, ""}});
    const std::vector<std::string> before = shown();
    const std::string side = test::readText(dir / "Menu.rus");

    test::CliResult exported = test::runCli({"export-po", path("Menu.class")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out,
              path("Menu.po") + ": 4 messages exported, 0 left out, 1 marked fuzzy\n");
    const std::string po = test::readText(dir / "Menu.po");
    EXPECT_NE(po.find("# check the screen\n#. Size in the class file: 4 bytes\n#: Menu.class\n"
                      "#, fuzzy\nmsgctxt \"0\"\n"),
              std::string::npos)
        << po;

    // Back unchanged: the same side file, byte for byte.
    test::CliResult same = test::runCli({"import-po", path("Menu.po"), path("Menu.class")});
    ASSERT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out,
              path("Menu.po") + ": 0 imported, 3 unchanged, 0 not found, 1 fuzzy, 0 refused\n");
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(test::readText(dir / "Menu.rus"), side);

    // The reviewer's tools: Play reviewed, Quit to look at again, a note changed, one added.
    test::writeFile(dir / "play.po", std::string("msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"\"\n"));
    test::writeFile(dir / "quit.po", std::string("msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"\"\n"));
    ASSERT_EQ(shell("msgattrib --clear-fuzzy --only-file=play.po Menu.po -o Menu.po"), 0);
    ASSERT_EQ(shell("msgattrib --set-fuzzy --only-file=quit.po Menu.po -o Menu.po"), 0);
    ASSERT_EQ(shell("sed -i -e 's/^# two$/# two, checked/' "
                    "-e 's/^msgctxt \"3\"$/# keep it short\\nmsgctxt \"3\"/' Menu.po"),
              0);
    ASSERT_EQ(shell("msgfmt --check -o /dev/null Menu.po"), 0) << "gettext takes the file";

    test::CliResult imported = test::runCli({"import-po", path("Menu.po"), path("Menu.class")});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, path("Menu.po") +
                                ": 0 imported, 3 unchanged, 0 not found, 1 fuzzy, 0 refused; "
                                "notes changed: 2\n");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Играть#check the screen", "Выход?",
                                                 "Помощь#two, checked\nlines", "#keep it short"}));
    EXPECT_NE(test::readText(dir / "Menu.rus").find("\r\n1.f=1\r\n"), std::string::npos);
}

TEST_F(ReviewCommandsTest, LintReportsLinesNeedingReviewOnlyWhenAsked) {
    writeLines(
        {{"Играть", false, ""}, {"Выход", true, "a note"}, {"", false, ""}, {"", false, ""}});
    test::CliResult plain = test::runCli({"lint", path("Menu.class")});
    EXPECT_EQ(plain.code, 0) << plain.out;
    EXPECT_EQ(plain.out, "");

    test::CliResult review = test::runCli({"lint", "--review", path("Menu.class")});
    EXPECT_EQ(review.code, 1);
    EXPECT_EQ(review.out, path("Menu.class") + ":1: review: needs review\n");
}

TEST_F(ReviewCommandsTest, ApplyOnlyReviewedLeavesLinesNeedingReviewInEnglish) {
    writeLines(
        {{"Играть", false, ""}, {"Выход", true, ""}, {"Помощь", false, ""}, {"", false, ""}});

    // Into another class: the line needing review keeps its original.
    fs::create_directory(dir / "ru");
    test::CliResult out =
        test::runCli({"apply", "--only-reviewed", path("Menu.class"), "-o", path("ru/Menu.class")});
    EXPECT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(out.out, path("Menu.class") + ": 2 translations applied, 1 left for review\n");
    EXPECT_EQ(classTexts("ru/Menu.class"),
              (std::vector<std::string>{"Играть", "Quit", "Помощь", "Credits"}));

    // In place, after a save that stored it: the line gets its English back, and the side file
    // still holds its translation, needing review.
    ASSERT_EQ(test::runCli({"apply", path("Menu.class")}).code, 0);
    EXPECT_EQ(classTexts("Menu.class"),
              (std::vector<std::string>{"Играть", "Выход", "Помощь", "Credits"}));
    test::CliResult again = test::runCli({"apply", "--only-reviewed", path("Menu.class")});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, path("Menu.class") +
                             ": 2 translations applied, 1 original put back, 1 left for review\n");
    EXPECT_EQ(classTexts("Menu.class"),
              (std::vector<std::string>{"Играть", "Quit", "Помощь", "Credits"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Играть", "Выход?", "Помощь", ""}));
}

}  // namespace
}  // namespace lexorin::cli
