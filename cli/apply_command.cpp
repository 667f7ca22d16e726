#include "cli/apply_command.h"

#include <optional>

#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "app/translated_class.h"
#include "classfile/class_file.h"
#include "platform/output_file.h"

namespace lexorin::cli {

int ApplyCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& classes = args.operands;
    const std::vector<std::string> outputs = args.values("-o");
    if (outputs.size() > 1)
        return usageError(err, "-o given twice");
    const std::optional<std::string> output =
        outputs.empty() ? std::nullopt : std::optional(outputs.front());
    if (classes.empty())
        return usageError(err, "no class file given");
    if (output && classes.size() > 1)
        return usageError(err, "-o takes a single class file");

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
