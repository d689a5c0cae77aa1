#include "board/regles.h"

#include <cstring>

#include "board/captures.h"
#include "board/plateau.h"
#include "engine/generateur.h"

namespace {

int nb_lignes;  // rows of the path tables (and moves of the list) written so far

void noter_chemin() {
  if (nb_lignes >= MAX_COUPS || max_prises > MAX_PRISES) return;
  std::memcpy(&arrivees[nb_lignes][1], chemin_arrivees + 1, max_prises);
  std::memcpy(&prises[nb_lignes][1], chemin_prises + 1, max_prises);
}

// Lists the moves of one piece: path rows and moves of the list of ply 1.
struct Regles {
  static constexpr bool AVEC_ARRIVEES = true;
  static void vider() { nb_lignes = 0; }
  static void ajouter(int l) {
    if (!prise_retenue(nb_lignes)) return;
    noter_chemin();
    Coup& c = liste(1)[nb_lignes++];
    c.de = case_origine;
    c.vers = static_cast<uint8_t>(l);
    c.nb_prises = max_prises;
    std::memcpy(c.prises, chemin_prises + 1, max_prises);
    c.score = 0;
  }
};

// Only the path rows, for rebuilding the landing squares of a chosen capture.
struct Chemins {
  static constexpr bool AVEC_ARRIVEES = true;
  static void vider() { nb_lignes = 0; }
  static void ajouter(int) {
    if (!prise_retenue(nb_lignes)) return;
    noter_chemin();
    ++nb_lignes;
  }
};

// Runs the capture search of the piece on case_ with recorder R; the piece is
// written back afterwards.
template <class R>
void chercher_prises(int case_) {
  const uint8_t b = Damier[case_];
  max_prises = 0;
  nb_lignes = 0;
  std::memset(chemin_prises, 0, sizeof chemin_prises);
  std::memset(chemin_arrivees, 0, sizeof chemin_arrivees);
  case_origine = static_cast<uint8_t>(case_);
  if (est_blanc(b)) {
    codes_adverses[0] = PION_NOIR;
    codes_adverses[1] = DAME_NOIRE;
  } else {
    codes_adverses[0] = PION_BLANC;
    codes_adverses[1] = DAME_BLANCHE;
  }
  if (est_dame(b)) Captures<R>::dame(case_, 5, 1);
  else Captures<R>::pion(case_, 1);
  Damier[case_] = b;
}

void ajouter_simple(int de, int vers) {
  // Each empty square is reached from at most four pieces, one a direction:
  // ordinary moves never fill a list.
  VELUNOR_VERIFIER(nb_lignes < MAX_COUPS, "ordinary moves filled a move list");
  if (nb_lignes >= MAX_COUPS) return;
  arrivees[nb_lignes][1] = static_cast<uint8_t>(vers);
  Coup& c = liste(1)[nb_lignes++];
  c = Coup{};
  c.de = static_cast<uint8_t>(de);
  c.vers = static_cast<uint8_t>(vers);
}

}  // namespace

int coups_piece(int case_, int camp) {
  preparer_listes();
  Damier[0] = BORD;
  const uint8_t b = Damier[case_];
  nb_lignes = 0;
  max_prises = 0;
  if (case_ >= 1 && case_ <= 50 && b >= PION_BLANC && b <= DAME_NOIRE) {
    chercher_prises<Regles>(case_);
    if (max_prises == 0) {
      if (camp == 1 && b == PION_NOIR) {
        for (int d = 2; d <= 3; ++d)
          if (Damier[VOISINS[d][case_]] == VIDE) ajouter_simple(case_, VOISINS[d][case_]);
      } else if (camp == 0 && b == PION_BLANC) {
        for (int d = 0; d <= 1; ++d)
          if (Damier[VOISINS[d][case_]] == VIDE) ajouter_simple(case_, VOISINS[d][case_]);
      } else if (est_dame(b) && (camp == 1) == est_noir(b)) {
        for (int d = 0; d < 4; ++d)
          for (int t = VOISINS[d][case_]; Damier[t] == VIDE; t = VOISINS[d][t]) ajouter_simple(case_, t);
      }
    }
  }
  nb_coups[1] = static_cast<uint16_t>(nb_lignes);
  nb_coups_legaux = static_cast<uint16_t>(nb_lignes);
  return nb_lignes;
}

int decomposer_prise(int case_, const uint8_t* cases_prises, int vers) {
  Damier[0] = BORD;
  std::memset(arrivees[0], 0, sizeof arrivees[0]);
  if (case_ < 1 || case_ > 50 || Damier[case_] < PION_BLANC || Damier[case_] > DAME_NOIRE) return 1;
  chercher_prises<Chemins>(case_);
  const int n = max_prises;
  int trouve = -1;
  for (int r = 0; r < nb_lignes; ++r) {
    if (std::memcmp(&prises[r][1], cases_prises, n) != 0) continue;
    if (trouve < 0) trouve = r;
    if (vers != 0 && n > 0 && arrivees[r][n] == vers) {
      trouve = r;
      break;
    }
  }
  if (trouve > 0) std::memcpy(&arrivees[0][1], &arrivees[trouve][1], n);
  return 1;
}
