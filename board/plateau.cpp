/*
 * Lays the start position and recounts pieces, so nb_par_code matches the new Damier.
 */
#include "board/plateau.h"

#include <cstring>

const char* const TEXTE_CASE[51] = {
    "0",  "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25",
    "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38",
    "39", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50"};

void position_depart() {
  Damier[0] = BORD;
  // Squares 1-20 get black men, 21-30 stay empty, 31-50 get white men.
  for (int s = 1; s <= 50; ++s) Damier[s] = s <= 20 ? PION_NOIR : (s <= 30 ? VIDE : PION_BLANC);
  trait = 0;
  compter_pieces();
}

void compter_pieces() {
  std::memset(nb_par_code, 0, sizeof nb_par_code);
  // Codes outside 1..4, such as BORD or PRIS, are not counted.
  for (int s = 1; s <= 50; ++s)
    if (Damier[s] >= PION_BLANC && Damier[s] <= DAME_NOIRE) ++nb_par_code[Damier[s]];
}
