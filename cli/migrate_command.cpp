/*
 * Carries translations from one build into another. Both files are opened and their side files
 * read into them before migrateTranslations compares the two, because the match works on that
 * loaded state. The result lives in the destination object until writeSideFile stores it, and the
 * source is left unwritten. A build that loaded in part still goes through, and shows in the exit
 * code.
 */
#include "cli/migrate_command.h"

#include <filesystem>

#include "cli/printable.h"
#include "platform/error.h"
#include "text/side_file.h"
#include "translation/migration.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

void listLines(std::ostream& out, std::string_view kind, const std::vector<MigrationLine>& lines) {
    for (const MigrationLine& line : lines) {
        out << kind << '\t' << printable(line.entry) << '\t' << line.position << '\t'
            << printable(line.text) << '\n';
    }
}

}  // namespace

int MigrateCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 2)
        return usageError(err, "the build to take translations from and the build to give them");
    const bool verbose = !args.values("-v").empty();
    const std::string& fromPath = args.operands[0];
    const std::string& toPath = args.operands[1];

    std::unique_ptr<TranslationFile> from = openOrReport(fromPath, err);
    if (!from)
        return 1;
    std::unique_ptr<TranslationFile> to = openOrReport(toPath, err);
    if (!to)
        return 1;
    bool failed = reportNotLoaded(*from, fromPath, err);
    // The call stands left of `||` so that TO's problems are reported even when FROM already
    // failed.
    failed = reportNotLoaded(*to, toPath, err) || failed;

    const std::string fromSide = sideFilePath(from->path());
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present. With `ec` a
    // failed lookup does not throw but ends in the warning too.
    if (!std::filesystem::exists(std::filesystem::symlink_status(fromSide, ec)))
        err << printable(fromPath) << ": warning: no side file " << printable(fromSide)
            << ", so no translations to take\n";
    // A side file that cannot be used gives no translations to take, and one of TO's is never
    // written over: either ends the command.
    if (!readSideFile(*from, err))
        return 1;
    // TO's own translations stay; the side file is merged, not replaced.
    if (!readSideFile(*to, err))
        return 1;

    const MigrationReport report = migrateTranslations(*from, *to);
    try {
        // Written before the summary, so counts on `out` mean the side file was stored.
        to->writeSideFile(sideFilePath(to->path()));
    } catch (const Error& error) {
        err << printable(error.what()) << '\n';
        return 1;
    }
    out << englishText(summaryLine(report)) << '\n';
    if (verbose) {
        listLines(out, "ambiguous", report.ambiguous);
        listLines(out, "new", report.added);
        listLines(out, "gone", report.gone);
    }
    return failed ? 1 : 0;
}

}  // namespace lexorin::cli
