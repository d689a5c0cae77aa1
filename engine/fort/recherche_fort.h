// The fort engine's search: iterative deepening over a principal-variation
// search with a shared transposition table, run by one or more threads (each
// with its own state; only the table and the stop flag are shared).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/fort/position.h"

namespace fort {

constexpr int PLIS_MAX = 128;
constexpr int INFINI = 32000;
constexpr int GAIN = 31000;  // beyond: a won or lost position (as the classique scores)

// Transposition table: buckets of four 16-byte entries, shared by the threads
// without locks. An entry keeps its key exclusive-or its data, so that a torn
// write by two threads reads as a miss instead of a wrong entry.
class Table {
 public:
  struct Donnee {
    int score = 0, profondeur = 0, type = 0;  // type: 1 upper bound, 2 lower bound, 3 exact
    int coup = -1;                            // index in the generated list, -1 none
  };
  explicit Table(size_t octets = size_t{32} << 20);
  void redimensionner(size_t octets);
  void vider();
  void nouvelle_recherche() { age_ = static_cast<uint8_t>((age_ + 1) & 63); }
  bool sonder(uint64_t cle, Donnee& d) const;
  void stocker(uint64_t cle, int score, int profondeur, int type, int coup);
  size_t octets() const { return entrees_.size() * sizeof(Entree); }

 private:
  struct Entree {
    std::atomic<uint64_t> cle{0}, donnees{0};
  };
  std::vector<Entree> entrees_;
  size_t masque_ = 0;  // buckets - 1
  uint8_t age_ = 0;
};

// Zobrist keys of the position: piece kind (white man, white king, black man,
// black king) by padded bit, and the side to move.
uint64_t cle_position(const Position& p);

// What the search was asked and what it found.
struct Limites {
  int profondeur_max = 64;
  uint64_t noeuds_max = 0;  // 0: none
  bool apprises = false;    // the learned positions hold knowledge: look them up
  // A root move whose score is known (a game analysis knows the move played
  // from the position after it): it takes that score unsearched.
  bool fixe = false;
  Coup coup_fixe{};
  int score_fixe = 0;
};

struct Resultat {
  Coup coup{};
  bool trouve = false;
  int score = 0;       // for the side to move at the root
  int profondeur = 0;  // last iteration completed (or partly searched with a result)
  uint64_t noeuds = 0;
  std::vector<Coup> variante;
  // The root moves in the order of the last iteration, each with its score
  // there (a bound for all but the best).
  std::vector<std::pair<Coup, int>> racine;
};

// Called by the first thread between nodes (every few thousand) and after each
// iteration: the owner may process its events there and ask for a stop.
struct Suivi {
  std::function<bool()> arreter;                          // true: stop now
  std::function<void(const Resultat&)> iteration;         // after each iteration
};

// The leaves' judge: the fort engine's own tuned evaluation, which won the
// self-play matches, or the classique evaluation with the user's parameters.
enum class Evaluation { classique, propre };

class Moteur {
 public:
  Moteur();
  ~Moteur();
  Table& table() { return table_; }
  void fixer_threads(int n) { threads_ = n < 1 ? 1 : n; }
  void fixer_evaluation(Evaluation e) { evaluation_ = e; }
  int threads() const { return threads_; }
  // Keys of the positions the game went through before the root, oldest
  // first, since its last capture or man move: a search line that comes back
  // to one of them is a draw by repetition.
  void fixer_historique(std::vector<uint64_t> cles) { historique_ = std::move(cles); }
  // Searches the position with the configured threads until the limits, the
  // follower or a proven result end it.
  Resultat chercher(const Position& racine, const Limites& limites, const Suivi& suivi);

 private:
  Table table_;
  int threads_ = 1;
  Evaluation evaluation_ = Evaluation::propre;
  std::vector<uint64_t> historique_;
};

}  // namespace fort
