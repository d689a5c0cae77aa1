// The menu bar and the state of its items, and the handlers of the play
// modes, options and help that belong to no other feature.
#include <QMenuBar>
#include <cstring>
#include <string>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/bibliotheque.h"
#include "engine/recherche.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {
// Each entry of the list macro VELUNOR_ITEMS_MENU becomes its own name as a string literal
// followed by a comma, so NOMS_ITEMS holds the names in the list's order. nom_item and item_nomme
// read it by an Item's integer value, which relies on that order.
#define VELUNOR_ITEM(nom) #nom,
const char* const NOMS_ITEMS[] = {VELUNOR_ITEMS_MENU(VELUNOR_ITEM)};
#undef VELUNOR_ITEM
}  // namespace

// Returns the text used as the Qt object name of the item's action or menu. The pointer refers to
// a string literal, so it stays valid for the whole run.
const char* nom_item(Item i) { return NOMS_ITEMS[static_cast<int>(i)]; }

// Linear search with an exact, case-sensitive comparison over all NB_ITEMS names; the first match
// wins. An unknown name never returns, because qFatal ends the program with the message.
Item item_nomme(const char* nom) {
  for (int i = 0; i < NB_ITEMS; ++i)
    if (std::strcmp(NOMS_ITEMS[i], nom) == 0) return static_cast<Item>(i);
  qFatal("unknown menu item \"%s\"", nom);
}

// The action is named after its item so it can be found by object name. It is stored in items_ at
// the item's index, which is how action(), coche(), cocher() and activer() reach it later. A
// shortcut is set only when one is given. coche_ sets the first check mark; Qt ignores setChecked
// on an action that is not checkable.
QAction* TForm1::ajouter_action(QMenu* m, Item i, const QString& texte, const QKeySequence& raccourci, bool cochable,
                                bool coche_) {
  QAction* a = m->addAction(texte);
  a->setObjectName(nom_item(i));
  if (!raccourci.isEmpty()) a->setShortcut(raccourci);
  a->setCheckable(cochable);
  a->setChecked(coche_);
  items_[static_cast<int>(i)] = a;
  return a;
}

// A null parent puts the menu on the menu bar, otherwise it becomes a sub-menu. Both menus_ and
// items_ get an entry, with items_ holding the menu's own action, so a whole menu is enabled or
// disabled through the same item table as a plain action. The "_action" suffix keeps that action's
// object name apart from the menu's.
QMenu* TForm1::ajouter_menu(QMenu* parent, Item i, const QString& texte) {
  QMenu* m = parent ? parent->addMenu(texte) : menuBar()->addMenu(texte);
  m->setObjectName(nom_item(i));
  m->menuAction()->setObjectName(QString(nom_item(i)) + "_action");
  menus_[static_cast<int>(i)] = m;
  items_[static_cast<int>(i)] = m->menuAction();
  return m;
}

// Menus are built left to right in this order. Each item must pass through ajouter_action or
// ajouter_menu before any handler reads it through the item table. construire_menu_tables and
// construire_menu_moteur append their own items to "Options".
void TForm1::construire_menus() {
  QMenu* m = ajouter_menu(nullptr, Item::Fichier1, u("&Fichier"));
  relier(ajouter_action(m, Item::Nouveau2, u("Nouveau"), QKeySequence("Ctrl+N")), [this] { Nouveau2Click(); });
  // A change of mode ends the thinking on the opponent's time, which would
  // otherwise go on until the next click.
  relier(ajouter_action(m, Item::Humaincontrehumain1, u("Humain contre humain"), QKeySequence("Ctrl+H"), true), [this] {
    if (reflexion_adverse) arret_recherche = 1;
    // Ordinateur flips contre_ordinateur, so each click switches between human against human and
    // play against the computer.
    Ordinateur();
  });
  relier(ajouter_action(m, Item::Ordinateurcontreordinateur1, u("Ordinateur contre ordinateur"), QKeySequence("Ctrl+C"), true),
         [this] {
           if (reflexion_adverse) arret_recherche = 1;
           Ordinateurcontreordinateur1Click();
         });
  // While the computers play each other the rest of "Fichier" is off, however
  // the mode is left. During a search the computer's turn sees to it.
  QObject::connect(action(Item::Ordinateurcontreordinateur1), &QAction::toggled, this, [this](bool oui) {
    // With oui true the other "Fichier" items are greyed. With oui false, exactly those
    // reduire_fichier greyed are enabled again.
    if (en_recherche_ == 0) reduire_fichier(oui);
  });
  m->addSeparator();
  relier(ajouter_action(m, Item::Sauver1, u("Sauver"), QKeySequence("Ctrl+S")), [this] { save(); });
  relier(ajouter_action(m, Item::Imprimer1, u("Imprimer"), QKeySequence("Ctrl+P")), [this] { Imprimer1Click(); });
  relier(ajouter_action(m, Item::Ouvrir1, u("Ouvrir"), QKeySequence("Ctrl+O")), [this] { ouvre(); });
  relier(ajouter_action(m, Item::Problmes1, u("Leçons, exercices et problèmes"), QKeySequence("Ctrl+L")),
         [this] { Problmes1Click(); });
  // Set-up comes with its own feature.
  ajouter_action(m, Item::Installeruneposition1, u("Installer une position"), QKeySequence("Ctrl+I"))->setEnabled(false);
  relier(ajouter_action(m, Item::Crerunfichiertexte1, u("Créer un fichier texte"), QKeySequence("Ctrl+T")),
         [this] { Crerunfichiertexte1Click(); });
  relier(ajouter_action(m, Item::Ouvrirunfichiertexte1, u("Ouvrir un fichier texte"), QKeySequence("Ctrl+F")),
         [this] { Ouvrirunfichiertexte1Click(); });
  relier(ajouter_action(m, Item::ExporterPDN1, u("Exporter PDN")), [this] { ExporterPDN1Click(); });
  relier(ajouter_action(m, Item::Editerlimagefichierbmp1, u("Editer l'image (fichier Bitmap)"), QKeySequence("Ctrl+E")),
         [this] { Editerlimagefichierbmp1Click(); });
  m->addSeparator();
  relier(ajouter_action(m, Item::Quitter1, u("Quitter"), QKeySequence("Alt+X")), [this] { quitter(); });

  m = ajouter_menu(nullptr, Item::Edition1, u("&Edition"));
  relier(ajouter_action(m, Item::Reprendrecoups1, u("Reprendre coups"), QKeySequence("F1")), [this] { reprise(); });
  relier(ajouter_action(m, Item::Avancercoups1, u("Avancer coups"), QKeySequence("F2")), [this] { avancer(); });
  relier(ajouter_action(m, Item::Reveniraudbut1, u("Revenir au début"), QKeySequence("Ctrl+F1")), [this] { revenir_debut(); });
  relier(ajouter_action(m, Item::Allerlafin1, u("Aller à la fin"), QKeySequence("Ctrl+F2")), [this] { Aller_fin(); });

  m = ajouter_menu(nullptr, Item::Affichage1, u("&Affichage"));
  relier(ajouter_action(m, Item::Damier2D1, u("Damier 2D jaune"), {}, true), [this] { Damier2D1Click(); });
  // Each view pairs its item with a pointer to its handler. A null handler marks an item that is
  // still created, so the item table has an action for it, but is hidden.
  const struct { Item item; const char* texte; void (TForm1::*choix)(); } vues[] = {
      {Item::Damier3D1, "Classique", &TForm1::Damier3D1Click},   {Item::Damier3D4, "Copacabana", &TForm1::Damier3D4Click},
      {Item::Damier3D2, "Nuit", &TForm1::Damier3D2Click},        {Item::Damier3D3, "Luxe", &TForm1::Damier3D3Click},
      {Item::Damier3D5, "Ipanema", &TForm1::Damier3D5Click},     {Item::Damier3D6, "Inferno", &TForm1::Damier3D6Click},
      {Item::Damier3D7, "Grand luxe", &TForm1::Damier3D7Click},  {Item::Damier3D9, "Nature morte à la règle du jeu", nullptr},
      {Item::Damier3D8, "Salvador da Bahia", &TForm1::Damier3D8Click}};
  for (const auto& v : vues) {
    // Only Damier3D1 starts checked.
    QAction* a = ajouter_action(m, v.item, u(v.texte), {}, true, v.item == Item::Damier3D1);
    if (v.choix) {
      // The pointer is copied into a local so the lambda captures it by value; v refers into an
      // array that ends when construire_menus returns.
      const auto choix = v.choix;
      relier(a, [this, choix] { (this->*choix)(); });
    } else {
      a->setVisible(false);
    }
  }
  m->addSeparator();
  relier(ajouter_action(m, Item::Inverserdamier1, u("Inverser damier"), QKeySequence("F3")), [this] { Inverser(); });

  m = ajouter_menu(nullptr, Item::Joueurs1, u("&Joueurs"));
  relier(ajouter_action(m, Item::Inverserlesjoueurs1, u("Inverser les joueurs"), QKeySequence("F4")), [this] { inverser_joueurs(); });

  m = ajouter_menu(nullptr, Item::Niveau1, u("&Niveau"));
  // The plain levels pass 0 to 8 to choisir_niveau, and only index 5 starts checked.
  const struct { Item item; const char* texte; int index; } niveaux[] = {
      {Item::Dbutant1, "0 : Néophyte", 0},   {Item::Niveau01, "1 : Débutant", 1},  {Item::Niveau02, "2 : Amateur", 2},
      {Item::Niveau03, "3 : Promotion", 3},  {Item::Niveau04, "4 : Honneur", 4},   {Item::Niveau05, "5 : Excellence", 5},
      {Item::Niveau06, "6 : Maître", 6},     {Item::Niveau07, "7 : Grand Maître", 7},
      {Item::Niveau081, "8 : Grand Maître International", 8}};
  for (const auto& n : niveaux) {
    const int index = n.index;
    relier(ajouter_action(m, n.item, u(n.texte), {}, true, index == 5), [this, index] { choisir_niveau(index); });
  }
  QMenu* special = ajouter_menu(m, Item::XSpecial1, u("X : Spécial"));
  // The timed controls pass 11 to 17, so they never share an index with the plain levels 0 to 8.
  const struct { Item item; const char* texte; int index; } speciaux[] = {
      {Item::N150coupsen3mn1, "1 : 30 coups en 3 mn", 11},  {Item::N250coupsen5mn1, "2 : 30 coups en 5 mn", 12},
      {Item::N350coupsen10mn1, "3 : 30 coups en 10 mn", 13}, {Item::N450coupsen30mn1, "4 : 30 coups en 30 mn", 14},
      {Item::N550coupsen1h1, "5 : 30 coups en 1 h", 15},     {Item::N650coupsen2h1, "6 : 30 coups en 2 h", 16},
      {Item::N7longlong1, "7 : long, long", 17}};
  for (const auto& n : speciaux) {
    const int index = n.index;
    relier(ajouter_action(special, n.item, u(n.texte), {}, true), [this, index] { choisir_niveau(index); });
  }
  // Both ask for the minutes of a control of the player's own; "Autre" carries its check mark.
  relier(ajouter_action(special, Item::N50coupsen, u("50 coups en ...")), [this] { N8Autre1Click(); });
  relier(ajouter_action(special, Item::N8Autre1, u("Autre"), {}, true), [this] { N8Autre1Click(); });

  m = ajouter_menu(nullptr, Item::Ouvertures1, u("&Paramétrage"));
  // toggled fires on any change of the check state, whether from a click or from setChecked in
  // code, so bibliotheques_actives always follows the mark: 1 when checked, 0 when not.
  QObject::connect(ajouter_action(m, Item::Bibliothquesactives1, u("Bibliothèques actives"), {}, true, true),
                   &QAction::toggled, this, [](bool oui) { bibliotheques_actives = oui ? 1 : 0; });

  m = ajouter_menu(nullptr, Item::Analyse2, u("Ana&lyse"));
  ajouter_action(m, Item::Dbuteruneanalyse1, u("Débuter une analyse"))->setEnabled(false);

  m = ajouter_menu(nullptr, Item::Options1, u("&Options"));
  relier(ajouter_action(m, Item::Numroterlescase1, u("Numéroter les cases"), {}, true), [this] { numerotation(); });
  relier(ajouter_action(m, Item::Pause1, u("Arrêt du calcul")), [this] { pause(); });
  relier(ajouter_action(m, Item::Pause2, u("Pause"), {}, true), [this] { Pause2Click(); });
  relier(ajouter_action(m, Item::Horlogeszro1, u("Horloges à zéro")), [this] { Horlogeszro1Click(); });
  m->addSeparator();
  // Qt has already flipped the mark when this runs, so coche reads the new state. Unchecking it
  // during a search on the opponent's time stops that search; checking it starts nothing here.
  relier(ajouter_action(m, Item::Rflexionsurtempsadverse1, u("Réflexion sur temps adverse"), {}, true, true), [this] {
    if (reflexion_adverse && !coche(Item::Rflexionsurtempsadverse1)) arret_recherche = 1;
  });
  // These items have no handler: only their check marks matter, read elsewhere through coche, as
  // fin_de_partie does for Commentaires1.
  ajouter_action(m, Item::Arretrflexionparclicsouris1, u("Arret réflexion par clic souris"), {}, true, true);
  ajouter_action(m, Item::Indicationdesmouvements1, u("Indication des mouvements"), {}, true, true);
  ajouter_action(m, Item::Dcomposerlesprises1, u("Décomposer les prises"), {}, true, true);
  // The sounds' sub-menu keeps the name of the beep item it grew from.
  QMenu* sons = ajouter_menu(m, Item::Bipchaquecoup1, u("Sons"));
  ajouter_action(sons, Item::Bipchaquecoup2, u("Bip à chaque coup"), {}, true, true);
  ajouter_action(sons, Item::Commentaires1, u("Autres"), {}, true, true);
  relier(ajouter_action(m, Item::Jeuenaveugle1, u("Jeu en aveugle"), {}, true), [this] { Jeuenaveugle1Click(); });
  construire_menu_tables(m);
  construire_menu_moteur(m);

  m = ajouter_menu(nullptr, Item::Aide1, u("A&ide"));
  relier(ajouter_action(m, Item::Guide1, u("Documentation")), [this] { Guide1Click(); });
  relier(ajouter_action(m, Item::Rgles1, u("Règles")), [this] { Rgles1Click(); });
  // raise puts the panel above its sibling widgets so it is not hidden under them.
  relier(ajouter_action(m, Item::Apropos1, u("A propos...")), [this] {
    Panel8->show();
    Panel8->raise();
  });
}

// A non-zero etat_match shows the match text and the three resign buttons. The menus are greyed
// only while etat_match is 1, so once a match has ended (fin_de_partie sets 5) they come back
// while the resign buttons stay visible.
void TForm1::etat_menus() {
  if (etat_match != 0) {
    Panel11->setText(u(Message::mode_match));
    Abandon->show();
    Abandon1->show();
    Abandon2->show();
  } else {
    // When human against human is checked, the panel keeps the text set by that mode.
    if (!coche(Item::Humaincontrehumain1)) Panel11->setText(u(Message::mode_entrainement));
    Abandon->hide();
    Abandon1->hide();
    Abandon2->hide();
  }
  const bool libre = etat_match != 1;
  for (Item i : {Item::Fichier1, Item::Joueurs1, Item::Analyse2, Item::Ouvertures1, Item::Rflexionsurtempsadverse1,
                 Item::Horlogeszro1, Item::Pause1, Item::Reprendrecoups1, Item::Avancercoups1, Item::Reveniraudbut1,
                 Item::Allerlafin1, Item::Arretrflexionparclicsouris1})
    activer(i, libre);
  Probleme->setEnabled(libre);
  // This runs after the loop, so the set-up greys "Paramétrage" even outside a match.
  if (saisie_position) activer(Item::Ouvertures1, false);
  // In a match the level can still change during the first ten half-moves: at demi_coup 8 it is
  // enabled, at 12 it is not.
  activer(Item::Niveau1, libre || demi_coup <= 10);
  activer(Item::Edition1, true);
  Proposernul->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Play modes and options.

QString TForm1::texte_ordinateur_couleur() const {
  // texte_etat picks text 0 when the computer plays black and text 1 otherwise, in the current
  // language.
  return u(texte_etat(PanneauDouble::Couleurordi, ordinateur_noir ? 0 : 1, langue));
}

// The check mark is set from the flag, not from the click, so the item and contre_ordinateur stay
// in step.
void TForm1::Ordinateur() {
  contre_ordinateur = contre_ordinateur ? 0 : 1;
  cocher(Item::Humaincontrehumain1, contre_ordinateur == 0);
  if (contre_ordinateur == 0) Panel11->setText(u(Message::mode_humains));
}

// Only items that are enabled at the time are greyed and recorded, so an item already disabled for
// another reason stays disabled after the restore. The contains test keeps a second call with true
// from recording an item twice.
void TForm1::reduire_fichier(bool oui) {
  if (!oui) {
    for (QAction* a : fichier_eteints_) a->setEnabled(true);
    fichier_eteints_.clear();
    return;
  }
  for (QAction* a : menu(Item::Fichier1)->actions())
    if (a != action(Item::Ordinateurcontreordinateur1) && !a->isSeparator() && a->isEnabled()) {
      a->setEnabled(false);
      if (!fichier_eteints_.contains(a)) fichier_eteints_.push_back(a);
    }
}

// Unchecking does nothing here: contre_ordinateur keeps its value.
void TForm1::Ordinateurcontreordinateur1Click() {
  if (coche(Item::Ordinateurcontreordinateur1)) {
    cocher(Item::Humaincontrehumain1, false);
    contre_ordinateur = 1;
  }
}

// The swap goes through apres_recherche, so it happens only once no search is running.
void TForm1::inverser_joueurs() {
  apres_recherche([this] { inverser_joueurs1(); }, true);
}

// The swap leaves match mode. The board is restored from damier_sauve and any half-made move is
// dropped. ordinateur_joue is then set, so the computer, now on the other colour, moves next. For
// example, with the computer on black it takes white and plays first.
void TForm1::inverser_joueurs1() {
  etat_match = 0;
  ordinateur_noir = ordinateur_noir ? 0 : 1;
  Couleurordi->setText(texte_ordinateur_couleur());
  std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
  annuler_saisie();
  ordinateur_joue = 1;
}

// This only raises the stop flag; the search itself ends when it next reads the flag.
void TForm1::pause() { arret_recherche = 1; }

// Each line of ListBox2 is turned into Windows-1252 and ended with CR LF, the last line included;
// an empty list writes an empty file.
void TForm1::Best1Click() {
  std::string texte;
  for (int i = 0; i < ListBox2->count(); ++i) texte += utf8_vers_cp1252(ListBox2->item(i)->text().toStdString()) + "\r\n";
  // Written beside the old file and renamed when whole.
  std::string erreur;
  if (!ecrire_fichier(chemin_programme("Bestmove.txt"), texte, erreur))
    avertir(Message::titre_erreur, Message::ouverture_impossible);
}
