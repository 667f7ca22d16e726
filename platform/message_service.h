// The one road by which the model and the application report a message to the user.
#pragma once

#include <string>
#include <string_view>

namespace lexorin {

enum class MessageIcon { None, Information, Warning, Error, Question };

/// A message box: text and caption in UTF-8, one OK button.
struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;

    bool operator==(const Message&) const = default;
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
void showModelMessage(std::string_view text);

}  // namespace lexorin
