// A window for the session that answers from queues and records every call, so that tests
// drive the session without Qt.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "exchange/po_exchange.h"
#include "tests/support/recording_message_service.h"
#include "translation/translation_session.h"

namespace lexorin::test {

/// Answers the session from queues and records every call in order.
class FakeWindow final : public WindowOperations {
  public:
    Answer askYesNoCancel(const Problem& problem, const Problem& captionProblem) override {
        const std::string text = englishText(problem);
        // Logged before the queue is looked at, so a question nobody expected shows up in the log
        // too.
        log.push_back("ask " + englishText(captionProblem) + ": " + text);
        // An unplanned question fails the test but still gets an answer, since front() on an empty
        // deque is undefined.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return Answer::Cancel;
        }
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showMessageBox(const Problem& problem, const Problem& captionProblem,
                        MessageIcon icon) override {
        const std::string text = englishText(problem);
        const std::string caption = englishText(captionProblem);
        log.push_back("box " + caption + ": " + text);
        // Keeps the Problem itself beside its English text, so a test can check either.
        boxes.push_back(Message{text, caption, icon, problem});
    }
    std::optional<std::string> chooseOpenFile() override {
        log.push_back("open dialog");
        // Unlike a question, a dialog with no queued path is no failure: it returns nullopt, just
        // as a queued nullopt does.
        return next(openPaths);
    }
    std::optional<std::string> chooseSaveFile(FileKind kind) override {
        log.push_back(kind == FileKind::Archive ? "save dialog (jar)" : "save dialog");
        // Both kinds of save dialog draw from this one queue, so paths must be queued in the order
        // the dialogs open.
        return next(savePaths);
    }
    std::optional<std::string> choosePoFile(PoDirection direction,
                                            const std::string& suggested) override {
        const bool exporting = direction == PoDirection::Export;
        // The suggested name is logged as part of the line; export and import share poPaths.
        log.push_back((exporting ? "po export dialog " : "po import dialog ") + suggested);
        return next(poPaths);
    }
    void showPoSummary(const Problem& summary, const std::vector<Problem>& details) override {
        log.push_back("po summary " + englishText(summary));
        // Each summary adds one item to poDetails but a flat run to poProblems: with two details,
        // three items, the summary first.
        poDetails.push_back(detailLines(details));
        poProblems.push_back(summary);
        poProblems.insert(poProblems.end(), details.begin(), details.end());
    }
    void setWindowTitle(const std::string& text) override {
        log.push_back("title " + text);
        title = text;
    }
    void setEditingEnabled(bool enabled) override {
        log.push_back(enabled ? "editing on" : "editing off");
        editing = enabled;
    }
    void repaintList() override { log.push_back("repaint"); }
    // Status texts go to their own lists and not to log, so their order relative to other calls is
    // not kept.
    void showStatus(const Problem& text) override {
        statuses.push_back(englishText(text));
        statusProblems.push_back(text);
    }
    void selectLine(size_t position) override {
        log.push_back("select " + std::to_string(position));
        // Holds only the latest position; earlier ones remain in log.
        selected = position;
    }

    // A test fills these queues before it drives the session; answers are taken from the front.
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<std::string>> savePaths;
    std::deque<std::optional<std::string>> poPaths;
    std::vector<std::string> poDetails;
    std::vector<std::string> log;
    std::vector<Message> boxes;
    std::vector<std::string> statuses;
    std::vector<Problem> statusProblems;
    std::vector<Problem> poProblems;
    std::string title = "Lexorin";
    bool editing = false;
    // Empty until the first selectLine, which tells "never selected" from position 0.
    std::optional<size_t> selected;

  private:
    std::optional<std::string> next(std::deque<std::optional<std::string>>& paths) {
        if (paths.empty())
            return std::nullopt;
        // Copied before the pop, which destroys the element a reference would point to.
        std::optional<std::string> path = paths.front();
        paths.pop_front();
        return path;
    }
};

}  // namespace lexorin::test
