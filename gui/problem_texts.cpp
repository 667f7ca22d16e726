/*
 * Words a Problem, which carries an identifier, arguments and perhaps a count, in the interface's
 * language. messageText either takes a message's plain text or calls problemText, which gets the
 * wording from translatedForm, fills in the arguments and appends further problems, calling itself
 * for nested ones. translatedForm finds the table entry through entryOf, asks Qt for its
 * translation and falls back to englishForm when there is none. The table repeats the English that
 * englishForm gives, and the two must stay equal word for word; problemsTheWindowLacks lists where
 * they do not.
 */
#include "gui/problem_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <iterator>

#include "gui/system_reasons.h"

namespace lexorin {

namespace {

// The pair that QT_TRANSLATE_NOOP3 and QT_TRANSLATE_N_NOOP3 expand to, a braced source text and
// comment. The order of the two fields has to stay, because the macros fill them by position.
struct ProblemSource {
    // The English wording and the key Qt looks up. Where a count is involved it is the plural form
    // with %n, such as "Saved %1: %n translations"; the English singular is not kept here but
    // comes from englishForm.
    const char* source;
    // Tells entries with the same English apart. InFile and EntryReason are both "%1: %2", and
    // only "in-file" and "entry-reason" let a translator word them differently, so a new entry
    // needs a comment of its own.
    const char* comment;
};

// Ties an identifier to its text. The pair is a nested struct and not two more fields, because the
// marking macro yields one braced value that initialises `text` as a whole.
struct ProblemEntry {
    // Compared on every lookup, so an entry is found by this value even when it does not stand at
    // the place its number suggests.
    ProblemId id;
    ProblemSource text;
};

// Every problem's English (with %n for a count) as the translations know it, keyed by its
// identifier (the comment). Its Russian is in translations/lexorin_ru.ts.
const ProblemEntry kProblemEntries[] = {
    {ProblemId::Error, QT_TRANSLATE_NOOP3("Problems", "Error", "error")},
    {ProblemId::Attention, QT_TRANSLATE_NOOP3("Problems", "Attention", "attention")},
    {ProblemId::SaveCaption, QT_TRANSLATE_NOOP3("Problems", "Save", "save")},
    {ProblemId::SaveRussianText,
     QT_TRANSLATE_NOOP3("Problems", "Save Russian Text?", "save-russian-text")},
    {ProblemId::RemoveSignature,
     QT_TRANSLATE_NOOP3("Problems",
                        "This archive is signed. Translated classes break its signature, and "
                        "phones refuse a game whose signature fails. Remove the signature?",
                        "remove-signature")},
    {ProblemId::Plain, QT_TRANSLATE_NOOP3("Problems", "%1", "plain")},
    {ProblemId::NotAClassFile,
     QT_TRANSLATE_NOOP3("Problems", "Not a Class File!", "not-a-class-file")},
    {ProblemId::NoInputStream,
     QT_TRANSLATE_NOOP3("Problems", "No input stream was provided.", "no-input-stream")},
    {ProblemId::NoOutputStream,
     QT_TRANSLATE_NOOP3("Problems", "No output stream was provided.", "no-output-stream")},
    {ProblemId::InconsistentReference,
     QT_TRANSLATE_NOOP3("Problems", "Inconsistent reference to Constant Pool.",
                        "inconsistent-reference")},
    {ProblemId::InFile, QT_TRANSLATE_NOOP3("Problems", "%1: %2", "in-file")},
    {ProblemId::ErrorWhileOpen,
     QT_TRANSLATE_NOOP3("Problems", "Error while open file", "error-while-open")},
    {ProblemId::NoStrings,
     QT_TRANSLATE_NOOP3("Problems", "Where is no strings in file", "no-strings")},
    {ProblemId::ClassesNotLoaded,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "%1 of %2 classes did not load; they are not in the list and are saved unchanged:",
         "classes-not-loaded")},
    {ProblemId::EntryWithReason, QT_TRANSLATE_NOOP3("Problems", "%1 (%2)", "entry-with-reason")},
    {ProblemId::EntryReason, QT_TRANSLATE_NOOP3("Problems", "%1: %2", "entry-reason")},
    {ProblemId::AndMore, QT_TRANSLATE_N_NOOP3("Problems", "and %n more", "and-more")},
    {ProblemId::ReadAsUtf8,
     QT_TRANSLATE_NOOP3("Problems", "%1 was read as UTF-8; saving it writes Windows-1251",
                        "read-as-utf8")},
    {ProblemId::NoArchiveForJad,
     QT_TRANSLATE_NOOP3("Problems", "No archive found for %1: %2.", "no-archive-for-jad")},
    {ProblemId::JadLookedFor, QT_TRANSLATE_NOOP3("Problems", "looked for %1", "jad-looked-for")},
    {ProblemId::JadLookedForEither,
     QT_TRANSLATE_NOOP3("Problems", "looked for %1 and %2", "jad-looked-for-either")},
    {ProblemId::JadUrlNamesNoFile,
     QT_TRANSLATE_NOOP3("Problems", "MIDlet-Jar-URL \"%1\" names no file beside the .jad; %2",
                        "jad-url-names-no-file")},
    {ProblemId::Saved, QT_TRANSLATE_N_NOOP3("Problems", "Saved %1: %n translations", "saved")},
    {ProblemId::Refused, QT_TRANSLATE_N_NOOP3("Problems", "%n refused", "refused")},
    {ProblemId::FailChecks, QT_TRANSLATE_N_NOOP3("Problems", "%n fail checks (F8)", "fail-checks")},
    {ProblemId::UnableToWrite,
     QT_TRANSLATE_NOOP3("Problems", "Unable to write to %1", "unable-to-write")},
    {ProblemId::UnableToWriteBecause,
     QT_TRANSLATE_NOOP3("Problems", "Unable to write to %1: %2", "unable-to-write-because")},
    {ProblemId::UnableToRead,
     QT_TRANSLATE_NOOP3("Problems", "Unable to read %1", "unable-to-read")},
    {ProblemId::UnableToReadBecause,
     QT_TRANSLATE_NOOP3("Problems", "Unable to read %1: %2", "unable-to-read-because")},
    {ProblemId::SystemReason, QT_TRANSLATE_NOOP3("Problems", "%1", "system-reason")},
    {ProblemId::UnusableSideFile,
     QT_TRANSLATE_NOOP3(
         "Problems", "%1 cannot be used as a side file (%2): it is not overwritten; move it aside",
         "unusable-side-file")},
    {ProblemId::LinkNotSideFile,
     QT_TRANSLATE_NOOP3("Problems",
                        "Unable to write to %1: it is a link to %2, which is not a side file",
                        "link-not-side-file")},
    {ProblemId::JadNotWrittenBecause,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "The archive is saved, but %1 could not be written (%2); its MIDlet-Jar-Size should be %3",
         "jad-not-written-because")},
    {ProblemId::JadTooLarge,
     QT_TRANSLATE_NOOP3("Problems", "it is larger than 4 MiB, the most Lexorin reads of a .jad",
                        "jad-too-large")},
    {ProblemId::JadHalfCharacter,
     QT_TRANSLATE_NOOP3("Problems", "its UTF-16 text ends in half a character",
                        "jad-half-character")},
    {ProblemId::JadZeroByte,
     QT_TRANSLATE_NOOP3("Problems", "it holds a zero byte", "jad-zero-byte")},
    {ProblemId::ChangedOnDisk,
     QT_TRANSLATE_NOOP3("Problems", "Changed on Disk", "changed-on-disk")},
    {ProblemId::FileChangedOnDisk,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "%1 was changed on disk by another program since it was opened. Reload it? Yes reloads it "
         "and keeps your translations of the lines whose originals are still there; No overwrites "
         "it with the file as this window has it; Cancel does neither.",
         "file-changed-on-disk")},
    {ProblemId::FileDeletedOnDisk,
     QT_TRANSLATE_NOOP3("Problems", "%1 was deleted by another program; Save writes it anew.",
                        "file-deleted-on-disk")},
    {ProblemId::SideFileConflict,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "%1 was changed by another program, and these lines were changed both there and here: %2. "
         "Keep your translations? Yes keeps yours, No takes theirs.",
         "side-file-conflict")},
    {ProblemId::TookTranslations,
     QT_TRANSLATE_N_NOOP3("Problems", "Took %n translations from %1, changed by another program",
                          "took-translations")},
    {ProblemId::Reloaded,
     QT_TRANSLATE_N_NOOP3("Problems", "Reloaded %1: %n translated", "reloaded")},
    {ProblemId::ResourcesRefused,
     QT_TRANSLATE_NOOP3("Problems", "These translations could not be written into their resources:",
                        "resources-refused")},
    {ProblemId::TooLongForClass,
     QT_TRANSLATE_NOOP3("Problems",
                        "These translations are too long for a class file and were not saved, "
                        "lines: %1. Shorten them and save again.",
                        "too-long-for-class")},
    {ProblemId::TooLongForClassMore,
     QT_TRANSLATE_N_NOOP3("Problems",
                          "These translations are too long for a class file and were not saved, "
                          "lines: %1 and %n more. Shorten them and save again.",
                          "too-long-for-class-more")},
    {ProblemId::LineInEntry, QT_TRANSLATE_NOOP3("Problems", "%1 (%2)", "line-in-entry")},
    {ProblemId::JadNotWritten,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "The archive is saved, but %1 could not be written; its MIDlet-Jar-Size should be %2",
         "jad-not-written")},
    {ProblemId::EntryNotWritten,
     QT_TRANSLATE_NOOP3("Problems", "%1 could not be written", "entry-not-written")},
    {ProblemId::Bytes, QT_TRANSLATE_N_NOOP3("Problems", "%n bytes", "bytes")},
    {ProblemId::NotSavedBreaksGame,
     QT_TRANSLATE_NOOP3("Problems", "Not saved: line %1 (%2) fails %3: %4",
                        "not-saved-breaks-game")},
    {ProblemId::CheckNoFindings,
     QT_TRANSLATE_N_NOOP3("Problems", "Check Translations: no findings in %n translated lines",
                          "check-no-findings")},
    {ProblemId::CheckFindings,
     QT_TRANSLATE_N_NOOP3("Problems",
                          "Check Translations: %n findings in %1 of %2 translated lines",
                          "check-findings")},
    {ProblemId::ProbablyPath,
     QT_TRANSLATE_NOOP3("Problems", "Probably not for translation: it looks like a resource path.",
                        "probably-path")},
    {ProblemId::ProbablyClassName,
     QT_TRANSLATE_NOOP3("Problems", "Probably not for translation: it looks like a class name.",
                        "probably-class-name")},
    {ProblemId::ProbablyFormat,
     QT_TRANSLATE_NOOP3("Problems", "Probably not for translation: it looks like a format pattern.",
                        "probably-format")},
    {ProblemId::ProbablyRecordNames,
     QT_TRANSLATE_NOOP3("Problems",
                        "Probably not for translation: it lists a record's component names, which "
                        "its toString() needs as they are.",
                        "probably-record-names")},
    {ProblemId::ReceivedRecordStore,
     QT_TRANSLATE_NOOP3("Problems",
                        "Not for translation: a record store name. The game keeps its saved data "
                        "under this name; translated, it no longer finds what it saved.",
                        "received-record-store")},
    {ProblemId::ReceivedCharset,
     QT_TRANSLATE_NOOP3("Problems",
                        "Not for translation: a charset name. The game reads or writes text in the "
                        "charset of this name; translated, that fails.",
                        "received-charset")},
    {ProblemId::ReceivedAppProperty,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "Not for translation: an application property name. The game reads the attribute of this "
         "name from its manifest or .jad; translated, it finds none.",
         "received-app-property")},
    {ProblemId::ReceivedClassName,
     QT_TRANSLATE_NOOP3("Problems",
                        "Not for translation: a class name. The game loads the class of this name; "
                        "translated, it finds none.",
                        "received-class-name")},
    {ProblemId::ReceivedPath,
     QT_TRANSLATE_NOOP3("Problems",
                        "Not for translation: a resource path. The game opens the resource at this "
                        "path; translated, it finds none.",
                        "received-path")},
    {ProblemId::ReceivedAsItIs,
     QT_TRANSLATE_NOOP3("Problems", "Not for translation: the call receiving it needs it as it is.",
                        "received-as-it-is")},
    {ProblemId::GlyphsMissing,
     QT_TRANSLATE_NOOP3("Problems", "%1 cannot draw %2", "glyphs-missing")},
    {ProblemId::SharedLetterTargets,
     QT_TRANSLATE_NOOP3("Problems", "letter map: %1 and %2 both become \"%3\"",
                        "shared-letter-targets")},
    {ProblemId::SharedLetterTargetsMore,
     QT_TRANSLATE_NOOP3("Problems", "letter map: %1 and %2 both become \"%3\" (and %4 more)",
                        "shared-letter-targets-more")},
    {ProblemId::BothParts, QT_TRANSLATE_NOOP3("Problems", "%1; %2", "both-parts")},
    {ProblemId::PlaceholdersMissing,
     QT_TRANSLATE_NOOP3("Problems", "%1 missing", "placeholders-missing")},
    {ProblemId::PlaceholdersExtra,
     QT_TRANSLATE_NOOP3("Problems", "%1 not in the original", "placeholders-extra")},
    {ProblemId::PlaceholdersOrder,
     QT_TRANSLATE_NOOP3("Problems",
                        "%1 in another order; only numbered ones (%%1$s, {0}) may change places",
                        "placeholders-order")},
    {ProblemId::BlanksAtStart,
     QT_TRANSLATE_NOOP3("Problems", "%1 at the start, the original has %2", "blanks-at-start")},
    {ProblemId::BlanksAtEnd,
     QT_TRANSLATE_NOOP3("Problems", "%1 at the end, the original has %2", "blanks-at-end")},
    {ProblemId::Blanks, QT_TRANSLATE_N_NOOP3("Problems", "%n blanks", "blanks")},
    {ProblemId::NoBlank, QT_TRANSLATE_NOOP3("Problems", "no blank", "no-blank")},
    {ProblemId::LineBreaksDiffer,
     QT_TRANSLATE_NOOP3("Problems", "%1, the original has %2", "line-breaks-differ")},
    {ProblemId::LineBreaks, QT_TRANSLATE_N_NOOP3("Problems", "%n line breaks", "line-breaks")},
    {ProblemId::NoLineBreak, QT_TRANSLATE_NOOP3("Problems", "no line break", "no-line-break")},
    {ProblemId::NoneOfThem, QT_TRANSLATE_NOOP3("Problems", "none", "none-of-them")},
    {ProblemId::PunctuationMissing,
     QT_TRANSLATE_NOOP3("Problems", "does not end with \"%1\" as the original does",
                        "punctuation-missing")},
    {ProblemId::PunctuationAdded,
     QT_TRANSLATE_NOOP3("Problems", "ends with \"%1\", the original does not",
                        "punctuation-added")},
    {ProblemId::PunctuationOther,
     QT_TRANSLATE_NOOP3("Problems", "ends with \"%1\", the original with \"%2\"",
                        "punctuation-other")},
    {ProblemId::TimesAsLong,
     QT_TRANSLATE_NOOP3("Problems", "%1 times as long as the original", "times-as-long")},
    {ProblemId::OriginalItself,
     QT_TRANSLATE_NOOP3("Problems", "the translation is the original itself", "original-itself")},
    {ProblemId::TooLongForClassFile,
     QT_TRANSLATE_NOOP3("Problems", "too long for a class file: %1 bytes, at most %2 fit",
                        "too-long-for-class-file")},
    {ProblemId::TableRecordTooLong,
     QT_TRANSLATE_NOOP3("Problems",
                        "text %1 is too long for a table record (%2 bytes, at most 65535)",
                        "table-record-too-long")},
    {ProblemId::LineHoldsBreak,
     QT_TRANSLATE_NOOP3("Problems", "line %1: a translation of a line cannot hold a line break",
                        "line-holds-break")},
    {ProblemId::AsciiCannotCarry,
     QT_TRANSLATE_NOOP3("Problems",
                        "line %1: the file is plain ASCII and cannot carry the translation; choose "
                        "UTF-8 for this entry",
                        "ascii-cannot-carry")},
    {ProblemId::AnsiCannotCarry,
     QT_TRANSLATE_NOOP3("Problems",
                        "line %1: the file is in Windows-1251, which cannot carry the translation; "
                        "choose UTF-8 for this entry",
                        "ansi-cannot-carry")},
    {ProblemId::ArchiveTooLarge,
     QT_TRANSLATE_NOOP3("Problems", "the archive is larger than %1 bytes", "archive-too-large")},
    {ProblemId::CannotBeOpened,
     QT_TRANSLATE_NOOP3("Problems", "cannot be opened", "cannot-be-opened")},
    {ProblemId::NotReadableArchive,
     QT_TRANSLATE_NOOP3("Problems", "not a readable archive (%1)", "not-readable-archive")},
    {ProblemId::NoEndRecord,
     QT_TRANSLATE_NOOP3("Problems", "no end-of-directory record", "no-end-record")},
    {ProblemId::NoEndRecordNames,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "none of its last %1 end-of-directory records names a directory that reads whole",
         "no-end-record-names")},
    {ProblemId::CannotInflate,
     QT_TRANSLATE_NOOP3("Problems", "it cannot be inflated", "cannot-inflate")},
    {ProblemId::LongerThanStated,
     QT_TRANSLATE_NOOP3("Problems", "the entry is longer than its stated size",
                        "longer-than-stated")},
    {ProblemId::ShorterThanStated,
     QT_TRANSLATE_NOOP3("Problems", "the entry is shorter than its stated size",
                        "shorter-than-stated")},
    {ProblemId::CompressedDamaged,
     QT_TRANSLATE_NOOP3("Problems", "its compressed data is damaged", "compressed-damaged")},
    {ProblemId::EndRecordNamesNoDirectory,
     QT_TRANSLATE_NOOP3("Problems",
                        "its end-of-directory record names no directory that reads whole",
                        "end-record-names-no-directory")},
    {ProblemId::StrayLocalHeader,
     QT_TRANSLATE_NOOP3("Problems", "a local header at byte %1 is no entry of the directory",
                        "stray-local-header")},
    {ProblemId::LocalHeaderDisagrees,
     QT_TRANSLATE_NOOP3("Problems",
                        "the local header of the entry %1 does not agree with the directory",
                        "local-header-disagrees")},
    {ProblemId::NoLocalHeader,
     QT_TRANSLATE_NOOP3("Problems", "the entry %1 has no local header where the directory says",
                        "no-local-header")},
    {ProblemId::RunsIntoDirectory,
     QT_TRANSLATE_NOOP3("Problems", "the entry %1 runs into the directory", "runs-into-directory")},
    {ProblemId::EntryNotWhole,
     QT_TRANSLATE_NOOP3("Problems", "the entry %1 does not lie whole before the next one",
                        "entry-not-whole")},
    {ProblemId::Encrypted, QT_TRANSLATE_NOOP3("Problems", "it is encrypted", "encrypted")},
    {ProblemId::StatedSizeMismatch,
     QT_TRANSLATE_NOOP3("Problems", "its stated size does not fit its compressed size",
                        "stated-size-mismatch")},
    {ProblemId::CompressionUnsupported,
     QT_TRANSLATE_NOOP3("Problems", "its compression method %1 is not supported",
                        "compression-unsupported")},
    {ProblemId::CrcMismatch,
     QT_TRANSLATE_NOOP3("Problems", "its CRC does not match its content", "crc-mismatch")},
    {ProblemId::ClassTooLarge,
     QT_TRANSLATE_NOOP3("Problems", "it is larger than %1 bytes", "class-too-large")},
    {ProblemId::ClassesTooLarge,
     QT_TRANSLATE_NOOP3("Problems", "the archive's classes together are larger than %1 bytes",
                        "classes-too-large")},
    {ProblemId::NoClassTheModelReads,
     QT_TRANSLATE_NOOP3("Problems", "it is no class file the model reads",
                        "no-class-the-model-reads")},
    {ProblemId::EditsDoNotFit,
     QT_TRANSLATE_NOOP3("Problems", "the edits do not fit the archive's directory",
                        "edits-do-not-fit")},
    {ProblemId::CannotCompress,
     QT_TRANSLATE_NOOP3("Problems", "a class cannot be compressed", "cannot-compress")},
    {ProblemId::NeedsZip64,
     QT_TRANSLATE_NOOP3("Problems", "the archive would need ZIP64 offsets", "needs-zip64")},
    {ProblemId::Migrated,
     QT_TRANSLATE_NOOP3("Problems",
                        "matched %1 (%2 to review), ambiguous %3, kept %4, new %5, gone %6",
                        "migrated")},
    {ProblemId::PoExported,
     QT_TRANSLATE_NOOP3("Problems", "%1 messages exported, %2 left out, %3 marked fuzzy",
                        "po-exported")},
    {ProblemId::PoImported,
     QT_TRANSLATE_NOOP3("Problems", "%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused",
                        "po-imported")},
    {ProblemId::PoImportedNotes,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused; notes changed: %6",
         "po-imported-notes")},
    {ProblemId::PoMarkedReview,
     QT_TRANSLATE_NOOP3("Problems", "Marked fuzzy, the translation needs review: %1",
                        "po-marked-review")},
    {ProblemId::PoLeftOut,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "Left out, a PO file cannot hold the original (U+0000, U+0004 or a lone surrogate): %1",
         "po-left-out")},
    {ProblemId::PoMarkedFuzzy, QT_TRANSLATE_NOOP3("Problems",
                                                  "Marked fuzzy, the translation does not begin or "
                                                  "end with a line break as the original does: %1",
                                                  "po-marked-fuzzy")},
    {ProblemId::PoRefusedUtf8,
     QT_TRANSLATE_NOOP3("Problems", "Refused, the translation is not valid UTF-8: %1",
                        "po-refused-utf8")},
    {ProblemId::PoUnknownCharset,
     QT_TRANSLATE_NOOP3("Problems", "%1: unknown charset %2", "po-unknown-charset")},
    {ProblemId::PoInvalidInCharset,
     QT_TRANSLATE_NOOP3("Problems", "%1: a text is not valid in its charset %2",
                        "po-invalid-in-charset")},
    {ProblemId::PoWriteFailed,
     QT_TRANSLATE_NOOP3("Problems", "Unable to write the PO file", "po-write-failed")},
    {ProblemId::PoNoMessages,
     QT_TRANSLATE_NOOP3("Problems", "%1: the PO file holds no messages; nothing was imported",
                        "po-no-messages")},
    {ProblemId::PoUtf16NotGiven,
     QT_TRANSLATE_NOOP3("Problems",
                        "%1: the header names the charset %2, but the file does not begin with its "
                        "byte order mark; it cannot be read",
                        "po-utf16-not-given")},
    {ProblemId::PoNotUtf16,
     QT_TRANSLATE_NOOP3("Problems", "%1: the file is not valid UTF-16", "po-not-utf16")},
    {ProblemId::MemoryCaption, QT_TRANSLATE_NOOP3("Problems", "Translation Memory", "memory")},
    {ProblemId::NoMemory,
     QT_TRANSLATE_NOOP3("Problems", "%1\nThe window goes on without a translation memory.",
                        "no-memory")},
    {ProblemId::TimesAsWide,
     QT_TRANSLATE_NOOP3("Problems", "%1 times as wide as the original", "times-as-wide")},
    {ProblemId::WiderThanScreen,
     QT_TRANSLATE_NOOP3("Problems", "%1 pixels wide, the screen %2", "wider-than-screen")},
    {ProblemId::NoSuchFont,
     QT_TRANSLATE_NOOP3("Problems", "the game has no font %1", "no-such-font")},
    {ProblemId::FontHasNoPicture,
     QT_TRANSLATE_NOOP3("Problems", "font %1 has no picture to draw from", "font-has-no-picture")},
    {ProblemId::FontPictureUnreadable,
     QT_TRANSLATE_NOOP3("Problems", "font %1: its picture %2 cannot be read (%3)",
                        "font-picture-unreadable")},
    // The phone's texts and the charsets the game reads its files with.
    {ProblemId::PhoneTextHoldsBreak,
     QT_TRANSLATE_NOOP3("Problems", "%1: the phone's text cannot hold a line break",
                        "phone-text-holds-break")},
    {ProblemId::MidletNameHoldsComma,
     QT_TRANSLATE_NOOP3("Problems",
                        "%1: a MIDlet's name cannot hold a comma, which ends the name on the phone",
                        "midlet-name-holds-comma")},
    {ProblemId::JadDisagrees,
     QT_TRANSLATE_NOOP3("Problems",
                        "%1 in %2 is \"%3\", in the archive's manifest \"%4\": the manifest's is "
                        "offered, and a save writes its translation into both",
                        "jad-disagrees")},
    {ProblemId::JadTextsNotWritten,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "The archive is saved, but %1 is neither UTF-8 nor UTF-16 with a byte order "
         "mark, so the phone's texts were not written into it; a phone refuses the "
         "game while its .jad and its manifest disagree on MIDlet-Name",
         "jad-texts-not-written")},
    {ProblemId::MidletNameTranslated,
     QT_TRANSLATE_NOOP3("Problems",
                        "MIDlet-Name is translated: a phone takes the game as a new one, so its "
                        "saves and high scores (record stores belong to the suite's name and "
                        "vendor) do not carry over",
                        "midlet-name-translated")},
    {ProblemId::GameReadsItAs,
     QT_TRANSLATE_NOOP3("Problems", "the game reads it as %1", "game-reads-it-as")},
    {ProblemId::GameReadsItInDefault,
     QT_TRANSLATE_NOOP3("Problems", "the game reads it in the phone's default charset",
                        "game-reads-it-in-default")},
    {ProblemId::GlossaryTermMissing,
     QT_TRANSLATE_NOOP3("Problems", "\"%1\" is not translated as agreed: %2",
                        "glossary-term-missing")},
    {ProblemId::TranslatedDifferently,
     QT_TRANSLATE_N_NOOP3("Problems", "translated %n ways: %1", "translated-differently")},
    {ProblemId::JadTextsNotWrittenShown,
     QT_TRANSLATE_NOOP3(
         "Problems",
         "The archive is saved, but %1 is neither UTF-8 nor UTF-16 with a byte order "
         "mark, so the phone's texts were not written into it; a phone shows the .jad's own "
         "values for them",
         "jad-texts-not-written-shown")},
};

// The table entry for `id`, or null when it has none. It first tries the entry at the position
// equal to the identifier's value and searches the table only if another one stands there. Keeping
// the table in the order of the enumeration thus makes lookups quick, but a misplaced entry is
// still found. The pointer refers to the constant table, so it stays valid and nobody frees it.
const ProblemEntry* entryOf(ProblemId id) {
    // The cast is needed because a scoped enumeration does not convert to an index by itself. The
    // result is only a guess at the position until the next condition has confirmed it.
    const auto index = static_cast<size_t>(id);
    // The bound is tested first, since a table shorter than the enumeration would otherwise be
    // read past its end. The second test confirms the guess: an identifier of value 1 leads to the
    // second entry, which is returned only if that entry really carries this identifier. Without
    // it, one entry inserted out of order would give every later problem its neighbour's text.
    if (index < std::size(kProblemEntries) && kProblemEntries[index].id == id)
        return &kProblemEntries[index];
    // Reached when the position did not fit. If an identifier stood in the table twice, this would
    // return the earlier entry.
    for (const ProblemEntry& entry : kProblemEntries) {
        if (entry.id == id)
            return &entry;
    }
    // Callers have to allow for null: translatedForm then uses the English form, and
    // problemsTheWindowLacks reports the identifier.
    return nullptr;
}

}  // namespace

// The wording of a problem with its %1, %2 still in place; problemText fills them in afterwards.
// With `count` given, a translated text comes back in the plural form for that number and with %n
// already replaced, because Qt does both in one call. Without a table entry or a translation the
// result is the English form, so the caller gets a text either way and does not learn which
// language it is in.
QString translatedForm(ProblemId id, std::optional<long long> count) {
    // An identifier without an entry skips the translation altogether, since there is no source
    // text to look up, and goes on to the English form.
    if (const ProblemEntry* entry = entryOf(id)) {
        // Asked without a count, which makes Qt leave any %n alone. The answer shows whether a
        // translation exists, and for a problem without a count it is already the result. The
        // source and comment must be the ones the translation file was made from: a source text
        // changed only here no longer finds its Russian.
        const QString translated =
            QCoreApplication::translate("Problems", entry->text.source, entry->text.comment);
        // Qt returns the source text when it knows no translation, so a difference is the sign
        // that there is one. The test has to come before the plural lookup: untranslated, that
        // call would give the table's plural even for one, "Saved %1: 1 translations". A
        // translation identical to its source, as can happen with "%1: %2", also takes the English
        // way, which gives the same words as long as the table and englishForm agree.
        if (translated != QString::fromUtf8(entry->text.source)) {
            // Qt picks the plural form for the count.
            return count
                       ? QCoreApplication::translate("Problems", entry->text.source,
                                                     entry->text.comment, static_cast<int>(*count))
                       : translated;
        }
    }
    // Untranslated (the English interface): the English forms, singular and plural apart.
    const std::string_view english = englishForm(id, count);
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size()));
}

// The full text of a problem: its own wording with the arguments filled in, then the problems of
// its tail on the same line, then those of its details on lines of their own. Arguments, tail and
// details may hold problems with parts of their own, so the method calls itself for each. In
// English, Saved with the argument "a.jar", a count of 3 and Refused with a count of 2 in its tail
// reads "Saved a.jar: 3 translations, 2 refused".
QString problemText(const Problem& problem) {
    // The system's reason is its English words, translated by their own table.
    if (problem.id == ProblemId::SystemReason && problem.arguments.size() == 1)
        return translatedReason(QString::fromStdString(problem.arguments[0].text));
    // Filled in as the English is (platform/problem.h), in UTF-8.
    std::vector<std::string> arguments;
    // The order is kept, as the first argument belongs to %1, the second to %2 and so on. A
    // translation may move the placeholders about, but the list must not be sorted or thinned out.
    for (const ProblemArgument& argument : problem.arguments) {
        // An argument is either a problem of its own or a finished text. A nested problem is
        // worded first, in the interface's language, and then inserted like any other text:
        // NotReadableArchive holding NoEndRecord becomes "not a readable archive (no
        // end-of-directory record)". Inserting the argument's text instead would bypass the
        // translation of the nested part.
        arguments.push_back(argument.problem ? problemText(*argument.problem).toStdString()
                                             : argument.text);
    }
    // This filledIn works on UTF-8 strings and takes the count as well; it is not the QString
    // function of that name in gui/message_texts.cpp, which is local to that file. The count still
    // matters here for the English form, whereas in a translated one Qt has already replaced %n.
    // The wording goes to UTF-8 and the result comes back, so that placeholders are treated alike
    // in both languages.
    QString text = QString::fromStdString(filledIn(
        translatedForm(problem.id, problem.count).toStdString(), arguments, problem.count));
    // Appended after the arguments are filled in, so a % in the text of a tail is not taken for a
    // placeholder of the main problem. Each part has its own count and so its own plural form. An
    // empty tail adds nothing, not even the comma.
    for (const Problem& part : problem.tail)
        text += QStringLiteral(", ") + problemText(part);
    // Details follow the whole tail, each after a line break. That suits wordings that end in a
    // colon, such as ClassesNotLoaded, which introduce a list. A detail with details of its own
    // adds further lines at the same level, since nothing is indented.
    for (const Problem& line : problem.details)
        text += u'\n' + problemText(line);
    return text;
}

// Chooses between the two ways a message can carry its words. Plain has the wording "%1", so
// without an argument it would have nothing to show for it, and the text is taken as it is,
// untranslated. Plain with an argument is a problem like the others, and its argument becomes the
// whole text.
QString messageText(const Message& message) {
    // A message without a problem says it in its text alone.
    if (message.problem.id == ProblemId::Plain && message.problem.arguments.empty())
        return QString::fromStdString(message.text);
    // From here on `message.text` is not looked at: the problem alone decides what is shown, so a
    // change to the text of such a message has no effect in the window.
    return problemText(message.problem);
}

// Lists the problems whose table entry is missing or differs from the English of englishForm, in
// the order of allProblems; an empty list means that both agree. A difference matters because the
// translation is looked up by the table's words while the fallback shows the other ones, so the
// two interfaces could say different things. It compares the English only: a missing Russian
// translation is not reported, nor is an entry whose identifier allProblems does not give.
std::vector<ProblemId> problemsTheWindowLacks() {
    std::vector<ProblemId> lacking;
    // Goes by the list of identifiers and not by the table, because a problem without an entry
    // could not be noticed by walking through the entries.
    for (ProblemId id : allProblems()) {
        const ProblemEntry* entry = entryOf(id);
        // The table holds the plural for problems with a count, so the plural has to be asked for,
        // and 2 does that in English. For Saved this should give "Saved %1: %n translations", with
        // %n still in place. With a count of 1 the singular would be compared and each such
        // problem reported wrongly. Problems without a count pass none.
        const std::string_view english =
            englishForm(id, problemCounts(id) ? std::optional<long long>(2) : std::nullopt);
        // The test for null has to stand first, as the second half reads through the pointer. The
        // comparison is by content, since one side is a string_view: a single differing character,
        // even a blank or a full stop, puts the identifier on the list.
        if (!entry || english != entry->text.source)
            lacking.push_back(id);
    }
    return lacking;
}

}  // namespace lexorin
