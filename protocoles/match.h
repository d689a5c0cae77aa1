// The match runner's bookkeeping: results, the Elo difference, PDN games and
// the file of opening positions. Pure functions.
#pragma once
#include <string>
#include <vector>

#include "protocoles/arbitre.h"

struct Bilan {
  int gains = 0, nulles = 0, pertes = 0;
  int parties() const { return gains + nulles + pertes; }
  double score() const { return gains + nulles / 2.0; }
};

struct Elo {
  bool defini = false;   // false when every game was won or every game lost
  double difference = 0; // Elo points of the first engine over the second
  double marge = 0;      // half-width of the 95% interval
};
Elo calculer_elo(const Bilan& b);
// "W/D/L 3/44/3, score 50.0%, Elo +0.0 +/- 28.1"
std::string texte_bilan(const Bilan& b);

struct PartiePdn {
  std::string evenement, blanc, noir;
  std::string resultat;  // "2-0", "1-1", "0-2" or "*"
  PlateauMatch depart;
  std::vector<CoupMatch> coups;
  std::string commentaire;  // before the result, in braces; empty: none
};
// One game as PDN: the tags, a FEN tag when it does not start from the start
// position, the moves numbered, the comment, the result; CR LF line ends are the caller's choice.
std::string ecrire_pdn(const PartiePdn& p);

// Opening positions, one PDN FEN a line; after the FEN anything behind ';' is
// a comment, as are empty lines and lines starting with '#'.
bool lire_ouvertures(const std::string& texte, std::vector<PlateauMatch>& positions, std::string& erreur);
