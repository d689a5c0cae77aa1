/*
 * Chooses the computer's move. reflechir sets the clocks, keys, killer tables, time budget and
 * evaluation tables, builds the root list, and returns early when a side has no piece, when there
 * is no move or a single one, on a book move, or by handing the position to the fort engine.
 * Otherwise it deepens iteratively with an aspiration window around the last score, restoring the
 * root state before each iteration. It stops on time, on the stop flag, at a fixed level's depth,
 * on a found win, or on a lost analysis.
 */
#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/apprises.h"
#include "engine/bibliotheque.h"
#include "engine/finales.h"
#include "engine/fort/pilote_fort.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/hasard.h"
#include "engine/jouer.h"
#include "engine/profil.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

namespace {

// Half the width of the aspiration window around the last iteration's score.
constexpr int DEMI_FENETRE = 250;
// The budget, in seconds, of a search that only its stop flag or its depth ends.
constexpr int32_t BUDGET_ILLIMITE = 3200000;

int32_t pendule_de(int camp) { return camp == 0 ? pendule_blanc : pendule_noir; }

// Before half-move 100 the level's remaining time is spread over the half-moves left to 100, then
// 90% of that is kept. Example: level 600, 100 used, half-move 20: 500 / 80 = 6, then 6 * 9 / 10 =
// 5. From half-move 100, each further block of 50 half-moves adds half a level: at 120, k = 2 and
// the target is (3t/2 − used) / (150 − 120).
void budget_temps() {
  const int n = demi_coup, k = n / 50;
  const int32_t t = temps_niveau;
  if (mode_analyse) {
    temps_cible = t / 50;
  } else {
    if (n < 100) temps_cible = (t - temps_utilise) / (100 - n);
    else temps_cible = ((k + 1) * t / 2 - temps_utilise) / ((k + 1) * 50 - n);
    temps_cible = temps_cible * 9 / 10;
    if (temps_cible < 1 && t != 50) temps_cible = 1;
    // Raised to a 150th of the level when that still fits under temps_niveau_max.
    if (t / 150 > temps_cible && t / 150 + temps_utilise < temps_niveau_max) temps_cible = t / 150;
  }
  if (t / 10 < temps_cible) temps_cible = t / 10;
  // The hard limit grows with the half-move count after 100. With an unlimited level or on the
  // opponent's time, only the target and the maximum become unlimited.
  temps_max = 5 * temps_cible;
  temps_limite = n < 100 ? temps_niveau_max : (n + 1) * temps_niveau_max / 100;
  if (t == TEMPS_ILLIMITE || reflexion_adverse) temps_cible = temps_max = BUDGET_ILLIMITE;
}

// A legal book move for the side, chosen at random among the candidates, or -1.
int coup_de_bibliotheque(int n_racine) {
  // Book moves come only from the start position with 20 men each before half-move 3, or between
  // half-moves 3 and 41.
  const bool debut = demi_coup < 3 && nb_par_code[PION_BLANC] == 20 && nb_par_code[PION_NOIR] == 20;
  if (!bibliotheques_actives || !(debut || (demi_coup >= 3 && demi_coup <= 41))) return -1;
  consulter_bibliotheque();
  int choix[MAX_COUPS * 20];
  int nb = 0;
  const Coup* l = liste(1);
  for (int i = 0; i < n_racine; ++i)
    for (int c = 0; c < coups_bibliotheque.nombre; ++c)
      if (l[i].de == coups_bibliotheque.de[c] && l[i].vers == coups_bibliotheque.vers[c]) choix[nb++] = i;
  if (nb == 0) return -1;
  return choix[hasard15() % nb];
}

}  // namespace

void initialiser_moteur() {
  semer_hasard_horloge();
  allouer_tables();
  vider_table();
  charger_livres();
  charger_apprises();
  charger_parametres_defaut();
  // Marking the bases as loaded keeps the search's endgame probe from loading them a second time.
  charger_bases();
  bases_chargees = 1;
}

void oublier_recherches() {
  vider_table();
  std::memset(racine_depart, 0, sizeof racine_depart);
  std::memset(racine_arrivee, 0, sizeof racine_arrivee);
  std::memset(racine_score, 0, sizeof racine_score);
  score_recherche = 0;
  coup_hachage = {0, 0};
  suivre_variante = 0;
  etat_evaluation = EtatEvaluation{};  // the variant flags of the last root choose the next table
  moteur_fort().table().vider();
}

uint8_t reflechir(int camp) {
  int alpha = -BORNE_SCORE, beta = BORNE_SCORE;
  bool recherche_a_refaire = false;
  Damier[0] = BORD;
  preparer_listes();
  if (!reflexion_adverse) {
    temps_utilise = pendule_de(camp);
    // Chosen so that horloge_secondes() − temps_depart equals the side's game clock.
    temps_depart = horloge_secondes() - temps_utilise;
  }
  calculer_cles();
  apprises_utiles = false;
  for (const EntreeApprise& e : TableApprise) apprises_utiles = apprises_utiles || e.score != 0;
  vider_tueurs();
  vider_refutations();
  budget_temps();
  meilleur_racine = meilleur_iteration = 0;
  std::memset(Variante, 0, sizeof Variante);
  noeuds = 0;
  compter_pieces();
  fixer_camp_racine(camp);  // the evaluation's tables are chosen for the root side
  preparer_evaluation();
  if (pieces_du_camp(0) == 0 || pieces_du_camp(1) == 0) return AUCUN_COUP;

  // Clears every ply's move count from ply 1 upward, and keeps entry 0.
  std::memset(nb_coups + 1, 0, sizeof nb_coups - sizeof nb_coups[0]);
  std::memset(chemin_prises + 1, 0, sizeof chemin_prises - 1);
  std::memset(prises_chemin + 1, 0, sizeof prises_chemin - 1);
  fixer_camp_racine(camp);
  arret_recherche = 0;
  etage = 1;
  coups_calmes = 0;
  instabilite = 0;
  // Left over from the end of the last search, these would change its depth and pruning.
  prolongation = 0;
  avance_camp = avance_adverse = 0;
  etat_evaluation.somme_cases = calculer_somme_cases(camp);
  etat_evaluation.ecart_tempo = calculer_tempo(camp);
  calculer_zones(camp);
  bilan_materiel = 0;
  eval_racine = evaluer(camp, -BORNE_SCORE, BORNE_SCORE);

  const int n_racine = generer_coups(camp);
  if (n_racine == 0) return AUCUN_COUP;
  // In analysis, the last analysed move is still searched. On the opponent's time, a single move
  // is searched too.
  if (n_racine == 1 && !(mode_analyse && demi_coup == dernier_coup_analyse)) {
    if (mode_analyse) score_recherche = SCORE_COUP_UNIQUE;
    if (!reflexion_adverse) return COUP_UNIQUE;
  }
  const int livre = coup_de_bibliotheque(n_racine);
  if (livre >= 0) return static_cast<uint8_t>(livre);
  if (profil_moteur == ProfilMoteur::fort) return reflechir_fort(camp, n_racine);

  // The root's quiet count, evaluation counts and keys, restored before each iteration so that
  // every iteration starts from the same root.
  const uint8_t calmes_racine = coups_calmes;
  uint8_t comptes_racine[sizeof etat_evaluation.comptes];
  std::memcpy(comptes_racine, etat_evaluation.comptes, sizeof comptes_racine);
  const uint32_t cle1_racine = cle1, cle2_racine = cle2;
  fenetre().vider_racine();
  // In analysis, the root scores the game's own move with the previous search's score, negated.
  score_coup_partie = static_cast<int16_t>(-score_recherche);
  // Drops by 4 per iteration but never below the depth. It is 31, 27, … 11 at depth 6, then equals
  // the depth from depth 7.
  int limite = 35;

  for (profondeur = 1; profondeur < 31 && profondeur <= profondeur_limite; ++profondeur) {
    EtatNoeud sauve;
    sauver_noeud(sauve);
    const uint8_t prises_sauvees = max_prises;
    ajustement_racine = 0;
    noeuds_controle = 0;
    bilan_materiel = 0;
    std::memcpy(etat_evaluation.comptes, comptes_racine, sizeof comptes_racine);
    cle1 = cle1_racine;
    cle2 = cle2_racine;
    meilleur_iteration = 0;

    int s = chercher_max(static_cast<int16_t>(alpha), static_cast<int16_t>(beta), 1);

    suivre_variante = 1;
    restaurer_noeud(sauve);
    max_prises = prises_sauvees;
    coups_calmes = calmes_racine;

    // A re-search that fails again opens the full window and goes on to the next depth.
    if (recherche_a_refaire && (s <= alpha || s >= beta)) {
      instabilite = 1;
      recherche_a_refaire = false;
      alpha = -BORNE_SCORE;
      beta = BORNE_SCORE;
    } else if (alpha < s && s < beta) {
      instabilite = 0;
      recherche_a_refaire = false;
      // Example: s = 100 gives the window [−150, 350]. A won or lost score leaves that side open.
      if (s > -SCORE_GAGNE) alpha = s - DEMI_FENETRE;
      if (s < SCORE_GAGNE) beta = s + DEMI_FENETRE;
    } else if (s <= alpha) {
      // A fail low repeats the same depth with the window [−BORNE_SCORE, s + 250]. instabilite
      // counts consecutive non-decisive failures.
      --profondeur;
      instabilite = s > -SEUIL_DECISIF ? instabilite + 1 : 0;
      recherche_a_refaire = true;
      alpha = -BORNE_SCORE;
      beta = s + DEMI_FENETRE;
    } else {
      --profondeur;
      instabilite = s < SEUIL_DECISIF ? instabilite + 1 : 0;
      recherche_a_refaire = true;
      alpha = s - DEMI_FENETRE;
      beta = BORNE_SCORE;
    }

    if (arret_recherche) {
      // A stopped iteration keeps its own best move, with the last completed score unless the
      // search was abandoned.
      meilleur_racine = meilleur_iteration;
      s = abandon_recherche ? 0 : score_recherche;
    }
    score_recherche = static_cast<int16_t>(s);
    if (reflexion_adverse) afficher_recherche(static_cast<int16_t>(s));
    limite = limite - 4 > profondeur ? limite - 4 : profondeur;
    semer_tueurs(static_cast<int16_t>(s), limite);
    fenetre().traiter_messages();

    // An iteration that just failed twice (instabilite 1) never ends the search on time, a win or
    // a loss. Levels 1 to 5 stop at depth level + 1.
    const bool temps_passe = !reflexion_adverse && temps_ecoule - temps_utilise > temps_cible && instabilite != 1 && profondeur > 5;
    const bool niveau_fixe = !reflexion_adverse && profondeur >= 2 && profondeur <= 6 && temps_niveau == profondeur - 1;
    const bool gain = !reflexion_adverse && est_gain(s) && instabilite != 1;
    const bool analyse_perdue = mode_analyse && est_perte(s) && instabilite != 1;
    if (temps_passe || arret_recherche || niveau_fixe || gain || analyse_perdue) {
      if (!reflexion_adverse) temps_utilise = temps_ecoule;
      // An abandoned search that was not stopped by time returns entry 0 and clears the score.
      if (arret_recherche && !temps_passe && abandon_recherche) {
        score_recherche = 0;  // an abandoned search leaves no score behind
        return 0;
      }
      return meilleur_racine;
    }
  }
  if (!reflexion_adverse) temps_utilise = temps_ecoule;
  return meilleur_racine;
}
