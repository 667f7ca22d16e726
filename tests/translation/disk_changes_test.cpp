// Another program changes the open game or its side file: Save never overwrites that work
// without asking, and a side file's new keys are merged with the window's.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

test::Bytes classWith(const Texts& texts) {
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    for (const std::string& text : texts)
        builder.stringAt(builder.newUtf8(text));
    return builder.build();
}

class DiskChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(path, classWith({"Play", "Quit"}));
        window.openPaths.push_back(path.string());
        session.open();
        ASSERT_TRUE(session.opened());
    }
    Texts originals() const {
        Texts texts;
        for (size_t i = 0; i < session.items().count(); ++i)
            texts.push_back(session.items().text(i));
        return texts;
    }
    Texts translations() const {
        Texts texts;
        for (size_t i = 0; i < session.items().count(); ++i)
            texts.push_back(session.items().record(i).translation);
        return texts;
    }
    // What another program leaves: a file of other bytes, its time a second later.
    void changeOnDisk(const fs::path& file, const std::string& bytes) {
        test::writeFile(file, bytes);
        const time_t later = std::time(nullptr) + 1;
        const struct utimbuf times { later, later };
        ::utime(file.c_str(), &times);
    }
    std::string asked() const {
        for (auto it = window.log.rbegin(); it != window.log.rend(); ++it) {
            if (it->starts_with("ask "))
                return *it;
        }
        return {};
    }

    test::TempDir dir;
    fs::path path = dir / "Menu.class";
    test::RecordingMessageService messages;
    test::FakeWindow window;
    TranslationSession session{window};
};

TEST_F(DiskChangesTest, AGameChangedOnDiskAsksBeforeSaveAndEachAnswerDoesWhatItSays) {
    session.storeTranslation(0, "Играть");
    const test::Bytes rebuiltBytes = classWith({"Play", "Options", "Quit"});
    const std::string rebuilt(rebuiltBytes.begin(), rebuiltBytes.end());
    changeOnDisk(path, rebuilt);

    // Cancel: nothing written; the focus does not ask again, the next Save does.
    window.answers.push_back(Answer::Cancel);
    session.save();
    EXPECT_NE(asked().find("Menu.class was changed on disk by another program"), std::string::npos);
    EXPECT_EQ(test::readText(path), rebuilt);
    window.log.clear();
    session.checkDiskOnFocus();
    EXPECT_TRUE(asked().empty());

    // Yes reloads: the new line is there, the translation of "Play" kept, the undo history too,
    // and nothing is written yet.
    window.answers.push_back(Answer::Yes);
    session.save();
    EXPECT_EQ(originals(), (Texts{"Play", "Options", "Quit"}));
    EXPECT_EQ(translations(), (Texts{"Играть", "", ""}));
    EXPECT_TRUE(session.modified());
    EXPECT_TRUE(session.canUndo());
    EXPECT_EQ(test::readText(path), rebuilt);
    // Now Save asks nothing and writes the game as it is on disk, with the translation.
    window.log.clear();
    session.save();
    EXPECT_TRUE(asked().empty());
    EXPECT_FALSE(session.modified());

    // No overwrites with the window's copy.
    const test::Bytes otherBytes = classWith({"Other"});
    changeOnDisk(path, std::string(otherBytes.begin(), otherBytes.end()));
    session.storeTranslation(2, "Выход");
    window.answers.push_back(Answer::No);
    session.save();
    EXPECT_FALSE(session.modified());
    window.log.clear();
    session.save();
    EXPECT_TRUE(asked().empty()) << "overwritten, the file is the window's again";
}

TEST_F(DiskChangesTest, SameBytesOrADeletedFileAskNothing) {
    session.storeTranslation(0, "Играть");
    // The same bytes with a new time: no change.
    changeOnDisk(path, test::readText(path));
    session.save();
    EXPECT_TRUE(asked().empty());
    // Deleted: said, then written anew.
    fs::remove(path);
    session.storeTranslation(1, "Выход");
    session.save();
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(window.boxes.at(0).text,
              "Menu.class was deleted by another program; Save writes it anew.");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(session.modified());
}

// `lexorin-cli import-po` wrote a key while the window changed another: the save keeps both.
TEST_F(DiskChangesTest, ASideFileChangedByAnotherProgramIsMerged) {
    session.storeTranslation(0, "Играть");
    changeOnDisk(dir / "Menu.rus", utf8ToAnsi("[data]\r\n0=\r\n1=Выход из PO\r\n"));
    session.checkDiskOnFocus();
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(translations(), (Texts{"Играть", "Выход из PO"}));
    session.save();
    test::RecordingMessageService reading;
    test::FakeWindow other;
    TranslationSession reopened(other);
    other.openPaths.push_back(path.string());
    reopened.open();
    EXPECT_EQ(reopened.items().record(0).translation, "Играть");
    EXPECT_EQ(reopened.items().record(1).translation, "Выход из PO");
}

// A line that moved in the rebuilt game keeps its unsaved translation, and its note; the history
// starts again at the side file, so undo never lands on another line.
TEST_F(DiskChangesTest, AReloadCarriesEachLinesWorkWhereverItMoved) {
    session.storeTranslation(1, "Выход");
    session.storeNote(0, "short");
    const test::Bytes rebuilt = classWith({"Play", "Options", "Quit"});
    changeOnDisk(path, std::string(rebuilt.begin(), rebuilt.end()));
    window.answers.push_back(Answer::Yes);
    session.save();
    ASSERT_EQ(originals(), (Texts{"Play", "Options", "Quit"}));
    EXPECT_EQ(translations(), (Texts{"", "", "Выход"}));
    EXPECT_EQ(session.items().record(0).note, "short");
    EXPECT_TRUE(session.modified());

    session.undo();
    EXPECT_EQ(translations(), (Texts{"", "", ""}));
    EXPECT_EQ(session.items().record(0).note, "");
    EXPECT_FALSE(session.canUndo());
    session.redo();
    EXPECT_EQ(translations(), (Texts{"", "", "Выход"}));
    EXPECT_EQ(session.items().record(0).note, "short");
}

// A note and a review flag written by another program are its work as much as a translation.
TEST_F(DiskChangesTest, ANoteOrFlagFromAnotherProgramIsMergedNotOverwritten) {
    session.storeTranslation(0, "Играть");
    session.save();
    changeOnDisk(dir / "Menu.rus",
                 test::readText(dir / "Menu.rus") +
                     utf8ToAnsi("0.x=\"Играть\"\r\n0.n=\"from cli\"\r\n0.f=1\r\n"));
    session.checkDiskOnFocus();
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(session.items().record(0).note, "from cli");
    EXPECT_TRUE(session.items().record(0).needsReview);
    session.storeTranslation(1, "Выход");
    session.save();
    const std::string saved = test::readText(dir / "Menu.rus");
    EXPECT_NE(saved.find("0.n=\"from cli\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("0.f=1"), std::string::npos) << saved;
}

TEST_F(DiskChangesTest, BothChangingOneKeyAsksWhichToKeep) {
    const struct {
        Answer answer;
        std::string kept;
        bool saved;
    } cases[] = {
        {Answer::Yes, "Выйти", true},
        {Answer::No, "Выход из PO", true},
        {Answer::Cancel, "Выйти", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        fs::remove(dir / "Menu.rus");
        window.answers.assign({Answer::No});
        session.close();
        test::writeFile(path, classWith({"Play", "Quit"}));
        window.openPaths.push_back(path.string());
        session.open();
        session.storeTranslation(1, "Выйти");
        changeOnDisk(dir / "Menu.rus", utf8ToAnsi("[data]\r\n0=\r\n1=Выход из PO\r\n"));
        window.log.clear();
        window.answers.assign({c.answer});
        session.save();
        EXPECT_NE(asked().find("these lines were changed both there and here: 2."),
                  std::string::npos)
            << asked();
        EXPECT_EQ(translations()[1], c.kept);
        EXPECT_EQ(session.modified(), !c.saved);
    }
}

}  // namespace
}  // namespace lexorin
