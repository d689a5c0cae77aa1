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
  faire_coup(liste(etage)[i]);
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
