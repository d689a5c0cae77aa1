#!/bin/bash
# Installs, with apt-get, the Debian 12 packages the build and the tests need
# and that are missing. Runs as root, or through sudo. When another apt-get or
# dpkg holds the package lock, it waits for it (up to ten minutes).
set -euo pipefail
paquets=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
         clang libclang-rt-14-dev
         qt6-base-dev qt6-multimedia-dev fonts-dejavu-core xvfb xauth imagemagick poppler-utils)
# Sembrit's tests: archives of other tools, the desktop's MIME database and entry checker.
paquets+=(zip unzip shared-mime-info desktop-file-utils)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
echo "Installing: ${manquants[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
attente=600
journal=$(mktemp)
trap 'rm -f "$journal"' EXIT

# apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout), but not for the
# lock of the package lists that "apt-get update" takes: try again for that one.
apt_get() {
  local debut=$SECONDS dit=0
  until $sudo apt-get -o DPkg::Lock::Timeout=$attente "$@" 2>&1 | tee "$journal"; do
    grep -q "^E: Could not get lock" "$journal" && ((SECONDS - debut < attente)) || return 1
    if [ $dit -eq 0 ]; then
      echo "Another apt-get or dpkg holds the package lock: waiting for it to finish (up to $((attente / 60)) minutes)."
      dit=1
    fi
    sleep 5
  done
}
apt_get update -q
apt_get install -y -q --no-install-recommends "${manquants[@]}"
