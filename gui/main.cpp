// Lexorin's start: the application, its main window and, when given, the class to open.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "gui/dialogs.h"
#include "gui/interface_language.h"
#include "gui/main_window.h"
#include "gui/problem_texts.h"
#include "platform/error.h"

namespace {

void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Translates the texts inside compiled Java classes.\n"
                       "\"--\" ends the options: a file whose name begins with \"-\" goes after "
                       "it, as in \"lexorin -- -x.class\"."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A class, a game's archive or its .jad to open at start."),
        QStringLiteral("[FILE]"));
}

// --help and --version print a text and need no display, so they are answered before the window
// system is opened: `lexorin --version` works over ssh and in scripts. Anything else, a wrong
// option included, is left to the full parse below.
void answerHelpOrVersion(int argc, char** argv) {
    QCoreApplication textOnly(argc, argv);
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp();  // exits
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();  // exits
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Lexorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LEXORIN_VERSION));
    answerHelpOrVersion(argc, argv);

    QApplication app(argc, argv);
    // Russian when the locale asks for it, before any window text is made.
    const lexorin::InterfaceLanguage language;
    QApplication::setDesktopFileName(QStringLiteral("org.lexorin.Lexorin"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("lexorin"), lexorin::TForm1::programIcon()));

    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("lexorin: give at most one file; it opens one class or game at a time\n",
                   stderr);
        return 2;
    }

    lexorin::GuiMessageService messages;
    lexorin::ScopedMessageService messageScope(messages);
    try {
        lexorin::TForm1 window;
        window.show();
        if (!files.isEmpty()) {
            QTimer::singleShot(0, &window,
                               [&window, file = files.first()] { window.openFile(file); });
        }
        return QApplication::exec();
    } catch (const lexorin::Error& error) {
        lexorin::showErrorDisplay(nullptr, lexorin::problemText(error.problem()));
    } catch (const std::exception& error) {
        lexorin::showErrorDisplay(nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        lexorin::showErrorDisplay(nullptr, {});
    }
    return 0;
}
