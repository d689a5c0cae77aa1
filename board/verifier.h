// Invariants checked in debug and sanitizer builds, and the fatal errors of
// start-up. A broken invariant is a fault of the program, never of its input:
// inputs are checked where they come in and get their own messages.
#pragma once

#if !defined(VELUNOR_VERIFICATIONS) && !defined(NDEBUG)
#define VELUNOR_VERIFICATIONS 1
#endif

[[noreturn]] void invariant_rompu(const char* condition, const char* message, const char* fichier, int ligne);

#if defined(VELUNOR_VERIFICATIONS)
#define VELUNOR_VERIFIER(condition, message) \
  ((condition) ? static_cast<void>(0) : invariant_rompu(#condition, message, __FILE__, __LINE__))
#else
// Still compiled, so that it stays correct, but never evaluated.
#define VELUNOR_VERIFIER(condition, message) \
  do {                                       \
    if (false) static_cast<void>(condition); \
  } while (false)
#endif

// A start-up failure the program cannot go on from: the message on standard
// output, where the user and a Hub driver read it, and on standard error,
// then exit status 1.
[[noreturn]] void erreur_fatale(const char* message);
