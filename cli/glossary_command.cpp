/*
 * Carries out one of five actions on the glossary inside the translation memory's database. run
 * checks options and operands first and opens the glossary once afterwards, so a usage mistake
 * found by those checks never touches the database. Import turns files into rows and stores them;
 * export and list go the other way, from stored terms to a file or to tab-separated lines. Errors
 * thrown on the way reach the handlers at the end, except that import reports an unreadable file
 * itself and goes on.
 */
#include "cli/glossary_command.h"

#include <filesystem>
#include <stdexcept>

#include "cli/memory_command.h"
#include "cli/printable.h"
#include "memory/glossary.h"
#include "memory/glossary_files.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "platform/error.h"

namespace lexorin::cli {

namespace {

// The program's glossary, or none after saying why on `err`.
Glossary* openGlossary(std::ostream& err, MemoryUse use, const MemoryLanguages*& languages) {
    TranslationMemory* memory = openProgramMemory(err, use);
    if (!memory)
        return nullptr;
    // Both pointers refer to objects reached through the memory, so the caller frees neither. When
    // the memory does not open, `languages` stays as it was.
    languages = &memory->languages();
    return &memory->glossary();
}

// The separator goes in only once the line has text: {"a", "b"} gives `a`, then `a | b`. No texts
// give an empty string.
std::string joined(const std::vector<std::string>& texts) {
    std::string line;
    for (const std::string& text : texts)
        line += (line.empty() ? "" : " | ") + text;
    return line;
}

}  // namespace

int GlossaryCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no glossary command given");
    const std::string& action = args.operands.front();
    const std::vector<std::string> rest(args.operands.begin() + 1, args.operands.end());
    const std::vector<std::string> outputs = args.values("-o");
    const std::vector<std::string> notes = args.values("--note");
    // Tested before the action's name is, so an unknown action given with -o gets this message and
    // not the one for unknown commands.
    if ((!outputs.empty() && action != "export") || (!notes.empty() && action != "add"))
        return usageError(err, "that option is not one of glossary " + printable(action) + "'s");
    if (notes.size() > 1)
        return usageError(err, "--note given twice");
    // Each action's operands are checked before the database is opened.
    if (action == "import" && rest.empty())
        return usageError(err, "glossary import: no file given");
    if (action == "export" && (outputs.size() != 1 || !rest.empty()))
        return usageError(err, "glossary export takes -o FILE.tbx|FILE.csv|FILE.txt alone");
    // The format follows from the file name alone. This test is what lets the write below
    // dereference glossaryFormatOf without looking again.
    if (action == "export" && !glossaryFormatOf(outputs.front()))
        return usageError(err, "glossary export writes .tbx, .csv or .txt, not '" +
                                   printable(outputs.front()) + "'");
    if (action == "add" && rest.size() != 2)
        return usageError(err, "glossary add takes SOURCE and TARGET");
    if (action == "remove" && (rest.empty() || rest.size() > 2))
        return usageError(err, "glossary remove takes SOURCE and perhaps TARGET");
    if (action == "list" && !rest.empty())
        return usageError(err, "glossary list takes no argument");
    // Past this test the action is one of the five, so what follows the four `if` blocks below is
    // list and needs no test of its own.
    if (action != "import" && action != "export" && action != "add" && action != "remove" &&
        action != "list")
        return usageError(err, "unknown glossary command '" + printable(action) + "'");
    const MemoryLanguages* languages = nullptr;
    // With read use openProgramMemory refuses a database that does not exist; import, add and
    // remove ask for write use, which skips that test.
    const bool reads = action == "list" || action == "export";
    Glossary* glossary = openGlossary(err, reads ? MemoryUse::Read : MemoryUse::Write, languages);
    if (!glossary)
        return 1;
    try {
        if (action == "import") {
            bool failed = false;
            for (const std::string& path : rest) {
                // The inner try keeps one unreadable file from stopping the import: it is
                // reported, the next file is read, and the exit code becomes 1 at the end.
                try {
                    const std::vector<GlossaryRow> rows =
                        readGlossaryFile(path, std::nullopt, *languages);
                    const Glossary::ImportCount count = glossary->import(rows);
                    out << printable(path) << ": " << count.terms << " new terms, "
                        << count.translations << " new translations, " << count.known << " known, "
                        << count.skipped << " skipped\n";
                } catch (const MemoryError&) {
                    // Trouble with the database does not belong to one file, so it leaves the loop
                    // and the remaining files are not tried. This handler has to stand before the
                    // one for Error to have that effect.
                    throw;
                } catch (const Error& error) {
                    err << "lexorin-cli: " << printable(error.what()) << '\n';
                    failed = true;
                }
            }
            return failed ? 1 : 0;
        }
        if (action == "export") {
            const std::string& path = outputs.front();
            const std::vector<GlossaryTerm> terms = glossary->terms();
            writeGlossaryFile(path, terms, *glossaryFormatOf(path), *languages);
            out << printable(path) << ": " << terms.size()
                << (terms.size() == 1 ? " term written\n" : " terms written\n");
            return 0;
        }
        if (action == "add") {
            std::optional<std::string> note;
            if (!notes.empty())
                note = notes.front();
            // All three results exit 0: adding a pair that is already there is not a failure.
            switch (glossary->add(rest[0], rest[1], note)) {
                case Glossary::Added::NewTerm:
                    out << "new term\n";
                    break;
                case Glossary::Added::NewTranslation:
                    out << "translation added\n";
                    break;
                case Glossary::Added::Known:
                    out << "already in the glossary\n";
                    break;
            }
            return 0;
        }
        if (action == "remove") {
            // Without TARGET the optional is empty, and a failed removal is then reported for the
            // whole term instead of for one translation.
            const std::optional<std::string> target =
                rest.size() == 2 ? std::optional(rest[1]) : std::nullopt;
            if (!glossary->remove(rest[0], target)) {
                err << "lexorin-cli: " << printable(rest[0])
                    << (target ? " has no translation " + printable(*target)
                               : std::string(" is not in the glossary"))
                    << '\n';
                return 1;
            }
            return 0;
        }
        for (const GlossaryTerm& term : glossary->terms()) {
            out << printable(term.source) << '\t' << printable(joined(term.translations)) << '\t'
                << printable(term.note) << '\n';
        }
        return 0;
    } catch (const std::invalid_argument& refused) {
        // An argument refused as invalid counts as a usage error, unlike the errors caught below,
        // which exit 1.
        return usageError(err, refused.what());
    } catch (const Error& error) {
        err << "lexorin-cli: " << printable(error.what()) << '\n';
        return 1;
    }
}

}  // namespace lexorin::cli
