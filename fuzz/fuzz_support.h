// What the fuzz targets share: silence for the model's message boxes, a check that fails loudly,
// and the round trip of a model through memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "platform/message_service.h"

namespace lexorin::fuzz {

/// Drops every message: a damaged class makes the model show some, and printing them would slow
/// the fuzzer down and drown its own output.
class SilentMessageService final : public MessageService {
  public:
    void show(const Message&) override {}
};

/// Installs the silent service for the life of the fuzzing process.
inline void silenceMessages() {
    static SilentMessageService service;
    static ScopedMessageService scope(service);
}

/// Ends the run as a finding when `condition` does not hold.
inline void require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

inline std::vector<uint8_t> writeToMemory(const ClassFile& classFile) {
    std::vector<uint8_t> bytes;
    DataOutput output(bytes);
    classFile.write(output);
    output.finish();
    return bytes;
}

}  // namespace lexorin::fuzz
