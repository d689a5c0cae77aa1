// Speed of the strong evaluation: nanoseconds per fort::evaluer call on the
// positions of random games from the start (men, then kings and endings).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "evaluation/fort/evaluation_fort.h"

namespace {

std::vector<fort::Position> positions_fort() {
  std::vector<fort::Position> r;
  std::mt19937 alea(17);
  fort::Position depart;
  for (int s = 1; s <= 20; ++s) depart.noirs |= MASQUE_CASE[s];
  for (int s = 31; s <= 50; ++s) depart.blancs |= MASQUE_CASE[s];
  while (r.size() < 4096) {
    fort::Position p = depart;
    for (int pli = 0; pli < 160; ++pli) {
      fort::Liste l;
      if (fort::generer(p, l) == 0) break;
      p = fort::jouer(p, l.coups[alea() % static_cast<unsigned>(l.n)]);
      if (!fort::a_prise(p)) r.push_back(p);
    }
  }
  return r;
}

void BM_EvaluerFort(benchmark::State& etat) {
  const auto positions = positions_fort();
  size_t i = 0;
  for (auto _ : etat) {
    benchmark::DoNotOptimize(fort::evaluer(positions[i]));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_EvaluerFort);

}  // namespace
