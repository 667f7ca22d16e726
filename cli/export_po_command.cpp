#include "cli/export_po_command.h"

#include <filesystem>
#include <optional>

#include "app/po_exchange.h"
#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "cli/printable.h"
#include "platform/ansi_code_page.h"
#include "platform/error.h"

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

    std::unique_ptr<ClassFile> classFile = load(*file);  // reports why it did not load
    if (!classFile) {
        err << printable(*file) << ": not loaded\n";
        return 1;
    }
    StringList lines;
    collectStrings(*classFile, lines);
    readSideFile(sideFilePath(*file), lines);
    const std::string name = std::filesystem::path(*file).filename().string();
    const PoUnit unit{name, {}, classFile.get(), &lines};
    PoExportSummary summary;
    PoCatalog catalog = buildPoCatalog({&unit, 1}, name, summary);
    const std::string target = output ? *output : poFilePath(*file);
    try {
        writePoFile(target, catalog);
    } catch (const Error& error) {
        err << printable(ansiToUtf8(error.what())) << '\n';
        return 1;
    }
    out << printable(target) << ": " << summaryLine(summary) << '\n';
    out.flush();
    err << summaryDetails(summary);
    return 0;
}

}  // namespace lexorin::cli
