// The six interface languages through the real window: the components of the
// caption tables, the menu items and the introduction buttons, the two-state
// panels, the language kept in "last50.dam".
#include <QMenu>
#include <fstream>
#include <map>
#include <set>

#include "board/fichier_partie.h"
#include "board/langues.h"
#include "board/texte.h"
#include "outils_gui.h"
#include "window/aide.h"
#include "window/legendes.h"

namespace {

const char* const ITEMS[NB_LANGUES] = {"Franais1", "English1", "Nederlands1", "Portugues1", "Espanol1", "Italiano1"};
const char* const BOUTONS[NB_LANGUES] = {"Button5", "Button6", "Button7", "Button8", "Button2", "Button1A"};

std::string cle(const Legende& e) { return std::string(e.forme) + "." + e.composant; }

QObject* trouver(TForm1& f, const Legende& e) {
  QWidget* forme = forme_legende(&f, e.forme);
  return forme ? composant_legende(forme, e.composant) : nullptr;
}

// The caption of every component of the tables that the window has.
std::map<std::string, QString> legendes_affichees(TForm1& f) {
  std::map<std::string, QString> r;
  for (const Legende& e : legendes())
    if (QObject* o = trouver(f, e)) lire_legende(o, r[cle(e)]);
  return r;
}

int nb_coches(TForm1& f) {
  int n = 0;
  for (const char* i : ITEMS) n += f.coche(i);
  return n;
}

struct Fenetre {
  std::unique_ptr<TForm1> f;
  explicit Fenetre(bool garder_derniere_partie = false) {
    quitter_boucle = 0;
    langue = 0;
    if (!garder_derniere_partie) std::filesystem::remove(chemin_programme("last50.dam"));
    f = std::make_unique<TForm1>();
    f->show();
  }
  ~Fenetre() {
    // The other tests read French.
    f->choisir_langue(0);
    langue = 0;
  }
};

}  // namespace

// Every component of the tables is in the window with its objectName and shows a caption.
TEST(Langues, ChaqueComposantDeLaTableALeNomDuProgramme) {
  Fenetre w;
  for (const Legende& e : legendes()) {
    QObject* o = trouver(*w.f, e);
    if (!o) {
      ADD_FAILURE() << cle(e) << " is missing from the window";
      continue;
    }
    QString t;
    EXPECT_TRUE(lire_legende(o, t)) << cle(e) << " shows no caption";
  }
}

// Each language from the menu shows its table; French gives back every caption.
TEST(Langues, ChaqueLangueDuMenuPuisLeFrancaisRendLesLegendes) {
  PartieGui g;
  TForm1& f = *g.f;
  ASSERT_TRUE(f.coche("Franais1"));
  const auto francais = legendes_affichees(f);
  const std::set<std::string> a_etat = {"Form1.Bas_Haut", "Form1.Couleurjoue", "Form1.Couleurordi", "Form1.Panel11"};
  for (int l : {1, 2, 3, 4, 5, 0}) {
    g.declencher(ITEMS[l]);
    g.calme();
    EXPECT_EQ(langue, l);
    EXPECT_EQ(nb_coches(f), 1);
    EXPECT_TRUE(f.coche(ITEMS[l]));
    const auto affichees = legendes_affichees(f);
    for (const Legende& e : legendes()) {
      if (!affichees.count(cle(e)) || a_etat.count(cle(e))) continue;
      EXPECT_EQ(affichees.at(cle(e)).toStdString(), e.textes[l]) << cle(e) << " in language " << l;
    }
  }
  EXPECT_EQ(legendes_affichees(f), francais);
}

// The two-state panels keep their state across a change of language.
TEST(Langues, LesPanneauxADeuxEtatsGardentLeurEtat) {
  PartieGui g;
  TForm1& f = *g.f;
  f.inverser_joueurs1();  // the computer now plays white
  g.calme();
  ASSERT_EQ(f.Couleurordi->text(), u("Ordinateur blanc"));
  f.Inverser();
  ASSERT_EQ(f.Bas_Haut->text(), u("Blancs:Haut->Bas"));
  g.declencher("English1");
  EXPECT_EQ(f.Couleurordi->text(), u("Computer white"));
  EXPECT_EQ(f.Bas_Haut->text(), u("White:Up->Down"));
  EXPECT_EQ(f.Panel11->text(), u("Training"));
  g.declencher("Nederlands1");
  EXPECT_EQ(f.Couleurordi->text(), u("Computer wit"));
  g.declencher("Franais1");
  EXPECT_EQ(f.Couleurordi->text(), u("Ordinateur blanc"));
  EXPECT_EQ(f.Bas_Haut->text(), u("Blancs:Haut->Bas"));
  // "Inverser damier" writes its own Italian text, which a change leaves alone.
  g.declencher("Italiano1");
  f.Inverser();
  EXPECT_EQ(f.Bas_Haut->text(), u("Bl.:Bianco:Giù->Su"));
  g.declencher("English1");
  EXPECT_EQ(f.Bas_Haut->text(), u("Bl.:Bianco:Giù->Su"));
  g.declencher("Franais1");
}

// The introduction's buttons set the language, the window's caption and the introduction's texts.
TEST(Langues, LesBoutonsDeLIntroduction) {
  Fenetre w;
  TForm1& f = *w.f;
  EXPECT_EQ(f.windowTitle(), u("Grivolat 3D, le jeu"));
  const char* const titres[NB_LANGUES] = {"Grivolat 3D, le jeu", "Grivolat 3D, the game", "Grivolat 3D, the game",
                                          "Grivolat 3D, o jogo", "Grivolat 3D, el juego", "Grivolat 3D, il gioco"};
  for (int l : {4, 1, 2, 3, 5, 0}) {
    QTest::mouseClick(f.findChild<QWidget*>(BOUTONS[l]), Qt::LeftButton);
    EXPECT_EQ(langue, l);
    EXPECT_EQ(nb_coches(f), 1);
    EXPECT_TRUE(f.coche(ITEMS[l]));
    EXPECT_EQ(f.windowTitle(), u(titres[l]));
    EXPECT_EQ(f.menu(Item::Fichier1)->title(), u(legendes()[0].textes[l]));
    EXPECT_EQ(f.findChild<QLabel*>("Ecran3")->text(), u(texte(Message::intro_ecran3, l)));
  }
  QTest::mouseClick(f.findChild<QWidget*>("Button6"), Qt::LeftButton);
  EXPECT_EQ(f.findChild<QLabel*>("Ecran3")->text(), u("'Configuration Pannel', 'Video', 'Parameters', 'Screen zone'."));
  EXPECT_EQ(f.findChild<QLabel*>("Label2")->text(), u("Version 7.00"));
}

// The language saved in "last50.dam" comes back at the next start; an index
// outside the six starts in French.
TEST(Langues, LeDemarrageReprendLaLangueDeLaDernierePartie) {
  for (const auto& [octet, attendue] : {std::pair{3, 3}, {4, 4}, {9, 0}}) {
    std::filesystem::remove(chemin_programme("last50.dam"));
    remplir();
    ReglagesPartie r;
    r.langue = static_cast<uint8_t>(octet);
    std::string erreur;
    ASSERT_TRUE(ecrire_partie(chemin_programme("last50.dam"), r, erreur)) << erreur;
    Fenetre w(true);
    EXPECT_EQ(langue, attendue) << octet;
    EXPECT_EQ(nb_coches(*w.f), 1);
    EXPECT_TRUE(w.f->coche(ITEMS[attendue]));
    EXPECT_EQ(w.f->menu(Item::Fichier1)->title(), u(legendes()[0].textes[attendue]));
  }
  std::filesystem::remove(chemin_programme("last50.dam"));
}

// Quitting stores the checked language in "last50.dam".
TEST(Langues, QuitterGardeLaLangue) {
  {
    PartieGui g;
    g.declencher("Espanol1");
    g.f->ecrire_derniere_partie();
    g.f->choisir_langue(0);
  }
  ReglagesPartie r;
  std::string erreur;
  ASSERT_TRUE(lire_partie(chemin_programme("last50.dam"), r, erreur)) << erreur;
  EXPECT_EQ(r.langue, 4);
  std::filesystem::remove(chemin_programme("last50.dam"));
  langue = 0;
}

// The texts the window builds at run time follow the language: message
// boxes (the core's French ones too), the file dialogs' captions and filters,
// the "Autre" panel, the tips; French comes back with the French item.
TEST(Langues, LesTextesDuProgrammeSuiventLaLangue) {
  PartieGui g;
  TForm1& f = *g.f;
  const std::string abime = chemin_programme("Sauve/abime_langues.dam");
  std::ofstream(abime, std::ios::binary) << "abc";
  DemandeFichier demande;
  f.demander_fichier = [&](const DemandeFichier& d) {
    demande = d;
    return QString::fromStdString(abime);
  };
  const struct {
    int langue;
    const char *titre, *filtre, *message, *coups, *bulle;
  } cas[] = {
      {1, "Open", "Grivolat files (*.dam *.DAM)", "Cannot open this file", "30 moves in: ", "One move back"},
      {2, "Openen", "Grivolat-bestanden (*.dam *.DAM)", "Kan dit bestand niet openen", "30 zetten in: ",
       "Eén zet terug"},
      {3, "Abrir", "Arquivos Grivolat (*.dam *.DAM)", "Impossível abrir este arquivo", "30 lances em: ",
       "Voltar um lance"},
      {0, "Ouvrir", "Fichiers Grivolat (*.dam *.DAM)", "Impossible d'ouvrir ce fichier", "30 coups en : ",
       "Reculer d'un coup"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    g.declencher(ITEMS[c.langue]);
    f.dernier_message.clear();
    g.declencher("Ouvrir1");
    g.calme();
    EXPECT_EQ(demande.titre, u(c.titre));
    EXPECT_EQ(demande.filtre, u(c.filtre));
    EXPECT_EQ(cp1252_vers_utf8(f.dernier_message), c.message);
    // What the core reports in French reaches the user in the language.
    f.message("Erreur", "Impossible d'ouvrir ce fichier");
    EXPECT_EQ(cp1252_vers_utf8(f.dernier_message), c.message);
    EXPECT_EQ(f.findChild<QLabel*>("Trente_coups")->text(), u(c.coups));
    EXPECT_EQ(f.SpeedButton1->toolTip(), u(c.bulle));
  }
  std::filesystem::remove(abime);
}

// The help and the rules open in the checked language, with their contents,
// links and search; a missing document says which one.
TEST(Langues, LAideEtLesReglesDansChaqueLangue) {
  PartieGui g;
  TForm1& f = *g.f;
  const char* const aides[NB_LANGUES] = {"Grivolat.html", "Grivolat_e.html", "Grivolat_nl.html",
                                         "Grivolat_p.html", "Grivolat_es.html", "Grivolat_e.html"};
  const char* const regles[NB_LANGUES] = {"Rgrivolat_f.html", "Rgrivolat_e.html", "Rgrivolat_nl.html",
                                          "Rgrivolat_p.html", "Rgrivolat_e.html", "Rgrivolat_e.html"};
  const char* const sommaires[NB_LANGUES] = {"Sommaire", "Contents", "Inhoud", "Sumário", "Índice", "Contents"};
  for (int l = 0; l < NB_LANGUES; ++l) {
    g.declencher(ITEMS[l]);
    g.declencher("Guide1");
    ASSERT_NE(f.fenetre_aide(), nullptr);
    QTextBrowser* n = f.fenetre_aide()->navigateur();
    EXPECT_TRUE(f.fenetre_aide()->isVisible());
    EXPECT_EQ(n->source().fileName().toStdString(), aides[l]);
    EXPECT_TRUE(n->toPlainText().contains(u(sommaires[l]))) << l;
    EXPECT_FALSE(n->documentTitle().isEmpty());
    // The link to the rules leads to the rules of the same language.
    const QString lien = n->toHtml().contains(u(regles[l])) ? u(regles[l]) : QString();
    EXPECT_FALSE(lien.isEmpty()) << aides[l] << " links to " << regles[l];
    g.declencher("Rgles1");
    EXPECT_EQ(n->source().fileName().toStdString(), regles[l]);
    EXPECT_TRUE(n->toPlainText().contains("16")) << regles[l];  // the 16-move rule
  }
  // Search within the page, from the top again after the last occurrence.
  g.declencher("Franais1");
  g.declencher("Rgles1");
  FenetreAide& a = *f.fenetre_aide();
  a.recherche()->setText(u("majoritaire"));
  EXPECT_TRUE(a.chercher());
  EXPECT_EQ(a.navigateur()->textCursor().selectedText(), u("majoritaire"));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(a.chercher());
  a.recherche()->setText(u("xyzzy"));
  EXPECT_FALSE(a.chercher());
  // Following a link, then the contents button back to the document's start.
  a.navigateur()->setSource(QUrl(u("Grivolat.html")));
  EXPECT_EQ(a.navigateur()->source().fileName(), u("Grivolat.html"));
  QTest::mouseClick(a.findChild<QPushButton*>("Sommaire"), Qt::LeftButton);
  EXPECT_EQ(a.navigateur()->source().fileName(), u("Rgrivolat_f.html"));
  {
    DossierSans sans("Grivolat_nl.html");
    g.declencher("Nederlands1");
    f.dernier_message.clear();
    g.declencher("Guide1");
    EXPECT_NE(f.dernier_message.find("Grivolat_nl.hlp"), std::string::npos) << f.dernier_message;
    EXPECT_NE(f.dernier_message.find("Helpdocument niet gevonden"), std::string::npos) << f.dernier_message;
    EXPECT_EQ(a.navigateur()->source().fileName(), u("Rgrivolat_f.html"));  // nothing else opened
  }
  g.declencher("Franais1");
}
