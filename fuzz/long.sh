#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long fuzzing run that leaves evidence (not run in CI; fuzz/smoke.sh is).
#
#   fuzz/long.sh [SECONDS_PER_TARGET] [WORKERS]
#
# Builds the metafile, BMP, GIF and JPEG fuzzers as smoke.sh does, then runs each target for
# SECONDS_PER_TARGET (default 3600) with WORKERS forked workers (default 4),
# seeded with the sample files of its kind (generated JPEG, BMP and GIF files where
# there are none). Every crash, timeout and out-of-memory
# input is kept, the workers going on after each, and nothing is deleted:
#   <out>/<target>/corpus     the seeds and the inputs found
#   <out>/<target>/artifacts  every failing input libFuzzer saved
#   <out>/<target>/run.log    the whole run, with each failing worker's log
#   <out>/<target>/replay/    one log per artifact, replayed alone at the end
#   <out>/summary.txt         executions, artifacts and the reason of each
# where <out> is KIVO_FUZZ_OUT or <build>/fuzz-long/<date and time>.
# KIVO_FUZZ_TARGETS ("wmf emf bmp gif jpeg" unless set) chooses the targets, so that two
# runs can take one target each at the same time.
# Exits non-zero when an artifact reproduces.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(dirname "$here")"
build_dir="${KIVO_FUZZ_BUILD:-$source_dir/build-fuzz}"
corpus="${KIVO_CORPUS:-$source_dir/../shared/corpus}"
seconds="${1:-3600}"
workers="${2:-4}"
out="${KIVO_FUZZ_OUT:-$build_dir/fuzz-long/$(date +%Y%m%d-%H%M%S)}"

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIVO_BUILD_FUZZ=ON -DKIVO_BUILD_TESTS=OFF -DKIVO_BUILD_BENCH=OFF
ninja -C "$build_dir" fuzz_wmf fuzz_emf fuzz_bmp fuzz_gif fuzz_jpeg fuzz_seeds

mkdir -p "$out"
# Qt's font database keeps what fontconfig found until the process ends.
printf 'leak:libfontconfig.so\n' > "$out/lsan.supp"
export LSAN_OPTIONS="suppressions=$out/lsan.supp"
export QT_QPA_PLATFORM=offscreen
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=300)
summary="$out/summary.txt"
: > "$summary"

# The first line of a replay log that says why the input failed.
reason_of() {
  grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:|SUMMARY:' "$1" \
    || echo "no failure reported"
}

reproduced=0
for kind in ${KIVO_FUZZ_TARGETS:-wmf emf bmp gif jpeg}; do
  dir="$out/fuzz_$kind"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/replay"
  if [ -d "$corpus/$kind" ]; then
    find "$corpus/$kind" -type f -iname "*.${kind/jpeg/jpg}" -exec cp {} "$dir/corpus/" \;
  elif [ "$kind" = jpeg ] || [ "$kind" = bmp ] || [ "$kind" = gif ]; then
    echo "no sample $kind files at $corpus/$kind; starting from generated ones"
    "$build_dir/fuzz/fuzz_seeds" "$kind" "$dir/corpus"
  else
    echo "no sample $kind files at $corpus/$kind; starting from nothing"
  fi
  echo "== fuzz_$kind for ${seconds}s with $workers workers; logs in $dir"
  # Fork mode runs the workers as separate processes; with the ignore
  # flags a failing worker is logged, its input saved, and the run goes on.
  (cd "$dir" && "$build_dir/fuzz/fuzz_$kind" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 \
      -ignore_ooms=1 -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/" corpus > "$dir/run.log" 2>&1) || true
  executions="$(grep -oE '^#[0-9]+' "$dir/run.log" | tail -1 | tr -d '#')"
  artifacts=("$dir"/artifacts/*)
  [ -e "${artifacts[0]}" ] || artifacts=()
  {
    echo "fuzz_$kind: ${executions:-0} executions in ${seconds}s, $workers workers," \
      "$(find "$dir/corpus" -type f | wc -l) inputs in the corpus, ${#artifacts[@]} artifacts"
    grep -E '^#[0-9]+.*DONE' "$dir/run.log" | tail -1 || true
  } | tee -a "$summary"
  for artifact in "${artifacts[@]}"; do
    name="$(basename "$artifact")"
    log="$dir/replay/$name.log"
    if (cd "$dir" && "$build_dir/fuzz/fuzz_$kind" "${limits[@]}" "$artifact" > "$log" 2>&1); then
      verdict="does not reproduce"
    else
      verdict="reproduces"
      reproduced=1
    fi
    echo "  $name ($(stat -c %s "$artifact") bytes): $verdict; $(reason_of "$log")" | tee -a "$summary"
  done
done
echo "summary in $summary"
exit "$reproduced"
