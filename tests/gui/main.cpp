// The GUI tests share one application, which must outlive every window and go before exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests read the English texts; only the test of the system's locale keeps its own.
    if (qEnvironmentVariableIsEmpty("LEXORIN_TEST_SYSTEM_LOCALE")) {
        qputenv("LC_ALL", "C");
        qputenv("LANG", "C");
    }
    // The offscreen platform warns of every window it cannot size by hints.
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("propagateSizeHints"))) {
                defaultHandler(type, context, message);
            }
        });
    QApplication app(argc, argv);
    // The window remembers its place in settings: never the user's, always a fresh folder.
    QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings.path());
        QSettings::setPath(format, QSettings::SystemScope, settings.path());
    }
    // Saves fill the translation memory: one in the same fresh folder.
    qputenv("XDG_DATA_HOME", settings.path().toLocal8Bit());
    qputenv("LEXORIN_MEMORY", (settings.path() + QStringLiteral("/memory.db")).toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
