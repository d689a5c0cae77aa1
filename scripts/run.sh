#!/bin/bash
# Builds Velunor (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELUNOR_TESTS=OFF -DVELUNOR_BENCH=OFF > /dev/null
cmake --build build
cd build/velunor
./velunor-cli show
./velunor-cli moves
