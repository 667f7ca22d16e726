// A unit of the open file: one class (the lone class, or a class entry of an archive) or one
// text resource of an archive, with its lines. What the two share is here; what only one of
// them does (what text a save stores, what it leaves written, the UTF-8 choice of a file of
// lines) each answers in its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"
#include "text/side_file.h"
#include "text/string_list.h"

namespace lexorin {

class ClassFile;
struct ArchiveResource;

enum class UnitKind { Class, Resource };

class TranslationUnit {
  public:
    virtual ~TranslationUnit() = default;
    virtual UnitKind kind() const = 0;

    /// The entry's path inside the archive (UTF-8); empty for a lone class.
    std::string entryName;
    /// The unit's section of the side file.
    std::string sectionName;
    /// The entry's index in the archive's directory, which classes and resources share (so a
    /// write's results find their unit by it); 0 for a lone class.
    uint64_t entryIndex = 0;
    /// The unit's lines, where its translations live; a line's position in them is its key in
    /// the unit's section of the side file.
    StringList* lines = nullptr;
    /// The position of the unit's first line in the whole list, and how many lines it has.
    size_t first = 0;
    size_t count = 0;

    /// The class whose constant pool holds the lines' texts; none for a resource.
    virtual ClassFile* classFile() const { return nullptr; }
    /// The text a save stores for `line`: its translation; or, where the entry holds what an
    /// earlier save wrote in place of the original the line shows, that original. None when the
    /// entry keeps its own text.
    virtual std::optional<std::string> textToStore(size_t line) const = 0;
    /// After a write of the file that stored `line`'s text or not: sets what the line's
    /// `written` says the entry now holds in place of its original.
    virtual void noteWritten(size_t line, bool stored) = 0;
    /// Whether the entry holds the line's text itself (so that equal texts are equal entries).
    virtual bool holdsOriginalText(size_t line) const = 0;
    /// Why a save would refuse `translation` (as typed) for `line`, as `lint`'s `unwritable`
    /// finding says it; none when the entry can take it.
    virtual std::optional<Problem> unwritableReason(size_t line,
                                                    std::string_view translation) const = 0;
    /// The unit's section as the side file reads and writes it.
    virtual SideFileSection section() const { return {sectionName, lines}; }

    /// Whether the entry is a file of lines in ASCII or Windows-1251, which may be written in
    /// UTF-8 instead.
    virtual bool canWriteAsUtf8() const { return false; }
    virtual bool writesAsUtf8() const { return false; }
    virtual void setWritesAsUtf8(bool /*utf8*/) {}
    /// The side file's `encoding` key for the entry, as chosen; empty for none.
    virtual std::string_view encodingChoice() const { return {}; }
    /// Whether the game's code reads the entry in UTF-8, so that it is written so whatever is
    /// chosen.
    virtual bool gameReadsAsUtf8() const { return false; }
    /// Whether the phone itself shows the lines (the phone's texts of the manifest), never a font
    /// of the game.
    virtual bool drawnByPhone() const { return false; }
};

/// A lone class, or a class entry of an archive. Its model is none when the file was read for
/// its lines alone (KeptModels::None): such a unit stores nothing.
class ClassUnit final : public TranslationUnit {
  public:
    explicit ClassUnit(ClassFile* classFile) : classFile_(classFile) {}
    UnitKind kind() const override { return UnitKind::Class; }
    ClassFile* classFile() const override { return classFile_; }
    std::optional<std::string> textToStore(size_t line) const override;
    void noteWritten(size_t line, bool stored) override;
    bool holdsOriginalText(size_t line) const override;
    std::optional<Problem> unwritableReason(size_t line,
                                            std::string_view translation) const override;

  private:
    ClassFile* classFile_;
};

/// A text resource of an archive.
class ResourceUnit final : public TranslationUnit {
  public:
    explicit ResourceUnit(ArchiveResource& resource) : resource_(resource) {}
    UnitKind kind() const override { return UnitKind::Resource; }
    std::optional<std::string> textToStore(size_t line) const override;
    void noteWritten(size_t line, bool stored) override;
    bool holdsOriginalText(size_t /*line*/) const override { return true; }
    std::optional<Problem> unwritableReason(size_t line,
                                            std::string_view translation) const override;
    SideFileSection section() const override;
    bool canWriteAsUtf8() const override;
    bool writesAsUtf8() const override;
    void setWritesAsUtf8(bool utf8) override;
    std::string_view encodingChoice() const override;
    bool gameReadsAsUtf8() const override;
    bool drawnByPhone() const override;

  private:
    ArchiveResource& resource_;
};

/// The units of a file, in list order.
using UnitList = std::vector<std::unique_ptr<TranslationUnit>>;

/// The units of a list as references, for range-for and indexing. (Written out rather than a
/// std::views::transform, which not every compiler the project builds with takes from this
/// standard library.)
class UnitView {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TranslationUnit;
        using difference_type = std::ptrdiff_t;
        using pointer = const TranslationUnit*;
        using reference = const TranslationUnit&;
        iterator() = default;
        explicit iterator(UnitList::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const iterator&, const iterator&) = default;

      private:
        UnitList::const_iterator at_;
    };

    explicit UnitView(const UnitList& units) : units_(&units) {}
    iterator begin() const { return iterator(units_->begin()); }
    iterator end() const { return iterator(units_->end()); }
    size_t size() const { return units_->size(); }
    bool empty() const { return units_->empty(); }
    const TranslationUnit& operator[](size_t index) const { return *(*units_)[index]; }
    const TranslationUnit& front() const { return *units_->front(); }
    const TranslationUnit& back() const { return *units_->back(); }

  private:
    const UnitList* units_;
};

inline UnitView viewOf(const UnitList& units) {
    return UnitView(units);
}

}  // namespace lexorin
