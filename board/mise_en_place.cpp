#include "board/mise_en_place.h"

#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"

namespace {

// The orientation caption by interface language (Windows-1252): white
// playing upwards, then downwards.
const char* const TEXTE_DIRECTION[6][2] = {
    {"Blancs:Bas->Haut", "Blancs:Haut->Bas"},          {"White:Down->Up", "White:Up->Down"},
    {"Wit:Beneden->Boven", "Wit:Boven->Beneden"},      {"Br.:Embaixo->Acima", "Br.:Acima->Embaixo"},
    {"Bl.:Abajo->Arriba", "Bl.:Arriba->Abajo"},        {"Bl.:Bianco:Gi\xF9->Su", "Bl.:Bianco:Su->Gi\xF9"}};

// 1 for a white piece, 2 for a black one, 0 for anything else.
int camp_de(int code) { return est_blanc(static_cast<uint8_t>(code)) ? 1 : est_noir(static_cast<uint8_t>(code)) ? 2 : 0; }

// The record's entry for the shown half-move takes the board as it now is.
void noter_entree() {
  if (demi_coup < NB_ENTREES_PARTIE) std::memcpy(Partie[demi_coup].damier + 1, Damier + 1, 50);
}

}  // namespace

bool pose_permise(const uint8_t* b, int s, int code) {
  if (s < 1 || s > 50 || code < VIDE || code > DAME_NOIRE) return false;
  if (sur_rangee_promotion(code, s)) return false;
  const int camp = camp_de(code);
  // Erasing, or changing a piece for another of its side, adds none.
  if (camp == 0 || camp_de(b[s]) == camp) return true;
  int pieces = 0;
  for (int q = 1; q <= 50; ++q) pieces += camp_de(b[q]) == camp ? 1 : 0;
  return pieces < MAX_PIECES_CAMP;
}

bool poser_piece(int s, int code) {
  if (!pose_permise(Damier, s, code)) return false;
  Damier[0] = BORD;
  Damier[s] = static_cast<uint8_t>(code);
  damier_sauve[s] = static_cast<uint8_t>(code);
  noter_entree();
  etat_match = 0;
  compter_pieces();
  return true;
}

void vider_damier() {
  for (int s = 1; s <= 50; ++s) Damier[s] = damier_sauve[s] = VIDE;
  noter_entree();
  compter_pieces();
}

void changer_direction() {
  damier_inverse = damier_inverse ? 0 : 1;
  uint8_t copie[51];
  std::memcpy(copie, Damier, sizeof copie);
  for (int i = 1; i <= 50; ++i) Damier[i] = copie[51 - i];
  std::memcpy(damier_sauve + 1, Damier + 1, 50);
  noter_entree();
  fenetre().afficher_orientation(TEXTE_DIRECTION[langue < 6 ? langue : 0][damier_inverse]);
}
