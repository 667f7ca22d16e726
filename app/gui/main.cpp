// Lexorin's start: the application, its main window and, when given, the class to open.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/gui/dialogs.h"
#include "app/gui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexorin"));
    QApplication::setApplicationVersion(QStringLiteral("0.9beta"));
    QApplication::setDesktopFileName(QStringLiteral("lexorin"));
    QApplication::setWindowIcon(lexorin::TForm1::programIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Translates the texts inside compiled Java classes."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A class file to open at start."),
                                 QStringLiteral("[FILE.class]"));
    // process() ends the program itself for --help, --version and an unknown option, so what
    // follows runs only for a normal start.
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("lexorin: give at most one class file; it opens one class at a time\n", stderr);
        return 2;
    }

    lexorin::GuiMessageService messages;
    // Declared outside the try block, both objects outlive the window and are still in place while
    // a handler below shows its error.
    lexorin::ScopedMessageService messageScope(messages);
    try {
        lexorin::TForm1 window;
        window.show();
        if (!files.isEmpty()) {
            // A zero timer fires only once exec() runs the event loop, so the window is already
            // shown when the file opens. The window is also the timer's context object: if it is
            // destroyed first, the call is dropped. The lambda holds its own copy of the path.
            QTimer::singleShot(0, &window,
                               [&window, file = files.first()] { window.openFile(file); });
        }
        return QApplication::exec();
    } catch (const std::exception& error) {
        lexorin::showErrorDisplay(nullptr, error.what());
    } catch (...) {
        lexorin::showErrorDisplay(nullptr, {});
    }
    return 0;
}
