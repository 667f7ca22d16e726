// Classes the JVM loads although no compiler makes them so, translated and then run by java:
// Strings sharing one entry, attributes Lexorin cannot read, texts handed to bootstrap methods,
// and Code where no method is.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "platform/ansi_code_page.h"
#include "platform/output_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/java_tools.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/shared_lines.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;

/// A class named `Made` for Java 5 (no stack maps to keep right) whose main prints the String
/// entries `printed` made by `fill`, one a line. `fill` adds what else the case needs.
Bytes printingClass(const std::function<std::vector<int32_t>(ClassBuilder&)>& fill) {
    // Tags 9, 10 and 12 are the class format's Fieldref, Methodref and NameAndType. The entries
    // for System.out and println are made before `fill` runs and build() comes last, so an entry,
    // attribute or field that `fill` adds is still in the class returned.
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("Made"));
    b.superClass = static_cast<uint16_t>(b.classRef("java/lang/Object"));
    auto member = [&](uint8_t tag, std::string_view owner, std::string_view name,
                      std::string_view descriptor) {
        int32_t nameAndType =
            b.entry(12, ByteWriter().u2(b.utf8(name)).u2(b.utf8(descriptor)).data);
        return b.entry(tag, ByteWriter().u2(b.classRef(owner)).u2(nameAndType).data);
    };
    int32_t out = member(9, "java/lang/System", "out", "Ljava/io/PrintStream;");
    int32_t println = member(10, "java/io/PrintStream", "println", "(Ljava/lang/String;)V");
    ByteWriter code;
    // `fill` is called once, as the loop starts. Each String takes nine bytes of code, three per
    // instruction, so two Strings and the final return make 19.
    for (int32_t text : fill(b)) {
        code.u1(0xB2).u2(out);      // getstatic System.out
        code.u1(0x13).u2(text);     // ldc_w
        code.u1(0xB6).u2(println);  // invokevirtual println
    }
    code.u1(0xB1);  // return
    b.addMethod("main", "([Ljava/lang/String;)V", {b.code(code.data)}, 0x9);
    return b.build();
}

/// An invisible annotation of type LDeepType; whose element deepElem holds arrays nested 300
/// deep, past what the scan of a body follows, and a well-formed one of type LKeep; before it.
Bytes deepAnnotations(ClassBuilder& b) {
    ByteWriter body;
    body.u2(2).u2(b.utf8("LKeep;")).u2(0);
    body.u2(b.utf8("LDeepType;")).u2(1).u2(b.utf8("deepElem"));
    // Each turn opens an array of one value, three bytes long, and that value is again an array.
    // The 300 turns take 900 of the body's 915 bytes; the innermost value is the string constant
    // written after the loop.
    for (int i = 0; i < 300; ++i)
        body.u1('[').u2(1);
    body.u1('s').u2(b.utf8("Hello"));
    return b.attribute("RuntimeInvisibleAnnotations", body.data);
}

/// The constant pool's bytes, count included, as the model writes them.
size_t poolSize(const ClassFile& classFile) {
    Bytes pool;
    DataOutput output(pool);
    classFile.pool().write(output);
    output.finish();
    return pool.size();
}

/// What follows the constant pool: a translation changes nothing there.
Bytes afterThePool(const Bytes& bytes) {
    std::unique_ptr<ClassFile> classFile = load(std::span<const uint8_t>(bytes));
    if (!classFile) {
        // Two classes that both fail to load would give equal empty results, so the failure is
        // recorded here.
        ADD_FAILURE() << "the class does not load";
        return {};
    }
    // The first 8 bytes are the magic number and the two version numbers; the pool's own count is
    // part of poolSize. The pool is measured from the loaded model, so the cut falls right only
    // while the model writes the pool at the length it has in the file.
    return Bytes(bytes.begin() + static_cast<ptrdiff_t>(8 + poolSize(*classFile)), bytes.end());
}

// One class and what is expected of it. `make` puts it in a fresh folder, the translations are set
// on its lines, the class is written back over itself, and java then has to print `output`
// exactly, with its error stream mixed in.
struct HandMadeCase {
    const char* what;
    /// Writes the classes into the folder; false when that failed.
    std::function<bool(const fs::path& folder)> make;
    std::string mainClass;
    /// The class translated, in the folder.
    std::string translated;
    /// Texts (UTF-8) and their translations: the n-th with a text goes to the n-th line showing
    /// it.
    std::vector<std::pair<std::string, std::string>> translations;
    std::string output;
    /// Lines (by text) and what `--uses` tells of them, before the translation.
    std::vector<std::pair<std::string, std::string>> uses;
    /// Whether every CONSTANT_Utf8 entry of the class keeps its text: nothing went in place.
    bool entriesKept = true;
};

// Gives true so that a case can return it straight from `make`; the false that `make` may give
// comes from the case that runs javac.
bool writeMade(const fs::path& folder, const Bytes& bytes) {
    test::writeFile(folder / "Made.class", bytes);
    return true;
}

/// The five faults, each found by a class the JVM loads, with what java prints after the
/// translation.
std::vector<HandMadeCase> handMadeCases(const fs::path& javac) {
    return {
        {"two Strings naming one entry, one of them translated",
         [](const fs::path& folder) {
             return writeMade(folder, printingClass([](ClassBuilder& b) {
                                  // One Utf8 entry and two String entries holding its index.
                                  // Rewriting that entry would change both printed lines, so the
                                  // translated String has to name another entry while the second
                                  // goes on printing Hello.
                                  int32_t hello = b.utf8("Hello");
                                  return std::vector<int32_t>{b.stringAt(hello), b.stringAt(hello)};
                              }));
         },
         "Made",
         "Made.class",
         {{"Hello", "Привет"}},
         "Привет\nHello\n",
         {},
         true},
        {"two Strings naming one entry, translated differently",
         [](const fs::path& folder) {
             return writeMade(folder, printingClass([](ClassBuilder& b) {
                                  // With both lines translated, one entry still cannot hold two
                                  // texts, and `entriesKept` asks that Hello itself stay, so both
                                  // Strings have to move to other entries.
                                  int32_t hello = b.utf8("Hello");
                                  return std::vector<int32_t>{b.stringAt(hello), b.stringAt(hello)};
                              }));
         },
         "Made",
         "Made.class",
         {{"Hello", "Привет"}, {"Hello", "Здравствуй"}},
         "Привет\nЗдравствуй\n",
         {},
         true},
        {"an attribute of a layout not known naming the text",
         [](const fs::path& folder) {
             return writeMade(
                 folder, printingClass([](ClassBuilder& b) {
                     // The body is two bytes, the index of the Hello entry. Without the layout an
                     // index cannot be told from any other number, so Play, which the attribute
                     // does not name, is expected to carry the same note, and both entries must
                     // keep their text.
                     b.addAttribute(b.attribute("SourceID", ByteWriter().u2(b.utf8("Hello")).data));
                     return std::vector<int32_t>{b.string("Hello"), b.string("Play")};
                 }));
         },
         "Made",
         "Made.class",
         {{"Hello", "Привет"}, {"Play", "Играть"}},
         "Привет\nИграть\n",
         {{"Hello", "unknown attribute `SourceID`"}, {"Play", "unknown attribute `SourceID`"}},
         true},
        {"an invisible annotation nested too deep to read",
         [](const fs::path& folder) {
             return writeMade(
                 folder, printingClass([](ClassBuilder& b) {
                     // Both printed texts are also names inside the annotation, deepElem of an
                     // element and LKeep; of a type. Their entries must stay, so that the
                     // annotation keeps its names while java prints the translations.
                     b.addAttribute(deepAnnotations(b));
                     return std::vector<int32_t>{b.string("deepElem"), b.string("LKeep;")};
                 }));
         },
         "Made",
         "Made.class",
         {{"deepElem", "глубоко"}, {"LKeep;", "Хранить"}},
         "глубоко\nХранить\n",
         {{"deepElem", "unreadable `RuntimeInvisibleAnnotations`"}},
         true},
        {"an invisible annotation with an element tag outside the format",
         [](const fs::path& folder) {
             return writeMade(
                 folder, printingClass([](ClassBuilder& b) {
                     // The first annotation is well formed: one element, value, with the string
                     // Hello. The second has the tag x, which the class format does not define, so
                     // the length of what follows is unknown and reading cannot go on past it.
                     Bytes body = ByteWriter()
                                      .u2(2)
                                      .u2(b.utf8("LKeep;"))
                                      .u2(1)
                                      .u2(b.utf8("value"))
                                      .u1('s')
                                      .u2(b.utf8("Hello"))
                                      .u2(b.utf8("LOdd;"))
                                      .u2(1)
                                      .u2(b.utf8("value"))
                                      .u1('x')
                                      .u2(0)
                                      .data;
                     b.addAttribute(b.attribute("RuntimeInvisibleAnnotations", body));
                     return std::vector<int32_t>{b.string("value"), b.string("LKeep;")};
                 }));
         },
         "Made",
         "Made.class",
         {{"value", "значение"}, {"LKeep;", "Хранить"}},
         "значение\nХранить\n",
         {{"value", "unreadable `RuntimeInvisibleAnnotations`"}},
         true},
        {"a recipe and a record's names handed to bootstrap methods",
         [javac](const fs::path& folder) {
             // javac makes this class, so the recipe and the record's names reach real bootstrap
             // methods. The byte 01 in the recipe marks where an argument goes, and the
             // translation has to keep it: java puts the 5 there. The record must still print as
             // Point[rx=1, ry=2], with its names unchanged.
             fs::path source = fs::path(LEXORIN_TEST_DATA) / "java" / "Recipe.java";
             return test::runCommand(test::quoted(javac) + " --release 17 -d " +
                                     test::quoted(folder) + " " + test::quoted(source))
                 .has_value();
         },
         "Recipe",
         "Recipe.class",
         {{"Score: \x01 pts", "Счёт: \x01 очк."}},
         "Счёт: 5 очк.\n12\nPoint[rx=1, ry=2]\n",
         {{"Score: \x01 pts", "bootstrap argument of StringConcatFactory.makeConcatWithConstants"}},
         false},
        {"Code on a field",
         [](const fs::path& folder) {
             return writeMade(folder, printingClass([](ClassBuilder& b) {
                                  // Two bytes are too few for a method's Code, whose fixed fields
                                  // alone take 12. On a field the attribute has no meaning and has
                                  // to be passed over by its length, not read as instructions.
                                  b.addField("f", "I", {b.attribute("Code", test::hex("00 02"))});
                                  return std::vector<int32_t>{b.string("Hello")};
                              }));
         },
         "Made",
         "Made.class",
         {{"Hello", "Привет"}},
         "Привет\n",
         {},
         false},
        {"Code on the class, at the end of the file",
         [](const fs::path& folder) {
             return writeMade(folder, printingClass([](ClassBuilder& b) {
                                  // The class's attributes end the file, so a reader that took
                                  // this one for a method's Code would run past the last byte
                                  // after its first two-byte field.
                                  b.addAttribute(b.attribute("Code", test::hex("00 02")));
                                  return std::vector<int32_t>{b.string("Hello")};
                              }));
         },
         "Made",
         "Made.class",
         {{"Hello", "Привет"}},
         "Привет\n",
         {},
         false},
    };
}

TEST(HandMadeClassesTest, JavaRunsEachAfterTranslation) {
    fs::path javac = test::findProgram("javac");
    fs::path java = test::findProgram("java");
    if (javac.empty() || java.empty())
        GTEST_SKIP() << "no javac and java; install openjdk-17-jdk-headless";
    for (const HandMadeCase& c : handMadeCases(javac)) {
        SCOPED_TRACE(c.what);
        test::RecordingMessageService messages;
        test::TempDir dir;
        ASSERT_TRUE(c.make(dir.path()));
        const fs::path path = dir / c.translated;
        // Kept in memory because the translated class is written over this path, and the
        // comparisons below need the bytes as they were.
        const Bytes original = test::readFile(path);
        std::unique_ptr<ClassFile> classFile = load(path);
        ASSERT_NE(classFile, nullptr);
        StringList list;
        collectStrings(*classFile, list);

        // A line that sharedLines does not give keeps an empty description, so an expected use
        // that was not found fails below as an empty string.
        std::vector<std::string> described(list.count());
        for (const SharedLine& line : sharedLines(*classFile, list))
            described[line.position] = describeUses(line);
        for (const auto& [text, uses] : c.uses) {
            for (size_t position = 0; position < list.count(); ++position) {
                if (list.text(position) == text) {
                    EXPECT_EQ(described[position], uses) << text;
                }
            }
        }
        for (const auto& [text, translation] : c.translations) {
            size_t position = 0;
            // Finds the first line with this text that has no translation yet. For the pairs
            // Hello, Привет and Hello, Здравствуй the first search stops at the first Hello; the
            // second passes it, as it is filled by then, and stops at the next.
            while (position < list.count() &&
                   (list.text(position) != text || !list.record(position).translation.empty()))
                ++position;
            ASSERT_LT(position, list.count()) << "no line shows " << text;
            list.record(position).translation = translation;
        }

        TranslatedClassWrite result =
            writeTranslatedClass(*classFile, list, createReplacingFile(path));

        ASSERT_EQ(result.status, TranslatedClassWrite::Status::Written);
        EXPECT_EQ(result.applied.size(), c.translations.size());
        EXPECT_EQ(test::runCommand(test::quoted(java) + " -cp " + test::quoted(dir.path()) + " " +
                                   c.mainClass + " 2>&1"),
                  c.output);
        // Members and attributes name pool entries by index. Equal bytes after the pool therefore
        // mean that they still name the same slots, and a translation can show only through what
        // those slots hold.
        const Bytes written = test::readFile(path);
        EXPECT_EQ(afterThePool(written), afterThePool(original)) << "only the pool changes";
        if (c.entriesKept) {
            std::unique_ptr<ClassFile> before = load(std::span<const uint8_t>(original));
            std::unique_ptr<ClassFile> after = load(std::span<const uint8_t>(written));
            ASSERT_TRUE(before && after);
            // The class format leaves slot 0 unused, so the walk starts at 1. It covers the slots
            // the class had before: entries added behind them are allowed, but a Utf8 entry must
            // have the same bytes at the same index.
            for (int32_t index = 1; index < before->pool().slotCount(); ++index) {
                if (Utf8CpInfo* entry = before->pool().utf8At(index)) {
                    EXPECT_EQ(after->pool().utf8At(index)->bytes(), entry->bytes()) << index;
                }
            }
        }
        EXPECT_TRUE(messages.messages.empty());
    }
}

// ObjectMethods.bootstrap needs the record's component names as they are: the line is marked
// probably not for translation.
TEST(HandMadeClassesTest, RecordComponentNamesAreTold) {
    fs::path javac = test::findProgram("javac");
    if (javac.empty())
        GTEST_SKIP() << "no javac; install openjdk-17-jdk-headless";
    test::TempDir dir;
    fs::path source = fs::path(LEXORIN_TEST_DATA) / "java" / "Recipe.java";
    ASSERT_TRUE(test::runCommand(test::quoted(javac) + " --release 17 -d " +
                                 test::quoted(dir.path()) + " " + test::quoted(source)));
    // The record hands its component names to the bootstrap method as one string, rx;ry, and the
    // main class hands over a concatenation recipe. Each class must give exactly one shared line,
    // and only the record's is to be marked as component names.
    for (const char* name : {"Recipe$Point.class", "Recipe.class"}) {
        std::unique_ptr<ClassFile> classFile = load(dir / name);
        ASSERT_NE(classFile, nullptr);
        StringList list;
        collectStrings(*classFile, list);
        std::vector<SharedLine> shared = sharedLines(*classFile, list);
        ASSERT_EQ(shared.size(), 1u) << name;
        const bool record = std::string(name) == "Recipe$Point.class";
        EXPECT_EQ(list.text(shared[0].position), record ? "rx;ry" : "Score: \x01 pts");
        EXPECT_EQ(shared[0].recordComponentNames, record) << name;
        EXPECT_EQ(shared[0].bootstrapMethods,
                  std::vector<std::string>{record ? "ObjectMethods.bootstrap"
                                                  : "StringConcatFactory.makeConcatWithConstants"});
    }
}

}  // namespace
}  // namespace lexorin
