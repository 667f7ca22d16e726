/*
 * Builds the term matcher used by the checks and keeps it beside the glossary it came from. Both
 * public entries take the memory's lock, one waiting and one giving up at once, then share a
 * helper that rebuilds the matcher only when the glossary's version has moved.
 */
#include "translation/glossary_link.h"

#include "memory/glossary.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "translation/memory_lookups.h"

namespace lexorin {

std::shared_ptr<const TermMatcher> termMatcherOf(const Glossary& glossary,
                                                 const MemoryLanguages& languages) {
    std::vector<AgreedTerm> terms;
    for (GlossaryTerm& term : glossary.terms())
        terms.push_back(
            {std::move(term.source), std::move(term.translations), std::move(term.note)});
    // Dictionaries take a while to read: only a glossary with terms needs them.
    std::shared_ptr<const WordStemmer> sourceStems;
    // Both stay null for an empty glossary, and the matcher is built with them so.
    std::shared_ptr<const WordStemmer> targetStems;
    if (!terms.empty()) {
        sourceStems = installedStemmer(languages.source);
        targetStems = installedStemmer(languages.target);
    }
    return std::make_shared<const TermMatcher>(std::move(terms), std::move(sourceStems),
                                               std::move(targetStems));
}

namespace {

// programGlossary's work, with the memory's lock held.
std::shared_ptr<const TermMatcher> lockedProgramGlossary(std::string& error) {
    TranslationMemory* memory = ProgramMemory::get(error);
    if (!memory)
        return nullptr;
    try {
        Glossary& glossary = memory->glossary();
        // Read before the terms, so a change arriving during the build leaves the older number
        // stored and the next call builds again.
        const int64_t version = glossary.version();
        Glossary::Derived& kept = glossary.derived();
        if (version != kept.version || !kept.value) {
            // If building throws, value and version both keep their former state. Callers still
            // holding the previous matcher keep it alive through their own pointer.
            kept.value = termMatcherOf(glossary, memory->languages());
            kept.version = version;
        }
        return std::static_pointer_cast<const TermMatcher>(kept.value);
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<const TermMatcher> programGlossary(std::string& error) {
    // The window's memory lookups use the same connection on a thread of their own.
    const std::lock_guard<std::mutex> guard(memoryLock());
    return lockedProgramGlossary(error);
}

std::shared_ptr<const TermMatcher> programGlossaryUnlessBusy(std::string& error, bool& busy) {
    std::unique_lock<std::mutex> guard(memoryLock(), std::try_to_lock);
    // When busy, the result is null and `error` is left untouched, so callers must look at `busy`
    // first.
    busy = !guard.owns_lock();
    return busy ? nullptr : lockedProgramGlossary(error);
}

}  // namespace lexorin
