#include "engine/jouer.h"

#include <cstring>

#include "board/partie.h"
#include "board/plateau.h"
#include "board/verifier.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

void fixer_camp_racine(int camp) {
  camp_racine = static_cast<uint8_t>(camp);
  camp_adverse = static_cast<uint8_t>(1 - camp);
  if (camp == 0) {
    codes_racine[0] = PION_BLANC; codes_racine[1] = PION_NOIR;
    codes_racine[2] = DAME_BLANCHE; codes_racine[3] = DAME_NOIRE;
  } else {
    codes_racine[0] = PION_NOIR; codes_racine[1] = PION_BLANC;
    codes_racine[2] = DAME_NOIRE; codes_racine[3] = DAME_BLANCHE;
  }
}

void jouer_coup(int i) {
  VELUNOR_VERIFIER(i >= 0 && i < nb_coups[etage], "a move beyond the list of its ply");
  const Coup& c = liste(etage)[i];
  const int f = c.de, t = c.vers;
  const uint8_t b = Damier[f];
  // A capture may end on its own starting square.
  VELUNOR_VERIFIER(b >= PION_BLANC && b <= DAME_NOIRE && (Damier[t] == VIDE || t == f), "a move from an empty square or to an occupied one");
  const bool blanc_joue = b <= DAME_BLANCHE;
  const int signe = (blanc_joue ? 0 : 1) == camp_racine ? 1 : -1;  // + when the root side moves
  basculer_cles(b, f);
  suivre_deplacement(b, f, t);
  Damier[f] = VIDE;

  for (int k = 0; k < c.nb_prises; ++k) {
    const int s = c.prises[k];
    const uint8_t a = Damier[s];
    VELUNOR_VERIFIER(a >= PION_BLANC && a <= DAME_NOIRE && est_blanc(a) != blanc_joue, "a capture of an own piece or of an empty square");
    basculer_cles(a, s);
    suivre_prise(a, s);
    bilan_materiel += signe * (est_dame(a) ? 3 : 1);
    --nb_par_code[a];
    Damier[s] = VIDE;
  }

  Damier[t] = b;
  Damier[0] = BORD;

  if (sur_rangee_promotion(b, t)) {
    --nb_par_code[b];
    const bool sans_dame = nb_par_code[b + 1] == 0;
    const bool bilan_proche = b == PION_BLANC ? (bilan_materiel >= 0 && bilan_materiel <= 4)
                                              : (bilan_materiel >= -4 && bilan_materiel <= 0);
    if (sans_dame && bilan_proche && etage - prises_chemin[etage + 1] - ajustement_racine > profondeur - 2)
      prolongation = 2;
    suivre_promotion(b, t);
    Damier[t] = static_cast<uint8_t>(b + 1);
    bilan_materiel += 2 * signe;
    ++nb_par_code[b + 1];
  }
  basculer_cles(Damier[t], t);
  etat_evaluation.case_arrivee = static_cast<uint8_t>(t);
}

bool jouer_et_noter(int de, int vers, const uint8_t* cases_prises, int nb_prises) {
  const auto masque = [](const uint8_t* cases, int n) {
    uint64_t m = 0;
    for (int k = 0; k < n; ++k) m |= uint64_t{1} << (cases[k] & 63);
    return m;
  };
  const uint64_t voulu = masque(cases_prises, nb_prises);
  const int n = lister_coups(trait);
  fixer_camp_racine(trait);
  for (int i = 0; i < n; ++i) {
    const Coup& c = liste(1)[i];
    if (c.de != de || c.vers != vers || c.nb_prises != nb_prises || masque(c.prises, c.nb_prises) != voulu) continue;
    if (demi_coup + 1 >= NB_ENTREES_PARTIE) return false;
    etage = 1;
    jouer_coup(i);
    max_prises = c.nb_prises;
    case_depart = c.de;
    case_arrivee = c.vers;
    return noter_demi_coup();
  }
  return false;
}
