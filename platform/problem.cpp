/*
 * Builds problems and turns them into English text. The constant table and the enum are both
 * expanded from LEXORIN_PROBLEMS, so an identifier's number is also its row; every lookup of a
 * form or key relies on that. The builder methods only gather arguments, count, tail and details.
 * englishText later walks that tree recursively: it renders the arguments, picks the form by
 * count, fills it in and appends tail and details. Comparison and stream output go through the
 * same text.
 */
#include "platform/problem.h"

#include <array>

namespace lexorin {

namespace {

// `one`, `many` and `key` point at string literals from the table, so views of them stay valid for
// the whole run. A null `many` marks a problem without a plural.
struct ProblemForms {
    ProblemId id;
    std::string_view key;
    const char* one;
    const char* many;
};

// Row i must belong to the identifier with value i, because formsOf indexes by value and does not
// search. Add problems to LEXORIN_PROBLEMS, not here.
constexpr ProblemForms kProblems[] = {
#define LEXORIN_PROBLEM_FORMS(id, key, one, many) {ProblemId::id, key, one, many},
    LEXORIN_PROBLEMS(LEXORIN_PROBLEM_FORMS)
#undef LEXORIN_PROBLEM_FORMS
};

// Computed at compile time and kept in static storage, so the span allProblems returns never
// dangles.
constexpr std::array<ProblemId, std::size(kProblems)> kIds = [] {
    std::array<ProblemId, std::size(kProblems)> ids{};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = kProblems[i].id;
    return ids;
}();

// No range check: `id` must be one of the enumerators, as a cast from an arbitrary number would
// index past the table.
const ProblemForms& formsOf(ProblemId id) {
    return kProblems[static_cast<size_t>(id)];
}

}  // namespace

// The null pointer beside each text marks it as a literal, which is how englishText tells it from
// a nested problem.
Problem::Problem(ProblemId problemId, std::vector<std::string> literals) : id(problemId) {
    for (std::string& literal : literals)
        arguments.push_back({std::move(literal), nullptr});
}

// The text goes in as an argument and not as a form, so a "%2" or "%%" inside it is shown
// unchanged.
Problem Problem::plain(std::string text) {
    return Problem(ProblemId::Plain, {std::move(text)});
}

Problem& Problem::with(std::string literal) {
    arguments.push_back({std::move(literal), nullptr});
    return *this;
}

// The problem is moved into a shared constant object; the empty text beside it is not read while
// the pointer is set.
Problem& Problem::with(Problem problem) {
    arguments.push_back({{}, std::make_shared<const Problem>(std::move(problem))});
    return *this;
}

Problem& Problem::counting(long long n) {
    count = n;
    return *this;
}

Problem& Problem::then(Problem part) {
    tail.push_back(std::move(part));
    return *this;
}

Problem& Problem::detail(Problem line) {
    details.push_back(std::move(line));
    return *this;
}

// Only a count of exactly 1, or none, takes the "one" form: 0 gives "0 bytes", 1 gives "1 byte".
// With a null `many` the count does not affect the choice.
std::string_view englishForm(ProblemId id, std::optional<long long> count) {
    const ProblemForms& forms = formsOf(id);
    return count && *count != 1 && forms.many ? forms.many : forms.one;
}

std::string_view problemKey(ProblemId id) {
    return formsOf(id).key;
}

// Tests for the presence of a second form, not for a difference: AndMore has two equal forms and
// still counts as true.
bool problemCounts(ProblemId id) {
    return formsOf(id).many != nullptr;
}

std::span<const ProblemId> allProblems() {
    return kIds;
}

// Goes over the form once and appends replacements straight to the result, so inserted text is not
// scanned again. A placeholder that cannot be filled stays visible as written.
std::string filledIn(std::string_view form, const std::vector<std::string>& arguments,
                     std::optional<long long> count) {
    std::string text;
    text.reserve(form.size());
    for (size_t at = 0; at < form.size(); ++at) {
        // A '%' that ends the form has no next character to look at and is copied as it is.
        if (form[at] == '%' && at + 1 < form.size()) {
            const char next = form[at + 1];
            // One digit is read: "%12" is the first argument followed by "2". With two arguments,
            // "%3" stays "%3", and "%0" is no placeholder.
            if (next >= '1' && next <= '9' && static_cast<size_t>(next - '1') < arguments.size()) {
                text += arguments[static_cast<size_t>(next - '1')];
                ++at;
                continue;
            }
            // Both signs are consumed together, so the "%%1$s" in PlaceholdersOrder comes out as
            // "%1$s" and its 1 is not taken for an argument.
            if (next == '%') {
                text += '%';
                ++at;
                continue;
            }
            if (next == 'n' && count) {
                text += std::to_string(*count);
                ++at;
                continue;
            }
        }
        text += form[at];
    }
    return text;
}

bool operator==(const Problem& problem, std::string_view text) {
    return englishText(problem) == text;
}

// The identifiers are compared first, which spares rendering both texts when they differ.
bool operator==(const Problem& a, const Problem& b) {
    return a.id == b.id && englishText(a) == englishText(b);
}

std::ostream& operator<<(std::ostream& out, const Problem& problem) {
    return out << englishText(problem);
}

std::ostream& operator<<(std::ostream& out, const std::optional<Problem>& problem) {
    return problem ? out << *problem : out;
}

// The recursion ends because a problem holds its parts as finished values and cannot contain
// itself.
std::string englishText(const Problem& problem) {
    std::vector<std::string> arguments;
    arguments.reserve(problem.arguments.size());
    // Nested problems become finished strings here, each with its own count, before the outer form
    // is filled.
    for (const ProblemArgument& argument : problem.arguments)
        arguments.push_back(argument.problem ? englishText(*argument.problem) : argument.text);
    std::string text = filledIn(englishForm(problem.id, problem.count), arguments, problem.count);
    // Tail parts come before details whatever order they were added in, so they stay on the line
    // of the main text unless an argument or part brings a line break of its own.
    for (const Problem& part : problem.tail)
        text += ", " + englishText(part);
    for (const Problem& line : problem.details)
        text += "\n" + englishText(line);
    return text;
}

}  // namespace lexorin
