// FIFOs for tests, and a guard that turns an operation waiting on one into a failed test instead
// of a hung one.
#pragma once

#include <filesystem>
#include <functional>

namespace lexorin::test {

/// Makes a FIFO at `path`.
void makeFifo(const std::filesystem::path& path);

/// Runs `operation`, which must not wait on the FIFO at `fifo`. When it still runs after a few
/// seconds the test fails, and the FIFO is opened from our side until the operation ends, so that
/// the tests go on. Exceptions of the operation pass to the caller.
void expectNoWaitOn(const std::filesystem::path& fifo, const std::function<void()>& operation);

}  // namespace lexorin::test
