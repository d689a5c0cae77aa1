#include "engine/fort/pilote_fort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/finales.h"
#include "engine/generateur.h"
#include "engine/profil.h"
#include "engine/recherche.h"
#include "engine/scores.h"
#include "evaluation/evaluation.h"

namespace {

// The captured squares of a classique move as padded bits.
uint64_t pris_de(const Coup& c) {
  uint64_t m = 0;
  for (int k = 0; k < c.nb_prises && k < MAX_PRISES; ++k) m |= MASQUE_CASE[c.prises[k] % 51];
  return m;
}

// The classique move record of a fort move, for the engine output's lines.
Coup coup_classique(const fort::Coup& c) {
  Coup r{};
  r.de = static_cast<uint8_t>(c.case_de());
  r.vers = static_cast<uint8_t>(c.case_vers());
  r.nb_prises = c.nb_pris;
  int k = 0;
  for (uint64_t m = c.pris; m && k < MAX_PRISES; m &= m - 1) r.prises[k++] = CASE_BIT[__builtin_ctzll(m)];
  return r;
}

// Keys of the game's positions before the one shown, back to its last capture
// or man move: a line that repeats one of them is a draw.
std::vector<uint64_t> historique_partie(int camp) {
  std::vector<uint64_t> cles;
  fort::Position suivante = fort::depuis_damier(Damier, camp);
  for (int k = static_cast<int>(demi_coup) - 1; k >= 0; --k) {
    const int cote = (demi_coup - k) % 2 == 0 ? camp : 1 - camp;
    const fort::Position p = fort::depuis_damier(Partie[k].damier, cote);
    const bool reversible = __builtin_popcountll(p.blancs | p.noirs) == __builtin_popcountll(suivante.blancs | suivante.noirs) &&
                            (p.blancs & ~p.dames) == (suivante.blancs & ~suivante.dames) &&
                            (p.noirs & ~p.dames) == (suivante.noirs & ~suivante.dames);
    if (!reversible) break;
    cles.push_back(fort::cle_position(p));
    suivante = p;
  }
  std::reverse(cles.begin(), cles.end());
  return cles;
}

}  // namespace

fort::Moteur& moteur_fort() {
  static fort::Moteur m;
  return m;
}

namespace {

// What the search's first thread, which is this one, writes while it judges
// its leaves: the caller finds them as it left them.
struct EtatFil {
  uint8_t damier[51], par_code[5], racine, adverse, codes[4];
  int8_t etage_;
  EtatEvaluation evaluation;
  EtatFil() {
    std::memcpy(damier, Damier, sizeof damier);
    std::memcpy(par_code, nb_par_code, sizeof par_code);
    std::memcpy(codes, codes_racine, sizeof codes);
    racine = camp_racine;
    adverse = camp_adverse;
    etage_ = etage;
    evaluation = etat_evaluation;
  }
  ~EtatFil() {
    std::memcpy(Damier, damier, sizeof damier);
    std::memcpy(nb_par_code, par_code, sizeof par_code);
    std::memcpy(codes_racine, codes, sizeof codes);
    camp_racine = racine;
    camp_adverse = adverse;
    etage = etage_;
    etat_evaluation = evaluation;
  }
};

}  // namespace

uint8_t reflechir_fort(int camp, int n_racine) {
  const EtatFil garde;
  // The endgame tables, read again after a reset, before any thread reads them.
  if (bases_chargees == 0) {
    bases_chargees = 1;
    charger_bases();
  }
  fort::Moteur& moteur = moteur_fort();
  moteur.fixer_threads(threads_moteur);
  moteur.fixer_historique(historique_partie(camp));
  const fort::Position racine = fort::depuis_damier(Damier, camp);
  fenetre().vider_racine();

  fort::Limites limites;
  limites.apprises = apprises_utiles;
  // In a game analysis the game's own move keeps the score of the position after it.
  if (mode_analyse && demi_coup < dernier_coup_analyse && demi_coup + 1 < NB_ENTREES_PARTIE) {
    fort::Liste l;
    fort::generer(racine, l);
    for (int i = 0; i < l.n; ++i)
      if (l.coups[i].case_de() == Partie[demi_coup + 1].de && l.coups[i].case_vers() == Partie[demi_coup + 1].vers) {
        limites.fixe = true;
        limites.coup_fixe = l.coups[i];
        limites.score_fixe = score_coup_partie;
        break;
      }
  }
  limites.profondeur_max = std::min<int>(fort::PLIS_MAX - 8, profondeur_limite >= 30 ? fort::PLIS_MAX - 8 : profondeur_limite);
  // The fixed-depth levels 1 to 5.
  if (!reflexion_adverse && temps_niveau >= 1 && temps_niveau <= 5) limites.profondeur_max = std::min(limites.profondeur_max, temps_niveau + 1);

  bool fini = false;
  fort::Suivi suivi;
  suivi.arreter = [&fini] {
    if (!reflexion_adverse) {
      controle_recherche();
      mettre_pendule(temps_ecoule);
    }
    fenetre().traiter_messages();
    return fini || arret_recherche != 0;
  };
  // The time manager: the level's budget for this move, spent more freely
  // while the choice or its score still moves, less once they have settled
  // for a few iterations or when the move is all but forced. The program's
  // clock counts seconds; the milliseconds of its own clock decide here.
  const auto debut = std::chrono::steady_clock::now();
  const bool forcee = n_racine <= 2;
  fort::Coup precedent{};
  int score_precedent = 0, stables = 0;
  suivi.iteration = [&, n_racine](const fort::Resultat& r) {
    profondeur = r.profondeur;
    noeuds = static_cast<uint32_t>(r.noeuds);
    score_recherche = static_cast<int16_t>(r.score);
    std::memset(Variante, 0, sizeof Variante);
    for (size_t q = 0; q < r.variante.size() && q < MAX_ETAGES; ++q) Variante[1][q + 1] = coup_classique(r.variante[q]);
    // As the classique shows an iteration: its root moves, the display with
    // the next depth, then the last root move.
    auto ligne = [&](size_t i) {
      const fort::Coup& c = r.racine[i].first;
      char t[48];
      std::snprintf(t, sizeof t, "%s%s%s : %5d", TEXTE_CASE[c.case_de()], c.nb_pris ? "x" : "-", TEXTE_CASE[c.case_vers()],
                    std::clamp(r.racine[i].second, -32000, 32000) / 2);
      // The classique list, whose capture paths may outnumber our moves, ends on its last row.
      const bool dernier = i + 1 == r.racine.size();
      fenetre().ligne_racine(dernier ? n_racine - 1 : static_cast<int>(i), t);
    };
    for (size_t i = 0; i + 1 < r.racine.size(); ++i) ligne(i);
    ++profondeur;
    afficher_recherche(static_cast<int16_t>(r.score));
    --profondeur;
    if (!r.racine.empty()) ligne(r.racine.size() - 1);
    if (reflexion_adverse) return;
    temps_ecoule = horloge_secondes() - temps_depart;
    const bool change = !(r.coup == precedent) || r.score < score_precedent - 50;
    stables = change ? 0 : stables + 1;
    precedent = r.coup;
    score_precedent = r.score;
    double facteur = change ? 1.6 : stables >= 3 ? 0.6 : 1.0;
    if (forcee) facteur *= 0.5;
    const double ecoule = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    const bool temps_passe = ecoule > facteur * temps_cible && r.profondeur > 5;
    const bool gain = est_gain(r.score) && r.profondeur >= 4;
    const bool analyse_perdue = mode_analyse && est_perte(r.score) && r.profondeur >= 4;
    fini = temps_passe || gain || analyse_perdue;
  };
  const fort::Resultat r = moteur.chercher(racine, limites, suivi);

  noeuds = static_cast<uint32_t>(r.noeuds);
  if (!reflexion_adverse) temps_utilise = temps_ecoule;
  if (arret_recherche && abandon_recherche) {
    score_recherche = 0;  // an abandoned search leaves no score behind
    return 0;
  }
  score_recherche = static_cast<int16_t>(std::clamp(r.score, -static_cast<int>(BORNE_SCORE), static_cast<int>(BORNE_SCORE)));
  // The list of ply 1 in the search's order, the chosen move first, as the
  // classique search leaves it: the beginner's level plays its second move.
  Coup* l = liste(1);
  std::vector<fort::Coup> ordre{r.coup};
  for (const auto& [c, s] : r.racine)
    if (!(c == r.coup)) ordre.push_back(c);
  int place = 0;
  for (const fort::Coup& c : ordre)
    for (int i = place; i < n_racine; ++i)
      if (l[i].de == c.case_de() && l[i].vers == c.case_vers() && pris_de(l[i]) == c.pris) std::swap(l[i], l[place++]);
  return 0;
}
