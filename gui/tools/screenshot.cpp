// Drives the real window as a user would: opens a class, translates lines, and saves a picture
// of the window. Used by scripts/screenshot.sh for the README.
#include <QAbstractItemView>
#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdio>

#include "gui/main_window.h"

namespace {

int lineOf(QAbstractItemView* list, const QString& text) {
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                       text, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.first().row();
}

void clickLine(QAbstractItemView* list, int row) {
    const QRect line = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
}

void typeTranslation(QAbstractItemView* list, const QString& source, const QString& text) {
    clickLine(list, lineOf(list, source));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_A, text, Qt::NoModifier);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: lexorin_screenshot CLASS_FILE PNG_FILE\n", stderr);
        return 2;
    }
    // The picture shows the window as at a first start, whatever the user's settings hold.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    lexorin::TForm1 window;
    window.resize(860, 440);
    window.show();
    window.activateWindow();  // there is no window manager to do it under Xvfb
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fputs("the window did not become active\n", stderr);
        return 1;
    }
    window.openFile(QString::fromLocal8Bit(argv[1]));
    auto* list = window.findChild<QAbstractItemView*>("ListBox1");
    const QStringList sources = {"New game", "Continue", "Are you sure you want to quit?",
                                 "Options"};
    for (const QString& source : sources) {
        if (lineOf(list, source) < 0) {
            std::fprintf(stderr, "the class has no text \"%s\"\n", qPrintable(source));
            return 1;
        }
    }

    typeTranslation(list, sources[0], QStringLiteral(u"Новая игра"));
    typeTranslation(list, sources[1], QStringLiteral(u"Продолжить"));
    typeTranslation(list, sources[2], QStringLiteral(u"Вы уверены, что хотите выйти?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // stored: the lines turn green
    typeTranslation(list, sources[3], QStringLiteral(u"Настройки"));  // still being typed
    QTest::qWait(100);

    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
