// What the window keeps between runs (~/.config/Lexorin/Lexorin.conf): its place, its splitters,
// the division of the list's columns, the files opened last and the spelling language. One read
// gives every key, one write puts back those that changed, so that opening the same file again
// costs no write.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lexorin {

class WindowSettings {
  public:
    struct Values {
        QByteArray geometry;
        QByteArray listSplitter;
        QByteArray boxSplitter;
        /// Original's part of the room the class column leaves, 0.1 to 0.9.
        double originalShare = 0.5;
        /// The class column's width as the user set it; 0: by its content.
        int classWidth = 0;
        /// The latest first, at most kMaxRecentFiles.
        QStringList recentFiles;
        QString lastFolder;
        /// The chosen dictionary, empty for Off; none when never chosen.
        std::optional<QString> spellingLanguage;
        /// Save refuses while a translation would break the game.
        bool refuseBrokenSaves = false;
        /// How many times the preview draws the game's font, 1 to 4.
        int previewZoom = 1;

        bool operator==(const Values&) const = default;
    };

    static constexpr const char* kOrganization = "Lexorin";
    static constexpr const char* kApplication = "Lexorin";
    static constexpr int kMaxRecentFiles = 10;

    /// Every key as the settings hold it now, the defaults for those missing.
    WindowSettings();

    Values values;

    /// Writes each key whose value differs from what was read or last written.
    void write();

    /// Where the settings are kept: the user's own words are kept beside them.
    static QString folder();

  private:
    static Values read();

    Values written_;
};

}  // namespace lexorin
