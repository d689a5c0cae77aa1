#!/usr/bin/env bash
# The tuning data: self-play games of the strong engine at a fixed depth, from
# the shipped match openings and random balanced ones, then their quiet
# positions with the game's result. One core; the same files every run.
#
#   tools/accord/donnees.sh BUILD OUT_DIR [WEIGHTS] [RANDOM_OPENINGS] [DEPTH] [SEED]
#
# WEIGHTS (default: the built-in ones, evaluation/fort/poids.txt) plays one
# side; the other plays a copy moved at random by a few units, so that the two
# games of an opening (one with each colour) differ. Writes OUT_DIR/parties.pdn
# and OUT_DIR/positions.txt ("FEN result", the result 1, 0.5 or 0 for white).
set -euo pipefail

if [ $# -lt 2 ]; then
  sed -n 5,11p "$0" >&2
  exit 2
fi
build=$(realpath "$1")
mkdir -p "$2"
sortie=$(realpath "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
poids=$(realpath "${3:-$source_dir/evaluation/fort/poids.txt}")
hasard=${4:-400}
profondeur=${5:-6}
graine=${6:-1}
cli=$build/velunor/velunor-cli
accord=$build/tools/accord/accord
for f in "$cli" "$accord"; do
  [ -x "$f" ] || { echo "donnees.sh: $f is missing (cmake --build $1 --target velunor-cli accord)" >&2; exit 1; }
done

"$accord" jitter "$poids" "$graine" 6 > "$sortie/poids_bruites.txt"
{
  grep -v '^#' "$build/velunor/ouvertures_match.txt" | cut -d';' -f1
  "$accord" openings "$hasard" "$graine"
} > "$sortie/ouvertures.txt"
n=$(grep -c . "$sortie/ouvertures.txt")

debut=$(date +%s)
"$cli" match --engine "$cli hub --profile strong --threads 1 --strong-weights $poids" \
             --engine "$cli hub --profile strong --threads 1 --strong-weights $sortie/poids_bruites.txt" \
             --games $((2 * n)) --depth "$profondeur" --openings "$sortie/ouvertures.txt" \
             --pdn "$sortie/parties.pdn" | tail -1
"$accord" extract --skip 6 "$sortie/parties.pdn" > "$sortie/positions.txt"
echo "$((2 * n)) games from $n openings at depth $profondeur, $(wc -l < "$sortie/positions.txt") positions, $(( $(date +%s) - debut )) s"
