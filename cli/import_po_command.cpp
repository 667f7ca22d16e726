#include "cli/import_po_command.h"

#include <filesystem>

#include "app/po_exchange.h"
#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "platform/error.h"

namespace lexorin::cli {

int ImportPoCommand::run(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') {
            err << "lexorin-cli import-po: unknown option '" << arg
                << "'\nUsage: lexorin-cli import-po " << usage() << '\n';
            return kUsageError;
        }
    }
    if (args.size() != 2) {
        err << "Usage: lexorin-cli import-po " << usage() << '\n';
        return kUsageError;
    }
    const std::string& poPath = args[0];
    const std::string& file = args[1];

    std::unique_ptr<ClassFile> classFile = load(file);  // reports why it did not load
    if (!classFile) {
        err << file << ": not loaded\n";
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
        out << poPath << ": " << summaryLine(summary) << '\n';
        out.flush();
        err << summaryDetails(summary);
    } catch (const Error& error) {
        err << ansiToUtf8(error.what()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lexorin::cli
