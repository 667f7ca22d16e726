// The window and files changed on disk by another program: the focus coming back merges a side
// file another program wrote, and Save asks about a game rebuilt meanwhile.
#include <utime.h>

#include <QAction>
#include <QGuiApplication>
#include <QTreeView>
#include <QtTest/QTest>
#include <ctime>

#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

void changeOnDisk(const fs::path& file, const std::vector<uint8_t>& bytes) {
    writeFile(file, bytes);
    const time_t later = std::time(nullptr) + 1;
    const struct utimbuf times {later, later};
    ::utime(file.c_str(), &times);
}

// What the window sees when the user comes back from another program.
void comeBack() {
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
}

TEST_F(WindowTest, TheFocusComingBackMergesASideFileAnotherProgramWrote) {
    const fs::path path = writeClass("Menu.class", {"Play", "Quit"});
    openClass(path);
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);
    const std::string side = utf8ToAnsi("[data]\r\n0=\r\n1=Выход из PO\r\n");
    changeOnDisk(dir / "Menu.rus", std::vector<uint8_t>(side.begin(), side.end()));

    comeBack();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(translation(0), "Играть");
    EXPECT_EQ(translation(1), "Выход из PO");
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(classTexts(path), (std::vector<std::string>{"Играть", "Выход из PO"}));
}

TEST_F(WindowTest, SaveAsksAboutAGameRebuiltOnDisk) {
    const fs::path path = writeClass("Menu.class", {"Play", "Quit"});
    openClass(path);
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);
    changeOnDisk(path, classWith({"Play", "Options", "Quit"}));

    dialogs.replies = {Reply::click(QMessageBox::Yes)};
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Changed on Disk");
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Menu.class was changed on disk"));
    // Reloaded: the new line is in the list, the translation kept, nothing written yet.
    EXPECT_EQ(list()->model()->rowCount(), 3);
    EXPECT_EQ(translation(0), "Играть");
    EXPECT_EQ(classTexts(path), (std::vector<std::string>{"Play", "Options", "Quit"}));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(classTexts(path), (std::vector<std::string>{"Играть", "Options", "Quit"}));
}

}  // namespace
}  // namespace lexorin::test
