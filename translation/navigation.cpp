#include "translation/navigation.h"

namespace lexorin {

std::optional<size_t> nextRow(size_t rows, std::optional<size_t> from, Direction direction,
                              const std::function<bool(size_t row)>& sought) {
    if (rows == 0)
        return std::nullopt;
    const bool forward = direction == Direction::Forward;
    // Without a start, the search starts just outside the rows, so that its first step lands on
    // the first (or the last) row.
    const size_t start = from && *from < rows ? *from : (forward ? rows - 1 : 0);
    for (size_t moved = 1; moved <= rows; ++moved) {
        const size_t row = forward ? (start + moved) % rows : (start + rows - moved % rows) % rows;
        if (sought(row))
            return row;
    }
    return std::nullopt;
}

bool anyRow(size_t) {
    return true;
}

}  // namespace lexorin
