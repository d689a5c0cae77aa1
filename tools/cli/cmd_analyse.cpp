// analyse: a finished game analysed move by move, as the analysis window does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "commandes.h"
#include "engine/analyse.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"

namespace {

using horloge = std::chrono::steady_clock;

// Stops each position's search after a number of milliseconds (0: no limit).
class FenetreAnalyse : public InterfaceFenetre {
 public:
  long limite_ms = 0;
  horloge::time_point debut = horloge::now();
  void traiter_messages() override {
    if (limite_ms > 0 && std::chrono::duration_cast<std::chrono::milliseconds>(horloge::now() - debut).count() >= limite_ms)
      arret_recherche = 1;
  }
};

class SuiviConsole : public SuiviAnalyse {
 public:
  explicit SuiviConsole(FenetreAnalyse& f) : f_(f) {}
  std::vector<LigneAnalyse> lignes;
  void avant_recherche() override { f_.debut = horloge::now(); }
  void ligne(const LigneAnalyse& l) override { lignes.push_back(l); }

 private:
  FenetreAnalyse& f_;
};

// The game of a ".dam" file, replayed move by move from its first position so
// that every entry is reached by a legal move. False, with the reason, when
// the file is not a game.
bool lire_partie_dam(const std::string& contenu, std::string& erreur) {
  constexpr size_t TAILLE = sizeof Partie + 2;
  if (contenu.size() != TAILLE) {
    erreur = "not a game file (" + std::to_string(contenu.size()) + " bytes, a game file has " + std::to_string(TAILLE) + ")";
    return false;
  }
  static EntreePartie lue[NB_ENTREES_PARTIE];
  std::memcpy(lue, contenu.data(), sizeof lue);
  const int nb = lue[0].damier[0];
  if (nb > 252) {
    erreur = "the file says " + std::to_string(nb) + " half-moves; a game file holds at most 252";
    return false;
  }
  Damier[0] = BORD;
  for (int s = 1; s <= 50; ++s) {
    if (lue[0].damier[s] > DAME_NOIRE) {
      erreur = "square " + std::to_string(s) + " of the first position holds no piece code";
      return false;
    }
    Damier[s] = lue[0].damier[s];
  }
  std::memset(Partie, 0, sizeof Partie);
  demi_coup = 0;
  nb_demi_coups = 0;
  pendule_blanc = pendule_noir = 0;
  compter_pieces();
  // The side to move first: the colour of the piece the first move takes.
  const int de1 = nb > 0 ? lue[1].de : 0;
  trait = de1 >= 1 && de1 <= 50 && est_noir(Damier[de1]) ? 1 : 0;
  enregistrer_demi_coup();
  for (int k = 1; k <= nb; ++k) {
    const int n = lister_coups(trait);
    bool joue = false;
    for (int i = 0; i < n && !joue; ++i) {
      const Coup c = liste(1)[i];
      if (c.de != lue[k].de || c.vers != lue[k].vers) continue;
      // Two captures may share both ends: the one that gives the recorded position.
      uint8_t avant[51];
      std::memcpy(avant, Damier, sizeof avant);
      const uint8_t t = trait;
      if (!jouer_et_noter(c.de, c.vers, c.prises, c.nb_prises)) break;
      if (std::memcmp(Damier + 1, lue[k].damier + 1, 50) == 0) {
        joue = true;
      } else {
        std::memcpy(Damier, avant, sizeof avant);
        trait = t;
        demi_coup = static_cast<uint8_t>(k - 1);
        nb_demi_coups = k - 1;
        compter_pieces();
      }
    }
    if (!joue) {
      erreur = "half-move " + std::to_string(k) + " (" + std::to_string(lue[k].de) + "-" + std::to_string(lue[k].vers) +
               ") is not a legal move from the position before it";
      return false;
    }
  }
  return true;
}

int cmd_analyse(const Arguments& arguments) {
  Arguments args = arguments;
  std::string v;
  long profondeur = 0, niveau = 0;
  double secondes = 0;
  if (prendre_valeur(args, "--depth", v) && !lire_entier(v, 1, 30, profondeur)) return erreur_usage("--depth takes 1 to 30");
  if (prendre_valeur(args, "--time", v)) {
    char* fin = nullptr;
    secondes = std::strtod(v.c_str(), &fin);
    if (*fin != '\0' || !(secondes > 0) || secondes > 86400) return erreur_usage("--time takes a number of seconds");
  }
  if (prendre_valeur(args, "--level", v) && !lire_entier(v, 1, 32000, niveau)) return erreur_usage("--level takes seconds");
  long langage = 0;
  if (prendre_valeur(args, "--language", v) && !lire_entier(v, 0, 5, langage))
    return erreur_usage("--language takes 0 to 5 (0 French, 1 English, 3 Portuguese, 4 Spanish)");
  if ((profondeur > 0) + (secondes > 0) + (niveau > 0) > 1) return erreur_usage("give one of --depth, --time and --level");
  if (args.size() != 1) return erreur_usage("analyse takes one game file");

  std::string contenu, erreur;
  if (!lire_fichier(args[0], contenu)) return erreur_usage("cannot read " + args[0]);
  initialiser_moteur();
  if (!lire_partie_dam(contenu, erreur)) return erreur_usage(args[0] + ": " + erreur);
  if (nb_demi_coups == 0) return erreur_usage(args[0] + ": the game has no move");

  FenetreAnalyse f;
  installer_fenetre(&f);
  bibliotheques_actives = 0;
  // The window's default level unless told otherwise; the time limit and the
  // depth are the command line's own.
  temps_niveau = niveau > 0 ? static_cast<int32_t>(niveau) : (profondeur > 0 || secondes > 0 ? 32000 : 160);
  temps_niveau_max = temps_niveau == 32000 ? 32000 : temps_niveau + 18;
  profondeur_limite = profondeur > 0 ? static_cast<int32_t>(profondeur) : 30;
  f.limite_ms = static_cast<long>(secondes * 1000);
  langue = static_cast<uint8_t>(langage);
  arret_recherche = abandon_recherche = 0;
  demi_coup = static_cast<uint8_t>(nb_demi_coups);

  SuiviConsole suivi(f);
  const auto debut = horloge::now();
  const int positions = analyser_partie(suivi);
  const double duree = std::chrono::duration<double>(horloge::now() - debut).count();
  installer_fenetre(nullptr);
  int marques = 0;
  for (auto l = suivi.lignes.rbegin(); l != suivi.lignes.rend(); ++l) {
    std::printf("%s\n", cp1252_vers_utf8(l->rapport).c_str());
    marques += l->marque ? 1 : 0;
  }
  std::printf("seconds %.1f\n%d positions %d marks\n", duree, positions, marques);
  return 0;
}

const bool enregistre = enregistrer_commande(
    {"analyse",
     "GAME.dam [--depth N | --time S | --level T] [--language L]: the game analysed backwards move by move, at the "
     "window's default level unless told; the report lines in the order of the game, last line the positions analysed "
     "and the \"*\" marks",
     cmd_analyse});

}  // namespace
