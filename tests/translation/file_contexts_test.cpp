// Where the open file's lines are used: worked out class by class when first asked, named by
// positions of the whole list, still right once a save gave a line an entry of its own, and
// carried into a game's PO export.
#include "translation/file_contexts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "exchange/po_exchange.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_file.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;

/// A class `name` whose one method `run` loads `texts` in order; the text "run" shares its entry
/// with the method's name.
Bytes classLoading(std::string_view name, const std::vector<std::string>& texts) {
    test::ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef(name));
    ByteWriter code;
    for (const std::string& text : texts)
        code.u1(0x12).u1(static_cast<uint32_t>(b.string(text)));
    code.u1(0xB1);
    b.addMethod("run", "()V", {b.code(code.data)});
    return b.build();
}

/// "<place> [<before>] [<after>]" for each use of line `position`, neighbours by position.
std::vector<std::string> usesOf(const FileContexts& contexts, size_t position) {
    std::vector<std::string> shown;
    auto positions = [](const std::vector<size_t>& lines) {
        std::string joined;
        for (size_t line : lines)
            joined += (joined.empty() ? "" : " ") + std::to_string(line);
        return joined;
    };
    for (const LineUse& use : contexts.of(position).uses)
        shown.push_back(use.place + " [" + positions(use.before) + "] [" + positions(use.after) +
                        "]");
    return shown;
}

TEST(FileContextsTest, ArchiveClassesAreWorkedOutOneByOneWhenFirstAsked) {
    test::TempDir dir;
    const std::string jar = dir / "game.jar";
    test::writeFile(jar, test::makeZip({{"a/A.class", classLoading("a/A", {"One", "Two"})},
                                        {"res/x.txt", {'x'}},
                                        {"B.class", classLoading("B", {"x", "run", "y", "z"})}}));
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(jar, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->lines().count(), 6u);
    const FileContexts& contexts = file->contexts();
    for (size_t position = 0; position < 6; ++position)
        EXPECT_FALSE(contexts.workedOut(position)) << "opening works out nothing";

    EXPECT_EQ(usesOf(contexts, 3), (std::vector<std::string>{"B.run()@2 [2] [4 5]"}));
    EXPECT_FALSE(contexts.workedOut(0)) << "only the class asked about";
    EXPECT_TRUE(contexts.workedOut(5));
    EXPECT_EQ(usesOf(contexts, 0), (std::vector<std::string>{"A.run()@0 [] [1]"}));
    EXPECT_EQ(usesOf(contexts, 5), (std::vector<std::string>{"B.run()@6 [2 3 4] []"}));
}

/// Opens what it is given; every other question is answered No or Cancel.
class QuietWindow final : public WindowOperations {
  public:
    Answer askYesNoCancel(const Problem&, const Problem&) override { return Answer::No; }
    void showMessageBox(const Problem& text, const Problem&, MessageIcon) override {
        ADD_FAILURE() << text;
    }
    std::optional<std::string> chooseOpenFile() override { return path; }
    std::optional<std::string> chooseSaveFile(FileKind) override { return std::nullopt; }
    std::optional<std::string> choosePoFile(PoDirection, const std::string&) override {
        return std::nullopt;
    }
    void showPoSummary(const Problem&, const std::vector<Problem>&) override {}
    void setWindowTitle(const std::string&) override {}
    void setEditingEnabled(bool) override {}
    void repaintList() override {}
    void showStatus(const Problem&) override {}
    void selectLine(size_t) override {}

    std::string path;
};

// A save gives the line "run" an entry of its own (the method keeps its name) and makes the
// translations the lines' texts: the uses are the same, worked out before the save or after.
TEST(FileContextsTest, SavedTranslationsKeepTheirUses) {
    test::TempDir dir;
    test::RecordingMessageService messages;
    const std::vector<std::string> expected[] = {
        {"Game.run()@0 [] [1 2]"}, {"Game.run()@2 [0] [2]"}, {"Game.run()@4 [0 1] []"}};
    for (bool askedBefore : {true, false}) {
        SCOPED_TRACE(askedBefore ? "worked out before the save" : "worked out after it");
        QuietWindow window;
        window.path = dir / (askedBefore ? "Before.class" : "After.class");
        test::writeFile(window.path, classLoading("Game", {"Play", "run", "Quit"}));
        TranslationSession session(window);
        session.open();
        ASSERT_TRUE(session.opened());
        if (askedBefore) {
            EXPECT_EQ(usesOf(*session.contexts(), 0), expected[0]);
        }
        const int32_t runEntry = session.items().record(1).cpIndex;
        session.storeTranslation(1, "Бег");
        session.storeTranslation(2, "Выход");
        session.save();
        ASSERT_FALSE(session.modified());
        ASSERT_EQ(session.items().text(1), "run") << "the line keeps its original";
        ASSERT_EQ(session.items().record(1).cpIndex, runEntry) << "the model stays as read";
        for (size_t position = 0; position < 3; ++position)
            EXPECT_EQ(usesOf(*session.contexts(), position), expected[position]) << position;
        session.close();
        EXPECT_EQ(session.contexts(), nullptr);
    }
}

class GameContextTest : public test::GameTest {};

// The export of the game names where each text is used; gettext's checker accepts the file and
// an import of it reads past the comments.
TEST_F(GameContextTest, PoExportOfTheGameCarriesTheUses) {
    const std::string jar = jarPath().string();
    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Menu.class]\r\n1=Выход\r\n"));
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(jar, error);
    ASSERT_TRUE(file) << error;
    file->readSideFile((dir / "game.rus").string());
    std::vector<PoUnit> units = file->poUnits("game.jar");
    PoExportSummary summary;
    const PoCatalog catalog = buildPoCatalog(units, "game.jar", summary);
    const std::string po = dir / "game.po";
    writePoFile(po, catalog);

    const std::string text = test::readText(po);
    EXPECT_NE(text.find("#. Used in Menu.quit()@0\n#: com/game/Menu.class\n"
                        "msgctxt \"com/game/Menu.class:1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n"),
              std::string::npos)
        << text;
    for (const char* use : {"Menu.title()@0", "Level.name()@0", "Score.label()@0"})
        EXPECT_NE(text.find(std::string("#. Used in ") + use + "\n"), std::string::npos) << use;
    const std::string check = "msgfmt --check -o /dev/null '" + po + "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << "msgfmt refused " << po;

    const PoImportSummary imported = importPoCatalog(readPoFile(po), units);
    EXPECT_EQ(summaryLine(imported), "0 imported, 1 unchanged, 0 not found, 0 fuzzy, 0 refused");
}

}  // namespace
}  // namespace lexorin
