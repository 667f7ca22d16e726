/*
 * Fills lines of each file from the translation memory, one file after the other. For each file a
 * plan is made over all its lines, then applied to the records, then stored in the side file. The
 * memory and the `failed` flag are shared by the whole run, so one bad file shows in the exit code
 * without stopping the rest.
 */
#include "cli/pretranslate_command.h"

#include <numeric>

#include "cli/memory_command.h"
#include "cli/printable.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "platform/error.h"
#include "text/side_file.h"
#include "translation/memory_link.h"
#include "translation/review_state.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

int PretranslateCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    int minScore = 100;
    std::string problem;
    if (!readMinScore(args, 100, minScore, problem))
        return usageError(err, problem);
    if (args.operands.empty())
        return usageError(err, "no file given");
    TranslationMemory* memory = ProgramMemory::get(problem);
    // An empty `problem` here tells a memory that was turned off from one that could not be
    // opened.
    if (!memory) {
        err << "lexorin-cli: "
            << (problem.empty() ? std::string("the translation memory is turned off (--no-memory)")
                                : printable(problem))
            << '\n';
        return 1;
    }
    bool failed = false;
    for (const std::string& path : args.operands) {
        std::unique_ptr<TranslationFile> file = openWithSideFile(path, err, failed);
        if (!file)
            continue;
        const std::string sidePath = sideFilePath(file->path());
        std::vector<size_t> positions(file->lines().count());
        // Offers the whole file to the plan: three lines give positions 0, 1, 2.
        std::iota(positions.begin(), positions.end(), size_t{0});
        try {
            const MemoryFill fill =
                planMemoryFill(*file, file->path(), *memory, minScore, positions);
            for (const auto& [position, translation] : fill.fills) {
                data& record = file->lines().record(position);
                setLineState(record, filledState(record, translation));
            }
            // With nothing filled, the side file is not written at all.
            if (!fill.fills.empty())
                file->writeSideFile(sidePath);
            out << printable(path) << ": " << fill.fills.size() << " filled (" << fill.fuzzy
                << " fuzzy), " << fill.left << " left\n";
        } catch (const MemoryError& error) {
            // A memory failure ends the run, since the remaining files need the same memory; side
            // files already written stay. An Error below costs just the current file.
            err << "lexorin-cli: " << printable(error.what()) << '\n';
            return 1;
        } catch (const Error& error) {
            err << printable(error.what()) << '\n';
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace lexorin::cli
