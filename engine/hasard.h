// The program's pseudo-random generator: one stream, seeded once at start-up
// from the clock. It draws the transposition keys of a new table size (31 bits)
// and the opening-book choice (15 bits, 0..32767). A 64-bit linear congruential
// generator (Knuth's MMIX constants) whose high bits are taken: small, fast and
// good enough for both uses; not for anything that must be unpredictable.
#pragma once
#include <cstdint>

void semer_hasard(uint64_t graine);
// Seeds from the current time; the start-up does this once.
void semer_hasard_horloge();
// 0 .. 2^31 - 1.
uint32_t hasard31();
// 0 .. 32767.
int hasard15();
