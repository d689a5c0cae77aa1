#include "engine/perft.h"

#include <cstring>

#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"

namespace {

uint64_t masque_prises(const Coup& c) {
  uint64_t m = 0;
  for (int k = 0; k < c.nb_prises; ++k) m |= uint64_t{1} << c.prises[k];
  return m;
}

// Moves of the list at ply p, duplicates counted once.
int compter_uniques(int p, int n) {
  if (max_prises < 2) return n;  // one capture or none: from and to tell moves apart
  int total = 0;
  for (int i = 0; i < n; ++i) total += !coup_en_double(p, i);
  return total;
}

// The move on the board alone: counting the last ply's moves needs no keys
// nor evaluation sums, which the search's make-move keeps.
void jouer_sur_damier(const Coup& c) {
  const uint8_t b = Damier[c.de];
  Damier[c.de] = VIDE;
  for (int k = 0; k < c.nb_prises; ++k) Damier[c.prises[k]] = VIDE;
  Damier[c.vers] = sur_rangee_promotion(b, c.vers) ? static_cast<uint8_t>(b + 1) : b;
}

// m: the masks of the position on Damier, carried from node to node.
uint64_t noeud(int depth, int camp, int p, const OptionsPerft& o, const Masques& m) {
  etage = static_cast<int8_t>(p);
  if (depth == 1 && o.comptage_bloc) {
    const int n = compter_coups(camp, m);
    return static_cast<uint64_t>(o.unique ? compter_uniques(p, n) : n);
  }
  const int n = generer_coups(camp, m);
  const bool doubles_possibles = o.unique && max_prises >= 2;
  uint64_t total = 0;
  if (o.comptage_bloc) {
    uint8_t damier[sizeof Damier];
    std::memcpy(damier, Damier, sizeof damier);
    const Coup* l = liste(p);
    for (int i = 0; i < n; ++i) {
      if (doubles_possibles && coup_en_double(p, i)) continue;
      const Masques enfant = masques_apres(m, l[i], Damier[l[i].de]);
      jouer_sur_damier(l[i]);
      total += noeud(depth - 1, 1 - camp, p + 1, o, enfant);
      std::memcpy(Damier, damier, sizeof damier);
    }
    return total;
  }
  // Made one by one, the moves go through the search's own make-move.
  EtatNoeud sauve;
  sauver_noeud(sauve);
  for (int i = 0; i < n; ++i) {
    if (doubles_possibles && coup_en_double(p, i)) continue;
    etage = static_cast<int8_t>(p);
    const Coup& c = liste(p)[i];
    const Masques enfant = masques_apres(m, c, Damier[c.de]);
    jouer_coup(i);
    total += depth == 1 ? 1 : noeud(depth - 1, 1 - camp, p + 1, o, enfant);
    restaurer_noeud(sauve);
  }
  return total;
}

void preparer(int camp) {
  Damier[0] = BORD;
  compter_pieces();
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  profondeur = 0;  // no killer or hash ordering below the root
  suivre_variante = 0;
  coup_hachage = {0, 0};
  fixer_camp_racine(camp);
  bilan_materiel = 0;
  prolongation = 0;
  ajustement_racine = 0;
}

}  // namespace

bool coup_en_double(int p, int i) {
  const Coup* l = liste(p);
  const uint64_t m = masque_prises(l[i]);
  for (int j = 0; j < i; ++j)
    if (l[j].de == l[i].de && l[j].vers == l[i].vers && masque_prises(l[j]) == m) return true;
  return false;
}

uint64_t perft(int depth, int camp, const OptionsPerft& options) {
  if (depth < 1 || depth >= MAX_ETAGES) return depth == 0 ? 1 : 0;
  preparer(camp);
  return noeud(depth, camp, 1, options, masques_damier());
}

std::vector<BrancheRacine> perft_detail(int depth, int camp, const OptionsPerft& options) {
  std::vector<BrancheRacine> r;
  if (depth < 1 || depth >= MAX_ETAGES) return r;
  preparer(camp);
  etage = 1;
  const Masques m = masques_damier();
  const int n = generer_coups(camp, m);
  const bool doubles = options.unique && max_prises >= 2;
  EtatNoeud sauve;
  sauver_noeud(sauve);
  for (int i = 0; i < n; ++i) {
    if (doubles && coup_en_double(1, i)) continue;
    const Coup c = liste(1)[i];
    uint64_t f = 1;
    if (depth > 1) {
      etage = 1;
      const Masques enfant = masques_apres(m, c, Damier[c.de]);
      jouer_coup(i);
      f = noeud(depth - 1, 1 - camp, 2, options, enfant);
      restaurer_noeud(sauve);
    }
    r.push_back({c, f});
  }
  return r;
}
