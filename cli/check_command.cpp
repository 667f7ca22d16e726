#include "cli/check_command.h"

#include <algorithm>

#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/output_file.h"

namespace lexorin::cli {

int CheckCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no class file given");
    int same = 0;
    int differ = 0;
    int notLoaded = 0;
    std::vector<uint8_t> original;
    std::vector<uint8_t> written;
    for (const std::string& path : args.operands) {
        std::unique_ptr<ClassFile> classFile;
        if (readWholeFile(path, original, kMaxClassFileSize)) {
            classFile = load(std::span<const uint8_t>(original));
        } else {
            classFile = load(path);  // reports the file that cannot be opened
        }
        if (!classFile) {
            out << path << ": not loaded\n";
            ++notLoaded;
            continue;
        }
        written.clear();
        {
            DataOutput output(written);
            classFile->write(output);
        }
        auto mismatch = std::ranges::mismatch(original, written);
        if (mismatch.in1 == original.end() && mismatch.in2 == written.end()) {
            out << path << ": same\n";
            ++same;
        } else {
            out << path << ": differs at byte " << (mismatch.in1 - original.begin()) << '\n';
            ++differ;
        }
    }
    out << same << " same, " << differ << " differ, " << notLoaded << " not loaded\n";
    out.flush();
    return differ == 0 && notLoaded == 0 ? 0 : 1;
}

}  // namespace lexorin::cli
