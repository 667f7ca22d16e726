/*
 * Turns errno values, and the program's own codes passed in the same int, into English reasons and
 * problems that carry them.
 */
#include "platform/error.h"

#include <string.h>

namespace lexorin {

std::string errorReason(int error) {
    switch (error) {
        case 0:
            return {};
        case kNotARegularFile:
            return "Not a regular file";
        case kFileTooLarge:
            return "File too large";
        case kNotText:
            return "Not a text file";
        default:
            break;
    }
    // The English text whatever the locale: the window translates the common ones.
    const char* text = ::strerrordesc_np(error);
    // Null means the C library has no such number: 9999 gives "Unknown error 9999".
    return text ? std::string(text) : "Unknown error " + std::to_string(error);
}

Problem reasonProblem(int error) {
    return Problem(ProblemId::SystemReason, {errorReason(error)});
}

Problem unableToWrite(std::string_view path, int error) {
    // Zero has an empty reason, so the problem without a "because" part is used.
    if (error == 0)
        return Problem(ProblemId::UnableToWrite, {std::string(path)});
    return Problem(ProblemId::UnableToWriteBecause)
        .with(std::string(path))
        .with(reasonProblem(error));
}

}  // namespace lexorin
