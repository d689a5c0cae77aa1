#include "evaluation/fort/evaluation_classique.h"

#include <cstring>

#include "engine/recherche.h"
#include "evaluation/evaluation.h"

namespace fort {

namespace {

void compter(const Position& p) {
  nb_par_code[PION_BLANC] = static_cast<uint8_t>(compter_bits(p.blancs & ~p.dames));
  nb_par_code[DAME_BLANCHE] = static_cast<uint8_t>(compter_bits(p.blancs & p.dames));
  nb_par_code[PION_NOIR] = static_cast<uint8_t>(compter_bits(p.noirs & ~p.dames));
  nb_par_code[DAME_NOIRE] = static_cast<uint8_t>(compter_bits(p.noirs & p.dames));
}

uint8_t code_du_bit(const Position& p, int b) {
  const uint64_t m = uint64_t{1} << b;
  const uint8_t dame = (p.dames & m) ? 1 : 0;
  return (p.blancs & m) ? static_cast<uint8_t>(PION_BLANC + dame) : (p.noirs & m) ? static_cast<uint8_t>(PION_NOIR + dame) : uint8_t{VIDE};
}

}  // namespace

void EvaluationClassique::preparer(const Position& racine) {
  camp_racine_ = racine.trait;
  vers_damier(racine, Damier);
  compter(racine);
  fixer_camp_racine(camp_racine_);
  etat_evaluation = EtatEvaluation{};
  preparer_evaluation();
  for (int s = 1; s <= 50; ++s)
    for (int c = 0; c < 2; ++c) {
      const int v = c == 0 ? 51 - s : s;  // the owner's view
      pions_[c][BIT_CASE[s]] = Pion{etat_evaluation.table_pions[v], table_rang[v], table_zone[v], table_centre[v]};
    }
}

int32_t EvaluationClassique::somme_dames(const Position& p) const {
  if (p.dames == 0) return 0;
  preparer_table_dames(camp_racine_);
  const uint8_t* td = etat_evaluation.table_dames;
  int32_t somme[2] = {0, 0};
  for (int c = 0; c < 2; ++c)
    for (uint64_t b = p.dames_de(c); b; b &= b - 1) somme[c] += td[CASE_BIT[__builtin_ctzll(b)]];
  return camp_racine_ == 1 ? somme[1] - somme[0] : somme[0] - somme[1];
}

int EvaluationClassique::evaluer(const Position& p, int arrivee) const {
  compter(p);
  EtatEvaluation& e = etat_evaluation;
  // The men's table values, rows, wings and centre, in one pass over them.
  int32_t somme[2] = {0, 0}, tempo[2] = {0, 0};
  uint8_t zones[2][5] = {}, centre[2] = {};
  for (int c = 0; c < 2; ++c)
    for (uint64_t b = p.pions(c); b; b &= b - 1) {
      const Pion& x = pions_[c][__builtin_ctzll(b)];
      somme[c] += x.table;
      tempo[c] += x.rang;
      ++zones[c][x.zone];
      centre[c] += x.centre;
    }
  const int camp = camp_racine_, autre = 1 - camp_racine_;
  e.somme_cases = somme[camp] - somme[autre] + somme_dames(p);
  e.ecart_tempo = tempo[camp] - tempo[autre];
  std::memcpy(e.comptes + COMPTE_ZONES_CAMP, zones[camp], 5);
  std::memcpy(e.comptes + COMPTE_ZONES_ADVERSE, zones[autre], 5);
  e.comptes[COMPTE_CENTRE_CAMP] = centre[camp];
  e.comptes[COMPTE_CENTRE_ADVERSE] = centre[autre];
  // The evaluation reads the board itself only around the piece that just
  // moved (is it threatened?): those five squares are laid, the rest of this
  // thread's board is not read.
  const int s = CASE_BIT[arrivee & 63];
  e.case_arrivee = static_cast<uint8_t>(s);
  Damier[0] = BORD;
  if (s != 0) {
    Damier[s] = code_du_bit(p, arrivee);
    for (int d = 0; d < 4; ++d)
      if (const int v = VOISINS[d][s]) Damier[v] = code_du_bit(p, BIT_CASE[v]);
  }
  // The ply's parity says who moves: odd for the root side. Beyond ply 2, as
  // inside the classique tree, the threat on the piece that moved counts.
  const bool racine_au_trait = p.trait == camp_racine_;
  etage = static_cast<int8_t>(racine_au_trait ? 3 : 4);
  const ::Masques m{p.vides(), p.blancs, p.noirs, p.dames};
  const int r = ::evaluer(camp_racine_, -BORNE_SCORE, BORNE_SCORE, m);
  return racine_au_trait ? r : -r;
}

}  // namespace fort
