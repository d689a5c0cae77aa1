// A DamExchange server for the match tests: plays the first legal move and
// ends each game with GAMEEND reason 0 once the side that moved first has made
// the moves of the request, as DXP engines do; with --early, at its first turn.
// Prints "port N", then serves one connection.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "protocoles/dxp.h"
#include "protocoles/reseau.h"

int main(int argc, char** argv) {
  const bool tot = argc > 1 && !std::strcmp(argv[1], "--early");
  int port = 0;
  std::string erreur;
  const int ecoute = ouvrir_ecoute("127.0.0.1", 0, port, erreur);
  if (ecoute < 0) return 1;
  std::printf("port %d\n", port);
  std::fflush(stdout);
  CanalDxp canal(accepter(ecoute, 30000));
  PlateauMatch p;
  int couleur = 0, coups = 0, demi_coups = 0;
  bool en_partie = false;
  const auto jouer = [&] {
    if (tot || (coups > 0 && (demi_coups + 1) / 2 >= coups)) {
      en_partie = false;
      return canal.envoyer("E00");
    }
    const std::vector<CoupMatch> legaux = coups_legaux_match(p);
    if (legaux.empty()) {
      en_partie = false;
      return canal.envoyer("E10");
    }
    jouer_match(p, legaux.front());
    ++demi_coups;
    return canal.envoyer(ecrire_message_dxp(message_coup(legaux.front(), 0)));
  };
  for (;;) {
    std::string t;
    MessageDxp m;
    if (canal.recevoir(t, 30000, erreur) != 1 || !lire_message_dxp(t, m, erreur)) return 0;
    bool ok = true;
    if (m.type == 'R') {
      p = m.plateau;
      couleur = m.couleur_suiveur == 'W' ? 0 : 1;
      coups = m.coups;
      demi_coups = 0;
      en_partie = true;
      ok = canal.envoyer("A" + std::string(32, ' ').replace(0, 7, "dxp-fin") + "0");
      if (ok && p.camp == couleur) ok = jouer();
    } else if (m.type == 'M' && en_partie) {
      CoupMatch c;
      if (!coup_dxp(m, p, c, erreur)) return 1;
      jouer_match(p, c);
      ++demi_coups;
      ok = jouer();
    } else if (m.type == 'E') {
      if (en_partie) ok = canal.envoyer(std::string("E0") + (m.arret ? '1' : '0'));
      en_partie = false;
      if (m.arret) return 0;
    }
    if (!ok) return 1;
  }
}
