// Stand-in for the search driver until the real one is built: plays a legal
// move chosen by a two-ply material count, spends a little of the level's time
// while keeping the window alive, and answers with the driver's codes.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "window/plateforme.h"

namespace {

int valeur_prises(const Coup& c, const EtatNoeud& avant) {
  int v = 0;
  for (int k = 0; k < c.nb_prises; ++k) v += est_dame(avant.damier[c.prises[k]]) ? 3 : 1;
  return v;
}

// Material won by move i of the root list, minus the best the opponent takes back.
int estimer(int i, int camp) {
  EtatNoeud avant;
  sauver_noeud(avant);
  const Coup c = liste(1)[i];
  int v = 10 * valeur_prises(c, avant);
  etage = 1;
  jouer_coup(i);
  if (Damier[c.vers] != avant.damier[c.de]) v += 25;  // promotion
  EtatNoeud apres;
  sauver_noeud(apres);
  etage = 2;
  const int n = generer_coups(1 - camp);
  int reprise = 0;
  for (int j = 0; j < n; ++j) {
    const int r = valeur_prises(liste(2)[j], apres);
    if (r > reprise) reprise = r;
  }
  if (n == 0) v += 1000;  // the opponent is blocked
  v -= 10 * reprise;
  restaurer_noeud(avant);
  etage = 1;
  return v;
}

}  // namespace

int32_t horloge_secondes() {
  const std::time_t t = std::time(nullptr);
  std::tm l{};
  localtime_r(&t, &l);
  return l.tm_mday * 86400 + l.tm_hour * 3600 + l.tm_min * 60 + l.tm_sec;
}

uint8_t reflechir(int camp) {
  Damier[0] = BORD;
  preparer_listes();
  if (!reflexion_adverse) {
    temps_utilise = camp == 1 ? pendule_noir : pendule_blanc;
    temps_depart = horloge_secondes() - temps_utilise;
  }
  compter_pieces();
  arret_recherche = 0;
  if (nb_par_code[PION_BLANC] + nb_par_code[DAME_BLANCHE] == 0 || nb_par_code[PION_NOIR] + nb_par_code[DAME_NOIRE] == 0)
    return 100;
  fixer_camp_racine(camp);
  const int n = lister_coups(camp);
  if (n == 0) return 100;
  if (n == 1 && !reflexion_adverse) return 254;

  const uint8_t prises_racine = max_prises;
  fenetre().vider_racine();
  int meilleur = 0, meilleure_valeur = -100000, ex_aequo = 0;
  for (int i = 0; i < n; ++i) {
    const int v = estimer(i, camp) * 8 + std::rand() % 8;
    const Coup& c = liste(1)[i];
    char ligne[40];
    std::snprintf(ligne, sizeof ligne, "%s%s%s : %5d", TEXTE_CASE[c.de], c.nb_prises ? "x" : "-", TEXTE_CASE[c.vers], v / 8 * 10);
    fenetre().ligne_racine(i, ligne);
    if (v > meilleure_valeur) {
      meilleure_valeur = v;
      meilleur = i;
      ex_aequo = 1;
    } else if (v == meilleure_valeur) {
      ++ex_aequo;
    }
  }
  (void)ex_aequo;
  max_prises = prises_racine;

  // Spend part of the level's time, as a search would, without holding the window.
  const int budget = reflexion_adverse ? 1 << 30 : (temps_niveau * 2 < 3000 ? temps_niveau * 2 : 3000);
  const int64_t debut = plateforme::tic();
  while (!arret_recherche && plateforme::tic() - debut < budget) {
    fenetre().traiter_messages();
    struct timespec pause = {0, 5000000};
    nanosleep(&pause, nullptr);
  }

  score_recherche = static_cast<int16_t>(meilleure_valeur / 8 * 20);
  fenetre().vider_calcul();
  char ligne[64];
  std::snprintf(ligne, sizeof ligne, "Profondeur : %5d", 2);
  fenetre().ajouter_ligne_calcul(ligne);
  std::snprintf(ligne, sizeof ligne, "Score : %5d", score_recherche / 2);
  fenetre().ajouter_ligne_calcul(ligne);
  std::snprintf(ligne, sizeof ligne, "Coups : %3d", (demi_coup + 2) / 2);
  fenetre().ajouter_ligne_calcul(ligne);
  const Coup& c = liste(1)[meilleur];
  std::snprintf(ligne, sizeof ligne, "%s %s %s", TEXTE_CASE[c.de], c.nb_prises ? "x" : "-", TEXTE_CASE[c.vers]);
  fenetre().ajouter_ligne_calcul(ligne);

  if (!reflexion_adverse) {
    temps_ecoule = horloge_secondes() - temps_depart;
    mettre_pendule(temps_ecoule);
    temps_utilise = temps_ecoule;
  }
  if (arret_recherche && abandon_recherche) {
    score_recherche = 0;
    return 0;
  }
  return static_cast<uint8_t>(meilleur);
}
