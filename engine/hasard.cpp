#include "engine/hasard.h"

#include <chrono>

namespace {
uint64_t etat_hasard = 0x853c49e6748fea9bULL;

uint64_t avancer() {
  etat_hasard = etat_hasard * 6364136223846793005ULL + 1442695040888963407ULL;
  return etat_hasard;
}
}  // namespace

void semer_hasard(uint64_t graine) {
  etat_hasard = graine;
  avancer();
}

void semer_hasard_horloge() {
  semer_hasard(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// The low bits of a power-of-two LCG are weak; the top ones are not.
uint32_t hasard31() { return static_cast<uint32_t>(avancer() >> 33); }
int hasard15() { return static_cast<int>(avancer() >> 49); }
