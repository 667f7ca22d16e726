// The session's and the model's messages in the interface's language. They are written in
// English below the window (no Qt there); the window translates the described ones as it shows
// them, whole texts and the known patterns with their names and numbers kept. Anything else
// (a reason the class model or the archive reader gives) shows as it is.
#pragma once

#include <QString>

namespace lexorin {

/// `message` as the interface shows it: the translation of a known message or caption, else
/// the message itself.
QString translatedMessage(const QString& message);

}  // namespace lexorin
