// Games as text: the export of the game list ("Créer un fichier texte", also
// as a lesson's ".damt"), the import of text and PDN files with the list of
// their games in Panel2, and the export as PDN 3.0 for other programs.
#include <QDate>
#include <QLabel>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/pdn.h"
#include "board/texte.h"
#include "board/texte_partie.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

// Names typed in the window become Windows-1252 bytes, matching the cp1252_vers_utf8 applied when
// file lines are shown.
std::string cp1252(const QString& t) { return utf8_vers_cp1252(t.toStdString()); }

// The program folder, where the text and PDN dialogs open.
QString programme() { return QString::fromStdString(chemin_programme("")); }

// The list lines of a PDN file's games: number, white and black names.
std::vector<std::string> lignes_pdn(const std::vector<JeuPdn>& jeux) {
  std::vector<std::string> r;
  for (size_t i = 0; i < jeux.size(); ++i) {
    char numero[16];
    // Numbers start at 1 and are padded to two places: the third game, with names A and B, gives "
    // 3:A - B  " followed by its result.
    std::snprintf(numero, sizeof numero, "%2d:", static_cast<int>(i + 1));
    r.push_back(numero + jeux[i].blanc + " - " + jeux[i].noir + "  " + jeux[i].resultat);
  }
  return r;
}

}  // namespace

void TForm1::construire_liste_textes() {
  Panel2 = new QFrame(zone_);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2->setLineWidth(3);
  Panel2->setAutoFillBackground(true);
  Panel2->setGeometry(80, 100, 360, 320);
  auto* titre = new QLabel(u("Choisissez une partie"), Panel2);
  titre->setObjectName("Choisir_partie");
  titre->setGeometry(10, 8, 340, 20);
  ListBox16 = new QListWidget(Panel2);
  ListBox16->setObjectName("ListBox16");
  ListBox16->setGeometry(10, 32, 340, 236);
  ListeOK = bouton(Panel2, "ListeOK", "OK", QRect(40, 278, 120, 30), [this] { ListBox16Click(); });
  ListeCancel = bouton(Panel2, "ListeCancel", "Annuler", QRect(200, 278, 120, 30), [this] { ListeCancelClick(); });
  // Panel2 stays hidden until a file with more than one game is opened; OK imports the highlighted
  // game, and Annuler only hides the panel.
  Panel2->hide();
}

void TForm1::Crerunfichiertexte1Click() {
  apres_recherche([this] {
    const QString nom = choisir_fichier(
        {true, action(Item::Crerunfichiertexte1)->text(), programme(), u(Message::filtre_creer_texte), "txt"});
    if (nom.isEmpty()) return;
    // The game is written up to the current half-move demi_coup, with both names taken from the
    // labels as shown.
    const std::string texte = texte_partie(cp1252(Nom_blanc->text()), cp1252(Nom_noir->text()), resultat, demi_coup);
    std::string erreur;
    if (!ecrire_fichier(nom.toStdString(), texte, erreur))
      avertir(Message::titre_erreur, Message::fichier_non_cree, QString::fromStdString(erreur));
  }, true);
}

void TForm1::ExporterPDN1Click() {
  apres_recherche([this] {
    const QString nom =
        choisir_fichier({true, action(Item::ExporterPDN1)->text(), programme(), u(Message::filtre_pdn), "pdn"});
    if (nom.isEmpty()) return;
    JeuPdn jeu;
    std::string erreur;
    // The PDN game takes its names from the globals nom_blanc and nom_noir, not from the labels;
    // on failure nothing is written and the reason is shown.
    if (!jeu_depuis_partie(nom_blanc, nom_noir, resultat, jeu, erreur)) {
      avertir(Message::titre_erreur, Message::pdn_impossible, QString::fromStdString(erreur));
      return;
    }
    // The Date tag is added last, as year, month and day separated by dots.
    jeu.etiquettes.emplace_back("Date", QDate::currentDate().toString("yyyy.MM.dd").toStdString());
    if (!ecrire_fichier(nom.toStdString(), ecrire_jeu_pdn(jeu), erreur))
      avertir(Message::titre_erreur, Message::fichier_non_cree, QString::fromStdString(erreur));
  }, true);
}

void TForm1::Ouvrirunfichiertexte1Click() {
  apres_recherche([this] {
    const QString nom = choisir_fichier(
        {false, action(Item::Ouvrirunfichiertexte1)->text(), programme(), u(Message::filtre_ouvrir_texte), ""});
    if (nom.isEmpty()) return;
    std::string contenu;
    if (!lire_fichier(nom.toStdString(), contenu)) {
      avertir(Message::titre_erreur, Message::ouverture_impossible);
      return;
    }
    // The whole file is kept in texte_lu_ because importer_partie parses it again for the chosen
    // game, possibly after the list has waited.
    texte_lu_ = contenu;
    const std::vector<std::string> lignes = est_pdn(contenu) ? lignes_pdn(lire_pdn(contenu)) : lister_parties_texte(contenu);
    if (lignes.empty()) {
      avertir(Message::titre_erreur, Message::aucune_partie);
      return;
    }
    partie_choisie = 0;
    // A single game skips the list and is imported at once, as game 0.
    if (lignes.size() == 1) {
      importer_partie(0);
      return;
    }
    ListBox16->clear();
    for (const std::string& l : lignes) ListBox16->addItem(QString::fromStdString(cp1252_vers_utf8(l)));
    partie_choisie = 256;
    Panel2->show();
    Panel2->raise();
  }, true);
}

void TForm1::ListBox16Click() {
  // currentRow is -1 when no line is highlighted: the panel still closes, nothing is imported and
  // partie_choisie stays -1.
  partie_choisie = ListBox16->currentRow();
  Panel2->hide();
  if (partie_choisie >= 0) {
    // The row is copied so that the deferred import uses the choice made now, whatever
    // partie_choisie becomes before it runs.
    const int g = partie_choisie;
    apres_recherche([this, g] { importer_partie(g); }, true);
  }
}

void TForm1::ListeCancelClick() {
  partie_choisie = 255;
  Panel2->hide();
}

void TForm1::importer_partie(int g) {
  ListBox1->clear();
  annuler_saisie();
  // The format is detected again from the kept text; the game list and any move being entered are
  // cleared first, even when g lies beyond a PDN file's games.
  if (est_pdn(texte_lu_)) {
    const std::vector<JeuPdn> jeux = lire_pdn(texte_lu_);
    if (g >= static_cast<int>(jeux.size())) return;
    const JeuPdn& jeu = jeux[static_cast<size_t>(g)];
    charger_jeu_pdn(jeu);
    // A half-move that could not be played is reported with its number and move text, ahead of any
    // general parse error; either warning comes after charger_jeu_pdn has run.
    if (jeu.demi_coup_fautif > 0) {
      avertir(Message::titre_attention, Message::demi_coup_injouable, QString::number(jeu.demi_coup_fautif),
              QString::fromStdString(jeu.coup_fautif));
    } else if (!jeu.erreur.empty()) {
      avertir(Message::titre_erreur, Message::partie_illisible, QString::fromStdString(jeu.erreur));
    }
  } else {
    rejouer_partie_texte(lire_partie_texte(texte_lu_, g));
  }
  afficher_noms();
  // The entry is set at the last half-move reached, trait_final records whose turn it is there,
  // and ordinateur_joue is cleared.
  charger_entree(demi_coup);
  trait_final = trait;
  ordinateur_joue = 0;
}
