// Start-up, the main loop's turns, the handlers deferred until the engine
// stops, messages, and quitting.
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <cstring>
#include <utility>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

// ---------------------------------------------------------------------------
// Start-up.

void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!active_une_fois_) {
    active_une_fois_ = true;
    FormActivate();
  }
}

void TForm1::FormActivate() {
  // The interface language travels in "last50.dam", written when the program
  // is quit; a first start has no such file and says nothing about it.
  lire_langue_derniere_partie();
  langue_au_demarrage();
}

void TForm1::Introduction() {
  quitter_boucle = 0;
  resultat = 3;
  // The engine's tables, books, learned positions, parameters and endgame
  // databases, once: a second theme chosen later keeps them.
  static bool moteur_pret = false;
  if (!moteur_pret) initialiser_moteur();
  moteur_pret = true;
  QString manquant;
  if (!dessin_.images_chargees() && !dessin_.charger_images(manquant))
    avertir(Message::titre_erreur, Message::ouverture_impossible, manquant);
  Panel10->show();
  theme3d = 0;  // no piece set is loaded yet
  verifier_themes();
  remplir();
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  relancer_references();
  choisir_niveau(5);
  ordinateur_joue = 0;
  contre_ordinateur = 1;
  ordinateur_noir = 1;
  Couleurordi->setText(texte_ordinateur_couleur());
  std::strcpy(nom_noir, "Grivolat");
  std::strcpy(nom_blanc, "Inconnu");
  afficher_noms();
  enregistrer_demi_coup();
  Onglet->setCurrentWidget(Liste);
  saisie_position = 0;
  reflexion_adverse = 0;
  annuler_saisie();
  sans_reflexion_adverse = 0;
  compter_pions();
  afficher_pendules();
}

void TForm1::patienter(bool oui) {
  Patientez->setVisible(oui);
  if (!oui) return;
  Patientez->raise();
  Patientez->repaint();
}

void TForm1::demarrer(int theme) {
  if (boucle_lancee_) return;
  patienter(true);
  Introduction();
  Intro->hide();
  menuBar()->show();
  if (theme < 0 || theme > 8) theme = 0;
  if (theme <= 2) {
    charge3d();
    if (theme == 0) Damier2D1Click();
    else choisir_theme3d(theme);
  } else if (action(ITEMS_VUES[theme])->isEnabled()) {
    choisir_theme3d(theme);
  } else {
    // A theme whose board picture is missing opens Classique.
    charge3d();
    Damier3D1Click();
  }
  if (theme > 0) restaurer_partie();
  // A game file given on the command line (a ".dam" opened from the desktop)
  // replaces the last game.
  if (!fichier_demarrage_.isEmpty()) ouvrir_fichier_partie(std::exchange(fichier_demarrage_, QString()));
  patienter(false);
  timer1_->start();
  boucle_lancee_ = true;
  clic_en_attente = 0;
  abandon_recherche = 0;
  planifier_tour();
}

// ---------------------------------------------------------------------------
// The main loop. Its turns run from the event loop: a turn is scheduled
// whenever something may have given it work (a click, a menu, the computer's
// move), so nothing runs while the human thinks unless thinking on the
// opponent's time is on.

void TForm1::planifier_tour() {
  if (!boucle_lancee_ || tour_planifie_ || termine_) return;
  tour_planifie_ = true;
  QTimer::singleShot(0, this, [this] {
    tour_planifie_ = false;
    tour_boucle();
  });
}

void TForm1::tour_boucle() {
  if (dans_tour_ || quitter_boucle || termine_ || !boucle_lancee_) return;
  dans_tour_ = true;
  ++tours_;
  if (forcer_ordinateur) ordinateur_joue = 1;
  if (ordinateur_joue) montrer_labels_prise(false);
  if (coche(Item::Ordinateurcontreordinateur1)) ordinateur_joue = 1;
  etat_menus();
  Nbcoups3d->setText(u(Message::coups_3d) + QString::number(demi_coup / 2 + 1));
  const bool deux_humains = coche(Item::Humaincontrehumain1);
  bool encore = false;
  if (!saisie_position) {
    if ((ordinateur_joue && !deux_humains) || forcer_ordinateur) {
      std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
      reflexion_adverse = 0;
      forcer_ordinateur = 0;
      jouer_ordinateur();
      deja_reflechi_ = false;
      encore = true;
    } else {
      arret_recherche = 0;
      if (deux_humains) std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
      if (coche(Item::Rflexionsurtempsadverse1) && !deux_humains && !sans_reflexion_adverse && !mode_analyse &&
          !deja_reflechi_ && !clic_en_attente) {
        reflexion_adverse = 1;
        std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
        damier_sauve[0] = BORD;
        abandon_recherche = 0;
        ++en_recherche_;
        reflechir(trait);
        --en_recherche_;
        derniere_recherche_adverse_ = true;
        reflexion_adverse = 0;
        std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
        deja_reflechi_ = true;
      }
    }
  }
  forcer_ordinateur = 0;
  if (quitter_boucle) {
    dans_tour_ = false;
    terminer();
    return;
  }
  executer_differes();
  if (clic_en_attente) {
    clic_en_attente = 0;
    clic_plateau(clic_x, clic_y);
    encore = true;
  }
  dans_tour_ = false;
  if (quitter_boucle) {
    terminer();
    return;
  }
  for (const auto& [titre, texte] : messages_differes_) message(titre, texte);
  messages_differes_.clear();
  // During the set-up the computer does not play, even when marked to move.
  const bool ordinateur = !saisie_position && (ordinateur_joue || coche(Item::Ordinateurcontreordinateur1));
  if (encore || ordinateur || forcer_ordinateur || clic_en_attente || !differes_.empty()) planifier_tour();
}

void TForm1::apres_recherche(std::function<void()> f, bool abandon) {
  if (!moteur_actif() && !dans_tour_) {
    f();
    planifier_tour();
    return;
  }
  arret_recherche = 1;
  if (abandon) abandon_recherche = 1;
  differes_.push_back(std::move(f));
  if (!moteur_actif()) planifier_tour();
}

void TForm1::executer_differes() {
  while (!differes_.empty()) {
    auto f = std::move(differes_.front());
    differes_.erase(differes_.begin());
    f();
  }
  abandon_recherche = 0;
}

// ---------------------------------------------------------------------------
// Quitting.

void TForm1::quitter() {
  arret_recherche = 1;
  bool ok = false;
  const int m = Nbminutes->text().toInt(&ok);
  if (ok && m > 0) minutes_autre = m;
  if (boucle_lancee_) ecrire_derniere_partie();
  quitter_boucle = 1;
  if (!moteur_actif() && !dans_tour_) terminer();
}

void TForm1::exiter() {
  arret_recherche = 1;
  abandon_recherche = 1;
  quitter_boucle = 1;
  if (!moteur_actif() && !dans_tour_) terminer();
}

void TForm1::closeEvent(QCloseEvent* e) {
  if (termine_) {
    e->accept();
    return;
  }
  e->ignore();
  if (etat_match == 1) return;  // a match is left by resigning
  exiter();
}

void TForm1::terminer() {
  if (termine_) return;
  termine_ = true;
  timer1_->stop();
  hide();
  QApplication::quit();
}

// ---------------------------------------------------------------------------
// Messages from the core and the features.

void TForm1::avertir(Message titre, Message m, const QString& a, const QString& b) {
  QString t = u(m);
  if (t.contains("%2")) t = t.arg(a, b);
  else if (t.contains("%1")) t = t.arg(a);
  else if (!a.isEmpty()) t += "\n" + a;
  message(utf8_vers_cp1252(texte(titre, langue)), utf8_vers_cp1252(t.toStdString()));
}

namespace {
// The core writes its few messages in French, the design language; here they
// take the interface language.
std::string dans_la_langue(const std::string& francais) {
  for (Message m : {Message::titre_erreur, Message::titre_attention, Message::ouverture_impossible})
    if (francais == utf8_vers_cp1252(texte(m, 0))) return utf8_vers_cp1252(texte(m, langue));
  return francais;
}
}  // namespace

void TForm1::message(const std::string& titre_francais, const std::string& texte_francais) {
  const std::string titre = dans_la_langue(titre_francais), texte = dans_la_langue(texte_francais);
  dernier_message = texte;
  // No modal box while the engine runs: it would start a second event loop
  // inside the search.
  if (moteur_actif() || dans_tour_) {
    messages_differes_.emplace_back(titre, texte);
    return;
  }
  if (qEnvironmentVariableIsSet("VELUNOR_SANS_BOITE")) return;
  QMessageBox::warning(this, QString::fromStdString(cp1252_vers_utf8(titre)),
                       QString::fromStdString(cp1252_vers_utf8(texte)));
}

void TForm1::traiter_messages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
