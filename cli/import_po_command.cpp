#include "cli/import_po_command.h"

#include <filesystem>

#include "app/po_exchange.h"
#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "cli/printable.h"
#include "platform/ansi_code_page.h"
#include "platform/error.h"

namespace lexorin::cli {

int ImportPoCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 2)
        return usageError(err, "a PO file and a class file are needed");
    const std::string& poPath = args.operands[0];
    const std::string& file = args.operands[1];

    std::unique_ptr<ClassFile> classFile = load(file);  // reports why it did not load
    if (!classFile) {
        err << printable(file) << ": not loaded\n";
        return 1;
    }
    StringList lines;
    collectStrings(*classFile, lines);
    const std::string sidePath = sideFilePath(file);
    readSideFile(sidePath, lines);
    try {
        PoCatalog catalog = readPoFile(poPath);
        const PoUnit unit{
            std::filesystem::path(file).filename().string(), {}, classFile.get(), &lines};
        PoImportSummary summary = importPoCatalog(catalog, {&unit, 1});
        writeSideFile(sidePath, lines);
        out << printable(poPath) << ": " << summaryLine(summary) << '\n';
        out.flush();
        err << summaryDetails(summary);
    } catch (const Error& error) {
        err << printable(ansiToUtf8(error.what())) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lexorin::cli
