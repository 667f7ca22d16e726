/*
 * Converts texts between Qt's strings and the bytes used outside the window: Windows-1251 by way
 * of UTF-16 for texts, and QFile's own name conversion for paths.
 */
#include "gui/ansi_text.h"

#include <QByteArray>
#include <QFile>

#include "platform/ansi_code_page.h"

namespace lexorin {

QString fromAnsi(std::string_view ansi) {
    const std::u16string text = ansiToUtf16(ansi);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toAnsi(const QString& text) {
    return utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<size_t>(text.size())));
}

QString fromAnsiLines(std::string_view ansi) {
    QString text = fromAnsi(ansi);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string toAnsiLines(const QString& text) {
    QString lines = text;
    // Pairs are reduced to LF first; otherwise the next step would turn the CR LF of a pasted text
    // into CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toAnsi(lines);
}

QString fromPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace lexorin
