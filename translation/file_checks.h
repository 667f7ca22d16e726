// The checks of the open file's lines (text/translation_checks.h), worked out for a line when it
// is first asked about and kept until its translation changes: the list asks for the lines it
// draws, and moving to the next finding asks again and again.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "text/text_kind.h"
#include "text/translation_checks.h"
#include "translation/translation_unit.h"

namespace lexorin {

class FileConsistency;
class FileContexts;
class FileFonts;
class TermMatcher;
class Utf8Uses;

class FileChecks {
  public:
    /// `units` must outlive this object; their classes must not change.
    explicit FileChecks(const UnitList& units);
    ~FileChecks();
    FileChecks(const FileChecks&) = delete;
    FileChecks& operator=(const FileChecks&) = delete;

    /// The findings of line `position` (inside the list) with its stored translation.
    const std::vector<CheckFinding>& of(size_t position) const;
    /// `translation` checked as line `position`'s, such as one being typed; nothing is kept.
    std::vector<CheckFinding> check(size_t position, std::string_view translation) const;
    /// What line `position`'s original is taken for: a record's component names when the class
    /// hands it to ObjectMethods.bootstrap, otherwise as its looks tell.
    TextKind kindOf(size_t position) const;
    /// Where the lines' texts go, whose receiving calls tell what a text is (kindOf); and the
    /// game's fonts, for the glyphs check. Both must outlive this object.
    void setContexts(const FileContexts* contexts) { contexts_ = contexts; }
    void setFonts(const FileFonts* fonts) { fonts_ = fonts; }
    /// The glossary whose terms the glossary check looks for; none: no glossary check.
    void setGlossary(std::shared_ptr<const TermMatcher> glossary);
    const TermMatcher* glossary() const { return glossary_.get(); }

    /// Line `position`'s translation (or its "differs on purpose" mark) changed; the lines with
    /// its original are checked again too.
    void lineChanged(size_t position);
    /// Any line may have changed.
    void forget();

  private:
    struct Kept {
        bool fresh = false;
        std::vector<CheckFinding> findings;
    };
    /// Whether line `line` of unit `unitIndex` lists a record's component names. The uses of
    /// the unit's class are found on the first ask, as that takes a pass over the class.
    bool recordComponentNames(size_t unitIndex, size_t line) const;

    const UnitList& units_;
    const FileContexts* contexts_ = nullptr;
    const FileFonts* fonts_ = nullptr;
    std::shared_ptr<const TermMatcher> glossary_;
    std::unique_ptr<FileConsistency> consistency_;
    mutable std::vector<Kept> kept_;
    /// By unit: what its class uses each entry for; none until asked.
    mutable std::vector<std::unique_ptr<Utf8Uses>> uses_;
};

}  // namespace lexorin
