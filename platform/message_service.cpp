/*
 * Sends each message to the service of the innermost live scope, or to stderr when there is none;
 * each scope saves the pointer it replaces, so scopes must end in reverse order.
 */
#include "platform/message_service.h"

#include <cstdio>

namespace lexorin {

namespace {

StderrMessageService& defaultService() {
    static StderrMessageService service;
    return service;
}

MessageService* current = nullptr;

}  // namespace

void StderrMessageService::show(const Message& message) {
    std::string line = message.caption + ": " + message.text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

MessageService& messageService() {
    return current ? *current : defaultService();
}

ScopedMessageService::ScopedMessageService(MessageService& service) : previous_(current) {
    // Only the address is kept, so the service must outlive this scope.
    current = &service;
}

ScopedMessageService::~ScopedMessageService() {
    current = previous_;
}

void showModelMessage(const Problem& problem) {
    messageService().show(Message{englishText(problem), "Error", MessageIcon::None, problem});
}

}  // namespace lexorin
