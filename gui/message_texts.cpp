/*
 * Recognises English messages by their wording and rebuilds them in the interface's language.
 * translatedMessage cuts a message at its line breaks and gives each line to translatedLine, which
 * looks for a known system reason first, then for a whole message, then for a pattern, where the
 * first match wins. What a pattern captures passes through translatedListEnd and translatedReason
 * before filledIn sets it into the translated text. The English in the tables is both what is
 * recognised and the key of the translation, so a message reworded where it is written stays
 * English until its table entry follows.
 */
#include "gui/message_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include "gui/system_reasons.h"

namespace lexorin {

namespace {

// Looks `text` up in the context "Messages", the one the QT_TRANSLATE_NOOP marks in the tables
// name; under another context their translations would not be found. Qt gives `text` itself back
// when it has no translation, which translatedLine relies on.
QString translate(const char* text) {
    return QCoreApplication::translate("Messages", text);
}

// The messages and captions that are always the same text.
const char* const kWholeMessages[] = {
    QT_TRANSLATE_NOOP("Messages", "Error"),
    QT_TRANSLATE_NOOP("Messages", "Attention"),
    QT_TRANSLATE_NOOP("Messages", "Save"),
    QT_TRANSLATE_NOOP("Messages", "Save Russian Text?"),
    QT_TRANSLATE_NOOP("Messages", "Changed on Disk"),
    QT_TRANSLATE_NOOP("Messages", "Error while open file"),
    QT_TRANSLATE_NOOP("Messages", "Where is no strings in file"),
    QT_TRANSLATE_NOOP("Messages", "Not a Class File!"),
    QT_TRANSLATE_NOOP("Messages", "No input stream was provided."),
    QT_TRANSLATE_NOOP("Messages", "No output stream was provided."),
    QT_TRANSLATE_NOOP("Messages", "Inconsistent reference to Constant Pool."),
    QT_TRANSLATE_NOOP("Messages",
                      "This archive is signed. Translated classes break its signature, and phones "
                      "refuse a game whose signature fails. Remove the signature?"),
    QT_TRANSLATE_NOOP("Messages", "Probably not for translation: it looks like a resource path."),
    QT_TRANSLATE_NOOP("Messages", "Probably not for translation: it looks like a class name."),
    QT_TRANSLATE_NOOP("Messages", "Probably not for translation: it looks like a format pattern."),
    QT_TRANSLATE_NOOP("Messages",
                      "Probably not for translation: it lists a record's component names, which "
                      "its toString() needs as they are."),
};

// A message made of a fixed text around names and numbers: `pattern` finds it, `translation`
// (with %1, %2... for the pattern's groups in order) gives it in the interface's language.
struct PatternMessage {
    // Anchored with ^ and $ so that it has to fit the whole line; a message that only begins alike
    // is left for other patterns. Literal dots and brackets are escaped.
    const char* pattern;
    // The English source text, which is the key of the translation and not the translation itself.
    // Its highest %N must not exceed the number of groups in `pattern`, or that placeholder stays
    // visible.
    const char* translation;
};

// Tried from top to bottom, so a narrow pattern stands before a wider one that fits the same line:
// the link message must precede "Unable to write to (.+)", which would otherwise take "a.txt: it
// is a link to b.txt, which is not a side file" as one path and leave its end in English. Singular
// and plural are separate entries, since the number is part of the fixed wording in "1
// translation".
const PatternMessage kPatternMessages[] = {
    {R"re(^Saved (.+): 1 translation$)re",
     QT_TRANSLATE_NOOP("Messages", "Saved %1: 1 translation")},
    {R"re(^Saved (.+): (\d+) translations$)re",
     QT_TRANSLATE_NOOP("Messages", "Saved %1: %2 translations")},
    {R"re(^Saved (.+): 1 translation, (\d+) refused$)re",
     QT_TRANSLATE_NOOP("Messages", "Saved %1: 1 translation, %2 refused")},
    {R"re(^Saved (.+): (\d+) translations, (\d+) refused$)re",
     QT_TRANSLATE_NOOP("Messages", "Saved %1: %2 translations, %3 refused")},
    {R"re(^Unable to write to (.+): it is a link to (.+), which is not a side file$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "Unable to write to %1: it is a link to %2, which is not a "
                       "side file")},
    {R"re(^Unable to write to (.+)$)re", QT_TRANSLATE_NOOP("Messages", "Unable to write to %1")},
    {R"re(^Unable to read (.+)$)re", QT_TRANSLATE_NOOP("Messages", "Unable to read %1")},
    {R"re(^These translations are too long for a class file and were not saved, lines: (.+)\. Shorten them and save again\.$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "These translations are too long for a class file and were not saved, "
                       "lines: %1. Shorten them and save again.")},
    {R"re(^(\d+) of (\d+) classes did not load; they are not in the list and are saved unchanged:$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "%1 of %2 classes did not load; they are not in the list and are saved "
                       "unchanged:")},
    {R"re(^and (\d+) more$)re", QT_TRANSLATE_NOOP("Messages", "and %1 more")},
    {R"re(^(\d+) messages exported, (\d+) left out, (\d+) marked fuzzy$)re",
     QT_TRANSLATE_NOOP("Messages", "%1 messages exported, %2 left out, %3 marked fuzzy")},
    {R"re(^(\d+) imported, (\d+) unchanged, (\d+) not found, (\d+) fuzzy, (\d+) refused$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused")},
    {R"re(^Left out, a PO file cannot hold the original \(U\+0000 or a lone surrogate\): (.*)$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "Left out, a PO file cannot hold the original (U+0000 or a lone "
                       "surrogate): %1")},
    {R"re(^Marked fuzzy, the translation does not begin or end with a line break as the original does: (.*)$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "Marked fuzzy, the translation does not begin or end with a line break as "
                       "the original does: %1")},
    {R"re(^Refused, the translation is not valid UTF-8: (.*)$)re",
     QT_TRANSLATE_NOOP("Messages", "Refused, the translation is not valid UTF-8: %1")},
    {R"re(^(.+) was read as UTF-8; saving it writes Windows-1251$)re",
     QT_TRANSLATE_NOOP("Messages", "%1 was read as UTF-8; saving it writes Windows-1251")},
    {R"re(^Check Translations: no findings in (\d+) translated lines$)re",
     QT_TRANSLATE_NOOP("Messages", "Check Translations: no findings in %1 translated lines")},
    {R"re(^Check Translations: 1 finding in (\d+) of (\d+) translated lines$)re",
     QT_TRANSLATE_NOOP("Messages", "Check Translations: 1 finding in %1 of %2 translated lines")},
    {R"re(^Check Translations: (\d+) findings in (\d+) of (\d+) translated lines$)re",
     QT_TRANSLATE_NOOP("Messages", "Check Translations: %1 findings in %2 of %3 translated lines")},
    {R"re(^No archive found for (.+): MIDlet-Jar-URL "(.*)" names no file beside the \.jad; looked for (.+)\.$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "No archive found for %1: MIDlet-Jar-URL \"%2\" names no file beside the "
                       ".jad; looked for %3.")},
    {R"re(^No archive found for (.+): looked for (.+)\.$)re",
     QT_TRANSLATE_NOOP("Messages", "No archive found for %1: looked for %2.")},
    {R"re(^The archive is saved, but (.+) could not be written \((.+)\); its MIDlet-Jar-Size should be (\d+)$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "The archive is saved, but %1 could not be written (%2); its "
                       "MIDlet-Jar-Size should be %3")},
    {R"re(^(.+) cannot be used as a side file \((.+)\): it is not overwritten; move it aside$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "%1 cannot be used as a side file (%2): it is not overwritten; move it "
                       "aside")},
    {R"re(^(.+) was changed on disk by another program since it was opened\. Reload it\? Yes reloads it and keeps your translations of the lines whose originals are still there; No overwrites it with the file as this window has it; Cancel does neither\.$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "%1 was changed on disk by another program since it was opened. Reload "
                       "it? Yes reloads it and keeps your translations of the lines whose "
                       "originals are still there; No overwrites it with the file as this "
                       "window has it; Cancel does neither.")},
    {R"re(^(.+) was deleted by another program; Save writes it anew\.$)re",
     QT_TRANSLATE_NOOP("Messages", "%1 was deleted by another program; Save writes it anew.")},
    {R"re(^(.+) was changed by another program, and these lines were changed both there and here: (.+)\. Keep your translations\? Yes keeps yours, No takes theirs\.$)re",
     QT_TRANSLATE_NOOP("Messages",
                       "%1 was changed by another program, and these lines were changed both "
                       "there and here: %2. Keep your translations? Yes keeps yours, No takes "
                       "theirs.")},
    {R"re(^Took (\d+) translations from (.+), changed by another program$)re",
     QT_TRANSLATE_NOOP("Messages", "Took %1 translations from %2, changed by another program")},
    {R"re(^Reloaded (.+): (\d+) translated$)re",
     QT_TRANSLATE_NOOP("Messages", "Reloaded %1: %2 translated")},
    {R"re(^(.+): the PO file holds no messages; nothing was imported$)re",
     QT_TRANSLATE_NOOP("Messages", "%1: the PO file holds no messages; nothing was imported")},
};

// " and 3 more" at the end of a list of lines.
QString translatedListEnd(QString list) {
    // Static, so the expression is compiled once. It is anchored at the end only: a name with "and
    // 3 more" in its middle is not touched.
    static const QRegularExpression more(QStringLiteral(R"( and (\d+) more$)"));
    const QRegularExpressionMatch match = more.match(list);
    if (match.hasMatch()) {
        // For "3, 5, 9 and 4 more" the match starts at 7 and is 11 long, so "3, 5, 9" stays and
        // the rest becomes a blank and the translated "and 4 more". The key is the same text
        // kPatternMessages marks for translation.
        list.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral(" ") + translate("and %1 more").arg(match.captured(1)));
    }
    return list;
}

// `text` with each %1 to %9 replaced by its value, in one pass: a value holding "%2" stays as it
// is.
QString filledIn(const QString& text, const QStringList& values) {
    QString filled;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Only one digit is read, so "%10" is value 1 followed by a 0. The size check keeps a % at
        // the very end from reading past the text.
        if (text[at] == u'%' && at + 1 < text.size() && text[at + 1] >= u'1' &&
            text[at + 1] <= u'9') {
            // "%1" gives index 0. A placeholder with no value falls through and is copied as it
            // stands.
            const qsizetype index = text[at + 1].unicode() - u'1';
            if (index < values.size()) {
                filled += values[index];
                // Steps onto the digit; the loop's own step then passes it. With the values
                // "a%2.jar" and "3", "Saved %1: %2 translations" becomes "Saved a%2.jar: 3
                // translations", as inserted text is not scanned again.
                ++at;
                continue;
            }
        }
        filled += text[at];
    }
    return filled;
}

QString translatedLine(const QString& line) {
    // "Unable to write to <path>: <reason>": the message, then the system's reason, each
    // translated.
    QString head;
    QString reason;
    // Goes before the tables, because "Unable to write to (.+)" would also fit the line with its
    // reason and take both as the path. The head is then translated as a line of its own, by whole
    // text or by pattern.
    if (splitKnownReason(line, head, reason))
        return translatedLine(head) + QStringLiteral(": ") + reason;
    for (const char* whole : kWholeMessages) {
        if (line == QLatin1String(whole))
            return translate(whole);
    }
    for (const PatternMessage& message : kPatternMessages) {
        const QRegularExpression pattern(QString::fromUtf8(message.pattern));
        const QRegularExpressionMatch match = pattern.match(line);
        if (!match.hasMatch())
            continue;
        const QString shown = translate(message.translation);
        // Equal texts mean that Qt found no translation. The comparison reads the source as
        // Latin-1, so the English in the table has to stay plain ASCII.
        if (shown == QLatin1String(message.translation))
            return line;  // no translation: the message exactly as it was written
        QStringList values;
        // Group 0 is the whole match, so counting starts at 1 and group N lands where %N looks for
        // it. A translation may therefore put the values in another order.
        for (int group = 1; group <= pattern.captureCount(); ++group)
            values << translatedReason(translatedListEnd(match.captured(group)));
        return filledIn(shown, values);
    }
    return line;
}

}  // namespace

// Splitting keeps empty parts, so blank lines and a final line break survive the join. The
// patterns depend on the split too: their dot does not match a line break.
QString translatedMessage(const QString& message) {
    // Messages of several lines (the classes that did not load, a PO summary's details) are
    // translated line by line; the names on them stay.
    QStringList lines = message.split(u'\n');
    for (QString& line : lines)
        line = translatedLine(line);
    return lines.join(u'\n');
}

}  // namespace lexorin
