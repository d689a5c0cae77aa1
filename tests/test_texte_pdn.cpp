// Games as text and as PDN, the problem folder and the print layout.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/impression.h"
#include "board/partie.h"
#include "board/pdn.h"
#include "board/plateau.h"
#include "board/problemes.h"
#include "board/texte_partie.h"
#include "cli.h"
#include "engine/generateur.h"
#include "engine/jouer.h"

namespace fs = std::filesystem;

namespace {

const std::string DOSSIER_PDN = std::string(VELUNOR_SOURCES) + "/tests/pdn/";

// Each test draws into an in-memory window, with fixed player names and a fresh game from remplir.
// TearDown uninstalls the window so that nothing later writes into the destroyed f.
class TextePdn : public ::testing::Test {
 protected:
  FenetreMemoire f;
  void SetUp() override {
    installer_fenetre(&f);
    std::strcpy(nom_blanc, "Anne");
    std::strcpy(nom_noir, "Bruno");
    remplir();
  }
  void TearDown() override { installer_fenetre(nullptr); }

  // Plays a line of "from-to" half-moves, each the only legal move with its squares.
  void jouer_ligne(const std::vector<std::pair<int, int>>& coups) {
    // For each pair, the moves of the side to move are listed and the one with those squares is
    // played through jouer_et_noter, which also records it in the game. The first pair with no
    // match fails the helper.
    for (auto [de, vers] : coups) {
      const int n = lister_coups(trait);
      bool joue = false;
      for (int i = 0; i < n && !joue; ++i) {
        const Coup c = liste(1)[i];
        if (c.de == de && c.vers == vers) joue = jouer_et_noter(de, vers, c.prises, c.nb_prises);
      }
      ASSERT_TRUE(joue) << de << "-" << vers;
    }
  }
  // A failed read is recorded as a test failure, and whatever was read is still returned.
  static std::string lire(const std::string& chemin) {
    std::string t;
    EXPECT_TRUE(lire_fichier(chemin, t)) << chemin;
    return t;
  }
  // Six full moves with captures on both sides: 28x19 14x23 and 32x21 16x27.
  const std::vector<std::pair<int, int>> partie_ = {{32, 28}, {19, 23}, {28, 19}, {14, 23}, {37, 32}, {10, 14},
                                                     {41, 37}, {17, 21}, {31, 26}, {21, 27}, {32, 21}, {16, 27}};
};

TEST_F(TextePdn, ExportWritesTheHeaderAndFullMovesUpToThePositionShown) {
  jouer_ligne(partie_);
  // The header is the two names joined by '-', followed by the result: 2 writes "  2-0", 1 writes
  // "  1-1" and 3 writes nothing. Full moves follow, four to a line, each line ending in CR LF.
  EXPECT_EQ(texte_partie("Anne", "Bruno", 2, demi_coup),
            "Anne-Bruno  2-0\r\nGrivolat144\r\n"
            " 1.32-28 19-23   2.28x19 14x23   3.37-32 10-14   4.41-37 17-21  \r\n"
            " 5.31-26 21-27   6.32x21 16x27  \r\n");
  // White to move at move 4 shown: three full moves; one white half-move: the header only.
  EXPECT_EQ(texte_partie("A%s", "B", 3, 6), "A%s-B \r\nGrivolat144\r\n"
                                             " 1.32-28 19-23   2.28x19 14x23   3.37-32 10-14  \r\n");
  // A single half-move completes no full move, so only the two header lines remain. The "A%s" case
  // shows that a name is copied as it is.
  EXPECT_EQ(texte_partie("A", "B", 1, 1), "A-B  1-1\r\nGrivolat144\r\n");
  // texte_analyse writes the first n lines, each with CR LF. An n past the end stops at the last
  // line, and 0 gives an empty text.
  EXPECT_EQ(texte_analyse({"a", "b", "c", "h1", "h2"}, 3), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(texte_analyse({"a"}, 4), "a\r\n");
  EXPECT_EQ(texte_analyse({"a"}, 0), "");
}

TEST_F(TextePdn, AnExportedGameReadsBackTheSame) {
  jouer_ligne(partie_);
  const std::string texte = texte_partie("Anne", "Bruno", 2, demi_coup);
  ASSERT_EQ(lister_parties_texte(texte), std::vector<std::string>{" 1:Anne"});
  const PartieTexte lu = lire_partie_texte(texte, 0);
  EXPECT_EQ(lu.blanc, "Anne");
  // Black's name is read up to the next '-', so the result digits become part of it.
  EXPECT_EQ(lu.noir, "Bruno  2") << "the black name runs to the next '-'";
  ASSERT_EQ(lu.depart.size(), partie_.size());
  for (size_t i = 0; i < partie_.size(); ++i) {
    EXPECT_EQ(lu.depart[i], partie_[i].first) << i;
    EXPECT_EQ(lu.arrivee[i], partie_[i].second) << i;
  }
  // The board after the twelfth half-move is copied before the replay overwrites the record, then
  // compared with it.
  const EntreePartie fin = Partie[12];
  int saute = 0;
  // The replay returns the number of half-moves played. -1 in saute means none was skipped, and
  // the window list gets one line for every two half-moves.
  EXPECT_EQ(rejouer_partie_texte(lu, &saute), 12);
  EXPECT_EQ(saute, -1);
  EXPECT_EQ(std::memcmp(fin.damier + 1, Partie[12].damier + 1, 50), 0);
  EXPECT_EQ(f.liste_partie.size(), 6u);
  EXPECT_EQ(std::string(nom_noir), "Bruno  2");
}

TEST_F(TextePdn, TheTextReaderFollowsTheByteRules) {
  const std::string deux = "Anne-Bruno  2-0\r\nGrivolat144\r\n 1.32-28 19-23  \r\n\r\n"
                           "Carl-Dora \r\nGrivolat144\r\n 1.33-28 18-23   2.28x19 14x23  \r\n";
  // Each game is found by its header, even after a blank line, and listed as its number and
  // white's name.
  EXPECT_EQ(lister_parties_texte(deux), (std::vector<std::string>{" 1:Anne", " 2:Carl"}));
  const PartieTexte second = lire_partie_texte(deux, 1);
  EXPECT_EQ(second.blanc, "Carl");
  EXPECT_EQ(second.depart, (std::vector<int>{33, 18, 28, 14}));
  EXPECT_EQ(second.arrivee, (std::vector<int>{28, 23, 19, 23}));
  // A one-digit square after the point and a space; glued to the point it is not recognised.
  EXPECT_EQ(lire_partie_texte("A-B\r\nx\r\n 1. 5-10 32-28\r\n", 0).depart.front(), 5);
  EXPECT_EQ(lire_partie_texte("A-B\r\nx\r\n 1. 5-10 32-28\r\n", 0).arrivee.front(), 10);
  // With "1.5" glued together the from-square reads as 0, meaning it was not recognised.
  EXPECT_EQ(lire_partie_texte("A-B\r\nx\r\n 1.5-10 32-28\r\n", 0).depart.front(), 0);
  // A capture with its landing squares written out.
  const PartieTexte prise = lire_partie_texte("A-B\r\nx\r\n 1.32x23x14 19-23\r\n", 0);
  EXPECT_EQ(prise.depart.front(), 32);
  EXPECT_EQ(prise.arrivee.front(), 14);
  // Garbage never reads past the buffer.
  for (const std::string& t : std::vector<std::string>{"", "-", "\r\r\r\r\r", "1.", "[", "[\n1. x", std::string(70000, '.')}) {
    lister_parties_texte(t);
    lire_partie_texte(t, 0);
    lire_partie_texte(t, 3);
  }
}

TEST_F(TextePdn, RealPdnFilesReadWithEveryMoveChecked) {
  struct Cas {
    const char* fichier;
    size_t partie;
    const char* blanc;
    const char* resultat;
    size_t demi_coups;
  };
  // An empty error means every move was matched to a legal move, and the half-move count covers
  // the whole game.
  for (const Cas& c : {Cas{"kurnik.pdn", 0, "timohway", "0-2", 126}, Cas{"kurnik.pdn", 1, "bouvier", "2-0", 117},
                       Cas{"nk2009.pdn", 0, "Derkx,B.", "2-0", 117}}) {
    const std::vector<JeuPdn> jeux = lire_pdn(lire(DOSSIER_PDN + c.fichier));
    ASSERT_GT(jeux.size(), c.partie) << c.fichier;
    const JeuPdn& j = jeux[c.partie];
    EXPECT_EQ(j.blanc, c.blanc);
    EXPECT_EQ(j.resultat, c.resultat);
    EXPECT_EQ(j.coups.size(), c.demi_coups) << c.fichier << ": " << j.erreur;
    EXPECT_TRUE(j.erreur.empty()) << j.erreur;
  }
  // The first game's FEN is refused, the second puts a white king on 15, and the third reads
  // without error.
  const std::vector<JeuPdn> fen = lire_pdn(lire(DOSSIER_PDN + "fen.pdn"));
  ASSERT_EQ(fen.size(), 3u);
  EXPECT_NE(fen[0].erreur.find("FEN"), std::string::npos);
  EXPECT_EQ(fen[1].depart.cases[15], DAME_BLANCHE);
  EXPECT_TRUE(fen[2].erreur.empty());
}

TEST_F(TextePdn, AnIllegalMoveStopsThatGameAndSaysWhere) {
  // Four games. In the first, the illegal 28-22 stops the reading after two moves, yet the result
  // is still taken. The second is refused for GameType 21. The third starts from a FEN with black
  // to move. The fourth follows a "*" without a blank line; its nested variations and the '!' are
  // skipped, leaving four main-line moves.
  const std::vector<JeuPdn> jeux = lire_pdn("[White \"A\"]\n1. 32-28 19-23 2. 28-22 {no} 14x23 2-0\n\n"
                                            "[GameType \"21\"]\n1. 11-15 *\n\n"
                                            "[FEN \"B:W28:B19\"]\n1... 19-23 2. 28x19 *\n"
                                            "1. 32-28 19-23 (2. 28x19 (2. 33-29) 14x23) 2. 28x19! 14x23 1-1");
  ASSERT_EQ(jeux.size(), 4u);
  EXPECT_EQ(jeux[0].coups.size(), 2u);
  EXPECT_EQ(jeux[0].erreur, "half-move 3 (28-22): not a legal move");
  EXPECT_EQ(jeux[0].resultat, "2-0");
  EXPECT_NE(jeux[1].erreur.find("GameType 21"), std::string::npos);
  EXPECT_TRUE(jeux[1].coups.empty());
  EXPECT_EQ(jeux[2].coups.size(), 2u) << jeux[2].erreur;
  EXPECT_EQ(jeux[3].coups.size(), 4u) << jeux[3].erreur;
  EXPECT_EQ(jeux[3].resultat, "1-1");
}

TEST_F(TextePdn, OurGamesGoToPdnAndBackTheSame) {
  jouer_ligne(partie_);
  JeuPdn jeu;
  std::string erreur;
  // The names hold a quote and the Latin-1 byte E9. The writer escapes the quote and writes é as
  // UTF-8, and reading back gives Latin-1 again.
  ASSERT_TRUE(jeu_depuis_partie("Anne \"A\"", "Bruno L\xE9on", 2, jeu, erreur)) << erreur;
  const std::string texte = ecrire_jeu_pdn(jeu);
  EXPECT_NE(texte.find("[White \"Anne \\\"A\\\"\"]\r\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find("[Black \"Bruno L\xC3\xA9on\"]\r\n"), std::string::npos) << "UTF-8 in the file";
  EXPECT_NE(texte.find("[Result \"2-0\"]\r\n[GameType \"20\"]\r\n\r\n1. 32-28 19-23 2. 28x19 14x23"), std::string::npos)
      << texte;
  EXPECT_NE(texte.find("6. 32x21 16x27 2-0\r\n"), std::string::npos) << texte;
  EXPECT_TRUE(est_pdn(texte));
  // est_pdn tells a PDN text from the plain game text.
  EXPECT_FALSE(est_pdn(texte_partie("Anne", "Bruno", 2, 12)));
  const std::vector<JeuPdn> relu = lire_pdn(texte);
  ASSERT_EQ(relu.size(), 1u);
  EXPECT_EQ(relu[0].blanc, "Anne \"A\"");
  EXPECT_EQ(relu[0].noir, "Bruno L\xE9on");
  // A Latin-1 file reads as it is.
  EXPECT_EQ(lire_pdn("[Black \"L\xE9on\"] 1. 32-28 *")[0].noir, "L\xE9on");
  ASSERT_EQ(relu[0].coups.size(), jeu.coups.size()) << relu[0].erreur;
  for (size_t i = 0; i < jeu.coups.size(); ++i) EXPECT_EQ(relu[0].coups[i].vers, jeu.coups[i].vers);
  // Loaded as a new game, it gives the record back.
  const EntreePartie fin = Partie[12];
  // remplir starts a new game, so the loaded game replaces it rather than extending it.
  remplir();
  charger_jeu_pdn(relu[0]);
  EXPECT_EQ(nb_demi_coups, 12);
  EXPECT_EQ(resultat, 2);
  EXPECT_EQ(std::memcmp(fin.damier + 1, Partie[12].damier + 1, 50), 0);
  // Two captures of the king go from 30 to 49 over different men: the path is written out.
  JeuPdn ambigu;
  std::string e;
  ASSERT_TRUE(lire_fen("W:WK30:B17,7,27,13,43", ambigu.depart, e));
  const std::vector<Coup> legaux = coups_legaux_position(ambigu.depart);
  for (const Coup& c : legaux) {
    if (c.vers != 49) continue;
    ambigu.coups = {c};
    const std::string t = ecrire_jeu_pdn(ambigu);
    EXPECT_EQ(t.find("1. 30x49 "), std::string::npos) << t;
    const std::vector<JeuPdn> r = lire_pdn(t);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].coups.size(), 1u) << t << r[0].erreur;
    EXPECT_EQ(std::set<int>(r[0].coups[0].prises, r[0].coups[0].prises + 4), std::set<int>(c.prises, c.prises + 4));
  }
  // Written as bare "30x49", the move cannot be resolved and the reader says so.
  EXPECT_NE(lire_pdn("[FEN \"W:WK30:B17,7,27,13,43\"] 1. 30x49 *")[0].erreur.find("ambiguous"), std::string::npos);
}

TEST_F(TextePdn, TheCommandLineReadsAndWritesPdn) {
  SortieCli s = lancer_cli("pdn " + DOSSIER_PDN + "kurnik.pdn");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("1: timohway - bouvier, 0-2, 126 half-moves\n"), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte), "2 games read, 0 with an error");
  // The process id keeps parallel runs in separate folders.
  const fs::path dossier = fs::temp_directory_path() / ("velunor_pdn_" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  // Binary mode keeps the CR LF bytes exactly as written.
  std::ofstream((dossier / "t.txt").string(), std::ios::binary)
      << "A-B \r\nGrivolat144\r\n 1.32-28 19-23   2.28-22 14-19  \r\n";
  s = lancer_cli("pdn " + (dossier / "t.txt").string());
  // A game text with an illegal move names the half-move it skipped and counts as a game with an
  // error.
  EXPECT_NE(s.texte.find("1: A - B , 2 half-moves, skipped half-move 3 (28-22)"), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte), "1 games read, 1 with an error");
  s = lancer_cli("pdn " + (dossier / "absent.pdn").string());
  EXPECT_EQ(s.statut, 2);
  fs::remove_all(dossier);
}

// The extension is matched without regard to case. .damt companions and other files are left out,
// so six files give three problems in name order. An empty folder gives "".
TEST(Problemes, TheListingWrapsAroundAndSkipsCompanionTexts) {
  const fs::path d = fs::temp_directory_path() / ("velunor_problemes_" + std::to_string(::getpid()));
  fs::create_directories(d);
  EXPECT_EQ(probleme_suivant((d / "a.dam").string()), "");
  for (const char* nom : {"b.dam", "a.DAM", "a.DAMT", "c.dam", "b.damt", "notes.txt"}) std::ofstream((d / nom).string()) << "x";
  const std::vector<std::string> liste = lister_problemes(d.string());
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(probleme_suivant((d / "a.DAM").string()), (d / "b.dam").string());
  EXPECT_EQ(probleme_suivant((d / "c.dam").string()), (d / "a.DAM").string()) << "after the last, the first";
  EXPECT_EQ(texte_compagnon((d / "a.DAM").string()), (d / "a.DAMT").string());
  // The companion name appends 't' and keeps the case of the extension, and it is returned even if
  // no such file exists.
  EXPECT_EQ(texte_compagnon((d / "c.dam").string()), (d / "c.damt").string()) << "a missing text keeps its name";
  fs::remove(d / "a.DAM");
  fs::remove(d / "b.dam");
  EXPECT_EQ(probleme_suivant((d / "c.dam").string()), (d / "c.dam").string()) << "alone, it comes back";
  fs::remove_all(d);
}

TEST(Impression, GameLinesAreDoubleSpacedAndPaged) {
  std::vector<std::string> liste;
  for (int i = 1; i <= 70; ++i) liste.push_back(std::string(1, 'm').append(std::to_string(i)));
  // Six moves fit in a line of width 140, so 70 moves take 12 lines, the last holding m67 to m70.
  const std::vector<std::string> lignes = lignes_imprimees_partie(liste, 140);
  ASSERT_EQ(lignes.size(), 12u);
  EXPECT_EQ(lignes[0], "m1 m2  m3  m4  m5  m6  ");
  EXPECT_EQ(lignes[11], "m67 m68  m69  m70  ");
  EXPECT_EQ(lignes_imprimees_partie(liste, 13).size(), 1u);
  EXPECT_EQ(lignes_imprimees_partie(liste, 1).size(), 0u);
  // L = 20: lines 0-9 on the even slots of page 1, line 10 opens page 2.
  const int h = 50;
  // A height of 20h+7 gives 20 slots of h. Game lines take every other slot from y = h+150, so
  // line j sits at 2jh+h+150, with ten lines per page.
  const auto placees = placer_lignes_partie(lignes, 20 * h + 7, h);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(placees[j].page, 0);
    EXPECT_EQ(placees[j].y, 2 * j * h + h + 150);
  }
  EXPECT_EQ(placees[10].page, 1);
  EXPECT_EQ(placees[10].y, h + 150);
  // An odd L drops its last slot, so the lines keep their order.
  const auto impair = placer_lignes_partie(lignes, 5 * h, h);
  EXPECT_EQ(impair[1].page, 0);
  EXPECT_EQ(impair[2].page, 1);
  // Analysis lines: one slot each.
  const auto analyse = placer_lignes_analyse(liste, 30 * h, h);
  EXPECT_EQ(analyse[29].page, 0);
  EXPECT_EQ(analyse[29].y, 29 * h + h + 150);
  EXPECT_EQ(analyse[30].page, 1);
  EXPECT_EQ(analyse[69].page, 2);
}

}  // namespace
