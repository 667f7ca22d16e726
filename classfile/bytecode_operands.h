// What the analyses of a method's code read alike: big-endian operands and the slots of a
// method descriptor's parameters and result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lexorin {

inline uint16_t codeU2(std::span<const uint8_t> code, size_t at) {
    return static_cast<uint16_t>(code[at] << 8 | code[at + 1]);
}

inline int32_t codeS4(std::span<const uint8_t> code, size_t at) {
    return static_cast<int32_t>(uint32_t{code[at]} << 24 | uint32_t{code[at + 1]} << 16 |
                                uint32_t{code[at + 2]} << 8 | code[at + 3]);
}

/// The stack slots a value of the type beginning with `c` takes: 2 for long and double.
inline int typeSlots(char c) {
    return c == 'J' || c == 'D' ? 2 : 1;
}

/// A method descriptor as stack slots: each parameter's (1 or 2) and the result's (0 for void).
struct MethodSlots {
    std::vector<uint8_t> parameters;
    int result = 0;
    /// What follows ")": "V", "I", "Ljava/lang/String;"...
    std::string_view resultType;
};

/// None for a malformed descriptor.
inline std::optional<MethodSlots> methodSlots(std::string_view d) {
    if (d.empty() || d[0] != '(')
        return std::nullopt;
    MethodSlots slots;
    size_t i = 1;
    while (i < d.size() && d[i] != ')') {
        const size_t start = i;
        while (i < d.size() && d[i] == '[')
            ++i;
        if (i >= d.size())
            return std::nullopt;
        if (d[i] == 'L') {
            i = d.find(';', i);
            if (i == std::string_view::npos)
                return std::nullopt;
        }
        slots.parameters.push_back(static_cast<uint8_t>(i == start ? typeSlots(d[i]) : 1));
        ++i;
    }
    if (i + 1 >= d.size())
        return std::nullopt;
    slots.resultType = d.substr(i + 1);
    slots.result = slots.resultType == "V" ? 0 : typeSlots(slots.resultType[0]);
    return slots;
}

}  // namespace lexorin
