/*
 * Draws the flat board on a fixed-size canvas. placer_pions lays the light squares, and the frame
 * when asked, and then redessiner_cases draws each playable square with the bitmap of its code in
 * damier_sauve. coin_case maps a square number to pixels, with the board turned or not. Squares
 * are drawn only once charger_images has loaded all six bitmaps, while marks are drawn regardless.
 */
#include "display/damier2d.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QPen>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/plateau.h"

namespace {
const char* const FICHIERS[6] = {"1cache.BMP", "1pva.bmp", "1pba.BMP", "1dba.bmp", "1pna.bmp", "1dna.bmp"};
const QColor ARGENT(0xC0, 0xC0, 0xC0);
}  // namespace

// Windows keeps red in the low byte: 0x0000FF gives QColor(255, 0, 0).
QColor couleur_windows(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Damier2D::Damier2D() : toile_(COTE_TOILE, COTE_TOILE, QImage::Format_RGB32) { toile_.fill(ARGENT); }

bool Damier2D::charger_images(QString& manquant) {
  for (int i = 0; i < 6; ++i) {
    const std::string chemin = chemin_programme(std::string("Images1d/") + FICHIERS[i]);
    QImage image;
    // The first bitmap that fails to load stops the loading, and charge_ stays false.
    if (!image.load(QString::fromStdString(chemin), "BMP")) {
      manquant = QString::fromStdString(chemin);
      return false;
    }
    // Gives every bitmap the format of the canvas.
    images_[i] = image.convertToFormat(QImage::Format_RGB32);
  }
  charge_ = true;
  return true;
}

void Damier2D::coin_case(int s, int& x0, int& y0) {
  // Turning the board uses 50 - s instead of s - 1. Example: s = 1 gives row 0, column 1, so (59,
  // 9); turned, t = 49 gives row 9, column 8, so (409, 459). The (r + 1) % 2 term shifts even rows
  // one column right.
  const int t = damier_inverse ? 50 - s : s - 1;
  const int r = t / 5;
  const int c = 2 * (t % 5) + (r + 1) % 2;
  x0 = 9 + 50 * c;
  y0 = 9 + 50 * r;
}

void Damier2D::dessiner_case(int s, int code) {
  if (s < 1 || s > 50 || code < 0 || code > 4 || !charge_) return;
  int x0, y0;
  coin_case(s, x0, y0);
  QPainter p(&toile_);
  // Code k uses bitmap k + 1, since entry 0 is the light square.
  p.drawImage(x0, y0, images_[code + 1]);
  if (numeros_cases) {
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    const QString texte = QString::fromLatin1(TEXTE_CASE[s]);
    const QRect r = p.fontMetrics().boundingRect(texte);
    // The number sits on a 13-pixel silver band at the foot of the square, two pixels wider than
    // its text.
    const QRect fond(x0, y0 + 37, r.width() + 2, 13);
    p.fillRect(fond, ARGENT);
    p.setPen(Qt::black);
    p.drawText(fond, Qt::AlignCenter, texte);
  }
}

void Damier2D::marquer_case(int s, uint32_t couleur) {
  if (s < 1 || s > 50) return;
  int x0, y0;
  coin_case(s, x0, y0);
  QPainter p(&toile_);
  p.setPen(QPen(couleur_windows(couleur), 1));
  // Two nested rectangles traced as one polyline give a border two pixels thick.
  const QPoint points[] = {{x0, y0},          {x0 + 48, y0},     {x0 + 48, y0 + 49}, {x0, y0 + 49},
                           {x0, y0 + 1},      {x0 + 47, y0 + 1}, {x0 + 47, y0 + 48}, {x0 + 1, y0 + 48},
                           {x0 + 1, y0}};
  p.drawPolyline(points, 9);
}

void Damier2D::redessiner_cases() {
  for (int s = 1; s <= 50; ++s) dessiner_case(s, damier_sauve[s]);
}

void Damier2D::placer_pions(bool cadre) {
  if (!charge_) return;
  if (cadre) {
    QPainter p(&toile_);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    // A white line and a grey one a pixel apart give the board a raised edge.
    const QPoint blanc[] = {{7, 7}, {509, 7}, {509, 509}, {7, 509}, {7, 7}};
    p.drawPolyline(blanc, 5);
    p.setPen(QColor(0x80, 0x80, 0x80));
    const QPoint gris[] = {{6, 6}, {508, 6}, {508, 508}, {6, 508}, {6, 6}};
    p.drawPolyline(gris, 5);
  }
  {
    QPainter p(&toile_);
    // Light squares sit where coin_case puts no playable square: in row 0 they start at x = 9, and
    // the dark squares at x = 59.
    for (int i = 1; i <= 50; ++i)
      p.drawImage(9 + 100 * ((i - 1) % 5) + 50 * (((i - 1) / 5) % 2), 9 + 50 * ((i - 1) / 5), images_[0]);
  }
  redessiner_cases();
}
