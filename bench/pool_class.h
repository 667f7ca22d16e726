// Class files for the benchmarks: a class whose pool holds many texts named by string constants,
// up to the largest list a class can give.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace lexorin::bench {

/// constant_pool_count is a u2 and slot 0 is unused.
inline constexpr int kMaxPoolEntries = 65534;

/// A class named `name` whose pool holds `distinct` texts made by `textOf` and `strings` string
/// constants, constant i naming text i % distinct.
inline std::string poolClassBytes(const std::string& name, int distinct, int strings,
                                  const std::function<std::string(int)>& textOf) {
    std::string out;
    const auto u1 = [&out](uint32_t v) { out.push_back(static_cast<char>(v)); };
    const auto u2 = [&u1](uint32_t v) {
        u1(v >> 8);
        u1(v);
    };
    const auto text = [&](const std::string& s) {
        u2(static_cast<uint32_t>(s.size()));
        out += s;
    };
    u2(0xCAFE), u2(0xBABE), u2(0), u2(49);
    u2(static_cast<uint32_t>(2 + distinct + strings + 1));
    u1(1), text(name);                  // #1 Utf8, the class's name
    u1(7), u2(1);                       // #2 Class #1
    for (int i = 0; i < distinct; ++i)  // #3 .. the texts
        u1(1), text(textOf(i));
    for (int i = 0; i < strings; ++i)
        u1(8), u2(static_cast<uint32_t>(3 + i % distinct));
    // access_flags, this_class, super_class, then no interfaces, fields, methods or attributes.
    for (int field : {0x21, 2, 0, 0, 0, 0, 0})
        u2(static_cast<uint32_t>(field));
    return out;
}

/// The largest list a class can give: the pool full of `distinct` texts and as many string
/// constants as fit, written to `path`. Returns the number of constants, the lines listed.
inline int writeLargestPoolClass(const std::filesystem::path& path, int distinct,
                                 const std::function<std::string(int)>& textOf) {
    const int strings = kMaxPoolEntries - 2 - distinct;
    const std::string bytes = poolClassBytes("Game", distinct, strings, textOf);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return strings;
}

}  // namespace lexorin::bench
