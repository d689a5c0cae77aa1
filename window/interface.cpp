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
  // A disc in the mark's colour around a white heart, centred where the small
  // white dot of old was: readable on the pieces of every theme. Drawing the
  // square again paints it over.
  QPainter p(&Image5->picture());
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(pos3d_x[k] + 27.5, pos3d_y[k] + 27.5);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(couleur_windows(couleur));
  p.drawEllipse(centre, 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(centre, 2.5, 2.5);
  Image5->update(pos3d_x[k] + 19, pos3d_y[k] + 19, 18, 18);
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

// The search rewrites the rows in its new order, one by one: the rows below
// the one written still hold the last order, where this move may appear again.
// That older row takes the one being replaced, so that every move is shown once.
void TForm1::ligne_racine(int rang, const std::string& ligne) {
  if (rang < 0) return;
  const QString texte = depuis_cp1252(ligne);
  if (rang >= ListBox5->count()) {
    ListBox5->addItem(texte);
    return;
  }
  const QString coup = texte.section(' ', 0, 0);
  for (int j = rang + 1; j < ListBox5->count(); ++j)
    if (ListBox5->item(j)->text().section(' ', 0, 0) == coup) {
      ListBox5->item(j)->setText(ListBox5->item(rang)->text());
      break;
    }
  ListBox5->item(rang)->setText(texte);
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

// From the position to play from: Damier may be the board a search is working on.
void TForm1::compter_pions() {
  nb_blancs = nb_noirs = 0;
  for (int s = 1; s <= 50; ++s) {
    if (est_blanc(damier_sauve[s])) ++nb_blancs;
    else if (est_noir(damier_sauve[s])) ++nb_noirs;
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
  Bas_Haut->setText(damier_inverse ? QString::fromUtf8("Blancs:Haut->Bas") : QString::fromUtf8("Blancs:Bas->Haut"));
  placer_pions();
  Panel6->move(Panel6->x(), Panel6->y() == 428 ? 8 : 428);
  Panel7->move(Panel7->x(), Panel7->y() == 428 ? 8 : 428);
  for (QFrame* p : {Horlogeblanc3d, Horlogenoir3d}) p->move(p->x(), p->y() == 448 ? 56 : 448);
  compter_pions();
}
