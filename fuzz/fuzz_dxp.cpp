// Any bytes a DamExchange peer may send as one message: either refused with a
// reason or read into a message that writes back the same; a move read from
// it is legal in the position it is checked against.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocoles/dxp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  MessageDxp m;
  std::string erreur;
  if (!lire_message_dxp(texte, m, erreur)) {
    if (erreur.empty()) std::abort();
    return 0;
  }
  if (ecrire_message_dxp(m) != texte && m.type != 'R' && m.type != 'A') std::abort();
  MessageDxp n;
  if (!lire_message_dxp(ecrire_message_dxp(m), n, erreur)) std::abort();
  const PlateauMatch p = m.type == 'R' ? m.plateau : plateau_depart();
  if (m.type == 'R' && !(n.plateau == m.plateau)) std::abort();
  for (const CoupMatch& c : coups_legaux_match(p)) {
    MessageDxp coup = message_coup(c, 0);
    CoupMatch relu;
    if (!coup_dxp(coup, p, relu, erreur) || !(relu == c)) std::abort();
  }
  CoupMatch c;
  if (m.type == 'M' && coup_dxp(m, p, c, erreur)) {
    const std::vector<CoupMatch> legaux = coups_legaux_match(p);
    if (std::find(legaux.begin(), legaux.end(), c) == legaux.end()) std::abort();
  }
  return 0;
}
