// The search driver and the opening books: a position in the book is answered
// from it, the choice among candidates follows the program's seeded
// generator, and a position out of the book is searched.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "engine/bibliotheque.h"
#include "engine/hachage.h"
#include "engine/hasard.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace {

using Coups = std::vector<std::pair<int, int>>;

class LivrePilote : public ::testing::Test {
 protected:
  FenetreMemoire f;
  std::vector<std::string> blancs, noirs;
  static void SetUpTestSuite() {
    repertoire_programme = VELUNOR_PROGRAM_DIR;
    initialiser_moteur();
  }
  void SetUp() override {
    installer_fenetre(&f);
    blancs = livre_blancs;
    noirs = livre_noirs;
    livre_blancs.clear();
    livre_noirs.clear();
    bibliotheques_actives = 1;
    reflexion_adverse = 0;
    mode_analyse = 0;
    arret_recherche = abandon_recherche = 0;
    temps_niveau = temps_niveau_max = TEMPS_ILLIMITE;
    profondeur_limite = 4;
    oublier_recherches();
  }
  void TearDown() override {
    livre_blancs = blancs;
    livre_noirs = noirs;
    installer_fenetre(nullptr);
    profondeur_limite = 30;
  }
  // The game of these half-moves from the start, recorded as the window does.
  static void jouer_partie(const Coups& coups) {
    poser("W:W31-50:B1-20");
    std::memset(Partie, 0, sizeof Partie);
    pendule_blanc = pendule_noir = 0;
    demi_coup = 0;
    for (const auto& [de, vers] : coups) {
      const int n = lister_coups(trait);
      fixer_camp_racine(trait);
      int i = 0;
      while (i < n && !(liste(1)[i].de == de && liste(1)[i].vers == vers)) ++i;
      ASSERT_LT(i, n) << de << "-" << vers;
      etage = 1;
      jouer_coup(i);
      trait = static_cast<uint8_t>(1 - trait);
      ++demi_coup;
      Partie[demi_coup].de = static_cast<uint8_t>(de);
      Partie[demi_coup].vers = static_cast<uint8_t>(vers);
    }
  }
  // The driver's move as (from, to), and whether it searched.
  static std::pair<int, int> choix(bool& cherche) {
    const int code = reflechir(trait);
    cherche = noeuds > 0;
    const Coup& c = liste(1)[code == COUP_UNIQUE ? 0 : code];
    return {c.de, c.vers};
  }
};

TEST_F(LivrePilote, PositionDuLivreJoueeSansRecherche) {
  ajouter_ligne_livre(livre_noirs, ecrire_ligne_livre({{32, 28}, {18, 23}, {38, 32}, {12, 18}}));
  jouer_partie({{32, 28}, {18, 23}, {38, 32}});
  bool cherche = true;
  EXPECT_EQ(choix(cherche), std::make_pair(12, 18));
  EXPECT_FALSE(cherche);
  // The white book is not read for black.
  livre_blancs = livre_noirs;
  livre_noirs.clear();
  jouer_partie({{32, 28}, {18, 23}, {38, 32}});
  choix(cherche);
  EXPECT_TRUE(cherche);
}

TEST_F(LivrePilote, ChoixAuHasardSelonLeGenerateur) {
  // Three candidates at the start; 33-28 twice, so it is drawn twice as often.
  for (const Coups& l : {Coups{{32, 28}, {18, 23}}, Coups{{33, 28}, {18, 23}}, Coups{{35, 30}, {19, 24}},
                         Coups{{33, 28}, {19, 23}}})
    ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre(l));
  std::set<std::pair<int, int>> vus;
  int fois_33_28 = 0;
  for (uint64_t graine = 1; graine <= 60; ++graine) {
    jouer_partie({});
    // The candidates in root-list order, each as often as the book lists it.
    consulter_bibliotheque();
    const int n = lister_coups(0);
    std::vector<std::pair<int, int>> attendus;
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < coups_bibliotheque.nombre; ++c)
        if (liste(1)[i].de == coups_bibliotheque.de[c] && liste(1)[i].vers == coups_bibliotheque.vers[c])
          attendus.emplace_back(liste(1)[i].de, liste(1)[i].vers);
    ASSERT_EQ(attendus.size(), 3u) << "adjacent equal candidates are stored once";
    semer_hasard(graine);
    const auto attendu = attendus[static_cast<size_t>(hasard15()) % attendus.size()];
    semer_hasard(graine);
    bool cherche = true;
    const auto joue = choix(cherche);
    EXPECT_EQ(joue, attendu) << "seed " << graine;
    EXPECT_FALSE(cherche);
    vus.insert(joue);
    fois_33_28 += joue == std::make_pair(33, 28);
  }
  EXPECT_EQ(vus.size(), 3u);
  EXPECT_GT(fois_33_28, 10);
}

TEST_F(LivrePilote, HorsDuLivreLaRechercheJoue) {
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}, {18, 23}, {38, 32}}));
  // The game left the book at white's first move.
  jouer_partie({{33, 28}, {18, 23}});
  bool cherche = false;
  choix(cherche);
  EXPECT_TRUE(cherche);
  // A candidate that is not a legal move is ignored: 28-19 is not one here.
  livre_blancs.clear();
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}, {18, 23}, {28, 19}}));
  jouer_partie({{32, 28}, {18, 23}});
  consulter_bibliotheque();
  ASSERT_EQ(coups_bibliotheque.nombre, 1);
  cherche = false;
  EXPECT_NE(choix(cherche), std::make_pair(28, 19));
  EXPECT_TRUE(cherche);
  // Books switched off: the start position is searched.
  bibliotheques_actives = 0;
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}}));
  jouer_partie({});
  choix(cherche);
  EXPECT_TRUE(cherche);
}

}  // namespace
