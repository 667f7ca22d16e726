// A list of a class's parts (its fields, methods or attributes) that is made from the class's
// bytes when first used. A load checks the parts as it would read them, without making them;
// most classes are then written back untouched, as the bytes they were read from.
#pragma once

#include <cstddef>
#include <vector>

namespace lexorin {

/// Behaves as the std::vector it holds; every use makes the owner's parts first.
template <class Owner, class Item>
class PartList {
  public:
    using value_type = Item;
    using Items = std::vector<Item>;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;

    explicit PartList(const Owner& owner) : owner_(owner) {}
    PartList(const PartList&) = delete;
    PartList& operator=(const PartList&) = delete;

    Items& items() {
        owner_.buildParts();
        return items_;
    }
    const Items& items() const {
        owner_.buildParts();
        return items_;
    }
    operator Items&() { return items(); }
    operator const Items&() const { return items(); }

    iterator begin() { return items().begin(); }
    iterator end() { return items().end(); }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    Item& operator[](size_t index) { return items()[index]; }
    const Item& operator[](size_t index) const { return items()[index]; }
    Item& front() { return items().front(); }
    Item& back() { return items().back(); }
    void push_back(Item item) { items().push_back(std::move(item)); }
    void clear() { items().clear(); }

  private:
    friend Owner;
    /// The list as it stands, made or not: for the owner, which makes it.
    Items& stored() const { return items_; }

    const Owner& owner_;
    mutable Items items_;
};

}  // namespace lexorin
