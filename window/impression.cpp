// Printing the game list and the analysis report through Qt's print support: on a printer chosen in
// the print dialog, or into a PDF file. Where each line goes is the core's
// layout (board/impression.h); here it is only drawn.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "board/impression.h"
#include "board/partie.h"
#include "board/texte.h"
#include "engine/recherche.h"
#include "window/analyse.h"
#include "window/tform1.h"

void TForm1::Imprimer1Click() {
  apres_recherche([this] {
    std::vector<std::string> liste;
    for (int i = 0; i < ListBox1->count(); ++i) liste.push_back(ListBox1->item(i)->text().toStdString());
    imprimer(u("Partie"), lignes_imprimees_partie(liste, demi_coup), placer_lignes_partie);
  }, true);
}

void TForm1::Button3aClick() {
  apres_recherche([this] {
    // The lines the export writes: none of the headers a finished analysis leaves below.
    const QListWidget* liste = Form4->ListBox4;
    const int m = std::min(dernier_coup_analyse - demi_coup, liste->count());
    std::vector<std::string> lignes;
    for (int i = 0; i < m; ++i) lignes.push_back(liste->item(i)->text().toStdString());
    imprimer(u("Analyse"), lignes, placer_lignes_analyse);
  }, true);
}

void TForm1::imprimer(const QString& document, const std::vector<std::string>& lignes, PlacementImpression placer) {
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setDocName(document);
  bool confirme;
  if (preparer_impression) {
    confirme = preparer_impression(imprimante);
  } else {
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setObjectName("PrintDialog1");
    confirme = dialogue.exec() == QDialog::Accepted;
  }
  if (!confirme) return;
  QPainter p;
  if (!p.begin(&imprimante)) {
    avertir(Message::titre_erreur, Message::impression_impossible);
    return;
  }
  QFont police(u("DejaVu Sans Mono"));
  police.setPointSize(10);
  p.setFont(police);
  // The line height is that of a sample text in the printer's font.
  const int h = p.fontMetrics().boundingRect(u("String Grid Printout")).height();
  const int montee = p.fontMetrics().ascent();
  p.drawText(5, 5 + montee, QString::fromStdString(cp1252_vers_utf8(std::string(nom_blanc) + "-" + std::string(nom_noir))));
  int page = 0;
  for (const LigneImprimee& l : placer(lignes, p.device()->height(), h)) {
    if (l.page != page) {
      imprimante.newPage();
      page = l.page;
    }
    p.drawText(1, l.y + montee, QString::fromStdString(l.texte));
  }
  p.end();
}
