/*
 * Loads the window's remembered state from QSettings into one plain struct and stores back the
 * differences. The struct is held twice: a public copy that callers edit, and a private snapshot
 * of what was last read or written. Edits do not reach the settings until write() compares the
 * two, key by key, and then brings the snapshot level.
 */
#include "gui/window_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace lexorin {

namespace {

QSettings settings() {
    return QSettings(QString::fromLatin1(WindowSettings::kOrganization),
                     QString::fromLatin1(WindowSettings::kApplication));
}

// These strings are the stored format: renaming one makes read() miss the value already saved and
// use the default.
const QString kGeometry = QStringLiteral("window/geometry");
const QString kListSplitter = QStringLiteral("window/listSplitter");
const QString kBoxSplitter = QStringLiteral("window/boxSplitter");
const QString kOriginalShare = QStringLiteral("list/originalShare");
const QString kClassWidth = QStringLiteral("list/classWidth");
const QString kRecentFiles = QStringLiteral("files/recent");
const QString kLastFolder = QStringLiteral("files/lastFolder");
const QString kSpellingLanguage = QStringLiteral("spelling/language");
const QString kRefuseBrokenSaves = QStringLiteral("saving/refuseBroken");
const QString kPreviewZoom = QStringLiteral("preview/zoom");

}  // namespace

// The member values has to be declared before written_, since members are initialised in
// declaration order and the snapshot copies it.
WindowSettings::WindowSettings() : values(read()), written_(values) {}

WindowSettings::Values WindowSettings::read() {
    const QSettings stored = settings();
    Values read;
    read.geometry = stored.value(kGeometry).toByteArray();
    read.listSplitter = stored.value(kListSplitter).toByteArray();
    read.boxSplitter = stored.value(kBoxSplitter).toByteArray();
    // A stored 0.95 becomes 0.9. The snapshot holds the clamped number too, so the stored one
    // stays until the value changes.
    read.originalShare =
        std::clamp(stored.value(kOriginalShare, read.originalShare).toDouble(), 0.1, 0.9);
    read.classWidth = std::max(0, stored.value(kClassWidth, 0).toInt());
    read.recentFiles = stored.value(kRecentFiles).toStringList();
    // Empty names go before the cut, so they do not use up any of the ten places.
    read.recentFiles.removeAll(QString());
    read.recentFiles = read.recentFiles.mid(0, kMaxRecentFiles);
    read.lastFolder = stored.value(kLastFolder).toString();
    read.refuseBrokenSaves = stored.value(kRefuseBrokenSaves, false).toBool();
    read.previewZoom = std::clamp(stored.value(kPreviewZoom, 1).toInt(), 1, 4);
    // A missing key must stay distinct from a stored empty string, which means Off.
    const QVariant language = stored.value(kSpellingLanguage);
    if (language.isValid())
        read.spellingLanguage = language.toString();
    return read;
}

void WindowSettings::write() {
    if (values == written_)
        return;
    QSettings stored = settings();
    const auto put = [&](const QString& key, const auto& now, const auto& before) {
        if (now != before)
            stored.setValue(key, now);
    };
    put(kGeometry, values.geometry, written_.geometry);
    put(kListSplitter, values.listSplitter, written_.listSplitter);
    put(kBoxSplitter, values.boxSplitter, written_.boxSplitter);
    put(kOriginalShare, values.originalShare, written_.originalShare);
    put(kClassWidth, values.classWidth, written_.classWidth);
    put(kRecentFiles, values.recentFiles, written_.recentFiles);
    put(kLastFolder, values.lastFolder, written_.lastFolder);
    put(kRefuseBrokenSaves, values.refuseBrokenSaves, written_.refuseBrokenSaves);
    put(kPreviewZoom, values.previewZoom, written_.previewZoom);
    // An optional without a value removes the key, so the next read() again finds no choice rather
    // than Off.
    if (values.spellingLanguage != written_.spellingLanguage) {
        if (values.spellingLanguage)
            stored.setValue(kSpellingLanguage, *values.spellingLanguage);
        else
            stored.remove(kSpellingLanguage);
    }
    written_ = values;
}

QString WindowSettings::folder() {
    return QFileInfo(settings().fileName()).absolutePath();
}

}  // namespace lexorin
