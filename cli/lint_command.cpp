#include "cli/lint_command.h"

#include "cli/printable.h"
#include "text/side_file.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

// The findings of one file's translations; false when it, or a class of it, did not load.
bool lintFile(const std::string& path, std::ostream& out, std::ostream& err, bool& found) {
    std::string error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(path, error);
    if (!file) {
        // A class that did not load has been reported by the model.
        err << printable(path) << (error.empty() ? ": not loaded" : ": " + printable(error))
            << '\n';
        return false;
    }
    for (const TranslationFile::NotLoaded& entry : file->notLoaded()) {
        err << printable(path) << '!' << printable(entry.entryName) << ": not loaded ("
            << printable(entry.problem) << ")\n";
    }
    if (!noteSideFileEncoding(err, sideFilePath(path), file->readSideFile(sideFilePath(path))))
        return false;
    const FileLines& lines = file->lines();
    const std::string shownPath = printable(path);
    for (const TranslationUnit& unit : file->units()) {
        const std::string label =
            unit.entryName.empty() ? shownPath : shownPath + '!' + printable(unit.entryName);
        for (size_t line = 0; line < unit.count; ++line) {
            if (lines.record(unit.first + line).translation.empty())
                continue;
            for (const CheckFinding& finding : file->checks().of(unit.first + line)) {
                out << label << ':' << line << ": " << checkName(finding.check) << ": "
                    << printable(finding.message) << '\n';
                found = true;
            }
        }
    }
    return file->notLoaded().empty();
}

}  // namespace

int LintCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no file given");
    bool found = false;
    bool allLoaded = true;
    for (const std::string& path : args.operands)
        allLoaded = lintFile(path, out, err, found) && allLoaded;
    out.flush();
    return !found && allLoaded ? 0 : 1;
}

}  // namespace lexorin::cli
