// The file being translated, a lone class or a game's archive, as one list of units: each unit a
// class with its lines. A lone class is a game of one class. The two differ only in how the file
// is read and written and in the names of its side file's sections; the session and the command
// line reach the lines, the side file and the PO road through the units alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/game_archive.h"
#include "text/side_file.h"
#include "text/string_list.h"
#include "text/translated_class.h"
#include "translation/file_checks.h"
#include "translation/file_contexts.h"
#include "translation/file_fonts.h"
#include "translation/translation_unit.h"

namespace lexorin {

class ClassFile;
class OutputFile;
struct PoUnit;

/// What the open file is: a lone class, or a game's archive of classes.
enum class FileKind { Class, Archive };

/// Every unit's lines one after the other, as the window's list shows them. A line's position
/// here is its row in the list.
class FileLines {
  public:
    explicit FileLines(const UnitList& units) : units_(units) {}
    size_t count() const;
    bool empty() const { return count() == 0; }
    const std::string& text(size_t position) const;
    const data& record(size_t position) const;
    data& record(size_t position);
    /// The index of the unit holding line `position`, which must be inside the list.
    size_t unitIndexAt(size_t position) const;

  private:
    const UnitList& units_;
};

/// What became of one write of the file with its translations: the one report of a write,
/// whatever the file is. Positions are lines of the whole list; unitAt names their unit.
struct FileWrite {
    enum class Status {
        /// No target to write to: the class model reported it, nothing was stored or written.
        NotWritable,
        /// The file was not written; `message` says why (for a class, nothing: the caller names
        /// the target), and the target is as it was.
        Failed,
        Written,
    };
    Status status = Status::NotWritable;
    /// For an archive, why it was not written, or that its .jad was not; else none.
    std::optional<Problem> message;
    /// For a class not written, the system's reason when one is known (errno, see
    /// platform/error.h); else 0.
    int error = 0;
    /// Positions whose text to store the file now holds.
    std::vector<size_t> applied;
    /// Positions whose translations are too long for a class file, or that their resource cannot
    /// take; not stored.
    std::vector<size_t> refused;
    /// Why each refused line of a resource was refused.
    std::vector<ResourceRefusal> resourceRefusals;
    /// Applied lines whose translation went into an entry of its own.
    std::vector<MovedLine> moved;
    /// How many classes and resources hold translations written by this write.
    size_t translatedEntries = 0;
};

/// A class or archive read for translation, with its units.
class TranslationFile {
  public:
    /// Creates the file a class is saved into; none when the path cannot be written.
    using OutputFactory = std::function<std::unique_ptr<OutputFile>(const std::filesystem::path&)>;

    /// Reads the file at `path` once and tells from its name and bytes what it is (fileFormOf):
    /// a class, or an archive, with or without a stub before it, or a damaged one. A .jad is
    /// read as the archive it describes (findJadArchive). None when it cannot be read; `error`
    /// then says why for an archive or a .jad, and is empty for a class (the class model has
    /// reported why). `kept` says which class models an archive keeps.
    static std::unique_ptr<TranslationFile> open(const std::string& path,
                                                 std::optional<Problem>& error,
                                                 KeptModels kept = KeptModels::WithTexts);
    /// Opens the file as open() does, to be written with the translations of its side file:
    /// of an archive only the classes and resources the side file holds something for are read
    /// (see translation/partial_open.h), every other entry going out as stored.
    static std::unique_ptr<TranslationFile> openToWrite(const std::string& path,
                                                        std::optional<Problem>& error);
    ~TranslationFile();
    TranslationFile(const TranslationFile&) = delete;
    TranslationFile& operator=(const TranslationFile&) = delete;

    FileKind kind() const { return archive_ ? FileKind::Archive : FileKind::Class; }
    /// The file read: the archive a .jad names, else the path given.
    const std::string& path() const { return path_; }
    UnitView units() const { return viewOf(units_); }
    FileLines& lines() { return lines_; }
    const FileLines& lines() const { return lines_; }
    /// The unit that holds line `position`, which must be inside the list.
    const TranslationUnit& unitAt(size_t position) const {
        return *units_[lines_.unitIndexAt(position)];
    }
    TranslationUnit& unitAt(size_t position) { return *units_[lines_.unitIndexAt(position)]; }
    /// The archive read; none for a lone class.
    const GameArchive* archive() const { return archive_.get(); }
    GameArchive* archive() { return archive_.get(); }
    /// A lone class: its model and the bytes it was read from; none for an archive.
    const ClassFile* loneClass() const { return classFile_.get(); }
    const std::vector<uint8_t>& loneClassBytes() const { return classBytes_; }
    /// Where each line's text is used, worked out class by class when first asked.
    const FileContexts& contexts() const { return contexts_; }
    /// The checks of each line's translation, kept until told that a line changed.
    const FileChecks& checks() const { return checks_; }
    FileChecks& checks() { return checks_; }
    /// The game's fonts and which draws each line, found when first asked.
    const FileFonts& fonts() const { return fonts_; }
    /// Takes `settings` as the game's font section ([#font]), written with the side file from
    /// now on: another build's letter map and alphabets carried to this one, or the translator's
    /// own. The checks are worked out anew.
    void carryFontSettings(FontSettings settings);
    /// Line `position` drawn with `font` (a number or kPhoneFont); the choices are written with
    /// the side file from now on.
    void chooseFont(size_t position, size_t font);

    /// The class entries that did not load, each with its reason (UTF-8), in archive order; none
    /// for a lone class.
    struct NotLoaded {
        std::string entryName;
        Problem problem;
    };
    std::vector<NotLoaded> notLoaded() const;
    /// How many class entries the file holds: 1 for a lone class.
    size_t classCount() const;
    /// What the open found to say without failing: the .jad's phone's texts that disagree with
    /// the manifest's.
    const std::vector<Problem>& openNotes() const { return openNotes_; }
    /// The whole-list position of the phone's MIDlet-Name line, translating which makes the game
    /// a new one for a phone; none when the file offers none.
    std::optional<size_t> midletNamePosition() const;

    /// Whether any line has a translation, or a text a save wrote in place of its original.
    bool holdsTranslations() const;
    /// Fills the lines' translations from the side file at `path`, one section per unit; a file
    /// that cannot be used changes nothing (SideFileRead::problem).
    SideFileRead readSideFile(const std::string& path);
    /// Writes every unit's translations into its section of the side file at `path`; other
    /// sections stay as they were. With `beforeWrite`, as the first step of a save (see
    /// translation/safe_save.h): the `.w` keys name what the write is about to store, the `.v`
    /// keys what the file holds now. Throws lexorin::Error when it cannot be written.
    void writeSideFile(const std::string& path, bool beforeWrite = false);
    /// By whole-list position, the text a write would store in place of the line's original
    /// (what noteWritten would record once it is written, the letter map applied), empty where
    /// the file would hold the original.
    std::vector<std::string> pendingTexts();

    /// Each unit as the PO road sees it; `fileName` names a lone class.
    std::vector<PoUnit> poUnits(const std::string& fileName);

    /// Whether the file written to `target` carries a signature that a change breaks (the
    /// archive's own, or its .jad's).
    bool signedFor(const std::string& target) const;

    /// Writes the file with every non-empty translation stored in it to `target`: a class
    /// through `createOutput`, an archive through a replacing file followed by its .jad. The
    /// models stay as they were read, so every write starts from the originals; the lines are
    /// never changed (see noteWritten).
    FileWrite write(const std::string& target, SignatureHandling signature,
                    const OutputFactory& createOutput);

    /// Made only by open().
    struct Passkey {
        explicit Passkey() = default;
    };
    explicit TranslationFile(Passkey);

    /// After a write of the file that stored the lines at `applied`: each line's `written`
    /// says what the file now holds in place of its original (its stored translation), and is
    /// empty where the file holds the original.
    void noteWritten(const std::vector<size_t>& applied);

  private:
    /// pendingTexts, unit by unit.
    std::vector<std::vector<std::string>> pendingTextsByUnit();
    static std::unique_ptr<TranslationFile> openRead(const std::string& path,
                                                     std::optional<Problem>& error, KeptModels kept,
                                                     bool toWrite);
    void addUnit(std::unique_ptr<TranslationUnit> unit, std::string entryName,
                 std::string sectionName, uint64_t entryIndex, StringList& lines);
    /// Gives each unit of an archive its section's name, once.
    void nameSections() const;
    /// The unit of the archive's entry `entryIndex`; none when it has no lines.
    TranslationUnit* unitOfEntry(uint64_t entryIndex);

    std::string path_;
    /// A lone class's bytes, which its model reads where they are: declared first, so that they
    /// outlive it.
    std::vector<uint8_t> classBytes_;
    std::unique_ptr<ClassFile> classFile_;
    StringList classLines_;
    std::unique_ptr<GameArchive> archive_;
    UnitList units_;
    std::vector<Problem> openNotes_;
    mutable bool sectionsNamed_ = false;
    /// A font section taken from elsewhere, written with the side file.
    std::optional<FontSettings> carriedFonts_;
    /// Set once a line's font was chosen: the side file's choices are written anew.
    bool writesFontChoices_ = false;
    FileLines lines_{units_};
    FileContexts contexts_{units_};
    FileChecks checks_{units_};
    FileFonts fonts_{units_, contexts_};
};

}  // namespace lexorin
