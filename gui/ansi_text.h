// The one place where texts cross between the window (Unicode) and the session (Windows-1251).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lexorin {

/// A Windows-1251 text as the window shows it.
QString fromAnsi(std::string_view ansi);
/// A text of the window in Windows-1251; characters the code page lacks become "?".
std::string toAnsi(const QString& text);

/// A text for a text box: its CR LF line breaks as the box's own line breaks.
QString fromAnsiLines(std::string_view ansi);
/// The text of a text box with CR LF line breaks, as a memo keeps them.
std::string toAnsiLines(const QString& text);

/// A path's bytes as the window shows them.
QString fromPath(std::string_view path);
/// The file system's bytes of a path the window chose.
std::string toPath(const QString& path);

}  // namespace lexorin
