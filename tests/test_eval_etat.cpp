// Evaluation state: constant tables, root preparation, sums from scratch and
// their upkeep by the make-move.
#include <gtest/gtest.h>

#include "test_eval_outils.h"

namespace {

TEST(EtatEvaluation, TablesConstantes) {
  EXPECT_EQ(table_rang[1], 0);
  EXPECT_EQ(table_rang[50], 9);
  EXPECT_EQ(table_zone[7], 1);
  EXPECT_EQ(table_zone[25], 2);
  EXPECT_EQ(table_zone[42], 3);
  EXPECT_EQ(table_zone[45], 4);
  EXPECT_EQ(table_zone[3], 0);
  EXPECT_EQ(table_zone[48], 0);
  int centre = 0, interieures = 0;
  for (int s = 1; s <= 50; ++s) { centre += table_centre[s]; interieures += cases_interieures[s]; }
  EXPECT_EQ(centre, 9);
  EXPECT_EQ(interieures, 32);
  EXPECT_EQ(cases_interieures[16], 0);
  EXPECT_EQ(cases_interieures[44], 1);
  EXPECT_EQ(table_dame_seule[46], 25);
  EXPECT_EQ(table_dame_seule[39], 10);
  EXPECT_EQ(table_dame_seule[1], 0);
}

TEST(EtatEvaluation, PhaseEtTableSelonLeNombreDePions) {
  parametres_defaut();
  struct Cas { const char* fen; int phase; };
  const Cas cas[] = {
      {"W:W31-50:B1-20", 0},
      {"W:W31-46:B1-16", 0},                  // 32 men
      {"W:W31-45:B1-16", 1},                  // 31
      {"W:W39-50:B1-12", 1},                  // 24
      {"W:W39-49:B1-12", 2},                  // 23
      {"W:W45-50:B1-6", 2},                   // 12
      {"W:W45-50:B1-5", 3},                   // 11
      {"W:WK1,K2,K3:BK48", 3},
  };
  for (const Cas& c : cas) {
    preparer_racine(c.fen, 0);
    EXPECT_EQ(etat_evaluation.phase_racine, c.phase) << c.fen;
    EXPECT_EQ(0, std::memcmp(etat_evaluation.table_pions, parametres.tables_pions[c.phase], 51)) << c.fen;
  }
}

TEST(EtatEvaluation, VarianteDemandeNeufConditionsSurQuatorze) {
  parametres_nuls();
  parametres.seuil_phase[0] = 10;
  const int8_t blanches[7] = {31, 32, 33, 34, 35, 36, 37};
  const int8_t noires[7] = {1, 2, 3, 4, 5, 6, 7};
  std::memcpy(parametres.cases_blanches_v1, blanches, 7);
  std::memcpy(parametres.cases_noires_v1, noires, 7);
  std::memcpy(parametres.cases_blanches_v2, blanches, 7);
  parametres.tables_pions[4][10] = 44;  // opening of variant type 1
  // 8 conditions: 5 white, 3 black.
  preparer_racine("W:W31-35,40-50:B1-3,10-20", 0);
  EXPECT_EQ(etat_evaluation.variante1, 0);
  // 9 conditions.
  preparer_racine("W:W31-35,40-50:B1-4,10-20", 0);
  EXPECT_EQ(etat_evaluation.variante1, 1);
  EXPECT_EQ(etat_evaluation.table_pions[10], 0) << "the flags of this root choose the next search's table";
  preparer_evaluation();
  EXPECT_EQ(etat_evaluation.table_pions[10], 44);
  // Type 2 is counted only without type 1, afresh; entries outside 1..50 never count.
  EXPECT_EQ(etat_evaluation.variante2, 0);
  std::memset(parametres.cases_noires_v1, 0, 7);
  const int8_t noires2[7] = {1, 2, 3, 99, -1, 0, 51};
  std::memcpy(parametres.cases_noires_v2, noires2, 7);
  preparer_racine("W:W31-35,40-50:B1-7,10-20", 0);  // 5 + 3
  EXPECT_EQ(etat_evaluation.variante1, 0);
  EXPECT_EQ(etat_evaluation.variante2, 0);
  preparer_racine("W:W31-36,40-50:B1-7,10-20", 0);  // 6 + 3
  EXPECT_EQ(etat_evaluation.variante2, 1);
}

TEST(EtatEvaluation, DrapeauxGardesAuDelaDuMilieu) {
  parametres_nuls();
  parametres.seuil_phase[0] = 30;
  parametres.seuil_phase[1] = 20;
  parametres.seuil_phase[2] = 10;
  const int8_t blanches[7] = {46, 47, 48, 49, 50, 45, 44};
  std::memcpy(parametres.cases_blanches_v1, blanches, 7);
  std::memcpy(parametres.cases_noires_v1, blanches, 7);  // never black: 7 conditions at most
  std::memcpy(parametres.cases_blanches_v2, blanches, 7);
  const int8_t noires[7] = {1, 2, 3, 4, 5, 6, 7};
  std::memcpy(parametres.cases_noires_v2, noires, 7);
  preparer_racine("W:W44-50:B1-7", 0);  // 14 men: phase 2, flags untouched
  EXPECT_EQ(etat_evaluation.phase_racine, 2);
  EXPECT_EQ(etat_evaluation.variante2, 0);
  etat_evaluation.variante2 = 1;
  preparer_evaluation();
  EXPECT_EQ(etat_evaluation.variante2, 1);
  // In the middle game they are recounted: 7 + 7 for type 2.
  poser("W:W36-50:B1-7,8-15");
  preparer_evaluation();
  EXPECT_EQ(etat_evaluation.phase_racine, 1);
  EXPECT_EQ(etat_evaluation.variante1, 0);
  EXPECT_EQ(etat_evaluation.variante2, 1);
}

TEST(EtatEvaluation, SommesDepuisZero) {
  parametres_nuls();
  // All thresholds zero: any position with a man is an opening.
  for (int s = 1; s <= 50; ++s) parametres.tables_pions[0][s] = static_cast<uint8_t>(s);
  // White man on 28 (own view 23, row 4), black man on 12 (row 2), kings on 1 and 33.
  preparer_racine("W:W28,K33:B12,K1", 0);
  EXPECT_EQ(etat_evaluation.phase_racine, 0);
  // Kings read table_dames: 0 on 1, 1 on 33.
  EXPECT_EQ(calculer_somme_cases(0), 23 + 1 - 12 - 0);
  EXPECT_EQ(calculer_somme_cases(1), -(23 + 1 - 12 - 0));
  EXPECT_EQ(calculer_tempo(0), 4 - 2);
  calculer_zones(1);
  EXPECT_EQ(etat_evaluation.zones_camp()[1], 1);      // black 12: zone 1, centre
  EXPECT_EQ(etat_evaluation.centre_camp(), 1);
  EXPECT_EQ(etat_evaluation.zones_adverse()[0], 1);   // white 28: own view 23, centre
  EXPECT_EQ(etat_evaluation.centre_adverse(), 1);
}

TEST(EtatEvaluation, TablesDesDames) {
  parametres_nuls();
  preparer_racine("W:WK1,K2,K3,K4:BK50", 0);  // 4 against 1 without men
  EXPECT_EQ(etat_evaluation.table_dames[1], 40);
  EXPECT_EQ(etat_evaluation.table_dames[17], 10);
  EXPECT_EQ(etat_evaluation.table_dames[45], 0);
  EXPECT_EQ(etat_evaluation.table_dames[30], 1);
  // The lone king of camp against three: the long diagonal table.
  preparer_racine("W:W40,K1,K2,K3:BK46", 1);
  EXPECT_EQ(0, std::memcmp(etat_evaluation.table_dames, table_dame_seule.data(), 51));
  EXPECT_EQ(calculer_somme_cases(1), 25);
  // Not for the side with three.
  calculer_somme_cases(0);
  EXPECT_EQ(etat_evaluation.table_dames[46], 1);
}

// The kept sums against a computation on the board with the active tables.
void verifier_sommes(int camp, bool avec_rangs, const std::string& contexte) {
  const EtatEvaluation& e = etat_evaluation;
  int32_t somme = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = Damier[s];
    if (c == VIDE) continue;
    const int v = est_dame(c) ? e.table_dames[s] : e.table_pions[case_vue(s, c)];
    somme += ((c >= PION_NOIR) == (camp == 1)) ? v : -v;
  }
  ASSERT_EQ(e.somme_cases, somme) << contexte;
  if (!avec_rangs) return;
  uint8_t comptes[12];
  std::memcpy(comptes, e.comptes, 12);
  const int32_t tempo = e.ecart_tempo;
  ASSERT_EQ(tempo, calculer_tempo(camp)) << contexte;
  calculer_zones(camp);
  ASSERT_EQ(0, std::memcmp(comptes, e.comptes, 12)) << contexte;
}

TEST(EtatEvaluation, SommesTenuesCoupApresCoup) {
  parametres_defaut();
  std::mt19937 alea(2024);
  int parties = 0, promotions = 0;
  for (int partie = 0; partie < 60; ++partie) {
    const int camp_depart = partie % 2;
    poser(camp_depart ? "B:W31-50:B1-20" : "W:W31-50:B1-20");
    int camp = camp_depart;
    // A few random moves, then a root there.
    if (!jouer_au_hasard(alea, static_cast<int>(alea() % 40), camp)) continue;
    compter_pieces();
    fixer_camp_racine(camp);
    preparer_evaluation();
    etat_evaluation.somme_cases = calculer_somme_cases(camp);
    etat_evaluation.ecart_tempo = calculer_tempo(camp);
    calculer_zones(camp);
    ++parties;
    bool promu = false;
    int joueur = camp;
    for (int coup = 0; coup < 120; ++coup) {
      etage = 1;
      const int n = generer_coups(joueur);
      if (n == 0) break;
      const int i = static_cast<int>(alea() % static_cast<unsigned>(n));
      const Coup c = liste(1)[i];
      EtatNoeud avant;
      sauver_noeud(avant);
      jouer_coup(i);
      ASSERT_EQ(etat_evaluation.case_arrivee, c.vers);
      const uint8_t piece = avant.damier[c.de];
      const bool promotion = sur_rangee_promotion(piece, c.vers);
      promu = promu || promotion;
      promotions += promotion;
      // Tempo, zones and centre keep a crowned man's last contribution, so
      // they match the board only until the first promotion.
      verifier_sommes(camp, !promu, "game " + std::to_string(partie) + " move " + std::to_string(coup));
      // Restoring gives back every sum, and making the move again the same.
      EtatEvaluation apres = etat_evaluation;
      restaurer_noeud(avant);
      etage = 1;
      generer_coups(joueur);
      jouer_coup(i);
      ASSERT_EQ(apres.somme_cases, etat_evaluation.somme_cases);
      ASSERT_EQ(0, std::memcmp(apres.comptes, etat_evaluation.comptes, 12));
      joueur = 1 - joueur;
    }
  }
  EXPECT_GT(parties, 40);
  EXPECT_GT(promotions, 5);
}

TEST(EtatEvaluation, PromotionRemplaceLaValeurDuPion) {
  parametres_nuls();
  for (int s = 1; s <= 50; ++s) parametres.tables_pions[0][s] = 7;
  preparer_racine("W:W6:B50", 0);
  const int32_t avant = etat_evaluation.somme_cases;  // 7 - 7
  const int32_t tempo = etat_evaluation.ecart_tempo;
  preparer_listes();
  etage = 1;
  ASSERT_EQ(generer_coups(0), 1);
  jouer_coup(0);  // 6-1, crowned
  EXPECT_EQ(Damier[1], DAME_BLANCHE);
  EXPECT_EQ(etat_evaluation.somme_cases, avant - 7 + etat_evaluation.table_dames[1]);
  EXPECT_EQ(etat_evaluation.ecart_tempo, tempo + 1);  // the man's last step still counts
  EXPECT_EQ(etat_evaluation.zones_camp()[0], 1);      // counted where it was crowned (own view 50)
}

}  // namespace
