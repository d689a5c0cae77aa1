// Which engine chooses the computer's moves, and with how many threads. The
// core starts on the classique engine, whose behaviour every rule and feature
// test pins down; the window and the command line choose fort by default.
#pragma once
#include <algorithm>
#include <cstdint>
#include <thread>

enum class ProfilMoteur : uint8_t { classique = 0, fort = 1 };

inline ProfilMoteur profil_moteur = ProfilMoteur::classique;

constexpr int THREADS_MAX = 8;
// The machine's cores, up to THREADS_MAX.
inline int threads_par_defaut() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(n == 0 ? 1 : n), 1, THREADS_MAX);
}
// Threads of the fort engine's search; the classique engine always runs on one.
inline int threads_moteur = 1;
