#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus: classes compiled from seed_sources, a few small classes from
Debian's Java libraries, hand-made classes that reach the model's odd corners, and side files.
Usage: fuzz/make-seeds.py   (needs javac; run from anywhere)"""
import glob
import io
import os
import shutil
import struct
import subprocess
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
# The seeds of the strings target: classes rich in texts.
STRING_SEEDS = ("Menu", "Game.class", "Game_1", "java8_Menu", "java8_Game.class", "made_texts",
                "made_every_entry_kind", "lib_CharEncoding", "lib_Ascii", "made_unread")
# The seeds of the context target: methods loading texts, with concatenations of both kinds.
CONTEXT_SEEDS = ("Menu", "Game.class", "java8_Menu", "java8_Game.class", "lib_Verify",
                 "made_every_entry_kind")
LIBRARY_PICKS = {  # small classes nobody here wrote
    "/usr/share/java/commons-lang3.jar": ["org/apache/commons/lang3/CharEncoding.class",
                                         "org/apache/commons/lang3/JavaVersion.class",
                                         "org/apache/commons/lang3/mutable/MutableBoolean.class"],
    "/usr/share/java/guava.jar": ["com/google/common/base/Ascii.class",
                                  "com/google/common/base/Verify.class"],
}


def u1(v): return struct.pack(">B", v & 0xFF)
def u2(v): return struct.pack(">H", v & 0xFFFF)
def u4(v): return struct.pack(">I", v & 0xFFFFFFFF)


class Pool:
    def __init__(self):
        self.data, self.count, self.utf8s = b"", 1, {}

    def entry(self, tag, body):
        index = self.count
        self.data += u1(tag) + body
        self.count += 2 if tag in (5, 6) else 1
        return index

    def utf8(self, raw):
        if raw not in self.utf8s:
            self.utf8s[raw] = self.entry(1, u2(len(raw)) + raw)
        return self.utf8s[raw]

    def string(self, raw): return self.entry(8, u2(self.utf8(raw)))
    def cls(self, name): return self.entry(7, u2(self.utf8(name)))


def attribute(pool, name, body, length=None):
    return u2(pool.utf8(name)) + u4(len(body) if length is None else length) + body


def code(pool, bytecode, nested=(), rows=(), length=None):
    body = u2(2) + u2(1) + u4(len(bytecode)) + bytecode + u2(len(rows))
    for row in rows:
        body += b"".join(u2(v) for v in row)
    body += u2(len(nested)) + b"".join(nested)
    return attribute(pool, b"Code", body, length)


def member(pool, name, descriptor, attributes=(), access=0):
    return (u2(access) + u2(pool.utf8(name)) + u2(pool.utf8(descriptor)) + u2(len(attributes)) +
            b"".join(attributes))


def class_file(pool, this, fields=(), methods=(), attributes=(), access=0x21, major=49, count=None,
               interfaces=()):
    out = u4(0xCAFEBABE) + u2(0) + u2(major) + u2(pool.count if count is None else count) + pool.data
    out += u2(access) + u2(this) + u2(0) + u2(len(interfaces)) + b"".join(u2(i) for i in interfaces)
    for items in (fields, methods, attributes):
        out += u2(len(items)) + b"".join(items)
    return out


def hand_made():
    seeds = {}
    pool = Pool()
    seeds["minimal_with_trailing_bytes"] = class_file(pool, 0) + b"\x01\x02\x03 after the class"

    # Every typed attribute, Code nested in Code, and one Code whose stored length is wrong.
    pool = Pool()
    this = pool.cls(b"Typed")
    line_numbers = attribute(pool, b"LineNumberTable", u2(2) + u2(0) + u2(7) + u2(0xFFFF) + u2(0x8000))
    locals_ = attribute(pool, b"LocalVariableTable",
                        u2(1) + u2(0) + u2(1) + u2(pool.utf8(b"this")) + u2(pool.utf8(b"LTyped;")) + u2(0))
    inner = code(pool, b"\xb1", [code(pool, b"\x00\xb1", [line_numbers])])
    methods = [
        member(pool, b"run", b"()V",
               [code(pool, b"\x2a\xb7\x00\x01\xb1", [line_numbers, locals_, inner], rows=[(0, 4, 4, 0)]),
                attribute(pool, b"Exceptions", u2(1) + u2(this)),
                attribute(pool, b"Synthetic", b""),
                attribute(pool, b"Deprecated", b"")]),
        member(pool, b"wrong", b"()V", [code(pool, b"\xb1", length=999)]),
    ]
    fields = [member(pool, b"LIVES", b"I",
                     [attribute(pool, b"ConstantValue", u2(pool.entry(3, u4(3))))], access=0x18)]
    attributes = [attribute(pool, b"SourceFile", u2(pool.utf8(b"Typed.java"))),
                  attribute(pool, b"InnerClasses", u2(1) + u2(this) + u2(0) + u2(0) + u2(0xFFFF)),
                  attribute(pool, b"code", b"\x00\x00not a Code attribute"),
                  attribute(pool, b"Synthetic", b"\x01\x02", length=2)]
    seeds["typed_attributes"] = class_file(pool, this, fields, methods, attributes)

    # Every kind of entry, a Long in the last slot, and u2 values above 0x7FFF.
    pool = Pool()
    this = pool.cls(b"Pool")
    nat = pool.entry(12, u2(pool.utf8(b"x")) + u2(pool.utf8(b"I")))
    pool.entry(9, u2(this) + u2(nat))
    pool.entry(10, u2(this) + u2(nat))
    pool.entry(11, u2(this) + u2(nat))
    pool.entry(3, u4(0x80000000))
    pool.entry(4, u4(0x7FC00001))
    pool.entry(6, u4(0x7FF80000) + u4(1))
    handle = pool.entry(15, u1(6) + u2(nat))
    pool.entry(16, u2(pool.utf8(b"()V")))
    pool.entry(17, u2(0) + u2(nat))
    pool.entry(18, u2(1) + u2(nat))
    pool.entry(19, u2(pool.utf8(b"game.module")))
    pool.entry(20, u2(pool.utf8(b"game/menu")))
    pool.string(b"handle %d" % handle)
    pool.entry(5, u4(1) + u4(0xFFFFFFFF))
    seeds["every_entry_kind"] = class_file(pool, this, access=0xFFFF, interfaces=(0x8000, 0xFFFF),
                                           major=61)

    # Texts in the class file's own UTF-8 form, good and bad, and strings that name odd things.
    pool = Pool()
    this = pool.cls(b"Texts")
    for raw in [b"Hello", "Привет, мир".encode(), b"\xc0\x80", b"\xed\xa0\xb4\xed\xb4\x9e clef",
                b"cut \xe0", b"zero\x00inside", b"", b"\xe2\x84\x96 \r\n", b"~_ _\xb9", b"Code"]:
        pool.string(raw)
    shared = pool.utf8(b"shared")
    pool.entry(8, u2(shared))
    pool.entry(8, u2(shared))
    pool.entry(8, u2(this))      # names a CONSTANT_Class entry
    pool.entry(8, u2(0xFFF0))    # names no entry
    seeds["texts"] = class_file(pool, this, methods=[member(pool, b"Code", b"()V")])

    # Texts a translation must leave where they are: named by an attribute of a layout not known,
    # inside an annotation too deep to read, handed to a bootstrap method; and Code on a field.
    pool = Pool()
    this = pool.cls(b"Unread")
    recipe = pool.string(b"Score: \x01 pts")
    pool.string(b"Hello")
    pool.string(b"deepElem")
    concat = pool.entry(10, u2(pool.cls(b"java/lang/invoke/StringConcatFactory")) +
                        u2(pool.entry(12, u2(pool.utf8(b"makeConcatWithConstants")) +
                                      u2(pool.utf8(b"(I)Ljava/lang/String;")))))
    handle = pool.entry(15, u1(6) + u2(concat))
    deep = u2(1) + u2(pool.utf8(b"LDeepType;")) + u2(1) + u2(pool.utf8(b"deepElem"))
    deep += (b"[" + u2(1)) * 300 + b"s" + u2(pool.utf8(b"Hello"))
    attributes = [attribute(pool, b"SourceID", u2(pool.utf8(b"Hello"))),
                  attribute(pool, b"RuntimeInvisibleAnnotations", deep),
                  attribute(pool, b"BootstrapMethods", u2(1) + u2(handle) + u2(1) + u2(recipe))]
    fields = [member(pool, b"f", b"I", [attribute(pool, b"Code", b"\x00\x02")])]
    seeds["unread"] = class_file(pool, this, fields, attributes=attributes)

    # A class that ends right before its attributes_count: the count reads as zero.
    pool = Pool()
    pool.string(b"last words")
    seeds["ends_early"] = class_file(pool, 0)[:-2]

    # A class cut off inside the length of a Code attribute: the rest reads as zeros.
    pool = Pool()
    method = member(pool, b"cut", b"()V", [code(pool, b"\xb1")])
    whole = class_file(pool, 0, methods=[method])
    seeds["ends_inside_code"] = whole[:whole.index(u2(pool.utf8(b"Code")) + u4(13)) + 5]
    return seeds


def side_files():
    def seed(lines, text):
        return bytes([lines]) + text
    return {
        "plain": seed(3, "[data]\r\n0=Начать игру\r\n1=_с пробелами_\r\n".encode("cp1251") +
                      b"2=two~lines\xb9\r\n"),
        "quirks": seed(12, b"; preamble\r\n[other]\r\n0=not this one\r\n[DATA]\r\n 0 = ' quoted '\r\n"
                           b"0=second 0 is ignored\r\n1=\"double\"\r\n2=\ttab\t\r\n3=\r\n"
                           b"4=a=b=c\r\n5=~\r\n6=__\r\n7=x\x00y\r\n\r\n[data]\r\n8=later section\r\n"),
        "lf_only": seed(4, b"[data]\n0=one\n1=two\n2\n[data\n3=no end"),
        "empty": seed(2, b""),
        "second_keys": seed(6, "[data]\r\n0=Уровень №1\r\n0.x=\"Уровень №1\"\r\n1=a~\r\n"
                                 "1.x=\"stale~\"\r\n2=_x\r\n2.X = '_x'\r\n3=\r\n3.x=\"\\q\"\r\n"
                                 "4=~№\r\n4.x=\"~\\r\\n\\\\\"\r\n".encode("cp1251")),
        "many_keys": seed(200, b"[data]\r\n" + b"".join(b"%d=text %d\r\n" % (i, i) for i in range(0, 300, 3))),
    }


def compile_sources(out):
    sources = glob.glob(os.path.join(HERE, "seed_sources", "*.java"))
    subprocess.run(["javac", "-g", "--release", "17", "-d", out] + sources, check=True)
    old = [s for s in sources if not s.endswith("Score.java")]
    subprocess.run(["javac", "-g:none", "--release", "8", "-d", os.path.join(out, "java8")] + old,
                   check=True)


def resource_archive():
    """An archive holding a text resource of every kind, beside a class: a writeUTF table with and
    without a count, properties, and files of lines in ASCII, UTF-8 (with a byte-order mark) and
    Windows-1251, each deflated or stored."""
    def record(text):
        raw = text.encode("utf-8")
        return u2(len(raw)) + raw
    files = {
        "text.dat": record("New game") + record("") + record("High scores"),
        "levels.bin": u2(2) + record("Level one") + record("Уровень два"),
        "count4.bin": u4(1) + record("Only one"),
        "lang/en.properties": "# menu\ntitle = Hello \\u0057orld\nquit=Quit \\\n   game\n".encode("latin-1"),
        "lang/en.txt": b"Play\r\n\r\nOptions\r\nQuit game\r\n",
        "lang/ru.txt": "\ufeffИграть\nВыход\n".encode("utf-8"),
        "lang/ru1251.txt": "Играть\nНастройки\n".encode("cp1251"),
        "logo.png": b"\x89PNG\r\n\x1a\n" + bytes(range(64)),
    }
    pool = Pool()
    this = pool.cls(b"Game")
    pool.string(b"Hello")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr("Game.class", class_file(pool, this), zipfile.ZIP_DEFLATED)
        for index, (name, data) in enumerate(files.items()):
            z.writestr(name, data, zipfile.ZIP_DEFLATED if index % 2 == 0 else zipfile.ZIP_STORED)
    return buffer.getvalue()


def phone_texts_archive():
    """An archive whose manifest names the game to the phone: a name continued over two lines, a
    MIDlet line and a description, beside a class that reads a file of lines as UTF-8."""
    manifest = ("Manifest-Version: 1.0\r\n"
                "MIDlet-Name: Space Raiders of the far galaxy, a name long enough to be co\r\n"
                " ntinued\r\nMIDlet-Vendor: Acme\r\nMIDlet-1: Raiders, /i.png, Game\r\n"
                "MIDlet-Description: Shoot them\r\n\r\nName: Game.class\r\nSHA1-Digest: x\r\n\r\n")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr("META-INF/MANIFEST.MF", manifest.encode("utf-8"), zipfile.ZIP_DEFLATED)
        z.writestr("story.txt", b"Once upon a time\nThe end\n", zipfile.ZIP_STORED)
    return buffer.getvalue()


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for target in ("class_round_trip", "strings", "context", "side_file"):
        shutil.rmtree(os.path.join(CORPUS, target), ignore_errors=True)
    classes = {}
    with tempfile.TemporaryDirectory() as out:
        compile_sources(out)
        for path in glob.glob(os.path.join(out, "**", "*.class"), recursive=True):
            prefix = "java8_" if "java8" in path else ""
            with open(path, "rb") as f:
                classes[prefix + os.path.basename(path).replace("$", "_")] = f.read()
    for jar, names in LIBRARY_PICKS.items():
        if os.path.exists(jar):
            with zipfile.ZipFile(jar) as z:
                for name in names:
                    classes["lib_" + os.path.basename(name)] = z.read(name)
    for name, data in hand_made().items():
        classes["made_" + name + ".class"] = data
    for name, data in classes.items():
        write(os.path.join(CORPUS, "class_round_trip"), name, data)
        if name.startswith(STRING_SEEDS):
            write(os.path.join(CORPUS, "strings"), name, data)
        if name.startswith(CONTEXT_SEEDS):
            write(os.path.join(CORPUS, "context"), name, data)
    for name, data in side_files().items():
        write(os.path.join(CORPUS, "side_file"), name + ".seed", data)
    write(os.path.join(CORPUS, "archive"), "resources.jar", resource_archive())
    write(os.path.join(CORPUS, "archive"), "phone-texts.jar", phone_texts_archive())


if __name__ == "__main__":
    main()
