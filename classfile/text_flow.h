// Where a loaded text goes: from its ldc (or the invokedynamic whose recipe or constant it is)
// through the method's stack and locals, the class's own fields and arrays (a String[] filled in
// <clinit> and read elsewhere), StringBuffer/StringBuilder append chains, string concatenations
// and the class's own methods that return it, to the first call that takes the text, or what was
// built from it, as an argument or as the object called. Worked out within one class, on request,
// without changing it. The receiving call decides what a text is: shown to the player, a record
// store's name, a resource path, a charset...
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

class ClassFile;
class StringLoads;

/// One call that receives a text.
struct TextCall {
    /// The class the call names, as its binary name ("javax/microedition/rms/RecordStore").
    std::string owner;
    /// The method's name; "<init>" for a constructor.
    std::string name;
    /// The method's descriptor ("(Ljava/lang/String;Z)Ljavax/microedition/rms/RecordStore;").
    std::string descriptor;
    /// Which value of the call the text is: -1 for the object called, else the parameter's
    /// place (0 for the first).
    int argument = 0;
    /// Whether the call takes what was built from the text (an append chain, a concatenation)
    /// rather than the text itself.
    bool built = false;
    /// Whether the call is invokestatic.
    bool isStatic = false;
    /// The method making the call (its place in ClassFile::methods) and the call's offset.
    uint32_t method = 0;
    uint32_t offset = 0;

    friend bool operator==(const TextCall&, const TextCall&) = default;
};

/// The length of the bytecode instruction at `at`; 0 when it is not a whole, defined one.
size_t bytecodeInstructionLength(std::span<const uint8_t> code, size_t at);

/// The call as the user reads it (UTF-8): "RecordStore.openRecordStore(String,boolean)",
/// "new String(byte[],String)" for a constructor.
std::string describeCall(const TextCall& call);

/// The flows of one class's texts. The class must outlive it and must not change.
class TextFlows {
  public:
    /// `loads` must be of `classFile`, and outlive this object.
    TextFlows(const ClassFile& classFile, const StringLoads& loads);
    ~TextFlows();
    TextFlows(const TextFlows&) = delete;
    TextFlows& operator=(const TextFlows&) = delete;

    /// The first call receiving the text of load `place` (a place in loads.all()), or what was
    /// built from it; none when the text reaches no call (returned out of the class, stored in
    /// another class's field, dropped).
    std::optional<TextCall> receiver(size_t place) const;
    /// Where parameter `parameter` (0 for the first) of method `method` goes in that method, as
    /// receiver() does for a load; none for a method without code or no such parameter.
    std::optional<TextCall> parameterReceiver(uint32_t method, int parameter) const;
    /// The method of this class a call names, when the class declares it.
    std::optional<uint32_t> ownMethod(const TextCall& call) const;
    /// The class's binary name ("com/game/Menu"); empty when unreadable.
    const std::string& className() const;
    /// The method's name and descriptor.
    std::string_view methodName(uint32_t method) const;
    std::string_view methodDescriptor(uint32_t method) const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lexorin
