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

# The JDK's round trip of the same classes, or a line that says why not.
java_bench() {
    if ! command -v java >/dev/null 2>&1; then
        echo "ClassFileApiBench: skipped, no java installed (needs a JDK 24 or later)"
        return 0
    fi
    # The first line reads like: openjdk version "25.0.1" 2025-10-21 (or "1.8.0_402" for Java 8).
    version=$(java -version 2>&1 | sed -n '1s/.* version "\([^"]*\)".*/\1/p')
    major=${version%%.*}
    major=${major%%[!0-9]*}  # "25-ea" is 25
    if [ -z "$major" ] || [ "$major" -lt 24 ]; then
        echo "ClassFileApiBench: skipped, java.lang.classfile needs a JDK 24 or later;" \
            "the installed java is ${version:-of unknown version}"
        return 0
    fi
    java "$here/../bench/ClassFileApiBench.java" "$1"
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
