#include "cli/apply_command.h"

#include <optional>

#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "app/translated_class.h"
#include "classfile/class_file.h"
#include "platform/output_file.h"

namespace lexorin::cli {

namespace {

int usageError(std::ostream& err, std::string_view problem, std::string_view usage) {
    err << "lexorin-cli apply: " << problem << "\nUsage: lexorin-cli apply " << usage << '\n';
    return kUsageError;
}

}  // namespace

int ApplyCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> classes;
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
        } else {
            classes.push_back(arg);
        }
    }
    if (classes.empty())
        return usageError(err, "no class file given", usage());
    if (output && classes.size() > 1) {
        return usageError(err, "-o takes a single class file", usage());
    }

    bool failed = false;
    for (const std::string& path : classes) {
        std::unique_ptr<ClassFile> classFile = load(path);
        if (!classFile) {
            err << path << ": not loaded\n";
            failed = true;
            continue;
        }
        StringList list;
        collectStrings(*classFile, list);
        readSideFile(sideFilePath(path), list);
        const std::string& target = output ? *output : path;
        TranslatedClassWrite result =
            writeTranslatedClass(*classFile, list, createReplacingFile(target));
        for (size_t position : result.refused) {
            err << path << ": translation " << position
                << " is too long for a class file, not applied\n";
            failed = true;
        }
        if (result.status != TranslatedClassWrite::Status::Written) {
            err << target << ": not written\n";
            failed = true;
            continue;
        }
        out << path << ": " << result.applied.size() << " translations applied\n";
    }
    out.flush();
    return failed ? 1 : 0;
}

}  // namespace lexorin::cli
