/*
 * Tests game analysis on the engine's global board and record: a game is built and recorded,
 * analyser_partie runs with a Suivi that keeps the header, counts searches and collects lines, and
 * the tests check line order, blunder marks, the board left after the run, an early stop through
 * FenetreFin, the line formats of ligne_analyse in each language, and the command line's "analyse"
 * on .dam and PDN files. Each test's SetUp installs an in-memory window, sets level 1, a depth
 * limit of 30, English and forgets past searches; TearDown removes the window and restores level
 * 160 and language 0.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "engine/analyse.h"
#include "engine/bibliotheque.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "cli.h"
#include "fixtures.h"

namespace {

// Keeps what the analysis reports.
class Suivi : public SuiviAnalyse {
 public:
  std::vector<LigneAnalyse> lignes;
  std::string legende, consigne;
  // Counts searches started, so FenetreFin can tell which position is being searched.
  int recherches = 0;
  void entete(const std::string& l, const std::string& c) override {
    legende = l;
    consigne = c;
  }
  void avant_recherche() override { ++recherches; }
  void ligne(const LigneAnalyse& l) override { lignes.push_back(l); }
};

// Clicks "Fin analyse" while the search of a given position runs.
class FenetreFin : public FenetreMemoire {
 public:
  const Suivi* suivi = nullptr;
  int arret_a = -1;  // the position's rank in the analysis, from 1
  // Checked on every call: once the search count reaches arret_a, clearing mode_analyse and
  // setting arret_recherche ends the analysis during that position's search.
  void traiter_messages() override {
    if (suivi->recherches == arret_a) {
      mode_analyse = 0;
      arret_recherche = 1;
    }
  }
};

class Analyse : public ::testing::Test {
 protected:
  FenetreMemoire f;
  static void SetUpTestSuite() { charger_moteur(); }
  void SetUp() override {
    installer_fenetre(&f);
    regler_recherche(1, 178, 30);  // level 1, fixed depth 2: quick and sure to see a man lost
    langue = 1;
    // Results of earlier tests' searches are forgotten so they cannot change this test's values.
    oublier_recherches();
  }
  void TearDown() override {
    installer_fenetre(nullptr);
    temps_niveau = 160;
    langue = 0;
  }
  // A game from fen with these moves (from, to), played and recorded.
  void partie(const std::string& fen, std::initializer_list<std::pair<int, int>> coups) {
    poser(fen);
    // The record is cleared and the first position saved before any move, so half-move 0 is the
    // FEN's position.
    std::memset(Partie, 0, sizeof Partie);
    demi_coup = 0;
    nb_demi_coups = 0;
    pendule_blanc = pendule_noir = 0;
    enregistrer_demi_coup();
    for (auto [de, vers] : coups) {
      const int n = lister_coups(trait);
      const Coup* c = nullptr;
      // A move is matched on from and to only; the first such move in the list is taken.
      for (int i = 0; i < n && !c; ++i)
        if (liste(1)[i].de == de && liste(1)[i].vers == vers) c = &liste(1)[i];
      ASSERT_NE(c, nullptr) << de << "-" << vers;
      const Coup copie = *c;
      ASSERT_TRUE(jouer_et_noter(copie.de, copie.vers, copie.prises, copie.nb_prises));
    }
  }
};

// White gives a man away with 33-28 (23x32 is black's only move), then plays on.
const char* const BEVUE = "W:W33,34,43,48,49:B1,2,3,23";

TEST_F(Analyse, UneLigneParPositionAvecSuiteDansLOrdreDeLaPartie) {
  partie(BEVUE, {{33, 28}, {23, 32}, {34, 30}});
  Suivi s;
  // Three moves give four positions: half-moves 0 to 3.
  EXPECT_EQ(analyser_partie(s), 4);  // the last position is searched too, without a line
  ASSERT_EQ(s.lignes.size(), 3u);
  // Lines come from the last position back to the first: lines[0] is half-move 2, lines[2]
  // half-move 0.
  EXPECT_EQ(s.lignes[0].demi_coup, 2);
  EXPECT_EQ(s.lignes[2].demi_coup, 0);
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(mode_analyse, 0);
  EXPECT_EQ(premier_analyse, 0);
  EXPECT_EQ(dernier_coup_analyse, 3);
  EXPECT_EQ(trait_analyse, 1);
  // After the analysis the board is back at the game's first position.
  EXPECT_EQ(std::memcmp(Damier + 1, Partie[0].damier + 1, 50), 0);

  // The blunder: marked, with the best move's two replies.
  const LigneAnalyse& bevue = s.lignes[2];
  EXPECT_TRUE(bevue.marque);
  EXPECT_EQ(bevue.rapport.rfind("* 1 White : played : 33-28; score : ", 0), 0u) << bevue.rapport;
  EXPECT_NE(bevue.rapport.find(" ->( "), std::string::npos);
  EXPECT_EQ(bevue.rapport.substr(bevue.rapport.size() - 6), " ....)");
  // The played move is worth more than 50 below the best move.
  EXPECT_LT(bevue.valeur_jouee + 50, bevue.valeur_meilleure);
  EXPECT_EQ(bevue.liste.rfind("* 1 White : 33-28; score : ", 0), 0u) << bevue.liste;

  // The forced capture: a single legal move, the same value twice, no mark.
  const LigneAnalyse& forcee = s.lignes[1];
  EXPECT_FALSE(forcee.marque);
  EXPECT_EQ(forcee.meilleur_de, 23);
  EXPECT_EQ(forcee.meilleur_vers, 32);
  EXPECT_EQ(forcee.valeur_jouee, forcee.valeur_meilleure);
  EXPECT_EQ(forcee.rapport.rfind(" 1 Black : played : 23-32;", 0), 0u) << forcee.rapport;

  // scores_analyse[n] holds the score of half-move n's line, so the lines are read in reverse.
  for (int n = 0; n <= 2; ++n) EXPECT_EQ(scores_analyse[n], s.lignes[2 - n].score);
  EXPECT_EQ(s.legende.rfind("+100 wins a man", 0), 0u);
}

TEST_F(Analyse, LeCoupJoueEgalAuMeilleurDonneDeuxValeursEgalesSansMarque) {
  // One move gives one analysed position with a next move.
  partie("W:W6,47,48:B15,20,25", {{6, 1}});  // the promotion, far better than anything else
  Suivi s;
  analyser_partie(s);
  ASSERT_EQ(s.lignes.size(), 1u);  // the start position only
  const LigneAnalyse& l = s.lignes[0];
  EXPECT_EQ(l.demi_coup, 0);
  ASSERT_EQ(l.meilleur_de, 6);
  ASSERT_EQ(l.meilleur_vers, 1);
  EXPECT_EQ(l.valeur_jouee, l.valeur_meilleure);
  EXPECT_GT(l.valeur_jouee, 100);
  EXPECT_FALSE(l.marque);
  EXPECT_EQ(l.rapport.find('*'), std::string::npos);
}

TEST_F(Analyse, FinAnalysePendantLAvantAvantDernierePositionLaisseLaPositionDAvant) {
  partie(BEVUE, {{34, 30}, {1, 7}, {43, 39}, {2, 8}, {48, 42}});
  Suivi s;
  FenetreFin fin;
  fin.suivi = &s;
  // The five moves give positions 0 to 5, searched from the last.
  fin.arret_a = 3;  // positions 5, 4, then 3 are searched
  installer_fenetre(&fin);
  EXPECT_EQ(analyser_partie(s), 3);
  // The game is left at half-move 2, before the position whose search was stopped, and
  // premier_analyse is 3.
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(premier_analyse, 3);
  EXPECT_EQ(s.lignes.size(), 2u);  // position 3's line, and 4's; 5 has no next move
  EXPECT_EQ(std::memcmp(Damier + 1, Partie[2].damier + 1, 50), 0);
}

TEST_F(Analyse, LaPartieFinieParLaDernierePriseRepartDeLaPositionDAvant) {
  // The capture ends the game, so only the start position is reported, its best move being the one
  // played.
  partie("W:W28,48:B22", {{28, 17}});  // black's last man is taken
  Suivi s;
  EXPECT_EQ(analyser_partie(s), 1);
  ASSERT_EQ(s.lignes.size(), 1u);
  EXPECT_EQ(s.lignes[0].demi_coup, 0);
  EXPECT_EQ(s.lignes[0].meilleur_de, 28);
  EXPECT_EQ(s.lignes[0].meilleur_vers, 17);
  EXPECT_FALSE(s.lignes[0].marque);
  EXPECT_EQ(dernier_coup_analyse, 0);
  EXPECT_EQ(trait_analyse, 0);
}

TEST_F(Analyse, UnePartieSansCoupNeDonneRien) {
  partie(BEVUE, {});
  Suivi s;
  // With no moves there is nothing to search, and no header either.
  EXPECT_EQ(analyser_partie(s), 0);
  EXPECT_TRUE(s.lignes.empty());
  EXPECT_TRUE(s.legende.empty());
}

TEST_F(Analyse, LesLignesDansLesQuatreLangues) {
  struct Cas {
    int langue, n;
    const char* rapport;
    const char* liste;
  };
  const Cas cas[] = {
      {0, 4, " 3 Blanc: jou\xe9 : 32-28; score : -50; meilleur : 33-29; score : 10",
       " 3 Blancs: 32-28; score: -50 ; meilleur: 33-29; score: 10"},
      {0, 5, " 3 Noir : jou\xe9 : 32-28; score : -50; meilleur : 33-29; score : 10",
       " 3 Noirs : 32-28; score: -50 ; meilleur: 33-29; score: 10"},
      {3, 4, " 3 Brancas: jogou : 32-28; valor : -50; melhor : 33-29; valor : 10",
       " 3 Brancas: 32-28; valor : -50; melhor : 33-29; valor : 10"},
      {4, 5, " 3 Negras : jogou : 32-28; Puntuaci\xf3n : -50; melhor : 33-29; valor : 10",
       " 3 Negras : 32-28; Puntuaci\xf3n : -50; melhor : 33-29; valor : 10"},
      {1, 4, " 3 White : played : 32-28; score : -50; best : 33-29; score : 10",
       " 3 White : 32-28; score : -50 ; best : 33-29; score : 10"},
      {2, 5, " 3 Black : played : 32-28; score : -50; best : 33-29; score : 10",
       " 3 Black : 32-28; score : -50 ; best : 33-29; score : 10"},
  };
  // Plies 2 and 3 of the variation are the replies written after "->(".
  Variante[1][2] = Coup{18, 22, 0, {}, 0};
  Variante[1][3] = Coup{27, 18, 1, {22}, 0};
  // Half-move ranks 4 and 5 both print as move 3, one for White and one for Black.
  for (const Cas& c : cas) {
    langue = static_cast<uint8_t>(c.langue);
    const LigneAnalyse l = ligne_analyse(c.n, 32, 28, 101, 21, 33, 29);  // -101/2 and 21/2 truncate to -50, 10
    EXPECT_EQ(l.rapport, std::string("*") + c.rapport + " ->( 18-22 27-18 ....)");
    EXPECT_EQ(l.liste, std::string("*") + c.liste + " ->( 18-22 27-18 ....)");
    EXPECT_TRUE(l.marque);
  }
}

TEST_F(Analyse, LaMarqueDemandePlusDUnDemiPionSansGainForce) {
  struct Cas {
    int g, s;
    bool marque;
  } const cas[] = {{100, 0, false}, {101, 0, true}, {-50, -51, true}, {31990, -31990, false}, {-31990, 31990, false},
                   {-30000, 31000, false}, {29000, 30000, true}};
  // As {100, 0} and {101, 0} show, a gap of 100 is not marked and 101 is; the large values near
  // 30000 and 31990 test the cases the test's name excludes.
  for (const Cas& c : cas) EXPECT_EQ(ligne_analyse(2, 32, 28, c.g, c.s, 33, 29).marque, c.marque) << c.g << " " << c.s;
  // A best line of two moves: the missing reply is written 0-0.
  langue = 1;
  Variante[1][2] = Coup{18, 22, 0, {}, 0};
  Variante[1][3] = Coup{0, 17, 0, {}, 0};
  EXPECT_EQ(ligne_analyse(2, 32, 28, 101, 0, 33, 29).liste, "* 2 White : 32-28; score : -50 ; best : 33-29; score :  0 ->( 18-22 0-0 ....)");
}

// The command line's analysis of a ".dam" game: the window's report lines in
// the order of the game, then the count of positions and marks.
TEST_F(Analyse, LaCommandeAnalyse) {
  partie(BEVUE, {{33, 28}, {23, 32}, {34, 30}});
  // The .dam image carries the count of half-moves in the first entry's damier[0], then demi_coup
  // and trait as two bytes; BORD is put back after the copy.
  Partie[0].damier[0] = static_cast<uint8_t>(nb_demi_coups);
  std::string image(reinterpret_cast<const char*>(Partie), sizeof Partie);
  image += static_cast<char>(demi_coup);
  image += static_cast<char>(trait);
  Partie[0].damier[0] = BORD;
  const std::string chemin = ::testing::TempDir() + "velunor_analyse.dam";
  std::string erreur;
  ASSERT_TRUE(ecrire_fichier(chemin, image, erreur)) << erreur;

  const SortieCli s = lancer_cli("analyse " + chemin + " --depth 2 --language 1");
  ASSERT_EQ(s.statut, 0) << s.texte;
  // Three lines, the blunder marked, then the time, then the counts.
  std::vector<std::string> lignes;
  for (size_t debut = 0, fin; (fin = s.texte.find('\n', debut)) != std::string::npos; debut = fin + 1)
    lignes.push_back(s.texte.substr(debut, fin - debut));
  ASSERT_EQ(lignes.size(), 5u) << s.texte;
  EXPECT_EQ(lignes[0].rfind("* 1 White : played : 33-28; score : ", 0), 0u) << s.texte;
  EXPECT_EQ(lignes[1].rfind(" 1 Black : played : 23-32;", 0), 0u) << s.texte;
  EXPECT_NE(lignes[2].find(" 2 White : played : 34-30;"), std::string::npos) << s.texte;
  EXPECT_EQ(lignes[3].rfind("seconds ", 0), 0u);
  // The count of marks is taken from the lines themselves, so the check holds whichever lines are
  // marked.
  const int marques = (lignes[0][0] == '*') + (lignes[1][0] == '*') + (lignes[2][0] == '*');
  EXPECT_EQ(lignes[4], "4 positions " + std::to_string(marques) + " marks");
  // Without --language the French line comes out, its accent encoded in UTF-8.
  EXPECT_EQ(lancer_cli("analyse " + chemin + " --depth 2").texte.rfind("* 1 Blanc: jou\xc3\xa9 : 33-28", 0), 0u);

  // The same game as PDN, from its FEN.
  const std::string pdn = ::testing::TempDir() + "velunor_analyse.pdn";
  ASSERT_TRUE(ecrire_fichier(pdn,
                             "[White \"A\"]\r\n[Black \"B\"]\r\n[FEN \"W:W33,34,43,48,49:B1,2,3,23\"]\r\n\r\n"
                             "1. 33-28 23x32 2. 34-30 *\r\n",
                             erreur));
  const SortieCli p = lancer_cli("analyse " + pdn + " --depth 2 --language 1");
  EXPECT_EQ(p.statut, 0) << p.texte;
  // The PDN game's lines equal the .dam game's up to the timing line.
  EXPECT_EQ(p.texte.substr(0, s.texte.find("seconds")), s.texte.substr(0, s.texte.find("seconds")));
  EXPECT_EQ(derniere_ligne(p.texte), lignes[4]);
  // Asking for a second game in a file of one fails with status 2.
  const SortieCli deuxieme = lancer_cli("analyse " + pdn + " --game 2");
  EXPECT_EQ(deuxieme.statut, 2);
  EXPECT_NE(deuxieme.texte.find("the file holds 1 game"), std::string::npos) << deuxieme.texte;
  std::remove(pdn.c_str());

  // A file that is not a game, a game with an illegal move, bad options.
  image[sizeof(EntreePartie) * 2 + offsetof(EntreePartie, vers)] = 31;  // 23x32 becomes 23-31
  ASSERT_TRUE(ecrire_fichier(chemin, image, erreur));
  const SortieCli illegale = lancer_cli("analyse " + chemin);
  EXPECT_EQ(illegale.statut, 2);
  EXPECT_NE(illegale.texte.find("half-move 2 (23-31) is not a legal move"), std::string::npos) << illegale.texte;
  // A file that is not a game, bad options or no file at all each end with status 2.
  ASSERT_TRUE(ecrire_fichier(chemin, "not a game", erreur));
  EXPECT_EQ(lancer_cli("analyse " + chemin).statut, 2);
  EXPECT_EQ(lancer_cli("analyse " + chemin + " --depth 2 --time 1").statut, 2);
  EXPECT_EQ(lancer_cli("analyse").statut, 2);
  std::remove(chemin.c_str());
}

}  // namespace
