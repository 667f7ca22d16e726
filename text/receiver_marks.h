// What the call receiving a text (classfile/text_flow.h) tells of it: a record store's name, a
// charset's, an application property's, a class name, a resource path. Unlike the looks of a
// text (text_kind.h) this is certain, and where the two disagree the receiver's mark wins.
#pragma once

#include <optional>
#include <string_view>

#include "platform/problem.h"

#include "text/text_kind.h"

namespace lexorin {

struct TextCall;

enum class ReceiverMark {
    None,
    /// RecordStore.openRecordStore, deleteRecordStore: translating "hiscores" loses the scores.
    RecordStoreName,
    /// new String(byte[], String), getBytes(String), InputStreamReader, OutputStreamWriter.
    CharsetName,
    /// MIDlet.getAppProperty: an attribute of the manifest or the .jad ("MIDlet-Version").
    AppPropertyName,
    /// Class.forName, ClassLoader.loadClass.
    ClassName,
    /// getResourceAsStream, getResource, Image.createImage(String).
    ResourcePath,
};

/// The mark the call gives the text it receives; None for a call that tells nothing (such as
/// Graphics.drawString, which shows it).
ReceiverMark receiverMark(const TextCall& call);

/// The mark as the user reads it: "record store name", "charset name", "application property
/// name", "class name", "resource path"; empty for None.
std::string_view markName(ReceiverMark mark);
/// Its identifier in JSON: "record-store", "charset", "app-property", "class-name", "path".
std::string_view markIdentifier(ReceiverMark mark);
/// Why the text is not for translation, for its tooltip; none for None.
std::optional<ProblemId> receiverMarkProblem(ReceiverMark mark);
/// Its English text.
std::string_view describeReceiverMark(ReceiverMark mark);
/// What the checks take a text so marked for: never Ordinary for a mark.
TextKind textKindOf(ReceiverMark mark);

}  // namespace lexorin
