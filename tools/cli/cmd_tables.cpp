// probe and dbstats: the endgame tables and rule verdicts.
#include <cstdio>
#include <string>

#include "board/fen.h"
#include "board/plateau.h"
#include "commandes.h"
#include "engine/finales.h"
#include "engine/recherche.h"

namespace {

// Indexed by camp: 0 is white, 1 black.
const char* const NOMS_CAMPS[2] = {"white", "black"};

// 0 is a draw and -1 a side with no legal move. Otherwise the sign gives the winner and the size
// the plies, so -12 reads as lost 12 plies on.
std::string resultat_octet(int8_t v) {
  if (v == 0) return "draw";
  if (v == -1) return "the side to move has no legal move: lost";
  return std::string(v > 0 ? "the side to move wins" : "the side to move loses") + ", the game ending " +
         std::to_string(v > 0 ? v : -v) + " plies on";
}

int cmd_probe(const Arguments& arguments) {
  Arguments args = arguments;
  std::string texte_ply = "1";
  prendre_valeur(args, "--ply", texte_ply);
  long p = 1;
  if (!lire_entier(texte_ply, 1, MAX_ETAGES, p)) return erreur_usage("--ply takes a ply from 1 to 34");
  if (args.size() > 1) return erreur_usage("probe takes one position");
  Position position;
  if (!lire_position_argument(args, 0, position)) return 2;
  poser_position(position);
  const int camp = trait;
  // The side to move is the root side at odd plies.
  fixer_camp_racine(p % 2 == 1 ? camp : 1 - camp);
  charger_bases();

  // The mover's men and kings, then the opponent's, the order table_materiel takes.
  const int pt = nb_par_code[camp == 0 ? PION_BLANC : PION_NOIR], dt = nb_par_code[camp == 0 ? DAME_BLANCHE : DAME_NOIRE];
  const int po = nb_par_code[camp == 0 ? PION_NOIR : PION_BLANC], dp = nb_par_code[camp == 0 ? DAME_NOIRE : DAME_BLANCHE];
  // A negative t means no table for this material.
  const int t = table_materiel(pt, dt, po, dp);
  if (t >= 0) {
    std::printf("table %s%s\n", BASES[t].nom, base_lue[t] ? "" : " (not read: no verdict)");
    if (base_lue[t]) {
      // The byte itself, for the side to move.
      fixer_camp_racine(camp);
      const int16_t s1 = lire_base(t, 1);
      // Turns the score back into the table's byte: a positive s1 of BORNE_SCORE - 13 gives 12,
      // and a negative one mirrors it.
      const int8_t v = static_cast<int8_t>(s1 == 0 ? 0 : s1 > 0 ? BORNE_SCORE - 1 - s1 : -BORNE_SCORE + 1 - s1);
      std::printf("byte %d: %s\n", v, resultat_octet(v).c_str());
      fixer_camp_racine(p % 2 == 1 ? camp : 1 - camp);
    }
  } else {
    std::printf("no table for this material\n");
  }
  int16_t score = 0;
  const int pieces = pt + dt + po + dp;
  // The rules are asked only with at most four pieces on the board.
  bool verdict = pieces < 5 && sonder_finales(static_cast<int>(p), score);
  if (verdict && t < 0) std::printf("rule verdict\n");
  if (!verdict && pieces > 3) {
    // Kings against men, as a search node asks at ply 3 and beyond.
    const int blancs = nb_par_code[PION_BLANC], noirs = nb_par_code[PION_NOIR];
    int32_t r = 0;
    // Tried only when one side has kings and the other none, with fewer than 7 men; r > 0 means
    // white wins.
    if (nb_par_code[DAME_BLANCHE] > 0 && nb_par_code[DAME_NOIRE] == 0 && noirs < 7) r = dame_contre_pions(noirs, 0);
    else if (nb_par_code[DAME_NOIRE] > 0 && nb_par_code[DAME_BLANCHE] == 0 && blancs < 7) r = dame_contre_pions(blancs, 1);
    if (r != 0) {
      std::printf("kings against men: %s wins\n", r > 0 ? "white" : "black");
      // The fixed score is signed for camp_racine: positive when the winner is the root side.
      score = static_cast<int16_t>((r > 0) == (camp_racine == 0) ? SCORE_DAMES_CONTRE_PIONS : -SCORE_DAMES_CONTRE_PIONS);
      verdict = true;
    }
  }
  if (!verdict) {
    std::printf("no verdict\nnone\n");
    return 0;
  }
  // The score is last on its own line, as none is when there is no verdict.
  std::printf("ply %ld, %s to move, score for the root side (%s)\n%d\n", p, NOMS_CAMPS[camp], NOMS_CAMPS[camp_racine], score);
  return 0;
}

int cmd_dbstats(const Arguments& args) {
  if (!args.empty()) return erreur_usage("dbstats takes no argument");
  charger_bases();
  long total = 0;
  std::printf("%-10s %9s %9s %9s %12s\n", "table", "won", "drawn", "lost", "longest win");
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    // A table not read is listed and left out of the position total.
    if (!base_lue[t]) {
      std::printf("%-10s missing or short: no verdict for its material\n", BASES[t].nom);
      continue;
    }
    const BilanBase b = bilan_base(t);
    std::printf("%-10s %9ld %9ld %9ld %12d\n", BASES[t].nom, b.gagnes, b.nuls, b.perdus, b.plus_long_gain);
    total += b.gagnes + b.nuls + b.perdus;
  }
  std::printf("positions\n%ld\n", total);
  return 0;
}

const bool enregistre =
    enregistrer_commande({"probe", "FEN [--ply P]: the endgame verdict and its score at ply P for the root side; last line the score or none", cmd_probe}) &&
    enregistrer_commande({"dbstats", ": won, drawn and lost positions and the longest win of each endgame table; last line the positions", cmd_dbstats});

}  // namespace
