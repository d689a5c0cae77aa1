#!/bin/bash
# The tactics suite from our engines' games: matches at short move times, the
# miner's candidates, their verification, data/tactique/suite.txt.
#   tools/tactique/miner.sh [WORK_FOLDER]
# Settings from the environment: BUILD (build), GAMES (games a match, 30),
# MOVE_TIME (0.05), CONCURRENCY (1), DEPTH (candidates, 8), STRONG_DEPTH (14),
# CLASSIC_DEPTH (10), NEIGHBOURS (1: also the positions one other move away),
# MAX (stop once that many positions are proven; 0, the default: every candidate).
# Games already in the work folder are kept, so a run can be resumed.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$racine/build}
travail=${1:-$build/tactique/travail}
cli=$build/velunor/velunor-cli
mineur=$build/tactique/mineur_tactique
mkdir -p "$travail"
cmake --build "$build" --target velunor-cli mineur_tactique -j2

# Each pair's games once; the match's openings give every game its own start.
jouer() {
  local nom=$1 a=$2 b=$3
  [ -s "$travail/$nom.pdn" ] && return
  "$cli" match --engine "$cli hub --profile $a" --engine "$cli hub --profile $b" --games "${GAMES:-30}" \
    --move-time "${MOVE_TIME:-0.05}" --concurrency "${CONCURRENCY:-1}" --pdn "$travail/$nom.pdn.part" | tail -1
  mv "$travail/$nom.pdn.part" "$travail/$nom.pdn"
}
debut=$SECONDS
jouer strong-classic strong classic
jouer strong-strong strong strong
jouer classic-classic classic classic
echo "games: $((SECONDS - debut)) s"

debut=$SECONDS
voisins=()
[ "${NEIGHBOURS:-1}" = 1 ] && voisins=(--neighbours)
"$mineur" candidates --depth "${DEPTH:-8}" "${voisins[@]}" \
  "$travail/strong-classic.pdn=match strong-classic" "$travail/strong-strong.pdn=self-play strong" \
  "$travail/classic-classic.pdn=self-play classic" >"$travail/candidates.txt"
echo "candidates: $((SECONDS - debut)) s"

debut=$SECONDS
"$mineur" verify --max "${MAX:-0}" --strong-depth "${STRONG_DEPTH:-14}" --classic-depth "${CLASSIC_DEPTH:-10}" "$travail/candidates.txt" \
  >"$travail/verified.txt" 2>"$travail/refused.txt"
tail -1 "$travail/refused.txt"
echo "verification: $((SECONDS - debut)) s"

{
  echo "# Velunor's tactics suite: FEN ; best MOVE ; theme ; source (velunor-cli tactics FILE)."
  echo "# Mined from our engines' games by tools/tactique/miner.sh; above each position the verifying"
  echo "# searches' scores in hundredths of a man: the move's, then the best of every other move's."
  cat "$travail/verified.txt"
} >"$racine/data/tactique/suite.txt"
echo "$(grep -vc '^#' "$racine/data/tactique/suite.txt") positions in data/tactique/suite.txt"
