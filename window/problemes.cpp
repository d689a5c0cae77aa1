// Lessons, exercises and problems: game files of "Problemes" chosen in a
// dialog, then stepped through with "Suivant ->" (back to the first after the
// last) and reloaded with "Revoir coup"; each shows its companion text.
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "board/etat_global.h"
#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/problemes.h"
#include "board/texte.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

// The dialog is kept between uses: Close only hides it, and the editor button reads chemin_ when
// it is clicked, so it opens whichever file the last montrer call set.
FenetreTexte::FenetreTexte(QWidget* parent) : QDialog(parent), zone_(new QPlainTextEdit(this)) {
  setObjectName("FenetreTexte");
  zone_->setReadOnly(true);
  zone_->setObjectName("TexteProbleme");
  editeur_ = new QPushButton(this);
  editeur_->setObjectName("OuvrirEditeur");
  connect(editeur_, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(chemin_)); });
  fermer_ = new QPushButton(this);
  fermer_->setObjectName("FermerTexte");
  connect(fermer_, &QPushButton::clicked, this, &QDialog::hide);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(editeur_);
  boutons->addStretch();
  boutons->addWidget(fermer_);
  auto* v = new QVBoxLayout(this);
  v->addWidget(zone_);
  v->addLayout(boutons);
  resize(520, 420);
}

void FenetreTexte::montrer(const QString& chemin, const QString& texte) {
  // The buttons speak the language of the moment the text is shown.
  editeur_->setText(u(Message::editeur_texte));
  fermer_->setText(u(Message::fermer));
  chemin_ = chemin;
  setWindowTitle(QFileInfo(chemin).fileName());
  zone_->setPlainText(texte);
  // When the companion file does not exist, its name still titles the window, but the editor
  // button stays greyed.
  editeur_->setEnabled(QFileInfo::exists(chemin));
  show();
  raise();
}

// Both panels stay hidden until charger_probleme first succeeds; "Suivant ->" runs Button1Click
// and "Revoir coup" runs Panel14Click.
void TForm1::construire_problemes() {
  Panel13 = new Panneau("Panel13", u("Suivant ->"), zone_);
  Panel13->setGeometry(520, 514, 170, 26);
  Panel13->sur_clic = [this] { Button1Click(); };
  Panel14 = new Panneau("Panel14", u("Revoir coup"), zone_);
  Panel14->setGeometry(700, 514, 170, 26);
  Panel14->sur_clic = [this] { Panel14Click(); };
  Panel13->hide();
  Panel14->hide();
}

void TForm1::montrer_texte(const std::string& fichier) {
  std::string contenu;
  const QString chemin = QString::fromStdString(fichier);
  // A text that cannot be read still opens the window, with a message naming the file; a text that
  // is read is decoded from Windows-1252.
  const QString texte = lire_fichier(fichier, contenu)
                            ? QString::fromStdString(cp1252_vers_utf8(contenu))
                            : u(Message::probleme_sans_texte).arg(QFileInfo(chemin).fileName());
  // One window, kept and reused: nothing is deleted while the engine may run.
  if (!fenetre_texte_) fenetre_texte_ = new FenetreTexte(this);
  fenetre_texte_->montrer(chemin, texte);
}

bool TForm1::charger_probleme(const std::string& fichier, bool premier) {
  // The interface language is saved before lire_partie and put back after a successful read, so a
  // loaded problem does not switch the window's language.
  const uint8_t langue_avant = langue;
  ReglagesPartie r;
  std::string erreur;
  if (!lire_partie(fichier, r, erreur)) {
    avertir(Message::titre_erreur, Message::ouverture_impossible);
    return false;
  }
  langue = langue_avant;
  probleme_courant = fichier;
  Panel13->show();
  Panel14->show();
  // The text window appears before the board is rebuilt; premier becomes the changer_niveau flag,
  // so only a problem picked in the dialog changes the level, while "Suivant ->" and "Revoir coup"
  // keep it.
  montrer_texte(texte_compagnon(fichier));
  reconstruire_apres_chargement(r, premier);
  return true;
}

void TForm1::Problmes1Click() {
  // Runs once the engine is idle, stopping any running search; an empty name means the dialog was
  // cancelled.
  apres_recherche([this] {
    const std::string dossier = chemin_programme("Problemes");
    const QString nom = choisir_fichier({false, action(Item::Problmes1)->text(), QString::fromStdString(dossier),
                                         u(Message::filtre_dam), "dam"});
    if (!nom.isEmpty()) charger_probleme(nom.toStdString(), true);
  }, true);
}

void TForm1::Button1Click() {
  // revoir is read now, not inside the deferred handler, because Panel14Click sets it back to 0 as
  // soon as this call returns, which can be before the handler runs.
  const bool meme = revoir == 1;
  apres_recherche([this, meme] {
    if (probleme_courant.empty()) return;
    // An empty answer from probleme_suivant leaves the current problem on screen.
    const std::string fichier = meme ? probleme_courant : probleme_suivant(probleme_courant);
    if (!fichier.empty()) charger_probleme(fichier, false);
  }, true);
}

void TForm1::Panel14Click() {
  revoir = 1;
  Button1Click();
  revoir = 0;
}
