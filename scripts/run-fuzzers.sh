#!/bin/sh
# Runs each libFuzzer target of a fuzz build for a bounded time, from the seeds kept in the repo.
# Usage: run-fuzzers.sh FUZZ_BUILD_DIR SECONDS_PER_TARGET [TARGET...]   (TARGET: class_round_trip,
# strings, context, side_file, archive, png, glossary, po; all when none is given). Exits non-zero at the first finding; the input
# that shows it is left in FUZZ_BUILD_DIR/fuzz-artifacts.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=$2
shift 2
targets=${*:-"class_round_trip strings context side_file archive png glossary po"}

# The side-file target replaces a file through a synced temporary file on every run: keep it in
# memory where the machine allows.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/lexorin-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

# AddressSanitizer keeps up to 256 MB of freed memory in quarantine by default, which alone would
# reach the RSS limit that stands for "memory bounded by the input".
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
export ASAN_OPTIONS

mkdir -p "$build/fuzz-artifacts"
for target in $targets; do
    program="$build/fuzz/fuzz_$target"
    seeds="$root/fuzz/corpus/$target"
    [ -x "$program" ] || { echo "missing $program: build with LEXORIN_FUZZ=ON"; exit 2; }
    corpus="$build/fuzz-corpus/$target"  # grows from run to run; the seeds stay as they are
    mkdir -p "$corpus"
    dict="$root/fuzz/class.dict"
    [ "$target" = side_file ] && dict="$root/fuzz/side_file.dict"
    [ "$target" = archive ] && dict="$root/fuzz/archive.dict"
    [ "$target" = png ] && dict="$root/fuzz/png.dict"
    [ "$target" = glossary ] && dict="$root/fuzz/glossary.dict"
    [ "$target" = po ] && dict="$root/fuzz/po.dict"
    # Memory: 256 MB in all, AddressSanitizer's own included. The archive target also fails when
    # its heap grows by more than 32 bytes per byte read or inflated plus 1 MiB (it inflates at
    # most 4 MiB per read), and here when one allocation takes more than 16 MB: a size only
    # claimed by the archive, believed.
    malloc=256
    [ "$target" = archive ] && malloc=16
    # The PO target reads each input with gettext's library too, which keeps some 40 bytes of
    # every read for good: over ten minutes that alone reaches some 800 MB.
    rss=256
    [ "$target" = po ] && rss=2048
    echo "== fuzz_$target for ${seconds}s"
    # AddressSanitizer holds freed memory back (256 MB by default) to catch late uses; so much of
    # it would pass the limit on a long run with no leak at all.
    TMPDIR=$scratch ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32} "$program" \
        -max_total_time="$seconds" -rss_limit_mb=$rss -malloc_limit_mb=$malloc \
        -timeout=10 -dict="$dict" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$target-" "$corpus" "$seeds" 2>"$scratch/log" || {
        tail -n 60 "$scratch/log"
        echo "fuzz_$target found a fault; the input is in $build/fuzz-artifacts"
        exit 1
    }
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/log" || true
done
