// A window for the session that answers from queues and records every call, so that tests
// drive the session without Qt.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/recording_message_service.h"
#include "translation/translation_session.h"

namespace lexorin::test {

/// Answers the session from queues and records every call in order.
class FakeWindow final : public WindowOperations {
  public:
    // The question is logged before the queue is looked at, so an unexpected one shows in the log
    // too. It fails the test without stopping it, and the session goes on with Cancel.
    Answer askYesNoCancel(const std::string& text, const std::string& caption) override {
        log.push_back("ask " + caption + ": " + text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return Answer::Cancel;
        }
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showMessageBox(const std::string& text, const std::string& caption,
                        MessageIcon icon) override {
        log.push_back("box " + caption + ": " + text);
        boxes.push_back(Message{text, caption, icon});
    }
    std::optional<std::string> chooseOpenFile() override {
        log.push_back("open dialog");
        return next(openPaths);
    }
    std::optional<std::string> chooseSaveFile(FileKind kind) override {
        log.push_back(kind == FileKind::Archive ? "save dialog (jar)" : "save dialog");
        return next(savePaths);
    }
    // The direction and the suggested name share one log line, as in "po export dialog texts.po".
    std::optional<std::string> choosePoFile(PoDirection direction,
                                            const std::string& suggested) override {
        const bool exporting = direction == PoDirection::Export;
        log.push_back((exporting ? "po export dialog " : "po import dialog ") + suggested);
        return next(poPaths);
    }
    // Only the summary enters the log; the details are kept apart in poDetails.
    void showPoSummary(const std::string& summary, const std::string& details) override {
        log.push_back("po summary " + summary);
        poDetails.push_back(details);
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
    // Goes to statuses and not to log, so the log does not tell when a status came between other
    // calls.
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void selectLine(size_t position) override {
        log.push_back("select " + std::to_string(position));
        selected = position;
    }

    // Filled by the test before the session asks; each question takes one from the front.
    std::deque<Answer> answers;
    // A queued nullopt stands for a dialog that the user cancels.
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<std::string>> savePaths;
    // Serves the export and the import dialog alike, so paths must be queued in the order in which
    // those dialogs open.
    std::deque<std::optional<std::string>> poPaths;
    std::vector<std::string> poDetails;
    std::vector<std::string> log;
    std::vector<Message> boxes;
    std::vector<std::string> statuses;
    std::string title = "Lexorin";
    bool editing = false;
    // Empty until the first selectLine(), which keeps "nothing selected" apart from position 0.
    std::optional<size_t> selected;

  private:
    // Takes the front path. Unlike a question without an answer, a dialog without a queued path is
    // no test failure: it counts as cancelled.
    std::optional<std::string> next(std::deque<std::optional<std::string>>& paths) {
        if (paths.empty())
            return std::nullopt;
        std::optional<std::string> path = paths.front();
        paths.pop_front();
        return path;
    }
};

}  // namespace lexorin::test
