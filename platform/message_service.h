// The one road by which the model and the application report a message to the user.
#pragma once

#include <string>
#include <string_view>

#include "platform/problem.h"

namespace lexorin {

enum class MessageIcon { None, Information, Warning, Error, Question };

/// A message box: text and caption in UTF-8 (English), one OK button, and the problem the text
/// says, for a window that shows it in its own language.
struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    Problem problem = {};

    /// The texts and the icon; the problem is what the text was made from.
    bool operator==(const Message& other) const {
        return text == other.text && caption == other.caption && icon == other.icon;
    }
};

/// Shows a message and returns once the user has acknowledged it. The window shows a dialog,
/// the command line prints to stderr, tests record.
class MessageService {
  public:
    virtual ~MessageService() = default;
    virtual void show(const Message& message) = 0;
};

/// Prints "<caption>: <text>" to stderr, the texts converted to UTF-8.
class StderrMessageService final : public MessageService {
  public:
    void show(const Message& message) override;
};

/// The service in use; a StderrMessageService until another is installed.
MessageService& messageService();

/// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedMessageService {
  public:
    explicit ScopedMessageService(MessageService& service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

  private:
    MessageService* previous_;
};

/// A message of the class-file model: caption "Error", no icon, no owner window.
void showModelMessage(const Problem& problem);

}  // namespace lexorin
