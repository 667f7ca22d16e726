#!/bin/sh
# Round-trips every class of the Java libraries Debian installs and of the JDK's modules through
# `lexorin-cli check`. Usage: corpus-check.sh LEXORIN_CLI WORK_DIR
set -eu
cli=$1
work=$2
mkdir -p "$work"
if [ ! -f "$work/.extracted" ]; then
    rm -rf "$work/jars" "$work/jmods"
    mkdir -p "$work/jars" "$work/jmods"
    for jar in /usr/share/java/*.jar; do
        [ -L "$jar" ] && continue  # versioned links repeat a jar
        dir="$work/jars/$(basename "$jar" .jar)"
        mkdir -p "$dir" && unzip -qo "$jar" '*.class' -d "$dir" 2>/dev/null || true
    done
    # The modules of the JDK that `javac` belongs to, extracted by that JDK's own jmod.
    jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
    for module in "$jdk"/jmods/*.jmod; do
        [ -f "$module" ] || continue
        "$jdk/bin/jmod" extract --dir "$work/jmods/$(basename "$module" .jmod)" "$module"
    done
    touch "$work/.extracted"
fi
find "$work" -name '*.class' > "$work/list"
total=$(wc -l < "$work/list")
[ "$total" -gt 0 ] || { echo "no classes found under $work"; exit 1; }
# One process per 2000 files; every summary line must report no differences.
tr '\n' '\0' < "$work/list" | xargs -0 -n 2000 "$cli" check 2>"$work/errors" \
    | grep -E '^[0-9]+ same, ' > "$work/summaries" || true
awk -v total="$total" '{ same += $1; differ += $3; missing += $5 }
    END { printf "%d classes: %d same, %d differ, %d not loaded\n", total, same, differ, missing;
          exit !(same == total) }' "$work/summaries"
