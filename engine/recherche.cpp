#include "engine/recherche.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/apprises.h"
#include "engine/finales.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/jouer.h"
#include "evaluation/evaluation.h"

namespace {

// The table slot of the position just reached, fetched while the node starts.
inline void anticiper_table() {
  if (nb_entrees_table != 0) __builtin_prefetch(&TableHachage[cle1 % nb_entrees_table]);
}

int16_t evaluer_noeud(int alpha, int beta) {
  return evaluer(camp_racine, static_cast<int16_t>(alpha), static_cast<int16_t>(beta));
}

// The endgame knowledge of a node: a verdict, or false to search on.
bool connaissance_finale(int p, int16_t& score) {
  const int n = pieces_sur_damier();
  if (n < 5) {
    if (bases_chargees == 0) {
      bases_chargees = 1;
      charger_bases();
    }
    if (sonder_finales(p, score)) return true;
  }
  if (p > 2 && n > 3) {
    const bool blanc_a_dame = nb_par_code[DAME_BLANCHE] > 0, noir_a_dame = nb_par_code[DAME_NOIRE] > 0;
    if (blanc_a_dame && !noir_a_dame && nb_par_code[PION_NOIR] < 7 && dame_contre_pions(nb_par_code[PION_NOIR], 0) == DAMES_GAGNENT) {
      score = camp_racine == 0 ? SCORE_DAMES_CONTRE_PIONS : -SCORE_DAMES_CONTRE_PIONS;
      return true;
    }
    if (noir_a_dame && !blanc_a_dame && nb_par_code[PION_BLANC] < 7 && dame_contre_pions(nb_par_code[PION_BLANC], 1) == -DAMES_GAGNENT) {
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

bool table_utilisable_max(int p) { return p > 3 && p - decalage_table < 16; }
bool table_utilisable_min(int p) { return p > 2 && p - decalage_table < 15; }

bool avance_pion(const Coup& c, int camp) {
  if (etat_evaluation.phase_racine == 0) return false;
  const uint8_t b = Damier[c.de];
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
  std::memcpy(&Variante[p][p], &coup, 4);
  int j = p + 1;
  for (; j <= MAX_ETAGES && Variante[p + 1][j].de != 0; ++j) Variante[p][j] = Variante[p + 1][j];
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

int16_t chercher_max(int16_t alpha_, int16_t beta_, int p) {
  int alpha = alpha_, beta = beta_;
  int meilleur = -BORNE_SCORE;
  const int alpha_entree = alpha;
  uint8_t meilleur_de = 0, meilleur_vers = 0;

  ++noeuds;
  if (++noeuds_controle > 5000) {
    noeuds_controle = 0;
    if (!reflexion_adverse) {
      controle_recherche();
      mettre_pendule(temps_ecoule);
    }
    fenetre().traiter_messages();
  }

  int16_t verdict;
  if (p >= 2 && connaissance_finale(p, verdict)) return verdict;

  if (table_utilisable_max(p)) {
    coup_hachage = {0, 0};
    if (const EntreeHachage* e = sonder_table(p)) {
      const int s = camp_racine, t = e->type, v = e->score;
      if (t == s + DECISIF_MAX || t == s + EXACTE_MAX) return e->score;
      if (t == 1 - s + DECISIF_MIN || t == 1 - s + EXACTE_MIN) return static_cast<int16_t>(-v);
      if (t == s + MINORANT_MAX) {
        if (v >= beta) return e->score;
        coup_hachage = {e->de, e->vers};
        alpha = v;
      } else if (t == 1 - s + MAJORANT_MIN) {
        if (-v >= beta) return static_cast<int16_t>(-v);
        coup_hachage = {e->de, e->vers};
        alpha = -v;
      } else if (t == 1 - s + MINORANT_MIN) {
        if (-v <= alpha) return static_cast<int16_t>(-v);
        coup_hachage = {e->de, e->vers};
        beta = -v;
      } else if (t == s + MAJORANT_MAX) {
        if (v <= alpha) return e->score;
        coup_hachage = {e->de, e->vers};
        beta = v;
      }
    }
  }

  if (p > 1 && position_apprise(camp_racine, verdict)) return verdict;
  if (p > 32) return evaluer_noeud(alpha, beta);

  etage = static_cast<int8_t>(p);
  const int n = generer_coups(camp_racine);
  Coup* const l = liste(p);
  if (p == 1)
    for (int i = 0; i < n; ++i) {
      racine_depart[i] = l[i].de;
      racine_arrivee[i] = l[i].vers;
      racine_score[i] = static_cast<int16_t>(alpha > -SEUIL_DECISIF ? alpha - 500 : -BORNE_SCORE);
    }
  if (max_prises == 0 && p - prises_chemin[p] - ajustement_racine - prolongation > profondeur) return evaluer_noeud(alpha, beta);
  if (n == 0) return perte_en(p);

  const uint8_t prises_noeud = max_prises;
  prises_chemin[p + 1] = static_cast<uint8_t>(prises_chemin[p] + (prises_noeud > 0 ? 1 : 0));
  EtatNoeud sauve;
  sauver_noeud(sauve);
  const int32_t avance_sauvee = avance_adverse;
  int s = 0;

  for (int i = 0; i < n; ++i) {
    if (p == 1 && !arret_recherche) {
      const int montre = i == 0 ? score_recherche : s;
      fenetre().ligne_racine(i, texte_coup_racine(l[i], prises_noeud > 0, montre) + " ?<---");
      const int d = l[i].score;
      if (-BORNE_SCORE < d && d < BORNE_SCORE && -BORNE_SCORE <= meilleur && meilleur <= BORNE_SCORE) {
        ajustement_racine = d < meilleur - 200 ? -1 : 0;
        if (meilleur > eval_racine + 150 && meilleur > score_recherche + 150 && meilleur > 200) ajustement_racine = -2;
      }
    }
    etage = static_cast<int8_t>(p);
    if (arret_recherche) return abandon_recherche ? 0 : evaluer_noeud(alpha, beta);
    if (p == 1) etat_evaluation.piece_coup_racine = Damier[l[i].de];
    if (i > 70) return evaluer_noeud(alpha, beta);
    coups_calmes = prises_noeud > 0 ? 0 : static_cast<uint8_t>(coups_calmes + 1);
    prolongation = prolongation == 2 ? 1 : 0;
    const int avance = avance_pion(l[i], camp_racine) ? 1 : 0;
    avance_camp = avance;
    const Coup coup = l[i];
    jouer_coup(i);
    anticiper_table();

    if (pieces_sur_damier() > 10 && coups_calmes > 1 && bilan_materiel < 0) {
      const int h = p - prises_chemin[p + 1] - ajustement_racine - avance - prolongation;
      bool elaguer;
      if (!avance_camp && !avance_adverse && coups_calmes > profondeur / 2) elaguer = true;
      else if (h <= profondeur - 4) elaguer = false;
      else if (bilan_materiel <= -4) return evaluer_noeud(alpha, beta);
      else if (bilan_materiel == -3) elaguer = true;
      else if (bilan_materiel == -2) elaguer = h > profondeur - 2;
      else elaguer = h > profondeur - 1;
      if (elaguer) {
        const int e = evaluer_noeud(alpha, beta);
        if (i == n - 1) return static_cast<int16_t>(e > meilleur ? e : meilleur);
        if (e > meilleur) meilleur = e;
        restaurer_noeud(sauve);
        avance_adverse = avance_sauvee;
        continue;
      }
    }

    if (pieces_du_camp(camp_adverse) == 0) {
      if (p == 1) noter_variante(coup, 1);
      return gain_en(p);
    }
    if (mode_analyse && p == 1 && demi_coup < dernier_coup_analyse && demi_coup + 1 < NB_ENTREES_PARTIE &&
        coup.de == Partie[demi_coup + 1].de && coup.vers == Partie[demi_coup + 1].vers) {
      s = score_coup_partie;
    } else if (i == 0) {
      s = chercher_min(static_cast<int16_t>(alpha), static_cast<int16_t>(beta), p + 1);
    } else {
      s = chercher_min(static_cast<int16_t>(alpha), static_cast<int16_t>(alpha + 1), p + 1);
      if (alpha < s && s < beta && hors_gain_perte(s))
        s = chercher_min(static_cast<int16_t>(s - 1), static_cast<int16_t>(beta), p + 1);
    }
    suivre_variante = 0;
    if (p == 1) {
      if (-SEUIL_DECISIF < s && s < SEUIL_DECISIF && repetition_racine(coup)) s = 0;
      racine_score[i] = static_cast<int16_t>(s > meilleur ? s + 2 * i + 200 : s < meilleur ? s - 300 : s - 200);
    }
    restaurer_noeud(sauve);
    avance_adverse = avance_sauvee;

    if (s > meilleur && !arret_recherche) {
      meilleur = s;
      meilleur_de = coup.de;
      meilleur_vers = coup.vers;
      noter_variante(coup, p);
      if (p == 1) {
        meilleur_racine = meilleur_iteration = static_cast<uint8_t>(i);
        Variante[1][1].de = coup.de;
        Variante[1][1].vers = coup.vers;
        if (prises_noeud > 0) std::memcpy(&Variante[1][1].nb_prises, &coup.nb_prises, prises_noeud);
      }
    }
    if (p == 1 && !arret_recherche) {
      if (!reflexion_adverse) {
        const bool dernier = i == n - 1;
        if (dernier) ++profondeur;
        afficher_recherche(static_cast<int16_t>(meilleur));
        if (dernier) --profondeur;
      }
      fenetre().ligne_racine(i, texte_coup_racine(coup, prises_noeud > 0, s));
    }
    if (s > alpha) {
      if (p == 1) meilleur_racine = static_cast<uint8_t>(i);
      if (s >= beta && !arret_recherche && s > -SEUIL_DECISIF) {
        if (n > 1 && prises_noeud == 0) noter_tueur(coup, static_cast<int16_t>(s), p);
        if (p == 1) max_prises = prises_noeud;
        else if (table_utilisable_max(p))
          stocker_table(static_cast<int16_t>(s), p, static_cast<uint8_t>(camp_racine + (est_gain(s) ? DECISIF_MAX : MINORANT_MAX)),
                        meilleur_de, meilleur_vers);
        return static_cast<int16_t>(s);
      }
      alpha = s;
      if (n > 1) noter_refutation(coup, static_cast<int16_t>(alpha), p);
    }
    Variante[p + 1][p + 1].de = 0;
  }

  if (p == 1) max_prises = prises_noeud;
  if (table_utilisable_max(p) && !arret_recherche && p - prises_chemin[p] - ajustement_racine < profondeur) {
    const int16_t m = static_cast<int16_t>(meilleur);
    if (meilleur > alpha_entree) {
      stocker_table(m, p, static_cast<uint8_t>(camp_racine + (est_gain(meilleur) ? DECISIF_MAX : EXACTE_MAX)), meilleur_de, meilleur_vers);
    } else {
      if (est_perte(meilleur)) stocker_table(m, p, static_cast<uint8_t>(camp_racine + DECISIF_MAX), meilleur_de, meilleur_vers);
      stocker_table(m, p, static_cast<uint8_t>(camp_racine + MAJORANT_MAX), meilleur_de, meilleur_vers);
    }
  }
  return static_cast<int16_t>(meilleur);
}

int16_t chercher_min(int16_t alpha_, int16_t beta_, int p) {
  int alpha = alpha_, beta = beta_;
  int meilleur = BORNE_SCORE;
  const int beta_entree = beta;
  uint8_t meilleur_de = 0, meilleur_vers = 0;

  ++noeuds;

  int16_t verdict;
  if (connaissance_finale(p, verdict)) return verdict;

  if (table_utilisable_min(p)) {
    coup_hachage = {0, 0};
    if (const EntreeHachage* e = sonder_table(p)) {
      const int s = camp_racine, t = e->type, v = e->score;
      if (t == s + DECISIF_MIN || t == s + EXACTE_MIN) return e->score;
      if (t == 1 - s + DECISIF_MAX || t == 1 - s + EXACTE_MAX) return static_cast<int16_t>(-v);
      if (t == s + MAJORANT_MIN) {
        if (v <= alpha) return e->score;
        coup_hachage = {e->de, e->vers};
        beta = v;
      } else if (t == 1 - s + MINORANT_MAX) {
        if (-v <= alpha) return static_cast<int16_t>(-v);
        coup_hachage = {e->de, e->vers};
        beta = -v;
      } else if (t == s + MINORANT_MIN) {
        if (v >= beta) return e->score;
        coup_hachage = {e->de, e->vers};
        alpha = v;
      } else if (t == 1 - s + MAJORANT_MAX) {
        if (-v >= beta) return static_cast<int16_t>(-v);
        coup_hachage = {e->de, e->vers};
        alpha = -v;
      }
    }
  }

  if (position_apprise(camp_adverse, verdict)) return static_cast<int16_t>(-verdict);
  if (p > 32) return evaluer_noeud(alpha, beta);

  etage = static_cast<int8_t>(p);
  const int n = generer_coups(camp_adverse);
  Coup* const l = liste(p);
  if (max_prises == 0 && p - prises_chemin[p] - ajustement_racine - prolongation > profondeur) return evaluer_noeud(alpha, beta);
  if (n == 0) return gain_en(p);

  const uint8_t prises_noeud = max_prises;
  prises_chemin[p + 1] = static_cast<uint8_t>(prises_chemin[p] + (prises_noeud > 0 ? 1 : 0));
  EtatNoeud sauve;
  sauver_noeud(sauve);
  const int32_t avance_sauvee = avance_camp;
  int s = 0;

  for (int i = 0; i < n; ++i) {
    etage = static_cast<int8_t>(p);
    if (arret_recherche) return abandon_recherche ? 0 : evaluer_noeud(alpha, beta);
    if (i > 70) return evaluer_noeud(alpha, beta);
    coups_calmes = prises_noeud > 0 ? 0 : static_cast<uint8_t>(coups_calmes + 1);
    prolongation = prolongation == 2 ? 1 : 0;
    const int avance = avance_pion(l[i], camp_adverse) ? 1 : 0;
    avance_adverse = avance;
    const Coup coup = l[i];
    jouer_coup(i);
    anticiper_table();

    if (pieces_sur_damier() > 10 && coups_calmes > 1 && bilan_materiel > 0) {
      const int h = p - prises_chemin[p + 1] - ajustement_racine - avance - prolongation;
      bool elaguer;
      if (!avance_camp && !avance_adverse && coups_calmes > profondeur / 2) elaguer = true;
      else if (h <= profondeur - 4) elaguer = false;
      else if (bilan_materiel >= 4) return evaluer_noeud(alpha, beta);
      else if (bilan_materiel == 3) elaguer = true;
      else if (bilan_materiel == 2) elaguer = h > profondeur - 2;
      else elaguer = h > profondeur - 1;
      if (elaguer) {
        const int e = evaluer_noeud(alpha, beta);
        if (i == n - 1) return static_cast<int16_t>(e < meilleur ? e : meilleur);
        if (e < meilleur) meilleur = e;
        restaurer_noeud(sauve);
        avance_camp = avance_sauvee;
        continue;
      }
    }

    if (pieces_du_camp(camp_racine) == 0) return perte_en(p);
    if (i == 0) {
      s = chercher_max(static_cast<int16_t>(alpha), static_cast<int16_t>(beta), p + 1);
    } else {
      s = chercher_max(static_cast<int16_t>(beta - 1), static_cast<int16_t>(beta), p + 1);
      if (alpha < s && s < beta && hors_gain_perte(s))
        s = chercher_max(static_cast<int16_t>(alpha), static_cast<int16_t>(s + 1), p + 1);
    }
    suivre_variante = 0;
    restaurer_noeud(sauve);
    avance_camp = avance_sauvee;

    if (s < meilleur) {
      meilleur = s;
      meilleur_de = coup.de;
      meilleur_vers = coup.vers;
      noter_variante(coup, p);
    }
    if (s < beta) {
      if (s <= alpha && s < SEUIL_DECISIF && !arret_recherche) {
        if (n > 1 && prises_noeud == 0) noter_tueur(coup, static_cast<int16_t>(s), p);
        if (p > 3 && p - decalage_table < 15)
          stocker_table(static_cast<int16_t>(s), p, static_cast<uint8_t>(camp_racine + (est_perte(s) ? DECISIF_MIN : MAJORANT_MIN)),
                        meilleur_de, meilleur_vers);
        return static_cast<int16_t>(s);
      }
      beta = s;
      if (n > 1) noter_refutation(coup, static_cast<int16_t>(s), p);
    }
    Variante[p + 1][p + 1].de = 0;
  }

  if (table_utilisable_min(p) && !arret_recherche && p - prises_chemin[p] - ajustement_racine < profondeur) {
    const int16_t m = static_cast<int16_t>(meilleur);
    if (meilleur < beta_entree) {
      stocker_table(m, p, static_cast<uint8_t>(camp_racine + (est_perte(meilleur) ? DECISIF_MIN : EXACTE_MIN)), meilleur_de, meilleur_vers);
    } else {
      if (est_gain(meilleur)) stocker_table(m, p, static_cast<uint8_t>(camp_racine + DECISIF_MIN), meilleur_de, meilleur_vers);
      stocker_table(m, p, static_cast<uint8_t>(camp_racine + MINORANT_MIN), meilleur_de, meilleur_vers);
    }
  }
  return static_cast<int16_t>(meilleur);
}
