#!/bin/bash
# Velunor's setup from the build, installed into a temporary home in one file
# and in volumes: every file byte for byte, the desktop entries, the MIME
# association, the registry store and the record; Velunor started from the
# destination, an installation over it while it runs, then the uninstaller,
# after which the home is as it was.
#   velunor_setup.sh SEMBRIT-PACK PROGRAM-FOLDER SEMBRIT UNINSTALLER DESCRIPTION
set -euo pipefail
pack=$1 programme=$2 sembrit=$3 desinstalleur=$4 description=$5
t=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$t"' EXIT
export HOME=$t/home XDG_DATA_HOME=$t/home/.local/share XDG_CONFIG_HOME=$t/home/.config
export QT_QPA_PLATFORM=offscreen VELUNOR_MUET=1 VELUNOR_SANS_BOITE=1
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$HOME/Desktop"
avant=$(cd "$HOME" && find . | sort)
dest=$XDG_DATA_HOME/Velunor
echec() { echo "FAILED: $*"; exit 1; }

for volumes in "" "--volume-size 4000000"; do
  echo "== setup ${volumes:-in one file}"
  rm -rf "$t/setup"
  "$pack" "$description" "$programme" "$t/setup" --engine "$sembrit" --uninstaller "$desinstalleur" $volumes
  "$t/setup/setup" --silent --group Velunor > "$t/journal" || { cat "$t/journal"; echec "installation"; }
  tail -1 "$t/journal"
  diff -r -x uninstal.dat -x uninstal.exe -x velunor.xpm "$programme" "$dest" || echec "installed files"
  for entree in "$XDG_DATA_HOME/applications/Velunor/"*.desktop "$XDG_DATA_HOME/applications/sembrit-velunor-dam.desktop"; do
    if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$entree" | grep -v "hint:" || true; fi
  done
  grep -q "^Exec=$dest/Velunor\$" "$XDG_DATA_HOME/applications/Velunor/Velunor.desktop" || echec "menu entry"
  grep -q "^Exec=$dest/Velunor %f\$" "$XDG_DATA_HOME/applications/sembrit-velunor-dam.desktop" || echec "open entry"
  grep -q "application/x-velunor-dam:\*\.dam$" "$XDG_DATA_HOME/mime/globs2" || echec "MIME type of *.dam"
  grep -q "^application/x-velunor-dam=sembrit-velunor-dam.desktop" "$XDG_CONFIG_HOME/mimeapps.list" || echec "default application"
  grep -q "^UninstallString=sz:$dest/uninstal.exe" "$XDG_DATA_HOME/sembrit/registry.dat" || echec "uninstall entry"
  tr -d '\r' < "$dest/uninstal.dat" | grep -q "^AssociatedExt=HKEY_CLASSES_ROOT\\\\.dam\$" || echec "record"

  # Velunor from the destination, as its menu entry starts it; an installation over it while it runs.
  (cd "$dest" && exec ./Velunor) & pid=$!
  sleep 3
  kill -0 $pid || echec "Velunor does not run"
  "$t/setup/setup" --silent --group Velunor > "$t/journal" || { cat "$t/journal"; echec "installation over the running program"; }
  cmp "$programme/Velunor" "$dest/Velunor" || echec "program replaced"
  kill -0 $pid || echec "Velunor stopped by the installation"
  kill $pid; wait $pid 2>/dev/null || true; pid=

  "$dest/uninstal.exe" --silent > "$t/journal" || { cat "$t/journal"; echec "uninstallation"; }
  tail -1 "$t/journal"
  apres=$(cd "$HOME" && find . | sort)
  [ "$avant" = "$apres" ] || { diff <(echo "$avant") <(echo "$apres"); echec "the home is not as before"; }
done
echo ok
