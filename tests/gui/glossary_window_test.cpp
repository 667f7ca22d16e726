// The glossary in the window: Add to Glossary takes the two boxes' selections, the terms are
// marked in the original box, their agreed translations are listed under the memory's
// suggestions and Alt+N inserts one at the cursor; the Glossary table edits and deletes terms;
// the marks follow; Differs on Purpose quiets the consistency check.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextLayout>

#include "gui/dialogs.h"
#include "gui/glossary_ui.h"
#include "memory/glossary.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

class GlossaryWindowTest : public WindowTest {
  protected:
    // The test process's memory is shared by its tests: each begins with an empty glossary.
    void SetUp() override {
        std::string problem;
        TranslationMemory* memory = ProgramMemory::get(problem);
        ASSERT_NE(memory, nullptr) << problem;
        std::vector<int64_t> all;
        for (const GlossaryTerm& term : memory->glossary().terms())
            all.push_back(term.id);
        memory->glossary().update(all, {});
        glossary().reload();
    }
    GlossaryUi& glossary() const { return *window.findChild<GlossaryUi*>(); }
    QString pane() const {
        return window.findChild<QTextBrowser*>("MemorySuggestions")->toPlainText();
    }
    // The stretches of the original box's first paragraph drawn as terms.
    QStringList marked() const {
        QStringList found;
        const QTextBlock block = sourceBox()->document()->firstBlock();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.fontUnderline())
                found << block.text().mid(range.start, range.length);
        }
        return found;
    }
    QString checkNames(int line) const {
        QString names;
        for (const CheckFinding& finding : window.session().findings(static_cast<size_t>(line)))
            names += QString::fromLatin1(checkName(finding.check).data()) + u';';
        return names;
    }
};

TEST_F(GlossaryWindowTest, TermsAreMarkedListedAndInsertedByAltN) {
    const auto path = writeClass("Lair.class", {"The Dragon sleeps in the dark forest", "Dragons"});
    openClass(path);
    // Add to Glossary with "Dragon" selected in the original and "Дракон" in the translation.
    typeTranslation(0, QStringLiteral(u"Дракон спит"));
    QTextCursor source = sourceBox()->textCursor();
    source.setPosition(4);
    source.setPosition(10, QTextCursor::KeepAnchor);
    sourceBox()->setTextCursor(source);
    QTextCursor target = translationBox()->textCursor();
    target.setPosition(0);
    target.setPosition(6, QTextCursor::KeepAnchor);
    translationBox()->setTextCursor(target);
    QString offeredSource;
    QString offeredTarget;
    {
        ScopedDialogRunner runner([&](QDialog& dialog) {
            offeredSource = dialog.findChild<QLineEdit*>("GlossarySource")->text();
            offeredTarget = dialog.findChild<QLineEdit*>("GlossaryTarget")->text();
            dialog.findChild<QLineEdit*>("GlossaryNote")->setText(QStringLiteral("the foe"));
            return int(QDialog::Accepted);
        });
        window.findChild<QAction*>("AddToGlossary1")->trigger();
    }
    EXPECT_EQ(offeredSource, QStringLiteral("Dragon"));
    EXPECT_EQ(offeredTarget, QStringLiteral(u"Дракон"));
    EXPECT_TRUE(glossary().addTerm(QStringLiteral("dragon"), QStringLiteral(u"Змей"), {}));
    EXPECT_TRUE(
        glossary().addTerm(QStringLiteral("Dark Forest"), QStringLiteral(u"Тёмный лес"), {}));

    clickLine(1);
    clickLine(0);
    waitForSuggestions();
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("Dragon"), QStringLiteral("dark forest")}));
    ASSERT_EQ(glossary().offers().size(), 3u);
    EXPECT_EQ(glossary().offers()[1].translation, "Змей");
    EXPECT_TRUE(pane().contains(QStringLiteral(u"Alt+3"))) << pane().toStdString();
    EXPECT_TRUE(pane().contains(QStringLiteral(u"Тёмный лес"))) << pane().toStdString();
    EXPECT_TRUE(pane().contains(QStringLiteral("the foe"))) << pane().toStdString();

    // Alt+3 inserts at the cursor, as typing would; the rest of the box stays.
    translationBox()->setFocus();
    QTextCursor cursor = translationBox()->textCursor();
    cursor.movePosition(QTextCursor::End);
    translationBox()->setTextCursor(cursor);
    type(QStringLiteral(u" — "));
    press(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Дракон спит — Тёмный лес"));
    clickLine(1);
    EXPECT_EQ(translation(0), "Дракон спит — Тёмный лес");

    // "Dragons" is the term inflected; its translation lacks the term: the check says so.
    typeTranslation(1, QStringLiteral(u"Ящеры"));
    clickLine(0);
    EXPECT_EQ(checkNames(1), QStringLiteral("glossary;"));
    clickLine(1);
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Dragons")});
    // From the list, Alt+N goes into the box and inserts at its end.
    press(Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(translationBox()->hasFocus());
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"ЯщерыЗмей"));
    translationBox()->selectAll();
    press(Qt::Key_2, Qt::AltModifier);
    type(QStringLiteral(u" летит"));
    clickLine(0);
    EXPECT_EQ(translation(1), "Змей летит");
    EXPECT_EQ(checkNames(1), QString());
}

TEST_F(GlossaryWindowTest, TheGlossaryTableEditsAndDeletesTerms) {
    std::string problem;
    TranslationMemory* memory = ProgramMemory::get(problem);
    ASSERT_NE(memory, nullptr) << problem;
    memory->glossary().add("Back", "Назад");
    memory->glossary().add("Sword", "Меч");
    const auto path = writeClass("Menu.class", {"Back", "Sword"});
    openClass(path);
    typeTranslation(0, QStringLiteral(u"Выход"));
    clickLine(1);
    EXPECT_EQ(checkNames(0), QStringLiteral("glossary;"));
    {
        ScopedDialogRunner runner([](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>("GlossaryTable");
            EXPECT_EQ(table->rowCount(), 2);
            EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Back"));
            table->item(0, 1)->setText(QStringLiteral(u"Назад | Выход"));
            table->setCurrentCell(1, 0);
            dialog.findChild<QPushButton*>("DeleteTerm")->click();
            return int(QDialog::Accepted);
        });
        window.findChild<QAction*>("Glossary1")->trigger();
    }
    EXPECT_EQ(memory->glossary().find("Back")->translations,
              (std::vector<std::string>{"Назад", "Выход"}));
    EXPECT_FALSE(memory->glossary().find("Sword"));
    EXPECT_EQ(checkNames(0), QString());
}

TEST_F(GlossaryWindowTest, TheGlossaryTableLeftAsItIsChangesNoTranslationHoldingABar) {
    std::string problem;
    TranslationMemory* memory = ProgramMemory::get(problem);
    ASSERT_NE(memory, nullptr) << problem;
    // As a TBX or CSV import may bring it: one agreed translation with a bar in it.
    memory->glossary().add("Sound", "Вкл|Выкл");
    const auto path = writeClass("Menu.class", {"Sound"});
    openClass(path);
    {
        // The table opened and accepted without an edit.
        ScopedDialogRunner runner([](QDialog&) { return int(QDialog::Accepted); });
        window.findChild<QAction*>("Glossary1")->trigger();
    }
    EXPECT_EQ(memory->glossary().find("Sound")->translations,
              (std::vector<std::string>{"Вкл|Выкл"}));
}

TEST_F(GlossaryWindowTest, DiffersOnPurposeLeavesALineOutOfTheConsistencyCheck) {
    const auto path = writeClass("Menu.class", {"Back", "Play", "Back"});
    openClass(path);
    typeTranslation(0, QStringLiteral(u"Назад"));
    typeTranslation(2, QStringLiteral(u"Выйти"));
    clickLine(1);
    EXPECT_EQ(checkNames(0), QStringLiteral("consistency;"));
    EXPECT_EQ(checkNames(2), QStringLiteral("consistency;"));
    clickLine(2);
    QAction* differs = window.findChild<QAction*>("DiffersOnPurpose1");
    differs->trigger();
    EXPECT_TRUE(differs->isChecked());
    EXPECT_EQ(checkNames(0), QString());
    window.Undo1Click();
    EXPECT_EQ(checkNames(0), QStringLiteral("consistency;"));
}

}  // namespace
}  // namespace lexorin::test
