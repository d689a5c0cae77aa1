// The engine choice in "Options": « Moteur Fort », « Moteur Classique » and
// "Threads", their marks, the engine's globals, "reglages.ini" and its
// reading at the next start, the captions in the six languages.
#include <QMenu>
#include <QTimer>

#include "board/reglages.h"
#include "engine/profil.h"
#include "outils_gui.h"

namespace {

namespace fs = std::filesystem;

constexpr ProfilMoteur CLASSIQUE = ProfilMoteur::classique, FORT = ProfilMoteur::fort;

std::string contenu_reglages() {
  std::string c;
  lire_fichier(chemin_programme(FICHIER_REGLAGES), c);
  return c;
}

// The other tests play the classique engine: it comes back, file and globals,
// whatever the test did.
struct RetourClassique {
  ~RetourClassique() {
    std::string erreur;
    EXPECT_TRUE(sauver_reglages(chemin_programme(FICHIER_REGLAGES), {CLASSIQUE, 1}, erreur)) << erreur;
    profil_moteur = CLASSIQUE;
    threads_moteur = 1;
  }
};

// The engine's globals, the window's choice and the menu's marks all say this
// engine and count: one engine item and one thread item checked.
void attendre_choix(const TForm1& f, ProfilMoteur moteur, int threads) {
  EXPECT_EQ(profil_moteur, moteur);
  EXPECT_EQ(threads_moteur, threads);
  EXPECT_EQ(f.coche(Item::MoteurFort1), moteur == FORT);
  EXPECT_EQ(f.coche(Item::MoteurClassique1), moteur == CLASSIQUE);
  for (int n = 1; n <= THREADS_MAX; ++n) EXPECT_EQ(f.coche(ITEMS_THREADS[n - 1]), n == threads) << n;
  EXPECT_EQ(f.reglages(), (Reglages{moteur, threads}));
}

}  // namespace

// Every item updates the globals, the marks and the file at once, the item
// already checked included; a new window reads the file back.
TEST(Moteur, LeMenuChangeLeMoteurLesThreadsEtLeFichier) {
  RetourClassique retour;
  {
    PartieGui g;
    attendre_choix(*g.f, CLASSIQUE, 1);
    const struct {
      const char* item;
      ProfilMoteur moteur;
      int threads;
    } etapes[] = {{"MoteurClassique1", CLASSIQUE, 1}, {"MoteurFort1", FORT, 1},       {"N2Thread1", FORT, 2},
                  {"N2Thread1", FORT, 2},             {"MoteurClassique1", CLASSIQUE, 2}, {"N8Thread1", CLASSIQUE, 8},
                  {"MoteurFort1", FORT, 8},           {"N2Thread1", FORT, 2}};
    for (const auto& e : etapes) {
      SCOPED_TRACE(e.item);
      g.declencher(e.item);
      attendre_choix(*g.f, e.moteur, e.threads);
      EXPECT_EQ(contenu_reglages(), ecrire_reglages({e.moteur, e.threads}));
      g.calme();
    }
    EXPECT_EQ(contenu_reglages(), "moteur=fort\r\nthreads=2\r\n");
  }
  profil_moteur = CLASSIQUE;
  threads_moteur = 1;
  TForm1 f;
  attendre_choix(f, FORT, 2);
}

// At start the window takes the file's choice; a missing or meaningless file
// gives Fort on the machine's cores.
TEST(Moteur, LeDemarrageLitLeFichier) {
  RetourClassique retour;
  const int defaut = threads_par_defaut();
  const struct {
    const char* texte;  // null: no file
    ProfilMoteur moteur;
    int threads;
  } cas[] = {{"moteur=classique\r\nthreads=3\r\n", CLASSIQUE, 3},
             {"moteur=fort\r\nthreads=6\r\n", FORT, 6},
             {"threads=2\r\n", FORT, 2},
             {"moteur=classique\r\nthreads=12\r\n", CLASSIQUE, defaut},
             {"\x01\xff=moteur\r\n\r\n==\n[x", FORT, defaut},
             {nullptr, FORT, defaut}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte ? c.texte : "(none)");
    const std::string chemin = chemin_programme(FICHIER_REGLAGES);
    fs::remove(chemin);
    std::string erreur;
    if (c.texte) {
      ASSERT_TRUE(ecrire_fichier(chemin, c.texte, erreur)) << erreur;
    }
    profil_moteur = c.moteur == FORT ? CLASSIQUE : FORT;
    threads_moteur = c.threads == 1 ? 2 : 1;
    TForm1 f;
    attendre_choix(f, c.moteur, c.threads);
    // Reading leaves the file as the user wrote it, or absent.
    EXPECT_EQ(fs::exists(chemin), c.texte != nullptr);
  }
}

// During a search the engine keeps what it started with: the choice is marked
// and written at once, and taken once the search has stopped and played.
TEST(Moteur, PendantLaRechercheLeChoixAttendSaFin) {
  RetourClassique retour;
  PartieGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool pendant = false, inchanges = false, coches = false;
  std::string fichier;
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    g.declencher("MoteurFort1");
    g.declencher("N4Thread1");
    inchanges = profil_moteur == CLASSIQUE && threads_moteur == 1;
    coches = g.f->coche(Item::MoteurFort1) && g.f->coche(Item::N4Thread1) && !g.f->coche(Item::MoteurClassique1);
    fichier = contenu_reglages();
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  EXPECT_TRUE(inchanges);
  EXPECT_TRUE(coches);
  EXPECT_EQ(fichier, "moteur=fort\r\nthreads=4\r\n");
  attendre_choix(*g.f, FORT, 4);
  EXPECT_EQ(demi_coup, 2);  // the search stopped and played its move
}

// Quitting during the search, before the engine has taken the choice, still
// keeps it for the next start.
TEST(Moteur, QuitterPendantLaRechercheGardeLeChoix) {
  RetourClassique retour;
  PartieGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool pendant = false;
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    g.declencher("N3Thread1");
    g.declencher("MoteurFort1");
    g.f->quitter();
  });
  QElapsedTimer t;
  t.start();
  while (g.f->isVisible() && t.elapsed() < ATTENTE_MAX_MS) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_TRUE(pendant);
  EXPECT_FALSE(g.f->isVisible());
  EXPECT_EQ(contenu_reglages(), "moteur=fort\r\nthreads=3\r\n");
  quitter_boucle = 0;
  fs::remove(chemin_programme("last50.dam"));
}

// A file that cannot be written is said; the choice still holds for this session.
TEST(Moteur, UnFichierImpossibleAEcrireEstSignale) {
  RetourClassique retour;
  DossierSans sans(FICHIER_REGLAGES);
  const std::string chemin = chemin_programme(FICHIER_REGLAGES);
  fs::create_directory(chemin);  // a folder in the way of the file
  PartieGui g;
  attendre_choix(*g.f, FORT, threads_par_defaut());
  g.f->dernier_message.clear();
  g.declencher("MoteurClassique1");
  g.calme();
  EXPECT_NE(g.f->dernier_message.find("Impossible d'"), std::string::npos) << g.f->dernier_message;
  EXPECT_NE(g.f->dernier_message.find(FICHIER_REGLAGES), std::string::npos) << g.f->dernier_message;
  attendre_choix(*g.f, CLASSIQUE, threads_par_defaut());
  EXPECT_TRUE(fs::is_directory(chemin));
  EXPECT_FALSE(fs::exists(chemin + ".part"));
}

// Where the items are, and their captions in each language.
TEST(Moteur, LesLegendesSuiventLaLangue) {
  PartieGui g;
  TForm1& f = *g.f;
  const QList<QAction*> options = f.menu(Item::Options1)->actions();
  const qsizetype fort = options.indexOf(f.action(Item::MoteurFort1));
  ASSERT_GE(fort, 0);
  EXPECT_EQ(options.value(fort + 1), f.action(Item::MoteurClassique1));
  EXPECT_EQ(options.value(fort + 2), f.action(Item::Threads1));
  const QList<QAction*> threads = f.menu(Item::Threads1)->actions();
  ASSERT_EQ(threads.size(), THREADS_MAX);
  for (int n = 1; n <= THREADS_MAX; ++n) {
    EXPECT_EQ(threads[n - 1], f.action(ITEMS_THREADS[n - 1]));
    EXPECT_EQ(threads[n - 1]->text(), QString::number(n));
  }
  const struct {
    const char* langue;
    const char *fort, *classique, *threads;
  } cas[] = {{"English1", "Strong engine", "Classic engine", "Threads"},
             {"Nederlands1", "Sterke engine", "Klassieke engine", "Threads"},
             {"Portugues1", "Motor forte", "Motor clássico", "Threads"},
             {"Espanol1", "Motor fuerte", "Motor clásico", "Hilos"},
             {"Italiano1", "Motore forte", "Motore classico", "Thread"},
             {"Franais1", "Moteur Fort", "Moteur Classique", "Threads"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    g.declencher(c.langue);
    EXPECT_EQ(f.action(Item::MoteurFort1)->text(), u(c.fort));
    EXPECT_EQ(f.action(Item::MoteurClassique1)->text(), u(c.classique));
    EXPECT_EQ(f.menu(Item::Threads1)->title(), u(c.threads));
    EXPECT_EQ(f.action(Item::N5Thread1)->text(), "5");
  }
}
