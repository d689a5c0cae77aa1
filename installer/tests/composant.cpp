// A component that registers itself: a marker file named by SEMBRIT_MARQUE.
#include <cstdio>
#include <cstdlib>

extern "C" long DllRegisterServer() {
  const char* marque = std::getenv("SEMBRIT_MARQUE");
  if (!marque) return 1;
  std::FILE* f = std::fopen(marque, "w");
  if (!f) return 1;
  std::fclose(f);
  return 0;
}

extern "C" long DllUnregisterServer() {
  const char* marque = std::getenv("SEMBRIT_MARQUE");
  return marque && std::remove(marque) == 0 ? 0 : 1;
}
