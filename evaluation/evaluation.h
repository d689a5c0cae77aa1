// The static evaluation: a position's score for one colour in 1/200 of a man,
// material plus a positional part built from sums kept move by move and from
// hand-written terms. Called at every leaf of the search: nothing here
// allocates.
#pragma once
#include <array>
#include <cstdint>

#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "evaluation/parametres.h"

// Evaluation state beside the board. The root side and the ply are the
// search's own globals camp_racine (engine/recherche.h) and etage
// (engine/generateur.h).
struct EtatEvaluation {
  uint8_t case_arrivee;        // destination of the last move made by jouer_coup
  uint8_t piece_coup_racine;   // code on the origin of the root move being searched
  int8_t phase_racine;         // 0 opening, 1 middle game, 2 pre-ending, 3 ending
  uint8_t variante1, variante2;
  uint8_t table_pions[51];     // active men table, by own-view square
  uint8_t table_dames[51];     // king table, by square for either colour
  int32_t somme_cases;         // table values of camp_racine's pieces minus the opponent's
  int32_t ecart_tempo;         // rows of camp_racine's men minus the opponent's
  // Zones 0..4 of camp_racine's men, the same for the opponent, then the
  // centre counts of each; one array so that the search saves it by copy.
  uint8_t comptes[12];
  int32_t valeur_dame;         // value of a king at the last call of evaluer

  uint8_t* zones_camp() { return comptes; }
  uint8_t* zones_adverse() { return comptes + 5; }
  uint8_t& centre_camp() { return comptes[10]; }
  uint8_t& centre_adverse() { return comptes[11]; }
  const uint8_t* zones_camp() const { return comptes; }
  const uint8_t* zones_adverse() const { return comptes + 5; }
  uint8_t centre_camp() const { return comptes[10]; }
  uint8_t centre_adverse() const { return comptes[11]; }
};
inline thread_local EtatEvaluation etat_evaluation;

constexpr int COMPTE_ZONES_CAMP = 0, COMPTE_ZONES_ADVERSE = 5, COMPTE_CENTRE_CAMP = 10, COMPTE_CENTRE_ADVERSE = 11;

// The square as its owner sees it: black reads the board as numbered, white
// through the rotation s -> 51 - s. Every per-square table below is written
// from the owner's view.
constexpr int case_vue(int s, uint8_t code) { return code >= PION_NOIR ? s : 51 - s; }

namespace detail {
template <class F>
constexpr std::array<uint8_t, 51> table_par_case(F f) {
  std::array<uint8_t, 51> t{};
  for (int s = 1; s <= 50; ++s) t[s] = static_cast<uint8_t>(f(s));
  return t;
}
constexpr bool parmi(int s, std::initializer_list<int> l) {
  for (int x : l) if (x == s) return true;
  return false;
}
}  // namespace detail

// Row counted from the owner's back row.
inline constexpr auto table_rang = detail::table_par_case([](int s) { return (s - 1) / 5; });
// Wings of the own half (1 left, 2 right as black sees them), of the far half (3, 4).
inline constexpr auto table_zone = detail::table_par_case([](int s) {
  if (detail::parmi(s, {1, 2, 6, 7, 11, 12, 16, 17, 21, 22})) return 1;
  if (detail::parmi(s, {4, 5, 9, 10, 14, 15, 19, 20, 24, 25})) return 2;
  if (detail::parmi(s, {26, 27, 31, 32, 36, 37, 41, 42})) return 3;
  if (detail::parmi(s, {29, 30, 34, 35, 39, 40, 44, 45})) return 4;
  return 0;
});
inline constexpr auto table_centre =
    detail::table_par_case([](int s) { return detail::parmi(s, {2, 3, 8, 12, 13, 18, 22, 23, 28}) ? 1 : 0; });
// Off the edge columns and the first and last rows.
inline constexpr auto cases_interieures = detail::table_par_case([](int s) {
  return (s >= 7 && s <= 14) || (s >= 17 && s <= 24) || (s >= 27 && s <= 34) || (s >= 37 && s <= 44) ? 1 : 0;
});
// A lone king against several: the long diagonal and the squares around it.
inline constexpr auto table_dame_seule = detail::table_par_case([](int s) {
  if (detail::parmi(s, {5, 10, 14, 19, 23, 28, 32, 37, 41, 46})) return 25;
  if (detail::parmi(s, {12, 13, 17, 18, 22, 24, 27, 29, 33, 34, 38, 39})) return 10;
  return 0;
});

// Score of the position for camp (0 white, 1 black); alpha and beta are the
// search window, in camp's terms. Writes only valeur_dame.
int16_t evaluer(int camp, int16_t alpha, int16_t beta);
// The same for the search, which carries the masks m of the position on the
// board from node to node: the pattern terms read the board from them.
int16_t evaluer(int camp, int16_t alpha, int16_t beta, const Masques& m);
// The evaluation of the board outside a search: sums recomputed for camp,
// ply 2, full window. Phase, tables and variant flags stay as the last search
// left them.
int16_t evaluer_position(int camp);

// Root preparation: phase, active men table, variant flags.
void preparer_evaluation();
// The kings' table for camp, which follows the material on the board.
void preparer_table_dames(int camp);
// From-scratch sums for camp; the first also rebuilds table_dames.
int32_t calculer_somme_cases(int camp);
int32_t calculer_tempo(int camp);
void calculer_zones(int camp);

// Hand-written terms, each a score for camp.
int16_t evaluer_percees(int camp);
int16_t evaluer_formations(int camp);
int16_t evaluer_motifs(int camp);
int16_t evaluer_securite(int camp);
int16_t evaluer_avant_postes(int camp);

// What evaluer did, term by term, for the command-line tool and the tests.
struct DetailEvaluation {
  int32_t valeur_dame = 0, materiel = 0;
  bool sortie_paresseuse = false;
  int32_t percees = 0, tables = 0, tempo = 0, poids_tempo = 0, zones_centre = 0, ailes = 0;
  int32_t avant_postes = 0, motifs = 0, formations = 0, securite = 0, menace = 0, tempo_finale = 0,
          coup_racine = 0;
  int32_t positionnel = 0, avant_reduction = 0, diviseur = 1, resultat = 0;
  bool motifs_appeles = false, formations_appelees = false, securite_appelee = false, avant_postes_appeles = false;
};
int16_t evaluer_detail(int camp, int16_t alpha, int16_t beta, DetailEvaluation& d);

// The sign of a piece in the running sums: + for camp_racine's pieces. The
// search's make-move keeps the sums from what each piece adds on each square.
inline int signe_racine(uint8_t code) { return (code >= PION_NOIR ? 1 : 0) == camp_racine ? 1 : -1; }
