/*
 * Tells from a call's owner, name and descriptor, and from the argument the text fills, what sort
 * of name the text must be. receiverMark compares these with fixed class and method names in the
 * class file's slash form, and gives None when nothing matches. The other functions turn the mark
 * into words, an identifier, a problem or a TextKind. A new mark needs its case in markName,
 * markIdentifier and receiverMarkProblem, while textKindOf takes it as Received by default.
 */
#include "text/receiver_marks.h"

#include <string>
#include <vector>

#include "classfile/text_flow.h"

namespace lexorin {

namespace {

/// The types of a method descriptor's parameters as the descriptor spells them.
std::vector<std::string_view> parameterTypes(std::string_view descriptor) {
    std::vector<std::string_view> types;
    // A descriptor that does not open a parameter list gives no types, which receiverMark then
    // turns into None for whatever argument it is asked about.
    if (descriptor.empty() || descriptor[0] != '(')
        return types;
    size_t i = 1;
    while (i < descriptor.size() && descriptor[i] != ')') {
        const size_t start = i;
        // Brackets belong to the type that follows them, so "([BLjava/lang/String;)V" gives "[B"
        // and "Ljava/lang/String;".
        while (i < descriptor.size() && descriptor[i] == '[')
            ++i;
        if (i < descriptor.size() && descriptor[i] == 'L') {
            const size_t end = descriptor.find(';', i);
            // An unterminated class name discards the types already read too, so a broken
            // descriptor marks nothing.
            if (end == std::string_view::npos)
                return {};
            i = end;
        }
        // Steps over the semicolon of a class type or the single letter of a primitive.
        ++i;
        types.push_back(descriptor.substr(start, i - start));
    }
    return types;
}

}  // namespace

ReceiverMark receiverMark(const TextCall& call) {
    // One entry per parameter, so the argument is an index from 0 in which a long or double counts
    // once, not as two slots.
    const std::vector<std::string_view> types = parameterTypes(call.descriptor);
    // Only a String parameter is marked: the object a call is made on is the text itself (its
    // own methods, indexOf, equals...) and tells nothing.
    if (call.argument < 0 || static_cast<size_t>(call.argument) >= types.size() ||
        types[static_cast<size_t>(call.argument)] != "Ljava/lang/String;")
        return ReceiverMark::None;
    const std::string_view owner = call.owner;
    const std::string_view name = call.name;
    if (owner == "javax/microedition/rms/RecordStore" &&
        (name == "openRecordStore" || name == "deleteRecordStore"))
        return ReceiverMark::RecordStoreName;
    // The String constructor counts only when a byte array comes first: in
    // "([BLjava/lang/String;)V" argument 1 names the charset, while new String(String) merely
    // copies its text.
    if ((owner == "java/lang/String" &&
         ((name == "<init>" && call.descriptor.starts_with("([B")) || name == "getBytes")) ||
        ((owner == "java/io/InputStreamReader" || owner == "java/io/OutputStreamWriter" ||
          owner == "java/io/PrintStream") &&
         name == "<init>") ||
        (owner == "java/nio/charset/Charset" && (name == "forName" || name == "isSupported")))
        return ReceiverMark::CharsetName;
    // A MIDlet's own class is named as the owner: the name and the descriptor tell it.
    if (name == "getAppProperty" && call.descriptor == "(Ljava/lang/String;)Ljava/lang/String;")
        return ReceiverMark::AppPropertyName;
    // loadClass is matched under any owner, since a loader derived from ClassLoader may be the
    // class named in the call; forName must belong to Class.
    if ((owner == "java/lang/Class" && name == "forName") ||
        (name == "loadClass" && call.descriptor.starts_with("(Ljava/lang/String;")))
        return ReceiverMark::ClassName;
    if (((owner == "java/lang/Class" || owner == "java/lang/ClassLoader") &&
         (name == "getResourceAsStream" || name == "getResource" ||
          name == "getSystemResourceAsStream" || name == "getSystemResource")) ||
        (owner == "javax/microedition/lcdui/Image" && name == "createImage" &&
         call.descriptor == "(Ljava/lang/String;)Ljavax/microedition/lcdui/Image;"))
        return ReceiverMark::ResourcePath;
    return ReceiverMark::None;
}

std::string_view markName(ReceiverMark mark) {
    // Without a default, a compiler can warn about a mark that has no case. The return after the
    // switch serves only values outside the enumeration.
    switch (mark) {
        case ReceiverMark::None:
            return {};
        case ReceiverMark::RecordStoreName:
            return "record store name";
        case ReceiverMark::CharsetName:
            return "charset name";
        case ReceiverMark::AppPropertyName:
            return "application property name";
        case ReceiverMark::ClassName:
            return "class name";
        case ReceiverMark::ResourcePath:
            return "resource path";
    }
    return {};
}

std::string_view markIdentifier(ReceiverMark mark) {
    // "class-name" and "path" are spelled as lineMarks spells its guesses, so a program reading
    // the list meets one identifier whether the mark was guessed or received.
    switch (mark) {
        case ReceiverMark::None:
            return {};
        case ReceiverMark::RecordStoreName:
            return "record-store";
        case ReceiverMark::CharsetName:
            return "charset";
        case ReceiverMark::AppPropertyName:
            return "app-property";
        case ReceiverMark::ClassName:
            return "class-name";
        case ReceiverMark::ResourcePath:
            return "path";
    }
    return {};
}

std::optional<ProblemId> receiverMarkProblem(ReceiverMark mark) {
    switch (mark) {
        case ReceiverMark::None:
            return std::nullopt;
        case ReceiverMark::RecordStoreName:
            return ProblemId::ReceivedRecordStore;
        case ReceiverMark::CharsetName:
            return ProblemId::ReceivedCharset;
        case ReceiverMark::AppPropertyName:
            return ProblemId::ReceivedAppProperty;
        case ReceiverMark::ClassName:
            return ProblemId::ReceivedClassName;
        case ReceiverMark::ResourcePath:
            return ProblemId::ReceivedPath;
    }
    return std::nullopt;
}

std::string_view describeReceiverMark(ReceiverMark mark) {
    const std::optional<ProblemId> problem = receiverMarkProblem(mark);
    // None has no problem, so it gives an empty view without asking englishForm.
    return problem ? englishForm(*problem, std::nullopt) : std::string_view();
}

TextKind textKindOf(ReceiverMark mark) {
    switch (mark) {
        case ReceiverMark::None:
            return TextKind::Ordinary;
        case ReceiverMark::ClassName:
            return TextKind::ClassName;
        case ReceiverMark::ResourcePath:
            return TextKind::ResourcePath;
        // Record store, charset and application property names share this one kind.
        default:
            return TextKind::Received;
    }
}

}  // namespace lexorin
