// Drives the real window: starts a game, clicks squares, waits for the loop.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "fixtures.h"
#include "engine/bibliotheque.h"
#include "engine/recherche.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

// At level "7 : long, long" the computer's budget for a move is about three
// quarters of an hour: a move played within this wait can only come from the
// event that stopped the search. The wait only bounds a failing test.
constexpr int ATTENTE_MAX_MS = 120000;

// A window with a game started on the flat board (or the given theme); the computer plays at once
// (level 1), thinks not on the human's time and shows captures without pauses.
struct PartieGui {
  std::unique_ptr<TForm1> f;

  // `bouton` is the board button of the introduction panel that starts the game.
  // A 3D theme restores the last game; unless told to keep it, an earlier
  // test's "last50.dam" is dropped first so that every game starts new.
  explicit PartieGui(bool rapide = true, const char* bouton = "SpeedButton6", bool garder_derniere_partie = false) {
    quitter_boucle = 0;
    if (!garder_derniere_partie) std::filesystem::remove(chemin_programme("last50.dam"));
    f = std::make_unique<TForm1>();
    f->show();
    QTest::mouseClick(f->findChild<QWidget*>(bouton), Qt::LeftButton);
    // The computer searches every move instead of drawing from its books, so
    // that its replies are the same every run.
    bibliotheques_actives = 0;
    oublier_recherches();
    if (rapide) {
      declencher("Niveau01");
      f->cocher("Rflexionsurtempsadverse1", false);
      f->cocher("Dcomposerlesprises1", false);
    }
    calme();
  }

  void declencher(const char* action) {
    QAction* a = f->action(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  // Handles events until the loop has nothing left to do, or the time is out.
  bool calme(int ms = 5000) {
    QElapsedTimer t;
    t.start();
    int tranquille = 0;
    while (t.elapsed() < ms) {
      QApplication::processEvents();
      QThread::msleep(2);
      if (!ordinateur_joue && !clic_en_attente && !f->moteur_actif()) {
        if (++tranquille > 15) return true;
      } else {
        tranquille = 0;
      }
    }
    return false;
  }

  static QPoint centre(int s) {
    int x, y;
    Damier2D::coin_case(s, x, y);
    return QPoint(x + 25, y + 25);
  }

  void cliquer(int s) {
    QTest::mouseClick(f->zone(), Qt::LeftButton, {}, centre(s));
    calme();
  }

  // Sets a position as if it had been reached in the game: board, side, record entry.
  void poser_position(const std::string& fen) {
    poser(fen);
    std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
    demi_coup = 0;
    nb_demi_coups = 0;
    trait_final = trait;
    enregistrer_demi_coup();
    ordinateur_joue = 0;
    f->placer_pions();
    f->compter_pions();
  }

  std::string ligne(int i) const {
    if (i >= f->ListBox1->count()) return "";
    return f->ListBox1->item(i)->text().toStdString();
  }
};

// The program folder seen through links, without one of its entries, for the
// life of the object.
struct DossierSans {
  QTemporaryDir dossier;
  std::string ancien = repertoire_programme;
  explicit DossierSans(const char* absent) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(ancien))
      if (e.path().filename() != absent)
        fs::create_symlink(e.path(), fs::path(dossier.path().toStdString()) / e.path().filename());
    repertoire_programme = dossier.path().toStdString();
  }
  ~DossierSans() { repertoire_programme = ancien; }
};

// The window's prints go to the PDF file chemin; *demande is set at each one
// when given.
inline void imprimer_en_pdf(PartieGui& g, const std::string& chemin, bool* demande = nullptr) {
  g.f->preparer_impression = [chemin, demande](QPrinter& p) {
    if (demande) *demande = true;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(chemin));
    return true;
  };
}

// Checks that chemin is a PDF and puts its text into texte; lisible is false,
// with no text, when pdftotext is missing.
inline void lire_pdf(const std::string& chemin, std::string& texte, bool& lisible) {
  std::string contenu;
  ASSERT_TRUE(lire_fichier(chemin, contenu));
  EXPECT_EQ(contenu.rfind("%PDF", 0), 0u);
  lisible = std::system("command -v pdftotext > /dev/null") == 0;
  if (!lisible) return;
  ASSERT_EQ(std::system(("pdftotext -layout " + chemin + " " + chemin + ".txt").c_str()), 0);
  ASSERT_TRUE(lire_fichier(chemin + ".txt", texte));
}
