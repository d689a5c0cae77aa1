#!/bin/bash
# Installs, with apt-get, the Debian 12 packages the build and the tests need
# and that are missing. Runs as root, or through sudo.
set -euo pipefail
paquets=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
         clang libclang-rt-14-dev
         qt6-base-dev qt6-multimedia-dev fonts-dejavu-core xvfb xauth)
manquants=()
# Sembrit's tests: archives of other tools, the desktop's MIME database and entry checker.
paquets+=(zip unzip shared-mime-info desktop-file-utils)
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
echo "Installing: ${manquants[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${manquants[@]}"
