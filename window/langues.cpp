// Interface languages: the six menu items and the six introduction buttons,
// the caption tables applied by objectName, the two-state panels, the main
// window's caption and the introduction's texts, and the start-up choice.
#include <QGroupBox>
#include <QTabWidget>

#include "board/etat_global.h"
#include "board/langues.h"
#include "window/legendes.h"
#include "window/tform1.h"

namespace {

constexpr Item ITEMS_LANGUES[NB_LANGUES] = {Item::Franais1,  Item::English1, Item::Nederlands1,
                                            Item::Portugues1, Item::Espanol1, Item::Italiano1};

// The window a component belongs to: menus, which are windows of their own,
// belong to the window of their menu bar.
QWidget* fenetre_de(QObject* o) {
  while (o && (!o->isWidgetType() || qobject_cast<QMenu*>(o))) o = o->parent();
  return o ? static_cast<QWidget*>(o)->window() : nullptr;
}

// The tab widget showing a page, and the page's index there.
QTabWidget* onglets_de(QWidget* page, int& index) {
  for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
    if (auto* t = qobject_cast<QTabWidget*>(p)) {
      index = t->indexOf(page);
      if (index >= 0) return t;
    }
  return nullptr;
}

// A text that follows the language, on the control of that objectName.
struct TexteNomme {
  const char* nom;
  Message texte;
};

// The texts of the introduction.
const TexteNomme TEXTES_INTRO[] = {
    {"Label1", Message::intro_titre},        {"Label2", Message::intro_version},
    {"Ecran1", Message::intro_ecran1},       {"Ecran2", Message::intro_ecran2},
    {"Ecran3", Message::intro_ecran3},       {"Ecran4", Message::intro_texte1},
    {"Ecran5", Message::intro_texte2},       {"Ecran6", Message::intro_texte3},
    {"Consigne", Message::intro_consigne},   {"Jeu", Message::intro_jeu},
    {"SpeedButton6", Message::theme_2d},     {"SpeedButton7", Message::theme_classique},
    {"SpeedButton8", Message::theme_nuit},   {"SpeedButton9", Message::theme_luxe},
    {"SpeedButton18", Message::theme_grand_luxe}};

// Controls of the main window outside the caption tables.
const TexteNomme TEXTES_FENETRE[] = {
    {"Accepter_nul", Message::nul_accepter},      {"Annul_nul", Message::annuler},
    {"ExporterPDN1", Message::exporter_pdn},      {"Probleme", Message::placez_pions},
    {"Proposernul3d", Message::proposer_nul},     {"Chargerdesleons1", Message::charger_lecons},
    {"Trente_coups", Message::autre_coups},       {"Minutes", Message::autre_minutes},
    {"Choisir_partie", Message::choisir_partie},  {"ListeCancel", Message::annuler},
    {"Apropos_texte", Message::a_propos},         {"Abandon", Message::abandonner}};

// The tips of the buttons, by objectName (the flat board's and the 3D view's).
const TexteNomme BULLES[] = {
    {"SpeedButton4", Message::bulle_debut},        {"SpeedButton4_3d", Message::bulle_debut},
    {"SpeedButton1", Message::bulle_reculer},      {"SpeedButton1_3d", Message::bulle_reculer},
    {"SpeedButton2", Message::bulle_avancer},      {"SpeedButton2_3d", Message::bulle_avancer},
    {"SpeedButton5", Message::bulle_fin},          {"SpeedButton5_3d", Message::bulle_fin},
    {"SpeedButton3", Message::bulle_inverser},     {"SpeedButton3_3d", Message::bulle_inverser},
    {"SpeedButton10", Message::bulle_pion_blanc},  {"SpeedButton11", Message::bulle_dame_blanche},
    {"SpeedButton12", Message::bulle_pion_noir},   {"SpeedButton13", Message::bulle_dame_noire},
    {"SpeedButton14", Message::bulle_effacer}};

}  // namespace

QWidget* forme_legende(TForm1* f, const char* forme) {
  const QString nom = forme;
  if (nom == "Form1" || nom == "Intro") return f;
  for (QWidget* w : f->findChildren<QWidget*>(nom))
    if (w->isWindow()) return w;
  return nullptr;
}

QObject* composant_legende(QWidget* forme, const char* nom) {
  for (QObject* o : forme->findChildren<QObject*>(QString(nom)))
    if (fenetre_de(o) == forme) return o;
  return nullptr;
}

namespace {
// A panel that shows its caption in a label of its own names it "<panel>_legende".
QLabel* etiquette_de(QObject* o) {
  return o->findChild<QLabel*>(o->objectName() + "_legende", Qt::FindDirectChildrenOnly);
}
}  // namespace

bool lire_legende(QObject* o, QString& texte) {
  if (auto* a = qobject_cast<QAction*>(o)) texte = a->text();
  else if (auto* m = qobject_cast<QMenu*>(o)) texte = m->title();
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) texte = b->text();
  else if (auto* l = qobject_cast<QLabel*>(o)) texte = l->text();
  else if (auto* g = qobject_cast<QGroupBox*>(o)) texte = g->title();
  else if (int i; o->isWidgetType() && onglets_de(static_cast<QWidget*>(o), i)) texte = onglets_de(static_cast<QWidget*>(o), i)->tabText(i);
  else if (QLabel* e = etiquette_de(o)) texte = e->text();
  else return false;
  return true;
}

bool poser_legende(QObject* o, const QString& texte) {
  if (auto* a = qobject_cast<QAction*>(o)) a->setText(texte);
  else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(texte);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(texte);
  else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(texte);
  else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(texte);
  else if (int i; o->isWidgetType() && onglets_de(static_cast<QWidget*>(o), i)) onglets_de(static_cast<QWidget*>(o), i)->setTabText(i, texte);
  else if (QLabel* e = etiquette_de(o)) e->setText(texte);
  else return false;
  return true;
}

void TForm1::construire_langues() {
  QMenu* m = menu(Item::Options1);
  m->addSeparator();
  const char* const noms[NB_LANGUES] = {"Français", "English", "Nederlands", "Portugues", "Español", "Italiano"};
  for (int l = 0; l < NB_LANGUES; ++l)
    relier(ajouter_action(m, ITEMS_LANGUES[l], u(noms[l]), {}, true), [this, l] { choisir_langue(l); });
}

int TForm1::langue_cochee() const {
  for (int l = 0; l < NB_LANGUES; ++l)
    if (coche(ITEMS_LANGUES[l])) return l;
  return -1;
}

void TForm1::choisir_langue(int l) {
  for (int i = 0; i < NB_LANGUES; ++i) cocher(ITEMS_LANGUES[i], i == l);
  appliquer_legendes(l);
  langue = static_cast<uint8_t>(l);
}

void TForm1::appliquer_legendes(int l) {
  // The state each two-state panel shows, read before the table writes its start state.
  Panneau* const doubles[3] = {Bas_Haut, Couleurjoue, Couleurordi};
  QString avant[3];
  for (int p = 0; p < 3; ++p) avant[p] = doubles[p]->text();

  for (const Legende& e : legendes()) {
    QWidget* forme = forme_legende(this, e.forme);
    QObject* o = forme ? composant_legende(forme, e.composant) : nullptr;
    if (o) poser_legende(o, u(e.textes[l]));
  }
  for (const auto& t : TEXTES_FENETRE)
    if (QObject* o = composant_legende(this, t.nom)) poser_legende(o, u(texte(t.texte, l)));
  for (const auto& b : BULLES)
    if (auto* w = qobject_cast<QWidget*>(composant_legende(this, b.nom))) w->setToolTip(u(texte(b.texte, l)));

  for (int p = 0; p < 3; ++p) {
    const int etat = etat_affiche(static_cast<PanneauDouble>(p), avant[p].toStdString());
    doubles[p]->setText(etat < 0 ? avant[p] : u(texte_etat(static_cast<PanneauDouble>(p), etat, l)));
  }
  // The table gives the mode panel its training caption; a match or a game
  // between two humans keeps its own.
  if (etat_match != 0) Panel11->setText(u(texte(Message::mode_match, l)));
  else if (coche(Item::Humaincontrehumain1)) Panel11->setText(u(texte(Message::mode_humains, l)));
}

void TForm1::bouton_langue(int l) {
  langue = static_cast<uint8_t>(l);
  for (const auto& t : TEXTES_INTRO)
    if (QObject* o = composant_legende(this, t.nom)) poser_legende(o, u(texte(t.texte, l)));
  setWindowTitle(u(texte(Message::titre_fenetre, l)));
  choisir_langue(l);
}

void TForm1::langue_au_demarrage() {
  // "last50.dam" has given `langue`; an index outside the six checks nothing,
  // and the introduction then speaks French.
  for (Item i : ITEMS_LANGUES) cocher(i, false);
  if (langue < NB_LANGUES) choisir_langue(langue);
  const int cochee = langue_cochee();
  bouton_langue(cochee < 0 ? 0 : cochee);
}
