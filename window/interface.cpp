// What the core shows through InterfaceFenetre, and the board display calls of
// the window: drawing, marking, counting, numbering, turning the board.
#include <QMenuBar>
#include <QPainter>

#include "board/etat_global.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "display/images3d.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {
QString depuis_cp1252(const std::string& s) { return QString::fromStdString(cp1252_vers_utf8(s)); }
}  // namespace

// Both views are always drawn; Panel10 decides which one is seen.
void TForm1::dessiner_case(int case_, int code) {
  dessin_.dessiner_case(case_, code);
  dessiner_case3d(case_, code);
  zone_->update(0, 0, COTE_TOILE, COTE_TOILE);
}

void TForm1::marquer_case(int case_, uint32_t couleur) {
  dessin_.marquer_case(case_, couleur);
  zone_->update(0, 0, COTE_TOILE, COTE_TOILE);
  // Without "Indication des mouvements" the computer's moves get no 3D dot.
  if (!coche(Item::Indicationdesmouvements1) && (ordinateur_joue || dans_tour_ordinateur_)) return;
  const int k = emplacement_case(case_, damier_inverse != 0);
  if (k == 0) return;
  QPainter p(&Image5->picture());
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(pos3d_x[k] + 25, pos3d_y[k] + 25, 5, 5));
  Image5->update(pos3d_x[k] + 24, pos3d_y[k] + 24, 8, 8);
}

void TForm1::placer_pions() {
  dessin_.placer_pions(menuBar()->isVisible());
  for (int s = 1; s <= 50; ++s) dessiner_case3d(s, damier_sauve[s]);
  zone_->update();
}

void TForm1::redessiner_vides() {
  for (int s = 1; s <= 50; ++s)
    if (Damier[s] == VIDE) {
      dessin_.dessiner_case(s, VIDE);
      dessiner_case3d(s, VIDE);
    }
  zone_->update(0, 0, COTE_TOILE, COTE_TOILE);
}

void TForm1::vider_calcul() { ListBox2->clear(); }
void TForm1::ajouter_ligne_calcul(const std::string& ligne) { ListBox2->addItem(depuis_cp1252(ligne)); }
void TForm1::vider_racine() { ListBox5->clear(); }

void TForm1::ligne_racine(int rang, const std::string& ligne) {
  if (rang < 0) return;
  if (rang < ListBox5->count()) ListBox5->item(rang)->setText(depuis_cp1252(ligne));
  else ListBox5->addItem(depuis_cp1252(ligne));
}

void TForm1::liste_partie_vider() { ListBox1->clear(); }

void TForm1::liste_partie_ecrire(int rang, const std::string& ligne) {
  if (rang < 0) return;
  if (rang < ListBox1->count()) ListBox1->item(rang)->setText(depuis_cp1252(ligne));
  else ListBox1->addItem(depuis_cp1252(ligne));
}

void TForm1::liste_partie_tronquer(int nb_lignes) {
  while (nb_lignes >= 0 && ListBox1->count() > nb_lignes) delete ListBox1->takeItem(ListBox1->count() - 1);
}

void TForm1::liste_partie_selectionner(int rang) {
  if (rang >= 0 && rang < ListBox1->count()) {
    ListBox1->setCurrentRow(rang);
    ListBox1->scrollToItem(ListBox1->item(rang));
  } else {
    ListBox1->clearSelection();
  }
}

void TForm1::afficher_pendules() {
  afficher_pendule(0);
  afficher_pendule(1);
}

void TForm1::replacer_pendules() {
  Panel6->move(Panel6->x(), 8);
  Panel7->move(Panel7->x(), 428);
}

void TForm1::afficher_orientation(const std::string& texte) { Bas_Haut->setText(depuis_cp1252(texte)); }

void TForm1::compter_pions() {
  nb_blancs = nb_noirs = 0;
  for (int s = 1; s <= 50; ++s) {
    if (Damier[s] == PION_BLANC || Damier[s] == DAME_BLANCHE) ++nb_blancs;
    else if (Damier[s] == PION_NOIR || Damier[s] == DAME_NOIRE) ++nb_noirs;
  }
  Nbpionsnoirs->setText(QString::asprintf(" %2d", nb_noirs));
  Nbn3d->setText(QString::asprintf(" %2d", nb_noirs));
  Nbpionsblancs->setText(QString::asprintf(" %2d", nb_blancs));
  Nbb3d->setText(QString::asprintf(" %2d", nb_blancs));
}

void TForm1::numerotation() {
  numeros_cases = numeros_cases ? 0 : 1;
  cocher(Item::Numroterlescase1, numeros_cases != 0);
  for (int s = 1; s <= 50; ++s) dessiner_case(s, damier_sauve[s]);
  zone_->update();
}

void TForm1::Inverser() {
  damier_inverse = damier_inverse ? 0 : 1;
  // In the language whose item is checked; with none checked the caption stays.
  if (const int l = langue_cochee(); l >= 0)
    Bas_Haut->setText(u(texte(damier_inverse ? Message::inverser_descend : Message::inverser_monte, l)));
  placer_pions();
  Panel6->move(Panel6->x(), Panel6->y() == 428 ? 8 : 428);
  Panel7->move(Panel7->x(), Panel7->y() == 428 ? 8 : 428);
  for (QFrame* p : {Horlogeblanc3d, Horlogenoir3d}) p->move(p->x(), p->y() == 448 ? 56 : 448);
  compter_pions();
}
