/*
 * Implements the referee's move generator on its own 51-cell board, and the rules that end a game.
 * coups_legaux_match runs a depth-first capture search from each piece through Prises, keeping
 * only the captures of the greatest length; it falls back to plain moves when there is no capture.
 * Arbitre keeps the board, the moves played, counts of positions seen since the last irreversible
 * move, and the endgame counters. jouer plays a move; juger then checks for a side without moves
 * and for the endgame rule in force; jouer finally applies the draw rules.
 */
#include "protocoles/arbitre.h"

#include <algorithm>
#include <cstring>

#include "board/fen.h"
#include "board/plateau.h"

namespace {

// Side 0 is white: adverse tests for an opponent's piece, a_moi for one's own.
bool adverse(uint8_t code, int camp) { return camp == 0 ? est_noir(code) : est_blanc(code); }
bool a_moi(uint8_t code, int camp) { return camp == 0 ? est_blanc(code) : est_noir(code); }

// Depth-first search of the captures of one piece. The jumped pieces stay on
// the board until the move ends, so they block and cannot be jumped twice.
struct Prises {
  std::array<uint8_t, 51> c;
  int camp = 0, origine = 0;
  bool dame = false;
  // pris lists the squares captured so far in order, saute marks them for the current path, and n
  // is their number.
  std::array<uint8_t, 20> pris{};
  std::array<bool, 51> saute{};
  int n = 0;
  // sortie and meilleur are shared across every piece, so the greatest capture length spans the
  // whole position.
  std::vector<CoupMatch>* sortie = nullptr;
  int* meilleur = nullptr;

  // Sequences shorter than the best are dropped, and a longer one clears the list: with a
  // 2-capture listed and a 3-capture found, the list is emptied and meilleur becomes 3.
  void noter(int arrivee) {
    if (n < *meilleur) return;
    if (n > *meilleur) {
      sortie->clear();
      *meilleur = n;
    }
    CoupMatch m;
    m.de = static_cast<uint8_t>(origine);
    m.vers = static_cast<uint8_t>(arrivee);
    m.nb_prises = static_cast<uint8_t>(n);
    std::copy(pris.begin(), pris.begin() + n, m.prises.begin());
    // Sorting the set makes two paths with the same from, to and captures compare equal, so they
    // are listed once.
    std::sort(m.prises.begin(), m.prises.begin() + n);
    if (std::find(sortie->begin(), sortie->end(), m) == sortie->end()) sortie->push_back(m);
  }

  // In each direction a king slides over empty squares to the first piece, while a man looks only
  // at its neighbour. That piece must be an opponent, not already jumped, with fewer than 20
  // captures so far. Then each empty square beyond it is tried as a landing square, one square for
  // a man and every square along the line for a king.
  void sauter(int s) {
    bool suite = false;
    for (int d = 0; d < 4; ++d) {
      int v = VOISINS[d][s];
      if (dame)
        while (v && c[v] == VIDE) v = VOISINS[d][v];
      if (!v || saute[v] || !adverse(c[v], camp) || n >= 20) continue;
      for (int a = VOISINS[d][v]; a && c[a] == VIDE; a = dame ? VOISINS[d][a] : 0) {
        saute[v] = true;
        pris[n++] = static_cast<uint8_t>(v);
        suite = true;
        sauter(a);
        --n;
        saute[v] = false;
      }
    }
    // A square with no further capture ends the sequence; n > 0 keeps the start square alone from
    // being recorded.
    if (!suite && n > 0) noter(s);
  }
};

// Key of the 50 piece codes of squares 1..50 plus '0' or '1' for the side to move; it counts
// repetitions.
std::string cle(const PlateauMatch& p) {
  return std::string(reinterpret_cast<const char*>(p.cases.data()) + 1, 50) + static_cast<char>('0' + p.camp);
}

}  // namespace

PlateauMatch plateau_depart() {
  PlateauMatch p;
  // Black men on 1-20, white men on 31-50.
  for (int s = 1; s <= 20; ++s) p.cases[s] = PION_NOIR;
  for (int s = 31; s <= 50; ++s) p.cases[s] = PION_BLANC;
  return p;
}

PlateauMatch plateau_de(const Position& p) {
  PlateauMatch r;
  std::memcpy(r.cases.data() + 1, p.cases + 1, 50);
  r.camp = p.camp;
  return r;
}

Position position_de(const PlateauMatch& p) {
  Position r;
  std::memcpy(r.cases + 1, p.cases.data() + 1, 50);
  r.camp = p.camp;
  return r;
}

std::vector<CoupMatch> coups_legaux_match(const PlateauMatch& p) {
  std::vector<CoupMatch> coups;
  // Starting at 1 means any capture qualifies, and only the longest ones survive in coups.
  int meilleur = 1;
  Prises pr;
  pr.camp = p.camp;
  pr.sortie = &coups;
  pr.meilleur = &meilleur;
  for (int s = 1; s <= 50; ++s) {
    if (!a_moi(p.cases[s], p.camp)) continue;
    pr.c = p.cases;
    pr.c[0] = BORD;
    pr.c[s] = VIDE;  // the piece may pass over or land on its own square
    pr.origine = s;
    pr.dame = est_dame(p.cases[s]);
    pr.sauter(s);
  }
  if (!coups.empty()) return coups;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t code = p.cases[s];
    if (!a_moi(code, p.camp)) continue;
    for (int d = 0; d < 4; ++d) {
      // Men move forward only: directions 0 and 1 for white, 2 and 3 for black.
      const bool avant = p.camp == 0 ? d < 2 : d >= 2;
      if (!est_dame(code) && !avant) continue;
      // A king slides until blocked; a man takes one step, since a becomes 0 after the first.
      for (int a = VOISINS[d][s]; a && p.cases[a] == VIDE; a = est_dame(code) ? VOISINS[d][a] : 0) {
        CoupMatch m;
        m.de = static_cast<uint8_t>(s);
        m.vers = static_cast<uint8_t>(a);
        coups.push_back(m);
      }
    }
  }
  return coups;
}

void jouer_match(PlateauMatch& p, const CoupMatch& c) {
  uint8_t code = p.cases[c.de];
  p.cases[c.de] = VIDE;
  // At most 20 entries are read, the size of prises.
  for (int i = 0; i < c.nb_prises && i < 20; ++i) p.cases[c.prises[i]] = VIDE;
  // White promotes on squares 1-5 and black on 46-50.
  if (code == PION_BLANC && c.vers <= 5) code = DAME_BLANCHE;
  if (code == PION_NOIR && c.vers >= 46) code = DAME_NOIRE;
  p.cases[c.vers] = code;
  p.camp = static_cast<uint8_t>(1 - p.camp);
}

bool trouver_coup(const PlateauMatch& p, int de, int vers, const std::vector<int>& prises, CoupMatch& coup) {
  std::vector<int> voulues = prises;
  std::sort(voulues.begin(), voulues.end());
  int trouves = 0;
  for (const CoupMatch& m : coups_legaux_match(p)) {
    if (m.de != de || m.vers != vers) continue;
    if (!voulues.empty()) {
      if (voulues.size() != m.nb_prises || !std::equal(voulues.begin(), voulues.end(), m.prises.begin())) continue;
    }
    coup = m;
    ++trouves;
  }
  // No match, or more than one, gives false; with two capture sets between the same squares and
  // none given, trouves is 2.
  return trouves == 1;
}

std::string texte_pdn(const CoupMatch& c) {
  return std::to_string(c.de) + (c.nb_prises ? "x" : "-") + std::to_string(c.vers);
}

void Arbitre::commencer(const PlateauMatch& depart) {
  depart_ = plateau_ = depart;
  coups_.clear();
  vues_.clear();
  coups_dames_ = finale_ = coups_finale_ = 0;
  issue_ = Issue::en_cours;
  raison_.clear();
  // The start position counts as seen once, and juger ends a game whose start leaves no move.
  vues_[cle(plateau_)] = 1;
  juger();
}

Issue Arbitre::jouer(const CoupMatch& c) {
  if (issue_ != Issue::en_cours) return issue_;
  const bool dame = est_dame(plateau_.cases[c.de]);
  // Counts consecutive king moves without capture; any man move or capture resets it to 0.
  coups_dames_ = dame && c.nb_prises == 0 ? coups_dames_ + 1 : 0;
  jouer_match(plateau_, c);
  coups_.push_back(c);
  // A capture or a man's move can never be undone: earlier positions cannot come back.
  if (!dame || c.nb_prises) vues_.clear();
  const int vues = ++vues_[cle(plateau_)];
  juger();
  if (issue_ != Issue::en_cours) return issue_;
  // The third time the same position appears with the same side to move.
  if (vues >= 3) {
    issue_ = Issue::nulle;
    raison_ = "threefold repetition";
  } else if (coups_dames_ >= 50) {
    issue_ = Issue::nulle;
    raison_ = "25 moves of kings without capture";
  } else if (finale_ == 16 && coups_finale_ >= 32) {
    issue_ = Issue::nulle;
    raison_ = "16-move rule";
  } else if (finale_ == 5 && coups_finale_ >= 10) {
    issue_ = Issue::nulle;
    raison_ = "5-move rule";
  } else if (coups_.size() >= 3000) {
    issue_ = Issue::nulle;
    raison_ = "move limit";
  }
  return issue_;
}

void Arbitre::juger() {
  if (coups_legaux_match(plateau_).empty()) {
    issue_ = plateau_.camp == 0 ? Issue::gain_noir : Issue::gain_blanc;
    raison_ = plateau_.camp == 0 ? "white cannot move" : "black cannot move";
    return;
  }
  // A lone king against three pieces with a king: 16 moves each; against two
  // pieces or fewer with a king: 5 moves each.
  int pions[2] = {0, 0}, dames[2] = {0, 0};
  for (int s = 1; s <= 50; ++s) {
    const uint8_t x = plateau_.cases[s];
    if (x == PION_BLANC) ++pions[0];
    if (x == DAME_BLANCHE) ++dames[0];
    if (x == PION_NOIR) ++pions[1];
    if (x == DAME_NOIRE) ++dames[1];
  }
  int regle = 0;
  for (int seul = 0; seul < 2; ++seul) {
    const int autre = 1 - seul;
    // A side with one king and no man, facing at least one king: 3 opposing pieces give the
    // 16-move rule, 2 or fewer the 5-move rule.
    if (pions[seul] != 0 || dames[seul] != 1 || dames[autre] < 1) continue;
    const int total = pions[autre] + dames[autre];
    if (total == 3) regle = 16;
    else if (total <= 2) regle = 5;
  }
  // A change of rule restarts the count. At commencer, coups_ is empty, so the start position
  // itself is not counted.
  if (regle != finale_) {
    finale_ = regle;
    coups_finale_ = 0;
  } else if (regle != 0 && !coups_.empty()) {
    ++coups_finale_;
  }
}
