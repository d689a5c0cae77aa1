// The rules as a referee sees them: a self-contained move generator on its own
// board (the engine's globals are never touched, so it may run while the
// engine searches), and the international rules that end a game.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Position;

struct PlateauMatch {
  std::array<uint8_t, 51> cases{};  // piece codes of squares 1..50 ([0] unused)
  uint8_t camp = 0;                 // side to move: 0 white, 1 black
  bool operator==(const PlateauMatch&) const = default;
};

// A move as the protocols carry it: from, to and the set of captured squares
// (ascending), without the landing path.
struct CoupMatch {
  uint8_t de = 0, vers = 0, nb_prises = 0;
  std::array<uint8_t, 20> prises{};
  bool operator==(const CoupMatch&) const = default;
};

PlateauMatch plateau_depart();
PlateauMatch plateau_de(const Position& p);
Position position_de(const PlateauMatch& p);

// Every legal move of the side to move (majority capture, flying kings, men
// capturing backwards, a jumped piece removed only at the end of the move).
// Moves with the same from, to and captured set are listed once.
std::vector<CoupMatch> coups_legaux_match(const PlateauMatch& p);
// Plays a move assumed legal; promotes a man ending on the far row.
void jouer_match(PlateauMatch& p, const CoupMatch& c);
// The legal move with these from and to squares and, when captures are given,
// exactly this set of captured squares (any order). Without captures given, a
// capture is accepted only when it is the only one with that from and to.
bool trouver_coup(const PlateauMatch& p, int de, int vers, const std::vector<int>& prises, CoupMatch& coup);

// "32-28" or "28x19" (the program's own two-digit form is "%02d").
std::string texte_pdn(const CoupMatch& c);

enum class Issue { en_cours, gain_blanc, gain_noir, nulle };

// Follows one game and says when the rules end it: the side to move without
// a legal move loses; draws by threefold repetition, by 25 moves each of
// kings only without capture, and by the 16-move and 5-move endgame rules.
class Arbitre {
 public:
  void commencer(const PlateauMatch& depart);
  // Plays a legal move and returns the state of the game after it.
  Issue jouer(const CoupMatch& c);
  Issue issue() const { return issue_; }
  const std::string& raison() const { return raison_; }
  const PlateauMatch& plateau() const { return plateau_; }
  const PlateauMatch& depart() const { return depart_; }
  const std::vector<CoupMatch>& coups() const { return coups_; }

 private:
  void juger();
  PlateauMatch depart_, plateau_;
  std::vector<CoupMatch> coups_;
  std::map<std::string, int> vues_;
  int coups_dames_ = 0;     // half-moves in a row by kings, without capture
  int finale_ = 0;          // 16 or 5: the endgame rule in force, 0 none
  int coups_finale_ = 0;    // half-moves played under it
  Issue issue_ = Issue::en_cours;
  std::string raison_;
};
