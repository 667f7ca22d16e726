/*
 * Runs the checks over the translated lines of the given files and prints what they find. run
 * fetches the glossary once and shares it with lintFile, which it calls for each file in turn. Two
 * results add up across the files and decide the exit code: `found`, which lintFile sets but never
 * clears, and `allLoaded`.
 */
#include "cli/lint_command.h"

#include "cli/printable.h"
#include "text/glossary_terms.h"
#include "text/side_file.h"
#include "translation/glossary_link.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

bool LintCommand::lintFile(const std::string& path, bool review,
                           const std::shared_ptr<const TermMatcher>& glossary, std::ostream& out,
                           std::ostream& err, bool& found) {
    std::unique_ptr<TranslationFile> file = openOrReport(path, err);
    if (!file)
        return false;
    // A class that did not load makes the result false but does not end the work: the lines that
    // are there are still checked.
    const bool allLoaded = !reportNotLoaded(*file, path, err);
    if (!readSideFile(*file, err))
        return false;
    file->checks().setGlossary(glossary);
    if (const std::string shared = sharedTargetsWarning(file->fonts().settings()); !shared.empty())
        err << printable(path) << ": " << printable(shared) << '\n';
    const FileLines& lines = file->lines();
    const std::string shownPath = printable(path);
    for (const TranslationUnit& unit : file->units()) {
        const std::string label =
            unit.entryName.empty() ? shownPath : shownPath + '!' + printable(unit.entryName);
        for (size_t line = 0; line < unit.count; ++line) {
            const data& record = lines.record(unit.first + line);
            if (record.translation.empty())
                continue;
            for (const CheckFinding& finding : file->checks().of(unit.first + line)) {
                out << label << ':' << line << ": " << checkName(finding.check) << ": "
                    << printable(finding.message) << '\n';
                found = true;
            }
            if (review && record.needsReview) {
                out << label << ':' << line << ": review: needs review\n";
                found = true;
            }
        }
    }
    return allLoaded;
}

int LintCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no file given");
    const bool review = !args.values("--review").empty();
    std::shared_ptr<const TermMatcher> glossary;
    if (args.values("--no-glossary").empty()) {
        // Without a memory there is no glossary to check against; the other checks go on.
        std::string problem;
        glossary = programGlossary(problem);
        // A null glossary with no problem text passes quietly.
        if (!glossary && !problem.empty())
            err << "lexorin-cli: " << printable(problem) << "; the glossary check is skipped\n";
    }
    bool found = false;
    bool allLoaded = true;
    // lintFile stands before `&&` so that it runs even after an earlier file failed; the other way
    // round, the files after a failure would be skipped.
    for (const std::string& path : args.operands)
        allLoaded = lintFile(path, review, glossary, out, err, found) && allLoaded;
    out.flush();
    return !found && allLoaded ? 0 : 1;
}

}  // namespace lexorin::cli
