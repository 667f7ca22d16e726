// The list's columns: the class column as wide as its names up to a third of the list, Original
// and Translation sharing the rest as the settings keep it, and no jump when the count shows.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/string_list_model.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/class_builder.h"
#include "tests/support/zip_builder.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> classNamed(const std::string& name) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef(name));
    builder.string("Text of " + name);
    return builder.build();
}

class ColumnsTest : public WindowTest {
  protected:
    void openArchive(const std::string& longName) {
        writeFile(dir / "game.jar",
                  storedZip({{"a/A.class", classNamed("a/A")}, {longName, classNamed("b/B")}}));
        openClass(dir / "game.jar");
        QTest::qWait(0);  // the queued layout of the list
    }
    int width(int column) const { return list()->header()->sectionSize(column); }
    int room() const { return list()->viewport()->width(); }
};

TEST_F(ColumnsTest, TheClassColumnFitsItsNamesUpToAThird) {
    window.resize(1200, 700);
    openArchive("com/game/Preconditions.class");
    ASSERT_EQ(list()->header()->count(), 3);
    const int names =
        list()->fontMetrics().horizontalAdvance(QStringLiteral("com/game/Preconditions.class"));
    EXPECT_GE(width(StringListModel::ClassColumn), names);
    EXPECT_LT(width(StringListModel::ClassColumn), room() / 3) << "as wide as the names";
    const int rest = room() - width(StringListModel::ClassColumn);
    EXPECT_NEAR(width(StringListModel::OriginalColumn), rest / 2, 2);
    EXPECT_NEAR(width(StringListModel::OriginalColumn) + width(StringListModel::TranslationColumn),
                rest, 1);

    // A name longer than a third of the list is cut at a third.
    window.findChild<QAction*>("Close1")->trigger();
    openArchive(std::string(400, 'x') + ".class");
    EXPECT_NEAR(width(StringListModel::ClassColumn), room() / 3, 1);

    // A lone class: two columns share the whole width.
    openClass(writeClass("Menu.class", {"Play"}));
    ASSERT_EQ(list()->header()->count(), 2);
    EXPECT_NEAR(width(0) + width(1), room(), 1);
}

TEST_F(ColumnsTest, TheDivisionComesFromTheSettingsAndTheCountMovesNothing) {
    QSettings settings(QStringLiteral("Lexorin"), QStringLiteral("Lexorin"));
    settings.setValue(QStringLiteral("list/originalShare"), 0.3);
    settings.sync();
    TForm1 next;
    next.resize(1000, 600);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    next.openFile(QString::fromStdString(writeClass("Menu.class", {"Play", "Quit"}).string()));
    QTest::qWait(0);
    auto* view = next.findChild<QTreeView*>("ListBox1");
    EXPECT_NEAR(view->header()->sectionSize(0), view->viewport()->width() * 0.3, 2);

    const int listWidth = view->width();
    const int columnWidth = view->header()->sectionSize(0);
    next.findChild<QLineEdit*>("FilterEdit")->setText("Play");
    QTest::qWait(0);
    EXPECT_EQ(next.findChild<QLabel*>("ShownCount")->text(), "1 of 2 shown");
    EXPECT_EQ(view->width(), listWidth);
    EXPECT_EQ(view->header()->sectionSize(0), columnWidth);
}

}  // namespace
}  // namespace lexorin::test
