// The game's fonts in the window: Edit, Game Font Letters fills the letter map from the
// suggestion and the glyphs marks follow; Edit, Line's Font chooses the font of a line.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>

#include "gui/dialogs.h"
#include "gui/game_fonts_ui.h"
#include "gui/string_list_model.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "translation/translation_session.h"

namespace lexorin::test {
namespace {

// Opens a small game built with the Java tools together with a side file of two translations, then
// changes its font settings through the letters dialog and the line's font menu. Both tests watch
// the glyphs mark in the list's notes: mapping letters takes it off "HELLO", choosing a font
// without Cyrillic puts it on "Paused". The side file has to be on disk before the jar is opened.
// The dialog's steps sit in a callback set up before the action is triggered.
class GameFontsWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        // A skip in SetUp returns from it at once and keeps the test's body from running, so
        // nothing below meets a window without a game.
        if (!haveJavaTools())
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        buildFontsGame(dir.path());
        // HELLO (font 3) and Paused (the phone's font), in Windows-1251.
        writeFile(dir / "fonts.rus",
                  std::string("[com/fonts/Screen.class]\r\n0=\xCF\xD0\xC8\xC2\xC5\xD2\r\n"
                              "4=\xCF\xE0\xF3\xE7\xE0\r\n"));
        openClass(dir / "fonts.jar");
    }
    // Finds a line by its text, so the tests don't rely on the order of lines in the built jar;
    // the first match wins. A missing text is recorded as a failure and gives 0, so the test runs
    // on but can't pass.
    int lineOf(const std::string& text) const {
        const TranslationSession& session = window.session();
        for (size_t line = 0; line < session.items().count(); ++line) {
            if (session.items().text(line) == text)
                return static_cast<int>(line);
        }
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    // The session's line number serves as the list's row here, which holds only while no filter
    // hides lines.
    QString note(const std::string& text) const {
        return list()
            ->model()
            ->index(lineOf(text), StringListModel::TranslationColumn)
            .data(StringListModel::NoteRole)
            .toString();
    }
    /// The table's row of typed letter `letter`, -1 when none.
    static int rowOf(const QTableWidget& table, const QString& letter) {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.item(row, FontLettersDialog::TypedColumn)->text() == letter)
                return row;
        }
        return -1;
    }
};

TEST_F(GameFontsWindowTest, TheSuggestionFillsTheTableAndTheGlyphsMarkGoes) {
    // The mark must be there at the start, or its absence after the dialog would prove nothing.
    ASSERT_TRUE(note("HELLO").contains("glyphs")) << note("HELLO").toStdString();
    auto* letters = window.findChild<QAction*>("GameFontLetters1");
    ASSERT_NE(letters, nullptr);
    // Set only once the dialog has come up with its table and font list. Without it, a dialog that
    // never opened would skip the checks in the callback unnoticed.
    bool shown = false;
    {
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>("letters");
            auto* fonts = dialog.findChild<QComboBox*>("fontChoice");
            EXPECT_EQ(dialog.objectName(), "FontLettersDialog");
            // ASSERT can't be used in a callback that returns a value, so missing widgets end it
            // by hand; the flag stays false and fails the test later.
            if (!table || !fonts)
                return static_cast<int>(QDialog::Rejected);
            shown = true;
            EXPECT_EQ(table->rowCount(), 0);
            // Fonts 1 to 4 as found, then one to declare.
            EXPECT_EQ(fonts->count(), 5);
            // The choices start with font 1 at index 0, so index 2 is font 3, the one that draws
            // "HELLO".
            fonts->setCurrentIndex(2);
            EXPECT_EQ(dialog.findChild<QLineEdit*>("alphabet")->text(),
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?");
            dialog.findChild<QPushButton*>("suggest")->click();
            const int ve = rowOf(*table, QString::fromUtf8("В"));
            EXPECT_GE(ve, 0);
            // rowOf gives -1 when the letter is missing, and the table has no item there to read.
            if (ve >= 0) {
                // "В" is written with the Latin letter of the same shape. Cells count from 0 along
                // the alphabet, so "A" is cell 0 and "B" cell 1.
                EXPECT_EQ(table->item(ve, FontLettersDialog::WrittenColumn)->text(), "B");
                EXPECT_TRUE(
                    table->item(ve, FontLettersDialog::GlyphColumn)->text().startsWith("B: cell 1"))
                    << table->item(ve, FontLettersDialog::GlyphColumn)->text().toStdString();
            }
            // Its spare characters run out before П and И: the translator maps them by hand,
            // and a character the font lacks is told so.
            EXPECT_EQ(rowOf(*table, QString::fromUtf8("П")), -1);
            // One typed letter may be written with more than one character of the font, as "П" is
            // with "II".
            const std::pair<const char*, const char*> byHand[] = {{"П", "II"}, {"И", "N"}};
            for (const auto& [typed, written] : byHand) {
                dialog.findChild<QPushButton*>("addRow")->click();
                const int row = table->rowCount() - 1;
                table->item(row, FontLettersDialog::TypedColumn)->setText(QString::fromUtf8(typed));
                // "#" is not in the alphabet above. It is tried first to see the glyph column
                // answer the edit, then replaced by a character the font has.
                table->item(row, FontLettersDialog::WrittenColumn)->setText("#");
                EXPECT_EQ(table->item(row, FontLettersDialog::GlyphColumn)->text(),
                          "# is not in the font");
                table->item(row, FontLettersDialog::WrittenColumn)->setText(written);
            }
            return static_cast<int>(QDialog::Accepted);
        });
        // Returns after the callback has accepted the dialog, so the session can be checked
        // straight after.
        letters->trigger();
    }
    ASSERT_TRUE(shown);
    EXPECT_FALSE(note("HELLO").contains("glyphs")) << note("HELLO").toStdString();
    EXPECT_TRUE(window.session().modified());
    EXPECT_EQ(window.session().fonts()->settings().letters.at(U'П'), "II");
}

TEST_F(GameFontsWindowTest, LinesFontChoosesTheFontDrawingTheSelectedLine) {
    const int paused = lineOf("Paused");
    clickLine(paused);
    auto* menu = window.findChild<QMenu*>("LineFont1");
    ASSERT_NE(menu, nullptr);
    // The menu is never opened on screen; the signal stands in for that and has to come before its
    // items are looked up.
    emit menu->aboutToShow();
    // The number in the name is the font's, with 0 for the phone's font.
    auto* phone = menu->findChild<QAction*>("LineFont_0");
    auto* third = menu->findChild<QAction*>("LineFont_3");
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(third, nullptr);
    // No font has been chosen for this line yet, so the phone's is the one checked.
    EXPECT_TRUE(phone->isChecked());
    EXPECT_EQ(phone->text(), "&Phone's Font (where its text goes)");
    third->trigger();
    EXPECT_EQ(window.session().fonts()->fontOf(static_cast<size_t>(paused)), 3U);
    EXPECT_TRUE(window.session().modified());
    // Drawn by font 3, whose alphabet has no Cyrillic letters, the translation is marked now.
    EXPECT_TRUE(note("Paused").contains("glyphs")) << note("Paused").toStdString();
    // The signal is sent again and the item looked up afresh, so the check mark is read from the
    // menu as it would open now.
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction*>("LineFont_3")->isChecked());
}

}  // namespace
}  // namespace lexorin::test
