/*
 * Lays out a row of two text fields, two options and three buttons, and turns clicks and keys into
 * signals for its owner. On replaceRequested or replaceAllRequested the owner can read findText,
 * replacement and options, which come straight from the widgets. The close button and Escape both
 * hide the bar first and then emit closed. Hiding clears nothing, so the next showForFind brings
 * back the last texts and options.
 */
#include "gui/replace_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace lexorin {

ReplaceBar::ReplaceBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReplaceBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    findEdit_ = new QLineEdit;
    findEdit_->setObjectName(QStringLiteral("ReplaceFindEdit"));
    findEdit_->setPlaceholderText(tr("Find in translations"));
    replaceEdit_ = new QLineEdit;
    replaceEdit_->setObjectName(QStringLiteral("ReplaceWithEdit"));
    replaceEdit_->setPlaceholderText(tr("Replace with"));
    matchCase_ = new QCheckBox(tr("Match &case"));
    matchCase_->setObjectName(QStringLiteral("MatchCaseBox"));
    wholeWords_ = new QCheckBox(tr("&Whole words"));
    wholeWords_->setObjectName(QStringLiteral("WholeWordsBox"));
    replace_ = new QPushButton(tr("Re&place"));
    replace_->setObjectName(QStringLiteral("ReplaceButton"));
    replace_->setToolTip(
        tr("Replaces in the selected line's translation, then goes to the next "
           "line shown whose translation holds the text"));
    replaceAll_ = new QPushButton(tr("Replace &All"));
    replaceAll_->setObjectName(QStringLiteral("ReplaceAllButton"));
    replaceAll_->setToolTip(tr("Replaces in the translations of every line the filter shows"));
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("ReplaceCloseButton"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setToolTip(tr("Close (Escape)"));

    // The letters after the ampersands in this bar differ from one another, so each Alt key has
    // one target. A label cannot take typing, so its key moves the focus to its buddy field.
    auto* findLabel = new QLabel(tr("&Find:"));
    findLabel->setBuddy(findEdit_);
    auto* replaceLabel = new QLabel(tr("R&eplace with:"));
    replaceLabel->setBuddy(replaceEdit_);
    layout->addWidget(findLabel);
    layout->addWidget(findEdit_, 1);
    layout->addWidget(replaceLabel);
    layout->addWidget(replaceEdit_, 1);
    layout->addWidget(matchCase_);
    layout->addWidget(wholeWords_);
    layout->addWidget(replace_);
    layout->addWidget(replaceAll_);
    layout->addWidget(close);

    connect(replace_, &QPushButton::clicked, this, &ReplaceBar::replaceRequested);
    connect(replaceAll_, &QPushButton::clicked, this, &ReplaceBar::replaceAllRequested);
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    // Return in either field replaces once, as the button does.
    for (QLineEdit* edit : {findEdit_, replaceEdit_})
        connect(edit, &QLineEdit::returnPressed, this, &ReplaceBar::replaceRequested);
    // Has to come after the addWidget calls: they make the widgets children of the bar, and
    // findChildren would miss them before that. Key presses go to the child with the focus, hence
    // a filter on each.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QString ReplaceBar::findText() const {
    return findEdit_->text();
}

QString ReplaceBar::replacement() const {
    return replaceEdit_->text();
}

ReplaceOptions ReplaceBar::options() const {
    // Given by position, match case first; both are bool, so a swap would still compile.
    return {matchCase_->isChecked(), wholeWords_->isChecked()};
}

void ReplaceBar::showForFind() {
    // Shown before the focus is set, since a hidden widget cannot take it at once.
    show();
    findEdit_->setFocus(Qt::ShortcutFocusReason);
    findEdit_->selectAll();
}

bool ReplaceBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        emit closed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lexorin
