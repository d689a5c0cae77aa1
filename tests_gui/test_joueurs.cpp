// The new-game pages, the players menu and rated matches, through the window.
#include <QLineEdit>
#include <QListWidget>

#include "board/fichiers.h"
#include "board/joueurs.h"
#include "outils_gui.h"

namespace {

// Writes one data file next to the program and fails the current test at once if the write reports
// an error, printing the message the call filled in.
void ecrire(const char* nom, const std::string& contenu) {
  std::string erreur;
  ASSERT_TRUE(ecrire_fichier(chemin_programme(nom), contenu, erreur)) << erreur;
}

// Reads a data file back as raw bytes. The result of lire_fichier is not checked, so a failed read
// only shows up as a mismatch in the caller's comparison.
std::string lire(const char* nom) {
  std::string contenu;
  lire_fichier(chemin_programme(nom), contenu);
  return contenu;
}

// A window with these players files, and no previous match.
struct PartieJoueurs : PartieGui {
  // The base window already exists when these files are written, so they are read only when a page
  // that lists players opens. Setting both indices to 0 makes the next match behave as the first
  // one since start-up.
  PartieJoueurs(const std::string& noms, const std::string& points) {
    ecrire("joueurs.dat", noms);
    ecrire("points.dat", points);
    indice_blanc = indice_noir = 0;
  }
  // Returns the texts of a list's rows in display order, so that whole lists can be compared at
  // once.
  std::vector<std::string> lignes(QListWidget* l) const {
    std::vector<std::string> r;
    for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
    return r;
  }
  // Opens the new-game dialog and turns to its second tab, the rated-match page, which the Match
  // tests start from.
  void ouvrir_match() {
    declencher("Nouveau2");
    f->Nouvelle_partie->setCurrentIndex(1);
  }
};

using V = std::vector<std::string>;

}  // namespace

TEST(NouvellePartie, LesTroisPagesEtLeursListes) {
  // Both files use CRLF line ends. The third points line is not a number and must still be listed
  // exactly as it stands.
  PartieJoueurs g("Grivolat\r\nAnne\r\nBruno\r\n", "2050\r\n1700\r\nabc\r\n");
  g.declencher("Nouveau2");
  ASSERT_TRUE(g.f->Nouvelle_partie->isVisible());
  ASSERT_EQ(g.f->Nouvelle_partie->count(), 3);
  EXPECT_EQ(g.f->Nouvelle_partie->tabText(0).toStdString(), "Entrainement");
  EXPECT_EQ(g.f->Nouvelle_partie->tabText(1).toStdString(), "Match ");
  EXPECT_EQ(g.f->Nouvelle_partie->tabText(2).toStdString(), "Humain contre humain");
  // The four name lists and the three points lists are all filled from the same two files, one row
  // per line, in file order.
  for (QListWidget* l : {g.f->ListBox8, g.f->ListBox9, g.f->ListBox10, g.f->ListBox11})
    EXPECT_EQ(g.lignes(l), (V{"Grivolat", "Anne", "Bruno"})) << l->objectName().toStdString();
  for (QListWidget* l : {g.f->ListBox12, g.f->ListBox13, g.f->ListBox14})
    EXPECT_EQ(g.lignes(l), (V{"2050", "1700", "abc"})) << l->objectName().toStdString();
  EXPECT_EQ(g.f->Joueur0->text().toStdString(), "Mister X");
  EXPECT_EQ(g.f->Joueur1->text().toStdString(), "Mister X");
  EXPECT_TRUE(g.f->Grivolat_noir->isChecked());
  EXPECT_TRUE(g.f->Grivolat_noir1->isChecked());
  // Clicking a player copies the name into the page's field.
  const struct { QListWidget* liste; QLineEdit* champ; } paires[] = {
      {g.f->ListBox8, g.f->Joueur0}, {g.f->ListBox9, g.f->Joueur1}, {g.f->ListBox10, g.f->Joueur2}, {g.f->ListBox11, g.f->Joueur3}};
  // Row 2 is "Bruno" in every list, so each page's field must show that name after the selection.
  for (const auto& p : paires) {
    p.liste->setCurrentRow(2);
    EXPECT_EQ(p.champ->text().toStdString(), "Bruno") << p.liste->objectName().toStdString();
  }
  // BitBtn18 closes the dialog.
  QTest::mouseClick(g.f->BitBtn18, Qt::LeftButton);
  EXPECT_FALSE(g.f->Nouvelle_partie->isVisible());
}

TEST(NouvellePartie, SansFichiersLesPagesOuvrentAvecLeProgramme) {
  // Deleting both files after the window exists but before the page opens tests the missing-file
  // case. The lists then hold only the program's own line, Grivolat at 2050.
  PartieJoueurs g("", "");
  std::remove(chemin_programme("joueurs.dat").c_str());
  std::remove(chemin_programme("points.dat").c_str());
  g.declencher("Nouveau2");
  EXPECT_TRUE(g.f->Nouvelle_partie->isVisible());
  EXPECT_EQ(g.lignes(g.f->ListBox9), V{"Grivolat"});
  EXPECT_EQ(g.lignes(g.f->ListBox14), V{"2050"});
  // A new player writes both files again, aligned.
  g.declencher("Match21");
  g.f->Joueur->setText("Dupont");
  // Adding a player rewrites both files from the listed rows. The program's line is written first
  // and the new name follows with the default rating of 1800.
  QTest::mouseClick(g.f->BitBtn22, Qt::LeftButton);
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\nDupont\r\n");
  EXPECT_EQ(lire("points.dat"), "2050\r\n1800\r\n");
}

TEST(Joueurs, NouveauJoueur) {
  PartieJoueurs g("Grivolat\r\n", "2050\r\n");
  g.declencher("Match21");
  ASSERT_TRUE(g.f->Nouveau_joueur->isVisible());
  EXPECT_TRUE(g.f->K1800->isChecked());
  EXPECT_EQ(g.lignes(g.f->ListBox9), V{"Grivolat"});
  QTest::mouseClick(g.f->BitBtn22, Qt::LeftButton);  // no name: nothing happens
  EXPECT_TRUE(g.f->Nouveau_joueur->isVisible());
  g.f->Joueur->setText("Dupont");
  QTest::mouseClick(g.f->BitBtn22, Qt::LeftButton);
  EXPECT_FALSE(g.f->Nouveau_joueur->isVisible());
  // A successful add closes the dialog and clears the name, so the next add starts with an empty
  // field.
  EXPECT_TRUE(g.f->Joueur->text().isEmpty());
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\nDupont\r\n");
  EXPECT_EQ(lire("points.dat"), "2050\r\n1800\r\n");
  g.declencher("Match21");
  g.f->K1600->setChecked(true);
  g.f->Joueur->setText("Zoé");
  QTest::mouseClick(g.f->BitBtn22, Qt::LeftButton);
  // The accented letter is stored as one byte, not as UTF-8. The new rating follows the chosen
  // radio button, 1600 here.
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\nDupont\r\nZo\xe9\r\n");
  EXPECT_EQ(lire("points.dat"), "2050\r\n1800\r\n1600\r\n");
  g.declencher("Match21");
  // BitBtn23 closes the dialog.
  QTest::mouseClick(g.f->BitBtn23, Qt::LeftButton);
  EXPECT_FALSE(g.f->Nouveau_joueur->isVisible());
}

TEST(Joueurs, EffacerUnJoueur) {
  PartieJoueurs g("Grivolat\r\nAnne\r\nBruno\r\n", "2050\r\n1700\r\n1650\r\n");
  g.declencher("Effacerunjoueur1");
  ASSERT_TRUE(g.f->Efface_j->isVisible());
  EXPECT_EQ(g.lignes(g.f->ListBox15), (V{"Grivolat", "Anne", "Bruno"}));
  g.f->ListBox15->setCurrentRow(0);
  QTest::mouseClick(g.f->BitBtn20, Qt::LeftButton);  // the program's line is kept
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\nAnne\r\nBruno\r\n");
  // Selecting a row copies its name into the confirm field. Deleting then removes that line from
  // both files at the same index, so 1700 goes with Anne and the ratings stay aligned with the
  // names.
  g.f->ListBox15->setCurrentRow(1);
  EXPECT_EQ(g.f->joueur_efface->text().toStdString(), "Anne");
  QTest::mouseClick(g.f->BitBtn20, Qt::LeftButton);
  EXPECT_FALSE(g.f->Efface_j->isVisible());
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\nBruno\r\n");
  EXPECT_EQ(lire("points.dat"), "2050\r\n1650\r\n");
}

TEST(Joueurs, ChangerLesNoms) {
  PartieJoueurs g("Grivolat\r\n", "2050\r\n");
  // The names dialog opens with white as "Inconnu" and black as the program's name.
  g.declencher("Changerlesnoms1");
  ASSERT_TRUE(g.f->Joueurs->isVisible());
  EXPECT_EQ(g.f->Edit2->text().toStdString(), "Inconnu");
  EXPECT_EQ(g.f->Edit3->text().toStdString(), "Grivolat");
  g.f->Edit2->setText("Alice");
  // The black name is cut to its first 19 characters: "Un nom bien plus lo" is 19 characters long.
  g.f->Edit3->setText("Un nom bien plus long que dix-neuf lettres");
  QTest::mouseClick(g.f->OKjoueur, Qt::LeftButton);
  EXPECT_FALSE(g.f->Joueurs->isVisible());
  EXPECT_EQ(g.f->Nom_blanc->text().toStdString(), "Alice");
  EXPECT_EQ(std::string(nom_noir), "Un nom bien plus lo");
  // The white name also goes into the current half-move's record. The players file is left
  // untouched, so renaming a side never adds a player.
  EXPECT_EQ(std::string(Partie[demi_coup].nom_blanc), "Alice");
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\n");
  g.declencher("Changerlesnoms1");
  g.f->Edit2->setText("Bob");
  // Cancel keeps the names set by the previous OK.
  QTest::mouseClick(g.f->Cancel_joueurs, Qt::LeftButton);
  EXPECT_EQ(std::string(nom_blanc), "Alice");
}

TEST(Match, UnMatchGagneEcritLesNouvellesCotes) {
  PartieJoueurs g("Grivolat\r\nAnne\r\n", "2050\r\n1700\r\n");
  g.ouvrir_match();
  // The computer is on black by default, so the human takes white. Selecting row 1 puts Anne in
  // the field and her line index in indice_blanc.
  g.f->ListBox9->setCurrentRow(1);
  EXPECT_EQ(g.f->Joueur1->text().toStdString(), "Anne");
  QTest::mouseClick(g.f->BitBtn16, Qt::LeftButton);
  g.calme();
  EXPECT_FALSE(g.f->Nouvelle_partie->isVisible());
  EXPECT_EQ(etat_match, 1);
  EXPECT_EQ(indice_blanc, 1);
  EXPECT_EQ(indice_noir, 0);
  EXPECT_EQ(cote_blanc, 1700);
  EXPECT_EQ(cote_noir, 2050);
  EXPECT_FALSE(g.f->coche("Arretrflexionparclicsouris1"));
  EXPECT_FALSE(g.f->action("Arretrflexionparclicsouris1")->isEnabled());
  EXPECT_EQ(g.f->Nom_blanc->text().toStdString(), "Anne");
  EXPECT_EQ(g.f->Panel11->text().toStdString(), "Match");
  // White wins at once: 35-30 leaves black without a move.
  g.poser_position("W:W34,35:B25");
  g.cliquer(35);
  // The second click is sent only while a piece is still held, so the test holds whether one click
  // or two complete the move.
  if (piece_en_main) g.cliquer(30);
  g.calme();
  EXPECT_EQ(resultat, 2);
  // Once the result is in, the match moves to state 5.
  EXPECT_EQ(etat_match, 5);
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Anne gagne");
  // d = 350*2050/1700/20 = 21, 25, 30, +5.
  EXPECT_EQ(g.f->Resultat_blanc->text().toStdString(), "Anne passe de 1700 à 1735");
  EXPECT_EQ(g.f->Resultat_noir->text().toStdString(), "Grivolat passe de 2050 à 2015");
  EXPECT_EQ(lire("points.dat"), "2015\r\n1735\r\n");
  EXPECT_EQ(lire("joueurs.dat"), "Grivolat\r\nAnne\r\n");
  // etat_match is a global, and clearing it keeps later tests from starting inside a match.
  etat_match = 0;
}

TEST(Match, LOrdinateurBlancOuvreLeMatch) {
  PartieJoueurs g("Grivolat\r\nAnne\r\n", "2050\r\n1700\r\n");
  g.ouvrir_match();
  g.f->ListBox9->setCurrentRow(1);
  g.f->Grivolat_blanc1->setChecked(true);
  QTest::mouseClick(g.f->BitBtn16, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(etat_match, 1);  // swapping the sides does not end this match
  EXPECT_EQ(ordinateur_noir, 0);
  EXPECT_EQ(demi_coup, 1);
  EXPECT_EQ(indice_blanc, 0);
  EXPECT_EQ(indice_noir, 1);
  EXPECT_EQ(cote_blanc, 2050);
  EXPECT_EQ(cote_noir, 1700);
  EXPECT_EQ(std::string(nom_noir), "Anne");
  // Abandon1 resigns for the human.
  QTest::mouseClick(g.f->Abandon1, Qt::LeftButton);
  g.calme();
  // A resignation is the computer's win: d = 350*1700/2050/20 = 14, 11, 9, +5.
  EXPECT_EQ(lire("points.dat"), "2064\r\n1686\r\n");
  etat_match = 0;
}

TEST(Match, PremierMatchInconnuEtRamenerGrivolat) {
  // Grivolat's line holds 1990 here instead of 2050, so a rating read from the file can be told
  // apart from the reset value.
  PartieJoueurs g("Grivolat\r\nAnne\r\n", "1990\r\n1700\r\n");
  // Nothing selected, the first match since start-up: line 0 for the human too.
  g.ouvrir_match();
  QTest::mouseClick(g.f->BitBtn16, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(indice_blanc, 0);
  EXPECT_EQ(indice_noir, 0);
  EXPECT_EQ(cote_blanc, 1990);
  etat_match = 0;
  // "Inconnu" starts at 1500 whatever the line.
  g.ouvrir_match();
  g.f->ListBox9->setCurrentRow(1);
  // The name "Inconnu" overrides the row's rating. indice_blanc still follows row 1, but the
  // rating is 1500 instead of 1700.
  g.f->Joueur1->setText("Inconnu");
  QTest::mouseClick(g.f->BitBtn16, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(indice_blanc, 1);
  EXPECT_EQ(cote_blanc, 1500);
  etat_match = 0;
  // The reset shows in the lists but is not written; an empty name starts nothing.
  g.ouvrir_match();
  // RamenerGrivolat sets the program's row back to 2050 in the list and empties the human's name
  // field.
  QTest::mouseClick(g.f->RamenerGrivolat, Qt::LeftButton);
  EXPECT_EQ(g.f->ListBox14->item(0)->text().toStdString(), "2050");
  EXPECT_TRUE(g.f->Joueur1->text().isEmpty());
  // With an empty name, the start button leaves the dialog open. points.dat still holds 1990, so
  // the reset was only shown and never saved.
  QTest::mouseClick(g.f->BitBtn16, Qt::LeftButton);
  g.calme();
  EXPECT_TRUE(g.f->Nouvelle_partie->isVisible());
  EXPECT_EQ(lire("points.dat"), "1990\r\n1700\r\n");
}

TEST(NouvellePartie, DeuxHumainsSansLaLigneDuProgramme) {
  PartieJoueurs g("Grivolat\r\nAnne\r\nBruno\r\n", "2050\r\n1700\r\n1650\r\n");
  g.declencher("Nouveau2");
  g.f->Nouvelle_partie->setCurrentIndex(2);
  // Row 0 is the program's line. Choosing it for a human side blocks the start, and the dialog
  // stays open.
  g.f->ListBox10->setCurrentRow(0);
  g.f->ListBox11->setCurrentRow(2);
  QTest::mouseClick(g.f->BitBtn17, Qt::LeftButton);
  g.calme();
  EXPECT_TRUE(g.f->Nouvelle_partie->isVisible());
  // Switching white to Anne lets the game start against Bruno with neither side played by the
  // computer.
  g.f->ListBox10->setCurrentRow(1);
  QTest::mouseClick(g.f->BitBtn17, Qt::LeftButton);
  g.calme();
  EXPECT_FALSE(g.f->Nouvelle_partie->isVisible());
  EXPECT_EQ(std::string(nom_blanc), "Anne");
  EXPECT_EQ(std::string(nom_noir), "Bruno");
  EXPECT_EQ(contre_ordinateur, 0);
  g.declencher("Humaincontrehumain1");
}
