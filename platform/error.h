// The error the platform's services raise, such as a side file that cannot be written, and the
// reasons that go with it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lexorin {

/// An error with a message in UTF-8, for the application's error display.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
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

/// The described "Unable to write to <path>", followed by ": <reason>" when the error is known.
std::string unableToWrite(std::string_view path, int error);

}  // namespace lexorin
