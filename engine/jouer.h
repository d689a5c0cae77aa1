// The search's make-move and the node state it changes. Unmaking a move is
// restoring the state saved before it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

// The evaluation's running sums, somme_cases, ecart_tempo and the twelve
// counts, lie side by side: the make-move adds and subtracts them as one
// block of four 32-bit lanes and one more lane. The counts ride four to a
// lane; a count never falls below zero (it counts real men, and a crowned
// man's count stays until the next root), so no lane borrows from the next.
// The lanes are unsigned: the signed sums wrap in them as stored, and the
// state a move makes before any root has set the sums stays defined.
static_assert(offsetof(EtatEvaluation, ecart_tempo) == offsetof(EtatEvaluation, somme_cases) + 4 &&
                  offsetof(EtatEvaluation, comptes) == offsetof(EtatEvaluation, somme_cases) + 8 &&
                  sizeof(EtatEvaluation::comptes) == 12,
              "the running sums form one block of 20 bytes");
constexpr size_t TAILLE_SOMMES = 20;
inline unsigned char* sommes_evaluation() { return reinterpret_cast<unsigned char*>(&etat_evaluation.somme_cases); }

using Voie4 = uint32_t __attribute__((vector_size(16)));

// What a piece of one code on one square adds to the state the make-move
// keeps: the first 16 bytes of the running sums, their last four, both hash
// keys and the material count. The sums and material are signed for
// camp_racine; a king adds only its table value to the sums.
struct alignas(32) Apport {
  Voie4 sommes;
  uint32_t reste;
  uint32_t cle1, cle2;
  int32_t materiel;
};
// Indexed by square, then piece code (VIDE and square 0 add nothing). Made
// for each search from camp_racine, the evaluation's tables and the key
// tables, so that a move reads two or three entries instead of working each
// sum out.
inline Apport apports[51][5];
// Makes the table again, for a search about to start.
void preparer_apports();
// The same, only when what the table was made from has changed since.
void actualiser_apports();

struct EtatNoeud {
  uint8_t damier[51];
  uint8_t nb_par_code[5];
  uint8_t coups_calmes;
  int16_t prolongation;
  int32_t ajustement_racine;
  int32_t bilan_materiel;
  uint32_t cle1, cle2;  // hash keys
  // The evaluation's running sums, copied as the make-move reads them.
  unsigned char sommes[TAILLE_SOMMES];
};

// Inline: every move of the search saves or restores through these.
inline void sauver_noeud(EtatNoeud& e) {
  std::memcpy(e.damier, Damier, sizeof e.damier);
  std::memcpy(e.nb_par_code, nb_par_code, sizeof e.nb_par_code);
  e.coups_calmes = coups_calmes;
  e.ajustement_racine = ajustement_racine;
  e.bilan_materiel = bilan_materiel;
  e.prolongation = prolongation;
  e.cle1 = cle1;
  e.cle2 = cle2;
  std::memcpy(e.sommes, sommes_evaluation(), sizeof e.sommes);
}

inline void restaurer_noeud(const EtatNoeud& e) {
  std::memcpy(Damier, e.damier, sizeof e.damier);
  std::memcpy(nb_par_code, e.nb_par_code, sizeof e.nb_par_code);
  coups_calmes = e.coups_calmes;
  ajustement_racine = e.ajustement_racine;
  bilan_materiel = e.bilan_materiel;
  prolongation = e.prolongation;
  cle1 = e.cle1;
  cle2 = e.cle2;
  std::memcpy(sommes_evaluation(), e.sommes, sizeof e.sommes);
}

// Makes move c on Damier, keeping the hash keys, the piece counts, the
// material count and the evaluation's sums from the apports of the pieces
// that leave, vanish and land; returns the masks of the new position, m being
// those of the old. Always inline: the search makes every move it searches
// through it. Keys, sums and material are summed in locals and written once:
// a byte store to the board would make the compiler read every global again.
[[gnu::always_inline]] inline Masques faire_coup(const Coup& c, const Masques& m) {
  const int f = c.de, t = c.vers;
  const uint8_t b = Damier[f];
  // A capture may end on its own starting square.
  VELUNOR_VERIFIER(b >= PION_BLANC && b <= DAME_NOIRE && (Damier[t] == VIDE || t == f), "a move from an empty square or to an occupied one");
  const Apport& part = apports[f][b];
  Voie4 sommes;
  uint32_t reste;
  std::memcpy(&sommes, sommes_evaluation(), sizeof sommes);
  std::memcpy(&reste, sommes_evaluation() + sizeof sommes, sizeof reste);
  sommes -= part.sommes;
  reste -= part.reste;
  uint32_t c1 = cle1 ^ part.cle1, c2 = cle2 ^ part.cle2;
  int32_t bilan = bilan_materiel;
  Damier[f] = VIDE;

  uint64_t pris = 0;
  for (int k = 0; k < c.nb_prises; ++k) {
    const int s = c.prises[k];
    const uint8_t a = Damier[s];
    VELUNOR_VERIFIER(a >= PION_BLANC && a <= DAME_NOIRE && est_blanc(a) != est_blanc(b), "a capture of an own piece or of an empty square");
    const Apport& x = apports[s][a];
    sommes -= x.sommes;
    reste -= x.reste;
    c1 ^= x.cle1;
    c2 ^= x.cle2;
    bilan -= x.materiel;
    pris |= MASQUE_CASE[s];
    --nb_par_code[a];
    Damier[s] = VIDE;
  }

  // A crowned man keeps its tempo, zone and centre on t until the next root;
  // only its table value and material become a king's.
  const Apport& arrive = apports[t][b];
  sommes += arrive.sommes;
  reste += arrive.reste;
  uint8_t arrivee = b;
  const Apport* pose = &arrive;
  if (sur_rangee_promotion(b, t)) {
    --nb_par_code[b];
    const bool sans_dame = nb_par_code[b + 1] == 0;
    const bool bilan_proche = b == PION_BLANC ? (bilan >= 0 && bilan <= 4) : (bilan >= -4 && bilan <= 0);
    if (sans_dame && bilan_proche && etage - prises_chemin[etage + 1] - ajustement_racine > profondeur - 2)
      prolongation = 2;
    arrivee = static_cast<uint8_t>(b + 1);
    pose = &apports[t][arrivee];
    sommes[0] += pose->sommes[0] - arrive.sommes[0];
    bilan += pose->materiel - arrive.materiel;
    ++nb_par_code[arrivee];
  }
  Damier[t] = arrivee;
  Damier[0] = BORD;
  bilan_materiel = bilan;
  cle1 = c1 ^ pose->cle1;
  cle2 = c2 ^ pose->cle2;
  std::memcpy(sommes_evaluation(), &sommes, sizeof sommes);
  std::memcpy(sommes_evaluation() + sizeof sommes, &reste, sizeof reste);
  etat_evaluation.case_arrivee = static_cast<uint8_t>(t);

  return masques_du_coup(m, f, t, b, arrivee, pris);
}

// Makes move i of the list of ply etage on Damier.
void jouer_coup(int i);

// Outside the search: plays on the board the legal move of the side to move
// with these squares and captured squares (in any order), records it in the
// game record and hands the move to the other side. False, with nothing
// changed, when there is no such move or the record is full.
bool jouer_et_noter(int de, int vers, const uint8_t* prises, int nb_prises);
