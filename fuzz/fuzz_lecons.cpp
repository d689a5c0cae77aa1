// Any lesson file (".dal", "dam.dat") lays whole records over the learned table
// and nothing past it; the looked-up record is the one of the slot.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/apprises.h"
#include "engine/hachage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(TableApprise, 0, sizeof TableApprise);
  const size_t n = poser_apprises(data, size);
  if (n != size / 8 || n > static_cast<size_t>(NB_APPRISES)) std::abort();
  for (size_t i = n; i < 4 && i < static_cast<size_t>(NB_APPRISES); ++i)
    if (TableApprise[i].verrou != 0 || TableApprise[i].score != 0) std::abort();
  for (size_t i = 0; i < n && i < 4; ++i) {
    cle1 = static_cast<uint32_t>(i) + 131071u * 7u;
    cle2 = static_cast<uint32_t>(TableApprise[i].verrou);
    const EntreeApprise* e = chercher_apprise();
    if (e != &TableApprise[i]) std::abort();
  }
  return 0;
}
