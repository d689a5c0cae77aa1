// The 3D view: the picture Image5 on Panel10, the themes of the menu
// "Affichage", their piece sets and board pictures, the clicks on the picture,
// blind play and the saving of the picture.
#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <fstream>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "display/images3d.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

// Forces the BMP format and returns a null image on any failure, so every caller tests isNull();
// converting to RGB32 gives all pictures one pixel layout, which the painting onto picture_ and
// the scanline copy in Editerlimagefichierbmp1Click both rely on.
QImage charger_bmp(const std::string& chemin) {
  QImage image;
  if (!image.load(QString::fromStdString(chemin), "BMP")) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture.

Image3D::Image3D(TForm1* f, QWidget* parent)
    : QWidget(parent), form_(f), picture_(LARGEUR_IMAGE5, HAUTEUR_IMAGE5, QImage::Format_RGB32) {
  setObjectName("Image5");
  // A QImage built from a size holds uninitialised pixels, so it is filled black before any theme
  // has been painted into it.
  picture_.fill(Qt::black);
  setFixedSize(LARGEUR_IMAGE5, HAUTEUR_IMAGE5);
}

// The widget is fixed to the picture's size, so the whole picture is drawn at the origin without
// scaling.
void Image3D::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void Image3D::mousePressEvent(QMouseEvent* e) {
  // Because widget and picture have the same size, the widget coordinates, truncated to int, are
  // also picture pixels for DamierImage1Click.
  form_->DamierImage1Click(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

void Panneau3D::paintEvent(QPaintEvent* e) {
  // The surround is null when charger_fond found no surround file for the theme; the frame then
  // paints its plain background.
  if (entourage.isNull()) {
    QFrame::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.drawImage(0, 0, entourage);
}

void TForm1::construire_vue3d() {
  // The panel is built hidden and is shown only by choisir_theme3d.
  Panel10 = new Panneau3D(zone_);
  Panel10->setObjectName("Panel10");
  Panel10->setAutoFillBackground(true);
  Panel10->setGeometry(0, 0, 880, 600);
  Image5 = new Image3D(this, Panel10);
  Image5->move(0, 0);

  QFont grand = font();
  grand.setPixelSize(22);
  grand.setBold(true);
  // Each side's clock beside its own pieces: black's at the top, white's at the bottom.
  auto pendule = [&](const char* nom, int haut, QLabel*& joueur, QLabel*& temps, QLabel*& compteur,
                     const char* n_compteur) {
    auto* p = new QFrame(Panel10);
    p->setObjectName(nom);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAutoFillBackground(true);
    p->setGeometry(650, haut, 132, 64);
    joueur = new QLabel(p);
    joueur->setGeometry(6, 2, 122, 18);
    temps = new QLabel("0:00", p);
    temps->setFont(grand);
    temps->setGeometry(6, 24, 76, 34);
    compteur = new QLabel(" 20", p);
    compteur->setObjectName(n_compteur);
    compteur->setFont(grand);
    compteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    compteur->setGeometry(80, 24, 46, 34);
    return p;
  };
  // Black's clock sits at y 56 and white's at y 448; each frame is 64 pixels high in the column
  // that starts at x 650.
  Horlogenoir3d = pendule("Horlogenoir3d", 56, Nom_noir3d, Pendule_noir3d, Nbn3d, "Nbn3d");
  Horlogeblanc3d = pendule("Horlogeblanc3d", 448, Nom_blanc3d, Pendule_blanc3d, Nbb3d, "Nbb3d");
  Nbcoups3d = new QLabel(u("Coups : 1"), Panel10);
  Nbcoups3d->setObjectName("Nbcoups3d");
  Nbcoups3d->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Nbcoups3d->setAutoFillBackground(true);
  Nbcoups3d->setAlignment(Qt::AlignCenter);
  Nbcoups3d->setGeometry(650, 262, 132, 24);

  // The picture covers the flat board's buttons: the same ones beside it.
  const struct { const char* nom; const char* texte; const char* bulle; void (TForm1::*f)(); } boutons[] = {
      {"SpeedButton4_3d", "|◀", "Revenir au début", &TForm1::revenir_debut},
      {"SpeedButton1_3d", "◀", "Reculer d'un coup", &TForm1::reprise},
      {"SpeedButton2_3d", "▶", "Avancer d'un coup", &TForm1::avancer},
      {"SpeedButton5_3d", "▶|", "Aller à la fin", &TForm1::Aller_fin},
      {"SpeedButton3_3d", "⇅", "Inverser le damier", &TForm1::Inverser}};
  // Five 26-pixel buttons starting at x 650 end at 780, filling the 132-pixel column of the
  // clocks.
  int x = 650;
  for (const auto& b : boutons) {
    auto* bouton = new QToolButton(Panel10);
    bouton->setObjectName(b.nom);
    bouton->setText(u(b.texte));
    bouton->setToolTip(u(b.bulle));
    bouton->setGeometry(x, 300, 26, 26);
    // The member pointer is copied into the lambda because the loop variable b goes out of scope
    // once the loop ends.
    const auto f = b.f;
    relier(bouton, [this, f] { (this->*f)(); });
    x += 26;
  }
  auto* nul = new Panneau("Proposernul3d", u("Proposer nul"), Panel10);
  nul->setGeometry(650, 332, 132, 24);
  nul->sur_clic = [this] { apres_recherche([this] { ProposernulClick(); }, false); };
  Panel10->hide();
}

void TForm1::afficher_pendule3d(int camp) {
  // Returns when called before construire_vue3d has built the panel. Camp 1 is black; any other
  // value is white.
  if (!Panel10) return;
  const int32_t m = camp == 1 ? min_noir : min_blanc;
  const int32_t s = camp == 1 ? sec_noir : sec_blanc;
  (camp == 1 ? Pendule_noir3d : Pendule_blanc3d)->setText(QString::asprintf("%d:%02d", m, s));
  (camp == 1 ? Nom_noir3d : Nom_blanc3d)->setText((camp == 1 ? Nom_noir : Nom_blanc)->text() + " :");
}

// A panel that has not been built yet counts as not visible.
bool TForm1::vue3d_visible() const { return Panel10 && !Panel10->isHidden(); }

// ---------------------------------------------------------------------------
// Drawing a square in 3D.

void TForm1::dessiner_case3d(int s, int code) {
  // The slot depends on whether the board is inverted; slot 0 means the square has no place in the
  // picture. Codes 0 to 4 are the only ones for which charger_jeu3d loads images.
  const int k = emplacement_case(s, damier_inverse != 0);
  if (k == 0 || code < 0 || code > 4) return;
  // In blind play the 3D view keeps its empty board.
  const int montre = aveugle_ ? VIDE : code;
  const QImage& image = images3d_[montre][k];
  QPainter p(&Image5->picture());
  // A null image draws nothing, but the label and the repaint below still happen.
  if (!image.isNull()) p.drawImage(pos3d_x[k], pos3d_y[k], image);
  if (numeros_cases) {
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    const QString texte = QString::fromLatin1(TEXTE_CASE[s]);
    // The label box is the text's width plus 4 pixels and 14 pixels high, placed at the slot's
    // top-left corner.
    const QRect r(pos3d_x[k], pos3d_y[k], p.fontMetrics().horizontalAdvance(texte) + 4, 14);
    p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, texte);
  }
  // Only the slot's box, widened by 10 and heightened by 20, is repainted rather than the whole
  // picture.
  Image5->update(pos3d_x[k], pos3d_y[k], LARGEUR_BOITE3D + 10, HAUTEUR_BOITE3D + 20);
}

// ---------------------------------------------------------------------------
// Piece sets and board pictures.

bool TForm1::charger_jeu3d(int jeu) {
  // The counter goes up before loading, so failed attempts are counted too.
  ++chargements_jeux_;
  const std::string dossier = dossier_jeu3d(jeu) + "/";
  // 50 squares times 5 codes makes 250 files. The first missing file stops the load and leaves
  // images3d_ mixed: the squares already read use the new set and the rest keep the old one.
  for (int s = 1; s <= 50; ++s)
    for (int code = 0; code <= 4; ++code) {
      const std::string chemin = chemin_programme(dossier + nom_image3d(code, jeu, s));
      QImage image = charger_bmp(chemin);
      if (image.isNull()) {
        avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(chemin));
        return false;
      }
      images3d_[code][s] = std::move(image);
    }
  return true;
}

// These wrappers select sets 1 and 3 to 8; none of them loads set 2.
void TForm1::charge3d() { charger_jeu3d(1); }
void TForm1::charge3dm() { charger_jeu3d(3); }
void TForm1::charge3da() { charger_jeu3d(4); }
void TForm1::charge3dc() { charger_jeu3d(5); }
void TForm1::charge3df() { charger_jeu3d(6); }
void TForm1::charge3d7() { charger_jeu3d(7); }
void TForm1::charge3d8() { charger_jeu3d(8); }

bool TForm1::charger_fond(int theme) {
  ++chargements_fonds_;
  const std::string chemin_fond = chemin_programme(nom_fond3d(theme));
  QImage fond = charger_bmp(chemin_fond);
  // The foreground goes into fond3d_ before the board picture is tried, so a missing board picture
  // leaves the new fond3d_ in place with the old picture.
  if (fond.isNull()) {
    avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(chemin_fond));
    return false;
  }
  fond3d_ = std::move(fond);
  const std::string chemin = chemin_programme(nom_damier3d(theme));
  QImage damier = charger_bmp(chemin);
  if (damier.isNull()) {
    avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(chemin));
    return false;
  }
  QImage& picture = Image5->picture();
  picture.fill(Qt::black);
  QPainter p(&picture);
  p.drawImage(0, 0, damier);
  // The foreground is drawn over the board picture at the same origin, after the black fill has
  // cleared the previous theme.
  p.drawImage(0, 0, fond3d_);
  // The theme whose board picture Image5 now holds; choisir_theme3d compares the requested theme
  // with this value.
  fond_image5_ = theme;
  Image5->update();
  // The surround is the window's own addition: without it the panel keeps its plain background.
  Panel10->entourage = charger_bmp(chemin_programme(nom_entourage3d(theme)));
  Panel10->update();
  return true;
}

// ---------------------------------------------------------------------------
// Views and themes.

void TForm1::decocher_vues() {
  for (Item i : ITEMS_VUES) cocher(i, false);
}

// Returns the first checked view among indexes 1 to 8 of ITEMS_VUES, or 0 when none is checked,
// for example on the flat board.
int TForm1::theme_coche() const {
  for (int n = 1; n <= 8; ++n)
    if (coche(ITEMS_VUES[n])) return n;
  return 0;
}

void TForm1::choisir_theme3d(int n) {
  Panel10->show();
  decocher_vues();
  cocher(ITEMS_VUES[n], true);
  activer(Item::Jeuenaveugle1, true);
  activer(Item::Ouvertures1, true);
  // Classique and Nuit share set 1; Classique, Nuit and Luxe keep what is
  // loaded; the other themes load theirs at every selection.
  bool jeu = true, fond = true;
  // For example, going from theme3d 2 to n 1 gives jeu = false, because set 1 is already loaded.
  // Choosing 5 always reloads both the set and the board picture.
  switch (n) {
    case 1:
    case 2:
      jeu = theme3d > 2;
      break;
    case 3:
      jeu = theme3d != 3;
      break;
    default:
      break;
  }
  // The board picture is compared with what Image5 really holds: after the
  // flat board it holds theme 2's, whatever theme3d says.
  if (n <= 3) fond = fond_image5_ != n;
  // On a failed load the function returns before placer_pions. theme3d keeps its old value even
  // though the menu check has already moved to n.
  if (jeu && !charger_jeu3d(jeu_du_theme(n))) return;
  if (fond && !charger_fond(n)) return;
  placer_pions();
  theme3d = static_cast<int8_t>(n);
}

void TForm1::Damier3D1Click() { choisir_theme3d(1); }
void TForm1::Damier3D2Click() { choisir_theme3d(2); }
void TForm1::Damier3D3Click() { choisir_theme3d(3); }
void TForm1::Damier3D4Click() { choisir_theme3d(4); }
void TForm1::Damier3D5Click() { choisir_theme3d(5); }
void TForm1::Damier3D6Click() { choisir_theme3d(6); }
void TForm1::Damier3D7Click() { choisir_theme3d(7); }
void TForm1::Damier3D8Click() { choisir_theme3d(8); }

void TForm1::Damier2D1Click() {
  // The hidden 3D view is left with Nuit's bare board picture; no theme's
  // picture is complete there any more, so the next theme loads its own.
  QImage fond = charger_bmp(chemin_programme(nom_fond3d(2)));
  // Each picture replaces the current one only if it loaded. The board picture is drawn over
  // Image5 without a foreground.
  QImage damier = charger_bmp(chemin_programme(nom_damier3d(2)));
  if (!fond.isNull()) fond3d_ = std::move(fond);
  if (!damier.isNull()) {
    QPainter p(&Image5->picture());
    p.drawImage(0, 0, damier);
  }
  fond_image5_ = 0;
  // After a theme beyond 2, set 1 and theme 1's picture are reloaded and theme3d becomes 1.
  // charger_fond(1) also sets fond_image5_ back to 1.
  if (theme3d > 2) {
    charge3d();
    charger_fond(1);
    placer_pions();
    theme3d = 1;
  }
  Panel10->hide();
  decocher_vues();
  cocher(Item::Damier2D1, true);
  activer(Item::Ouvertures1, true);
  activer(Item::Numroterlescase1, true);
  placer_pions();
}

void TForm1::verifier_themes() {
  // Only themes 3 to 8 are tested: each menu item is enabled only if its board picture file can be
  // opened. Themes 1 and 2 are never tested here.
  for (int n = 3; n <= 8; ++n) {
    std::ifstream f(chemin_programme(nom_damier3d(n)), std::ios::binary);
    activer(ITEMS_VUES[n], static_cast<bool>(f));
  }
}

// ---------------------------------------------------------------------------
// A click on the 3D picture, handed to the main loop as a click on the flat board.

void TForm1::DamierImage1Click(int x, int y) {
  // Clicks made before the main loop has started are dropped.
  if (!boucle_lancee_) return;
  // While the computer is thinking, a click is ignored during a match, or when stopping the search
  // by a mouse click is unchecked.
  if (ordinateur_joue && etat_match != 0) return;
  if (ordinateur_joue && !coche(Item::Arretrflexionparclicsouris1)) return;
  clic_en_attente = 1;
  arret_recherche = 1;
  // A click on no square still stops the search; its coordinates lie beyond
  // the flat board, so the main loop drops it.
  coordonnees_clic(emplacement_clic(x, y), clic_x, clic_y);
  // The click is not handled here; planifier_tour hands it to the main loop.
  planifier_tour();
}

// ---------------------------------------------------------------------------
// Blind play and the saved picture.

void TForm1::Jeuenaveugle1Click() {
  if (aveugle_) {
    // Turning blind play off redraws the pieces through placer_pions.
    aveugle_ = false;
    cocher(Item::Jeuenaveugle1, false);
    placer_pions();
    return;
  }
  aveugle_ = true;
  // Turning it on redraws the checked theme's picture over the pieces, and dessiner_case3d then
  // keeps drawing empty squares. On the flat board no theme is checked and nothing is redrawn.
  if (const int n = theme_coche()) charger_fond(n);
  cocher(Item::Jeuenaveugle1, true);
  // Stopping the search by a mouse click is unchecked whenever blind play is turned on.
  cocher(Item::Arretrflexionparclicsouris1, false);
}

void TForm1::Editerlimagefichierbmp1Click() {
  QString chemin;
  if (demander_fichier_bmp) {
    // When the hook demander_fichier_bmp is set it supplies the path and no dialog is shown.
    chemin = demander_fichier_bmp();
  } else {
    QFileDialog d(this, action(Item::Editerlimagefichierbmp1)->text(), QString::fromStdString(repertoire_programme),
                  u(Message::filtre_image));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix("bmp");
    d.selectFile("*.bmp");
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) chemin = d.selectedFiles().first();
  }
  // A cancelled dialog or an empty path from the hook saves nothing.
  if (chemin.isEmpty()) return;
  const QImage& picture = Image5->picture();
  ImageBmp image(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    // The picture is RGB32, so each scanline can be read as QRgb values. The bytes are written
    // blue, green, red, which is BMP's pixel order.
    const QRgb* ligne = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = static_cast<uint8_t>(qBlue(ligne[x]));
      p[1] = static_cast<uint8_t>(qGreen(ligne[x]));
      p[2] = static_cast<uint8_t>(qRed(ligne[x]));
    }
  }
  if (!ecrire_bmp_fichier(chemin.toStdString(), image))
    avertir(Message::titre_erreur, Message::ecriture_impossible, chemin);
}
