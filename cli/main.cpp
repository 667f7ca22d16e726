/*
 * Passes the arguments after the program name to runCommandLine.
 */
#include <iostream>

#include "cli/command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return lexorin::cli::runCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);
}
