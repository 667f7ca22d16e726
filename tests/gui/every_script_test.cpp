// Texts in every script in the window: shown as the class holds them, typed and stored exactly.
#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTreeView>

#include "tests/gui/window_fixture.h"
#include "text/line_text.h"

namespace lexorin::test {
namespace {

TEST_F(WindowTest, ChineseOriginalShowsInTheListAndTheBox) {
    openClass(writeClass("Menu.class", {"开始游戏", "Größe: 5 €", "lone \xED\xA0\x80"}));
    const QAbstractItemModel* model = list()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral(u"开始游戏"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral(u"Größe: 5 €"));
    // A lone surrogate stays visible.
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral(u"lone \uFFFD"));
    clickLine(0);
    EXPECT_EQ(sourceBox()->toPlainText(), QStringLiteral(u"开始游戏"));
}

TEST_F(WindowTest, TypedPolishTranslationIsStoredExactly) {
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    typeTranslation(0, QStringLiteral(u"Zażółć gęślą jaźń \U0001F600"));
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(0), "Zażółć gęślą jaźń \xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(list()->model()->index(0, 1).data().toString(),
              QStringLiteral(u"Zażółć gęślą jaźń \U0001F600"));
}

// The length warning counts what a person sees as one character as the window's own text
// handling does.
TEST(GraphemeCountTest, CountsAsTheWindowsTextHandlingDoes) {
    for (const QString& text :
         {QStringLiteral(u"Play"), QStringLiteral(u"e\u0301t\u00E9"), QStringLiteral(u"a\r\nb"),
          QStringLiteral(u"\U0001F469\u200D\U0001F467 \U0001F1F7\U0001F1FA"),
          QStringLiteral(u"क्षत्रिय"), QStringLiteral(u"开始游戏")}) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        size_t expected = 0;
        while (finder.toNextBoundary() != -1)
            ++expected;
        const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<size_t>(text.size()));
        EXPECT_EQ(graphemeCount(lineTextFromUtf16(units)), expected) << text.toStdString();
    }
}

}  // namespace
}  // namespace lexorin::test
