// The translation memory in the window: a saved class gives the next one its suggestions, Ctrl+N
// takes one, Fill From Memory is one step to undo, and the memory can be turned off.
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QThread>

#include "gui/memory_ui.h"
#include "gui/window_text.h"
#include "memory/memory_location.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

class MemoryWindowTest : public WindowTest {
  protected:
    MemoryUi& memory() const { return *window.findChild<MemoryUi*>(); }
    QString pane() const {
        return window.findChild<QTextBrowser*>("MemorySuggestions")->toPlainText();
    }
};

TEST_F(MemoryWindowTest, ASavedClassGivesTheNextItsSuggestions) {
    const auto first = writeClass("First.class", {"Start the window game", "Quit the window game"});
    openClass(first);
    typeTranslation(0, QStringLiteral(u"Начать оконную игру"));
    typeTranslation(1, QStringLiteral(u"Выйти из оконной игры"));
    window.Save1Click();

    const auto second =
        writeClass("Second.class", {"Start the window game!", "Quit the window game", "Other"});
    openClass(second);
    clickLine(0);
    waitForSuggestions();
    ASSERT_EQ(memory().suggestions().size(), 2u);  // "Quit the window game" scores too
    EXPECT_EQ(memory().suggestions()[0].score, 95);
    EXPECT_TRUE(pane().contains(QStringLiteral(u"Начать оконную игру"))) << pane().toStdString();
    EXPECT_TRUE(pane().contains(QStringLiteral("First.class:0"))) << pane().toStdString();
    // The difference is marked: the "!" the stored original lacks is not in it, so nothing of
    // the stored one is; its own text shows whole.
    EXPECT_TRUE(MemoryUi::markedDifferences("Start the game!", "Start a game")
                    .contains(QStringLiteral("<span style=\"background-color:#ffd27f\">a</span>")));

    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Начать оконную игру"));
    clickLine(2);  // leaving the box stores what Ctrl+1 put there
    EXPECT_EQ(translation(0), "Начать оконную игру");
    waitForSuggestions();
    EXPECT_TRUE(pane().contains(QStringLiteral("nothing like"))) << pane().toStdString();

    memory().fillFromMemory(100);
    EXPECT_EQ(translation(1), "Выйти из оконной игры");
    EXPECT_TRUE(translation(2).empty());
    window.Undo1Click();
    EXPECT_TRUE(translation(1).empty());
    EXPECT_EQ(translation(0), "Начать оконную игру");
}

TEST_F(MemoryWindowTest, ThePaneShowsWhatASaveStored) {
    const auto path = writeClass("Stored.class", {"Open the castle gate", "Close the gate"});
    openClass(path);
    clickLine(0);
    waitForSuggestions();
    EXPECT_TRUE(memory().suggestions().empty());
    // Saved with the line still selected: the pane looks again and finds the line itself, by
    // Save Russian Text and by Save, each time with what it stored last.
    const struct {
        void (TForm1::*save)();
        QString translation;
    } saves[] = {{&TForm1::SaveRussianText1Click, QStringLiteral(u"Открыть ворота замка")},
                 {&TForm1::Save1Click, QStringLiteral(u"Открыть главные ворота замка")}};
    for (const auto& [save, typed] : saves) {
        typeTranslation(0, typed);
        typeTranslation(1, QStringLiteral(u"Закрыть ворота"));
        clickLine(0);
        waitForSuggestions();
        (window.*save)();
        EXPECT_TRUE(memory().lookingUp());
        waitForSuggestions();
        ASSERT_FALSE(memory().suggestions().empty());
        EXPECT_EQ(memory().suggestions()[0].score, 100);
        EXPECT_EQ(fromText(memory().suggestions()[0].entry.translation), typed);
        EXPECT_TRUE(pane().contains(typed)) << pane().toStdString();
        // A selection that moves on takes no stale result: the last line's come instead.
        clickLine(1);
        clickLine(0);
        clickLine(1);
        waitForSuggestions();
        EXPECT_TRUE(pane().contains(QStringLiteral(u"Закрыть ворота"))) << pane().toStdString();
        EXPECT_FALSE(pane().contains(typed)) << pane().toStdString();
    }
}

TEST_F(MemoryWindowTest, TurnedOffInTheSettings) {
    QAction* use = window.findChild<QAction*>("UseTranslationMemory1");
    ASSERT_NE(use, nullptr);
    EXPECT_TRUE(use->isChecked());
    use->trigger();
    EXPECT_FALSE(ProgramMemory::enabled());
    EXPECT_FALSE(window.findChild<QAction*>("FillFromMemory1")->isEnabled());
    EXPECT_TRUE(window.findChild<QDockWidget*>("MemoryPane")->isHidden());
    const auto path = writeClass("Off.class", {"Start the window game"});
    openClass(path);
    clickLine(0);
    EXPECT_TRUE(memory().suggestions().empty());
    use->trigger();
    EXPECT_TRUE(ProgramMemory::enabled());
}

}  // namespace
}  // namespace lexorin::test
