#!/bin/bash
# Builds Velunor (Release) and makes its setup with Sembrit's packer, in build/setup/:
#   scripts/package.sh                      one file: "setup" holds the archive
#   scripts/package.sh --volume-size BYTES  the archive cut into disk.d01, disk.d02…
# Install with build/setup/setup (the folder may be copied anywhere first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELUNOR_TESTS=OFF -DVELUNOR_BENCH=OFF > /dev/null
cmake --build build
build/installer/sembrit-pack installer/velunor.dat build/velunor build/setup \
  --engine build/installer/Sembrit --uninstaller build/installer/uninstal "$@"
