// What receives a text, in the window: the context pane names each place's receiving call and
// its mark, a resource's line shows its entry, key and openers, and the list marks a line by its
// receiver once its class is worked out.
#include <QTreeView>

#include "gui/context_pane.h"
#include "gui/string_list_model.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "translation/translation_session.h"

namespace lexorin::test {
namespace {

class ReceiversWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        if (!haveJavaTools())
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        buildReceiversGame(dir.path());
        openClass(dir / "receivers.jar");
    }
    int rowOf(const std::string& text) const {
        for (size_t row = 0; row < window.session().items().count(); ++row) {
            if (window.session().items().text(row) == text)
                return static_cast<int>(row);
        }
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    /// Scrolls line `row` into view and clicks it.
    void selectLine(int row) {
        list()->scrollTo(list()->model()->index(row, 0));
        clickLine(row);
    }
    QString pane() const { return window.findChild<ContextPane*>("ContextPane")->toPlainText(); }
    QString note(int row) const {
        return list()->model()->index(row, 0).data(StringListModel::NoteRole).toString();
    }
};

TEST_F(ReceiversWindowTest, ThePaneNamesTheReceivingCallAndTheListItsMark) {
    const int store = rowOf("saves.dat");
    // It looks like a resource path until its class is worked out; then the receiver's mark wins.
    EXPECT_TRUE(note(store).contains("looks like a resource path")) << note(store).toStdString();
    selectLine(store);
    EXPECT_TRUE(pane().startsWith(QString::fromUtf8(
        "Receivers.direct(Graphics, byte[])@50 \u2192 RecordStore.openRecordStore(String,boolean) "
        "(record store name)")))
        << pane().toStdString();
    EXPECT_TRUE(note(store).startsWith("Not for translation: a record store name."))
        << note(store).toStdString();
    const int shown = rowOf("Shown directly");
    EXPECT_TRUE(pane().contains("\u201CShown directly\u201D"));
    selectLine(shown);
    EXPECT_TRUE(pane().startsWith(QString::fromUtf8(
        "Receivers.direct(Graphics, byte[])@42 \u2192 Graphics.drawString(String,int,int,int)\n")))
        << pane().toStdString();
    EXPECT_TRUE(note(shown).isEmpty());
}

TEST_F(ReceiversWindowTest, AResourceLineShowsItsEntryKeyAndThePlacesOpeningIt) {
    selectLine(rowOf("Leave the game"));
    EXPECT_EQ(pane(),
              "res/lang.properties key menu.quit\n"
              "Opened in Loader.load(String)@3, Receivers.open(String)@3");
    selectLine(rowOf("Press 5 to jump over the river."));
    EXPECT_EQ(pane(), "res/readme.txt line 3\nOpened in Receivers.direct(Graphics, byte[])@37");
}

// A game drawing with fonts of its own: a translation its font cannot draw is marked, one the
// phone's font draws is not.
class FontsWindowTest : public WindowTest {
  protected:
    QString note(const std::string& text) const {
        const TranslationSession& session = window.session();
        for (size_t line = 0; line < session.items().count(); ++line) {
            if (session.items().text(line) == text)
                return list()
                    ->model()
                    ->index(static_cast<int>(line), StringListModel::TranslationColumn)
                    .data(StringListModel::NoteRole)
                    .toString();
        }
        ADD_FAILURE() << "no line " << text;
        return {};
    }
};

TEST_F(FontsWindowTest, MarksATranslationTheGamesFontCannotDraw) {
    if (!haveJavaTools())
        GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
    buildFontsGame(dir.path());
    // HELLO (font 3) and Paused (the phone's font), in Windows-1251.
    writeFile(dir / "fonts.rus",
              std::string("[com/fonts/Screen.class]\r\n0=\xCF\xD0\xC8\xC2\xC5\xD2\r\n"
                          "4=\xCF\xE0\xF3\xE7\xE0\r\n"));
    openClass(dir / "fonts.jar");
    EXPECT_TRUE(note("HELLO").contains(QString::fromUtf8("glyphs: font 3 cannot draw П Р И В Е Т")))
        << note("HELLO").toStdString();
    EXPECT_TRUE(note("Paused").isEmpty()) << note("Paused").toStdString();
}

}  // namespace
}  // namespace lexorin::test
