// A list of names with the look-up of the platform's string lists.
#pragma once

#include <string>
#include <vector>

namespace lexorin {

class KeepList {
  public:
    KeepList() = default;
    KeepList(std::initializer_list<std::string> names, bool caseSensitive = false)
        : names_(names), caseSensitive_(caseSensitive) {}

    void add(std::string name) { names_.push_back(std::move(name)); }
    void setCaseSensitive(bool on) { caseSensitive_ = on; }

    /// Position of the first name equal to `name` under the list's comparison, or -1.
    /// Without case sensitivity, ASCII letters compare without regard to case.
    int indexOf(const std::string& name) const;

  private:
    std::vector<std::string> names_;
    bool caseSensitive_ = false;
};

}  // namespace lexorin
