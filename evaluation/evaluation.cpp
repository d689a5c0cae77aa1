#include "evaluation/evaluation.h"

#include "evaluation/vue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

int borner(int x, int limite) { return std::clamp(x, -limite, limite); }

// Table k of the parameters for a phase and the variant flags.
int indice_table(int phase) {
  const EtatEvaluation& e = etat_evaluation;
  if (phase >= 2) return phase;
  if (e.variante1) return 4 + phase;
  if (e.variante2) return 6 + phase;
  return phase;
}

// Conditions met by one variant: its white squares holding white men and its
// black squares holding black men. Squares outside 1..50 never count.
int conditions_variante(const int8_t* blanches, const int8_t* noires) {
  int n = 0;
  for (int i = 0; i < 7; ++i) {
    if (blanches[i] >= 1 && blanches[i] <= 50 && Damier[blanches[i]] == PION_BLANC) ++n;
    if (noires[i] >= 1 && noires[i] <= 50 && Damier[noires[i]] == PION_NOIR) ++n;
  }
  return n;
}

// Drawish endings with kings on both sides: the divisor of the first rule
// that matches, 1 when none does.
constexpr int diviseur_finale(int pb, int db, int pn, int dn) {
  if (pb == 0 && pn == 0 && db + dn == 4) return 8;
  if (db == 1 && dn == 1 && pn == 0 && pb <= 2) return 8;
  if (db == 1 && dn == 1 && pb == 0 && pn <= 2) return 8;
  if (pb == 1 && pn == 0 && db == 2 && dn == 1) return 8;
  if (pb == 0 && pn == 1 && db == 2 && dn == 1) return 8;
  if (pb == 0 && pn == 1 && db == 1 && dn == 2) return 8;
  if (pb == 1 && pn == 0 && db == 1 && dn == 2) return 8;
  if (pb == 2 && pn == 1 && db == 1 && dn == 1) return 4;
  if (pb == 1 && pn == 2 && db == 1 && dn == 1) return 4;
  if (pb <= 1 && pn <= 1 && db == 2 && dn == 1) return 4;
  if (pb <= 1 && pn <= 1 && db == 1 && dn == 2) return 4;
  return 1;
}

// The rules above as a shift for every count they can meet (at most five
// pieces, a king on each side: men 0..3, kings 1..4), indexed by
// indice_finale: a look-up and a shift in place of the chain and a division
// at the many leaves of king endings.
constexpr int indice_finale(int pb, int db, int pn, int dn) { return ((pb * 4 + pn) * 4 + db - 1) * 4 + dn - 1; }
constexpr auto DECALAGE_FINALE = [] {
  std::array<uint8_t, 256> t{};
  for (int pb = 0; pb < 4; ++pb)
    for (int pn = 0; pn < 4; ++pn)
      for (int db = 1; db <= 4; ++db)
        for (int dn = 1; dn <= 4; ++dn) {
          const int q = diviseur_finale(pb, db, pn, dn);
          t[indice_finale(pb, db, pn, dn)] = static_cast<uint8_t>(q == 8 ? 3 : q == 4 ? 2 : 0);
        }
  return t;
}();
static_assert(DECALAGE_FINALE[indice_finale(0, 2, 0, 2)] == 3 && DECALAGE_FINALE[indice_finale(2, 1, 1, 1)] == 2 &&
              DECALAGE_FINALE[indice_finale(3, 1, 0, 1)] == 0);

// s / 2^k rounded towards zero, as the division does.
constexpr int diviser_puissance(int s, int k) { return (s + ((s >> 31) & ((1 << k) - 1))) >> k; }
static_assert(diviser_puissance(-9, 3) == -9 / 8 && diviser_puissance(9, 2) == 9 / 4 && diviser_puissance(-8, 3) == -1 &&
              diviser_puissance(-7, 0) == -7);

// Weight of one tempo unit for the men count m (variant weights in the
// opening and the middle game).
int poids_tempo_actuel(int m) {
  const int8_t* t = parametres.seuil_phase;
  const int phase = m > t[0] ? 0 : m > t[1] ? 1 : m > t[2] ? 2 : 3;
  return parametres.poids_tempo[indice_table(phase)];
}

// The positional part and the total, once material is within reach of the
// window (evaluer_modele). A function of its own: the many leaves that stop
// at material then save no registers for it.
template <bool DETAIL>
[[gnu::noinline]] int16_t evaluer_suite(int camp, int M, DetailEvaluation* d, const Masques* masques) {
  EtatEvaluation& e = etat_evaluation;
  // The piece counts are read again at the end rather than kept across the
  // terms, which would save them on the stack at every call.
  const int m = nb_par_code[PION_BLANC] + nb_par_code[PION_NOIR];
  const int N = m + nb_par_code[DAME_BLANCHE] + nb_par_code[DAME_NOIRE];
  const int T0 = parametres.seuil_phase[0], T2 = parametres.seuil_phase[2];
  const bool impair = (etage & 1) != 0;

  // Runaway men; the table and tempo sums. The pattern terms share one view
  // of the board, their results turned to camp's side here.
  const bool sans_dames = N == m;
  Vue vue, tournee;
  if (masques) {
    // Same layout: the view is the men and the empty squares.
    vue = Vue{masques->blancs & ~masques->dames, masques->noirs & ~masques->dames, masques->vides};
  } else {
    vue = sans_dames ? vue_damier<true>() : vue_damier();
  }
  tournee = sans_dames ? tourner<true>(vue) : tourner(vue);
  const bool blanc_trait = blanc_au_trait(camp, etage);
  const int cote = camp == 1 ? -1 : 1;
  const int v = cote * evaluer_percees_vue(vue, tournee, blanc_trait);
  const int W = poids_tempo_actuel(m);
  int P = 2 * e.somme_cases + e.ecart_tempo * W;
  if constexpr (DETAIL) {
    d->percees = v;
    d->tables = 2 * e.somme_cases;
    d->poids_tempo = W;
    d->tempo = e.ecart_tempo * W;
  }

  // Centre and balance of the own wings.
  const uint8_t* zc = e.zones_camp();
  const uint8_t* za = e.zones_adverse();
  if (N > T2) {
    const int z = 5 * (e.centre_camp() - e.centre_adverse()) + 8 * (std::abs(za[1] - za[2]) - std::abs(zc[1] - zc[2]));
    P += z;
    P = borner(P, 45);
    if constexpr (DETAIL) d->zones_centre = z;
  }
  // Own wings against the enemy men that came in, far wings against their defenders.
  if (N > T0) {
    int a = 0;
    if (zc[1] < za[4]) a += 15 * (zc[1] - za[4]);
    if (zc[2] < za[3]) a += 15 * (zc[2] - za[3]);
    if (zc[4] > za[1]) a += 15 * (zc[4] - za[1]);
    if (zc[3] > za[2]) a += 15 * (zc[3] - za[2]);
    P += a;
    if constexpr (DETAIL) d->ailes = a;
  }
  // The terms so far clamped, then the outposts while more than 14 pieces
  // remain, clamped again.
  P = borner(P, 85);
  if (N > 14) {
    const int o = cote * evaluer_avant_postes_vue(vue, tournee, blanc_trait);
    P += o;
    if constexpr (DETAIL) { d->avant_postes = o; d->avant_postes_appeles = true; }
  }
  P = borner(P, 110);

  // The shot catalogue, only without kings, replaces formations and safety.
  int E = 0;
  if (sans_dames) {
    E = cote * evaluer_motifs_vue(vue, tournee, blanc_trait);
    if constexpr (DETAIL) { d->motifs = E; d->motifs_appeles = true; }
  }
  if (E == 0) {
    if (e.phase_racine < 3) {
      const int f = cote * evaluer_formations_vue(vue, tournee);
      P += f;
      if constexpr (DETAIL) { d->formations = f; d->formations_appelees = true; }
    }
    if (-9 < v && v < 9) {
      const int s = cote * evaluer_securite_vue(vue, tournee);
      P += s;
      if constexpr (DETAIL) { d->securite = s; d->securite_appelee = true; }
    }
  }

  // The piece that just moved can be taken: good for whoever moves next.
  // Codes two apart are a man and an enemy man or a king and an enemy king;
  // an empty square beside a white king (2 - 0) is no attacker.
  if (etage > 2 && Damier[e.case_arrivee] != VIDE) {
    const int s = e.case_arrivee;
    for (int dir = 0; dir < 4; ++dir) {
      if (Damier[VOISINS[dir][s]] != VIDE) continue;
      const uint8_t attaquant = Damier[VOISINS[3 - dir][s]];
      if (attaquant != VIDE && std::abs(Damier[s] - attaquant) == 2) {
        const int t = impair ? -100 : 100;
        P += t;
        if constexpr (DETAIL) d->menace = t;
        break;
      }
    }
  }

  // The positional part clamped, then the terms left out of the clamps: runaway
  // men, the tempo of a man and two kings against a man and a king, the shot
  // catalogue and, in the ending, a bonus for the lines that began with a man
  // move of the root side.
  P = borner(P, 170);
  P += v;
  const int pb = nb_par_code[PION_BLANC], db = nb_par_code[DAME_BLANCHE];
  const int pn = nb_par_code[PION_NOIR], dn = nb_par_code[DAME_NOIRE];
  if (pb == 1 && pn == 1 && ((db == 2 && dn == 1) || (db == 1 && dn == 2))) {
    P += 25 * e.ecart_tempo;
    if constexpr (DETAIL) d->tempo_finale = 25 * e.ecart_tempo;
  }
  P += E;
  if (e.phase_racine == 3) {
    int r = 0;
    if (e.piece_coup_racine == PION_NOIR) r = camp == 1 ? 30 : -30;
    else if (e.piece_coup_racine == PION_BLANC) r = camp == 1 ? -30 : 30;
    P += r;
    if constexpr (DETAIL) d->coup_racine = r;
  }

  // Drawish endings with kings on both sides.
  int S = P + M;
  if constexpr (DETAIL) { d->positionnel = P; d->avant_reduction = S; }
  if (pb + db + pn + dn <= 5 && db >= 1 && dn >= 1 && hors_gain_perte(S)) {
    const int k = DECALAGE_FINALE[indice_finale(pb, db, pn, dn)];
    S = diviser_puissance(S, k);
    if constexpr (DETAIL) d->diviseur = 1 << k;
  }
  if constexpr (DETAIL) d->resultat = static_cast<int16_t>(S);
  return static_cast<int16_t>(S);
}

// masques: the masks of the board, or null to read the board itself.
template <bool DETAIL>
inline int16_t evaluer_modele(int camp, int16_t alpha, int16_t beta, DetailEvaluation* d, const Masques* masques) {
  EtatEvaluation& e = etat_evaluation;
  const int pb = nb_par_code[PION_BLANC], db = nb_par_code[DAME_BLANCHE];
  const int pn = nb_par_code[PION_NOIR], dn = nb_par_code[DAME_NOIRE];
  const int N = pb + db + pn + dn;
  const int8_t* t = parametres.seuil_phase;
  const bool impair = (etage & 1) != 0;

  // Material, with a king worth more as the board empties (a lone king more still).
  static constexpr int16_t VALEUR_DAME[4] = {520, 580, 620, 660};
  e.valeur_dame = VALEUR_DAME[N > t[0] ? 0 : N > t[1] ? 1 : N > t[2] ? 2 : 3] + (30 & -(db + dn == 1));
  int M = static_cast<int16_t>(200 * (pb - pn) + e.valeur_dame * (db - dn));
  if (camp == 1) M = -M;
  if constexpr (DETAIL) { d->valeur_dame = e.valeur_dame; d->materiel = M; }

  // Lazy exit: material alone lies far outside the window.
  if ((impair && M <= alpha - 185) || (!impair && M >= beta + 185)) {
    if constexpr (DETAIL) { d->sortie_paresseuse = true; d->resultat = M; }
    return static_cast<int16_t>(M);
  }
  return evaluer_suite<DETAIL>(camp, M, d, masques);
}

}  // namespace

void preparer_evaluation() {
  EtatEvaluation& e = etat_evaluation;
  const int m = nb_par_code[PION_BLANC] + nb_par_code[PION_NOIR];
  const int8_t* t = parametres.seuil_phase;
  e.phase_racine = static_cast<int8_t>(m > t[0] ? 0 : m > t[1] ? 1 : m > t[2] ? 2 : 3);
  // The flags of the previous root choose this search's table.
  std::memcpy(e.table_pions, parametres.tables_pions[indice_table(e.phase_racine)], sizeof e.table_pions);
  if (e.phase_racine < 2) {
    e.variante1 = e.variante2 = 0;
    e.variante1 = conditions_variante(parametres.cases_blanches_v1, parametres.cases_noires_v1) > 8;
    if (!e.variante1)
      e.variante2 = conditions_variante(parametres.cases_blanches_v2, parametres.cases_noires_v2) > 8;
  }
}

void preparer_table_dames(int camp) {
  EtatEvaluation& e = etat_evaluation;
  const int pb = nb_par_code[PION_BLANC], db = nb_par_code[DAME_BLANCHE];
  const int pn = nb_par_code[PION_NOIR], dn = nb_par_code[DAME_NOIRE];
  const int dames_camp = camp == 1 ? dn : db, dames_autre = camp == 1 ? db : dn;
  if (pb < 5 && pn < 5 && dames_camp == 1 && dames_autre > 2) {
    std::copy(table_dame_seule.begin(), table_dame_seule.end(), e.table_dames);
  } else {
    std::fill(std::begin(e.table_dames), std::end(e.table_dames), uint8_t{1});
    e.table_dames[1] = e.table_dames[6] = e.table_dames[45] = e.table_dames[50] = 0;
    if (pb == 0 && pn == 0 && ((db == 4 && dn == 1) || (db == 1 && dn == 4))) {
      e.table_dames[1] = e.table_dames[6] = 40;
      e.table_dames[12] = e.table_dames[17] = 10;
    }
  }
}

int32_t calculer_somme_cases(int camp) {
  EtatEvaluation& e = etat_evaluation;
  preparer_table_dames(camp);
  int32_t somme = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = Damier[s];
    if (c < PION_BLANC || c > DAME_NOIRE) continue;
    const int valeur = est_dame(c) ? e.table_dames[s] : e.table_pions[case_vue(s, c)];
    somme += (c >= PION_NOIR) == (camp == 1) ? valeur : -valeur;
  }
  return somme;
}

int32_t calculer_tempo(int camp) {
  int32_t t = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = Damier[s];
    if (c != PION_BLANC && c != PION_NOIR) continue;
    const int r = table_rang[case_vue(s, c)];
    t += (c == PION_NOIR) == (camp == 1) ? r : -r;
  }
  return t;
}

void calculer_zones(int camp) {
  EtatEvaluation& e = etat_evaluation;
  std::memset(e.comptes, 0, sizeof e.comptes);
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = Damier[s];
    if (c != PION_BLANC && c != PION_NOIR) continue;
    const int v = case_vue(s, c);
    const bool du_camp = (c == PION_NOIR) == (camp == 1);
    ++e.comptes[(du_camp ? COMPTE_ZONES_CAMP : COMPTE_ZONES_ADVERSE) + table_zone[v]];
    e.comptes[du_camp ? COMPTE_CENTRE_CAMP : COMPTE_CENTRE_ADVERSE] += table_centre[v];
  }
}

int16_t evaluer(int camp, int16_t alpha, int16_t beta) {
  return evaluer_modele<false>(camp, alpha, beta, nullptr, nullptr);
}

int16_t evaluer(int camp, int16_t alpha, int16_t beta, const Masques& m) {
  return evaluer_modele<false>(camp, alpha, beta, nullptr, &m);
}

int16_t evaluer_detail(int camp, int16_t alpha, int16_t beta, DetailEvaluation& d) {
  d = DetailEvaluation{};
  return evaluer_modele<true>(camp, alpha, beta, &d, nullptr);
}

int16_t evaluer_position(int camp) {
  EtatEvaluation& e = etat_evaluation;
  etage = 2;
  e.somme_cases = calculer_somme_cases(camp);
  e.ecart_tempo = calculer_tempo(camp);
  calculer_zones(camp);
  return evaluer(camp, -BORNE_SCORE, BORNE_SCORE);
}
