/*
 * Implements the run's user interface as one borderless window. montrer_titre fills the title
 * screen from the script's TApplication, sizes the window to the primary screen and shows it.
 * paintEvent then draws the background and resizeEvent places the labels. The dialogs are modal:
 * message, question and ok_annuler use message boxes, and parametres uses a TParamDlg that edits
 * the caller's TDialogueParametres. The progress window is created by the first progression call
 * and reused after that; libelle, barre and fermer_progression do nothing before it exists.
 * sablier and the destructor share a count of pushed wait cursors, so every cursor pushed is
 * popped again.
 */
#include "installer/svMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include "installer/svParam.h"
#include "installer/svProg.h"

// Takes the red, green and blue bytes from the low to the high end, ignoring the top byte. For
// example, the default 0x800000 gives QColor(0, 0, 128), a dark blue.
QColor couleur_script(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

namespace {
// Plain text means text from the script is never read as rich text. The object name lets findChild
// locate the label.
QLabel* etiquette(QWidget* parent, const char* nom) {
  auto* l = new QLabel(parent);
  l->setObjectName(nom);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// A pixel size, not a point size, keeps the text in step with the fixed pixel layout of
// resizeEvent.
QFont police(int pixels, bool gras, bool italique) {
  QFont f("Arial");
  f.setPixelSize(pixels);
  f.setBold(gras);
  f.setItalic(italique);
  return f;
}

// Only the WindowText role of the label's own palette changes; the background is left as it is.
void colorer(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}
}  // namespace

TForm1::TForm1() : QWidget(nullptr, Qt::FramelessWindowHint) {
  setObjectName("Form1");
  Image1 = etiquette(this, "Image1");
  Image1->setGeometry(12, 14, 64, 64);
  Image1->setScaledContents(true);
  // Titre2 is created before Titre1, so the later sibling Titre1 paints above it. With the 2-pixel
  // offset set in resizeEvent, the grey Titre2 works as a shadow.
  Titre2 = etiquette(this, "Titre2");
  Titre1 = etiquette(this, "Titre1");
  Titre1->setFont(police(21, true, true));
  Titre2->setFont(police(21, true, true));
  colorer(Titre2, Qt::gray);
  Comm1 = etiquette(this, "Comm1");
  Comm1->setFont(police(13, true, false));
  Comm1->setWordWrap(true);
  Cp = etiquette(this, "Cp");
  Cp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Comm2 = etiquette(this, "Comm2");
  Comm2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Comm2->setWordWrap(true);
}

// Pops every wait cursor that sablier(true) pushed and no sablier(false) took back, because Qt
// keeps override cursors on a stack.
TForm1::~TForm1() {
  while (curseurs_-- > 0) QApplication::restoreOverrideCursor();
}

void TForm1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), couleur_script(couleur_));
  if (!degrade_) return;
  // From black at the top to the pure hue, in 256 bands of 2 pixels (3 on a tall window).
  const auto c = static_cast<uint32_t>(couleur_);
  // Each channel becomes a flag, so only whether a component is non-zero counts. For example,
  // 0x008000 keeps green alone and band i is (0, i, 0); the 0x80 itself is not used.
  const bool rouge = c & 0xFF, vert = (c >> 8) & 0xFF, bleu = (c >> 16) & 0xFF;
  // With bands of 2, the 256 bands cover 512 pixels. With bands of 3 they cover 768, so a window
  // taller than 768 keeps the flat colour below the ramp.
  const int bande = height() > 512 ? 3 : 2;
  for (int i = 0; i < 256; ++i) {
    p.fillRect(0, i * bande, width(), bande, QColor(rouge ? i : 0, vert ? i : 0, bleu ? i : 0));
    // Stops at the band that touches the bottom edge. At 600 pixels tall this is i = 199 (597 + 3
    // >= 600), so the bottom rows are (0, 199, 0).
    if (i * bande + bande >= height()) break;
  }
}

// Uses absolute positions. Comm1 takes the height its wrapped text needs, widths are clamped to 0
// on windows narrower than the margins, and Cp and Comm2 are anchored to the bottom. For 800x600,
// Cp gets (28, 510, 744, 24).
void TForm1::resizeEvent(QResizeEvent*) {
  const int l = width(), h = height();
  Titre2->move(86, 16);
  Titre1->move(84, 14);
  Titre1->adjustSize();
  Titre2->adjustSize();
  Comm1->setGeometry(84, 50, std::max(0, l - 112), Comm1->heightForWidth(std::max(0, l - 112)));
  Cp->setGeometry(28, h - 90, std::max(0, l - 56), 24);
  Comm2->setGeometry(28, h - 60, std::max(0, l - 56), 52);
}

// Before montrer_titre shows the window, the box gets no parent and stands alone. The arrow cursor
// is pushed over any wait cursor from sablier for as long as the box is open.
void TForm1::message(const std::string& texte, const std::string& titre, sembrit::Icone icone) {
  const QMessageBox::Icon i = icone == sembrit::Icone::Erreur      ? QMessageBox::Critical
                              : icone == sembrit::Icone::Attention ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
  QMessageBox boite(i, QString::fromStdString(titre), QString::fromStdString(texte), QMessageBox::Ok,
                    isVisible() ? this : nullptr);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  boite.exec();
  QApplication::restoreOverrideCursor();
}

// Any answer other than Yes gives false.
bool TForm1::question(const std::string& texte, const std::string& titre) {
  return QMessageBox::question(isVisible() ? this : nullptr, QString::fromStdString(titre),
                               QString::fromStdString(texte), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Cancel, or closing the box, gives false.
bool TForm1::ok_annuler(const std::string& texte, const std::string& titre) {
  QMessageBox boite(QMessageBox::Question, QString::fromStdString(titre), QString::fromStdString(texte),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
  return boite.exec() == QMessageBox::Ok;
}

// Calls to sablier(false) beyond the count are ignored, so they never pop a cursor that something
// else pushed.
void TForm1::sablier(bool actif) {
  if (actif) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++curseurs_;
  } else if (curseurs_ > 0) {
    QApplication::restoreOverrideCursor();
    --curseurs_;
  }
}

void TForm1::montrer_titre(const sembrit::TApplication& a, const std::string& logo) {
  const QString titre = QString::fromStdString(a.Title);
  setWindowTitle(titre);
  Titre1->setText(titre);
  Titre2->setText(titre);
  Comm1->setText(QString::fromStdString(a.Comment1));
  Cp->setText(QString::fromStdString(a.Copyright));
  Comm2->setText(QString::fromStdString(a.Comment2));
  if (!logo.empty()) Image1->setPixmap(QPixmap(QString::fromStdString(logo)));
  couleur_ = a.Colors;
  degrade_ = a.GradColor;
  colorer(Titre1, couleur_script(a.TitleColor));
  for (QLabel* l : {Comm1, Cp, Comm2}) colorer(l, couleur_script(a.CopyrightColor));
  // Falls back to 1024x768 when there is no primary screen.
  const QRect ecran = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                         : QRect(0, 0, 1024, 768);
  setGeometry(0, 0, ecran.width(), ecran.height());
  show();
  attendre(0);
}

bool TForm1::parametres(sembrit::TDialogueParametres& d) {
  // The dialog writes into d only when OK passes validation, so a cancel leaves d untouched.
  TParamDlg dialogue(d, this);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const bool accepte = dialogue.exec() == QDialog::Accepted;
  QApplication::restoreOverrideCursor();
  return accepte;
}

void TForm1::progression(const std::string& titre) {
  // The progress window is created and centred once, using the form's size at that moment. Later
  // calls only change its title and bring it to the front.
  if (!ProgForm) {
    ProgForm = new TProgForm(this);
    ProgForm->adjustSize();
    ProgForm->move((width() - ProgForm->width()) / 2, (height() - ProgForm->height()) / 2);
  }
  ProgForm->setWindowTitle(QString::fromStdString(titre));
  ProgForm->show();
  ProgForm->raise();
  attendre(0);
}

void TForm1::libelle(const std::string& texte) {
  // Ignored until progression has created the window.
  if (!ProgForm) return;
  ProgForm->Label1->setText(QString::fromStdString(texte));
  attendre(0);
}

void TForm1::barre(int pourcentage) {
  // Events are not processed here, so the bar repaints at the next libelle or attendre.
  if (ProgForm) ProgForm->ProgressBar1->setValue(pourcentage);
}

void TForm1::fermer_progression() {
  if (ProgForm) ProgForm->hide();
}

// Flushes pending events first. For a positive delay it then runs a nested event loop until the
// single-shot timer quits it; zero or a negative value only flushes.
void TForm1::attendre(int millisecondes) {
  QApplication::processEvents();
  if (millisecondes <= 0) return;
  QEventLoop boucle;
  QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}
