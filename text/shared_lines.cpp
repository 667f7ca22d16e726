#include "text/shared_lines.h"

#include <algorithm>

#include "classfile/class_file.h"

namespace lexorin {

std::vector<SharedLine> sharedLines(const ClassFile& classFile, const StringList& list) {
    const Utf8Uses uses(classFile);
    std::vector<SharedLine> shared;
    for (size_t position = 0; position < list.count(); ++position) {
        SharedLine line{position, {}};
        for (const Utf8Use& use : uses.of(list.record(position).cpIndex)) {
            if (use.kind != Utf8UseKind::StringValue &&
                std::find(line.uses.begin(), line.uses.end(), use.kind) == line.uses.end())
                line.uses.push_back(use.kind);
        }
        if (!line.uses.empty())
            shared.push_back(std::move(line));
    }
    return shared;
}

std::string describeUses(const std::vector<Utf8UseKind>& uses) {
    std::string text;
    for (Utf8UseKind kind : uses) {
        if (!text.empty())
            text += ", ";
        text += utf8UseName(kind);
    }
    return text;
}

}  // namespace lexorin
