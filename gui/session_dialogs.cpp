/*
 * Builds the modal boxes and file dialogs, runs each through runDialog and turns the result into
 * an answer or an absolute path; an empty optional means the user cancelled. An open ties several
 * calls together through shared state. An OpenReport clears the chosen path and registers itself,
 * chooseOpenFile records the path, and messages shown meanwhile leave their problem in the report.
 * A failure box shown while that report still lives can then add the file and the reason as its
 * details.
 */
#include "gui/session_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <utility>

#include "gui/dialogs.h"
#include "gui/problem_texts.h"
#include "gui/recent_files.h"
#include "gui/window_text.h"

namespace lexorin {

namespace {

const QString kTitle = QStringLiteral("Lexorin");
}  // namespace

SessionDialogs::SessionDialogs(QWidget* owner, const TranslationSession& session,
                               const RecentFiles& recentFiles)
    : owner_(owner), session_(session), recentFiles_(recentFiles) {}

// The answer comes from the button clicked, not from the dialog's result code. Whatever is neither
// Yes nor No, including no standard button at all, counts as Cancel, so an unclear outcome never
// passes for consent.
Answer SessionDialogs::askYesNoCancel(const Problem& text, const Problem& caption) {
    QMessageBox box(QMessageBox::Question, problemText(caption), problemText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner_);
    // Plain text keeps Qt from guessing at rich text: a name such as <init> in a message stays
    // visible instead of being taken as a tag.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);  // closing the box answers Cancel
    runDialog(box);
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

void SessionDialogs::showMessageBox(const Problem& text, const Problem& caption, MessageIcon icon) {
    QMessageBox box(messageBoxIcon(icon), problemText(caption), problemText(text), QMessageBox::Ok,
                    owner_);
    box.setTextFormat(Qt::PlainText);
    // Empty for everything but a failed open, and then no details button appears.
    const QString detail = openFailureDetail(text);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    runDialog(box);
}

// Needs both a live report and a chosen path, so the same problem shown outside an open gets no
// details. NoStrings gives the file alone, since its text is already the reason. ErrorWhileOpen
// gives two lines, "File: ..." and "Reason: ...", with a general reason when no message came
// through the report.
QString SessionDialogs::openFailureDetail(const Problem& text) const {
    if (!report_ || !chosenOpen_)
        return {};
    const QString file = tr("File: %1").arg(fromPath(*chosenOpen_));
    if (text.id == ProblemId::NoStrings)
        return file;
    if (text.id != ProblemId::ErrorWhileOpen)
        return {};
    const QString reason = report_->reason_ ? problemText(*report_->reason_)
                                            : tr("it reads neither as a class nor as an archive");
    return file + u'\n' + tr("Reason: %1").arg(reason);
}

// The member order matters: next_ must take the current message service before scope_ is built on
// this object, or messages would be forwarded back to the report itself. Dropping the old path
// keeps a previous open's file out of this one's failure.
SessionDialogs::OpenReport::OpenReport(SessionDialogs& dialogs)
    : dialogs_(dialogs), next_(messageService()), scope_(*this) {
    dialogs_.chosenOpen_.reset();
    dialogs_.report_ = this;
}

// After this the dialogs hold no pointer to the report. There is one such pointer, not a stack, so
// reports must not be nested.
SessionDialogs::OpenReport::~OpenReport() {
    dialogs_.report_ = nullptr;
}

// Each message replaces the one before, so the reason given is the last problem reported. It is
// forwarded in any case.
void SessionDialogs::OpenReport::show(const Message& message) {
    reason_ = message.problem;
    next_.show(message);
}

// The exchange empties the pending path as it is used, so it answers one open and the next shows
// the dialog again. A cancelled dialog leaves chosenOpen_ empty.
std::optional<std::string> SessionDialogs::chooseOpenFile() {
    std::optional<std::string> chosen = pendingOpenPath_
                                            ? std::exchange(pendingOpenPath_, std::nullopt)
                                            : chooseFile(false, FileKind::Class);
    chosenOpen_ = chosen;
    return chosen;
}

std::optional<std::string> SessionDialogs::chooseSaveFile(FileKind kind) {
    return chooseFile(true, kind);
}

// The kind matters only when saving; opening offers classes, archives and descriptors together.
std::optional<std::string> SessionDialogs::chooseFile(bool save, FileKind kind) {
    const QString classFilter = tr("Class files (*.class)");
    const QString archiveFilter = tr("Java archives (*.jar)");
    QFileDialog dialog(owner_);
    dialog.setObjectName(save ? QStringLiteral("sd1") : QStringLiteral("od1"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name is taken even when no such file exists; the open then reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!save) {
        dialog.setNameFilters({tr("Classes and archives (*.class *.jar *.jad)"), classFilter,
                               archiveFilter, tr("Game descriptors (*.jad)")});
    } else if (kind == FileKind::Archive) {
        dialog.setNameFilter(archiveFilter);
        // Added only to a name typed without a suffix: "game" becomes "game.jar", while "game.jar"
        // stays as it is.
        dialog.setDefaultSuffix(QStringLiteral("jar"));
    } else {
        dialog.setNameFilter(classFilter);
        dialog.setDefaultSuffix(QStringLiteral("class"));
    }
    // The dialog returns an existing file's path without asking about replacing it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The starting place is the first that applies: the open file itself when saving, the last
    // folder if it still exists, then the folder of the session's file. With none of them Qt's own
    // default stands.
    const QString& lastFolder = recentFiles_.lastFolder();
    if (save && session_.opened()) {
        // The file's own name, in its folder, to keep or change.
        dialog.selectFile(QFileInfo(fromPath(session_.fileName())).absoluteFilePath());
    } else if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()) {
        dialog.setDirectory(lastFolder);
    } else if (!session_.fileName().empty()) {
        dialog.setDirectory(QFileInfo(fromPath(session_.fileName())).absolutePath());
    }
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return toPath(QFileInfo(files.first()).absoluteFilePath());
}

// An export may name a new file, and "texts" becomes "texts.po"; an import accepts existing files
// only. The suggested name is preselected in both directions.
std::optional<std::string> SessionDialogs::choosePoFile(PoDirection direction,
                                                        const std::string& suggested) {
    const bool save = direction == PoDirection::Export;
    QFileDialog dialog(owner_);
    dialog.setObjectName(save ? QStringLiteral("poSave") : QStringLiteral("poOpen"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("PO files (*.po)"));
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("po"));
    dialog.selectFile(fromPath(suggested));
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return toPath(QFileInfo(files.first()).absoluteFilePath());
}

// The details go one to a line, each line ended: "a" and "b" give "a\nb\n". With no details the
// box has only its summary.
void SessionDialogs::showPoSummary(const Problem& summary, const std::vector<Problem>& details) {
    QMessageBox box(QMessageBox::Information, kTitle, problemText(summary), QMessageBox::Ok,
                    owner_);
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) {
        QStringList lines;
        for (const Problem& detail : details)
            lines << problemText(detail);
        box.setDetailedText(lines.join(u'\n') + u'\n');
    }
    runDialog(box);
}

}  // namespace lexorin
