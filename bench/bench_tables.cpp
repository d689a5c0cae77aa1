// Probe speeds the search pays at every node: the transposition table and the
// endgame tables (filled here with made-up bytes; only the look-up is timed).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/partie.h"
#include "engine/finales.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/recherche.h"

namespace {

void poser_fen(const char* fen) {
  Position p;
  std::string erreur;
  lire_fen(fen, p, erreur);
  poser_position(p);
}

void Hachage_StockerSonder(benchmark::State& state) {
  taille_table = 100;
  allouer_tables();
  poser_fen("W:W31-50:B1-20");
  calculer_cles();
  profondeur = 8;
  uint32_t trouve = 0;
  for (auto _ : state) {
    cle1 += 2654435761u;
    cle2 += 40503u;
    stocker_table(10, 5, EXACTE_MAX, 32, 28);
    trouve += sonder_table(5) != nullptr;
  }
  benchmark::DoNotOptimize(trouve);
  liberer_tables();
}

void Finales_Sonder(benchmark::State& state) {
  std::vector<unsigned char> octets(static_cast<size_t>(BASES[DDDOD].taille), 3);
  for (int t = 0; t < NB_TABLES_FINALES; ++t) poser_base(t, octets.data(), octets.size());
  Position positions[4];
  std::string erreur;
  const char* const fens[] = {"W:WK1,K2,K3:BK50", "B:W30,K7:BK45", "W:W28,29:B22", "B:W28:B22"};
  for (int i = 0; i < 4; ++i) lire_fen(fens[i], positions[i], erreur);
  int k = 0;
  int16_t score = 0;
  for (auto _ : state) {
    // The board changes between probes, as in a search (a copy of 51 bytes and the counts).
    const Position& p = positions[k++ & 3];
    std::memcpy(Damier + 1, p.cases + 1, 50);
    compter_pieces();
    camp_racine = p.camp;
    benchmark::DoNotOptimize(sonder_finales(3, score));
  }
}

}  // namespace

BENCHMARK(Hachage_StockerSonder);
BENCHMARK(Finales_Sonder);
