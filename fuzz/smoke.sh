#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the metafile, BMP, GIF and JPEG fuzzers with clang in a build of their own and
# runs each for a while (60 seconds unless KIVO_FUZZ_SECONDS says otherwise),
# seeded with the sample files of its kind (generated JPEG, BMP and GIF files where
# there are none). Exits non-zero when a run fails; the
# input that failed is kept in <build>/fuzz-artifacts.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(dirname "$here")"
build_dir="${KIVO_FUZZ_BUILD:-$source_dir/build-fuzz}"
corpus="${KIVO_CORPUS:-$source_dir/../shared/corpus}"
seconds="${KIVO_FUZZ_SECONDS:-60}"

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIVO_BUILD_FUZZ=ON -DKIVO_BUILD_TESTS=OFF -DKIVO_BUILD_BENCH=OFF
ninja -C "$build_dir" fuzz_wmf fuzz_emf fuzz_bmp fuzz_gif fuzz_jpeg fuzz_seeds

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build_dir/fuzz-artifacts"
# Qt's font database keeps what fontconfig found until the process ends.
printf 'leak:libfontconfig.so\n' > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp"

status=0
for kind in wmf emf bmp gif jpeg; do
  mkdir -p "$work/$kind/seeds" "$work/$kind/artifacts"
  if [ -d "$corpus/$kind" ]; then
    find "$corpus/$kind" -type f -iname "*.${kind/jpeg/jpg}" -exec cp {} "$work/$kind/seeds/" \;
  elif [ "$kind" = jpeg ] || [ "$kind" = bmp ] || [ "$kind" = gif ]; then
    echo "no sample $kind files at $corpus/$kind; starting from generated ones"
    QT_QPA_PLATFORM=offscreen "$build_dir/fuzz/fuzz_seeds" "$kind" "$work/$kind/seeds"
  else
    echo "no sample $kind files at $corpus/$kind; starting from nothing"
  fi
  echo "== fuzz_$kind for ${seconds}s"
  if ! (cd "$work/$kind" && QT_QPA_PLATFORM=offscreen "$build_dir/fuzz/fuzz_$kind" \
          -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=300 \
          -print_final_stats=1 -artifact_prefix="$work/$kind/artifacts/" seeds); then
    echo "fuzz_$kind failed"
    cp -r "$work/$kind/artifacts/." "$build_dir/fuzz-artifacts/"
    status=1
  fi
done
exit "$status"
