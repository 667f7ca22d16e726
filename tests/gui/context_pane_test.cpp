// The context pane under the boxes: where the selected line's text is used, its neighbours as
// links to their lines, the "@" filter, and nothing worked out by the open itself.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/context_pane.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/class_builder.h"

namespace lexorin::test {
namespace {

class ContextPaneTest : public WindowTest {
  protected:
    /// A class Menu whose paint(Graphics) loads "Level ", " of ", " completed" in order, whose
    /// static initialiser loads " of ", and with a text "Unused" nothing loads.
    std::filesystem::path writeMenu() {
        ClassBuilder b;
        b.thisClass = static_cast<uint16_t>(b.classRef("com/game/Menu"));
        std::vector<uint8_t> paint;
        for (const char* text : {"Level ", " of ", " completed"})
            paint.insert(paint.end(), {0x12, static_cast<uint8_t>(b.string(text))});
        b.string("Unused");
        b.addMethod("paint", "(Ljavax/microedition/lcdui/Graphics;)V", {b.code(paint)});
        b.addMethod("<clinit>", "()V", {b.code({0x00, 0x12, paint[3]})});
        writeFile(dir / "Menu.class", b.build());
        return dir / "Menu.class";
    }
    ContextPane* pane() const { return window.findChild<ContextPane*>("ContextPane"); }
    QLineEdit* filterEdit() const { return window.findChild<QLineEdit*>("FilterEdit"); }
    /// The selected row; with no filter, the selected line.
    int selectedRow() const {
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    /// Clicks the link to line `position` in the pane, where it is drawn.
    void clickNeighbour(int position) {
        const QString href = QStringLiteral("line:%1").arg(position);
        QTextDocument* document = pane()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (fragment.fragment().charFormat().anchorHref() != href)
                    continue;
                QTextCursor cursor(document);
                cursor.setPosition(fragment.fragment().position() + 1);
                const QPoint at = pane()->cursorRect(cursor).center();
                QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        ADD_FAILURE() << "no link to line " << position << " in " << pane()->toHtml().toStdString();
    }
};

TEST_F(ContextPaneTest, ShowsTheUsesOfTheSelectedLineUnderTheBoxes) {
    ASSERT_NE(pane(), nullptr);
    const auto* splitter = window.findChild<QSplitter*>("Splitter2");
    EXPECT_EQ(splitter->indexOf(pane()), 2) << "under the two boxes";

    openClass(writeMenu());
    ASSERT_EQ(window.session().items().count(), 4u);
    for (size_t line = 0; line < 4; ++line)
        EXPECT_FALSE(window.session().contexts()->workedOut(line)) << "the open works out none";
    EXPECT_TRUE(pane()->toPlainText().isEmpty());

    clickLine(1);
    // Blanks at either end marked as in the list.
    EXPECT_EQ(pane()->toPlainText(),
              QStringLiteral(u"Menu.paint(Graphics)@2\n“Level·” … “·of·” … “·completed”\n"
                             u"Menu.<clinit>()@1"));
    clickLine(3);
    EXPECT_EQ(pane()->toPlainText(), "No method of its class loads this text.");

    window.Close1Click();
    EXPECT_TRUE(pane()->toPlainText().isEmpty());
}

// A click on a neighbour goes to its line: what is typed is stored first, a filter that hides
// the line is cleared, and the pane follows.
TEST_F(ContextPaneTest, NeighboursGoToTheirLines) {
    openClass(writeMenu());
    typeTranslation(1, QStringLiteral(u" из "));
    ASSERT_EQ(QApplication::focusWidget(), translationBox());
    clickNeighbour(2);
    EXPECT_EQ(translation(1), " из ");
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(sourceBox()->toPlainText(), " completed");
    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_TRUE(pane()->toPlainText().startsWith("Menu.paint(Graphics)@4\n"))
        << pane()->toPlainText().toStdString();

    filterEdit()->setText("completed");
    ASSERT_EQ(list()->model()->rowCount(), 1);
    clickLine(0);
    clickNeighbour(0);
    EXPECT_TRUE(filterEdit()->text().isEmpty());
    EXPECT_EQ(list()->model()->rowCount(), 4);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(sourceBox()->toPlainText(), "Level ");
}

TEST_F(ContextPaneTest, FilterWithALeadingAtKeepsTheLinesOfAPlace) {
    openClass(writeMenu());
    const struct {
        const char* text;
        QStringList shown;
    } cases[] = {
        {"@PAINT", {"Level ", " of ", " completed"}},
        {"@<clinit>", {" of "}},
        {"@", {"Level ", " of ", " completed"}},
        {"@unused", {}},
        {"unused", {"Unused"}},
    };
    for (const auto& c : cases) {
        filterEdit()->setText(c.text);
        QStringList shown;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            shown << list()->model()->index(row, 0).data().toString();
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    filterEdit()->setText("@paint");
    EXPECT_EQ(window.findChild<QLabel*>("ShownCount")->text(), "3 of 4 shown");
}

}  // namespace
}  // namespace lexorin::test
