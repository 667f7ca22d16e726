// Owners of the parts of a class placed in its memory resource, which frees their memory all at
// once when the class goes: the owner only ends each part's life.
#pragma once

#include <memory>

namespace lexorin {

struct DestroyPlaced {
    template <class Part>
    void operator()(Part* part) const {
        std::destroy_at(part);
    }
};

template <class Part>
using Placed = std::unique_ptr<Part, DestroyPlaced>;

}  // namespace lexorin
