// analyse: a finished game analysed move by move, as the analysis window does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/pdn.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "board/texte_partie.h"
#include "commandes.h"
#include "engine/analyse.h"
#include "engine/bibliotheque.h"
#include "engine/recherche.h"

namespace {

using horloge = std::chrono::steady_clock;

// Stops each position's search after a number of milliseconds (0: no limit).
class FenetreAnalyse : public InterfaceFenetre {
 public:
  // Milliseconds allowed per position; debut is reset by SuiviConsole before each search.
  long limite_ms = 0;
  horloge::time_point debut = horloge::now();
  // When called, sets arret_recherche once limite_ms have passed since debut. With a limit of
  // 1500, that happens from the first call at 1500 ms or later.
  void traiter_messages() override {
    if (limite_ms > 0 && std::chrono::duration_cast<std::chrono::milliseconds>(horloge::now() - debut).count() >= limite_ms)
      arret_recherche = 1;
  }
};

// Restarts the window's clock before each position's search, so the time limit holds per position,
// and keeps the report lines in the order analyser_partie gives them.
class SuiviConsole : public SuiviAnalyse {
 public:
  explicit SuiviConsole(FenetreAnalyse& f) : f_(f) {}
  std::vector<LigneAnalyse> lignes;
  void avant_recherche() override { f_.debut = horloge::now(); }
  void ligne(const LigneAnalyse& l) override { lignes.push_back(l); }

 private:
  FenetreAnalyse& f_;
};

std::string parties(int n) { return "the file holds " + std::to_string(n) + (n == 1 ? " game" : " games"); }

// The game to analyse into the record, rebuilt move by move from its first
// position so that every entry is reached by a legal move: a ".dam" file, or
// game number g (from 1) of a PDN or text file. False, with the reason, when
// there is no such game; avis tells what was left out of a game read in part.
bool charger_partie(const std::string& nom, const std::string& contenu, int g, std::string& erreur, std::string& avis) {
  JeuPdn jeu;
  // A file counts as a game file when it is not PDN and has exactly TAILLE_FICHIER_PARTIE bytes.
  if (!est_pdn(contenu) && contenu.size() == TAILLE_FICHIER_PARTIE) {
    ReglagesPartie r;
    if (!lire_partie(nom, r, erreur) || !jeu_depuis_partie(nom_blanc, nom_noir, 3, jeu, erreur)) return false;
    // Any other game number only adds a notice; the file's one game is still loaded.
    if (g != 1) avis = "a game file holds one game";
  } else if (est_pdn(contenu)) {
    std::vector<JeuPdn> jeux = lire_pdn(contenu);
    // g is at least 1 from the caller's range check, so only a number past the last game is
    // refused, with the file's count as the reason.
    if (g > static_cast<int>(jeux.size())) {
      erreur = parties(static_cast<int>(jeux.size()));
      return false;
    }
    jeu = std::move(jeux[static_cast<size_t>(g - 1)]);
    // A game read in part is still loaded up to the point where reading stopped.
    if (!jeu.erreur.empty()) avis = "the game stops at " + jeu.erreur;
  } else {
    // A file in which lister_parties_texte finds no game gets the message that it is no game at
    // all.
    const int nb = static_cast<int>(lister_parties_texte(contenu).size());
    if (g > nb) {
      erreur = nb == 0 ? "neither a game file nor a text or PDN game" : parties(nb);
      return false;
    }
    const PartieTexte partie = lire_partie_texte(contenu, g - 1);
    int saute = -1;
    rejouer_partie_texte(partie, &saute);
    // saute counts from 0 and is shown from 1: saute 4 reads "half-move 5".
    if (saute >= 0) avis = "half-move " + std::to_string(saute + 1) + " is not a legal move and was left out";
    return true;
  }
  // Only the game-file and PDN paths reach this load; the text path has already returned.
  charger_jeu_pdn(jeu);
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
    // The whole argument must be a number greater than 0 (which also rejects NaN) and at most
    // 86400 seconds.
    if (*fin != '\0' || !(secondes > 0) || secondes > 86400) return erreur_usage("--time takes a number of seconds");
  }
  if (prendre_valeur(args, "--level", v) && !lire_entier(v, 1, 32000, niveau)) return erreur_usage("--level takes seconds");
  long langage = 0, numero = 1;
  if (prendre_valeur(args, "--game", v) && !lire_entier(v, 1, 100000, numero)) return erreur_usage("--game takes 1 or more");
  if (prendre_valeur(args, "--language", v) && !lire_entier(v, 0, 5, langage))
    return erreur_usage("--language takes 0 to 5 (0 French, 1 English, 3 Portuguese, 4 Spanish)");
  // Each comparison counts as 0 or 1, so giving two or three of the options sums to more than 1.
  if ((profondeur > 0) + (secondes > 0) + (niveau > 0) > 1) return erreur_usage("give one of --depth, --time and --level");
  if (args.size() != 1) return erreur_usage("analyse takes one game file");

  std::string contenu, erreur, avis;
  if (!lire_fichier(args[0], contenu)) return erreur_usage("cannot read " + args[0]);
  initialiser_moteur();
  FenetreAnalyse f;
  // The window is installed before loading, and every exit from here on removes it.
  installer_fenetre(&f);
  if (!charger_partie(args[0], contenu, static_cast<int>(numero), erreur, avis)) {
    installer_fenetre(nullptr);
    return erreur_usage(args[0] + ": " + erreur);
  }
  if (!avis.empty()) std::fprintf(stderr, "velunor-cli: %s: %s\n", args[0].c_str(), avis.c_str());
  // nb_demi_coups comes from the game that was just loaded.
  if (nb_demi_coups == 0) {
    installer_fenetre(nullptr);
    return erreur_usage(args[0] + ": the game has no move");
  }
  bibliotheques_actives = 0;
  // The window's default level unless told otherwise; the time limit and the
  // depth are the command line's own.
  temps_niveau = niveau > 0 ? static_cast<int32_t>(niveau) : (profondeur > 0 || secondes > 0 ? 32000 : 160);
  // For example, 160 gives a maximum of 178; 32000 stays 32000.
  temps_niveau_max = temps_niveau == 32000 ? 32000 : temps_niveau + 18;
  // Without --depth, 30, the top of --depth's range.
  profondeur_limite = profondeur > 0 ? static_cast<int32_t>(profondeur) : 30;
  // Seconds to milliseconds: 2.5 gives 2500; 0 means no limit.
  f.limite_ms = static_cast<long>(secondes * 1000);
  langue = static_cast<uint8_t>(langage);
  arret_recherche = abandon_recherche = 0;
  // The analysis starts from the last half-move.
  demi_coup = static_cast<uint8_t>(nb_demi_coups);

  SuiviConsole suivi(f);
  const auto debut = horloge::now();
  const int positions = analyser_partie(suivi);
  const double duree = std::chrono::duration<double>(horloge::now() - debut).count();
  installer_fenetre(nullptr);
  int marques = 0;
  // The lines are collected last move first and printed in reverse, so the output follows the
  // order of the game.
  for (auto l = suivi.lignes.rbegin(); l != suivi.lignes.rend(); ++l) {
    std::printf("%s\n", cp1252_vers_utf8(l->rapport).c_str());
    marques += l->marque ? 1 : 0;
  }
  std::printf("seconds %.1f\n%d positions %d marks\n", duree, positions, marques);
  return 0;
}

const bool enregistre = enregistrer_commande(
    {"analyse",
     "GAME [--game N] [--depth N | --time S | --level T] [--language L]: a game (\".dam\", or game N of a PDN or text "
     "file) analysed backwards move by move, at the window's default level unless told; the report lines in the order "
     "of the game, last line the positions analysed and the \"*\" marks",
     cmd_analyse});

}  // namespace
