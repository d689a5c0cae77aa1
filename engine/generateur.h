// The engine's move generator: every legal move of one side at one ply, in a
// fixed visiting order, ordered for the search by the transposition move, the
// principal variation, killers, refutations and the root's previous scores.
// Nothing is allocated once the lists exist; the board is never copied.
#pragma once
#include <array>
#include <cstdint>

#include "board/plateau.h"
#include "board/regles.h"
#include "board/verifier.h"

constexpr int MAX_ETAGES = 34;  // plies 1..34 have a list

// Visiting order of the squares: white reads it forwards from index 1, black backwards.
extern const int16_t ordre_cases[51];

// One list per ply 1..34, allocated at the first preparer_listes.
using ListeCoups = Coup*;
inline ListeCoups listes_coups[MAX_ETAGES + 1];
inline uint16_t nb_coups[MAX_ETAGES + 1];

inline thread_local int8_t etage;           // ply being generated or searched, 1 = root
inline uint8_t case_origine;   // square of the piece whose captures are searched

// Ordering inputs, written by the search and its driver.
struct CoupHachage { uint8_t de, vers; };
inline int32_t profondeur;                 // nominal depth of the iteration
inline CoupHachage coup_hachage;           // move proposed by the transposition table; de = 0: none
inline uint8_t suivre_variante;            // the node lies on the first path of the iteration
// Row 1 is the principal variation. One spare row and column: the copy of a
// line from the ply below reads one entry past the deepest ply.
inline Coup Variante[MAX_ETAGES + 2][MAX_ETAGES + 2];
inline uint8_t racine_depart[MAX_COUPS];
inline uint8_t racine_arrivee[MAX_COUPS];
inline int16_t racine_score[MAX_COUPS + 1];

// Killers: two per ply, refutations: one per ply. Only from, to, the capture
// count and the score are used; from = 0 marks an empty slot.
inline Coup Tueurs[MAX_ETAGES + 1][2];
inline Coup Refutations[MAX_ETAGES + 1];

// The board as bit masks, in a padded layout where square s is bit
// s + (s - 1) / 10 (see generateur.cpp). The search and perft carry them from
// a position to the next instead of reading the board again: a wide read of
// bytes just written one by one waits for those writes to land.
struct Masques {
  uint64_t vides, blancs, noirs, dames;
};
// The masks of the position on Damier.
Masques masques_damier();
// Padded bit of each square.
inline constexpr auto BIT_CASE = [] {
  std::array<uint8_t, 51> t{};
  for (int s = 1; s <= 50; ++s) t[s] = static_cast<uint8_t>(s + (s - 1) / 10);
  return t;
}();
// Padded bit steps of the four directions (HAUT_GAUCHE .. BAS_DROITE); the
// padding bits keep a step from wrapping round an edge.
inline constexpr int PAS_BIT[4] = {-6, -5, 5, 6};
// The square of each padded bit (0 for padding).
inline constexpr auto CASE_BIT = [] {
  std::array<uint8_t, 64> t{};
  for (int s = 1; s <= 50; ++s) t[BIT_CASE[s]] = static_cast<uint8_t>(s);
  return t;
}();
// The pieces of one code.
inline uint64_t pieces_du_code(const Masques& m, int code) {
  switch (code) {
    case PION_BLANC: return m.blancs & ~m.dames;
    case DAME_BLANCHE: return m.blancs & m.dames;
    case PION_NOIR: return m.noirs & ~m.dames;
    case DAME_NOIRE: return m.noirs & m.dames;
    default: return 0;
  }
}
// The padded bit of each square as a mask (none for square 0).
inline constexpr auto MASQUE_CASE = [] {
  std::array<uint64_t, 51> t{};
  for (int s = 1; s <= 50; ++s) t[s] = uint64_t{1} << BIT_CASE[s];
  return t;
}();

// The masks after a move from the position of m: piece (its code before the
// move) goes from de to vers, arrivee is its code there (a crowned man's
// king), pris the captured squares, all of them the opponent's. A capture may
// end on its own start square: then the mover's bits do not change. Computed
// in locals: updating a copy of m field by field has its wide reads wait for
// the narrow writes just made.
inline Masques masques_du_coup(const Masques& m, int de, int vers, uint8_t piece, uint8_t arrivee, uint64_t pris) {
  const uint64_t trajet = MASQUE_CASE[de] ^ MASQUE_CASE[vers];
  const uint64_t change = trajet ^ pris;
  const uint64_t blancs = piece >= PION_NOIR ? pris : trajet;
  const uint64_t dames = (est_dame(piece) ? trajet : 0) ^ (arrivee != piece ? MASQUE_CASE[vers] : 0);
  return Masques{m.vides ^ change, m.blancs ^ blancs, m.noirs ^ change ^ blancs, (m.dames & ~pris) ^ dames};
}

// The same for move c of the list.
inline Masques masques_apres(const Masques& m, const Coup& c, uint8_t piece) {
  uint64_t pris = 0;
  for (int k = 0; k < c.nb_prises; ++k) pris |= MASQUE_CASE[c.prises[k]];
  const uint8_t arrivee = sur_rangee_promotion(piece, c.vers) ? static_cast<uint8_t>(piece + 1) : piece;
  return masques_du_coup(m, c.de, c.vers, piece, arrivee, pris);
}

void preparer_listes();
// camp 1: black to move, anything else white. m: the masks of the position on Damier.
int generer_coups(int camp);
int generer_coups(int camp, const Masques& m);
// The same when pieces_preneuses(camp, m) was already asked: prenantes is its answer.
int generer_coups(int camp, const Masques& m, uint64_t prenantes);
int lister_coups(int camp);    // ply 1, outside the search
// The number of legal moves at ply etage. When a capture is possible it is
// generer_coups itself; otherwise only counts, leaving the list unwritten
// and max_prises at 0.
int compter_coups(int camp);
int compter_coups(int camp, const Masques& m);
// The pieces of the side that can make a first jump, as padded bits: none
// when the side has no capture. No list is built.
uint64_t pieces_preneuses(int camp, const Masques& m);
void ajouter_coup(int de, int vers, int p);
void trier_coups(int n);
void ordonner_coups(int p);
inline bool coups_egaux(const Coup& a, const Coup& b) { return a.de == b.de && a.vers == b.vers; }
void noter_tueur(const Coup& coup, int16_t score, int p);
void noter_refutation(const Coup& coup, int16_t score, int p);
void vider_tueurs();
void vider_refutations();
void semer_tueurs(int16_t score, int limite);

// The list of ply p.
inline Coup* liste(int p) {
  VELUNOR_VERIFIER(p >= 1 && p <= MAX_ETAGES && listes_coups[p] != nullptr, "a move list beyond the plies or not allocated");
  return listes_coups[p];
}
