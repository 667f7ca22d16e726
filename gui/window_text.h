// The one place where texts cross between the window (QString) and the session (line texts, in
// the class's own UTF-8; messages in standard UTF-8, which reads the same way).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lexorin {

/// A line text or message as the window shows it: every character, a lone surrogate or a byte
/// that is no UTF-8 shown as U+FFFD so it stays visible.
QString fromText(std::string_view text);
/// A text of the window as a line text, every character kept.
std::string toText(const QString& text);

/// A text for a text box: its CR LF line breaks as the box's own line breaks.
QString fromTextLines(std::string_view text);
/// The text of a text box with CR LF line breaks, as a memo keeps them.
std::string toTextLines(const QString& text);

/// A path's bytes as the window shows them.
QString fromPath(std::string_view path);
/// The file system's bytes of a path the window chose.
std::string toPath(const QString& path);

}  // namespace lexorin
