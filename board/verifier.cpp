/*
 * Reports a broken invariant on standard error and aborts, or reports a fatal start-up error on
 * both outputs and exits with status 1.
 */
#include "board/verifier.h"

#include <cstdio>
#include <cstdlib>

void invariant_rompu(const char* condition, const char* message, const char* fichier, int ligne) {
  std::fprintf(stderr, "velunor: %s:%d: %s (%s)\n", fichier, ligne, message, condition);
  std::abort();
}

void erreur_fatale(const char* message) {
  std::printf("%s\n", message);
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message);
  std::exit(1);
}
