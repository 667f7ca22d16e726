// The error the platform's services raise, such as a side file that cannot be written.
#pragma once

#include <stdexcept>
#include <string>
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

}  // namespace lexorin
