/*
 * Builds what the pane tells about a line as one HTML string and turns clicks on its links back
 * into positions in the session's list. showLine reads the line's context from the session and
 * escapes locations, places, receivers and texts before they enter the markup. lineText writes
 * each neighbour as a link such as line:12, and the click handler set up in the constructor parses
 * that form again, so the two must change together. The pane itself keeps only the position shown;
 * contexts and texts are read from the session at each call.
 */
#include "gui/context_pane.h"

#include <QUrl>

#include "gui/string_list_delegate.h"
#include "gui/window_text.h"
#include "text/receiver_marks.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

// The links of the neighbours: "line:<position>".
const QString kLineScheme = QStringLiteral("line");
// How many characters of a neighbour's text the pane shows.
constexpr qsizetype kShownCharacters = 40;

// A receiver's mark in the interface's language.
QString markText(std::string_view mark) {
    // Marked here because tr() below gets a variable, from which the translation tools can collect
    // no text. The context has to stay "ContextPane", the class whose tr() looks the texts up.
    static const char* const kMarks[] = {
        QT_TRANSLATE_NOOP("ContextPane", "record store name"),
        QT_TRANSLATE_NOOP("ContextPane", "charset name"),
        QT_TRANSLATE_NOOP("ContextPane", "application property name"),
        QT_TRANSLATE_NOOP("ContextPane", "class name"),
        QT_TRANSLATE_NOOP("ContextPane", "resource path"),
    };
    for (const char* known : kMarks) {
        // A string_view against a C string compares the characters, not the pointers.
        if (mark == known)
            return ContextPane::tr(known);
    }
    // A mark the table lacks is shown untranslated. The size is passed along because a string_view
    // need not end in a zero byte.
    return QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
}

}  // namespace

ContextPane::ContextPane(const TranslationSession& session, QWidget* parent)
    : QTextBrowser(parent), session_(session) {
    setObjectName(QStringLiteral("ContextPane"));
    // Otherwise the browser would try to load a clicked link as a document of its own;
    // anchorClicked is emitted all the same.
    setOpenLinks(false);
    // Reached by a click; the Tab key still goes between the list and the translation box.
    setFocusPolicy(Qt::ClickFocus);
    setPlaceholderText(tr("Where the selected text is used"));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Stays false when the path is no number. The position is checked against the list as it
        // is at the click, not as it was when the link was made.
        bool number = false;
        const int position = link.path().toInt(&number);
        if (link.scheme() == kLineScheme && number && position >= 0 &&
            static_cast<size_t>(position) < session_.items().count())
            emit lineActivated(position);
    });
}

void ContextPane::showLine(int position) {
    const FileContexts* contexts = session_.contexts();
    // Missing contexts and a position past the end are treated like -1: the emptied document lets
    // the placeholder appear.
    if (position < 0 || !contexts || static_cast<size_t>(position) >= session_.items().count()) {
        shown_ = -1;
        clear();
        return;
    }
    shown_ = position;
    const auto line = static_cast<size_t>(position);
    const LineContext& context = contexts->of(line);
    QString html;
    if (!context.location.empty()) {
        // A resource's line: where it lies, and what in the game opens its entry.
        html = QStringLiteral("<p><b>") + QString::fromStdString(context.location).toHtmlEscaped() +
               QStringLiteral("</b></p>");
        QStringList places;
        // openedCharsets goes by the same index as openedIn but may be shorter or hold empty
        // texts; such a place is shown without a charset.
        for (size_t i = 0; i < context.openedIn.size(); ++i) {
            // Place and charset later go into one arg() call, which fills both markers in one
            // pass, so a "%2" inside a place's name stays as it is.
            QString place = QStringLiteral("<b>") +
                            QString::fromStdString(context.openedIn[i]).toHtmlEscaped() +
                            QStringLiteral("</b>");
            // The charset the game reads the entry with there, as the code names it.
            if (i < context.openedCharsets.size() && !context.openedCharsets[i].empty())
                place = tr("%1 charset %2")
                            .arg(place,
                                 QString::fromStdString(context.openedCharsets[i]).toHtmlEscaped());
            places << place;
        }
        html += places.isEmpty()
                    ? QStringLiteral("<p><i>") + tr("No method of the game opens this entry.") +
                          QStringLiteral("</i></p>")
                    : QStringLiteral("<p>") +
                          tr("Opened in %1").arg(places.join(QStringLiteral(", "))) +
                          QStringLiteral("</p>");
    } else if (context.uses.empty()) {
        html = QStringLiteral("<p><i>") + tr("No method of its class loads this text.") +
               QStringLiteral("</i></p>");
    }
    // Runs after either branch above, so a resource's line lists its uses too, if it has some.
    for (const LineUse& use : context.uses) {
        html += QStringLiteral("<p><b>") + QString::fromStdString(use.place).toHtmlEscaped() +
                QStringLiteral("</b>");
        if (!use.receiver.empty()) {
            // The call that takes the text, and what that makes it.
            html +=
                QStringLiteral(" \u2192 ") + QString::fromStdString(use.receiver).toHtmlEscaped();
            if (const std::string_view mark = markName(use.mark); !mark.empty())
                html += QStringLiteral(" <i>(") + markText(mark) + QStringLiteral(")</i>");
        }
        if (!use.before.empty() || !use.after.empty()) {
            html += QStringLiteral("<br>");
            QStringList texts;
            for (size_t neighbour : use.before)
                texts << lineText(neighbour, true);
            texts << QStringLiteral("<b>") + lineText(line, false) + QStringLiteral("</b>");
            for (size_t neighbour : use.after)
                texts << lineText(neighbour, true);
            html += texts.join(QStringLiteral(" &hellip; "));
        }
        html += QStringLiteral("</p>");
    }
    if (context.moreUses > 0)
        html += QStringLiteral("<p><i>") + tr("%1 more places").arg(context.moreUses) +
                QStringLiteral("</i></p>");
    setHtml(html);
}

// Marks, cuts, then escapes, in that order: a cut after escaping could split an entity such as
// &lt; and spoil the markup. The length counts the marks too, so a marked text of 41 characters
// keeps 40 and gets an ellipsis.
QString ContextPane::lineText(size_t position, bool link) const {
    QString text = StringListDelegate::markedText(fromTextLines(session_.items().text(position)));
    if (text.size() > kShownCharacters)
        text = text.left(kShownCharacters) + QChar(u'\u2026');
    // One text is never broken across two lines of the pane.
    QString shown = QStringLiteral("<span style='white-space:nowrap'>\u201C") +
                    text.toHtmlEscaped() + QStringLiteral("\u201D</span>");
    if (!link)
        return shown;
    const bool translated = !session_.items().record(position).translation.empty();
    const QString style =
        translated
            ? QStringLiteral(" style='color:%1'").arg(StringListDelegate::kTranslatedColour.name())
            : QString();
    // Style and text go in together in the last call. With a call of its own for each, a "%4"
    // within an inserted text could be taken for a marker.
    return QStringLiteral("<a href='%1:%2'%3>%4</a>")
        .arg(kLineScheme)
        .arg(position)
        .arg(style, shown);
}

}  // namespace lexorin
