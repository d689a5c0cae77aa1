#include "evaluation/fort/evaluation_classique.h"

#include "engine/jouer.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

namespace fort {

namespace {

void poser(const Position& p) {
  vers_damier(p, Damier);
  nb_par_code[PION_BLANC] = static_cast<uint8_t>(__builtin_popcountll(p.blancs & ~p.dames));
  nb_par_code[DAME_BLANCHE] = static_cast<uint8_t>(__builtin_popcountll(p.blancs & p.dames));
  nb_par_code[PION_NOIR] = static_cast<uint8_t>(__builtin_popcountll(p.noirs & ~p.dames));
  nb_par_code[DAME_NOIRE] = static_cast<uint8_t>(__builtin_popcountll(p.noirs & p.dames));
}

}  // namespace

void EvaluationClassique::preparer(const Position& racine) {
  camp_racine_ = racine.trait;
  poser(racine);
  fixer_camp_racine(camp_racine_);
  etat_evaluation = EtatEvaluation{};
  preparer_evaluation();
}

int EvaluationClassique::evaluer(const Position& p, int arrivee) const {
  poser(p);
  EtatEvaluation& e = etat_evaluation;
  e.somme_cases = calculer_somme_cases(camp_racine_);
  e.ecart_tempo = calculer_tempo(camp_racine_);
  calculer_zones(camp_racine_);
  e.case_arrivee = static_cast<uint8_t>(CASE_BIT[arrivee & 63]);
  // The ply's parity says who moves: odd for the root side. Beyond ply 2, as
  // inside the classique tree, the threat on the piece that moved counts.
  const bool racine_au_trait = p.trait == camp_racine_;
  etage = static_cast<int8_t>(racine_au_trait ? 3 : 4);
  const Masques m{p.vides(), p.blancs, p.noirs, p.dames};
  const int s = ::evaluer(camp_racine_, -BORNE_SCORE, BORNE_SCORE, m);
  return racine_au_trait ? s : -s;
}

}  // namespace fort
