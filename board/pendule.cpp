/*
 * Sets the side to move's clock to secondes, splits it for display and redraws, except while
 * thinking on the opponent's time.
 */
#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"

void mettre_pendule(int32_t secondes) {
  if (reflexion_adverse) return;
  if (trait == 1) {
    pendule_noir = secondes;
    min_noir = secondes / 60;
    sec_noir = secondes % 60;
  } else {
    pendule_blanc = secondes;
    min_blanc = secondes / 60;
    sec_blanc = secondes % 60;
  }
  fenetre().afficher_pendules();
}
