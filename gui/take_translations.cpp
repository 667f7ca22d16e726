/*
 * Runs the menu action that fills the open file's untranslated lines from another build, then
 * shows the outcome. Triggering the action asks for a file, hands its path to the session inside
 * the window's command wrapper, and passes the resulting report to a dialog. That dialog takes
 * what it needs from the report while being constructed and keeps no reference to it. Cancelling,
 * or a command that yields no report, ends the flow early.
 */
#include "gui/take_translations.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "gui/dialogs.h"
#include "gui/problem_texts.h"
#include "gui/string_list_delegate.h"
#include "gui/window_text.h"
#include "translation/translation_session.h"

namespace lexorin {

MigrationDialog::MigrationDialog(const MigrationReport& report, const QString& from,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MigrationDialog"));
    setWindowTitle(tr("Translations Taken"));
    auto* layout = new QVBoxLayout(this);
    auto* source = new QLabel(tr("From %1:").arg(from), this);
    // The file name is shown literally; under QLabel's automatic format a name that looks like
    // HTML could be rendered as rich text.
    source->setTextFormat(Qt::PlainText);
    layout->addWidget(source);
    summary_ = new QLabel(problemText(summaryLine(report)), this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    if (report.toReview > 0) {
        auto* review = new QLabel(tr("Lines to review are marked; Ctrl+Enter goes to each."), this);
        review->setWordWrap(true);
        layout->addWidget(review);
    }

    lines_ = new QTreeWidget(this);
    lines_->setObjectName(QStringLiteral("lines"));
    lines_->setRootIsDecorated(false);
    lines_->setHeaderLabels({tr("Line"), tr("Entry"), tr("Position"), tr("Original")});
    auto add = [this](const QString& kind, const std::vector<MigrationLine>& lines) {
        for (const MigrationLine& line : lines) {
            // Constructing the item with the tree as its parent appends it and gives the tree
            // ownership. The last column shows the marked form, its tooltip the text without that
            // marking.
            auto* item = new QTreeWidgetItem(
                lines_, {kind, fromText(line.entry), QString::number(line.position),
                         StringListDelegate::markedText(fromText(line.text))});
            item->setToolTip(3, fromText(line.text));
        }
    };
    add(tr("Ambiguous, left untranslated"), report.ambiguous);
    add(tr("New"), report.added);
    add(tr("Gone"), report.gone);
    // An empty tree stays out of the layout but remains a child of the dialog, so lines() still
    // returns a valid pointer.
    if (lines_->topLevelItemCount() == 0) {
        lines_->hide();
    } else {
        for (int column = 0; column < 3; ++column)
            lines_->resizeColumnToContents(column);
        layout->addWidget(lines_, 1);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog is not shown yet, so isVisible() would be false either way; isHidden() detects
    // the explicit hide() above.
    resize(lines_->isHidden() ? QSize(460, 140) : QSize(720, 420));
}

TakeTranslations::TakeTranslations(TranslationSession& session, Window window, QWidget* parent)
    : QObject(parent), session_(session), window_(std::move(window)), parent_(parent) {
    action_ = new QAction(tr("Take Translations &From..."), this);
    // The screenshot tool finds the action by this object name, so the two must change together.
    action_->setObjectName(QStringLiteral("TakeTranslations1"));
    action_->setToolTip(
        tr("Give the open file's untranslated lines the translations of another "
           "build of the game"));
    connect(action_, &QAction::triggered, this, &TakeTranslations::takeTranslations);
}

void TakeTranslations::takeTranslations() {
    if (!session_.opened())
        return;
    QFileDialog dialog(parent_, tr("Take Translations From"));
    dialog.setObjectName(QStringLiteral("td1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("Classes and archives (*.class *.jar *.jad)"),
                           tr("Class files (*.class)"), tr("Java archives (*.jar)"),
                           tr("Game descriptors (*.jad)")});
    const QString folder = window_.startFolder();
    // A start folder that no longer exists is ignored, leaving the dialog's own default.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    std::optional<MigrationReport> report;
    // The wrapper returns nothing, so the result comes back through the captured report. The
    // lambda refers to locals, so it has to run before runCommand returns.
    window_.runCommand([&] { report = session_.takeTranslationsFrom(toPath(chosen)); });
    if (!report)
        return;
    MigrationDialog shown(*report, QFileInfo(chosen).fileName(), parent_);
    runDialog(shown);
}

}  // namespace lexorin
