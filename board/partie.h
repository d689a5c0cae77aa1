// The game record: one entry per half-move, the position reached, the move
// that led there, both clocks, both names. Its layout is the game-file format.
#pragma once
#include <cstddef>
#include <cstdint>

struct EntreePartie {
  uint8_t damier[51];          // [0] not read; 1..50 piece codes after this half-move
  uint8_t nb_prises;           // pieces captured by the move that led here
  uint8_t de;                  // its starting square
  uint8_t vers;                // its final square
  uint8_t alignement1[2];
  int32_t pendule_blanc;       // white's clock, total seconds
  int32_t pendule_noir;
  char nom_blanc[20];          // zero-terminated
  char nom_noir[20];
  uint8_t ordinateur_noir;
  uint8_t alignement2[3];
};
static_assert(offsetof(EntreePartie, nb_prises) == 51);
static_assert(offsetof(EntreePartie, de) == 52);
static_assert(offsetof(EntreePartie, vers) == 53);
static_assert(offsetof(EntreePartie, pendule_blanc) == 56);
static_assert(offsetof(EntreePartie, pendule_noir) == 60);
static_assert(offsetof(EntreePartie, nom_blanc) == 64);
static_assert(offsetof(EntreePartie, nom_noir) == 84);
static_assert(offsetof(EntreePartie, ordinateur_noir) == 104);
static_assert(sizeof(EntreePartie) == 108);

constexpr int NB_ENTREES_PARTIE = 255;
inline EntreePartie Partie[NB_ENTREES_PARTIE];
static_assert(sizeof(Partie) == 27540);

inline uint8_t demi_coup;         // entry shown on the board
inline int32_t nb_demi_coups;     // entries recorded; navigation forward stops there
inline uint8_t trait_final;       // side to move after the last recorded half-move
inline int32_t resultat = 3;      // 0 black won, 1 draw, 2 white won, 3 no result yet

inline char nom_blanc[20];
inline char nom_noir[20];

// The move being entered or just played.
inline uint8_t case_depart;
inline uint8_t case_arrivee;

// Clocks: committed totals in seconds and their minutes/seconds display values.
inline int32_t pendule_blanc, pendule_noir;
inline int32_t min_blanc, sec_blanc, min_noir, sec_noir;

// The computer's clock while it thinks: its side's committed total becomes
// secondes and is shown; nothing while thinking on the opponent's time.
void mettre_pendule(int32_t secondes);

void enregistrer_demi_coup();
void charger_demi_coup();
void afficher_coup(int arrivee);
// The game list numbers full moves from white's: a game whose first half-move
// is black's (set up with black to move) has an empty white cell in its first
// line. demi_coup_liste(n) is half-move n counted that way, from which line
// (n' - 1) / 2 holds it, in the black column when n' is even.
bool noirs_commencent();
inline int demi_coup_liste(int n) { return n + (noirs_commencent() ? 1 : 0); }
// The white cell of a first line whose white half-move is before the game.
inline constexpr const char* CASE_BLANCHE_VIDE = " ... ";
// After a move made on Damier: hands the move to the other side and records
// it. False, with nothing recorded, when the record is full.
bool noter_demi_coup();
void remplir();
// A fresh game from the position (FEN's Position), for the command line and
// its tools: the position on the board, an empty record, clocks at zero and
// no score left from an earlier search.
struct Position;
void partie_depuis_position(const Position& p);
