/*
 * Fills a file's lines from a PO catalog and saves them in its side file. The order matters: the
 * side file is read first, the PO messages are then matched to the file's units, and the side file
 * is written last. An Error thrown while importing therefore skips the write. The summary goes to
 * `out` and the details to `err`.
 */
#include "cli/import_po_command.h"

#include <filesystem>
#include <functional>

#include "cli/printable.h"
#include "exchange/po_exchange.h"
#include "platform/error.h"
#include "text/side_file.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

int ImportPoCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 2)
        return usageError(err, "a PO file and a class file are needed");
    const std::string& poPath = args.operands[0];
    const std::string& file = args.operands[1];

    std::unique_ptr<TranslationFile> translated = openOrReport(file, err);
    if (!translated)
        return 1;
    const std::string sidePath = sideFilePath(translated->path());
    if (!readSideFile(*translated, err))
        return 1;
    try {
        // Read as a stream, twice: neither the file nor its catalog is held.
        PoFileStream po(poPath);
        // The units are asked for by the last part of the path, without its folders:
        // `dir/Menu.class` gives `Menu.class`.
        const std::vector<PoUnit> units =
            translated->poUnits(std::filesystem::path(translated->path()).filename().string());
        PoImportSummary summary = importPoMessages(
            [&](const std::function<void(const PoMessage&)>& sink) { return po.read(sink); },
            units);
        translated->writeSideFile(sidePath);
        out << printable(poPath) << ": " << englishText(summaryLine(summary)) << '\n';
        out.flush();
        err << detailLines(summaryDetails(summary));
    } catch (const Error& error) {
        err << printable(error.what()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lexorin::cli
