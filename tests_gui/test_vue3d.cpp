// The 3D view: slots of a turned board, themes and what they load, clicks on
// the picture, blind play, the saved picture, a game played on the picture.
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>

#include "board/fichiers.h"
#include "display/images3d.h"
#include "engine/recherche.h"
#include "outils_gui.h"

namespace {

QImage fichier(const std::string& relatif) {
  QImage i;
  i.load(QString::fromStdString(chemin_programme(relatif)), "BMP");
  return i.convertToFormat(QImage::Format_RGB32);
}

// Whether the picture shows `image` with its top-left corner at (x, y).
bool montre(const QImage& picture, const QImage& image, int x, int y) {
  if (image.isNull()) return false;
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < image.width(); ++i)
      if (picture.pixel(x + i, y + j) != image.pixel(i, j)) return false;
  return true;
}

bool montre_slot(TForm1& f, int code, int jeu, int slot) {
  return montre(f.Image5->picture(), fichier(dossier_jeu3d(jeu) + "/" + nom_image3d(code, jeu, slot)),
                pos3d_x[slot], pos3d_y[slot]);
}

// The centre of a slot's click box, inside no other box.
QPoint centre_slot(int k) { return QPoint(pos3d_x[k] + 30, pos3d_y[k] + 20); }

void cliquer3d(PartieGui& g, int s) {
  QTest::mouseClick(g.f->Image5, Qt::LeftButton, {}, centre_slot(emplacement_case(s, damier_inverse != 0)));
  g.calme();
}

}  // namespace

TEST(Vue3D, LeBoutonClassiqueMontreLePlateau3D) {
  PartieGui g(true, "SpeedButton7");
  EXPECT_TRUE(g.f->vue3d_visible());
  EXPECT_TRUE(g.f->coche("Damier3D1"));
  EXPECT_FALSE(g.f->coche("Damier2D1"));
  EXPECT_EQ(theme3d, 1);
  EXPECT_EQ(g.f->Image5->size(), QSize(785, 521));
  for (int s : {1, 20, 31, 50}) EXPECT_TRUE(montre_slot(*g.f, damier_sauve[s], 1, s)) << s;
  EXPECT_TRUE(montre_slot(*g.f, VIDE, 1, 25));
  EXPECT_EQ(g.f->Nbb3d->text(), " 20");
  EXPECT_EQ(g.f->Nbn3d->text(), " 20");
}

TEST(Vue3D, DamierInverseCaseZeroEtDoubleInversion) {
  PartieGui g(true, "SpeedButton7");
  g.declencher("Inverserdamier1");
  ASSERT_EQ(damier_inverse, 1);
  EXPECT_EQ(g.f->Panel6->y(), 428);
  EXPECT_EQ(g.f->Panel7->y(), 8);
  EXPECT_EQ(g.f->Horlogenoir3d->y(), 448);
  EXPECT_EQ(g.f->Horlogeblanc3d->y(), 56);
  // Square 1 goes to slot 50 and square 50 to slot 1, in 2D at (409, 459).
  g.f->dessiner_case(1, DAME_NOIRE);
  g.f->dessiner_case(50, DAME_BLANCHE);
  EXPECT_TRUE(montre_slot(*g.f, DAME_NOIRE, 1, 50));
  EXPECT_TRUE(montre_slot(*g.f, DAME_BLANCHE, 1, 1));
  int x, y;
  Damier2D::coin_case(1, x, y);
  EXPECT_EQ(QPoint(x, y), QPoint(409, 459));
  // Square 0 draws nothing, whatever the code.
  const QImage avant = g.f->Image5->picture().copy();
  const QImage avant2d = g.f->damier2d().toile().copy();
  for (int code = 0; code <= 4; ++code) g.f->dessiner_case(0, code);
  EXPECT_EQ(g.f->Image5->picture(), avant);
  EXPECT_EQ(g.f->damier2d().toile(), avant2d);
  g.declencher("Inverserdamier1");
  EXPECT_EQ(damier_inverse, 0);
  EXPECT_EQ(g.f->Panel6->y(), 8);
  EXPECT_EQ(g.f->Panel7->y(), 428);
  EXPECT_EQ(g.f->Horlogenoir3d->y(), 56);
  EXPECT_EQ(g.f->Horlogeblanc3d->y(), 448);
  EXPECT_EQ(g.f->Bas_Haut->text(), "Blancs:Bas->Haut");
  // The full redraw puts the game's pieces back where they belong.
  EXPECT_TRUE(montre_slot(*g.f, PION_NOIR, 1, 1));
  EXPECT_TRUE(montre_slot(*g.f, PION_BLANC, 1, 50));
}

TEST(Vue3D, LesClicsDeLExempleDonnentLeursCases) {
  PartieGui g(true, "SpeedButton7");
  const struct { int x, y, clic_x, clic_y, s, s_inverse; } cas[] = {
      {200, 70, 96, 48, 1, 50}, {230, 100, 144, 96, 7, 44}, {520, 400, 432, 480, 50, 1}};
  for (const auto& c : cas) {
    ordinateur_joue = 0;
    g.f->DamierImage1Click(c.x, c.y);
    EXPECT_EQ(clic_en_attente, 1);
    EXPECT_EQ(arret_recherche, 1);
    EXPECT_EQ(clic_x, c.clic_x) << c.x << "," << c.y;
    EXPECT_EQ(clic_y, c.clic_y) << c.x << "," << c.y;
    // The main loop's own arithmetic turns them back into the slot's square.
    const int col = clic_x / 50, rang = clic_y / 50;
    EXPECT_EQ(col / 2 + 5 * rang + 1, c.s);
    EXPECT_EQ((col + rang) % 2, 1);
    EXPECT_EQ(51 - (col / 2 + 5 * rang + 1), c.s_inverse);
    g.calme();
  }
}

TEST(Vue3D, UnePartieJoueeSurLImage) {
  PartieGui g(true, "SpeedButton7");
  cliquer3d(g, 32);
  EXPECT_EQ(piece_en_main, PION_BLANC);
  // The selected piece gets its dot in 3D as well as its outline in 2D.
  const int k = emplacement_case(32, false);
  EXPECT_EQ(g.f->Image5->picture().pixelColor(pos3d_x[k] + 27, pos3d_y[k] + 27), QColor(Qt::white));
  cliquer3d(g, 28);
  ASSERT_EQ(demi_coup, 2);
  EXPECT_EQ(damier_sauve[28], PION_BLANC);
  // On a turned board the same clicks on the picture name the same squares.
  g.declencher("Inverserdamier1");
  cliquer3d(g, 34);
  cliquer3d(g, 30);
  ASSERT_EQ(demi_coup, 4);
  EXPECT_EQ(Partie[3].de, 34);
  EXPECT_EQ(Partie[3].vers, 30);
  for (int s = 1; s <= 50; ++s) {
    const int slot = emplacement_case(s, true);
    EXPECT_TRUE(montre_slot(*g.f, damier_sauve[s], 1, slot) ||
                // the computer's last move keeps its dots
                s == dernier_de || s == dernier_a)
        << s;
  }
}

TEST(Vue3D, UnClicHorsDesCasesArreteLaRechercheSansNommerDeCase) {
  PartieGui g(true, "SpeedButton7");
  g.declencher("N7longlong1");  // a long search, that only a click cuts short
  cliquer3d(g, 32);
  QTest::mouseClick(g.f->Image5, Qt::LeftButton, {}, centre_slot(28));
  bool pendant = false;
  QTimer::singleShot(300, [&] {
    pendant = ordinateur_joue == 1 && g.f->moteur_actif();
    QTest::mouseClick(g.f->Image5, Qt::LeftButton, {}, QPoint(5, 5));  // the table, not a square
    EXPECT_EQ(clic_x, CLIC_HORS_DAMIER);
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(piece_en_main, 0);
  EXPECT_EQ(clic_en_attente, 0);
}

TEST(Vue3D, UnClicPendantUnMatchEstIgnore) {
  PartieGui g(true, "SpeedButton7");
  ordinateur_joue = 1;
  etat_match = 1;
  clic_en_attente = 0;
  g.f->DamierImage1Click(200, 70);
  EXPECT_EQ(clic_en_attente, 0);
  etat_match = 0;
  g.f->cocher("Arretrflexionparclicsouris1", false);
  g.f->DamierImage1Click(200, 70);
  EXPECT_EQ(clic_en_attente, 0);
  ordinateur_joue = 0;
}

TEST(Vue3D, ChangerDeThemeEtCeQuIlRecharge) {
  PartieGui g(true, "SpeedButton7");
  struct Etape { const char* item; int jeux, fonds, theme; } etapes[] = {
      {"Damier3D1", 0, 0, 1},  // Classique again: nothing
      {"Damier3D2", 0, 1, 2},  // Nuit shares set 1: its board only
      {"Damier3D2", 0, 0, 2},
      {"Damier3D3", 1, 1, 3},  // Luxe
      {"Damier3D3", 0, 0, 3},  // Luxe again: nothing
      {"Damier3D4", 1, 1, 4},  // Copacabana, every time
      {"Damier3D4", 1, 1, 4},
      {"Damier3D1", 1, 1, 1},  // back to set 1
      {"Damier3D8", 1, 1, 8},
      {"Damier2D1", 1, 1, 1},  // the flat board from a theme above 2 loads Classique
  };
  for (const auto& e : etapes) {
    const long jeux = g.f->chargements_jeux(), fonds = g.f->chargements_fonds();
    g.declencher(e.item);
    EXPECT_EQ(g.f->chargements_jeux() - jeux, e.jeux) << e.item;
    EXPECT_EQ(g.f->chargements_fonds() - fonds, e.fonds) << e.item;
    EXPECT_EQ(theme3d, e.theme) << e.item;
    EXPECT_TRUE(g.f->coche(e.item));
    int coches = 0;
    for (const char* n : {"Damier2D1", "Damier3D1", "Damier3D2", "Damier3D3", "Damier3D4", "Damier3D5", "Damier3D6",
                          "Damier3D7", "Damier3D8"})
      coches += g.f->coche(n);
    EXPECT_EQ(coches, 1);
    EXPECT_EQ(g.f->vue3d_visible(), std::string(e.item) != "Damier2D1");
  }
  // Classique after the flat board shows its own board, not Nuit's left behind.
  g.declencher("Damier3D1");
  EXPECT_TRUE(montre(g.f->Image5->picture(), fichier("damier1wd.bmp"), 0, 0));
  EXPECT_TRUE(montre_slot(*g.f, PION_NOIR, 1, 1));
  EXPECT_FALSE(g.f->action("Damier3D9")->isVisible());
  EXPECT_EQ(g.f->action("Damier2D1")->text(), "Damier 2D jaune");
}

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

TEST(Vue3D, UnThemeSansSonImageOuvreClassique) {
  DossierSans sans("damier5d.bmp");
  PartieGui g(true, "SpeedButton16");
  EXPECT_FALSE(g.f->action("Damier3D5")->isEnabled());
  EXPECT_TRUE(g.f->action("Damier3D6")->isEnabled());
  EXPECT_TRUE(g.f->action("Damier3D1")->isEnabled());
  EXPECT_TRUE(g.f->coche("Damier3D1"));
  EXPECT_EQ(theme3d, 1);
}

TEST(Vue3D, UnJeuDePiecesIncompletArreteLeChoix) {
  DossierSans sans("Images4d");
  PartieGui g(true, "SpeedButton7");
  const long fonds = g.f->chargements_fonds();
  g.declencher("Damier3D4");  // Copacabana's pieces are missing: its board is not loaded
  EXPECT_EQ(theme3d, 1);
  EXPECT_EQ(g.f->chargements_fonds(), fonds);
  // Classique still works, with its own set again.
  g.declencher("Damier3D1");
  EXPECT_EQ(theme3d, 1);
  EXPECT_TRUE(montre_slot(*g.f, PION_NOIR, 1, 1));
}

TEST(Vue3D, ChaqueBoutonOuvreSonTheme) {
  const struct { const char* bouton; const char* item; int theme; } cas[] = {
      {"SpeedButton7", "Damier3D1", 1},  {"SpeedButton8", "Damier3D2", 2},  {"SpeedButton9", "Damier3D3", 3},
      {"SpeedButton15", "Damier3D4", 4}, {"SpeedButton16", "Damier3D5", 5}, {"SpeedButton17", "Damier3D6", 6},
      {"SpeedButton18", "Damier3D7", 7}, {"SpeedButton19", "Damier3D8", 8}, {"SpeedButton6", "Damier2D1", 0}};
  for (const auto& c : cas) {
    theme3d = 0;
    PartieGui g(true, c.bouton);
    EXPECT_TRUE(g.f->coche(c.item)) << c.bouton;
    EXPECT_EQ(theme3d, c.theme) << c.bouton;
    EXPECT_EQ(g.f->vue3d_visible(), c.theme != 0) << c.bouton;
    if (c.theme != 0) {
      EXPECT_TRUE(montre_slot(*g.f, PION_BLANC, jeu_du_theme(c.theme), 31)) << c.bouton;
    }
  }
}

TEST(Vue3D, JeuEnAveugleAvecNuit) {
  PartieGui g(true, "SpeedButton8");
  ASSERT_TRUE(g.f->coche("Damier3D2"));
  g.declencher("Jeuenaveugle1");
  EXPECT_TRUE(g.f->coche("Jeuenaveugle1"));
  EXPECT_FALSE(g.f->coche("Arretrflexionparclicsouris1"));
  QImage vide = fichier("damier2d.bmp");
  {
    QPainter p(&vide);
    p.drawImage(0, 0, fichier("damier2wd.bmp"));
  }
  EXPECT_EQ(g.f->Image5->picture(), vide);
  // The pieces stay hidden while the game goes on.
  cliquer3d(g, 32);
  cliquer3d(g, 28);
  ASSERT_EQ(demi_coup, 2);
  EXPECT_TRUE(montre_slot(*g.f, VIDE, 1, 28));
  g.declencher("Jeuenaveugle1");
  EXPECT_FALSE(g.f->coche("Jeuenaveugle1"));
  EXPECT_TRUE(montre_slot(*g.f, PION_BLANC, 1, 28));
}

TEST(Vue3D, LesMarquesDeLOrdinateurSansIndicationDesMouvements) {
  PartieGui g(true, "SpeedButton7");
  g.f->cocher("Indicationdesmouvements1", false);
  const int k = emplacement_case(32, false);
  const QColor avant = g.f->Image5->picture().pixelColor(pos3d_x[k] + 27, pos3d_y[k] + 27);
  ordinateur_joue = 1;
  g.f->marquer_case(32, 0xFFFF00);
  ordinateur_joue = 0;
  EXPECT_EQ(g.f->Image5->picture().pixelColor(pos3d_x[k] + 27, pos3d_y[k] + 27), avant);
  int x, y;
  Damier2D::coin_case(32, x, y);
  EXPECT_EQ(g.f->damier2d().toile().pixelColor(x, y + 10), QColor(0, 255, 255));
  g.f->marquer_case(32, 0x0000FF);
  EXPECT_EQ(g.f->Image5->picture().pixelColor(pos3d_x[k] + 27, pos3d_y[k] + 27), QColor(Qt::white));
}

TEST(Vue3D, NumerosDesCasesEn3D) {
  PartieGui g(true, "SpeedButton7");
  const QImage avant = g.f->Image5->picture().copy();
  g.declencher("Numroterlescase1");
  EXPECT_NE(g.f->Image5->picture(), avant);
  g.f->placer_pions();  // a full redraw keeps them
  EXPECT_NE(g.f->Image5->picture(), avant);
  g.declencher("Numroterlescase1");
  EXPECT_EQ(g.f->Image5->picture(), avant);
}

TEST(Vue3D, EditerLImageSauveLeDamier3D) {
  PartieGui g(true, "SpeedButton9");
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("vue.bmp");
  g.f->demander_fichier_bmp = [] { return QString(); };  // cancelled
  g.declencher("Editerlimagefichierbmp1");
  EXPECT_FALSE(QFile::exists(chemin));
  g.f->demander_fichier_bmp = [&] { return chemin; };
  g.declencher("Editerlimagefichierbmp1");
  ImageBmp lu;
  std::string erreur;
  ASSERT_TRUE(lire_bmp_fichier(chemin.toStdString(), lu, erreur)) << erreur;
  ASSERT_EQ(lu.largeur, 785);
  ASSERT_EQ(lu.hauteur, 521);
  QImage relu;
  ASSERT_TRUE(relu.load(chemin, "BMP"));
  EXPECT_EQ(relu.convertToFormat(QImage::Format_RGB32), g.f->Image5->picture());
}

TEST(Vue3D, LesBoutonsDuPanneau3DReculentEtAvancent) {
  PartieGui g(true, "SpeedButton7");
  cliquer3d(g, 32);
  cliquer3d(g, 28);
  ASSERT_EQ(demi_coup, 2);
  QTest::mouseClick(g.f->findChild<QToolButton*>("SpeedButton1_3d"), Qt::LeftButton);
  g.calme();
  EXPECT_EQ(demi_coup, 1);
  EXPECT_TRUE(montre_slot(*g.f, VIDE, 1, Partie[2].vers) || Partie[2].vers == 0);
  QTest::mouseClick(g.f->findChild<QToolButton*>("SpeedButton2_3d"), Qt::LeftButton);
  g.calme();
  EXPECT_EQ(demi_coup, 2);
  QTest::mouseClick(g.f->findChild<QToolButton*>("SpeedButton3_3d"), Qt::LeftButton);
  EXPECT_EQ(damier_inverse, 1);
  QTest::mouseClick(g.f->findChild<QToolButton*>("SpeedButton3_3d"), Qt::LeftButton);
  EXPECT_EQ(damier_inverse, 0);
}

// Not a check: pictures of every theme after a few moves, for a person to look
// at, when VELUNOR_CAPTURES names a folder.
TEST(Capture, Themes3D) {
  const QString dossier = qEnvironmentVariable("VELUNOR_CAPTURES");
  if (dossier.isEmpty()) GTEST_SKIP();
  QDir().mkpath(dossier);
  PartieGui g(true, "SpeedButton7");
  cliquer3d(g, 32);
  cliquer3d(g, 28);
  cliquer3d(g, 34);
  cliquer3d(g, 30);
  const char* const items[8] = {"Damier3D1", "Damier3D2", "Damier3D3", "Damier3D4",
                                "Damier3D5", "Damier3D6", "Damier3D7", "Damier3D8"};
  for (int n = 0; n < 8; ++n) {
    g.declencher(items[n]);
    QApplication::processEvents();
    g.f->grab().save(dossier + QString("/theme%1.png").arg(n + 1));
  }
  g.declencher("Numroterlescase1");
  g.declencher("Inverserdamier1");
  g.f->grab().save(dossier + "/theme8_inverse_numeros.png");
}

// The marks stand out on the pieces (more than a few pixels, in the mark's
// colour) and go when their square is drawn again.
TEST(Vue3D, LesMarquesSeVoientEtSEffacent) {
  PartieGui g(true, "SpeedButton7");
  for (int s = 1; s <= 50; ++s) {
    const QImage avant = g.f->Image5->picture().copy();
    g.f->marquer_case(s, marque::ARRIVEE_ORDINATEUR);
    const QImage marque = g.f->Image5->picture().copy();
    long changes = 0, couleur = 0;
    for (int y = 0; y < avant.height(); ++y)
      for (int x = 0; x < avant.width(); ++x)
        if (marque.pixel(x, y) != avant.pixel(x, y)) {
          ++changes;
          couleur += marque.pixelColor(x, y) == QColor(0, 255, 255);
        }
    EXPECT_GE(changes, 100) << s;
    EXPECT_GE(couleur, 40) << s;
    g.f->dessiner_case(s, damier_sauve[s]);
    EXPECT_EQ(g.f->Image5->picture(), avant) << s;
  }
}

// Around the 785 x 521 picture the window shows the rest of the theme's table,
// not the window's grey.
TEST(Vue3D, PasDeBandesAutourDeLImage) {
  for (const char* bouton : {"SpeedButton7", "SpeedButton17"}) {
    PartieGui g(true, bouton);
    const int theme = theme3d;
    QImage entourage;
    ASSERT_TRUE(entourage.load(QString::fromStdString(chemin_programme(nom_entourage3d(theme))), "BMP"));
    const QImage vue = g.f->Panel10->grab().toImage();
    for (QPoint p : {QPoint(830, 250), QPoint(790, 10), QPoint(300, 540), QPoint(860, 540)}) {
      ASSERT_TRUE(QRect(QPoint(), vue.size()).contains(p)) << p.x() << "," << p.y();
      EXPECT_EQ(vue.pixelColor(p), entourage.pixelColor(p)) << bouton << " " << p.x() << "," << p.y();
    }
  }
}
