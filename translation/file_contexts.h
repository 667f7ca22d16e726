// The contexts of the open file's lines (text/line_context.h), worked out one class at a time
// when a line of that class is first asked about: opening the file costs nothing more, and the
// window works out only the class of the line it shows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/resource_context.h"
#include "text/line_context.h"
#include "translation/translation_unit.h"

namespace lexorin {

class GameArchive;

class FileContexts {
  public:
    /// `units` must outlive this object; their lines and classes' loads must not change.
    explicit FileContexts(const UnitList& units) : units_(units) {}
    /// The archive the units are of, which gives a resource's lines the places opening it; none
    /// for a lone class. It must outlive this object.
    void setArchive(GameArchive* archive) { archive_ = archive; }

    /// The context of line `position` of the whole list, which must be inside it; its
    /// neighbours are positions of the whole list too.
    const LineContext& of(size_t position) const;
    /// Whether the class of line `position` has been worked out.
    bool workedOut(size_t position) const;

  private:
    const UnitList& units_;
    GameArchive* archive_ = nullptr;
    /// By resource: the places opening it, found when a resource's line is first asked about.
    mutable std::vector<std::vector<ResourceOpening>> openings_;
    mutable bool openingsFound_ = false;
    /// By unit; empty until its class is worked out.
    mutable std::vector<std::vector<LineContext>> contexts_;
    mutable std::vector<bool> workedOut_;
};

}  // namespace lexorin
