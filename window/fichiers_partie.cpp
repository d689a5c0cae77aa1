// Game files: "Sauver" and "Ouvrir" in "Sauve", and the last game, kept in
// "last50.dam" when the program is quit and restored at the next start.
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>

#include "board/etat_global.h"
#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/hachage.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

ReglagesPartie reglages_courants() {
  ReglagesPartie r;
  r.minutes_autre = minutes_autre;
  r.taille_table = taille_table;
  r.langue = langue;
  r.niveau_index = niveau_index;
  r.temps_niveau = temps_niveau;
  r.temps_niveau_max = temps_niveau_max;
  return r;
}

// A sub-folder of the program folder, created when missing so the dialog opens there.
QString dossier_programme(const char* nom) {
  const std::string d = chemin_programme(nom);
  std::error_code e;
  std::filesystem::create_directories(d, e);
  return QString::fromStdString(d);
}

}  // namespace

QString TForm1::choisir_fichier(const DemandeFichier& d) {
  if (demander_fichier) return demander_fichier(d);
  QFileDialog dialogue(this, d.titre, d.dossier, d.filtre);
  dialogue.setAcceptMode(d.sauver ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialogue.setFileMode(d.sauver ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!d.suffixe.isEmpty()) dialogue.setDefaultSuffix(d.suffixe);
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
  return dialogue.selectedFiles().first();
}

void TForm1::save() {
  apres_recherche([this] {
    const QString nom = choisir_fichier(
        {true, action(Item::Sauver1)->text(), dossier_programme("Sauve"), u(Message::filtre_dam), "dam"});
    if (nom.isEmpty()) return;
    bool ok = false;
    const int m = Nbminutes->text().toInt(&ok);
    if (ok && m > 0) minutes_autre = m;
    ecrire_fichier_partie(nom.toStdString());
  }, true);
}

void TForm1::ouvre() {
  apres_recherche([this] {
    const QString nom = choisir_fichier(
        {false, action(Item::Ouvrir1)->text(), dossier_programme("Sauve"), u(Message::filtre_dam), "dam"});
    if (!nom.isEmpty()) ouvrir_fichier_partie(nom);
  }, true);
}

void TForm1::ouvrir_fichier_partie(const QString& nom) {
  // The interface language and the table size stay those of this run.
  const uint8_t langue_avant = langue;
  ReglagesPartie r;
  std::string erreur;
  if (!lire_partie(nom.toStdString(), r, erreur)) {
    avertir(Message::titre_erreur, Message::ouverture_impossible);
    return;
  }
  langue = langue_avant;
  reconstruire_apres_chargement(r, true);
}

void TForm1::ouvrir_au_demarrage(const QString& nom) {
  // Made absolute now: the path a file manager gives may be relative to the
  // folder the program was started from.
  fichier_demarrage_ = nom.isEmpty() ? QString() : QFileInfo(nom).absoluteFilePath();
}

void TForm1::reconstruire_apres_chargement(const ReglagesPartie& r, bool changer_niveau) {
  if (changer_niveau) {
    temps_niveau = r.temps_niveau;
    temps_niveau_max = r.temps_niveau_max;
    niveau_index = r.niveau_index;
    minutes_autre = r.minutes_autre;
    cocher_niveau(niveau_index);
  }
  // The panels of a finished game belong to the game replaced.
  fin_de_parties->hide();
  Match_nul->hide();
  reconstruire_partie();
  afficher_noms();
  charger_entree(demi_coup);
  Onglet->setCurrentWidget(Liste);
  ordinateur_joue = 0;
  etat_match = 0;
}

void TForm1::restaurer_partie() {
  ReglagesPartie r;
  std::string erreur;
  const uint8_t langue_avant = langue;
  arret_recherche = 1;
  // A missing "last50.dam" (a first start) says nothing; a damaged one is left alone.
  if (!lire_partie(chemin_programme("last50.dam"), r, erreur)) return;
  langue = langue_avant;
  Nbminutes->setText(QString::number(r.minutes_autre));
  appliquer_taille_table(r.taille_table);
  reconstruire_apres_chargement(r, true);
}

void TForm1::ecrire_fichier_partie(const std::string& nom) {
  // The file keeps the language whose item is checked.
  if (const int l = langue_cochee(); l >= 0) langue = static_cast<uint8_t>(l);
  std::string erreur;
  bool tronque = false;
  if (!ecrire_partie(nom, reglages_courants(), erreur, &tronque)) {
    // The old file, if any, is still whole; the game stays in memory.
    avertir(Message::titre_erreur, Message::partie_non_enregistree, QString::fromStdString(erreur));
  } else if (tronque) {
    avertir(Message::titre_attention, Message::partie_trop_longue);
  }
}

void TForm1::ecrire_derniere_partie() { ecrire_fichier_partie(chemin_programme("last50.dam")); }

void TForm1::lire_langue_derniere_partie() {
  std::string contenu;
  if (!lire_fichier(chemin_programme("last50.dam"), contenu) || contenu.size() != TAILLE_FICHIER_PARTIE) return;
  const auto octet = static_cast<uint8_t>(contenu[OFFSET_LANGUE]);
  if (octet <= 5) langue = octet;
}
