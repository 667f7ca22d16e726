#!/bin/sh
# Runs every benchmark program of a build. Usage: run-benchmarks.sh BUILD_DIR [ARGS...]
# The class-file benchmark reads the corpus that the round-trip test extracts (BUILD_DIR/corpus),
# extracting it first when it is missing; LEXORIN_BENCH_CORPUS names another folder or list.
set -eu
build=$1
shift
if [ -z "${LEXORIN_BENCH_CORPUS:-}" ] && [ ! -f "$build/corpus/.extracted" ] \
    && command -v jmod >/dev/null 2>&1; then
    echo "Extracting the class corpus into $build/corpus (once)..."
    "$(dirname "$0")/corpus-check.sh" "$build/cli/lexorin-cli" "$build/corpus" || true
fi
found=0
for program in "$build"/bench/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=1
    echo "== $(basename "$program")"
    "$program" "$@"
done
[ "$found" -eq 1 ] || { echo "no benchmark programs in $build/bench"; exit 1; }
