/*
 * Exports one file's texts and their translations as a PO catalog. The arguments are checked
 * first, then the file is opened, its side file read into it, and the resulting units streamed
 * through a PoWriter. Usage mistakes return kUsageError, while a failed open, read or write
 * returns 1.
 */
#include "cli/export_po_command.h"

#include <filesystem>
#include <optional>

#include "cli/printable.h"
#include "exchange/po_exchange.h"
#include "platform/error.h"
#include "text/side_file.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

int ExportPoCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> outputs = args.values("-o");
    if (outputs.size() > 1)
        return usageError(err, "-o given twice");
    if (args.operands.empty())
        return usageError(err, "no file given");
    if (args.operands.size() > 1)
        return usageError(err, "more than one file given");
    const std::optional<std::string> file = args.operands.front();
    const std::optional<std::string> output =
        outputs.empty() ? std::nullopt : std::optional(outputs.front());

    std::unique_ptr<TranslationFile> translated = openOrReport(*file, err);
    if (!translated)
        return 1;
    // Has to come before poUnits, which would otherwise be asked for units before the translations
    // are in.
    if (!readSideFile(*translated, err))
        return 1;
    // A .jad is exported as the archive it names.
    const std::string name = std::filesystem::path(translated->path()).filename().string();
    const std::vector<PoUnit> units = translated->poUnits(name);
    PoExportSummary summary;
    const std::string target = output ? *output : poFilePath(translated->path());
    try {
        // Written as the messages are made: the catalog is never held whole.
        PoWriter writer(target, poCatalogHeader(name));
        exportPoMessages(units, summary,
                         [&](PoMessage message) { writer.add(std::move(message)); });
        // Committed only after every message has been added; an Error thrown before that skips
        // this call and the summary too.
        writer.commit();
    } catch (const Error& error) {
        err << printable(error.what()) << '\n';
        return 1;
    }
    out << printable(target) << ": " << englishText(summaryLine(summary)) << '\n';
    out.flush();
    // The details go to `err`, which leaves the one summary line alone on `out`.
    err << detailLines(summaryDetails(summary));
    return 0;
}

}  // namespace lexorin::cli
