// The problems the layers below report (platform/problem.h), in the interface's language: one
// table keyed by each problem's identifier gives its text to Qt's translations, counts through
// Qt's plural forms; the English interface shows the English forms.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/message_service.h"
#include "platform/problem.h"

namespace lexorin {

/// The problem's text in the interface's language, its arguments, tail and details included.
QString problemText(const Problem& problem);
/// The text of `id` in the interface's language for `count`, %1... still in it.
QString translatedForm(ProblemId id, std::optional<long long> count);
/// A message of the model or the application, in the interface's language.
QString messageText(const Message& message);
/// The problems the window's table lacks, or holds with other English than the problem's own:
/// none, or a test fails.
std::vector<ProblemId> problemsTheWindowLacks();

}  // namespace lexorin
