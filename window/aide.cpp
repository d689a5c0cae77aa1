// The help menu: "Documentation" and "Règles" open the document of the
// checked language in the help window.
#include "window/aide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "board/langues.h"
#include "board/texte.h"
#include "window/plateforme.h"
#include "window/tform1.h"

// The toolbar holds contents, back and forward, then the search caption, field and button, above
// the browser; montrer sets the captions in the chosen language.
FenetreAide::FenetreAide(QWidget* parent) : QDialog(parent) {
  setObjectName("FenetreAide");
  resize(760, 620);
  navigateur_ = new QTextBrowser(this);
  navigateur_->setObjectName("Navigateur");
  // Links lead to the other documents of the program folder only.
  navigateur_->setOpenExternalLinks(false);
  // The browser follows internal links itself, so they enter its history for back and forward.
  navigateur_->setOpenLinks(true);
  sommaire_ = new QPushButton(this);
  sommaire_->setObjectName("Sommaire");
  precedent_ = new QPushButton(u("◀"), this);
  suivant_page_ = new QPushButton(u("▶"), this);
  etiquette_ = new QLabel(this);
  recherche_ = new QLineEdit(this);
  recherche_->setObjectName("Recherche");
  recherche_->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
  suivant_ = new QPushButton(this);
  suivant_->setObjectName("Chercher");
  auto* barre = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{sommaire_, precedent_, suivant_page_}) barre->addWidget(w);
  barre->addStretch();
  barre->addWidget(etiquette_);
  barre->addWidget(recherche_);
  barre->addWidget(suivant_);
  auto* l = new QVBoxLayout(this);
  l->addLayout(barre);
  l->addWidget(navigateur_);
  // Contents reloads the document that montrer last opened.
  connect(sommaire_, &QPushButton::clicked, this, [this] { navigateur_->setSource(document_); });
  connect(precedent_, &QPushButton::clicked, navigateur_, &QTextBrowser::backward);
  connect(suivant_page_, &QPushButton::clicked, navigateur_, &QTextBrowser::forward);
  // Back and forward are enabled only while the browser's history has an entry in that direction.
  connect(navigateur_, &QTextBrowser::backwardAvailable, precedent_, &QPushButton::setEnabled);
  connect(navigateur_, &QTextBrowser::forwardAvailable, suivant_page_, &QPushButton::setEnabled);
  // The window title follows the title of each page loaded.
  connect(navigateur_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(navigateur_->documentTitle()); });
  connect(recherche_, &QLineEdit::returnPressed, this, [this] { chercher(); });
  connect(suivant_, &QPushButton::clicked, this, [this] { chercher(); });
}

// l picks the language of the captions and of the tip shown when a search finds nothing.
void FenetreAide::montrer(const QString& chemin, int l) {
  sommaire_->setText(u(texte(Message::aide_sommaire, l)));
  etiquette_->setText(u(texte(Message::aide_chercher, l)));
  suivant_->setText(u(texte(Message::aide_suivant, l)));
  absent_ = u(texte(Message::aide_absent, l));
  document_ = QUrl::fromLocalFile(chemin);
  // Clearing the history both before and after loading leaves the new document as its only entry,
  // so back cannot return to an earlier document.
  navigateur_->clearHistory();
  navigateur_->setSource(document_);
  navigateur_->clearHistory();
  show();
  raise();
}

bool FenetreAide::chercher() {
  const QString t = recherche_->text();
  // The search runs forward from the cursor; on a miss it starts once more from the top, so text
  // above the cursor is still found. An empty field searches nothing and clears the mark.
  bool trouve = !t.isEmpty() && navigateur_->find(t);
  if (!trouve && !t.isEmpty()) {
    QTextCursor debut = navigateur_->textCursor();
    debut.movePosition(QTextCursor::Start);
    navigateur_->setTextCursor(debut);
    trouve = navigateur_->find(t);
  }
  // A text the page does not hold turns the field pink, with the reason in its tip.
  recherche_->setStyleSheet(trouve || t.isEmpty() ? QString() : QString("background: #ffd0d0"));
  recherche_->setToolTip(trouve || t.isEmpty() ? QString() : absent_);
  return trouve;
}

// fichiers holds one name per language index; with no language checked, index 0 is used.
void TForm1::ouvrir_document_aide(const char* const (&fichiers)[6]) {
  const int l = langue_cochee() < 0 ? 0 : langue_cochee();
  const QString chemin = plateforme::chemin_aide(fichiers[l]);
  // An empty path means the document is absent: the error names the file instead of opening a
  // window.
  if (chemin.isEmpty()) {
    message(utf8_vers_cp1252(texte(Message::titre_erreur, l)),
            utf8_vers_cp1252(u(texte(Message::aide_introuvable, l)).arg(u(fichiers[l])).toStdString()));
    return;
  }
  // The window is made on first use and reused afterwards; each call reloads it.
  if (!fenetre_aide_) fenetre_aide_ = new FenetreAide(this);
  fenetre_aide_->montrer(chemin, l);
}

void TForm1::Guide1Click() {
  // One file per language index; the last repeats the second's.
  static const char* const fichiers[6] = {"Grivolat.hlp",   "Grivolat_e.hlp",  "Grivolat_nl.hlp",
                                          "Grivolat_p.hlp", "Grivolat_es.hlp", "Grivolat_e.hlp"};
  ouvrir_document_aide(fichiers);
}

void TForm1::Rgles1Click() {
  // Indexes 1, 4 and 5 share one file.
  static const char* const fichiers[6] = {"Rgrivolat_f.hlp", "Rgrivolat_e.hlp", "Rgrivolat_nl.hlp",
                                          "Rgrivolat_p.hlp", "Rgrivolat_e.hlp", "Rgrivolat_e.hlp"};
  ouvrir_document_aide(fichiers);
}
