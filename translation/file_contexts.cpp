/*
 * Works out line contexts a whole unit at a time, on the first ask for one of its lines, and keeps
 * them by unit. A class gives its contexts from its own code; a resource gets them from the places
 * in the archive that open it. Positions are of the whole list outside, but of the unit while its
 * contexts are made.
 */
#include "translation/file_contexts.h"

#include "archive/game_archive.h"
#include "archive/resource_context.h"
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
        // A resource's texts are loaded by whatever reads the resource: the places opening it.
        std::vector<LineContext> contexts;
        if (unit.classFile()) {
            contexts = lineContexts(*unit.classFile(), *unit.lines);
        } else if (archive_) {
            // The search covers the whole archive, so it is done once; the flag is separate
            // because finding no openings is an answer too.
            if (!openingsFound_) {
                openings_ = resourceOpenings(*archive_);
                openingsFound_ = true;
            }
            const std::vector<ArchiveResource>& resources = archive_->resources();
            for (size_t r = 0; r < resources.size() && r < openings_.size(); ++r) {
                if (resources[r].entryIndex == unit.entryIndex)
                    contexts = resourceLineContexts(*archive_, r, openings_[r]);
            }
        }
        // One context per line, blank where none was found, so that the index in the return below
        // is in range.
        contexts.resize(unit.count);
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
