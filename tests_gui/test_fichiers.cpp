// Games on disk through the real menus: saving and opening, the last game at
// quit and start, the problem collection, text and PDN files, printing to PDF.
#include <QPlainTextEdit>
#include <QPrinter>
#include <filesystem>
#include <fstream>

#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/pdn.h"
#include "board/problemes.h"
#include "board/texte.h"
#include "outils_gui.h"

namespace fs = std::filesystem;

namespace {

// Clicks the starting square, then the destination only if a piece is now held: a capture with a
// single path is played on the first click, and a blocked piece is never picked up, so the second
// click would be a stray one.
void jouer(PartieGui& g, int de, int vers) {
  g.cliquer(de);
  if (piece_en_main) g.cliquer(vers);
}

// Answers every file dialog with this path, and counts the questions.
struct Reponse {
  // An empty `chemin` is how a cancelled dialog is answered; the cancel case in the failure test
  // relies on it.
  explicit Reponse(const std::string& c) : chemin(QString::fromStdString(c)) {}
  QString chemin;
  int questions = 0;
  DemandeFichier derniere;
  void installer(TForm1& f) {
    // The lambda keeps `this`, so the Reponse must outlive every dialog the window asks for. Each
    // question bumps the count and keeps the request, so tests can check its save flag, suffix and
    // folder.
    f.demander_fichier = [this](const DemandeFichier& d) {
      ++questions;
      derniere = d;
      return chemin;
    };
  }
};

fs::path dossier_essai(const char* nom) {
  // The process id in the name keeps concurrent test runs from sharing a folder.
  // `create_directories` does not fail when the folder already exists.
  const fs::path d = fs::temp_directory_path() / (std::string(nom) + "_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

std::vector<std::string> lignes(const PartieGui& g) {
  // Snapshot of every row of the move list, compared whole before and after a reload.
  std::vector<std::string> r;
  for (int i = 0; i < g.f->ListBox1->count(); ++i) r.push_back(g.ligne(i));
  return r;
}

}  // namespace

TEST(Fichiers, SauverPuisOuvrirRendLaPartie) {
  const fs::path d = dossier_essai("velunor_sauver");
  PartieGui g;
  Reponse r((d / "partie.dam").string());
  r.installer(*g.f);
  jouer(g, 32, 28);
  jouer(g, 31, 27);
  // Each human move gets the computer's answer, so two moves give four half-moves.
  ASSERT_EQ(demi_coup, 4);
  const std::vector<std::string> avant = lignes(g);
  const std::string blanc = g.f->Nom_blanc->text().toStdString();
  g.declencher("Sauver1");
  g.calme();
  ASSERT_EQ(r.questions, 1);
  EXPECT_TRUE(r.derniere.sauver);
  EXPECT_EQ(r.derniere.suffixe, "dam");
  EXPECT_EQ(fs::path(r.derniere.dossier.toStdString()).filename(), "Sauve");
  // The saved file must have exactly the fixed game-file size.
  ASSERT_EQ(fs::file_size(d / "partie.dam"), TAILLE_FICHIER_PARTIE);

  // The level and an extra move are changed after saving, so the reopen must undo both: back to 4
  // half-moves and back to the saved level.
  g.declencher("Niveau03");
  jouer(g, 37, 32);
  ASSERT_EQ(demi_coup, 6);
  g.declencher("Ouvrir1");
  g.calme();
  EXPECT_EQ(demi_coup, 4);
  EXPECT_EQ(nb_demi_coups, 4);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(lignes(g), avant);
  EXPECT_EQ(g.f->Nom_blanc->text().toStdString(), blanc);
  EXPECT_TRUE(g.f->coche("Niveau01")) << "the level of the file comes back";
  EXPECT_FALSE(g.f->coche("Niveau03"));
  // Squares 1 to 50 only; index 0 of the board arrays is not compared.
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[4].damier + 1, 50), 0);
  // The game goes on from there.
  jouer(g, 37, 32);
  EXPECT_EQ(demi_coup, 6);
  fs::remove_all(d);
}

TEST(Fichiers, UnEchecLeDitEtGardeLaPartie) {
  const fs::path d = dossier_essai("velunor_echec");
  PartieGui g;
  jouer(g, 32, 28);
  // The folder "absent" is never created, so the save cannot succeed.
  Reponse r((d / "absent" / "x.dam").string());
  r.installer(*g.f);
  g.declencher("Sauver1");
  g.calme();
  EXPECT_NE(g.f->dernier_message.find("n'a pas pu"), std::string::npos) << g.f->dernier_message;
  EXPECT_EQ(demi_coup, 2);
  // A damaged file is refused and the game in memory stays.
  std::ofstream((d / "abime.dam").string(), std::ios::binary) << std::string(27542, '\x07');
  r.chemin = QString::fromStdString((d / "abime.dam").string());
  g.f->dernier_message.clear();
  g.declencher("Ouvrir1");
  g.calme();
  EXPECT_EQ(g.f->dernier_message, "Impossible d'ouvrir ce fichier");
  EXPECT_EQ(demi_coup, 2);
  // Still one row: the human's 32-28 and the computer's answer.
  EXPECT_EQ(g.f->ListBox1->count(), 1);
  // Cancelling changes nothing.
  r.chemin.clear();
  g.declencher("Ouvrir1");
  g.calme();
  EXPECT_EQ(demi_coup, 2);
  fs::remove_all(d);
}

TEST(Fichiers, LaDernierePartieRevientAuDemarrage) {
  const std::string last50 = chemin_programme("last50.dam");
  fs::remove(last50);
  std::vector<std::string> avant;
  {
    // The inner scope destroys this first window before the second one reads the last game back.
    PartieGui g(true, "SpeedButton7");
    g.declencher("Niveau02");
    g.f->Nbminutes->setText("7");
    jouer(g, 33, 28);
    avant = lignes(g);
    // Quitting writes last50.dam. `calme(500)` lets the quit finish, and clearing `quitter_boucle`
    // keeps the next window's loop from quitting at once.
    g.f->quitter();
    g.calme(500);
    quitter_boucle = 0;
  }
  ASSERT_TRUE(fs::exists(last50));
  // Called before building a fresh window, as in the start-up file test.
  remplir();
  PartieGui g(false, "SpeedButton7", true);
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(lignes(g), avant);
  EXPECT_TRUE(g.f->coche("Niveau02"));
  EXPECT_EQ(g.f->Nbminutes->text(), "7");
  fs::remove(last50);
}

TEST(Fichiers, LesProblemesSeSuiventEtMontrentLeurTexte) {
  const std::vector<std::string> fichiers = lister_problemes(chemin_programme("Problemes"));
  // The loop below needs many files, and the first of them is the one opened.
  ASSERT_GE(fichiers.size(), 40u) << "the collection is built into Problemes";
  PartieGui g;
  Reponse r(fichiers.front());
  r.installer(*g.f);
  g.declencher("Problmes1");
  g.calme();
  EXPECT_EQ(fs::path(r.derniere.dossier.toStdString()).filename(), "Problemes");
  EXPECT_TRUE(g.f->Panel13->isVisible());
  EXPECT_TRUE(g.f->Panel14->isVisible());
  ASSERT_NE(g.f->fenetre_texte(), nullptr);
  EXPECT_TRUE(g.f->fenetre_texte()->isVisible());
  EXPECT_TRUE(g.f->fenetre_texte()->zone()->toPlainText().contains(u("Leçon 1")));
  EXPECT_TRUE(g.f->fenetre_texte()->zone()->toPlainText().contains(u("Lesson 1")));
  // The loaded problem's squares 1 to 50, used to check that every later reload gives them back.
  const std::vector<uint8_t> depart(damier_sauve + 1, damier_sauve + 51);

  // "Suivant ->" walks the folder and wraps to the first after the last.
  for (size_t i = 1; i <= fichiers.size(); ++i) {
    // Click i shows file `i % size`, so the last click wraps round to the first file. Its text is
    // expected at the data path with "t" appended.
    g.f->Panel13->sur_clic();
    g.calme();
    EXPECT_EQ(g.f->fenetre_texte()->chemin().toStdString(), fichiers[i % fichiers.size()] + "t");
  }
  EXPECT_EQ(std::vector<uint8_t>(damier_sauve + 1, damier_sauve + 51), depart);

  // "Revoir coup" after a move gives the problem back.
  const int n = lister_coups(trait);
  ASSERT_GT(n, 0);
  const Coup c = liste(1)[0];
  jouer(g, c.de, c.vers);
  EXPECT_GT(demi_coup, 0);
  g.f->Panel14->sur_clic();
  g.calme();
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(std::vector<uint8_t>(damier_sauve + 1, damier_sauve + 51), depart);
  // "Nouveau" hides the panels.
  g.declencher("Nouveau2");
  g.calme();
  EXPECT_FALSE(g.f->Panel13->isVisible());
}

TEST(Fichiers, UnTexteAbsentEstDitEtLaPositionSeCharge) {
  const fs::path d = dossier_essai("velunor_sans_texte");
  const std::vector<std::string> liste = lister_problemes(chemin_programme("Problemes"));
  ASSERT_FALSE(liste.empty());
  // Copied alone, without its text file, so the text window must report it missing and disable the
  // editor button.
  fs::copy_file(liste.back(), d / "seul.dam");
  PartieGui g;
  Reponse r((d / "seul.dam").string());
  r.installer(*g.f);
  g.declencher("Problmes1");
  g.calme();
  EXPECT_TRUE(g.f->fenetre_texte()->zone()->toPlainText().contains(u("introuvable")));
  EXPECT_FALSE(g.f->findChild<QPushButton*>("OuvrirEditeur")->isEnabled());
  const std::vector<uint8_t> position(Partie[0].damier + 1, Partie[0].damier + 51);
  // Alone in its folder, "Suivant ->" reloads it.
  g.f->Panel13->sur_clic();
  g.calme();
  EXPECT_EQ(std::vector<uint8_t>(damier_sauve + 1, damier_sauve + 51), position);
  fs::remove_all(d);
}

TEST(Fichiers, TexteEtPdnSontExportesEtRelus) {
  const fs::path d = dossier_essai("velunor_texte");
  PartieGui g;
  jouer(g, 32, 28);
  jouer(g, 31, 27);
  jouer(g, 37, 32);
  const std::vector<std::string> avant = lignes(g);
  // Start plus the six half-moves, kept to compare each position after rereading.
  const std::vector<EntreePartie> record(Partie, Partie + 7);
  Reponse r((d / "partie.txt").string());
  r.installer(*g.f);
  g.declencher("Crerunfichiertexte1");
  g.calme();
  std::string texte;
  ASSERT_TRUE(lire_fichier((d / "partie.txt").string(), texte));
  // `rfind(..., 0) == 0` checks that the text begins with the header lines and the first move
  // number.
  EXPECT_EQ(texte.rfind("Inconnu-Grivolat \r\nGrivolat144\r\n 1.", 0), 0u) << texte;
  r.chemin = QString::fromStdString((d / "partie.pdn").string());
  g.declencher("ExporterPDN1");
  g.calme();
  std::string pdn;
  ASSERT_TRUE(lire_fichier((d / "partie.pdn").string(), pdn));
  EXPECT_NE(pdn.find("[GameType \"20\"]"), std::string::npos);

  for (const char* fichier : {"partie.txt", "partie.pdn"}) {
    // Each format is reread into a fresh game. `demi_coup` must be 0 first, so the reload itself
    // must bring back all six half-moves.
    g.declencher("Nouveau2");
    g.calme();
    QTest::mouseClick(g.f->BitBtn15, Qt::LeftButton);
    g.calme();
    ASSERT_EQ(demi_coup, 0);
    r.chemin = QString::fromStdString((d / fichier).string());
    g.declencher("Ouvrirunfichiertexte1");
    g.calme();
    EXPECT_EQ(nb_demi_coups, 6) << fichier;
    EXPECT_EQ(lignes(g), avant) << fichier;
    // Every position after each half-move must match the recorded game, not just the final one.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(std::memcmp(record[k].damier + 1, Partie[k].damier + 1, 50), 0) << fichier;
    EXPECT_EQ(std::string(nom_blanc), "Inconnu") << fichier;
  }
  fs::remove_all(d);
}

TEST(Fichiers, UnFichierDeDeuxPartiesLesListe) {
  const fs::path d = dossier_essai("velunor_liste");
  // Each file holds two games, so opening it shows the choice list instead of loading directly.
  for (const auto& [nom, contenu] :
       {std::pair{"deux.txt", std::string("Anne-Bruno  2-0\r\nGrivolat144\r\n 1.32-28 19-23  \r\n\r\n"
                                          "Carl-Dora \r\nGrivolat144\r\n 1.32-28 19-23   2.28x19 14x23  \r\n")},
        {"deux.pdn", std::string("[White \"Anne\"]\n[Black \"Bruno\"]\n1. 32-28 19-23 2-0\n\n"
                                 "[White \"Carl\"]\n[Black \"Dora\"]\n1. 32-28 19-23 2. 28x19 14x23 *\n")}}) {
    std::ofstream((d / nom).string(), std::ios::binary) << contenu;
    PartieGui g;
    Reponse r((d / nom).string());
    r.installer(*g.f);
    g.declencher("Ouvrirunfichiertexte1");
    g.calme();
    ASSERT_TRUE(g.f->Panel2->isVisible()) << nom;
    ASSERT_EQ(g.f->ListBox16->count(), 2) << nom;
    EXPECT_TRUE(g.f->ListBox16->item(1)->text().startsWith(" 2:Carl")) << nom;
    // Cancel reads nothing; OK reads the selected game.
    QTest::mouseClick(g.f->ListeCancel, Qt::LeftButton);
    g.calme();
    // After Cancel the chosen game stays 255 and nothing is loaded.
    EXPECT_EQ(g.f->partie_choisie, 255);
    EXPECT_EQ(demi_coup, 0);
    g.declencher("Ouvrirunfichiertexte1");
    g.calme();
    g.f->ListBox16->setCurrentRow(1);
    QTest::mouseClick(g.f->ListeOK, Qt::LeftButton);
    g.calme();
    EXPECT_FALSE(g.f->Panel2->isVisible());
    EXPECT_EQ(nb_demi_coups, 4) << nom;
    EXPECT_EQ(std::string(nom_blanc), "Carl") << nom;
    // The second game's second row, which shows that the moves as well as the names came from it.
    EXPECT_EQ(g.ligne(1), " 2.28x19 14x23") << nom;
  }
  fs::remove_all(d);
}

TEST(Fichiers, UnCoupIllegalArreteLaLectureEtLeDit) {
  const fs::path d = dossier_essai("velunor_illegal");
  // The half-move 28-22 is the one the reader must stop at.
  std::ofstream((d / "faux.pdn").string(), std::ios::binary)
      << "[White \"A\"]\n[Black \"B\"]\n1. 32-28 19-23 2. 28-22 14x23 *\n";
  PartieGui g;
  Reponse r((d / "faux.pdn").string());
  r.installer(*g.f);
  g.declencher("Ouvrirunfichiertexte1");
  g.calme();
  // Reading keeps the two half-moves before the bad one.
  EXPECT_EQ(nb_demi_coups, 2);
  // The message is converted from CP1252 before searching, because the expected text contains
  // non-ASCII characters.
  EXPECT_NE(cp1252_vers_utf8(g.f->dernier_message).find("Le demi-coup 3 (28-22)"), std::string::npos)
      << g.f->dernier_message;
  fs::remove_all(d);
}

TEST(Fichiers, ImprimerDansUnPdf) {
  const fs::path d = dossier_essai("velunor_impression");
  PartieGui g;
  for (int k = 0; k < 4; ++k) {
    const int n = lister_coups(trait);
    ASSERT_GT(n, 0);
    // The last listed move is played each turn; four human moves with answers give eight
    // half-moves.
    const Coup c = liste(1)[n - 1];
    jouer(g, c.de, c.vers);
  }
  const std::string pdf = (d / "partie.pdf").string();
  bool demande = false;
  // Routes printing to a PDF file and raises `demande` when the window asks to print.
  imprimer_en_pdf(g, pdf, &demande);
  g.declencher("Imprimer1");
  g.calme();
  ASSERT_TRUE(demande);
  std::string texte;
  bool lisible = false;
  ASSERT_NO_FATAL_FAILURE(lire_pdf(pdf, texte, lisible));
  // Text checks run only when the PDF's text could be extracted. `substr(1)` drops the row's
  // leading space.
  if (lisible) {
    EXPECT_NE(texte.find("Inconnu-Grivolat"), std::string::npos) << texte;
    EXPECT_NE(texte.find(g.ligne(0).substr(1)), std::string::npos) << texte;
    EXPECT_NE(texte.find(g.ligne(3).substr(1)), std::string::npos) << texte;
  }
  // A cancelled print dialog prints nothing.
  fs::remove(pdf);
  // A preparation that returns false stands for a cancelled print dialog, so no file may appear.
  g.f->preparer_impression = [](QPrinter&) { return false; };
  g.declencher("Imprimer1");
  g.calme();
  EXPECT_FALSE(fs::exists(pdf));
  fs::remove_all(d);
}

TEST(Fichiers, UnePartiePdnQueLesNoirsCommencentSeRejoue) {
  const fs::path d = dossier_essai("velunor_noirs");
  std::ofstream((d / "noirs.pdn").string(), std::ios::binary)
      << "[FEN \"B:W28,33,38:B12,19\"]\n1... 19-23 2. 28x19 12-17 *\n";
  PartieGui g;
  Reponse r((d / "noirs.pdn").string());
  r.installer(*g.f);
  g.declencher("Ouvrirunfichiertexte1");
  g.calme();
  // Three half-moves end with white to move. Going back to the start must give black the move
  // again.
  ASSERT_EQ(nb_demi_coups, 3);
  EXPECT_EQ(trait, 0);
  g.declencher("Reveniraudbut1");
  g.calme();
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(trait, 1) << "black moved first";
  EXPECT_EQ(Damier[19], PION_NOIR);
  fs::remove_all(d);
}

// A game file named on the command line opens once a board is chosen, in place
// of the last game; a damaged one is refused with the error box.
TEST(Fichiers, UnFichierDonneAuDemarrageSOuvre) {
  const fs::path d = dossier_essai("velunor_demarrage");
  {
    // The game is saved inside a scope so its window is gone before the start-up cases build their
    // own.
    PartieGui g;
    Reponse r((d / "partie.dam").string());
    r.installer(*g.f);
    jouer(g, 32, 28);
    g.declencher("Sauver1");
    g.calme();
    ASSERT_TRUE(fs::exists(d / "partie.dam"));
  }
  // Three bytes, far too short for a game file.
  std::ofstream((d / "abime.dam").string(), std::ios::binary) << "abc";
  struct Cas {
    const char* fichier;
    int demi_coups;
    const char* message;
  };
  for (const Cas& c : {Cas{"partie.dam", 2, ""}, Cas{"abime.dam", 0, "Impossible d'ouvrir ce fichier"}}) {
    SCOPED_TRACE(c.fichier);
    // Each case resets the quit flag and calls `remplir()` before building its own window, as the
    // last-game test does.
    quitter_boucle = 0;
    remplir();
    TForm1 f;
    f.ouvrir_au_demarrage(QString::fromStdString((d / c.fichier).string()));
    f.show();
    // No thinking on the human's time: the turn below would not come back.
    f.cocher("Rflexionsurtempsadverse1", false);
    // Choosing a board is what opens the file named at start; `processEvents` lets that happen
    // before the checks.
    QTest::mouseClick(f.findChild<QWidget*>("SpeedButton6"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(nb_demi_coups, c.demi_coups);
    EXPECT_EQ(f.dernier_message, c.message);
    // Quitting is followed by clearing the flag so the next case's window keeps running.
    f.quitter();
    quitter_boucle = 0;
  }
  fs::remove_all(d);
}
