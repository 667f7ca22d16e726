// The glossary as the checks read it: the program memory's glossary turned into a TermMatcher
// with the stemmers of its two languages, read again only once the database changed.
#pragma once

#include <memory>
#include <string>

#include "text/glossary_terms.h"

namespace lexorin {

class Glossary;
struct MemoryLanguages;

/// The terms of `glossary`, stemmed by the installed dictionaries of `languages`. Throws
/// MemoryError.
std::shared_ptr<const TermMatcher> termMatcherOf(const Glossary& glossary,
                                                 const MemoryLanguages& languages);

/// The glossary of the memory the program uses (memory/memory_location.h); none when the memory
/// is off or cannot be used (`error` then says why; empty when it is off). The same matcher is
/// given again while nobody changed the glossary.
std::shared_ptr<const TermMatcher> programGlossary(std::string& error);

/// As programGlossary, unless another thread holds the memory (a lookup reading its index
/// after another program wrote to it may take a while): then none, with `busy` set, so that
/// the window keeps the terms it has rather than wait.
std::shared_ptr<const TermMatcher> programGlossaryUnlessBusy(std::string& error, bool& busy);

}  // namespace lexorin
