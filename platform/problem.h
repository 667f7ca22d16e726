// What the program tells its user, as data: an identifier with its arguments, not a sentence.
// Every layer says what happened with a Problem; the command line prints its English text
// (englishText), and the window shows it in the interface's language from one table keyed by the
// same identifiers (gui/problem_texts.cpp). The English of the described messages stands as
// described, odd spelling included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

// Each problem: its identifier, its stable key, its English text, and its English text for a
// count other than one (nullptr for a problem without a count). %1 to %9 are its arguments, %n
// its count.
#define LEXORIN_PROBLEMS(X)                                                                        \
    /* Captions and questions. */                                                                  \
    X(Error, "error", "Error", nullptr)                                                            \
    X(Attention, "attention", "Attention", nullptr)                                                \
    X(SaveCaption, "save", "Save", nullptr)                                                        \
    X(SaveRussianText, "save-russian-text", "Save Russian Text?", nullptr)                         \
    X(RemoveSignature, "remove-signature",                                                         \
      "This archive is signed. Translated classes break its signature, and phones refuse a game "  \
      "whose signature fails. Remove the signature?",                                              \
      nullptr)                                                                                     \
    /* Text shown as it is: a name, or a library's own words. */                                   \
    X(Plain, "plain", "%1", nullptr)                                                               \
    /* The class-file model. */                                                                    \
    X(NotAClassFile, "not-a-class-file", "Not a Class File!", nullptr)                             \
    X(NoInputStream, "no-input-stream", "No input stream was provided.", nullptr)                  \
    X(NoOutputStream, "no-output-stream", "No output stream was provided.", nullptr)               \
    X(InconsistentReference, "inconsistent-reference", "Inconsistent reference to Constant Pool.", \
      nullptr)                                                                                     \
    X(InFile, "in-file", "%1: %2", nullptr)                                                        \
    /* Opening. */                                                                                 \
    X(ErrorWhileOpen, "error-while-open", "Error while open file", nullptr)                        \
    X(NoStrings, "no-strings", "Where is no strings in file", nullptr)                             \
    X(ClassesNotLoaded, "classes-not-loaded",                                                      \
      "%1 of %2 classes did not load; they are not in the list and are saved unchanged:", nullptr) \
    X(EntryWithReason, "entry-with-reason", "%1 (%2)", nullptr)                                    \
    X(EntryReason, "entry-reason", "%1: %2", nullptr)                                              \
    X(AndMore, "and-more", "and %n more", "and %n more")                                           \
    X(ReadAsUtf8, "read-as-utf8", "%1 was read as UTF-8; saving it writes Windows-1251", nullptr)  \
    X(NoArchiveForJad, "no-archive-for-jad", "No archive found for %1: %2.", nullptr)              \
    X(JadLookedFor, "jad-looked-for", "looked for %1", nullptr)                                    \
    X(JadLookedForEither, "jad-looked-for-either", "looked for %1 and %2", nullptr)                \
    X(JadUrlNamesNoFile, "jad-url-names-no-file",                                                  \
      "MIDlet-Jar-URL \"%1\" names no file beside the .jad; %2", nullptr)                          \
    /* Saving. */                                                                                  \
    X(Saved, "saved", "Saved %1: %n translation", "Saved %1: %n translations")                     \
    X(Refused, "refused", "%n refused", "%n refused")                                              \
    X(FailChecks, "fail-checks", "%n fails checks (F8)", "%n fail checks (F8)")                    \
    X(UnableToWrite, "unable-to-write", "Unable to write to %1", nullptr)                          \
    X(UnableToWriteBecause, "unable-to-write-because", "Unable to write to %1: %2", nullptr)       \
    X(UnableToRead, "unable-to-read", "Unable to read %1", nullptr)                                \
    X(UnableToReadBecause, "unable-to-read-because", "Unable to read %1: %2", nullptr)             \
    X(SystemReason, "system-reason", "%1", nullptr)                                                \
    X(UnusableSideFile, "unusable-side-file",                                                      \
      "%1 cannot be used as a side file (%2): it is not overwritten; move it aside", nullptr)      \
    X(LinkNotSideFile, "link-not-side-file",                                                       \
      "Unable to write to %1: it is a link to %2, which is not a side file", nullptr)              \
    X(JadNotWrittenBecause, "jad-not-written-because",                                             \
      "The archive is saved, but %1 could not be written (%2); its MIDlet-Jar-Size should be %3",  \
      nullptr)                                                                                     \
    X(JadTooLarge, "jad-too-large", "it is larger than 4 MiB, the most Lexorin reads of a .jad",   \
      nullptr)                                                                                     \
    X(JadHalfCharacter, "jad-half-character", "its UTF-16 text ends in half a character", nullptr) \
    X(JadZeroByte, "jad-zero-byte", "it holds a zero byte", nullptr)                               \
    X(ChangedOnDisk, "changed-on-disk", "Changed on Disk", nullptr)                                \
    X(FileChangedOnDisk, "file-changed-on-disk",                                                   \
      "%1 was changed on disk by another program since it was opened. Reload it? Yes reloads it "  \
      "and keeps your translations of the lines whose originals are still there; No overwrites "   \
      "it with the file as this window has it; Cancel does neither.",                              \
      nullptr)                                                                                     \
    X(FileDeletedOnDisk, "file-deleted-on-disk",                                                   \
      "%1 was deleted by another program; Save writes it anew.", nullptr)                          \
    X(SideFileConflict, "side-file-conflict",                                                      \
      "%1 was changed by another program, and these lines were changed both there and here: %2. "  \
      "Keep your translations? Yes keeps yours, No takes theirs.",                                 \
      nullptr)                                                                                     \
    X(TookTranslations, "took-translations",                                                       \
      "Took %n translation from %1, changed by another program",                                   \
      "Took %n translations from %1, changed by another program")                                  \
    X(Reloaded, "reloaded", "Reloaded %1: %n translated", "Reloaded %1: %n translated")            \
    X(ResourcesRefused, "resources-refused",                                                       \
      "These translations could not be written into their resources:", nullptr)                    \
    X(TooLongForClass, "too-long-for-class",                                                       \
      "These translations are too long for a class file and were not saved, lines: %1. Shorten "   \
      "them and save again.",                                                                      \
      nullptr)                                                                                     \
    X(TooLongForClassMore, "too-long-for-class-more",                                              \
      "These translations are too long for a class file and were not saved, lines: %1 and %n "     \
      "more. Shorten them and save again.",                                                        \
      "These translations are too long for a class file and were not saved, lines: %1 and %n "     \
      "more. Shorten them and save again.")                                                        \
    X(LineInEntry, "line-in-entry", "%1 (%2)", nullptr)                                            \
    X(JadNotWritten, "jad-not-written",                                                            \
      "The archive is saved, but %1 could not be written; its MIDlet-Jar-Size should be %2",       \
      nullptr)                                                                                     \
    X(EntryNotWritten, "entry-not-written", "%1 could not be written", nullptr)                    \
    X(Bytes, "bytes", "%n byte", "%n bytes")                                                       \
    X(NotSavedBreaksGame, "not-saved-breaks-game", "Not saved: line %1 (%2) fails %3: %4",         \
      nullptr)                                                                                     \
    /* Checking. */                                                                                \
    X(CheckNoFindings, "check-no-findings",                                                        \
      "Check Translations: no findings in %n translated line",                                     \
      "Check Translations: no findings in %n translated lines")                                    \
    X(CheckFindings, "check-findings",                                                             \
      "Check Translations: %n finding in %1 of %2 translated lines",                               \
      "Check Translations: %n findings in %1 of %2 translated lines")                              \
    X(ProbablyPath, "probably-path",                                                               \
      "Probably not for translation: it looks like a resource path.", nullptr)                     \
    X(ProbablyClassName, "probably-class-name",                                                    \
      "Probably not for translation: it looks like a class name.", nullptr)                        \
    X(ProbablyFormat, "probably-format",                                                           \
      "Probably not for translation: it looks like a format pattern.", nullptr)                    \
    X(ProbablyRecordNames, "probably-record-names",                                                \
      "Probably not for translation: it lists a record's component names, which its toString() "   \
      "needs as they are.",                                                                        \
      nullptr)                                                                                     \
    X(ReceivedRecordStore, "received-record-store",                                                \
      "Not for translation: a record store name. The game keeps its saved data under this name; "  \
      "translated, it no longer finds what it saved.",                                             \
      nullptr)                                                                                     \
    X(ReceivedCharset, "received-charset",                                                         \
      "Not for translation: a charset name. The game reads or writes text in the charset of this " \
      "name; translated, that fails.",                                                             \
      nullptr)                                                                                     \
    X(ReceivedAppProperty, "received-app-property",                                                \
      "Not for translation: an application property name. The game reads the attribute of this "   \
      "name from its manifest or .jad; translated, it finds none.",                                \
      nullptr)                                                                                     \
    X(ReceivedClassName, "received-class-name",                                                    \
      "Not for translation: a class name. The game loads the class of this name; translated, it "  \
      "finds none.",                                                                               \
      nullptr)                                                                                     \
    X(ReceivedPath, "received-path",                                                               \
      "Not for translation: a resource path. The game opens the resource at this path; "           \
      "translated, it finds none.",                                                                \
      nullptr)                                                                                     \
    X(ReceivedAsItIs, "received-as-it-is",                                                         \
      "Not for translation: the call receiving it needs it as it is.", nullptr)                    \
    X(GlyphsMissing, "glyphs-missing", "%1 cannot draw %2", nullptr)                               \
    X(SharedLetterTargets, "shared-letter-targets", "letter map: %1 and %2 both become \"%3\"",    \
      nullptr)                                                                                     \
    X(SharedLetterTargetsMore, "shared-letter-targets-more",                                       \
      "letter map: %1 and %2 both become \"%3\" (and %4 more)", nullptr)                           \
    X(BothParts, "both-parts", "%1; %2", nullptr)                                                  \
    X(PlaceholdersMissing, "placeholders-missing", "%1 missing", nullptr)                          \
    X(PlaceholdersExtra, "placeholders-extra", "%1 not in the original", nullptr)                  \
    X(PlaceholdersOrder, "placeholders-order",                                                     \
      "%1 in another order; only numbered ones (%%1$s, {0}) may change places", nullptr)           \
    X(BlanksAtStart, "blanks-at-start", "%1 at the start, the original has %2", nullptr)           \
    X(BlanksAtEnd, "blanks-at-end", "%1 at the end, the original has %2", nullptr)                 \
    X(Blanks, "blanks", "%n blank", "%n blanks")                                                   \
    X(NoBlank, "no-blank", "no blank", nullptr)                                                    \
    X(LineBreaksDiffer, "line-breaks-differ", "%1, the original has %2", nullptr)                  \
    X(LineBreaks, "line-breaks", "%n line break", "%n line breaks")                                \
    X(NoLineBreak, "no-line-break", "no line break", nullptr)                                      \
    X(NoneOfThem, "none-of-them", "none", nullptr)                                                 \
    X(PunctuationMissing, "punctuation-missing", "does not end with \"%1\" as the original does",  \
      nullptr)                                                                                     \
    X(PunctuationAdded, "punctuation-added", "ends with \"%1\", the original does not", nullptr)   \
    X(PunctuationOther, "punctuation-other", "ends with \"%1\", the original with \"%2\"",         \
      nullptr)                                                                                     \
    X(TimesAsLong, "times-as-long", "%1 times as long as the original", nullptr)                   \
    X(OriginalItself, "original-itself", "the translation is the original itself", nullptr)        \
    X(TooLongForClassFile, "too-long-for-class-file",                                              \
      "too long for a class file: %1 bytes, at most %2 fit", nullptr)                              \
    /* Text resources. */                                                                          \
    X(TableRecordTooLong, "table-record-too-long",                                                 \
      "text %1 is too long for a table record (%2 bytes, at most 65535)", nullptr)                 \
    X(LineHoldsBreak, "line-holds-break",                                                          \
      "line %1: a translation of a line cannot hold a line break", nullptr)                        \
    X(AsciiCannotCarry, "ascii-cannot-carry",                                                      \
      "line %1: the file is plain ASCII and cannot carry the translation; choose UTF-8 for this "  \
      "entry",                                                                                     \
      nullptr)                                                                                     \
    X(AnsiCannotCarry, "ansi-cannot-carry",                                                        \
      "line %1: the file is in Windows-1251, which cannot carry the translation; choose UTF-8 "    \
      "for this entry",                                                                            \
      nullptr)                                                                                     \
    /* Archives. */                                                                                \
    X(ArchiveTooLarge, "archive-too-large", "the archive is larger than %1 bytes", nullptr)        \
    X(CannotBeOpened, "cannot-be-opened", "cannot be opened", nullptr)                             \
    X(NotReadableArchive, "not-readable-archive", "not a readable archive (%1)", nullptr)          \
    X(NoEndRecord, "no-end-record", "no end-of-directory record", nullptr)                         \
    X(NoEndRecordNames, "no-end-record-names",                                                     \
      "none of its last %1 end-of-directory records names a directory that reads whole", nullptr)  \
    X(CannotInflate, "cannot-inflate", "it cannot be inflated", nullptr)                           \
    X(LongerThanStated, "longer-than-stated", "the entry is longer than its stated size", nullptr) \
    X(ShorterThanStated, "shorter-than-stated", "the entry is shorter than its stated size",       \
      nullptr)                                                                                     \
    X(CompressedDamaged, "compressed-damaged", "its compressed data is damaged", nullptr)          \
    X(EndRecordNamesNoDirectory, "end-record-names-no-directory",                                  \
      "its end-of-directory record names no directory that reads whole", nullptr)                  \
    X(StrayLocalHeader, "stray-local-header",                                                      \
      "a local header at byte %1 is no entry of the directory", nullptr)                           \
    X(LocalHeaderDisagrees, "local-header-disagrees",                                              \
      "the local header of the entry %1 does not agree with the directory", nullptr)               \
    X(NoLocalHeader, "no-local-header",                                                            \
      "the entry %1 has no local header where the directory says", nullptr)                        \
    X(RunsIntoDirectory, "runs-into-directory", "the entry %1 runs into the directory", nullptr)   \
    X(EntryNotWhole, "entry-not-whole", "the entry %1 does not lie whole before the next one",     \
      nullptr)                                                                                     \
    X(Encrypted, "encrypted", "it is encrypted", nullptr)                                          \
    X(StatedSizeMismatch, "stated-size-mismatch",                                                  \
      "its stated size does not fit its compressed size", nullptr)                                 \
    X(CompressionUnsupported, "compression-unsupported",                                           \
      "its compression method %1 is not supported", nullptr)                                       \
    X(CrcMismatch, "crc-mismatch", "its CRC does not match its content", nullptr)                  \
    X(ClassTooLarge, "class-too-large", "it is larger than %1 bytes", nullptr)                     \
    X(ClassesTooLarge, "classes-too-large",                                                        \
      "the archive's classes together are larger than %1 bytes", nullptr)                          \
    X(NoClassTheModelReads, "no-class-the-model-reads", "it is no class file the model reads",     \
      nullptr)                                                                                     \
    X(EditsDoNotFit, "edits-do-not-fit", "the edits do not fit the archive's directory", nullptr)  \
    X(CannotCompress, "cannot-compress", "a class cannot be compressed", nullptr)                  \
    X(NeedsZip64, "needs-zip64", "the archive would need ZIP64 offsets", nullptr)                  \
    /* Taking translations from another build. */                                                  \
    X(Migrated, "migrated", "matched %1 (%2 to review), ambiguous %3, kept %4, new %5, gone %6",   \
      nullptr)                                                                                     \
    /* PO files. */                                                                                \
    X(PoExported, "po-exported", "%1 messages exported, %2 left out, %3 marked fuzzy", nullptr)    \
    X(PoImported, "po-imported", "%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused",  \
      nullptr)                                                                                     \
    X(PoImportedNotes, "po-imported-notes",                                                        \
      "%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused; notes changed: %6", nullptr) \
    X(PoMarkedReview, "po-marked-review", "Marked fuzzy, the translation needs review: %1",        \
      nullptr)                                                                                     \
    X(PoLeftOut, "po-left-out",                                                                    \
      "Left out, a PO file cannot hold the original (U+0000, U+0004 or a lone surrogate): %1",     \
      nullptr)                                                                                     \
    X(PoMarkedFuzzy, "po-marked-fuzzy",                                                            \
      "Marked fuzzy, the translation does not begin or end with a line break as the original "     \
      "does: %1",                                                                                  \
      nullptr)                                                                                     \
    X(PoRefusedUtf8, "po-refused-utf8", "Refused, the translation is not valid UTF-8: %1",         \
      nullptr)                                                                                     \
    X(PoUnknownCharset, "po-unknown-charset", "%1: unknown charset %2", nullptr)                   \
    X(PoInvalidInCharset, "po-invalid-in-charset", "%1: a text is not valid in its charset %2",    \
      nullptr)                                                                                     \
    X(PoWriteFailed, "po-write-failed", "Unable to write the PO file", nullptr)                    \
    X(PoNoMessages, "po-no-messages", "%1: the PO file holds no messages; nothing was imported",   \
      nullptr)                                                                                     \
    X(PoUtf16NotGiven, "po-utf16-not-given",                                                       \
      "%1: the header names the charset %2, but the file does not begin with its byte order "      \
      "mark; it cannot be read",                                                                   \
      nullptr)                                                                                     \
    X(PoNotUtf16, "po-not-utf16", "%1: the file is not valid UTF-16", nullptr)                     \
    /* The translation memory. */                                                                  \
    X(MemoryCaption, "memory", "Translation Memory", nullptr)                                      \
    X(NoMemory, "no-memory", "%1\nThe window goes on without a translation memory.", nullptr)      \
    /* The game's font drawn: pixel widths, the width check, font --render. */                     \
    X(TimesAsWide, "times-as-wide", "%1 times as wide as the original", nullptr)                   \
    X(WiderThanScreen, "wider-than-screen", "%1 pixels wide, the screen %2", nullptr)              \
    X(NoSuchFont, "no-such-font", "the game has no font %1", nullptr)                              \
    X(FontHasNoPicture, "font-has-no-picture", "font %1 has no picture to draw from", nullptr)     \
    X(FontPictureUnreadable, "font-picture-unreadable",                                            \
      "font %1: its picture %2 cannot be read (%3)", nullptr)                                      \
    /* The phone's texts and the charsets the game reads its files with. */                        \
    X(PhoneTextHoldsBreak, "phone-text-holds-break",                                               \
      "%1: the phone's text cannot hold a line break", nullptr)                                    \
    X(MidletNameHoldsComma, "midlet-name-holds-comma",                                             \
      "%1: a MIDlet's name cannot hold a comma, which ends the name on the phone", nullptr)        \
    X(JadDisagrees, "jad-disagrees",                                                               \
      "%1 in %2 is \"%3\", in the archive's manifest \"%4\": the manifest's is offered, and a "    \
      "save writes its translation into both",                                                     \
      nullptr)                                                                                     \
    X(JadTextsNotWritten, "jad-texts-not-written",                                                 \
      "The archive is saved, but %1 is neither UTF-8 nor UTF-16 with a byte order mark, so the "   \
      "phone's texts were not written into it; a phone refuses the game while its .jad and its "   \
      "manifest disagree on MIDlet-Name",                                                          \
      nullptr)                                                                                     \
    X(MidletNameTranslated, "midlet-name-translated",                                              \
      "MIDlet-Name is translated: a phone takes the game as a new one, so its saves and high "     \
      "scores (record stores belong to the suite's name and vendor) do not carry over",            \
      nullptr)                                                                                     \
    X(GameReadsItAs, "game-reads-it-as", "the game reads it as %1", nullptr)                       \
    X(GameReadsItInDefault, "game-reads-it-in-default",                                            \
      "the game reads it in the phone's default charset", nullptr)                                 \
    /* The glossary and consistency checks. */                                                     \
    X(GlossaryTermMissing, "glossary-term-missing", "\"%1\" is not translated as agreed: %2",      \
      nullptr)                                                                                     \
    X(TranslatedDifferently, "translated-differently", "translated %n way: %1",                    \
      "translated %n ways: %1")                                                                    \
    X(JadTextsNotWrittenShown, "jad-texts-not-written-shown",                                      \
      "The archive is saved, but %1 is neither UTF-8 nor UTF-16 with a byte order mark, so the "   \
      "phone's texts were not written into it; a phone shows the .jad's own values for them",      \
      nullptr)

// Each enumerator's value is its position in LEXORIN_PROBLEMS: Error is 0, Attention 1, Plain 5.
// problem.cpp uses that value as an index into a table expanded from the same list, so the two
// cannot drift apart as long as no enumerator is given a value or added by hand. Inserting a
// problem in the middle of the list renumbers all that follow; the key does not move with the
// position, so anything that must outlast a change of the list should hold the key and not the
// number.
enum class ProblemId : uint16_t {
// Keeps the identifier and drops the key and both texts, which problem.cpp picks up when it
// expands the list with a macro of its own. A macro given to LEXORIN_PROBLEMS must take these four
// arguments in this order. Commas inside the quoted texts do not split them, and adjacent literals
// on several lines count as one argument. The comma after `id` separates the enumerators; the one
// left after the last is allowed in an enum.
#define LEXORIN_PROBLEM_ID(id, key, one, many) id,
    // Hands the macro above to the list by name, as its X. For the entry Bytes this yields just
    // `Bytes,`. The helper is undefined right after, so it does not reach the files that include
    // this header, while LEXORIN_PROBLEMS stays defined because problem.cpp needs it again. Inside
    // the list each line but the last ends in a backslash, and remarks must be in the slash-star
    // form: a double-slash remark would swallow the continued lines after it.
    LEXORIN_PROBLEMS(LEXORIN_PROBLEM_ID)
#undef LEXORIN_PROBLEM_ID
};

// Declared ahead because the two types refer to each other: an argument may point to a problem,
// and a problem holds a vector of arguments. A shared_ptr member may name a type that is not yet
// complete, so this declaration is enough for ProblemArgument; holding a Problem by value there
// would not compile.
struct Problem;

/// One argument of a problem: a literal (a name, a path, a number, in UTF-8) or another problem,
/// shown in the same language as the one it is part of.
struct ProblemArgument {
    // The literal, used only while `problem` is null. When both are set, englishText shows the
    // problem and ignores this text, so code that reads arguments has to look at the pointer
    // first. An empty literal is a valid argument: it replaces its placeholder with nothing,
    // unlike an absent argument, which leaves the placeholder standing in the text.
    std::string text;
    // Null for a literal. The pointed-to problem is constant and may be shared: copying the outer
    // problem copies the pointer and not the nested tree, and no copy can change the text of
    // another through it. The nested problem keeps its own identifier, arguments and count, so a
    // table in another language can render it with its own forms instead of receiving a finished
    // English string.
    std::shared_ptr<const Problem> problem;
};

// A tree of values, put together by chained calls.
// Problem(ProblemId::Saved).with("a.jar").counting(3).then(Problem(ProblemId::Refused).counting(2))
// reads "Saved a.jar: 3 translations, 2 refused". The chained methods change the object in place
// and return a reference to it; when the chain starts from a temporary, copy the result into a
// Problem within the same expression, since a reference kept from it dangles. Tail and details are
// vectors of this very type, so copying a problem copies those parts in full, while nested
// arguments are shared.
struct Problem {
    // Selects the row of forms and the key. Nothing checks that the arguments and count given fit
    // the identifier; a mismatch shows only in the text. A default-made problem is Plain without
    // an argument, and as Plain's form is "%1", its English text is those two characters and not
    // an empty string. Where there may be nothing to tell, use an optional Problem, whose stream
    // output writes nothing for none.
    ProblemId id = ProblemId::Plain;
    // Position decides the placeholder: the first argument added is %1, the second %2. With
    // InFile, whose form is "%1: %2", the arguments "a.class" and "no strings" give "a.class: no
    // strings"; added the other way round they swap places. Too few arguments leave the later
    // placeholders in the text, and surplus ones are silently not shown. Placeholders have a
    // single digit, so a tenth argument cannot be reached by a form. The forms may use the
    // arguments in any order, which lets another language rearrange them.
    std::vector<ProblemArgument> arguments;
    /// Chooses the plural form and stands for %n.
    std::optional<long long> count;
    /// Further parts of the same line, each after ", " ("3 refused").
    std::vector<Problem> tail;
    /// Lines after the text, each on a line of its own.
    std::vector<Problem> details;

    // Has to be asked for, since declaring the other constructors removes the implicit one. It
    // leaves the count unset, the three vectors empty and the identifier at Plain; a text or an
    // identifier must still be assigned before the problem says something meaningful.
    Problem() = default;
    // Explicit, so that a bare identifier does not silently become a problem when passed to with,
    // then or detail; the caller writes Problem(ProblemId::NoBlank) instead. The result is
    // complete only for forms without placeholders, such as "no blank". For the others, with and
    // counting have to follow, or the placeholders appear in the text.
    explicit Problem(ProblemId problemId) : id(problemId) {}
    /// `id` with literal arguments.
    Problem(ProblemId problemId, std::vector<std::string> literals);
    /// A text shown as it is.
    static Problem plain(std::string text);

    /// Adds a literal argument, or a problem as one; returns *this.
    Problem& with(std::string literal);
    // Takes the next free placeholder, counted together with the literals: UnableToReadBecause
    // with "a.jad" and then Problem(ProblemId::JadZeroByte) gives "Unable to read a.jad: it holds
    // a zero byte". The problem is taken by value, so later changes to the caller's object do not
    // reach this one, and a problem cannot come to contain itself. Its whole text goes in, tail
    // and details included, so a nested problem with details breaks the outer line at that place.
    // Prefer this to passing englishText as a literal, which would fix the language.
    Problem& with(Problem problem);
    // Sets the count; a second call replaces the first, whereas the other chained methods add. The
    // number serves both the choice of form and %n: for Bytes, 1 gives "1 byte", while 0 and 2
    // give "0 bytes" and "2 bytes". If it is not called, the "one" form is used and its %n stays
    // in the text unfilled. On a problem whose table entry has nullptr as the second form, the
    // count does not change the form. It applies to this problem alone: arguments, tail parts and
    // details carry their own counts.
    Problem& counting(long long n);
    // Adds a part after the ones already there; the ", " is put in when the text is made, so
    // `part` should not begin with one. Refused and FailChecks are worded for this use: counts of
    // 2 and 1 after a Saved text append ", 2 refused, 1 fails checks (F8)". Calls to then and
    // detail may be mixed, since all tail parts are written before the first detail; only the
    // order among the parts matters. A part that has details of its own writes them before the
    // next part, which then continues on the last of those lines.
    Problem& then(Problem part);
    // Adds a line below the text; the line break is put in when the text is made.
    // ClassesNotLoaded, whose form ends in a colon, with the arguments "1" and "40" and a detail
    // EntryReason holding "A.class" and CrcMismatch, gives the sentence about 1 of 40 classes and
    // under it "A.class: its CRC does not match its content". Lines appear in the order added. A
    // detail may have a tail and details of its own; its details follow on further lines without
    // indentation, so the nesting does not show in the text.
    Problem& detail(Problem line);
};

/// The problem's English text: its arguments in place, its tail after commas, its details on
/// lines of their own.
std::string englishText(const Problem& problem);
/// Whether the problem says `text` in English: a problem is compared by what it says.
bool operator==(const Problem& problem, std::string_view text);
// Equal when both the identifier and the whole English text agree; how the arguments were built
// does not count. A literal "x" and a nested Plain problem saying "x" are the same here, and so
// are two counts that differ where the form shows no %n. The identifier matters because forms
// repeat: Plain and SystemReason are both "%1", so with the same argument each equals the string
// "x" and yet they differ from each other. Both texts are rendered on each comparison of equal
// identifiers, which costs more than comparing fields.
bool operator==(const Problem& a, const Problem& b);
/// Writes the English text, as the command line and test failures show it.
std::ostream& operator<<(std::ostream& out, const Problem& problem);
/// Nothing for none.
std::ostream& operator<<(std::ostream& out, const std::optional<Problem>& problem);

/// The English form of `id` for `count` (the "one" form without a count), with %1... and %n
/// still in it.
std::string_view englishForm(ProblemId id, std::optional<long long> count);
/// The problem's stable key, as its Russian entry is found by.
std::string_view problemKey(ProblemId id);
/// Whether the problem's text changes with a count.
bool problemCounts(ProblemId id);
/// Every identifier, in the table's order.
std::span<const ProblemId> allProblems();

/// `form` with %1 to %9 replaced by `arguments`, %n by `count` and %% by %, in one pass: an
/// argument holding "%2" stays as it is.
std::string filledIn(std::string_view form, const std::vector<std::string>& arguments,
                     std::optional<long long> count);

}  // namespace lexorin
