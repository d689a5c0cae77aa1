// The engine session the protocols and the match runner share: a game given
// as a start position and its moves, laid on the engine's board and record,
// and a search under limits that a protocol may also stop.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/fenetre.h"
#include "protocoles/arbitre.h"

struct LimitesRecherche {
  int profondeur = 0;     // deepest iteration; 0: the driver's own (30)
  uint64_t noeuds = 0;    // 0: none
  double secondes = 0;    // stop after this much time; 0: none
};

// What the engine shows during a search: the last finished iteration.
struct InfoRecherche {
  int profondeur = 0;
  int score = 0;          // hundredths of a man, for the side to move
  uint32_t noeuds = 0;
  double secondes = 0;
  std::vector<CoupMatch> variante;
};

// The window the engine talks to during a session search. It stops the search
// at its limits and lets its owner look at its input between nodes; the owner
// only ever sets arret_recherche from there.
class FenetreSession : public InterfaceFenetre {
 public:
  LimitesRecherche limites;
  std::function<void(const InfoRecherche&)> sur_info;
  std::function<void()> sur_messages;

  // Starts the limits' clock (again, for a ponder hit).
  void relancer(const PlateauMatch& racine);
  void repartir() { debut_ms_ = maintenant(); }
  double ecoule() const;

  void vider_calcul() override { lignes_.clear(); }
  void ajouter_ligne_calcul(const std::string& ligne) override;
  void ligne_racine(int rang, const std::string& ligne) override;
  void traiter_messages() override;

 private:
  static long long maintenant();
  PlateauMatch racine_;
  long long debut_ms_ = 0, depart_ms_ = 0;
  std::vector<std::string> lignes_;
  InfoRecherche derniere_;
  bool attente_ = false;
  int montree_ = 0, score_ = 0;
};

struct ResultatRecherche {
  bool trouve = false;    // false: the side to move has no move
  CoupMatch coup;
  bool a_ponder = false;
  CoupMatch ponder;       // the expected answer
  int score = 0;          // hundredths of a man
  int profondeur = 0;
  uint32_t noeuds = 0;
  double secondes = 0;
};

// The moves a principal variation names (from, to and first captured square
// of each), made legal one after the other from p; stops at the first that is not.
std::vector<CoupMatch> variante_legale(const PlateauMatch& p, int longueur_max);

// Seconds to spend on one move: reste on the clock, coups to the next time
// control (0: the rest of the game), increment per move.
double budget_coup(double reste, int coups, double increment);

class SessionMoteur {
 public:
  bool livres = true;      // opening books, for games from the start position

  // Loads the engine's data (once per process).
  void preparer();
  // A new game: what the last searches left is forgotten.
  void nouvelle_partie();
  // The game on the engine's board and record. The record holds 254
  // half-moves: a longer game keeps its last ones, from a later start.
  void poser(const PlateauMatch& depart, const std::vector<CoupMatch>& coups);
  // The engine's move in the position laid by poser.
  ResultatRecherche chercher(FenetreSession& f);
  const PlateauMatch& position() const { return position_; }

 private:
  bool depart_normal_ = true;
  PlateauMatch position_;
};
