#include "tests/support/zip_library_calls.h"

#include <dlfcn.h>
#include <zip.h>

#include <atomic>

namespace lexorin::test {

namespace {

std::atomic<size_t> opens{0};

template <class Function>
Function* library(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

size_t zipLibraryOpens() {
    return opens;
}

}  // namespace lexorin::test

// These stand before libzip's own in every program linking this file: each call is counted and
// handed on to the library.
extern "C" zip_t* zip_open(const char* path, int flags, int* error) {
    ++lexorin::test::opens;
    static auto* open = lexorin::test::library<decltype(zip_open)>("zip_open");
    return open(path, flags, error);
}

extern "C" zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
    ++lexorin::test::opens;
    static auto* open =
        lexorin::test::library<decltype(zip_open_from_source)>("zip_open_from_source");
    return open(source, flags, error);
}
