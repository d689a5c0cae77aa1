#!/bin/bash
# Builds the libFuzzer targets with clang and fuzzes each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
secondes="${1:-60}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVELUNOR_FUZZ=ON -DVELUNOR_TESTS=OFF -DVELUNOR_BENCH=OFF -DVELUNOR_FENETRE=OFF > /dev/null
cmake --build build-fuzz
for cible in build-fuzz/fuzz/fuzz_*; do
  [ -x "$cible" ] || continue
  nom=$(basename "$cible")
  corpus="build-fuzz/corpus/$nom"
  mkdir -p "$corpus"
  echo "== $nom ($secondes s)"
  "$cible" "$corpus" "fuzz/corpus/$nom" -max_total_time="$secondes" -print_final_stats=1
done
