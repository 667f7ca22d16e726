// The reasons the system and the save give for a file that cannot be read or written ("No space
// left on device"), in the interface's language. Below the window they are English (the system's
// own words whatever the locale); the window shows the common ones translated.
#pragma once

#include <QString>

namespace lexorin {

/// The translation of `reason` when it is one of the known reasons, else `reason` itself.
QString translatedReason(const QString& reason);

}  // namespace lexorin
