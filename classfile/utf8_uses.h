// What uses each CONSTANT_Utf8 entry of a class: the pool entries that name one, the members'
// names and descriptors, attribute names and the references inside attribute bodies, and which
// attributes could not be read for what they name. Worked out on request by one pass over the
// class; nothing is kept in the model.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lexorin {

class ClassFile;

enum class Utf8UseKind {
    // Constant-pool entries.
    ClassName,
    StringValue,
    ReferencedName,
    ReferencedDescriptor,
    MethodTypeDescriptor,
    ModuleName,
    PackageName,
    // The class and its members.
    ThisClass,
    SuperClass,
    Interface,
    FieldName,
    FieldDescriptor,
    MethodName,
    MethodDescriptor,
    AttributeName,
    // Typed attributes.
    SourceFile,
    LocalVariableName,
    LocalVariableDescriptor,
    InnerClass,
    OuterClass,
    InnerClassName,
    ThrownException,
    // Attribute bodies kept as bytes.
    Signature,
    LocalVariableSignature,
    ParameterName,
    AnnotationType,
    AnnotationElementName,
    AnnotationString,
    AnnotationEnumType,
    AnnotationEnumConstant,
    AnnotationClass,
    RecordComponentName,
    RecordComponentDescriptor,
    ModuleVersion,
    RequiredModule,
    ExportedPackage,
    OpenedPackage,
    TargetModule,
    UsedService,
    ProvidedService,
    ServiceImplementation,
    ModulePackage,
    ModuleMainClass,
    NestHost,
    NestMember,
    PermittedSubclass,
    EnclosingClass,
    EnclosingMethodName,
    EnclosingMethodDescriptor,
    /// A CONSTANT_String entry's text handed to a bootstrap method (a string concatenation's
    /// recipe, a record's component names): it changes with the String's text.
    BootstrapArgument,
};

/// How a use is named to the user, e.g. "method name".
std::string_view utf8UseName(Utf8UseKind kind);

/// One use of the CONSTANT_Utf8 entry at `index`. A use through another entry (a nest member
/// through its CONSTANT_Class entry) names the Utf8 entry that entry names.
struct Utf8Use {
    int32_t index = 0;
    Utf8UseKind kind = Utf8UseKind::StringValue;
    /// For a bootstrap argument, the CONSTANT_MethodHandle entry of its bootstrap method (as the
    /// BootstrapMethods attribute names it); otherwise 0.
    int32_t bootstrapMethod = 0;

    friend bool operator==(const Utf8Use&, const Utf8Use&) = default;
};

/// An attribute kept as bytes whose body could not be read for what it names: its layout is
/// not known, or the body does not read whole by its layout. It may name any entry.
struct UnreadAttribute {
    /// The CONSTANT_Utf8 entry of the attribute's name.
    int32_t nameIndex = 0;
    /// Whether the layout is known and the body does not read by it ("unreadable"), rather than
    /// the layout being unknown.
    bool layoutKnown = false;

    friend bool operator==(const UnreadAttribute&, const UnreadAttribute&) = default;
};

/// Every use of every CONSTANT_Utf8 entry of one class, as the class stands when it is made.
/// A body kept as bytes that does not read whole by its layout counts as using nothing, and is
/// listed among the unread attributes with those whose layout is not known.
class Utf8Uses {
  public:
    explicit Utf8Uses(const ClassFile& classFile);

    /// The uses of the entry at `index`, in the order met: pool, class, members, attributes.
    std::span<const Utf8Use> of(int32_t index) const;
    /// Whether every use of the entry at `index` is a CONSTANT_String entry's text, also as a
    /// bootstrap argument (or nothing uses it), and no unread attribute can name it: the class
    /// has none, or the entry was appended since the class was read. Such an entry may change
    /// without renaming anything.
    bool onlyStrings(int32_t index) const;
    /// The attributes that could not be read, each name and reason once, in the order met.
    std::span<const UnreadAttribute> unread() const { return unread_; }

  private:
    /// Sorted by index; among equal indexes in the order met.
    std::vector<Utf8Use> uses_;
    std::vector<UnreadAttribute> unread_;
    int32_t appendedFrom_ = 0;
};

}  // namespace lexorin
