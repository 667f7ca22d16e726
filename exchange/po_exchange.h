// Translations to and from PO files: the road shared by the window and the command line. It works
// over a sequence of units, each a class with its lines, so a lone class and the classes of an
// archive take the same road.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/po_file.h"
#include "exchange/po_file_stream.h"
#include "text/string_list.h"

#include "platform/problem.h"

namespace lexorin {

class ClassFile;

/// One class, or one text resource of an archive, taking part in an export or import.
struct PoUnit {
    /// Names the class in the reference comments, in UTF-8: its file name, or its entry.
    std::string name;
    /// Put before each position to make a line's key: empty for a lone class, "<entry>:" for a
    /// class of an archive.
    std::string keyPrefix;
    /// Holds the originals: the CONSTANT_Utf8 entries the lines' records name. None for a
    /// resource, whose lines show its texts themselves.
    const ClassFile* classFile = nullptr;
    /// The lines; an import stores its translations in their records.
    StringList* lines = nullptr;
    /// By line: a further extracted comment (which font draws it, "Font: 2"); empty for none.
    std::vector<std::string> notes;
};

/// A line text in standard UTF-8 as a PO file holds it; none when a PO file cannot hold it
/// exactly: U+0000, U+0004 (gettext's context separator), a lone surrogate, malformed bytes.
std::optional<std::string> poText(std::string_view text);

/// What an export left out or marked.
struct PoExportSummary {
    size_t messages = 0;
    /// Keys of the lines whose original a PO file cannot hold; they have no message.
    std::vector<std::string> leftOut;
    /// Keys of the lines whose translation was exported as fuzzy: it does not begin or end with
    /// a line break where the original does, which the PO checkers refuse in a translation.
    std::vector<std::string> fuzzy;
    /// Keys of the other lines exported as fuzzy: their translation needs review.
    std::vector<std::string> toReview;
};

/// The catalog of every line of the units, with `projectName` in its header. A translation that
/// needs review goes out fuzzy, and a line's note as its translator comments.
PoCatalog buildPoCatalog(std::span<const PoUnit> units, std::string_view projectName,
                         PoExportSummary& summary);
/// The header buildPoCatalog gives its catalog.
std::string poCatalogHeader(std::string_view projectName);
/// The messages of buildPoCatalog's catalog, each given to `sink` as it is made, so that an
/// export need not hold them all.
void exportPoMessages(std::span<const PoUnit> units, PoExportSummary& summary,
                      const std::function<void(PoMessage)>& sink);

/// What an import did.
struct PoImportSummary {
    /// Lines given a translation they did not have.
    size_t imported = 0;
    /// Lines that already had the translation their message brought.
    size_t unchanged = 0;
    /// Translated messages for which no line has the original.
    size_t notFound = 0;
    /// Lines whose translation came from a fuzzy message: they now need review.
    size_t fuzzy = 0;
    /// Lines given another note by their message's translator comments.
    size_t notes = 0;
    /// Keys of the lines whose translation has characters Windows-1251 lacks; not stored.
    std::vector<std::string> refused;
};

/// Stores the translations of `catalog` in the lines of `units`. A message goes to the line its
/// context names when that line's original is its msgid; otherwise to every line whose original
/// is its msgid and which no translated message names so. A fuzzy message's translation needs
/// review, any other's does not; but a fuzzy message whose translation is the line's own and
/// differs from the original in its outer line breaks (exported fuzzy for that alone) leaves the
/// line as it is. Translator comments become the line's note; a message without any leaves the
/// note as it is. Obsolete messages and plural forms are left out, and an untranslated message
/// brings only its comments.
PoImportSummary importPoCatalog(const PoCatalog& catalog, std::span<const PoUnit> units);
/// importPoCatalog over messages read twice from their source (a PoFileStream), so that an
/// import holds neither the file nor its catalog.
PoImportSummary importPoMessages(const PoMessageSource& messages, std::span<const PoUnit> units);

/// One line each for the summaries, in UTF-8, such as "5 imported, 0 unchanged, ...".
Problem summaryLine(const PoExportSummary& summary);
Problem summaryLine(const PoImportSummary& summary);
/// The lines that need the user's attention, with why; one line per reason, or empty.
std::vector<Problem> summaryDetails(const PoExportSummary& summary);
std::vector<Problem> summaryDetails(const PoImportSummary& summary);
/// The details in English, one line each.
std::string detailLines(const std::vector<Problem>& details);

/// The PO file an export writes by default: the path with its extension replaced by ".po".
std::string poFilePath(std::string_view path);

}  // namespace lexorin
