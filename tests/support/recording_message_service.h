// Records the messages shown while it is installed, instead of showing them.
#pragma once

#include <ostream>
#include <vector>

#include "platform/message_service.h"

namespace lexorin {

/// Lets test failures show messages readably.
inline void PrintTo(const Message& message, std::ostream* os) {
    *os << '"' << message.caption << ": " << message.text << "\" icon " << int(message.icon);
}

}  // namespace lexorin

namespace lexorin::test {

class RecordingMessageService final : public MessageService {
  public:
    RecordingMessageService() : scope_(*this) {}
    void show(const Message& message) override { messages.push_back(message); }

    std::vector<Message> messages;

  private:
    ScopedMessageService scope_;
};

/// A model message as the model shows it: caption "Error", no icon.
inline Message modelMessage(std::string text) {
    return Message{std::move(text), "Error", MessageIcon::None};
}

}  // namespace lexorin::test
