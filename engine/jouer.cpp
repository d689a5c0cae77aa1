/*
 * Builds the apports table that faire_coup reads, and plays moves through it. fixer_camp_racine
 * sets the root side and its piece order. preparer_apports then fills in, for each square and
 * code, the signed sums, keys and material a piece adds, and records in source_apports the root
 * side, key version and evaluation tables it used. actualiser_apports rebuilds only when one of
 * those has changed, and jouer_coup calls it before each move it makes. jouer_et_noter finds a
 * user's move among the legal ones, plays it and records it.
 */
#include "engine/jouer.h"

#include <cstring>

#include "board/partie.h"
#include "board/plateau.h"
#include "board/verifier.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

// Orders the codes as root man, opposing man, root king, opposing king.
void fixer_camp_racine(int camp) {
  camp_racine = static_cast<uint8_t>(camp);
  camp_adverse = static_cast<uint8_t>(1 - camp);
  if (camp == 0) {
    codes_racine[0] = PION_BLANC; codes_racine[1] = PION_NOIR;
    codes_racine[2] = DAME_BLANCHE; codes_racine[3] = DAME_NOIRE;
  } else {
    codes_racine[0] = PION_NOIR; codes_racine[1] = PION_BLANC;
    codes_racine[2] = DAME_NOIRE; codes_racine[3] = DAME_BLANCHE;
  }
}

namespace {

// What the apports were made from.
struct SourceApports {
  uint32_t version_cles;
  uint8_t camp;
  uint8_t table_pions[51], table_dames[51];
};
// A snapshot that actualiser_apports compares field by field.
SourceApports source_apports;
bool apports_faits;

}  // namespace

void preparer_apports() {
  const EtatEvaluation& e = etat_evaluation;
  // Square 0 and code VIDE keep all-zero entries, so they add nothing.
  std::memset(apports, 0, sizeof apports);
  for (int s = 1; s <= 50; ++s)
    for (int code = PION_BLANC; code <= DAME_NOIRE; ++code) {
      const int signe = signe_racine(static_cast<uint8_t>(code));
      int32_t sommes[2] = {};
      uint8_t comptes[12] = {};
      // A king adds only its table value. A man adds its table value and rank as seen from its own
      // side, and sets one zone count and its centre count in either the root's half or the
      // opponent's.
      if (est_dame(static_cast<uint8_t>(code))) {
        sommes[0] = signe * e.table_dames[s];
      } else {
        const int v = case_vue(s, static_cast<uint8_t>(code));
        sommes[0] = signe * e.table_pions[v];
        sommes[1] = signe * table_rang[v];
        comptes[(signe > 0 ? COMPTE_ZONES_CAMP : COMPTE_ZONES_ADVERSE) + table_zone[v]] = 1;
        comptes[signe > 0 ? COMPTE_CENTRE_CAMP : COMPTE_CENTRE_ADVERSE] = table_centre[v];
      }
      // Laid out as the running sums lie in memory, then split into the 16-byte vector and the
      // last four bytes, so each lane adds into the right field.
      unsigned char bloc[TAILLE_SOMMES];
      std::memcpy(bloc, sommes, sizeof sommes);
      std::memcpy(bloc + sizeof sommes, comptes, sizeof comptes);
      Apport& a = apports[s][code];
      std::memcpy(&a.sommes, bloc, sizeof a.sommes);
      std::memcpy(&a.reste, bloc + sizeof a.sommes, sizeof a.reste);
      a.cle1 = static_cast<uint32_t>(cles_hachage[0][50 * code + s]);
      a.cle2 = static_cast<uint32_t>(cles_hachage[1][50 * code + s]);
      // Example: a root king adds 3 and an opposing man adds -1.
      a.materiel = signe * (est_dame(static_cast<uint8_t>(code)) ? 3 : 1);
    }
  source_apports.version_cles = version_cles;
  source_apports.camp = camp_racine;
  std::memcpy(source_apports.table_pions, e.table_pions, sizeof e.table_pions);
  std::memcpy(source_apports.table_dames, e.table_dames, sizeof e.table_dames);
  apports_faits = true;
}

void actualiser_apports() {
  const SourceApports& s = source_apports;
  const EtatEvaluation& e = etat_evaluation;
  // A change to the key version, the root side or either evaluation table makes the cached entries
  // wrong.
  if (!apports_faits || s.version_cles != version_cles || s.camp != camp_racine ||
      std::memcmp(s.table_pions, e.table_pions, sizeof s.table_pions) != 0 ||
      std::memcmp(s.table_dames, e.table_dames, sizeof s.table_dames) != 0)
    preparer_apports();
}

void jouer_coup(int i) {
  VELUNOR_VERIFIER(i >= 0 && i < nb_coups[etage], "a move beyond the list of its ply");
  // Outside the search the root side, the tables or the keys may have
  // changed since the last move.
  actualiser_apports();
  faire_coup(liste(etage)[i], Masques{});
}

bool jouer_et_noter(int de, int vers, const uint8_t* cases_prises, int nb_prises) {
  const auto masque = [](const uint8_t* cases, int n) {
    uint64_t m = 0;
    // The mask ignores the order of the captured squares: {18, 23} and {23, 18} match.
    for (int k = 0; k < n; ++k) m |= uint64_t{1} << (cases[k] & 63);
    return m;
  };
  const uint64_t voulu = masque(cases_prises, nb_prises);
  const int n = lister_coups(trait);
  // Set before jouer_coup so that actualiser_apports rebuilds for the side now moving.
  fixer_camp_racine(trait);
  for (int i = 0; i < n; ++i) {
    const Coup& c = liste(1)[i];
    if (c.de != de || c.vers != vers || c.nb_prises != nb_prises || masque(c.prises, c.nb_prises) != voulu) continue;
    // Checked before playing, so a full record leaves the board unchanged.
    if (demi_coup + 1 >= NB_ENTREES_PARTIE) return false;
    etage = 1;
    jouer_coup(i);
    // Set for the record before noter_demi_coup runs.
    max_prises = c.nb_prises;
    case_depart = c.de;
    case_arrivee = c.vers;
    return noter_demi_coup();
  }
  return false;
}
