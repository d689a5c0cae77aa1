// The two recursive capture searches, shared by the rules generator and the
// engine's generator. Jumped pieces are marked PRIS on the board itself and
// restored on the way back; the piece's own square is emptied for the search
// and written back by the caller. R says what to do with a finished sequence:
//   R::vider()         a strictly longer capture was found: drop the list
//   R::ajouter(l)      append the sequence of max_prises pieces ending on l
//   R::AVEC_ARRIVEES   keep chemin_arrivees as well
#pragma once
#include "board/plateau.h"
#include "board/regles.h"
#include "board/verifier.h"

// The two codes that may be jumped: {1, 2} when black captures, {3, 4} when white does.
inline uint8_t codes_adverses[2];

inline bool est_adverse(uint8_t code) { return static_cast<uint8_t>(code - codes_adverses[0]) < 2; }

// During a capture search: a side has more than MAX_PRISES pieces, the jumped
// pieces counted for the side being captured and the capturing piece, lifted
// from its square, for the other.
inline bool trop_de_pieces_en_prise() {
  int pris = 0, preneurs = 1;
  for (int s = 1; s <= NB_CASES; ++s) {
    if (Damier[s] == PRIS || est_adverse(Damier[s])) ++pris;
    else if (Damier[s] != VIDE) ++preneurs;
  }
  return pris > MAX_PRISES || preneurs > MAX_PRISES;
}

// Whether a capture just found goes into a list holding n moves. A full list
// or a capture longer than a move holds is dropped; only a set-up beyond the
// rules, with a side of more than MAX_PRISES pieces, can lead there.
inline bool prise_retenue(int n) {
  if (n < MAX_COUPS && max_prises <= MAX_PRISES) return true;
  VELUNOR_VERIFIER(trop_de_pieces_en_prise(), "a position within the rules filled a move list or made a capture longer than a move holds");
  return false;
}

template <class R>
struct Captures {
  // The opponent's codes are read once a call: each byte written to the board
  // would make the compiler read the global again.
  static bool adverse(uint8_t code, uint8_t premier) { return static_cast<uint8_t>(code - premier) < 2; }

  // A man on s (or landed there) about to make capture number prof.
  static void pion(int s, int prof) {
    VELUNOR_VERIFIER(prof < static_cast<int>(sizeof chemin_prises), "capture path buffer overrun");
    const uint8_t premier = codes_adverses[0];
    for (int d = 0; d < 4; ++d) {
      const int m = VOISINS[d][s];
      if (!adverse(Damier[m], premier)) continue;
      const int l = VOISINS[d][m];
      if (Damier[l] != VIDE) continue;
      const uint8_t c = Damier[m];
      Damier[m] = PRIS;
      Damier[s] = VIDE;
      chemin_prises[prof] = static_cast<uint8_t>(m);
      if constexpr (R::AVEC_ARRIVEES) chemin_arrivees[prof] = static_cast<uint8_t>(l);
      pion(l, prof + 1);
      Damier[m] = c;
      // A continuation found above has raised max_prises past prof, so only
      // sequences that cannot go on are recorded here.
      if (prof >= max_prises) {
        if (prof > max_prises) R::vider();
        max_prises = static_cast<uint8_t>(prof);
        R::ajouter(l);
      }
    }
  }

  // A king on s that arrived along dir_arrivee (a value above 3 for none).
  static void dame(int s, int dir_arrivee, int prof) {
    VELUNOR_VERIFIER(prof + 1 < static_cast<int>(sizeof chemin_prises), "capture path buffer overrun");
    chemin_prises[prof + 1] = 0;
    const uint8_t premier = codes_adverses[0];
    for (int d = 0; d < 4; ++d) {
      if (d == 3 - dir_arrivee) continue;  // never straight back
      Damier[s] = VIDE;
      int n = VOISINS[d][s];
      bool ligne_ouverte = true;
      while (Damier[n] == VIDE) {
        // Along the arrival line the caller already tries every landing square,
        // so only a piece right next to this one can be jumped here.
        if (d == dir_arrivee) { ligne_ouverte = false; break; }
        n = VOISINS[d][n];
      }
      if (ligne_ouverte && adverse(Damier[n], premier) && Damier[VOISINS[d][n]] == VIDE) {
        const uint8_t c = Damier[n];
        Damier[n] = PRIS;
        chemin_prises[prof] = static_cast<uint8_t>(n);
        for (int l = VOISINS[d][n]; Damier[l] == VIDE; l = VOISINS[d][l]) {
          chemin_prises[prof + 1] = static_cast<uint8_t>(l);
          if constexpr (R::AVEC_ARRIVEES) chemin_arrivees[prof] = static_cast<uint8_t>(l);
          dame(l, d, prof + 1);
          Damier[l] = VIDE;
        }
        Damier[n] = c;
      }
      // The landing square the caller parked at [prof] ends a sequence as soon
      // as one direction does not continue it; it is recorded once.
      if (prof > max_prises && chemin_prises[prof] != 0) {
        if (prof > max_prises + 1) R::vider();
        max_prises = static_cast<uint8_t>(prof - 1);
        R::ajouter(chemin_prises[prof]);
        chemin_prises[prof] = 0;
      }
    }
  }
};
