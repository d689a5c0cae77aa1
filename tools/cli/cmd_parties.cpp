// game and pdn: game files, text games and PDN.
#include <cstdio>
#include <string>

#include "board/fenetre.h"
#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/pdn.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "board/texte_partie.h"
#include "commandes.h"

namespace {

// Player names pass through cp1252_vers_utf8 here before each printf that shows them.
std::string utf8(const std::string& t) { return cp1252_vers_utf8(t); }

// On a failed read the file name and lire_partie's reason go to erreur_usage, and
// reconstruire_partie is skipped.
bool charger(const std::string& nom, ReglagesPartie& r) {
  std::string erreur;
  if (!lire_partie(nom, r, erreur)) {
    erreur_usage(nom + ": " + erreur);
    return false;
  }
  reconstruire_partie();
  return true;
}

int cmd_game(const Arguments& args) {
  if (args.size() != 1) return erreur_usage("game takes one game file");
  ReglagesPartie r;
  FenetreMemoire liste;
  // The memory window is installed only for the load, collecting its lines in liste.liste_partie.
  // It is removed before the failure check, so no return leaves it installed.
  installer_fenetre(&liste);
  const bool lu = charger(args[0], r);
  installer_fenetre(nullptr);
  if (!lu) return 2;
  std::printf("white: %s\nblack: %s\n", utf8(nom_blanc).c_str(), utf8(nom_noir).c_str());
  std::printf("level %d, time %d/%d s, other %d min, table %d, language %d\n", r.niveau_index, r.temps_niveau,
              r.temps_niveau_max, r.minutes_autre, r.taille_table, r.langue);
  std::printf("clocks at the half-move shown: white %d:%02d, black %d:%02d\n", min_blanc, sec_blanc, min_noir,
              sec_noir);
  for (const std::string& l : liste.liste_partie) std::printf("%s\n", l.c_str());
  // trait 0 prints white, any other value black.
  std::printf("%d half-moves, %d shown, %s to move, %s\n", nb_demi_coups, demi_coup, trait ? "black" : "white",
              ecrire_fen(position_courante()).c_str());
  return 0;
}

int ecrire_pdn_partie(const std::string& nom) {
  ReglagesPartie r;
  if (!charger(nom, r)) return 2;
  JeuPdn jeu;
  std::string erreur;
  if (!jeu_depuis_partie(nom_blanc, nom_noir, 3, jeu, erreur)) return erreur_usage(nom + ": " + erreur);
  const std::string texte = ecrire_jeu_pdn(jeu);
  // fwrite copies the bytes as they are, so a '%' in the text is never read as a format.
  std::fwrite(texte.data(), 1, texte.size(), stdout);
  return 0;
}

int cmd_pdn(const Arguments& arguments) {
  Arguments args = arguments;
  // --write is taken out of the copied args first, so it may stand before or after the file name.
  const bool ecrire = prendre_drapeau(args, "--write");
  if (args.size() != 1) return erreur_usage("pdn takes one file (pdn FILE, or pdn --write FILE.dam)");
  if (ecrire) return ecrire_pdn_partie(args[0]);
  std::string contenu;
  if (!lire_fichier(args[0], contenu)) return erreur_usage("cannot open " + args[0]);
  int lues = 0, fautives = 0;
  if (est_pdn(contenu)) {
    for (const JeuPdn& jeu : lire_pdn(contenu)) {
      ++lues;
      // A game is faulty when its erreur is non-empty; only then are ", stopped at " and the error
      // printed.
      fautives += !jeu.erreur.empty();
      std::printf("%d: %s - %s, %s, %zu half-moves%s%s\n", lues, utf8(jeu.blanc).c_str(), utf8(jeu.noir).c_str(),
                  jeu.resultat.c_str(), jeu.coups.size(), jeu.erreur.empty() ? "" : ", stopped at ",
                  jeu.erreur.c_str());
    }
  } else {
    // The listing serves only for the count; each game is then read again by its index.
    const size_t nb = lister_parties_texte(contenu).size();
    for (size_t g = 0; g < nb; ++g) {
      const PartieTexte partie = lire_partie_texte(contenu, static_cast<int>(g));
      // saute stays -1 unless the replay refuses a half-move, given by its 0-based index: saute 4
      // prints "skipped half-move 5" with depart[4] and arrivee[4].
      int saute = -1;
      const int joues = rejouer_partie_texte(partie, &saute);
      ++lues;
      std::string faute;
      if (saute >= 0) {
        ++fautives;
        const size_t k = static_cast<size_t>(saute);
        faute = ", skipped half-move " + std::to_string(saute + 1) + " (" + std::to_string(partie.depart[k]) + "-" +
                std::to_string(partie.arrivee[k]) + "): not a legal move";
      }
      std::printf("%d: %s - %s, %d half-moves%s\n", lues, utf8(partie.blanc).c_str(), utf8(partie.noir).c_str(),
                  joues, faute.c_str());
    }
  }
  // The exit code stays 0 when games have errors; only this count reports them.
  std::printf("%d games read, %d with an error\n", lues, fautives);
  return 0;
}

// && stops at a failed registration, so pdn is registered only when game was.
const bool enregistre =
    enregistrer_commande({"game", "FILE.dam: a game file's settings and moves; last line the counts and the position shown",
                          cmd_game}) &&
    enregistrer_commande({"pdn", "FILE | --write FILE.dam: the games of a PDN or text file, or a game file as PDN 3.0; "
                                 "last line games read and games with an error",
                          cmd_pdn});
}  // namespace
