#include "cli/export_po_command.h"

#include <filesystem>
#include <optional>

#include "app/po_exchange.h"
#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "platform/error.h"

namespace lexorin::cli {

namespace {

int usageError(std::ostream& err, std::string_view problem, std::string_view usage) {
    err << "lexorin-cli export-po: " << problem << "\nUsage: lexorin-cli export-po " << usage
        << '\n';
    return kUsageError;
}

}  // namespace

int ExportPoCommand::run(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    std::optional<std::string> file;
    std::optional<std::string> output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o") {
            if (output)
                return usageError(err, "-o given twice", usage());
            if (i + 1 == args.size())
                return usageError(err, "-o needs a file name", usage());
            output = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(err, "unknown option '" + arg + "'", usage());
        } else if (file) {
            return usageError(err, "more than one file given", usage());
        } else {
            file = arg;
        }
    }
    if (!file)
        return usageError(err, "no file given", usage());

    std::unique_ptr<ClassFile> classFile = load(*file);  // reports why it did not load
    if (!classFile) {
        err << *file << ": not loaded\n";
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
        err << ansiToUtf8(error.what()) << '\n';
        return 1;
    }
    out << target << ": " << summaryLine(summary) << '\n';
    out.flush();
    err << summaryDetails(summary);
    return 0;
}

}  // namespace lexorin::cli
