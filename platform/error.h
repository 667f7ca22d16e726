// The error the platform's services raise, such as a side file that cannot be written, and the
// reasons that go with it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/problem.h"

namespace lexorin {

/// An error with the problem it reports; what() is its English text.
class Error : public std::runtime_error {
  public:
    explicit Error(Problem problem)
        : std::runtime_error(englishText(problem)), problem_(std::move(problem)) {}
    const Problem& problem() const { return problem_; }

  private:
    Problem problem_;
};

/// Error numbers of our own beside the system's (errno), which are all positive.
/// A FIFO, socket or device where a file is to be read or written.
inline constexpr int kNotARegularFile = -1;
/// A file larger than the most that is read of its kind.
inline constexpr int kFileTooLarge = -2;
/// A file to be read as text that holds other bytes.
inline constexpr int kNotText = -3;

/// Why a file could not be read or written, as the system says it in English ("No space left on
/// device", "Read-only file system", "Permission denied"), or one of our own reasons; empty for 0.
std::string errorReason(int error);

/// The reason as a problem (SystemReason), which the window shows translated.
Problem reasonProblem(int error);

/// The described "Unable to write to <path>", followed by ": <reason>" when the error is known.
Problem unableToWrite(std::string_view path, int error);

}  // namespace lexorin
