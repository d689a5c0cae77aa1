// moves and perft: the rules and the generator.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/fen.h"
#include "board/plateau.h"
#include "board/regles.h"
#include "commandes.h"
#include "engine/generateur.h"
#include "engine/perft.h"

namespace {

// Captured squares by their TEXTE_CASE names, comma-separated in the order of prises; empty when
// nothing is taken.
std::string texte_prises(const Coup& c) {
  std::string r;
  for (int k = 0; k < c.nb_prises; ++k) {
    if (k) r += ',';
    r += TEXTE_CASE[c.prises[k]];
  }
  return r;
}

int cmd_moves(const Arguments& arguments) {
  Arguments args = arguments;
  if (args.size() > 1) return erreur_usage("moves takes one position");
  Position p;
  if (!lire_position_argument(args, 0, p)) return 2;
  poser_position(p);
  // lister_coups fills liste(1) for the side to move. The moves are copied out into an array sized
  // MAX_COUPS before the printing loop.
  const int n = lister_coups(trait);
  Coup coups[MAX_COUPS];
  for (int i = 0; i < n; ++i) coups[i] = liste(1)[i];
  for (int i = 0; i < n; ++i) {
    const Coup& c = coups[i];
    std::string ligne = texte_coup(c.de, c.vers, c.nb_prises > 0);
    if (c.nb_prises > 0) {
      // The path is read from arrivees[0][1] to arrivees[0][nb_prises] after decomposer_prise, one
      // landing square per capture after the start c.de.
      decomposer_prise(c.de, c.prises, c.vers);
      std::string chemin = TEXTE_CASE[c.de];
      for (int k = 1; k <= c.nb_prises; ++k) chemin += std::string("-") + TEXTE_CASE[arrivees[0][k]];
      ligne += "  path " + chemin + "  captures " + texte_prises(c);
    }
    std::printf("%s\n", ligne.c_str());
  }
  std::printf("%d\n", n);
  return 0;
}

int cmd_show(const Arguments& args) {
  if (args.size() > 1) return erreur_usage("show takes one position");
  Position p;
  if (!lire_position_argument(args, 0, p)) return 2;
  // White at the bottom; w/b men, W/B kings, . empty dark squares.
  const char symboles[5] = {'.', 'w', 'W', 'b', 'B'};
  for (int r = 0; r < 10; ++r) {
    std::string ligne = "  ";
    for (int c = 0; c < 10; ++c) {
      // case_en gives 0 for a square off the numbering, printed as a blank; codes above 4 print as
      // '.'.
      const int s = case_en(r, c);
      ligne += s ? symboles[p.cases[s] <= 4 ? p.cases[s] : 0] : ' ';
      ligne += ' ';
    }
    // Row r holds squares r*5+1 to r*5+5: the third row, r = 2, is labelled 11-15.
    std::printf("%s   %2d-%2d\n", ligne.c_str(), r * 5 + 1, r * 5 + 5);
  }
  std::printf("%s to move\n%s\n", p.camp ? "black" : "white", ecrire_fen(p).c_str());
  return 0;
}

int cmd_perft(const Arguments& arguments) {
  Arguments args = arguments;
  OptionsPerft o;
  // --unique and --make set the perft options (--make turns comptage_bloc off), and --quiet drops
  // the per-move lines. All are taken out before the depth is read.
  o.unique = prendre_drapeau(args, "--unique");
  o.comptage_bloc = !prendre_drapeau(args, "--make");
  const bool detail = !prendre_drapeau(args, "--quiet");
  long depth = 0;
  // The depth must be args[0] once the flags are gone, from 1 to MAX_ETAGES - 1; the position, if
  // given, is args[1].
  if (args.empty() || !lire_entier(args[0], 1, MAX_ETAGES - 1, depth))
    return erreur_usage("perft needs a depth from 1 to " + std::to_string(MAX_ETAGES - 1));
  if (args.size() > 2) return erreur_usage("perft takes a depth and at most one position");
  Position p;
  if (!lire_position_argument(args, 1, p)) return 2;
  poser_position(p);
  const auto debut = std::chrono::steady_clock::now();
  uint64_t total = 0;
  if (detail) {
    // With detail, the total is the sum of the root branches' leaves; --quiet calls perft for the
    // total alone.
    for (const BrancheRacine& b : perft_detail(static_cast<int>(depth), trait, o)) {
      std::string coup = texte_coup(b.coup.de, b.coup.vers, b.coup.nb_prises > 0);
      // Captured squares are appended only for moves taking two or more pieces.
      if (b.coup.nb_prises > 1) coup += " (" + texte_prises(b.coup) + ")";
      std::printf("%-20s %" PRIu64 "\n", coup.c_str(), b.feuilles);
      total += b.feuilles;
    }
  } else {
    total = perft(static_cast<int>(depth), trait, o);
  }
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  // The last line repeats the total alone; leaves/s is 0 when the clock shows no elapsed time.
  std::printf("leaves %" PRIu64 "\nseconds %.3f\nleaves/s %.0f\n%" PRIu64 "\n", total, secondes,
              secondes > 0 ? static_cast<double>(total) / secondes : 0.0, total);
  return 0;
}

const bool enregistre = enregistrer_commande({"show", "[FEN]: the board as text; last line the FEN", cmd_show}) &&
                        enregistrer_commande({"moves", "FEN: the legal moves, capture paths and captured squares; last line the count", cmd_moves}) &&
                        enregistrer_commande({"perft", "DEPTH [FEN] [--unique] [--make] [--quiet]: leaves of the move tree; last line the count", cmd_perft});

}  // namespace
