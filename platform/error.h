// The error the platform's services raise, such as a side file that cannot be written.
#pragma once

#include <stdexcept>
#include <string>

namespace lexorin {

/// An error with a message in UTF-8, for the application's error display.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace lexorin
