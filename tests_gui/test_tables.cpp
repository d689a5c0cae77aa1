// "Taille des tables de transposition": the eight sizes, their marks, the new
// table and keys, and the size that travels with the last game.
#include <QMenu>

#include "engine/hachage.h"
#include "outils_gui.h"

namespace {

const char* const ITEMS[8] = {"N0Mo1", "N07Mo1", "N15Mo1", "N3Mo1", "N5Mo1", "N10Mo1", "N15Mo2", "N30Mo1"};

// The one item that carries the mark, or "" when none or several do.
std::string item_coche(const PartieGui& g) {
  std::string r;
  int n = 0;
  for (const char* i : ITEMS)
    if (g.f->coche(i)) {
      r = i;
      ++n;
    }
  return n == 1 ? r : "";
}

void taille_de_depart() {
  taille_table = 100;
  decalage_table = 2;
  redimensionner_table();
}

}  // namespace

TEST(Tables, ChaqueTailleRefaitLaTableEtSesCles) {
  taille_de_depart();
  PartieGui g;
  EXPECT_EQ(item_coche(g), "N15Mo1");
  const char* const legendes[8] = {"0 Mo", "0,7 Mo", "1,5Mo", "3Mo", "5Mo", "10Mo", "15Mo", "25Mo"};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(g.f->action(ITEMS[k])->text().toStdString(), legendes[k]);
    EXPECT_EQ(g.f->action(ITEMS[k])->parent()->objectName(), "Tailledestablesdetransposition1");
  }
  const struct { const char* item; int taille, decalage; } cas[] = {
      {"N10Mo1", 700, 4}, {"N0Mo1", 10, -4}, {"N30Mo1", 2000, 8}, {"N07Mo1", 50, 0}, {"N15Mo1", 100, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.item);
    int32_t avant[NB_CLES];
    std::memcpy(avant, cles_hachage[0], sizeof avant);
    stocker_table(5, 6, EXACTE_MAX, 32, 28);
    g.declencher(c.item);
    g.calme();
    EXPECT_EQ(item_coche(g), c.item);
    EXPECT_EQ(taille_table, c.taille);
    EXPECT_EQ(decalage_table, c.decalage);
    const uint32_t entrees = static_cast<uint32_t>(c.taille) * ENTREES_PAR_UNITE;
    EXPECT_EQ(nb_entrees_table, entrees);
    // New first keys, each a slot of the new table; the table starts empty.
    EXPECT_NE(std::memcmp(avant, cles_hachage[0], sizeof avant), 0);
    for (int code = 1; code <= 4; ++code)
      for (int s = 1; s <= 50; ++s) EXPECT_LT(static_cast<uint32_t>(cles_hachage[0][50 * code + s]), entrees);
    uint32_t pleines = 0;
    for (uint32_t i = 0; i < nb_entrees_table; ++i) pleines += TableHachage[i].type != 0;
    EXPECT_EQ(pleines, 0u);
  }
}

TEST(Tables, LaTailleRevientAvecLaDernierePartie) {
  namespace fs = std::filesystem;
  const std::string last50 = chemin_programme("last50.dam");
  taille_de_depart();
  {
    PartieGui g(true, "SpeedButton7");
    g.declencher("N0Mo1");
    g.calme();
    g.f->quitter();
    g.calme(500);
    quitter_boucle = 0;
  }
  ASSERT_TRUE(fs::exists(last50));
  taille_de_depart();
  PartieGui g(false, "SpeedButton7", true);
  EXPECT_EQ(taille_table, 10);
  EXPECT_EQ(decalage_table, -4);
  EXPECT_EQ(nb_entrees_table, 10u * ENTREES_PAR_UNITE);
  EXPECT_EQ(item_coche(g), "N0Mo1");
  fs::remove(last50);
  g.declencher("N15Mo1");
  g.calme();
}

// The size change, which handles no events while it allocates, shows
// "Patientez" while it works, and only then; so does the start of a game.
TEST(Tables, PatientezPendantLeTravail) {
  struct Compte : QObject {
    int montre = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      montre += e->type() == QEvent::Show;
      return false;
    }
  } compte;
  taille_de_depart();
  quitter_boucle = 0;
  std::filesystem::remove(chemin_programme("last50.dam"));
  auto f = std::make_unique<TForm1>();
  f->show();
  f->Patientez->installEventFilter(&compte);
  QTest::mouseClick(f->findChild<QWidget*>("SpeedButton6"), Qt::LeftButton);
  EXPECT_EQ(compte.montre, 1);
  EXPECT_FALSE(f->Patientez->isVisible());
  f->action("N3Mo1")->trigger();
  EXPECT_EQ(compte.montre, 2);
  EXPECT_FALSE(f->Patientez->isVisible());
  EXPECT_EQ(f->Patientez->text().toStdString(), "Patientez");
  f.reset();
  taille_de_depart();
}
