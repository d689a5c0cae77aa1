#include "engine/recherche.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/verifier.h"
#include "engine/apprises.h"
#include "engine/finales.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/jouer.h"
#include "evaluation/evaluation.h"

namespace {

int16_t chercher_max_noeud(int16_t alpha, int16_t beta, int p, const Masques& m);
int16_t chercher_min_noeud(int16_t alpha, int16_t beta, int p, const Masques& m);

// m: the masks of the position on the board.
int16_t evaluer_noeud(int alpha, int beta, const Masques& m) {
  return evaluer(camp_racine, static_cast<int16_t>(alpha), static_cast<int16_t>(beta), m);
}

// Whether the endgame knowledge may have a verdict: with five pieces or more
// only kings of one side against men alone may. Most nodes have neither; the
// kings, two bytes, are looked at before the sum of the four counts.
bool finale_a_sonder() {
  return (nb_par_code[DAME_BLANCHE] > 0) != (nb_par_code[DAME_NOIRE] > 0) || pieces_sur_damier() < 5;
}

// The endgame knowledge of a node: a verdict, or false to search on.
bool connaissance_finale(int p, int16_t& score, const Masques& m) {
  const int n = pieces_sur_damier();
  if (n < 5) {
    if (bases_chargees == 0) {
      bases_chargees = 1;
      charger_bases();
    }
    if (sonder_finales(p, score, m)) return true;
  }
  if (p > 2 && n > 3) {
    const bool blanc_a_dame = nb_par_code[DAME_BLANCHE] > 0, noir_a_dame = nb_par_code[DAME_NOIRE] > 0;
    if (blanc_a_dame && !noir_a_dame && nb_par_code[PION_NOIR] < 7 && dame_contre_pions(nb_par_code[PION_NOIR], 0, m) == DAMES_GAGNENT) {
      score = camp_racine == 0 ? SCORE_DAMES_CONTRE_PIONS : -SCORE_DAMES_CONTRE_PIONS;
      return true;
    }
    if (noir_a_dame && !blanc_a_dame && nb_par_code[PION_BLANC] < 7 && dame_contre_pions(nb_par_code[PION_BLANC], 1, m) == -DAMES_GAGNENT) {
      score = camp_racine == 0 ? -SCORE_DAMES_CONTRE_PIONS : SCORE_DAMES_CONTRE_PIONS;
      return true;
    }
  }
  return false;
}

// Learned positions: the first key is raised by 1 for the look-up when white is to move.
bool position_apprise(int camp_au_trait, int16_t& score) {
  if (!apprises_utiles) return false;
  const uint32_t sauve = cle1;
  if (camp_au_trait == 0) cle1 += 1;
  const EntreeApprise* e = chercher_apprise();
  cle1 = sauve;
  if (e == nullptr || e->score == 0) return false;
  score = e->score;
  return true;
}

// Move c of piece b (its code before the move).
bool avance_pion(const Coup& c, uint8_t b, int camp) {
  if (etat_evaluation.phase_racine == 0) return false;
  return camp == 0 ? (b == PION_BLANC && c.vers < 16) : (b == PION_NOIR && c.vers > 35);
}

std::string texte_coup_racine(const Coup& c, bool prise, int score) {
  char t[48];
  std::snprintf(t, sizeof t, "%s%s%s : %5d", TEXTE_CASE[c.de], prise ? "x" : "-", TEXTE_CASE[c.vers], score / 2);
  return t;
}

bool meme_coup_partie(int a, int b) {
  return a >= 0 && b >= 0 && a < NB_ENTREES_PARTIE && b < NB_ENTREES_PARTIE && Partie[a].de == Partie[b].de &&
         Partie[a].vers == Partie[b].vers;
}

// The game's 4-ply cycle at the root: this move repeats the root side's move of
// four half-moves earlier, and the two preceding moves also repeat.
bool repetition_racine(const Coup& c) {
  const int d = demi_coup;
  if (d <= 5) return false;
  return c.de == Partie[d - 3].de && c.vers == Partie[d - 3].vers && meme_coup_partie(d, d - 4) &&
         meme_coup_partie(d - 1, d - 5);
}

// Max nodes are those where the root side moves, min nodes those of its
// opponent. Every score is for the root side, so a max node keeps its highest
// score and a min node its lowest. The helpers below take the kind of node.

template <bool MAX>
constexpr bool mieux(int a, int b) {
  return MAX ? a > b : a < b;
}

// Won for the side that moves at the node.
template <bool MAX>
constexpr bool gagne_au_trait(int s) {
  return MAX ? est_gain(s) : est_perte(s);
}

template <bool MAX>
int camp_du_noeud() {
  return MAX ? camp_racine : camp_adverse;
}

// The man advance flags of the side that moves at the node and of the other side.
template <bool MAX>
int32_t& avance_au_trait() {
  return MAX ? avance_camp : avance_adverse;
}
template <bool MAX>
int32_t& avance_autre() {
  return MAX ? avance_adverse : avance_camp;
}

// Plies where a node reads and fills the transposition table, as bits by ply
// for max and min nodes, set when a search starts from decalage_table.
uint64_t etages_table[2];

void fixer_etages_table() {
  etages_table[0] = etages_table[1] = 0;
  for (int p = 0; p <= MAX_ETAGES + 1; ++p) {
    if (p > 3 && p - decalage_table < 16) etages_table[1] |= uint64_t{1} << p;
    if (p > 2 && p - decalage_table < 15) etages_table[0] |= uint64_t{1} << p;
  }
}

template <bool MAX>
bool table_utilisable(int p) {
  return etages_table[MAX] >> p & 1;
}

// The tables a search reads that depend on the root side, the evaluation's
// tables, the key tables or the table size, none of which changes while it runs.
void preparer_recherche() {
  preparer_apports();
  fixer_etages_table();
}

// A node's use of the transposition table: whether it reads and fills it, and
// its position's slot there, computed once for the look-up, the fetch ahead
// and the stores.
struct TableNoeud {
  bool utilisee;
  uint32_t emplacement;
};
template <bool MAX>
TableNoeud table_noeud(int p) {
  if (!table_utilisable<MAX>(p)) return {false, 0};
  return {true, emplacement_table(cle1)};
}

// The transposition table at a node: true, with the stored score, when the
// entry decides the node; otherwise a bound may narrow the window (even when
// it widens it) and propose its move. An entry stored by the other colour's
// search from the other kind of node has this node's side to move: its score
// is negated.
template <bool MAX>
bool sonder_noeud(int p, uint32_t emplacement, int& alpha, int& beta, int16_t& score) {
  constexpr int exacte = MAX ? EXACTE_MAX : EXACTE_MIN, decisif = MAX ? DECISIF_MAX : DECISIF_MIN;
  constexpr int minorant = MAX ? MINORANT_MAX : MINORANT_MIN, majorant = MAX ? MAJORANT_MAX : MAJORANT_MIN;
  constexpr int exacte_autre = MAX ? EXACTE_MIN : EXACTE_MAX, decisif_autre = MAX ? DECISIF_MIN : DECISIF_MAX;
  constexpr int minorant_autre = MAX ? MINORANT_MIN : MINORANT_MAX, majorant_autre = MAX ? MAJORANT_MIN : MAJORANT_MAX;
  coup_hachage = {0, 0};
  const EntreeHachage* e = sonder_table(emplacement, p);
  if (e == nullptr) return false;
  const int propre = e->type - camp_racine, autre = e->type - (1 - camp_racine), v = e->score;
  if (propre == decisif || propre == exacte) {
    score = e->score;
    return true;
  }
  if (autre == decisif_autre || autre == exacte_autre) {
    score = static_cast<int16_t>(-v);
    return true;
  }
  if (propre == minorant || autre == majorant_autre) {
    const int borne = propre == minorant ? v : -v;
    if (borne >= beta) {
      score = static_cast<int16_t>(borne);
      return true;
    }
    coup_hachage = {e->de, e->vers};
    alpha = borne;
  } else if (propre == majorant || autre == minorant_autre) {
    const int borne = propre == majorant ? v : -v;
    if (borne <= alpha) {
      score = static_cast<int16_t>(borne);
      return true;
    }
    coup_hachage = {e->de, e->vers};
    beta = borne;
  }
  return false;
}

// What a node knows before it generates its moves: a verdict of the endgame
// knowledge, the transposition table or the learned positions (true, with the
// score), or a window the table narrowed. The parent does not fetch the
// table's slot ahead: the children's keys computed for it cost more than the
// wait they saved, and most look-ups end on the slot's byte, in a block small
// enough to stay in the caches.
template <bool MAX>
bool connaissances_noeud(int p, TableNoeud table, int& alpha, int& beta, int16_t& score, const Masques& m) {
  if (p >= 2 && finale_a_sonder() && connaissance_finale(p, score, m)) return true;
  if (table.utilisee && sonder_noeud<MAX>(p, table.emplacement, alpha, beta, score)) return true;
  if (p > 1 && position_apprise(camp_du_noeud<MAX>(), score)) {
    // Learned scores are for the side to move.
    if (!MAX) score = static_cast<int16_t>(-score);
    return true;
  }
  return false;
}

// Whether the node lies beyond the nominal depth, shortened by the capture
// positions on the path, the root move's reduction and the promotion extension;
// only its quiet positions stop there.
bool au_dela_profondeur(int p) { return p - prises_chemin[p] - ajustement_racine - prolongation > profondeur; }

// The node's list, or -1 for a quiet position beyond the nominal depth, told
// apart by a capture test before the list is built: many nodes are such
// leaves, and their ordinary moves would never be searched (the ply's list is
// left empty). The test's answer serves the generator. A node that uses the
// table starts fetching its entry while its moves are searched: a node within
// the depth stores its result there, one beyond it when a capture cuts off.
[[gnu::always_inline]] inline int generer_noeud(int p, bool au_dela, TableNoeud table, int camp, const Masques& m) {
  if (!au_dela) {
    if (table.utilisee) anticiper_entree(table.emplacement);
    return generer_coups(camp, m);
  }
  const uint64_t prenantes = pieces_preneuses(camp, m);
  if (prenantes != 0) {
    if (table.utilisee) anticiper_entree(table.emplacement);
    return generer_coups(camp, m, prenantes);
  }
  nb_coups[p] = 0;
  max_prises = 0;
  return -1;
}

// The capture count of the node's list; the path to its children counts one
// more capture position when the node captures.
uint8_t prises_du_noeud(int p) {
  prises_chemin[p + 1] = static_cast<uint8_t>(prises_chemin[p] + (max_prises > 0 ? 1 : 0));
  return max_prises;
}

// What a node saves before its moves and restores after each: the make-move's
// state and the other side's man advance flag.
template <bool MAX>
struct SauvegardeNoeud {
  EtatNoeud etat;
  int32_t avance = avance_autre<MAX>();
  SauvegardeNoeud() { sauver_noeud(etat); }
  void restaurer() const {
    restaurer_noeud(etat);
    avance_autre<MAX>() = avance;
  }
};

// What every move of a node hands its child, the same for all of them: the
// count of quiet positions and the countdown of the promotion extension
// (which a move's promotion may set again).
struct SuiteNoeud {
  uint8_t coups_calmes;
  int16_t prolongation;
};
inline SuiteNoeud suite_noeud(bool prise) {
  return {prise ? uint8_t{0} : static_cast<uint8_t>(coups_calmes + 1), static_cast<int16_t>(prolongation == 2 ? 1 : 0)};
}

// Makes a move of the node's list (piece: the code on its origin), keeping
// the count of quiet positions, the countdown of the promotion extension and
// the mover's man advance flag, which it gives in avance (0 or 1); returns
// the masks of the new position, m being the node's.
template <bool MAX>
Masques jouer_coup_noeud(const Coup& coup, uint8_t piece, SuiteNoeud suite, const Masques& m, int& avance) {
  coups_calmes = suite.coups_calmes;
  prolongation = suite.prolongation;
  avance = avance_pion(coup, piece, camp_du_noeud<MAX>()) ? 1 : 0;
  avance_au_trait<MAX>() = avance;
  return faire_coup(coup, m);
}

enum class Elagage { CHERCHER, ELAGUER, EVALUER_NOEUD };

// Forward pruning of the move just made, driven by the material the side that
// moves at the node has lost since the root (a man 1, a king 3): none right
// after a capture position, without loss or with 10 pieces or fewer (tested in
// that order, the cheap tests that end most calls first); a quiet line longer
// than half the depth without advanced men is pruned; otherwise the deeper the
// move and the larger the loss, the sooner it is pruned, and a loss of 4 or
// more ends the whole node on its static evaluation.
template <bool MAX>
Elagage elagage(int p, int avance) {
  const int perte = MAX ? -bilan_materiel : bilan_materiel;
  if (coups_calmes <= 1 || perte <= 0 || pieces_sur_damier() <= 10) return Elagage::CHERCHER;
  if (!avance_camp && !avance_adverse && coups_calmes > profondeur / 2) return Elagage::ELAGUER;
  const int h = p - prises_chemin[p + 1] - ajustement_racine - avance - prolongation;
  if (h <= profondeur - 4) return Elagage::CHERCHER;
  if (perte >= 4) return Elagage::EVALUER_NOEUD;
  if (perte == 3) return Elagage::ELAGUER;
  if (perte == 2) return h > profondeur - 2 ? Elagage::ELAGUER : Elagage::CHERCHER;
  return h > profondeur - 1 ? Elagage::ELAGUER : Elagage::CHERCHER;
}

// Principal-variation search of a child: the first move with the full window,
// the others with a null window on the node's own bound, searched again with
// the rest of the window when they land inside it with a score that is
// neither won nor lost.
template <bool MAX>
int chercher_enfant(int alpha, int beta, int p, bool premier, const Masques& m) {
  const auto enfant = [p](int a, int b, const Masques& masques) {
    return MAX ? chercher_min_noeud(static_cast<int16_t>(a), static_cast<int16_t>(b), p + 1, masques)
               : chercher_max_noeud(static_cast<int16_t>(a), static_cast<int16_t>(b), p + 1, masques);
  };
  if (premier) return enfant(alpha, beta, m);
  const uint32_t k1 = cle1, k2 = cle2;
  int s = MAX ? enfant(alpha, alpha + 1, m) : enfant(beta - 1, beta, m);
  VELUNOR_VERIFIER(cle1 == k1 && cle2 == k2, "a node returned with a move still on the board");
  if (alpha < s && s < beta && hors_gain_perte(s)) s = MAX ? enfant(s - 1, beta, m) : enfant(alpha, s + 1, m);
  return s;
}

// A cut-off's bound into the table, decisive when the node's side wins.
template <bool MAX>
void stocker_coupure(int p, TableNoeud table, int s, uint8_t de, uint8_t vers) {
  constexpr int borne = MAX ? MINORANT_MAX : MAJORANT_MIN, decisif = MAX ? DECISIF_MAX : DECISIF_MIN;
  if (p > 3 && table.utilisee)
    stocker_table(table.emplacement, static_cast<int16_t>(s), p, static_cast<uint8_t>(camp_racine + (gagne_au_trait<MAX>(s) ? decisif : borne)), de, vers);
}

// The node's result into the table once every move was searched, unless the
// search was stopped or the node lies at or beyond the nominal depth: exact
// when a move improved on the node's entry bound, else a bound (with a
// decisive entry first when the node's side loses).
template <bool MAX>
void stocker_noeud(int p, TableNoeud table, int meilleur, int borne_entree, uint8_t de, uint8_t vers) {
  constexpr int exacte = MAX ? EXACTE_MAX : EXACTE_MIN, decisif = MAX ? DECISIF_MAX : DECISIF_MIN;
  constexpr int borne = MAX ? MAJORANT_MAX : MINORANT_MIN;
  if (!table.utilisee || arret_recherche || p - prises_chemin[p] - ajustement_racine >= profondeur) return;
  const int16_t m = static_cast<int16_t>(meilleur);
  if (mieux<MAX>(meilleur, borne_entree)) {
    stocker_table(table.emplacement, m, p, static_cast<uint8_t>(camp_racine + (gagne_au_trait<MAX>(meilleur) ? decisif : exacte)), de, vers);
  } else {
    if (gagne_au_trait<!MAX>(meilleur)) stocker_table(table.emplacement, m, p, static_cast<uint8_t>(camp_racine + decisif), de, vers);
    stocker_table(table.emplacement, m, p, static_cast<uint8_t>(camp_racine + borne), de, vers);
  }
}

// Every 5001 max nodes: the time check and the clock (not on the opponent's
// time), then the window's pending events.
void controle_periodique() {
  if (++noeuds_controle <= 5000) return;
  noeuds_controle = 0;
  if (!reflexion_adverse) {
    controle_recherche();
    mettre_pendule(temps_ecoule);
  }
  fenetre().traiter_messages();
}

// Before root move i is searched: its row in the root list, marked as being
// searched, and the reduction of a move whose previous score lies well below
// the best found so far (or of every move once the best is well above the
// root's evaluation and the last score).
void annoncer_coup_racine(int i, const Coup& c, bool prise, int dernier_score, int meilleur) {
  fenetre().ligne_racine(i, texte_coup_racine(c, prise, i == 0 ? score_recherche : dernier_score) + " ?<---");
  const int d = c.score;
  if (-BORNE_SCORE < d && d < BORNE_SCORE && -BORNE_SCORE <= meilleur && meilleur <= BORNE_SCORE) {
    ajustement_racine = d < meilleur - 200 ? -1 : 0;
    if (meilleur > eval_racine + 150 && meilleur > score_recherche + 150 && meilleur > 200) ajustement_racine = -2;
  }
}

// After root move i was searched: a repetition of the game's cycle scores 0,
// and its score orders the root moves of the next iteration.
void noter_score_racine(int i, const Coup& coup, int& s, int meilleur) {
  if (-SEUIL_DECISIF < s && s < SEUIL_DECISIF && repetition_racine(coup)) s = 0;
  racine_score[i] = static_cast<int16_t>(s > meilleur ? s + 2 * i + 200 : s < meilleur ? s - 300 : s - 200);
}

// The progress display and the root move's row with its score; the depth
// shown is the next one after the last root move.
void afficher_coup_racine(int i, int n, const Coup& coup, bool prise, int s, int meilleur) {
  if (!reflexion_adverse) {
    const bool dernier = i == n - 1;
    if (dernier) ++profondeur;
    afficher_recherche(static_cast<int16_t>(meilleur));
    if (dernier) --profondeur;
  }
  fenetre().ligne_racine(i, texte_coup_racine(coup, prise, s));
}

}  // namespace

int32_t horloge_secondes() {
  const std::time_t t = std::time(nullptr);
  std::tm l{};
  localtime_r(&t, &l);
  return l.tm_mday * 86400 + l.tm_hour * 3600 + l.tm_min * 60 + l.tm_sec;
}

void controle_recherche() {
  temps_ecoule = horloge_secondes() - temps_depart;
  if (temps_ecoule - temps_utilise > temps_max || temps_ecoule > temps_limite) arret_recherche = 1;
}

void noter_variante(const Coup& coup, int p) {
  if (p < 1 || p > MAX_ETAGES) return;
  // From, to, the capture count and the first captured square.
  constexpr size_t TETE = offsetof(Coup, prises) + 1;
  std::memcpy(&Variante[p][p], &coup, TETE);
  // Beyond their first column the lines hold nothing past these four bytes
  // (the driver clears the table and only the root writes more, into entry
  // (1, 1)), so the copy of a line moves only them: a whole record would be
  // read in wide loads that wait for the narrow writes made one ply deeper.
  int j = p + 1;
  for (; j <= MAX_ETAGES && Variante[p + 1][j].de != 0; ++j) std::memcpy(&Variante[p][j], &Variante[p + 1][j], TETE);
  if (j <= MAX_ETAGES + 1) Variante[p][j].de = 0;
  Variante[p + 1][p + 1].de = 0;
}

void afficher_recherche(int16_t score) {
  if (!reflexion_adverse) {
    temps_ecoule = horloge_secondes() - temps_depart;
    mettre_pendule(temps_ecoule);
  }
  InterfaceFenetre& f = fenetre();
  f.vider_calcul();
  char t[96];
  std::snprintf(t, sizeof t, "Profondeur : %5d", profondeur);
  f.ajouter_ligne_calcul(t);
  std::snprintf(t, sizeof t, "Noeuds : %8u", noeuds);
  f.ajouter_ligne_calcul(t);
  if (!reflexion_adverse) {
    const int32_t duree = temps_ecoule - temps_utilise;
    std::snprintf(t, sizeof t, "Temps : %6d s", duree);
    f.ajouter_ligne_calcul(t);
    if (duree == 0) std::snprintf(t, sizeof t, "Noeuds/s : //");
    else std::snprintf(t, sizeof t, "Noeuds/s : %8d", static_cast<int32_t>(noeuds / static_cast<uint32_t>(duree > 0 ? duree : 1)));
    f.ajouter_ligne_calcul(t);
  }
  std::snprintf(t, sizeof t, "Score : %5d", score / 2);
  f.ajouter_ligne_calcul(t);
  std::snprintf(t, sizeof t, "Coups : %3d", (demi_coup + 2) / 2);
  f.ajouter_ligne_calcul(t);
  for (int q = 1; q + 1 <= MAX_ETAGES && Variante[1][q].de != 0; q += 2) {
    const Coup& a = Variante[1][q];
    const Coup& b = Variante[1][q + 1];
    if (b.de != 0) {
      std::snprintf(t, sizeof t, "%s %s %s , %s %s %s", TEXTE_CASE[a.de % 51], a.nb_prises ? "x" : "-", TEXTE_CASE[a.vers % 51],
                    TEXTE_CASE[b.de % 51], b.nb_prises ? "x" : "-", TEXTE_CASE[b.vers % 51]);
      f.ajouter_ligne_calcul(t);
    } else {
      std::snprintf(t, sizeof t, "%s %s %s", TEXTE_CASE[a.de % 51], a.nb_prises ? "x" : "-", TEXTE_CASE[a.vers % 51]);
      f.ajouter_ligne_calcul(t);
      break;
    }
    if (q + 2 >= 33) break;
  }
}

int16_t chercher_max(int16_t alpha, int16_t beta, int p) {
  preparer_recherche();
  return chercher_max_noeud(alpha, beta, p, masques_damier());
}
int16_t chercher_min(int16_t alpha, int16_t beta, int p) {
  preparer_recherche();
  return chercher_min_noeud(alpha, beta, p, masques_damier());
}

namespace {

// A node of either kind; m holds the masks of the node's position, carried
// from its parent. The root (ply 1) is a max node: only max nodes do the
// root's bookkeeping, the periodic checks and the analysis of a game.
template <bool MAX>
int16_t chercher_noeud(int16_t alpha_, int16_t beta_, int p, const Masques& m) {
  int alpha = alpha_, beta = beta_;
  int meilleur = MAX ? -BORNE_SCORE : BORNE_SCORE;
  // The node's own bound on entry: the one its moves try to improve.
  const int borne_entree = MAX ? alpha : beta;
  uint8_t meilleur_de = 0, meilleur_vers = 0;
  const bool racine = MAX && p == 1;

  ++noeuds;
  if (MAX) controle_periodique();
  const TableNoeud table = table_noeud<MAX>(p);
  int16_t verdict;
  if (connaissances_noeud<MAX>(p, table, alpha, beta, verdict, m)) return verdict;
  if (p > 32) return evaluer_noeud(alpha, beta, m);

  etage = static_cast<int8_t>(p);
  const bool au_dela = au_dela_profondeur(p);
  const int n = generer_noeud(p, au_dela, table, camp_du_noeud<MAX>(), m);
  if (n < 0) return evaluer_noeud(alpha, beta, m);
  Coup* const l = liste(p);
  if (racine)
    for (int i = 0; i < n; ++i) {
      racine_depart[i] = l[i].de;
      racine_arrivee[i] = l[i].vers;
      racine_score[i] = static_cast<int16_t>(alpha > -SEUIL_DECISIF ? alpha - 500 : -BORNE_SCORE);
    }
  if (au_dela && max_prises == 0) return evaluer_noeud(alpha, beta, m);
  // Without a move the side to move loses.
  if (n == 0) return MAX ? perte_en(p) : gain_en(p);

  const uint8_t prises_noeud = prises_du_noeud(p);
  const SauvegardeNoeud<MAX> sauve;
  const SuiteNoeud suite = suite_noeud(prises_noeud > 0);
  // The other side's pieces: a move that captures as many takes its last one.
  const int pieces_autre = pieces_du_camp(MAX ? camp_adverse : camp_racine);
  int s = 0;

  for (int i = 0; i < n; ++i) {
    if (racine && !arret_recherche) annoncer_coup_racine(i, l[i], prises_noeud > 0, s, meilleur);
    etage = static_cast<int8_t>(p);
    if (arret_recherche) return abandon_recherche ? 0 : evaluer_noeud(alpha, beta, m);
    if (racine) etat_evaluation.piece_coup_racine = Damier[l[i].de];
    // Below the root the move is read in place: a copy would read the record
    // in wide loads that wait for the narrow writes of the generator and its
    // ordering. The root copies it, for a click handled during the search
    // lists the moves of ply 1 again.
    Coup copie_racine;
    if (racine) copie_racine = l[i];
    const Coup& coup = racine ? copie_racine : l[i];
    const uint8_t piece = Damier[coup.de];
    int avance;
    const Masques enfant = jouer_coup_noeud<MAX>(coup, piece, suite, m, avance);

    // Every return leaves the board as the node found it: the caller's
    // principal-variation re-search starts from it.
    const Elagage elague = elagage<MAX>(p, avance);
    if (elague != Elagage::CHERCHER) {
      const int e = evaluer_noeud(alpha, beta, enfant);
      sauve.restaurer();
      if (elague == Elagage::EVALUER_NOEUD) return static_cast<int16_t>(e);
      // A pruned move takes its static score and never becomes the best move.
      if (mieux<MAX>(e, meilleur)) meilleur = e;
      if (i == n - 1) return static_cast<int16_t>(meilleur);
      continue;
    }

    if (coup.nb_prises == pieces_autre) {
      sauve.restaurer();
      if (racine) noter_variante(coup, 1);
      return MAX ? gain_en(p) : perte_en(p);
    }
    // In game analysis the game's own move is not searched.
    if (racine && mode_analyse && demi_coup < dernier_coup_analyse && demi_coup + 1 < NB_ENTREES_PARTIE &&
        coup.de == Partie[demi_coup + 1].de && coup.vers == Partie[demi_coup + 1].vers)
      s = score_coup_partie;
    else
      s = chercher_enfant<MAX>(alpha, beta, p, i == 0, enfant);
    suivre_variante = 0;
    if (racine) noter_score_racine(i, coup, s, meilleur);
    sauve.restaurer();

    // A max node keeps no score from a search that was stopped.
    if (mieux<MAX>(s, meilleur) && (!MAX || !arret_recherche)) {
      meilleur = s;
      meilleur_de = coup.de;
      meilleur_vers = coup.vers;
      noter_variante(coup, p);
      if (racine) {
        meilleur_racine = meilleur_iteration = static_cast<uint8_t>(i);
        Variante[1][1].de = coup.de;
        Variante[1][1].vers = coup.vers;
        if (prises_noeud > 0) std::memcpy(&Variante[1][1].nb_prises, &coup.nb_prises, prises_noeud);
      }
    }
    if (racine && !arret_recherche) afficher_coup_racine(i, n, coup, prises_noeud > 0, s, meilleur);
    // The move improves on the node's own bound; it cuts off once it reaches
    // the other one, unless the search was stopped or the move loses.
    if (mieux<MAX>(s, MAX ? alpha : beta)) {
      if (racine) meilleur_racine = static_cast<uint8_t>(i);
      if (!mieux<!MAX>(s, MAX ? beta : alpha) && !arret_recherche && mieux<MAX>(s, MAX ? -SEUIL_DECISIF : SEUIL_DECISIF)) {
        if (n > 1 && prises_noeud == 0) noter_tueur(coup, static_cast<int16_t>(s), p);
        if (racine) max_prises = prises_noeud;
        else stocker_coupure<MAX>(p, table, s, meilleur_de, meilleur_vers);
        return static_cast<int16_t>(s);
      }
      (MAX ? alpha : beta) = s;
      if (n > 1) noter_refutation(coup, static_cast<int16_t>(s), p);
    }
    Variante[p + 1][p + 1].de = 0;
  }

  if (racine) max_prises = prises_noeud;
  stocker_noeud<MAX>(p, table, meilleur, borne_entree, meilleur_de, meilleur_vers);
  return static_cast<int16_t>(meilleur);
}

int16_t chercher_max_noeud(int16_t alpha, int16_t beta, int p, const Masques& m) { return chercher_noeud<true>(alpha, beta, p, m); }
int16_t chercher_min_noeud(int16_t alpha, int16_t beta, int p, const Masques& m) { return chercher_noeud<false>(alpha, beta, p, m); }

}  // namespace
