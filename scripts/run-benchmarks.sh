#!/bin/sh
# Runs every benchmark program of a build. Usage: run-benchmarks.sh BUILD_DIR [ARGS...]
# The class-file benchmark reads the corpus that the round-trip test extracts (BUILD_DIR/corpus),
# extracting it first when it is missing, and runs once on Debian's jars and once on the JDK's
# modules; LEXORIN_BENCH_CORPUS names another folder or list instead. Beside each corpus the
# JDK's Class-File API is measured on the same classes where a JDK 24 or later is installed.
set -eu
build=$1
shift
here=$(dirname "$0")
if [ -z "${LEXORIN_BENCH_CORPUS:-}" ] && [ ! -f "$build/corpus/.extracted" ] \
    && command -v jmod >/dev/null 2>&1; then
    echo "Extracting the class corpus into $build/corpus (once)..."
    "$here/corpus-check.sh" "$build/cli/lexorin-cli" "$build/corpus" || true
fi

# The major version of the java at $1, empty when it does not say.
java_major() {
    # The first line reads like: openjdk version "25.0.1" 2025-10-21 (or "1.8.0_402" for Java 8).
    version=$("$1" -version 2>&1 | sed -n '1s/.* version "\([^"]*\)".*/\1/p')
    major=${version%%.*}
    echo "${major%%[!0-9]*}"  # "25-ea" is 25
}

# The JDK's round trip of the same classes, or a line that says why not. The java on the path is
# taken when it is 24 or later, else the newest such JDK under /usr/lib/jvm ($LEXORIN_JAVA first).
java_bench() {
    chosen=
    for candidate in ${LEXORIN_JAVA:-} $(command -v java 2>/dev/null) \
        $(ls -d /usr/lib/jvm/*/bin/java 2>/dev/null | sort -r); do
        [ -x "$candidate" ] || continue
        major=$(java_major "$candidate")
        if [ -n "$major" ] && [ "$major" -ge 24 ]; then
            chosen=$candidate
            break
        fi
    done
    if [ -z "$chosen" ]; then
        if command -v java >/dev/null 2>&1; then
            echo "ClassFileApiBench: skipped, java.lang.classfile needs a JDK 24 or later;" \
                "the installed java is $(java_major java || true), and /usr/lib/jvm has none newer"
        else
            echo "ClassFileApiBench: skipped, no java installed (needs a JDK 24 or later)"
        fi
        return 0
    fi
    echo "ClassFileApiBench with $chosen"
    "$chosen" "$here/../bench/ClassFileApiBench.java" "$1"
}

found=0
for program in "$build"/bench/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=1
    name=$(basename "$program")
    if [ "$name" = classfile_bench ]; then
        corpora=${LEXORIN_BENCH_CORPUS:-}
        if [ -z "$corpora" ]; then
            for part in jars jmods; do
                [ -d "$build/corpus/$part" ] && corpora="$corpora $build/corpus/$part"
            done
        fi
        if [ -z "$corpora" ]; then
            echo "== $name"
            "$program" "$@"
            continue
        fi
        for corpus in $corpora; do
            echo "== $name $corpus"
            "$program" "$@" "$corpus"
            java_bench "$corpus"
        done
        continue
    fi
    echo "== $name"
    "$program" "$@"
done
[ "$found" -eq 1 ] || { echo "no benchmark programs in $build/bench"; exit 1; }
