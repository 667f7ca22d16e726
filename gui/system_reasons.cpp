/*
 * Translates a failure reason by finding it in a fixed table of English strings. The macro only
 * marks each literal for Qt's translation tools and leaves it English in the array; the lookup
 * itself happens at each call, under the same context name. A new reason therefore needs an entry
 * in the table, worded exactly as it arrives, as well as a translation.
 */
#include "gui/system_reasons.h"

#include <QCoreApplication>

namespace lexorin {

namespace {

// The system's reasons a translator meets when saving, as glibc words them in English, and the
// reasons of our own (platform/error.h).
const char* const kReasons[] = {
    QT_TRANSLATE_NOOP("SystemReasons", "No space left on device"),
    QT_TRANSLATE_NOOP("SystemReasons", "Read-only file system"),
    QT_TRANSLATE_NOOP("SystemReasons", "Permission denied"),
    QT_TRANSLATE_NOOP("SystemReasons", "Operation not permitted"),
    QT_TRANSLATE_NOOP("SystemReasons", "No such file or directory"),
    QT_TRANSLATE_NOOP("SystemReasons", "Is a directory"),
    QT_TRANSLATE_NOOP("SystemReasons", "Not a directory"),
    QT_TRANSLATE_NOOP("SystemReasons", "File too large"),
    QT_TRANSLATE_NOOP("SystemReasons", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("SystemReasons", "Input/output error"),
    QT_TRANSLATE_NOOP("SystemReasons", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("SystemReasons", "File name too long"),
    QT_TRANSLATE_NOOP("SystemReasons", "Text file busy"),
    QT_TRANSLATE_NOOP("SystemReasons", "Device or resource busy"),
    QT_TRANSLATE_NOOP("SystemReasons", "Too many open files"),
    QT_TRANSLATE_NOOP("SystemReasons", "Not a regular file"),
    QT_TRANSLATE_NOOP("SystemReasons", "Not a text file"),
};

}  // namespace

QString translatedReason(const QString& reason) {
    for (const char* known : kReasons) {
        // The whole string is compared, case included: "Permission denied" is found, "permission
        // denied" is not.
        if (reason == QLatin1String(known))
            return QCoreApplication::translate("SystemReasons", known);
    }
    return reason;
}

}  // namespace lexorin
