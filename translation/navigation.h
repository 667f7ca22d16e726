// Moving through the lines the list shows: the next one that is untranslated, that fails a check,
// whose translation holds a text, or simply the next, forwards or backwards, wrapping round. The
// window asks with the rows it shows and what it looks for; no toolkit here.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace lexorin {

enum class Direction { Forward, Backward };

/// The row `from` (of `rows`) moves to: the first in `direction` after it whose `sought` holds,
/// wrapping round past the end, `from` itself last. Without a row to start from, the search
/// begins at the first row (Forward) or the last (Backward). None when no row is sought, or
/// there are no rows.
std::optional<size_t> nextRow(size_t rows, std::optional<size_t> from, Direction direction,
                              const std::function<bool(size_t row)>& sought);

/// Every row is sought: the next row shown.
bool anyRow(size_t row);

}  // namespace lexorin
