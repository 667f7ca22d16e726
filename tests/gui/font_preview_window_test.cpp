// The preview under the translation box: the selected line's original and translation drawn in
// the game's font as it is typed, at the zoom chosen (kept in the settings) with the screen's
// mark; nothing for a line of the phone's font; the pixel widths in the status bar; the screen
// width chosen there kept in the side file.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "gui/font_preview_ui.h"
#include "gui/window_settings.h"
#include "platform/profile_ini.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "translation/translation_session.h"

namespace lexorin::test {
namespace {

class FontPreviewWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        if (!haveJavaTools())
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        buildFontsGame(dir.path());
        openClass(dir / "fonts.jar");
        preview = window.findChild<FontPreview*>("FontPreview");
        ASSERT_NE(preview, nullptr);
    }
    int lineOf(const std::string& text) const {
        const TranslationSession& session = window.session();
        for (size_t line = 0; line < session.items().count(); ++line) {
            if (session.items().text(line) == text)
                return static_cast<int>(line);
        }
        ADD_FAILURE() << "no line " << text;
        return 0;
    }

    FontPreview* preview = nullptr;
};

TEST_F(FontPreviewWindowTest, TheLineIsDrawnInItsFontAsItIsTyped) {
    const int hello = lineOf("HELLO");
    clickLine(hello);
    ASSERT_TRUE(preview->isVisible());
    const TranslationSession& session = window.session();
    EXPECT_TRUE(preview->original()->image() == session.drawOriginal(static_cast<size_t>(hello)));
    EXPECT_EQ(preview->original()->image().width, 30);
    EXPECT_EQ(preview->translation()->image().width, 1);  // nothing typed yet
    EXPECT_TRUE(lineStatus().contains("30 px")) << lineStatus().toStdString();

    press(Qt::Key_Return);
    // Each keystroke draws the translation anew: H, I, a blank, Ж (a box).
    type("HI");
    EXPECT_EQ(preview->translation()->image().width, 12);
    type(QString::fromUtf8(" Ж"));
    EXPECT_EQ(preview->translation()->image().width, 24);
    EXPECT_EQ(preview->translation()->image().pixel(18, 0), 0xFF0000FFu);
    EXPECT_TRUE(lineStatus().endsWith("24 px")) << lineStatus().toStdString();

    // A line break: two lines of the cell's height.
    press(Qt::Key_Return);
    type("A");
    EXPECT_EQ(preview->translation()->image().height, 16);

    // The phone's font draws Paused: nothing there.
    press(Qt::Key_Tab);
    clickLine(lineOf("Paused"));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(lineStatus().contains("px")) << lineStatus().toStdString();
    clickLine(hello);
    EXPECT_TRUE(preview->isVisible());

    // Another font chosen for the line: drawn in it at once, its glyphs a pixel apart.
    auto* menu = window.findChild<QMenu*>("LineFont1");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    menu->findChild<QAction*>("LineFont_1")->trigger();
    EXPECT_EQ(preview->original()->image().width, 5 * 8 + 4);
}

TEST_F(FontPreviewWindowTest, TheZoomIsKeptAndTheScreensWidthMarked) {
    clickLine(lineOf("HELLO"));
    EXPECT_EQ(preview->original()->zoom(), 1);
    EXPECT_EQ(preview->original()->markX(), -1);  // no screen known
    preview->zoomChoice()->setCurrentIndex(2);
    emit preview->zoomChoice()->activated(2);
    EXPECT_EQ(preview->original()->zoom(), 3);
    EXPECT_EQ(preview->original()->sizeHint().height(), 8 * 3 + 2);

    // The screen chosen: marked, checked, a change to save kept in the side file.
    preview->screenChoice()->setEditText("40");
    emit preview->screenChoice()->lineEdit()->editingFinished();
    EXPECT_EQ(window.session().screenWidth(), 40);
    EXPECT_EQ(preview->original()->markX(), 120);
    EXPECT_TRUE(shownTitle().contains("*")) << shownTitle().toStdString();
    typeTranslation(lineOf("HELLO"), "HELLO THERE");
    press(Qt::Key_Tab);
    const std::vector<CheckFinding>& findings =
        window.session().findings(static_cast<size_t>(lineOf("HELLO")));
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.back().check, TranslationCheck::Width);
    window.findChild<QAction*>("SaveRussianText1")->trigger();
    EXPECT_EQ(ProfileIni((dir / "fonts.rus").string()).readString("#font", "screen", ""), "40");

    // The zoom is the window's, for every game.
    window.close();
    EXPECT_EQ(WindowSettings().values.previewZoom, 3);
}

}  // namespace
}  // namespace lexorin::test
