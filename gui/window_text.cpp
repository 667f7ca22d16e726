/*
 * Carries texts and paths between Qt strings and byte strings, in pairs of opposite functions; the
 * pair for text boxes adds only the change of line breaks to the plain pair.
 */
#include "gui/window_text.h"

#include <QByteArray>
#include <QFile>

#include "text/line_text.h"

namespace lexorin {

QString fromText(std::string_view text) {
    std::u16string units = utf16FromLineText(text);
    for (size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Steps over the low half of the pair, which the next turn would otherwise take for a
            // lone surrogate and replace.
            ++i;
        } else if (high || low) {
            units[i] = 0xFFFD;
        }
    }
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string toText(const QString& text) {
    return lineTextFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<size_t>(text.size())));
}

QString fromTextLines(std::string_view text) {
    QString lines = fromText(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

std::string toTextLines(const QString& text) {
    QString lines = text;
    // Folds existing pairs first, since the next step puts a CR before each LF: "a\r\nb" would
    // otherwise become "a\r\r\nb".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toText(lines);
}

QString fromPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace lexorin
