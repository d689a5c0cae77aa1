#!/bin/bash
# The Windows platform layer, built with mingw-w64 and run under Wine in a
# fresh prefix; the registry checked with "wine reg query", the shell link
# with lnkinfo and its show command read from the file's bytes.
#   installer/windows/test_wine.sh      (Debian: mingw-w64, wine, liblnk-utils)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
t=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$t"' EXIT
export WINEPREFIX=$t/prefixe WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cxx=x86_64-w64-mingw32-g++-posix
echec() { echo "FAILED: $*"; exit 1; }

cd "$src"
$cxx -std=c++20 -O1 -Wall -Wextra -static -I"$src" -o "$t/test_plateforme.exe" installer/windows/test_plateforme.cpp \
  installer/PlateformeWindows.cpp installer/Registre.cpp installer/InsFile.cpp installer/Texte.cpp \
  installer/Dossiers.cpp -lole32 -luuid -lshell32 -ladvapi32
$cxx -O1 -shared -static -o "$t/composant.dll" installer/tests/composant.cpp

wineboot -i > /dev/null 2>&1
mkdir -p "$t/travail"
travail=$(winepath -w "$t/travail")
wine "$t/test_plateforme.exe" "$travail" "$(winepath -w "$t/composant.dll")" | tr -d '\r' | tee "$t/journal"
[ "$(tail -1 "$t/journal")" = ok ] || echec "the platform layer"

requete=$(wine reg query 'HKCU\Software\SembritTest\Dames' 2>/dev/null | tr -d '\r')
echo "$requete"
grep -q "Dossier[[:space:]]*REG_SZ[[:space:]]*C:\\\\Jeux\\\\Velunor" <<< "$requete" || echec "the string value in the registry"
grep -q "Compte[[:space:]]*REG_DWORD[[:space:]]*0x3" <<< "$requete" || echec "the integer value in the registry"

lien="$t/travail/Dames 12.lnk"
lnkinfo "$lien" | tee "$t/lien"
grep -q "Description[[:space:]]*: Dames 1.2" "$t/lien" || echec "the link's description"
grep -q "Command line arguments[[:space:]]*: -x \"une partie.dam\"" "$t/lien" || echec "the link's arguments"
grep -q "Working directory[[:space:]]*: .*travail" "$t/lien" || echec "the link's working folder"
grep -qi "Icon location[[:space:]]*: .*test_plateforme.exe" "$t/lien" || echec "the link's icon"
grep -qi "Local path[[:space:]]*: .*test_plateforme.exe" "$t/lien" || echec "the link's target"
# ShowCommand: 4 bytes at 0x3C of the ShellLinkHeader; 3 is SW_SHOWMAXIMIZED.
montrer=$(od -An -tu4 -j60 -N4 "$lien" | tr -d ' ')
echo "show command: $montrer"
[ "$montrer" = 3 ] || echec "the link's show command"
echo ok
