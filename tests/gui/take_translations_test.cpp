// File, Take Translations From: another build's translations as one step, and the dialog that
// says what became of each line.
#include <QAction>
#include <QMenu>

#include "tests/gui/window_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/two_builds.h"

namespace lexorin::test {
namespace {

TEST_F(WindowTest, TakeTranslationsFromAnotherBuildIsOneStep) {
    if (!haveJavaTools())
        GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
    buildTwoBuilds(dir.path());
    openClass(dir / "new.jar");
    auto* take = window.findChild<QAction*>("TakeTranslations1");
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->text(), "Take Translations &From...");

    dialogs.shown.clear();
    dialogs.replies = {Reply::chooseFile(QString::fromStdString((dir / "old.jar").string()))};
    take->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].objectName, "td1");
    EXPECT_EQ(dialogs.shown[0].caption, "Take Translations From");
    EXPECT_EQ(dialogs.shown[0].fileMode, QFileDialog::ExistingFile);
    const ShownDialog& report = dialogs.shown[1];
    EXPECT_EQ(report.objectName, "MigrationDialog");
    EXPECT_TRUE(report.text.contains("matched 9 (3 to review), ambiguous 1, kept 0, new 3, gone 3"))
        << report.text.toStdString();
    EXPECT_EQ(
        report.rows,
        (QStringList{"Ambiguous, left untranslated\tc.class\t3\tBack", "New\ta.class\t0\tMain menu",
                     "New\tc.class\t1\tPress 5 or 2 to jump",
                     "New\tres/intro.txt\t1\tGood luck, brave hero",
                     "Gone\ta.class\t1\tPress 5 to jump", "Gone\ta.class\t3\tMade by Somebody",
                     "Gone\tres/intro.txt\t1\tGood luck, hero"}));
    EXPECT_EQ(translatedCount(), "9 of 13 translated, 3 to review");
    EXPECT_TRUE(window.session().modified());

    // One undo takes it all back, one redo brings it again. The file of lines keeps the UTF-8
    // choice it took from the old build (as Write Entry as UTF-8, no step to undo): still a change.
    window.findChild<QAction*>("Undo1")->trigger();
    EXPECT_EQ(translatedCount(), "0 of 13 translated");
    EXPECT_TRUE(window.session().modified());
    window.findChild<QAction*>("Redo1")->trigger();
    EXPECT_EQ(translatedCount(), "9 of 13 translated, 3 to review");
}

}  // namespace
}  // namespace lexorin::test
