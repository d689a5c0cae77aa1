#!/bin/bash
# Builds everything and runs the whole test suite.
#   --sanitize   the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ "${1:-}" = "--sanitize" ]; then
  dossier=build-asan
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELUNOR_SANITIZE=ON -DVELUNOR_BENCH=OFF)
else
  dossier=build-test
  options=(-DCMAKE_BUILD_TYPE=Release)
fi
cmake -S . -B "$dossier" -G Ninja "${options[@]}" > /dev/null
cmake --build "$dossier"
cd "$dossier"
ctest --output-on-failure -j "$(nproc)"
