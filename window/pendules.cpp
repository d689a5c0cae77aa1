// Clocks and levels: the one-second timer, the computer's clock, the clock
// check of matches, zero clocks, pause, and the level menus.
#include "board/etat_global.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/recherche.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

// One level: its menu item, the two times it sets, the minutes shown in Nbminutes and the index
// that choisir_niveau looks up.
struct Niveau {
  Item item;
  int32_t temps, temps_max, minutes;
  uint8_t index;
};

// The indexes used here are 0 to 8 and 11 to 17. Index 18 is the user-typed level handled by
// BitBtn24Click.
const Niveau NIVEAUX[] = {
    {Item::Dbutant1, 5, 58, 1, 0},          {Item::Niveau01, 2, 58, 1, 1},
    {Item::Niveau02, 5, 158, 1, 2},         {Item::Niveau03, 6, 358, 1, 3},
    {Item::Niveau04, 10, 600, 1, 4},        {Item::Niveau05, 160, 178, 3, 5},
    {Item::Niveau06, 270, 298, 5, 6},       {Item::Niveau07, 540, 598, 10, 7},
    {Item::Niveau081, 1680, 1798, 30, 8},   {Item::N150coupsen3mn1, 160, 178, 3, 11},
    {Item::N250coupsen5mn1, 270, 298, 5, 12}, {Item::N350coupsen10mn1, 540, 598, 10, 13},
    {Item::N450coupsen30mn1, 1680, 1798, 30, 14}, {Item::N550coupsen1h1, 3360, 3598, 60, 15},
    {Item::N650coupsen2h1, 6700, 7198, 120, 16}, {Item::N7longlong1, 320000, 319998, 500, 17},
};

// Every level item, including N8Autre1, so that all check marks can be cleared before one is set.
const Item ITEMS_NIVEAU[] = {Item::Dbutant1,         Item::Niveau01,         Item::Niveau02,         Item::Niveau03,
                             Item::Niveau04,         Item::Niveau05,         Item::Niveau06,         Item::Niveau07,
                             Item::Niveau081,        Item::N150coupsen3mn1,  Item::N250coupsen5mn1,  Item::N350coupsen10mn1,
                             Item::N450coupsen30mn1, Item::N550coupsen1h1,   Item::N650coupsen2h1,   Item::N7longlong1,
                             Item::N8Autre1};

}  // namespace

void TForm1::afficher_pendule(int camp) {
  const int32_t m = camp == 1 ? min_noir : min_blanc;
  const int32_t s = camp == 1 ? sec_noir : sec_blanc;
  QLabel* minutes = camp == 1 ? minnoir : minblanc;
  QLabel* secondes = camp == 1 ? secnoir : secblanc;
  minutes->setText(QString::number(m));
  // Seconds are padded to two digits, so 5 is shown as "05".
  secondes->setText(s < 10 ? "0" + QString::number(s) : QString::number(s));
  afficher_pendule3d(camp);
}

void TForm1::relancer_reference(int camp) {
  if (camp == 1) depart_noir = horloge_secondes();
  else depart_blanc = horloge_secondes();
}

void TForm1::relancer_references() {
  relancer_reference(0);
  relancer_reference(1);
}

// Nothing is counted while the computer plays. The total is the time since the side's reference
// plus the time already banked; for example, reference 1000, now 1075 and bank 120 give 195, shown
// as 3 min 15 s.
void TForm1::ajouter_temps() {
  if (ordinateur_joue) return;
  const int camp = trait;
  const int32_t total = horloge_secondes() - (camp == 1 ? depart_noir : depart_blanc) + (camp == 1 ? pendule_noir : pendule_blanc);
  courant_trait = total;
  if (camp == 1) {
    courant_noir = total;
    min_noir = total / 60;
    sec_noir = total % 60;
  } else {
    courant_blanc = total;
    min_blanc = total / 60;
    sec_blanc = total % 60;
  }
  afficher_pendule(camp);
}

// The human of side camp has just moved (trait already handed over).
void TForm1::valider_coup_humain(int camp) {
  // The side's last total is banked. When not playing the computer, it is overwritten with
  // courant_trait and the opponent's reference restarts now.
  if (camp == 1) pendule_noir = courant_noir;
  else pendule_blanc = courant_blanc;
  if (!contre_ordinateur) {
    if (camp == 1) pendule_noir = courant_trait;
    else pendule_blanc = courant_trait;
    relancer_reference(1 - camp);
  }
}

// Only runs during a match. h is the side not to move, and its clock counts half when its cote is
// under 1800. The limit is temps_niveau_max + 2 before half-move 100, then
// (demi_coup/100)·temps_niveau_max·100; for example, 178 at half-move 150 gives 17800. Both ends
// can fire in one call.
void TForm1::controle_temps() {
  if (etat_match == 0) return;
  const int c = trait, h = 1 - c;
  const int32_t cote_humain = h == 1 ? cote_noir : cote_blanc;
  const int32_t f = cote_humain < 1800 ? 2 : 1;
  const int32_t limite = demi_coup < 100 ? temps_niveau_max + 2 : (demi_coup / 100) * temps_niveau_max * 100;
  const int32_t pendule_h = h == 1 ? pendule_noir : pendule_blanc;
  const int32_t pendule_c = c == 1 ? pendule_noir : pendule_blanc;
  if (pendule_h / f > limite) fin_de_partie(4);
  if (pendule_c > limite) fin_de_partie(5);
}

// Clears every clock, leaves match mode and restarts both references, so counting resumes from
// now.
void TForm1::Horlogeszro1Click() {
  pendule_blanc = pendule_noir = 0;
  min_blanc = sec_blanc = min_noir = sec_noir = 0;
  courant_blanc = courant_noir = courant_trait = 0;
  etat_match = 0;
  relancer_references();
  afficher_pendules();
}

void TForm1::Pause2Click() {
  if (timer1_->isActive()) {
    timer1_->stop();
    cocher(Item::Pause2, true);
  } else {
    // Both references restart at now before the timer runs again, so the time spent in pause is
    // not counted.
    relancer_references();
    timer1_->start();
    cocher(Item::Pause2, false);
  }
}

// An index found in no level changes nothing, not even the check marks.
void TForm1::choisir_niveau(int index) {
  for (const Niveau& n : NIVEAUX) {
    if (n.index != index) continue;
    for (Item i : ITEMS_NIVEAU) cocher(i, false);
    temps_niveau = n.temps;
    temps_niveau_max = n.temps_max;
    Nbminutes->setText(QString::number(n.minutes));
    cocher(n.item, true);
    niveau_index = n.index;
    return;
  }
}

// Only the check marks change; the times stay as they are.
void TForm1::cocher_niveau(int index) {
  for (Item i : ITEMS_NIVEAU) cocher(i, false);
  for (const Niveau& n : NIVEAUX)
    if (n.index == index) cocher(n.item, true);
  if (index == 18) cocher(Item::N8Autre1, true);
}

void TForm1::N8Autre1Click() {
  // The item's check mark follows the level chosen, not the click.
  cocher(Item::N8Autre1, niveau_index == 18);
  Panel9->show();
  Panel9->raise();
  Nbminutes->setFocus();
}

void TForm1::BitBtn24Click() {
  const QString texte = Nbminutes->text().trimmed();
  bool ok = false;
  const int m = texte.toInt(&ok);
  // Bad input (empty, not a number, 0 or less, or over 500000) is ignored, and the panel stays
  // open. For example, 3 minutes gives temps_niveau 165 and temps_niveau_max 178.
  if (texte.isEmpty() || !ok || m <= 0 || m > 500000) return;
  Panel9->hide();
  for (Item i : ITEMS_NIVEAU) cocher(i, false);
  temps_niveau = 55 * m;
  temps_niveau_max = 60 * m - 2;
  minutes_autre = m;
  cocher(Item::N8Autre1, true);
  niveau_index = 18;
}

void TForm1::BitBtn25Click() {
  Panel9->hide();
  // Cancelling restores the check mark to match the current level.
  cocher(Item::N8Autre1, niveau_index == 18);
  placer_pions();
}
