// The same work on a lone class and on a game's archive: a class is a game of one class, so
// every scenario of the save loop holds for both, the archive only naming the line's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"
#include "text/translatable_strings.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Runs each scenario of opening, translating and saving twice, once for a lone class and once for
// an archive holding that class. The fixture hides the difference: write() makes the file in
// either form and onDisk() reads the class's texts back from it without a session. The tests drive
// a TranslationSession through a fake window, which hands out queued paths and keeps the message
// boxes. What the session believes is thus checked against what the file really holds.
enum class Kind { Class, Archive };

class FileKindsTest : public ::testing::TestWithParam<Kind> {
  protected:
    bool archive() const { return GetParam() == Kind::Archive; }
    // Menu with `texts`: the lone class Menu.class, or the entry a/Menu.class of game.jar.
    fs::path write(const std::vector<std::string>& texts) {
        const fs::path path = dir / (archive() ? "game.jar" : "Menu.class");
        if (archive())
            test::writeFile(path, test::makeZip({{"a/Menu.class", test::classWith(texts)}}));
        else
            test::writeFile(path, test::classWith(texts));
        return path;
    }
    // The texts the file now holds.
    std::vector<std::string> onDisk(const fs::path& path) const {
        // For the archive the class is first taken out of the zip, so both kinds reach load() as
        // the bytes of a class.
        const std::vector<uint8_t> bytes =
            archive() ? test::entryContent(test::readFile(path), "a/Menu.class")
                      : test::readFile(path);
        test::RecordingMessageService quiet;
        std::unique_ptr<ClassFile> classFile = load(std::span<const uint8_t>(bytes));
        StringList lines;
        // A class that does not load gives an empty list, so a comparison with the expected texts
        // fails instead of crashing.
        if (classFile)
            collectStrings(*classFile, lines);
        std::vector<std::string> texts;
        for (size_t i = 0; i < lines.count(); ++i)
            texts.push_back(lines.text(i));
        return texts;
    }
    void open(TranslationSession& session, const fs::path& path) {
        // The path is queued before open(), which asks the window for a file.
        window.openPaths.push_back(path.string());
        session.open();
        ASSERT_TRUE(session.opened());
    }

    test::TempDir dir;
    test::FakeWindow window;
    test::RecordingMessageService messages;
};

TEST_P(FileKindsTest, SavedTranslationsComeBackWithTheEnglish) {
    const fs::path path = write({"Play", "Quit", "Help"});
    {
        // The block ends the first session before the second one opens, so what `back` shows can
        // come only from disk.
        TranslationSession session(window);
        open(session, path);
        session.storeTranslation(0, lineTextFromUtf8("Играть").value());
        session.storeTranslation(2, lineTextFromUtf8("Помощь").value());
        session.save();
        EXPECT_TRUE(window.boxes.empty());
        EXPECT_FALSE(session.modified());
    }
    EXPECT_EQ(onDisk(path), (std::vector<std::string>{lineTextFromUtf8("Играть").value(), "Quit",
                                                      lineTextFromUtf8("Помощь").value()}));
    TranslationSession back(window);
    open(back, path);
    // The class now holds the Russian text in this place, yet the line must show its English
    // original, with the Russian as its translation.
    EXPECT_EQ(back.items().text(0), "Play");
    EXPECT_EQ(back.items().record(0).translation, lineTextFromUtf8("Играть").value());
    EXPECT_EQ(back.items().record(1).translation, "");
    // Two of three: the line "Quit" was left without a translation.
    EXPECT_EQ(back.translatedCount(), 2u);
}

TEST_P(FileKindsTest, ATranslationTooLongIsRefusedAndNamedWithItsEntry) {
    const fs::path path = write({"Play", "Quit"});
    TranslationSession session(window);
    open(session, path);
    // Each 'a' takes one byte in UTF-8, so this text is exactly one byte over the limit.
    session.storeTranslation(0, std::string(kMaxUtf8Bytes + 1, 'a'));
    session.storeTranslation(1, lineTextFromUtf8("Выход").value());
    session.save();
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text,
              std::string("These translations are too long for a class file and were not saved, "
                          "lines: 1") +
                  (archive() ? " (a/Menu.class)" : "") + ". Shorten them and save again.");
    // One refused line does not hold back the others: "Play" stays English while "Quit" is saved
    // in Russian.
    EXPECT_EQ(onDisk(path), (std::vector<std::string>{"Play", lineTextFromUtf8("Выход").value()}));
}

TEST_P(FileKindsTest, ASaveThatCannotWriteChangesNothingAndKeepsTheTranslation) {
    const fs::path path = write({"Play", "Quit"});
    const std::vector<uint8_t> before = test::readFile(path);
    fs::create_directory(dir / "locked");
    // The directory can be entered and listed, but no file can be made in it. This counts on the
    // tests not running as root, whom these permissions do not stop.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    TranslationSession session(window);
    open(session, path);
    session.storeTranslation(0, lineTextFromUtf8("Играть").value());
    window.savePaths.push_back((dir / "locked" / path.filename()).string());
    session.saveAs();
    ASSERT_EQ(window.boxes.size(), 1u);
    // rfind() with position 0 can match only at the start, so this checks how the message begins
    // and leaves its ending open.
    EXPECT_EQ(window.boxes[0].text.rfind("Unable to write to " + (dir / "locked").string(), 0), 0u)
        << window.boxes[0].text;
    // Catches a half-written or temporary file as well as a finished one.
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
    // A failed saveAs() must not move the session to the new path: the save() below asks for no
    // name and has to reach the old file.
    EXPECT_EQ(session.fileName(), path.string());
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(test::readFile(path), before);
    // The translation is still there for a save that can write.
    session.save();
    EXPECT_EQ(onDisk(path).front(), lineTextFromUtf8("Играть").value());
}

// The last argument names the two runs, so a failing test ends in LoneClass or Archive instead of
// a bare index. gtest wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ClassAndArchive, FileKindsTest,
                         ::testing::Values(Kind::Class, Kind::Archive),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Class ? "LoneClass" : "Archive";
                         });

}  // namespace
}  // namespace lexorin
