/*
 * Runs a multi-threaded principal-variation alpha-beta search over fort positions, with all
 * threads sharing one transposition table and one stop flag. Moteur::chercher builds one Fil per
 * thread; each Fil runs iterative deepening with aspiration windows, reduced late quiet moves and
 * capture-only quiescence. Only the first Fil reports iterations through Suivi and polls for a
 * stop. Position keys come from a fixed splitmix64 sequence and are updated move by move. Each Fil
 * keeps a key stack seeded with the game's reversible history to find repetitions.
 */
#include "engine/fort/recherche_fort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

#include "engine/apprises.h"
#include "engine/finales.h"
#include "engine/hachage.h"
#include "evaluation/fort/evaluation_classique.h"
#include "evaluation/fort/evaluation_fort.h"

namespace fort {

namespace {

// splitmix64: the keys are a fixed sequence, the same in every run.
constexpr uint64_t melanger(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
struct Cles {
  uint64_t piece[4][64];
  uint64_t trait;
};
// Computed at compile time: the 256 piece keys, then the side key, all drawn in that order from
// one seed, so reordering these loops changes every key.
constexpr Cles CLES = [] {
  Cles c{};
  uint64_t x = 0x5645'4C55'4E4F'5231ull;
  for (auto& t : c.piece)
    for (auto& k : t) k = melanger(x);
  c.trait = melanger(x);
  return c;
}();

// Index into CLES.piece for the single bit b: 0 white man, 1 white king, 2 black man, 3 black
// king.
inline int sorte(const Position& p, uint64_t b) {
  return ((p.noirs & b) ? 2 : 0) + ((p.dames & b) ? 1 : 0);
}

// Takes the key of p, the position before c, and returns the key after it. The mover leaves de and
// arrives on vers, as a king if it is a man reaching the mover's crowning row. The side key flips,
// and each captured piece is removed using its kind in p.
uint64_t cle_apres(const Position& p, const Coup& c, uint64_t cle) {
  const uint64_t de = uint64_t{1} << c.de;
  const int s = sorte(p, de);
  const bool couronne = !(s & 1) && ((uint64_t{1} << c.vers) & PROMOTION[p.trait]);
  cle ^= CLES.piece[s][c.de] ^ CLES.piece[s | (couronne ? 1 : 0)][c.vers] ^ CLES.trait;
  for (uint64_t m = c.pris; m; m &= m - 1) {
    const int b = __builtin_ctzll(m);
    cle ^= CLES.piece[sorte(p, uint64_t{1} << b)][b];
  }
  return cle;
}

// A move of the side to move that is not a capture is possible.
bool a_coup_simple(const Position& p) {
  // One step is enough to test: white men step up (directions 0 and 1), black men down, and a king
  // that moves further must first pass the neighbouring square.
  const uint64_t v = p.vides(), pions = p.pions(p.trait);
  if (p.trait == 0 ? (decaler(pions, 0) | decaler(pions, 1)) & v : (decaler(pions, 2) | decaler(pions, 3)) & v) return true;
  const uint64_t d = p.dames_de(p.trait);
  return ((decaler(d, 0) | decaler(d, 1) | decaler(d, 2) | decaler(d, 3)) & v) != 0;
}

// Scores of won positions are kept in the table relative to the node.
int vers_table(int s, int ply) { return s > GAIN ? s + ply : s < -GAIN ? s - ply : s; }
int depuis_table(int s, int ply) { return s > GAIN ? s - ply : s < -GAIN ? s + ply : s; }

// Bound types, packed into two bits of a table entry.
constexpr int BORNE_HAUTE = 1, BORNE_BASSE = 2, EXACT = 3;

// One thread's search.
class Fil {
 public:
  Fil(Table& t, std::atomic<bool>& arret, const std::vector<uint64_t>& historique, bool principal, const Suivi* suivi,
      const Limites& limites, Evaluation evaluation)
      : table_(t), arret_(arret), principal_(principal), suivi_(suivi), limites_(limites), evaluation_(evaluation) {
    // Only the last 200 game keys are kept; pile_[0..base_-1] holds them and the root's key goes
    // to pile_[base_].
    base_ = static_cast<int>(std::min<size_t>(historique.size(), 200));
    for (int i = 0; i < base_; ++i) pile_[i] = historique[historique.size() - base_ + i];
    // The game reached the root from them by king moves alone.
    for (int i = 1; i <= base_; ++i) reversible_[i] = 1;
  }

  // Read by other threads for the node total, hence atomic.
  uint64_t noeuds() const { return noeuds_.load(std::memory_order_relaxed); }

  // Iterative deepening from the root; the first thread reports each iteration.
  Resultat iterer(const Position& racine, int decalage, const std::function<uint64_t()>& noeuds_total) {
    Resultat r;
    if (evaluation_ == Evaluation::classique) classique_.preparer(racine);
    Liste l;
    generer(racine, l);
    // No legal move: r.trouve stays false.
    if (l.n == 0) return r;
    racine_ = l;
    std::fill(std::begin(scores_racine_), std::end(scores_racine_), -INFINI);
    const uint64_t cle = cle_position(racine);
    r.coup = l.coups[0];
    r.trouve = true;
    int score = 0;
    for (int d = 1 + decalage; d <= limites_.profondeur_max; ++d) {
      int delta = 60, alpha = -INFINI, beta = INFINI;
      // Aspiration only from depth 5, and never around a win or loss score.
      if (d >= 5 && std::abs(score) < GAIN) {
        alpha = score - delta;
        beta = score + delta;
      }
      int s;
      for (;;) {
        s = racine_pvs(racine, cle, alpha, beta, d);
        if (arreter()) break;
        if (s <= alpha) {
          alpha = std::max(-INFINI, alpha - delta);
          delta *= 2;
        } else if (s >= beta) {
          beta = std::min(INFINI, beta + delta);
          delta *= 2;
        } else {
          break;
        }
        if (delta > 1000) alpha = -INFINI, beta = INFINI;
      }
      // A stopped iteration still gives its best move when one root move
      // was searched whole and beat the previous choice.
      if (arreter()) {
        // racine_pvs rotated that move to the front, so coups[0] is it.
        if (meilleur_partiel_ >= 0) {
          r.coup = racine_.coups[0];
          r.score = score_partiel_;
          r.variante = variante();
        }
        break;
      }
      score = s;
      r.coup = racine_.coups[0];
      r.score = s;
      r.profondeur = d;
      r.variante = variante();
      r.racine.clear();
      // Root moves as racine_pvs left them: the best first, the others by this iteration's scores.
      for (int k = 0; k < racine_.n; ++k) r.racine.emplace_back(racine_.coups[k], scores_racine_[k]);
      if (principal_ && suivi_ && suivi_->iteration) {
        r.noeuds = noeuds_total();
        suivi_->iteration(r);
      }
      // Only the first thread decides to stop; the shared flag then halts every helper.
      if (principal_ && suivi_ && suivi_->arreter && suivi_->arreter()) arret_.store(true);
      // Example: a score of INFINI-3 ends the deepening from depth 8.
      if (std::abs(s) > GAIN && d >= 2 * (INFINI - std::abs(s)) + 2) break;  // the win or loss is proven
    }
    return r;
  }

 private:
  Table& table_;
  std::atomic<bool>& arret_;
  bool principal_;
  const Suivi* suivi_;
  Limites limites_;
  Evaluation evaluation_;
  EvaluationClassique classique_;
  std::atomic<uint64_t> noeuds_{0};
  // Nodes since the last poll of the stop conditions, done every 4096 nodes.
  uint32_t avant_controle_ = 0;
  // Once the shared flag is seen, this stays set, so every later arreter call is cheap and every
  // search call unwinds.
  bool stoppe_ = false;

  Liste racine_;
  int scores_racine_[MAX_COUPS_FORT];
  int meilleur_partiel_ = -1, score_partiel_ = 0;

  // Keys of the positions along the line, after the game's own.
  std::array<uint64_t, 200 + PLIS_MAX + 2> pile_{};
  std::array<uint8_t, 200 + PLIS_MAX + 2> reversible_{};  // the move to this position changed no man
  // Index of the root in pile_ and reversible_.
  int base_ = 0;

  // Two quiet moves per ply that caused a cut-off, newest first.
  Coup tueurs_[PLIS_MAX + 2][2]{};
  // Indexed by side, from bit, to bit; padded bits stay below 64.
  int32_t histoire_[2][64][64]{};
  // Triangular line table: row ply holds the line from ply onward, in columns ply to
  // pv_long_[ply]-1.
  Coup pv_[PLIS_MAX + 2][PLIS_MAX + 2]{};
  int pv_long_[PLIS_MAX + 2]{};

  bool arreter() {
    if (stoppe_) return true;
    if (arret_.load(std::memory_order_relaxed)) return stoppe_ = true;
    return false;
  }

  void compter() {
    // Only this thread writes noeuds_, so a relaxed load and store is enough.
    const uint64_t n = noeuds_.load(std::memory_order_relaxed) + 1;
    noeuds_.store(n, std::memory_order_relaxed);
    if (++avant_controle_ < 4096) return;
    avant_controle_ = 0;
    if (!principal_) return;
    if ((limites_.noeuds_max && n >= limites_.noeuds_max) || (suivi_ && suivi_->arreter && suivi_->arreter()))
      arret_.store(true);
  }

  std::vector<Coup> variante() const {
    return std::vector<Coup>(pv_[0], pv_[0] + pv_long_[0]);
  }

  // Example: at ply 2, with the child's line in pv_[3][3..5] and pv_long_[3] = 6, c goes to
  // pv_[2][2], columns 3 to 5 are copied and pv_long_[2] becomes 6.
  void noter_pv(int ply, const Coup& c) {
    pv_[ply][ply] = c;
    const int n = std::min(pv_long_[ply + 1], PLIS_MAX);
    for (int k = ply + 1; k < n; ++k) pv_[ply][k] = pv_[ply + 1][k];
    pv_long_[ply] = std::max(n, ply + 1);
  }

  // The position at ply repeats one since the last irreversible move, with
  // the same side to move.
  bool repetition(int ply) const {
    const int i = base_ + ply;
    const uint64_t k = pile_[i];
    // Steps back two plies at a time to keep the same side to move, and gives up once either move
    // in between changed a man or captured.
    for (int j = i - 2; j >= 0; j -= 2) {
      if (!reversible_[j + 1] || !reversible_[j + 2]) return false;
      if (pile_[j] == k) return true;
    }
    return false;
  }

  bool sonder_finales(const Position& p, int ply, int& score) const {
    const int pt = compter_bits(p.pions(p.trait)), dt = compter_bits(p.dames_de(p.trait));
    const int po = compter_bits(p.pions(1 - p.trait)), dp = compter_bits(p.dames_de(1 - p.trait));
    // Positions of more than five pieces, or of a material index outside the tables, are left to
    // the search.
    if (pt + dt + po + dp > 5) return false;
    const int t = table_materiel(pt, dt, po, dp);
    if (t < 0 || t >= NB_TABLES_FINALES) return false;
    int8_t v;
    const Masques m{p.vides(), p.blancs, p.noirs, p.dames};
    if (!octet_base(t, p.trait, 0, v, m)) return false;
    score = score_octet(v, ply);
    return true;
  }

  // The learned positions are filed under the classique keys, the first
  // raised by 1 when white is to move; their scores are for the side to move.
  static bool position_apprise(const Position& p, int& score) {
    uint32_t k1 = 0, k2 = 0;
    for (uint64_t m = p.blancs | p.noirs; m; m &= m - 1) {
      const int b = __builtin_ctzll(m);
      const uint64_t x = uint64_t{1} << b;
      const int code = (p.noirs & x ? PION_NOIR : PION_BLANC) + (p.dames & x ? 1 : 0);
      // Only the low 32 bits of each classique key are used: k1 picks the slot, k2 must match its
      // lock, and a zero score means an empty slot.
      k1 ^= static_cast<uint32_t>(cles_hachage[0][50 * code + CASE_BIT[b]]);
      k2 ^= static_cast<uint32_t>(cles_hachage[1][50 * code + CASE_BIT[b]]);
    }
    if (p.trait == 0) k1 += 1;
    const EntreeApprise& e = TableApprise[k1 % NB_APPRISES];
    if (e.verrou != static_cast<int32_t>(k2) || e.score == 0) return false;
    score = e.score;
    return true;
  }

  // The order of a move: the table's move, then captures, killers, history.
  int valeur_coup(const Coup& c, int i, int coup_table, int ply, int trait) const {
    // Bands from strongest to weakest: table move 1<<30, captures 1<<29 plus the number of pieces
    // taken, killers 1<<28 plus 2 or 1. History values stay far below these bands.
    if (i == coup_table) return 1 << 30;
    if (c.nb_pris) return (1 << 29) + c.nb_pris;
    if (c == tueurs_[ply][0]) return (1 << 28) + 2;
    if (c == tueurs_[ply][1]) return (1 << 28) + 1;
    return histoire_[trait][c.de][c.vers];
  }

  void noter_coupure(const Coup& c, int ply, int trait, int profondeur, const Liste& l, int jusqua, const int* ordre) {
    // A list holds only captures or only ordinary moves, so for a quiet c every move tried before
    // it is quiet too.
    if (c.nb_pris) return;
    if (!(c == tueurs_[ply][0])) {
      tueurs_[ply][1] = tueurs_[ply][0];
      tueurs_[ply][0] = c;
    }
    // Depth squared, capped at 400 from depth 20. The update pulls h back toward plus or minus
    // 16384 as it grows; from h = 0 at depth 5 it gives 25.
    const int bonus = std::min(profondeur * profondeur, 400);
    auto ajuster = [&](const Coup& x, int b) {
      int32_t& h = histoire_[trait][x.de][x.vers];
      h += b - h * std::abs(b) / 16384;
    };
    ajuster(c, bonus);
    // ordre[0..jusqua-1] are the moves searched before c without a cut-off; each loses the same
    // bonus.
    for (int k = 0; k < jusqua; ++k) ajuster(l.coups[ordre[k]], -bonus);
  }

  // Always the whole evaluation: stopping at the material outside the
  // window, as the classique search does, lost games in self-play.
  int evaluer_feuille(const Position& p, int arrivee) const {
    return evaluation_ == Evaluation::classique ? classique_.evaluer(p, arrivee) : evaluer(p);
  }

  // Follows captures only, because captures are compulsory; a position without one is judged as it
  // stands. arrivee is the destination bit of the last move, passed to the evaluation.
  int quiescence(const Position& p, int alpha, int beta, int ply, int arrivee) {
    compter();
    pv_long_[ply] = ply;
    if (ply >= PLIS_MAX) return evaluer_feuille(p, arrivee);
    const uint64_t pr = preneurs(p);
    if (!pr) {
      // A side with no pieces, or with no move at all, has lost.
      if (p.camp(p.trait) == 0 || !a_coup_simple(p)) return -INFINI + ply;
      int fin;
      if (sonder_finales(p, ply, fin)) return fin;
      return evaluer_feuille(p, arrivee);
    }
    Liste l;
    generer(p, l, pr);
    int meilleur = -INFINI;
    for (int i = 0; i < l.n; ++i) {
      const int s = -quiescence(jouer(p, l.coups[i]), -beta, -std::max(alpha, meilleur), ply + 1, l.coups[i].vers);
      // A stopped search returns 0, which every caller discards through stoppe_.
      if (stoppe_) return 0;
      if (s > meilleur) {
        meilleur = s;
        if (s > alpha) noter_pv(ply, l.coups[i]);
        if (s >= beta) break;
      }
    }
    return meilleur;
  }

  int pvs(const Position& p, uint64_t cle, int alpha, int beta, int profondeur, int ply, bool pv, int arrivee) {
    pv_long_[ply] = ply;
    if (arreter()) return 0;
    // Any repetition of an earlier position with the same side to move scores as a draw.
    if (ply > 0 && repetition(ply)) return 0;
    if (profondeur <= 0 || ply >= PLIS_MAX - 1) return quiescence(p, alpha, beta, ply, arrivee);
    compter();

    // Nearer wins are better: no window beyond what this ply can still reach.
    alpha = std::max(alpha, -INFINI + ply);
    beta = std::min(beta, INFINI - ply - 1);
    if (alpha >= beta) return alpha;

    Table::Donnee d;
    int coup_table = -1;
    if (table_.sonder(cle, d)) {
      // The stored move orders the search even when its score cannot be used; principal-variation
      // nodes never return a stored score.
      coup_table = d.coup;
      const int s = depuis_table(d.score, ply);
      if (!pv && d.profondeur >= profondeur &&
          (d.type == EXACT || (d.type == BORNE_BASSE && s >= beta) || (d.type == BORNE_HAUTE && s <= alpha)))
        return s;
    }
    int fin;
    if (ply > 0 && sonder_finales(p, ply, fin)) return fin;
    if (ply > 0 && limites_.apprises && position_apprise(p, fin)) return fin;

    Liste l;
    const int n = generer(p, l);
    if (n == 0) return -INFINI + ply;
    // An index stored under this key can exceed this list's size; it is then ignored.
    if (coup_table >= n) coup_table = -1;
    // A forced move costs no depth.
    if (n == 1) ++profondeur;

    // valeurs is indexed by move index; ordre is the permutation built by selection.
    int valeurs[MAX_COUPS_FORT], ordre[MAX_COUPS_FORT];
    for (int i = 0; i < n; ++i) {
      valeurs[i] = valeur_coup(l.coups[i], i, coup_table, ply, p.trait);
      ordre[i] = i;
    }
    const int alpha_entree = alpha;
    int meilleur = -INFINI, meilleur_coup = -1;
    for (int k = 0; k < n; ++k) {
      // Selection: the best of the rest, which a cut-off often makes the last.
      int b = k;
      for (int j = k + 1; j < n; ++j)
        if (valeurs[ordre[j]] > valeurs[ordre[b]]) b = j;
      std::swap(ordre[k], ordre[b]);
      const int i = ordre[k];
      const Coup& c = l.coups[i];
      const Position enfant = jouer(p, c);
      const uint64_t cle_enfant = cle_apres(p, c, cle);
      // The child's key goes on the stack before the recursion so that repetition can see it.
      pile_[base_ + ply + 1] = cle_enfant;
      // Only a king's move without capture can be undone; any man move or capture ends the
      // repetition search.
      reversible_[base_ + ply + 1] = c.nb_pris == 0 && (p.dames & (uint64_t{1} << c.de)) != 0;
      int s;
      if (k == 0) {
        s = -pvs(enfant, cle_enfant, -beta, -alpha, profondeur - 1, ply + 1, pv, c.vers);
      } else {
        // Late quiet moves are searched shallower first; moves that offer the
        // opponent a capture (exchanges, sacrifices) never are.
        int r = 0;
        // Example: a non-PV node at depth 4 reduces its third move (k = 2) by 1; a PV node at
        // depth 6 reduces its eighth move by 2 - 1 = 1.
        if (profondeur >= 3 && k >= (pv ? 3 : 2) && l.prises == 0 && valeurs[i] < (1 << 28) && !a_prise(enfant)) {
          r = 1;
          if (k >= 6 && profondeur >= 5) ++r;
          if (pv) --r;
        }
        s = -pvs(enfant, cle_enfant, -alpha - 1, -alpha, profondeur - 1 - r, ply + 1, false, c.vers);
        // A reduced move that beats alpha is tried again at full depth, and in a PV node then with
        // the full window.
        if (s > alpha && r > 0) s = -pvs(enfant, cle_enfant, -alpha - 1, -alpha, profondeur - 1, ply + 1, false, c.vers);
        if (s > alpha && s < beta && pv) s = -pvs(enfant, cle_enfant, -beta, -alpha, profondeur - 1, ply + 1, true, c.vers);
      }
      if (stoppe_) return 0;
      if (s > meilleur) {
        meilleur = s;
        meilleur_coup = i;
        if (s > alpha) {
          alpha = s;
          noter_pv(ply, c);
          if (s >= beta) {
            noter_coupure(c, ply, p.trait, profondeur, l, k, ordre);
            break;
          }
        }
      }
    }
    // Type is judged against the alpha the node was entered with, not the raised one.
    const int type = meilleur >= beta ? BORNE_BASSE : meilleur > alpha_entree ? EXACT : BORNE_HAUTE;
    table_.stocker(cle, vers_table(meilleur, ply), profondeur, type, meilleur_coup);
    return meilleur;
  }

  // The root: its moves in the order of the last iteration's results.
  int racine_pvs(const Position& p, uint64_t cle, int alpha, int beta, int profondeur) {
    pv_long_[0] = 0;
    meilleur_partiel_ = -1;
    // The root's key sits at base_, above the game's keys.
    pile_[base_] = cle;
    int meilleur = -INFINI;
    const int n = racine_.n;
    for (int k = 0; k < n; ++k) {
      const Coup c = racine_.coups[k];
      const Position enfant = jouer(p, c);
      const uint64_t cle_enfant = cle_apres(p, c, cle);
      pile_[base_ + 1] = cle_enfant;
      reversible_[base_ + 1] = c.nb_pris == 0 && (p.dames & (uint64_t{1} << c.de)) != 0;
      int s;
      if (limites_.fixe && c.de == limites_.coup_fixe.de && c.vers == limites_.coup_fixe.vers &&
          c.pris == limites_.coup_fixe.pris) {
        // Its value is known already: it is not searched.
        s = limites_.score_fixe;
        // The child's line is empty, so the line reported holds this move alone.
        pv_long_[1] = 1;
      } else if (k == 0) {
        s = -pvs(enfant, cle_enfant, -beta, -alpha, profondeur - 1, 1, true, c.vers);
      } else {
        // The null window rests on the best root score so far, even when that score is below
        // alpha.
        s = -pvs(enfant, cle_enfant, -std::max(alpha, meilleur) - 1, -std::max(alpha, meilleur), profondeur - 1, 1, false, c.vers);
        if (s > std::max(alpha, meilleur) && s < beta)
          s = -pvs(enfant, cle_enfant, -beta, -std::max(alpha, meilleur), profondeur - 1, 1, true, c.vers);
      }
      // An interrupted move leaves its previous score in scores_racine_.
      if (stoppe_) break;
      scores_racine_[k] = s;
      if (s > meilleur) {
        meilleur = s;
        // The best move goes to the front: the next iteration starts with it.
        std::rotate(racine_.coups, racine_.coups + k, racine_.coups + k + 1);
        std::rotate(scores_racine_, scores_racine_ + k, scores_racine_ + k + 1);
        if (s > alpha) {
          noter_pv(0, c);
          // Index 0, since the rotation above has just put this move there.
          meilleur_partiel_ = 0;
          score_partiel_ = s;
        }
        if (s >= beta) break;
      }
    }
    if (!stoppe_) {
      // The others by their scores of this iteration, stable for ties.
      std::pair<int, Coup> reste[MAX_COUPS_FORT];
      for (int k = 1; k < n; ++k) reste[k] = {scores_racine_[k], racine_.coups[k]};
      std::stable_sort(reste + 1, reste + n, [](const auto& a, const auto& b) { return a.first > b.first; });
      for (int k = 1; k < n; ++k) {
        scores_racine_[k] = reste[k].first;
        racine_.coups[k] = reste[k].second;
      }
      // Stored with no move; stocker keeps any move already stored under this key.
      table_.stocker(cle, vers_table(meilleur, 0), profondeur, meilleur >= beta ? BORNE_BASSE : meilleur > alpha ? EXACT : BORNE_HAUTE,
                     -1);
    }
    return meilleur;
  }
};

}  // namespace

uint64_t cle_position(const Position& p) {
  // The same keys that cle_apres uses: the side key only for black to move, then one key per
  // piece.
  uint64_t k = p.trait ? CLES.trait : 0;
  for (uint64_t m = p.blancs | p.noirs; m; m &= m - 1) {
    const int b = __builtin_ctzll(m);
    k ^= CLES.piece[sorte(p, uint64_t{1} << b)][b];
  }
  return k;
}

Table::Table(size_t octets) { redimensionner(octets); }

void Table::redimensionner(size_t octets) {
  size_t seaux = 1;
  while (seaux * 2 * 4 * sizeof(Entree) <= octets) seaux *= 2;
  entrees_ = std::vector<Entree>(seaux * 4);
  masque_ = seaux - 1;
}

void Table::vider() {
  for (Entree& e : entrees_) {
    e.cle.store(0, std::memory_order_relaxed);
    e.donnees.store(0, std::memory_order_relaxed);
  }
}

// Data: score 16 bits, depth 8, type 2, age 6, move index + 1 in 9 bits.
bool Table::sonder(uint64_t cle, Donnee& d) const {
  const size_t s = (cle & masque_) * 4;
  for (size_t i = s; i < s + 4; ++i) {
    const uint64_t x = entrees_[i].donnees.load(std::memory_order_relaxed);
    // The key is stored XORed with the data, so a pair whose data and key words do not belong
    // together fails this check. Data 0 marks an empty slot.
    if ((entrees_[i].cle.load(std::memory_order_relaxed) ^ x) != cle || x == 0) continue;
    d.score = static_cast<int16_t>(x & 0xFFFF);
    d.profondeur = static_cast<int>((x >> 16) & 0xFF);
    d.type = static_cast<int>((x >> 24) & 3);
    // Move index plus one, so 0 reads back as -1, meaning no move.
    d.coup = static_cast<int>((x >> 32) & 0x1FF) - 1;
    return true;
  }
  return false;
}

void Table::stocker(uint64_t cle, int score, int profondeur, int type, int coup) {
  const size_t s = (cle & masque_) * 4;
  size_t cible = s;
  int pire = 1 << 30;
  for (size_t i = s; i < s + 4; ++i) {
    const uint64_t x = entrees_[i].donnees.load(std::memory_order_relaxed);
    // An empty slot, or the same position, is taken at once.
    if (x == 0 || (entrees_[i].cle.load(std::memory_order_relaxed) ^ x) == cle) {
      // The same position: a shallower result keeps the older move if it has none.
      if (x != 0 && coup < 0) coup = static_cast<int>((x >> 32) & 0x1FF) - 1;
      cible = i;
      break;
    }
    // Replace the shallowest, entries of older searches first.
    const int age = static_cast<int>((x >> 26) & 63);
    // Depth minus 8 per search of age, modulo 64. Example: depth 12 from two searches ago gives -4
    // and is replaced before a current entry of depth 3.
    const int valeur = static_cast<int>((x >> 16) & 0xFF) - 8 * ((age_ - age) & 63);
    if (valeur < pire) {
      pire = valeur;
      cible = i;
    }
  }
  const uint64_t x = static_cast<uint64_t>(static_cast<uint16_t>(score)) | static_cast<uint64_t>(std::clamp(profondeur, 0, 255)) << 16 |
                     static_cast<uint64_t>(type & 3) << 24 | static_cast<uint64_t>(age_) << 26 |
                     static_cast<uint64_t>(coup + 1) << 32 | uint64_t{1} << 48;
  entrees_[cible].cle.store(cle ^ x, std::memory_order_relaxed);
  entrees_[cible].donnees.store(x, std::memory_order_relaxed);
}

Moteur::Moteur() = default;
Moteur::~Moteur() = default;

Resultat Moteur::chercher(const Position& racine, const Limites& limites, const Suivi& suivi) {
  table_.nouvelle_recherche();
  // One flag shared by every Fil of this search: set by the first thread, then here once it
  // returns.
  std::atomic<bool> arret{false};
  std::vector<std::unique_ptr<Fil>> fils;
  for (int i = 0; i < threads_; ++i)
    fils.push_back(std::make_unique<Fil>(table_, arret, historique_, i == 0, i == 0 ? &suivi : nullptr, limites, evaluation_));
  auto total = [&fils] {
    uint64_t n = 0;
    for (const auto& f : fils) n += f->noeuds();
    return n;
  };
  std::vector<std::thread> aides;
  for (int i = 1; i < threads_; ++i)
    aides.emplace_back([&, i] { fils[i]->iterer(racine, i % 2, total); });
  // The first Fil runs on the calling thread, and its result is the one returned.
  Resultat r = fils[0]->iterer(racine, 0, total);
  arret.store(true);
  for (std::thread& t : aides) t.join();
  // Counted again after the joins, so it includes the helpers' last nodes.
  r.noeuds = total();
  return r;
}

}  // namespace fort
