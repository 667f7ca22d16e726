// Drives the real window as a user would: opens a class, translates lines, and saves a picture
// of the window. Used by scripts/screenshot.sh for the README. With --context the picture shows
// where a line of a sentence glued from pieces is used; with --review a line needing review and
// a line's note; with --take FROM the dialog of File, Take Translations From after the open file
// took another build's translations; with --letters the table of Edit, Game Font Letters filled
// from the suggestion for a game drawing with fonts of its own; with --glossary the glossary's
// terms marked in the original and offered under the memory's suggestions.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/dialogs.h"
#include "gui/interface_language.h"
#include "gui/main_window.h"
#include "memory/glossary.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"

namespace {

int lineOf(QAbstractItemView* list, const QString& text) {
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                       text, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.first().row();
}

void clickLine(QAbstractItemView* list, int row) {
    // A line below the visible ones is scrolled to first, as a user would.
    list->scrollTo(list->model()->index(row, 0));
    const QRect line = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
}

void typeTranslation(QAbstractItemView* list, const QString& source, const QString& text) {
    clickLine(list, lineOf(list, source));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_A, text, Qt::NoModifier);
}

bool hasLines(QAbstractItemView* list, const QStringList& sources) {
    for (const QString& source : sources) {
        if (lineOf(list, source) < 0) {
            std::fprintf(stderr, "the class has no text \"%s\"\n", qPrintable(source));
            return false;
        }
    }
    return true;
}

// The pieces of "Level 3 of 10 completed. Score: 120", two of them translated, the middle one
// selected: the context pane shows the method and the pieces around it.
bool showContext(QAbstractItemView* list) {
    const QStringList sources = {"Level ", " of ", " completed. Score: "};
    if (!hasLines(list, sources))
        return false;
    typeTranslation(list, sources[0], QStringLiteral(u"Уровень "));
    typeTranslation(list, sources[1], QStringLiteral(u" из "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // stored: the lines turn green
    clickLine(list, lineOf(list, sources[1]));
    return true;
}

void typeKeys(const QString& text) {
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_A, text, Qt::NoModifier);
}

// Four lines translated, one of them a guess marked for review (Ctrl+U), another with a note
// typed under the boxes and selected.
bool showReview(QWidget* window, QAbstractItemView* list) {
    const QStringList sources = {"New game", "Continue", "Options",
                                 "Are you sure you want to quit?"};
    auto* note = window->findChild<QPlainTextEdit*>("NoteField");
    if (!hasLines(list, sources) || !note)
        return false;
    typeTranslation(list, sources[0], QStringLiteral(u"Новая игра"));
    typeTranslation(list, sources[1], QStringLiteral(u"Продолжить"));
    typeTranslation(list, sources[2], QStringLiteral(u"Настройки"));
    typeTranslation(list, sources[3], QStringLiteral(u"Точно выйти?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    clickLine(list, lineOf(list, sources[1]));
    QTest::keyClick(list, Qt::Key_U, Qt::ControlModifier);
    clickLine(list, lineOf(list, sources[3]));
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    typeKeys(QStringLiteral("Shortened to fit the screen."));
    QTest::keyClick(note, Qt::Key_Return);
    typeKeys(QStringLiteral("Check it on the phone."));
    clickLine(list, lineOf(list, sources[2]));  // leaving the field stores the note
    clickLine(list, lineOf(list, sources[3]));
    return true;
}

// The glossary's terms marked in the original of a line whose translation renders one of them
// otherwise, their agreed translations under the memory's suggestions (Alt+1 …).
bool showGlossary(QAbstractItemView* list) {
    const QStringList sources = {"The dark forest", "Buy a sword for 100 coins?"};
    if (!hasLines(list, sources))
        return false;
    typeTranslation(list, sources[0], QStringLiteral(u"Тёмный лес"));
    typeTranslation(list, sources[1], QStringLiteral(u"Купить клинок за 100 монет?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    clickLine(list, lineOf(list, sources[1]));
    return true;
}

// Terms for the glossary's picture, in the picture's own memory.
bool addGlossaryTerms() {
    std::string problem;
    lexorin::TranslationMemory* memory = lexorin::ProgramMemory::get(problem);
    if (!memory)
        return false;
    lexorin::Glossary& glossary = memory->glossary();
    glossary.add("Sword", "Меч", std::string("the hero's only weapon"));
    glossary.add("Coin", "Монета", std::string("the game's money"));
    glossary.add("Coin", "Золотой");
    glossary.add("Dark Forest", "Тёмный лес");
    return true;
}

}  // namespace

/// Runs File, Take Translations From with `from` chosen, and saves the dialog that follows.
int pictureOfTaking(lexorin::TForm1& window, const QString& from, const QString& picture) {
    bool saved = false;
    const lexorin::ScopedDialogRunner runner([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(from);
            return static_cast<int>(QDialog::Accepted);
        }
        dialog.show();
        QTest::qWait(200);
        saved = dialog.grab().save(picture);
        return static_cast<int>(QDialog::Accepted);
    });
    window.findChild<QAction*>("TakeTranslations1")->trigger();
    if (!saved) {
        std::fputs("no picture of the dialog\n", stderr);
        return 1;
    }
    return 0;
}

/// Opens Edit, Game Font Letters on the font with the largest alphabet, fills the table from the
/// suggestion and saves the dialog.
int pictureOfLetters(lexorin::TForm1& window, const QString& picture) {
    bool saved = false;
    const lexorin::ScopedDialogRunner runner([&](QDialog& dialog) {
        if (auto* fonts = dialog.findChild<QComboBox*>("fontChoice"); fonts && fonts->count() > 3)
            fonts->setCurrentIndex(2);
        if (auto* suggest = dialog.findChild<QPushButton*>("suggest"))
            suggest->click();
        dialog.show();
        QTest::qWait(200);
        saved = dialog.grab().save(picture);
        return static_cast<int>(QDialog::Rejected);
    });
    window.findChild<QAction*>("GameFontLetters1")->trigger();
    if (!saved) {
        std::fputs("no picture of the dialog\n", stderr);
        return 1;
    }
    return 0;
}

// The fonts game's pictures with glyphs to look at: each character of a renderer's alphabet drawn
// into its cell, white without smoothing, on a transparent strip.
bool drawFontPictures(const QString& folder) {
    struct Strip {
        const char* file;
        QString alphabet;
        std::vector<int> widths;
        int height;
    };
    QString ascii;
    for (char16_t c = 32; c < 127; ++c)
        ascii += QChar(c);
    const Strip strips[] = {
        {"strip.png", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?"),
         std::vector<int>(40, 6), 8},
        {"clip.png", QStringLiteral("abcdefghijklmnopqrstuvwxyz "), std::vector<int>(27, 7), 9},
        {"digits.png", QStringLiteral("0123456789"), {4, 3, 5, 5, 5, 5, 5, 5, 5, 5}, 7},
        {"ascii.png", ascii, std::vector<int>(95, 8), 10},
    };
    for (const Strip& strip : strips) {
        int width = 0;
        for (int cell : strip.widths)
            width += cell;
        QImage image(width, strip.height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(strip.height + 1);
        font.setStyleStrategy(QFont::NoAntialias);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        int x = 0;
        for (int index = 0; index < strip.alphabet.size(); ++index) {
            const int cell = strip.widths[static_cast<size_t>(index)];
            painter.drawText(QRect(x, -1, cell, strip.height + 2), Qt::AlignCenter,
                             strip.alphabet.mid(index, 1));
            x += cell;
        }
        painter.end();
        if (!image.save(folder + u'/' + QString::fromLatin1(strip.file)))
            return false;
    }
    return true;
}

// The preview under the translation box at `zoom`: HELLO selected, its translation typed, the
// screen's width chosen.
bool showPreview(QWidget* window, QAbstractItemView* list, int zoom) {
    auto* preview = window->findChild<QWidget*>("FontPreview");
    auto* zoomChoice = window->findChild<QComboBox*>("previewZoom");
    auto* screen = window->findChild<QComboBox*>("previewScreen");
    if (!hasLines(list, {"HELLO"}) || !preview || !zoomChoice || !screen)
        return false;
    clickLine(list, lineOf(list, "HELLO"));
    zoomChoice->setCurrentIndex(zoom - 1);
    emit zoomChoice->activated(zoom - 1);
    screen->setEditText(QStringLiteral("32"));
    emit screen->lineEdit()->editingFinished();
    clickLine(list, lineOf(list, "HELLO"));
    QTest::keyClick(list, Qt::Key_Return);
    typeKeys(QStringLiteral(u"ПРИВЕТ"));
    return preview->isVisible();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == "--font-pictures")
        return drawFontPictures(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const bool preview = argc == 5 && QString::fromLocal8Bit(argv[1]) == "--preview";
    const bool take = argc == 5 && QString::fromLocal8Bit(argv[1]) == "--take";
    const bool context = argc == 4 && QString::fromLocal8Bit(argv[1]) == "--context";
    const bool review = argc == 4 && QString::fromLocal8Bit(argv[1]) == "--review";
    const bool letters = argc == 4 && QString::fromLocal8Bit(argv[1]) == "--letters";
    const bool glossary = argc == 4 && QString::fromLocal8Bit(argv[1]) == "--glossary";
    // The file as it opens, with its side file's translations and nothing typed.
    const bool asOpened = argc == 4 && QString::fromLocal8Bit(argv[1]) == "--as-opened";
    if (argc != 3 && !context && !asOpened && !review && !take && !letters && !preview &&
        !glossary) {
        std::fputs(
            "usage: lexorin_screenshot [--context | --as-opened | --review | --letters | "
            "--glossary | --take FROM | --preview ZOOM] CLASS_FILE PNG_FILE\n"
            "       lexorin_screenshot --font-pictures FOLDER\n",
            stderr);
        return 2;
    }
    const char* classFile = argv[argc - 2];
    const char* picture = argv[argc - 1];
    // The picture shows the window as at a first start, whatever the user's settings hold.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // The interface in the locale's language, as the program starts it (LANG=ru_RU.UTF-8: Russian).
    const lexorin::InterfaceLanguage language(QLocale::system());
    if (glossary && !addGlossaryTerms()) {
        std::fputs("no translation memory for the glossary\n", stderr);
        return 1;
    }
    lexorin::TForm1 window;
    window.resize(860, preview ? 600 : context || review || glossary ? 520 : 440);
    window.show();
    window.activateWindow();  // there is no window manager to do it under Xvfb
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fputs("the window did not become active\n", stderr);
        return 1;
    }
    window.openFile(QString::fromLocal8Bit(classFile));
    auto* list = window.findChild<QAbstractItemView*>("ListBox1");
    if (take)
        return pictureOfTaking(window, QString::fromLocal8Bit(argv[2]),
                               QString::fromLocal8Bit(picture));
    if (letters)
        return pictureOfLetters(window, QString::fromLocal8Bit(picture));
    if (context) {
        if (!showContext(list))
            return 1;
    } else if (review) {
        if (!showReview(&window, list))
            return 1;
    } else if (preview) {
        if (!showPreview(&window, list, std::clamp(QString::fromLocal8Bit(argv[2]).toInt(), 1, 4)))
            return 1;
    } else if (glossary) {
        if (!showGlossary(list))
            return 1;
    } else if (asOpened) {
        list->setCurrentIndex(list->model()->index(1, 0));
    } else {
        const QStringList sources = {"New game", "Continue", "Are you sure you want to quit?",
                                     "Options"};
        if (!hasLines(list, sources))
            return 1;
        typeTranslation(list, sources[0], QStringLiteral(u"Новая игра"));
        typeTranslation(list, sources[1], QStringLiteral(u"Продолжить"));
        typeTranslation(list, sources[2], QStringLiteral(u"Вы уверены, что хотите выйти?"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // stored: the lines turn green
        typeTranslation(list, sources[3], QStringLiteral(u"Настройки"));  // still being typed
    }
    QTest::qWait(100);

    if (!window.grab().save(QString::fromLocal8Bit(picture))) {
        std::fprintf(stderr, "cannot write %s\n", picture);
        return 1;
    }
    return 0;
}
