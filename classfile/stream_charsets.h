// Which charset a game's code reads a stream with: from the call that makes the stream (a
// getResourceAsStream), through the method's locals, the objects wrapping it, the byte arrays and
// buffers filled from it and the class's own methods it is handed to, to each InputStreamReader
// or new String(byte[]...) that decodes it. Worked out within one class, without changing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexorin {

class ClassFile;

/// One place that decodes the stream.
struct StreamDecoding {
    enum class Charset {
        /// The charset named by a text of the class, `name` ("UTF-8").
        Named,
        /// The platform's default: no charset is given.
        Default,
        /// Given, but not by a text the analysis knows.
        Unknown,
    };
    Charset charset = Charset::Unknown;
    std::string name;
    /// The method decoding (its place in ClassFile::methods) and the call's offset.
    uint32_t method = 0;
    uint32_t offset = 0;

    friend bool operator==(const StreamDecoding&, const StreamDecoding&) = default;
};

/// The places decoding what the call at `callOffset` of method `method` returns, in the order
/// found, each once; none when nothing decodes it (a DataInputStream's readUTF, say).
std::vector<StreamDecoding> streamDecodings(const ClassFile& classFile, uint32_t method,
                                            uint32_t callOffset);

/// Whether `charset` names UTF-8, as java.nio.charset names it ("UTF-8", "utf8").
bool namesUtf8(std::string_view charset);

}  // namespace lexorin
