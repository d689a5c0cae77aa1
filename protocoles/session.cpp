/*
 * Lays a game, given as a start position and its moves, on the engine's global board and game
 * record, and runs the engine's search through a FenetreSession that applies node and time limits
 * and turns the engine's display lines into InfoRecherche reports. chercher saves the engine's
 * global settings (books, depth limit, time levels), installs the window, searches, checks the
 * chosen move against the legal moves, then restores the settings and the previous window.
 * chercher searches position_ and the board as poser left them, so poser comes first. The engine's
 * tables load once per process through preparer.
 */
#include "protocoles/session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"

namespace {

// At most 20 captured squares are copied, then sorted, so the result does not depend on the order
// the engine listed them in: captures {28, 19} become {19, 28}.
CoupMatch coup_match(const Coup& c) {
  CoupMatch m;
  m.de = c.de;
  m.vers = c.vers;
  m.nb_prises = std::min<uint8_t>(c.nb_prises, 20);
  std::copy(c.prises, c.prises + m.nb_prises, m.prises.begin());
  std::sort(m.prises.begin(), m.prises.begin() + m.nb_prises);
  return m;
}

}  // namespace

long long FenetreSession::maintenant() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both clocks restart here; repartir moves only debut_ms_, so a ponder hit restarts the time limit
// while ecoule keeps counting from the first start.
void FenetreSession::relancer(const PlateauMatch& racine) {
  racine_ = racine;
  debut_ms_ = depart_ms_ = maintenant();
  derniere_ = InfoRecherche{};
  lignes_.clear();
}

double FenetreSession::ecoule() const { return static_cast<double>(maintenant() - depart_ms_) / 1000.0; }

// Lines pile up until one starting with "Coups" arrives; then every kept line is scanned, the
// number read after the 12-character "Profondeur :" or 7-character "Score :" prefix, and attente_
// lets the next ligne_racine report. "Profondeur : 7" gives montree_ 7.
void FenetreSession::ajouter_ligne_calcul(const std::string& ligne) {
  lignes_.push_back(ligne);
  if (ligne.rfind("Coups", 0) != 0) return;
  attente_ = true;
  montree_ = score_ = 0;
  for (const std::string& l : lignes_) {
    if (l.rfind("Profondeur :", 0) == 0) montree_ = std::atoi(l.c_str() + 12);
    if (l.rfind("Score :", 0) == 0) score_ = std::atoi(l.c_str() + 7);
  }
}

// The display runs after every root move, then the root line; after the last
// root move it shows one more than the depth of the iteration just finished.
void FenetreSession::ligne_racine(int rang, const std::string&) {
  if (!attente_ || !sur_info) return;
  attente_ = false;
  // Only the call at the last root move (rang equal to the count of ply-1 moves minus one)
  // reports; earlier calls still clear attente_.
  if (rang != nb_coups[1] - 1) return;
  InfoRecherche i;
  i.profondeur = montree_ - 1;
  i.score = score_;
  i.noeuds = noeuds;
  i.secondes = ecoule();
  i.variante = variante_legale(racine_, MAX_ETAGES);
  // A report equal to the last one in depth, score and variation is dropped.
  if (i.profondeur == derniere_.profondeur && i.score == derniere_.score && i.variante == derniere_.variante) return;
  derniere_ = i;
  sur_info(i);
}

void FenetreSession::traiter_messages() {
  // The time limit counts from debut_ms_: with secondes 2.5 the search is told to stop once 2500
  // ms have passed.
  if (limites.secondes > 0 && static_cast<double>(maintenant() - debut_ms_) >= limites.secondes * 1000.0) arret_recherche = 1;
  if (limites.noeuds > 0 && noeuds >= limites.noeuds) arret_recherche = 1;
  if (sur_messages) sur_messages();
}

// Walks Variante[1][1], [1][2] and so on until a move with de 0, the length limit or MAX_ETAGES,
// playing each move on a copy of the root.
std::vector<CoupMatch> variante_legale(const PlateauMatch& racine, int longueur_max) {
  std::vector<CoupMatch> v;
  PlateauMatch p = racine;
  for (int q = 1; q <= longueur_max && q <= MAX_ETAGES; ++q) {
    const Coup& c = Variante[1][q];
    if (c.de == 0) break;
    const CoupMatch* choisi = nullptr;
    const std::vector<CoupMatch> legaux = coups_legaux_match(p);
    for (const CoupMatch& m : legaux) {
      if (m.de != c.de || m.vers != c.vers) continue;
      // Among legal moves with the same from and to, the first is kept unless a later one captures
      // the variation's first captured square.
      if (!choisi) choisi = &m;
      if (m.nb_prises > 0 && c.nb_prises > 0 &&
          std::find(m.prises.begin(), m.prises.begin() + m.nb_prises, c.prises[0]) != m.prises.begin() + m.nb_prises) {
        choisi = &m;
        break;
      }
    }
    // A variation move with no legal match ends the list there.
    if (!choisi) break;
    v.push_back(*choisi);
    jouer_match(p, *choisi);
  }
  return v;
}

double budget_coup(double reste, int coups, double increment) {
  const int n = coups > 0 ? std::min(coups, 40) : 30;
  double b = reste / n + increment * 0.8;
  b = std::min(b, reste * (coups == 1 ? 0.7 : 0.4));
  return std::max(b - 0.02, 0.01);
}

namespace {
bool moteur_initialise = false;  // the engine's tables are the process's, loaded once
}  // namespace

void SessionMoteur::preparer() {
  if (!moteur_initialise) initialiser_moteur();
  moteur_initialise = true;
}

void SessionMoteur::nouvelle_partie() {
  preparer();
  oublier_recherches();
}

// Only the last 240 moves go into the engine's record; with 300 moves, the first 60 are played on
// debut alone and the record starts after them.
void SessionMoteur::poser(const PlateauMatch& depart, const std::vector<CoupMatch>& coups) {
  preparer();
  PlateauMatch debut = depart;
  size_t premier = 0;
  constexpr size_t GARDES = 240;
  if (coups.size() > GARDES) {
    premier = coups.size() - GARDES;
    for (size_t k = 0; k < premier; ++k) jouer_match(debut, coups[k]);
  }
  // Books are used later only when the whole game starts from the standard position.
  depart_normal_ = premier == 0 && depart == plateau_depart();
  poser_position(position_de(debut));
  demi_coup = 0;
  nb_demi_coups = 0;
  trait_final = trait;
  pendule_blanc = pendule_noir = 0;
  std::memset(Partie, 0, sizeof Partie);
  std::memcpy(Partie[0].damier, Damier, sizeof Partie[0].damier);
  position_ = debut;
  for (size_t k = premier; k < coups.size(); ++k) {
    // Each move is both recorded by the engine and played on position_, keeping the two in step.
    jouer_et_noter(coups[k].de, coups[k].vers, coups[k].prises.data(), coups[k].nb_prises);
    jouer_match(position_, coups[k]);
  }
}

ResultatRecherche SessionMoteur::chercher(FenetreSession& f) {
  ResultatRecherche r;
  InterfaceFenetre* avant = &fenetre();
  installer_fenetre(&f);
  // The books know games from the start position only.
  const uint8_t livres_avant = bibliotheques_actives;
  const int32_t limite_avant = profondeur_limite, niveau_avant = temps_niveau, niveau_max_avant = temps_niveau_max;
  bibliotheques_actives = livres && depart_normal_ ? 1 : 0;
  // The depth is capped at 30, and 0 means 30.
  profondeur_limite = f.limites.profondeur > 0 ? std::min(f.limites.profondeur, 30) : 30;
  temps_niveau = TEMPS_ILLIMITE;  // no clock of its own: the window's limits stop it
  temps_niveau_max = TEMPS_ILLIMITE;
  pendule_blanc = pendule_noir = 0;
  arret_recherche = abandon_recherche = 0;
  reflexion_adverse = 0;
  f.relancer(position_);
  const int code = reflechir(trait);
  r.secondes = f.ecoule();
  r.noeuds = noeuds;
  // COUP_UNIQUE means one legal move, taken at index 0 with depth and score 0; any other code
  // other than AUCUN_COUP indexes the ply-1 list.
  r.profondeur = code == COUP_UNIQUE ? 0 : profondeur;
  if (code != AUCUN_COUP) {
    r.trouve = true;
    r.coup = coup_match(liste(1)[code == COUP_UNIQUE ? 0 : code]);
    // Whatever happens inside, never hand out a move the rules do not allow.
    const std::vector<CoupMatch> legaux = coups_legaux_match(position_);
    if (std::find(legaux.begin(), legaux.end(), r.coup) == legaux.end()) {
      if (legaux.empty()) r.trouve = false;
      else r.coup = legaux.front();
    }
    r.score = code == COUP_UNIQUE ? 0 : score_recherche / 2;
    const std::vector<CoupMatch> v = variante_legale(position_, 2);
    // A ponder move is given only when the variation starts with the move returned.
    if (v.size() == 2 && v[0] == r.coup) {
      r.a_ponder = true;
      r.ponder = v[1];
    }
  }
  // If f was already the installed window, none is left installed rather than f after this call.
  installer_fenetre(avant == &f ? nullptr : avant);
  // A stop raised during this search is cleared so it does not end the next one.
  arret_recherche = 0;
  bibliotheques_actives = livres_avant;
  profondeur_limite = limite_avant;
  temps_niveau = niveau_avant;
  temps_niveau_max = niveau_max_avant;
  return r;
}
