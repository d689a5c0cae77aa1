// Speed of the static evaluation: nanoseconds per evaluer call, as the search
// calls it at a leaf (full window, so the lazy exit never cuts it short, and
// the board's masks at hand): on positions of random games with men only and
// with kings, and on middle-game positions of the engine's own games; and the
// call that reads the board itself, as the root and the tools make it.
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

// Middle-game positions (men only, phase 1) from the engine's games against
// itself, side to move as in the game.
struct PositionPartie {
  const char* fen;
  uint8_t arrivee;  // destination of the move that reached it
};
const PositionPartie PARTIES[] = {
    {"B:W25-26,30-31,33,35-37,39,44-47,50:B5-7,10,12-18,20-21,24", 30},
    {"B:W25,31-34,38-39,42-49:B1-3,5-6,8-9,11-12,14-15,18-19,22,24", 31},
    {"B:W29-30,32,34-35,39-40,42-45,47,50:B1,5-6,8-9,13-15,18-19,21,25,36", 29},
    {"B:W21,26,28,30-31,34-36,38,40,42,45,48-49:B1-2,6-7,9-13,16-17,19,24-25", 21},
    {"B:W8,31,35-38,41-45,48-49:B1-4,6,9,11,13-14,18-19,26", 8},
    {"W:W30-33,35-36,39,42-43,45-46,49-50:B1-3,5,8,10,12,14,16,18,20,22-23", 22},
    {"W:W7,26,33,35,37,39,41-45,47,49-50:B2-3,6,9-12,14-17,19-20,24", 12},
    {"B:W24,27,30,32-33,38,41,43,45,47-50:B1-5,7-9,15-16,18,21", 30},
    {"W:W22,35-37,39-40,42,44-46,48-50:B2-3,5,8,13-14,16,21,23-25", 23},
    {"W:W27,29-31,33,35,37,39,41,43-44,46,48-50:B1-2,5-9,11,15-16,19-20,26", 9},
    {"W:W23,30-31,37-39,41,43-45,47,49:B2-6,8,12,14,16,20,26,32", 32},
    {"B:W28,31,33-34,37-38,42-45,47-49:B2-4,7-8,10,13-14,17-21", 37},
    {"B:W16,27,29-30,34-36,40,42,45-47,49:B1-2,6-8,11,13-15,17,19,22,25", 27},
    {"W:W30-31,33-35,39,41,43-46,48-50:B2,4-8,10-11,13-16,20-21", 13},
    {"W:W28-29,32-35,37,39-40,43-44,46,48-50:B2-3,5,8-16,19-20,24", 12},
    {"W:W26-27,32,36,38,40-41,43-44,47-50:B1-4,6,8,10-12,16,18-19,35", 19},
    {"W:W30-34,36,38-39,42,44-47,49:B2-4,6-9,12,14-15,17-19,24", 24},
    {"B:W24-25,27-28,31-32,34,36-39,41,45-46,48:B5-8,10,13-16,18-20,23,26", 24},
    {"B:W25,27-28,31-32,34,36-40,42,44,49:B2,4,6-12,14,16,19-20,23,35", 28},
    {"B:W19,25-26,30,33-39,41,43,49:B6,8-12,14-18,21,24", 19},
    {"B:W26,28-30,32-36,42,45,47,49:B5,7,9,11-14,17-20,22,25,27", 32},
    {"W:W25,27,31-32,34-35,37-38,40,42,45,48-49:B3,9-11,13-14,17-18,20,23-24,28-29", 28},
    {"W:W31,35-37,39-41,44,46,48-50:B2-3,6,8-11,13,15-16,18,29", 18},
    {"B:W21,26-27,30,34-35,41-45,47,49:B2-4,7,11-15,17-18,25,28", 34},
    {"B:W28,30,32,34,36-39,41,43-49:B1-4,6,8-12,15-16,19-20,26", 30},
    {"B:W21,26-27,33,35,38-40,42-44,47,49:B2-3,6-8,11-13,15,17,23-24,29", 27},
    {"B:W15,27,32-33,36,38-41,44,46,48-49:B2,4,7-8,10-12,17-18,24,26,35", 40},
    {"W:W29-34,36-38,40-42,44-45,49:B2,4-8,10,12-13,16-17,19,21,24-25", 24},
    {"B:W23,27-28,32-34,38-40,43,46,49:B2,5-7,9-12,14,17,19,25,30", 40},
    {"W:W16,28-29,32-33,38-40,42-44,48-49:B2-3,7-9,11,13,15,17-19,25,35", 9},
    {"B:W24-27,30,35,37,39,41-45,50:B1-2,4,10-11,13-16,18-20", 24},
    {"B:W24,31,40-50:B1-6,9-10,13,15-16,18,22", 31},
    {"B:W28,30,35-36,41-42,44,46-49:B1,3-6,8-9,12-16,26", 28},
    {"B:W27-28,30,32-33,35,38,41-43,47-48:B3,9-10,12-14,16-19,21,24", 30},
    {"W:W16,27,31-35,37-39,42,45:B7,9,12-14,17-19,22-25", 17},
    {"B:W22,27-28,31,36-38,40,45-46,48,50:B2,4,7,9-13,15-16,18,26", 28},
    {"B:W27,29-30,32,34-35,37,39,41,46-50:B1-3,5,8-10,13,16,18-19,21,23", 37},
    {"B:W9,25,29-31,33,35-37,39,41,43,45-47,49:B2,4-6,10,14-15,17,19-21,24,26", 9},
    {"W:W26,35,37,39-49:B1-6,8-9,12-13,15,17,21-22,36", 36},
    {"B:W24,27,33,35,37,39-42,44-46,48:B2-4,6-9,11-14,18,26", 27},
    {"W:W27-29,31-32,34,37-39,42-44,47-48:B2-3,5-6,8-9,12-13,15-18,24,26", 24},
    {"B:W30,33,35-39,42,44,46,48-50:B1,3-7,9,11,13-14,16,19,24,27", 37},
    {"W:W26,32-33,35,37-40,42-43,45-49:B1-4,7,9-10,12,16-19,21,23-24", 10},
    {"W:W26,31-33,35-36,38-39,42-44,47:B3,6,8-9,11-12,16-18,20-21,23", 20},
    {"W:W31,34-38,40,42-44,47-49:B2-3,5-7,10-11,13,18,20-22,24,26", 13},
    {"W:W15,27-28,31-32,34,36-38,40-41,43-44,47:B3-4,6-7,10-11,14,16,18-19,21,25-26,35", 18},
    {"W:W24,26,30,36-38,41-44,46,48-49:B3,6-8,10-11,14-18,21-22", 18},
    {"B:W15-16,22,29,31,34,37,39,42-43,45-46,48-50:B3-4,6-7,9-14,18,25", 16},
    {"W:W28,31,33-35,37-38,41-42,44,46-49:B1,3,5-6,8,10,12-13,15-17,19-20", 12},
    {"B:W20,29,31,33,35-36,38-39,41,43,45-47,49-50:B1-6,9-10,13,15-16,19,22,27", 29},
    {"B:W30-31,33-39,41,43,49:B2-4,6,9,11,17-19,21,24-25", 41},
    {"W:W25,31-34,37-41,43-46,48:B2,5,7-8,10-15,17-19,21,24", 24},
    {"B:W24-27,30,35,37,39,41-45,50:B1-2,4,10-11,13-16,18-20", 24},
    {"W:W31,35-41,43,46,48:B2-4,6,8-13,24,26-27", 27},
    {"B:W24,28,30,34,36-38,40,42-44,46-49:B1-6,8-11,13,15-16,18,25", 37},
    {"B:W24,26,29,32,35-36,42,44,47-50:B1,3-8,10-12,25,28", 32},
    {"W:W17,22,30,32,34-35,37-40,44-45,48-49:B2-3,5,8-9,13,15,19-20,24-25,36", 19},
    {"B:W21,24,26,29-30,35-36,40-41,43-45,49:B3,6-7,9-10,13-15,19,23,25", 29},
    {"B:W16,25,28,31-32,35,38-39,41,43-44,46,49:B2-3,7,9-14,17-18,23-24", 28},
    {"W:W25,30-32,35-45:B1,5-6,8,12-15,17-19,23,26,28-29", 8},
    {"W:W28-30,33-36,42,45,47,49:B5,7,9,11-14,18-20,22,25-26,38", 26},
    {"B:W24-27,30,33,37,40-42,46-48,50:B2,4,6-9,11-17,23", 30},
    {"W:W25-26,31-33,36-39,41,43,45,47-49:B2-3,5,7,9-13,15-19,21,23", 19},
    {"W:W27,31-33,36-39,42-44,48-49:B3,6-8,10-12,14,16,18-19,21,30", 30},
};

// A position ready as at a leaf: root prepared, sums kept, ply 5, the masks
// the search would carry.
struct Pret {
  uint8_t damier[51];
  uint8_t comptes_pieces[5];
  EtatEvaluation etat;
  Masques masques;
  int camp;
  void poser() const {
    std::memcpy(Damier, damier, sizeof damier);
    std::memcpy(nb_par_code, comptes_pieces, sizeof comptes_pieces);
    etat_evaluation = etat;
  }
};

// The parameters of the build's program folder and the positions ready; false
// (with the benchmark skipped) when the parameters are missing.
bool preparer(benchmark::State& state, const std::vector<Position>& ps, std::vector<Pret>& prets) {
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
    return false;
  }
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
    x.masques = masques_damier();
    x.camp = p.camp;
    prets.push_back(x);
  }
  etage = 5;
  return true;
}

void compter(benchmark::State& state, int64_t appels, int64_t total) {
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(appels);
  state.counters["ns/call"] = benchmark::Counter(static_cast<double>(appels),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each position evaluated 64 times running: the processor learns its
// branches, so this is the cost of the evaluation's work alone.
void evaluation_bench(benchmark::State& state, bool avec_dames) {
  std::vector<Pret> prets;
  if (!preparer(state, positions(avec_dames, 16), prets)) return;
  int64_t appels = 0;
  int64_t total = 0;
  for (auto _ : state) {
    // One position per batch of calls, so the board copy does not weigh on the figure.
    for (const Pret& x : prets) {
      x.poser();
      for (int k = 0; k < 64; ++k) {
        total += evaluer(x.camp, -32000, 32000, x.masques);
        benchmark::ClobberMemory();
      }
      appels += 64;
    }
  }
  compter(state, appels, total);
}

void Evaluer_Pions(benchmark::State& s) { evaluation_bench(s, false); }
void Evaluer_Dames(benchmark::State& s) { evaluation_bench(s, true); }

// The 64 game positions one call each in turn, as the leaves of a search
// come: the branches change from call to call. The figure includes putting
// each position in place (about 200 bytes copied). avec_masques: the search's
// call, else the one that reads the board.
void evaluation_parties(benchmark::State& state, bool avec_masques) {
  std::vector<Position> ps;
  for (const PositionPartie& x : PARTIES) {
    Position p;
    std::string erreur;
    if (!lire_fen(x.fen, p, erreur)) {
      state.SkipWithError(erreur.c_str());
      return;
    }
    ps.push_back(p);
  }
  std::vector<Pret> prets;
  if (!preparer(state, ps, prets)) return;
  for (size_t i = 0; i < prets.size(); ++i) prets[i].etat.case_arrivee = PARTIES[i].arrivee;
  int64_t appels = 0;
  int64_t total = 0;
  for (auto _ : state) {
    for (const Pret& x : prets) {
      x.poser();
      total += avec_masques ? evaluer(x.camp, -32000, 32000, x.masques) : evaluer(x.camp, -32000, 32000);
      benchmark::ClobberMemory();
    }
    appels += static_cast<int64_t>(prets.size());
  }
  compter(state, appels, total);
}

void Evaluer_Parties(benchmark::State& s) { evaluation_parties(s, true); }
void Evaluer_Parties_Damier(benchmark::State& s) { evaluation_parties(s, false); }

}  // namespace

BENCHMARK(Evaluer_Pions);
BENCHMARK(Evaluer_Dames);
BENCHMARK(Evaluer_Parties);
BENCHMARK(Evaluer_Parties_Damier);
