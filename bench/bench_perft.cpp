// Generator speed: leaves per second of perft, counting the last ply's list
// (bulk) or making every leaf move through the engine's own board update.
#include <benchmark/benchmark.h>

#include <string>

#include "board/fen.h"
#include "engine/perft.h"

namespace {

const char* const DEPART = "W:W31-50:B1-20";
const char* const WOLDOUBY = "W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38";

void perft_bench(benchmark::State& state, const char* fen, bool bloc) {
  Position p;
  std::string erreur;
  lire_fen(fen, p, erreur);
  OptionsPerft o;
  o.comptage_bloc = bloc;
  uint64_t feuilles = 0;
  for (auto _ : state) {
    poser_position(p);
    feuilles += perft(static_cast<int>(state.range(0)), p.camp, o);
  }
  state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(feuilles), benchmark::Counter::kIsRate);
}

void Depart_Bloc(benchmark::State& s) { perft_bench(s, DEPART, true); }
void Depart_Joue(benchmark::State& s) { perft_bench(s, DEPART, false); }
void Woldouby_Bloc(benchmark::State& s) { perft_bench(s, WOLDOUBY, true); }
void Woldouby_Joue(benchmark::State& s) { perft_bench(s, WOLDOUBY, false); }

}  // namespace

BENCHMARK(Depart_Bloc)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(Depart_Joue)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(Woldouby_Bloc)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(Woldouby_Joue)->Arg(11)->Unit(benchmark::kMillisecond);
