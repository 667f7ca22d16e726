// The work on one class or one game's archive at a time: open, translate, keep the side file,
// save, close. Toolkit-free: the window is reached only through WindowOperations.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_service.h"
#include "platform/output_file.h"
#include "text/shared_lines.h"
#include "text/string_list.h"
#include "text/translated_class.h"
#include "text/translation_checks.h"
#include "text/translation_length.h"
#include "translation/disk_changes.h"
#include "translation/migration.h"
#include "translation/text_replace.h"
#include "translation/translation_file.h"
#include "translation/translation_history.h"

namespace lexorin {

class ClassFile;
class TermMatcher;
class TranslationMemory;
class Utf8CpInfo;
struct MemoryFill;

enum class Answer { Yes, No, Cancel };

/// Which way translations go through a PO file.
enum class PoDirection { Export, Import };

/// The modal interactions the session needs of its window. Messages are problems (the window
/// shows them in its language), line texts in the class's own form (text/line_text.h); paths are
/// the file system's own bytes.
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;
    /// Question icon, buttons Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(const Problem& text, const Problem& caption) = 0;
    /// One OK button with the given icon (information or error).
    virtual void showMessageBox(const Problem& text, const Problem& caption, MessageIcon icon) = 0;
    /// The open dialog, for classes and archives: a full path, or none when cancelled.
    virtual std::optional<std::string> chooseOpenFile() = 0;
    /// The save dialog for a file of `kind` (its filter first, default extension "class" or
    /// "jar", no overwrite prompt): a path, or none.
    virtual std::optional<std::string> chooseSaveFile(FileKind kind) = 0;
    /// The dialog choosing the PO file to write (Export, asking before it replaces a file) or to
    /// read (Import), opened at `suggested`: a full path, or none when cancelled.
    virtual std::optional<std::string> choosePoFile(PoDirection direction,
                                                    const std::string& suggested) = 0;
    /// What an export or import did: one summary line and, when lines need the user's
    /// attention, details naming them (empty otherwise).
    virtual void showPoSummary(const Problem& summary, const std::vector<Problem>& details) = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    /// Enables or disables the list and the translation box together.
    virtual void setEditingEnabled(bool enabled) = 0;
    /// Redraws every line of the list.
    virtual void repaintList() = 0;
    /// Says in the status bar what a command did, such as what a save wrote.
    virtual void showStatus(const Problem& text) = 0;
    /// Selects line `position` of the list and brings it into view, showing it first when a
    /// filter hides it.
    virtual void selectLine(size_t position) = 0;
};

/// The work on one file at a time, a lone class or a game's archive of classes: open, translate,
/// keep the side file, save, close. The file's classes are units of one list (TranslationFile).
class TranslationSession {
  public:
    /// Creates the file a class is saved into; none when the path cannot be written.
    using OutputFactory = TranslationFile::OutputFactory;

    /// `createOutput` replaces the saved class only once it is written whole; tests pass another.
    explicit TranslationSession(WindowOperations& window,
                                OutputFactory createOutput = createReplacingFile);
    ~TranslationSession();
    TranslationSession(const TranslationSession&) = delete;
    TranslationSession& operator=(const TranslationSession&) = delete;

    // The commands of the File menu.
    /// Asks about unsaved translations first; the open class is closed only once another file
    /// was chosen, so cancelling the open dialog keeps it as it was. A `.jad` chosen opens the
    /// archive it describes beside it (findJadArchive); when there is none the user is told
    /// what was looked for and the open file stays open.
    void open();
    /// Save and Save As store the translations only once the target is known to be writable,
    /// and replace the target only with a whole class or archive; on any failure the user is
    /// told and the lines, `fileName`, the title and `modified` stay as they were. A signed
    /// archive is saved only once the user chose what becomes of its signature (not asked
    /// again once it was left out). The lines keep their originals and translations: only the file
    /// on disk holds the translations, and the side file beside it (written too) remembers the
    /// originals.
    void save();
    void saveAs();
    void saveRussianText();
    void close() { closeClass(); }
    /// Writes every line with its translation, typed or from the side file, to a PO file the
    /// user chooses, then shows the summary. Throws lexorin::Error when the file cannot be
    /// written; it then stays as it was.
    void exportPo();
    /// Stores the translations of a PO file the user chooses into the lines as typing them would
    /// (`modified` set when one changed), then shows the summary. Throws lexorin::Error when the
    /// file cannot be read; the lines then stay as they were.
    void importPo();
    /// File, Take Translations From: gives the open file's untranslated lines the translations of
    /// another build of the game at `path` (a class, an archive or a .jad, read with its side
    /// file; see migrateTranslations), as one step to undo. What it did, for the window to show;
    /// none when no file is open or `path` did not load (the user has been told).
    std::optional<MigrationReport> takeTranslationsFrom(const std::string& path);
    /// The window's close query: whether the window may close.
    bool canClose() { return closeClass(); }

    /// Closes the open class, asking first when translations changed. False when the user
    /// cancelled. Throws lexorin::Error when the side file cannot be written.
    bool closeClass();
    /// Writes the side file of the open class or archive (one section per class); nothing when
    /// none is open.
    void saveTranslations();
    void loadTranslations();

    /// Stores the text typed for `position` as leaving the translation box does: one step to
    /// undo when it differs from the line's translation, which then needs no review. Nothing
    /// while no class is open or for a position outside the list.
    void storeTranslation(size_t position, std::string text);

    /// Sets or clears whether line `position`'s translation needs review: one step to undo, a
    /// change to save like any other. False, with nothing done, for a line without a
    /// translation (only a translated line can need review), one that already has that flag,
    /// one outside the list, or while no file is open.
    bool setNeedsReview(size_t position, bool needsReview);
    /// Edit, Needs Review: the flag of line `position` the other way round (see setNeedsReview).
    bool toggleNeedsReview(size_t position);
    /// Edit, Differs on Purpose: marks line `position` (or clears its mark) as translated
    /// differently on purpose from the other lines of its original, which the consistency
    /// check then leaves out; one step to undo. False outside the list or with no file open.
    bool toggleDiffersOnPurpose(size_t position);
    /// The glossary the checks of this and every file opened later look for (none: no
    /// glossary check); the marks follow at once.
    void setGlossary(std::shared_ptr<const TermMatcher> glossary);
    const std::shared_ptr<const TermMatcher>& glossary() const { return glossary_; }
    /// Stores the note typed for line `position` (a line text): one step to undo when it differs
    /// from the line's note. Nothing while no file is open or for a position outside the list.
    void storeNote(size_t position, std::string note);

    /// What a replace in the translations did.
    struct Replaced {
        size_t occurrences = 0;
        size_t lines = 0;
    };
    /// Replaces `find` by `replacement` (line texts) in the translations of the lines at
    /// `positions` (the lines the filter shows, or the selected one): one step to undo. Lines
    /// without a translation, and positions outside the list, are left alone.
    Replaced replaceInTranslations(const std::vector<size_t>& positions, std::string_view find,
                                   std::string_view replacement, ReplaceOptions options);

    /// Takes back the last change to the translations (one typed translation, one Apply to
    /// Identical Texts, one Replace All, one PO import, one review flag or note): its lines get
    /// their translations, flags and notes back.
    /// The positions it changed, in list order; none when there is nothing to undo.
    std::vector<size_t> undo();
    /// Does the last change undone again; the positions it changed.
    std::vector<size_t> redo();
    bool canUndo() const { return opened_ && history_.canUndo(); }
    bool canRedo() const { return opened_ && history_.canRedo(); }
    /// Gives the translation of line `position` to every untranslated line whose original is
    /// the same text as the class holds it (the same bytes); sets `modified` when it gave any.
    /// Returns how many lines it gave it to: none for an untranslated or unknown position.
    size_t applyToIdenticalTexts(size_t position);
    /// Edit, Fill From Memory: the untranslated lines among `positions` get what `memory` gives
    /// them (translation/memory_link.h, planMemoryFill), as one step to undo, each marked for
    /// review.
    MemoryFill fillFromMemory(const TranslationMemory& memory, int minScore,
                              const std::vector<size_t>& positions);
    /// The original of line `position` in UTF-16.
    std::u16string originalText(size_t position) const;

    const std::string& fileName() const { return fileName_; }
    bool opened() const { return opened_; }
    /// Whether the translations differ from those last saved (or read): undoing back to the
    /// saved state clears it.
    bool modified() const {
        return opened_ ? !history_.atSavedState() || encodingChanged_ : closedModified_;
    }
    /// The open class; for an archive, its first loaded class. None when nothing is open.
    const ClassFile* classFile() const;
    /// The lines of every unit, one after the other.
    const FileLines& items() const { return file_ ? file_->lines() : noLines_; }
    /// What the open file is, for the dialogs that name it; Class while none is open.
    FileKind fileKind() const { return file_ ? file_->kind() : FileKind::Class; }
    /// The open archive; none for a lone class or while nothing is open.
    const GameArchive* archive() const { return file_ ? file_->archive() : nullptr; }
    UnitView units() const { return file_ ? file_->units() : viewOf(noUnits_); }
    /// The unit that holds line `position`, which must be inside the list.
    const TranslationUnit& unitAt(size_t position) const { return file_->unitAt(position); }
    /// Whether the lines' units are named entries of an archive, each line's entry worth showing.
    bool namesEntries() const { return !units().empty() && !units().front().entryName.empty(); }
    /// The CONSTANT_Utf8 entry line `position` shows, in its own class; none outside the list.
    const Utf8CpInfo* originalEntry(size_t position) const;
    /// The lines whose text the open class also uses as a name, with those uses; a translation
    /// of such a line leaves the name as it is. Worked out on each call; none while no class is
    /// open.
    std::vector<SharedLine> sharedLines() const;
    /// Where the lines' texts are used, worked out class by class when first asked; none while
    /// no file is open.
    const FileContexts* contexts() const { return file_ ? &file_->contexts() : nullptr; }
    /// The lines with a non-empty translation; kept current as translations change.
    size_t translatedCount() const { return translatedCount_; }
    /// The translated lines whose translation needs review; kept current as they change.
    size_t needsReviewCount() const { return reviewCount_; }
    /// The failed checks of line `position` with its stored translation; none outside the list
    /// or for an untranslated line. Kept until the translation changes.
    const std::vector<CheckFinding>& findings(size_t position) const;
    /// `translation` (typed, not stored) checked as line `position`'s; none outside the list.
    std::vector<CheckFinding> checkTranslation(size_t position, std::string_view translation) const;
    /// Edit, Check Translations: checks every translated line, says in the status bar how many
    /// findings there are in how many lines, and selects the first such line. Returns the
    /// number of findings.
    size_t checkTranslations();
    /// Whether line `position` belongs to a file of lines that can be written in UTF-8 instead
    /// of its own encoding (an ASCII or Windows-1251 text resource).
    bool canWriteAsUtf8(size_t position) const;
    /// Whether the game's code reads line `position`'s file in UTF-8: it is written so, and the
    /// choice is not the translator's.
    bool gameReadsAsUtf8(size_t position) const;
    /// Whether the entry of line `position` is to be written in UTF-8.
    bool writesAsUtf8(size_t position) const;
    /// Chooses how the entry of line `position` is written; remembered in the side file (the
    /// entry's `encoding` key), so it counts as a change to save. Nothing for a line whose entry
    /// has no such choice.
    void setWritesAsUtf8(size_t position, bool utf8);

    /// The open file's fonts and which draws each line; none while no file is open.
    const FileFonts* fonts() const { return file_ ? &file_->fonts() : nullptr; }
    /// Edit, Game Font Letters: the letter map and declared alphabets the translator set, kept
    /// for the side file's font section, so they count as a change to save. The checks are
    /// worked out anew; a map sending two letters to the same characters is told in the status
    /// bar.
    void setFontSettings(FontSettings settings);
    /// Edit, Line's Font: line `position` drawn with `font` (a game font's number or
    /// kPhoneFont), remembered in the side file where it is not the line's own; a change to
    /// save. Nothing outside the list or for the font the line has.
    void setLineFont(size_t position, size_t font);

    // The preview (translation/session_preview.cpp): a line drawn in its game font as the game
    // will draw it, where the font's picture is known.

    /// Line `position`'s widths in pixels, of its original and of `translation` after the letter
    /// map, each its widest line; none for a line drawn with the phone's font or a font whose
    /// picture is not known.
    struct PixelWidths {
        int original = 0;
        int translation = 0;
    };
    std::optional<PixelWidths> pixelWidths(size_t position, std::string_view translation) const;
    /// Line `position`'s original, or `translation` after the letter map, drawn in its game
    /// font; empty where pixelWidths is none.
    RgbaImage drawOriginal(size_t position) const;
    RgbaImage drawTranslation(size_t position, std::string_view translation) const;
    /// The game's screen width in pixels (the side file's, else the one in the file's name); 0
    /// when none is known or no file is open.
    int screenWidth() const;
    /// The translator's choice of the screen width (0: none), kept in the side file's font
    /// section; a change to save. The checks are worked out anew.
    void setScreenWidth(int width);

    /// When the window gets the focus back: a file changed on disk since it was read, or a side
    /// file changed by another program, is dealt with as before a Save (checkDisk).
    void checkDiskOnFocus() { checkDisk(false); }

    /// `translation` measured against the text of line `position` as the class holds it.
    /// The position must be inside the list.
    TranslationLength measureTranslation(size_t position, std::string_view translation) const;

    /// Whether Save refuses to write while a translation fails placeholders or unwritable (a
    /// setting of the window); it then names the first such line and selects it.
    void setRefusesBrokenSaves(bool refuses) { refusesBrokenSaves_ = refuses; }
    bool refusesBrokenSaves() const { return refusesBrokenSaves_; }

  private:
    // Changes on disk by other programs (translation/session_disk_changes.cpp).
    /// The file changed since it was read asks: reload it (keeping the translations of lines
    /// whose originals still match, and the undo history), overwrite it, or neither (asked
    /// again at the next Save); one deleted is written anew after saying so. A side file changed
    /// by another program is merged: keys the window did not change take its values, and where
    /// both changed one key the user chooses. False when the save is not to go on.
    bool checkDisk(bool saving);
    /// What the file and the side file are on disk now, as read or written.
    void rememberDisk();
    void rememberSideFile();
    void reloadFromDisk();
    /// False when the user cancelled.
    bool mergeSideFile(bool saving);

    /// Writes the file with its translations to `path`. What the write did (its refused
    /// positions), or none when the file was not written (the user has been told why).
    std::optional<FileWrite> writeFile(const std::string& path);
    /// Save and Save As: writes the file to `path`, then its side file; `path` becomes the
    /// file's name once written.
    void saveTo(const std::string& path);
    bool refusesBrokenSaves_ = false;
    /// Names the refused lines: those of classes as too long, those of resources with their
    /// reasons.
    /// How many translated lines fail a check.
    size_t linesFailingChecks() const;
    /// The first translated line whose translation would break the game (placeholders,
    /// unwritable); none when there is none.
    std::optional<size_t> firstLineBreakingTheGame() const;
    void reportRefused(std::vector<size_t> refused,
                       const std::vector<ResourceRefusal>& resourceRefusals);
    /// Whether the line's original is known as its file holds it: a class entry's, or a
    /// resource's text.
    bool holdsOriginalText(size_t position) const;
    std::string title() const;
    /// The question about unsaved translations, when there are any: false on Cancel. Yes writes
    /// the side file (and throws when it cannot).
    bool keepTranslationsAnswered();
    /// Closes the open class without asking.
    void releaseClass();
    void recountTranslated();
    /// Gives line `position` its translation, review flag and note, keeping the counts of
    /// translated lines and of lines needing review.
    void setLineState(size_t position, LineState state);
    /// Applies a step just made and keeps it for undo; false when it changes nothing.
    bool recordStep(TranslationStep step);
    /// Applies `step` forwards (redo) or backwards (undo); the positions changed.
    std::vector<size_t> applyStep(const TranslationStep& step, bool forward);

    WindowOperations& window_;
    OutputFactory createOutput_;
    std::string fileName_;
    bool opened_ = false;
    /// The changes to the translations since the file was opened, for undo and redo.
    TranslationHistory history_;
    /// What modified() says once the file was closed: a close without saving leaves the flag
    /// set until Save Russian Text or the next open.
    bool closedModified_ = false;
    std::unique_ptr<TranslationFile> file_;
    std::shared_ptr<const TermMatcher> glossary_;
    /// Set once the user chose to leave the open archive's signature out.
    std::optional<SignatureHandling> signatureChoice_;
    /// An entry's written encoding, the font settings or a line's font were chosen since the
    /// last save (not steps of the history).
    bool encodingChanged_ = false;
    /// Whether translating the game's MIDlet-Name has been warned of since the file opened.
    bool midletNameWarned_ = false;
    size_t translatedCount_ = 0;
    size_t reviewCount_ = 0;
    /// How the open file's side file was read; a UTF-8 one is written in Windows-1251 next time.
    SideFileEncoding sideFileEncoding_ = SideFileEncoding::Ansi;
    /// The file and the side file as last read or written, and the line states (translation,
    /// flag, note) the side file then held, by position: what a change by another program is
    /// told against.
    DiskStamp fileStamp_;
    DiskStamp sideStamp_;
    std::vector<LineState> sideStates_;
    /// The user put off the question about the changed file: asked again at the next Save only.
    bool fileChangeDeferred_ = false;
    /// Why the side file read at the open cannot be used (SideFileRead::problem); 0 when it can.
    int sideFileProblem_ = 0;
    /// Why the last step of the save under way could not write the side file; none otherwise.
    std::optional<Problem> sideFileError_;
    /// What items() and units() give while no file is open.
    const UnitList noUnits_;
    const FileLines noLines_{noUnits_};
    const std::vector<CheckFinding> noFindings_;
};

}  // namespace lexorin
