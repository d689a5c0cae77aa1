// Speed of the static evaluation: nanoseconds per evaluer call on middle-game
// positions, with men only and with kings, as the search calls it at a leaf
// (full window, so the lazy exit never cuts it short).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

namespace {

// Positions reached by random games from the start, kept when they have
// between 16 and 34 pieces and (or not) a king. The same every run.
std::vector<Position> positions(bool avec_dames, int nombre) {
  std::vector<Position> r;
  std::mt19937 alea(avec_dames ? 99 : 42);
  preparer_listes();
  while (static_cast<int>(r.size()) < nombre) {
    Position depart;
    std::string erreur;
    lire_fen("W:W31-50:B1-20", depart, erreur);
    poser_position(depart);
    int camp = 0;
    for (int coup = 0; coup < 150; ++coup) {
      etage = 1;
      const int n = generer_coups(camp);
      if (n == 0) break;
      fixer_camp_racine(camp);
      jouer_coup(static_cast<int>(alea() % static_cast<unsigned>(n)));
      camp = 1 - camp;
      const int pieces = pieces_sur_damier();
      const bool dames = nb_par_code[DAME_BLANCHE] + nb_par_code[DAME_NOIRE] > 0;
      if (pieces < 16) break;
      if (pieces <= 34 && dames == avec_dames && alea() % 8 == 0) {
        Position p = position_courante();
        p.camp = static_cast<uint8_t>(camp);
        r.push_back(p);
        break;
      }
    }
  }
  return r;
}

void evaluation_bench(benchmark::State& state, bool avec_dames) {
  // The program folder of the build, beside this program's own folder.
  std::error_code e;
  const auto dossier_bench = std::filesystem::canonical("/proc/self/exe", e).parent_path();
  repertoire_programme = (dossier_bench.parent_path() / "velunor").string();
  FenetreMemoire memoire;
  installer_fenetre(&memoire);
  charger_parametres_defaut();
  installer_fenetre(nullptr);
  if (!memoire.messages.empty()) {
    state.SkipWithError("Parametres/defaut_dam.par not found: build the whole project first");
    return;
  }
  const std::vector<Position> ps = positions(avec_dames, 16);
  // Each position ready as at a leaf: root prepared, sums kept, ply 5.
  struct Pret { uint8_t damier[51]; uint8_t comptes_pieces[5]; EtatEvaluation etat; int camp; };
  std::vector<Pret> prets;
  for (const Position& p : ps) {
    poser_position(p);
    fixer_camp_racine(p.camp);
    preparer_evaluation();
    etat_evaluation.somme_cases = calculer_somme_cases(p.camp);
    etat_evaluation.ecart_tempo = calculer_tempo(p.camp);
    calculer_zones(p.camp);
    Pret x;
    std::memcpy(x.damier, Damier, sizeof x.damier);
    std::memcpy(x.comptes_pieces, nb_par_code, sizeof x.comptes_pieces);
    x.etat = etat_evaluation;
    x.camp = p.camp;
    prets.push_back(x);
  }
  etage = 5;
  int64_t appels = 0;
  int64_t total = 0;
  for (auto _ : state) {
    // One position per batch of calls, so the board copy does not weigh on the figure.
    for (const Pret& x : prets) {
      std::memcpy(Damier, x.damier, sizeof x.damier);
      std::memcpy(nb_par_code, x.comptes_pieces, sizeof x.comptes_pieces);
      etat_evaluation = x.etat;
      for (int k = 0; k < 64; ++k) {
        total += evaluer(x.camp, -32000, 32000);
        benchmark::ClobberMemory();
      }
      appels += 64;
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(appels);
  state.counters["ns/call"] = benchmark::Counter(static_cast<double>(appels),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Evaluer_Pions(benchmark::State& s) { evaluation_bench(s, false); }
void Evaluer_Dames(benchmark::State& s) { evaluation_bench(s, true); }

}  // namespace

BENCHMARK(Evaluer_Pions);
BENCHMARK(Evaluer_Dames);
