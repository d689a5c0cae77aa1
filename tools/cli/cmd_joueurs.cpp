// players and rating: the players files and the rating change of a match.
#include <cstdio>
#include <string>

#include "board/joueurs.h"
#include "board/texte.h"
#include "commandes.h"

namespace {

int cmd_players(const Arguments& args) {
  if (!args.empty()) return erreur_usage("players takes no argument");
  TableJoueurs t;
  std::string erreur;
  // A failed load is reported on stderr, but the listing still runs on whatever t holds and the
  // command returns 0.
  if (!charger_joueurs(t, erreur)) std::fprintf(stderr, "velunor-cli: cannot read %s\n", erreur.c_str());
  for (size_t k = 0; k < t.taille(); ++k)
    std::printf("%3zu %-24s %6d\n", k, cp1252_vers_utf8(t.noms[k]).c_str(), t.cote(static_cast<int64_t>(k)));
  // The last line is the count alone.
  std::printf("%zu\n", t.taille());
  return 0;
}

int cmd_rating(const Arguments& args) {
  if (args.size() != 3) return erreur_usage("rating takes a result (white, black or draw) and two ratings");
  // The result is passed as white's points: a white win is 2, a draw 1 and a black win 0. Any
  // other word is refused.
  const int etat = args[0] == "white" ? 2 : args[0] == "black" ? 0 : args[0] == "draw" ? 1 : -1;
  if (etat < 0) return erreur_usage("the result is white, black or draw, not \"" + args[0] + "\"");
  long blanc, noir;
  // Both ratings must lie within plus or minus COTE_MAX.
  if (!lire_entier(args[1], -COTE_MAX, COTE_MAX, blanc) || !lire_entier(args[2], -COTE_MAX, COTE_MAX, noir))
    return erreur_usage("ratings are whole numbers from -999999 to 999999");
  const Cotes c = nouvelles_cotes(etat, static_cast<int32_t>(blanc), static_cast<int32_t>(noir));
  // The old rating is printed next to the new one for each side; the last line then holds only the
  // two new values.
  std::printf("white passe de %4ld à %4d\nblack passe de %4ld à %4d\n", blanc, c.blanc, noir, c.noir);
  std::printf("%d %d\n", c.blanc, c.noir);
  return 0;
}

const bool enregistre =
    enregistrer_commande({"players", ": the players of joueurs.dat with their ratings from points.dat; last line their number",
                          cmd_players}) &&
    enregistrer_commande({"rating", "white|black|draw WHITE BLACK: the ratings after a match; last line the two new ratings",
                          cmd_rating});

}  // namespace
