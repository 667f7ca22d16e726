#include "translation/file_contexts.h"

#include "translation/translation_file.h"

namespace lexorin {

const LineContext& FileContexts::of(size_t position) const {
    const size_t index = FileLines(units_).unitIndexAt(position);
    const TranslationUnit& unit = *units_[index];
    if (workedOut_.size() != units_.size()) {
        workedOut_.assign(units_.size(), false);
        contexts_.assign(units_.size(), {});
    }
    if (!workedOut_[index]) {
        // A resource's texts are loaded by whatever reads the resource: no place to name.
        std::vector<LineContext> contexts = unit.classFile()
                                                ? lineContexts(*unit.classFile(), *unit.lines)
                                                : std::vector<LineContext>(unit.count);
        for (LineContext& context : contexts) {
            for (LineUse& use : context.uses) {
                for (size_t& line : use.before)
                    line += unit.first;
                for (size_t& line : use.after)
                    line += unit.first;
            }
        }
        contexts_[index] = std::move(contexts);
        workedOut_[index] = true;
    }
    return contexts_[index][position - unit.first];
}

bool FileContexts::workedOut(size_t position) const {
    const size_t index = FileLines(units_).unitIndexAt(position);
    return index < workedOut_.size() && workedOut_[index];
}

}  // namespace lexorin
