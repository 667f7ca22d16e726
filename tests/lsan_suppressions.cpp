// Leaks that are not ours, left out of LeakSanitizer's report in every test program.

// gettext's PO library keeps some of what it reads and writes past po_file_free, as a plain C
// program using it shows too; it was made for short-lived tools.
extern "C" const char* __lsan_default_suppressions() {
    // Its writer also drops the reason a format string is invalid, made by vasprintf (which our
    // code never calls) in frames that leave the stack without the library's name.
    return "leak:libgettextpo.so\nleak:__vasprintf_internal\n";
}
