#include "engine/analyse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/etat_global.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "engine/scores.h"

namespace {

// The report's formats by language: the analysis window's line and the main
// window's list line, white then black. Windows-1252.
struct Formats {
  const char* rapport[2];
  const char* liste[2];
};

const Formats FRANCAIS = {
    {"%2d Blanc: jou\xe9 : %s-%s; score : %2d; meilleur : %s-%s; score : %2d",
     "%2d Noir : jou\xe9 : %s-%s; score : %2d; meilleur : %s-%s; score : %2d"},
    {"%2d Blancs: %s-%s; score: %2d ; meilleur: %s-%s; score: %2d",
     "%2d Noirs : %s-%s; score: %2d ; meilleur: %s-%s; score: %2d"}};
const Formats PORTUGAIS = {
    {"%2d Brancas: jogou : %s-%s; valor : %2d; melhor : %s-%s; valor : %2d",
     "%2d Pretas : jogou : %s-%s; valor : %2d; melhor : %s-%s; valor : %2d"},
    {"%2d Brancas: %s-%s; valor : %2d; melhor : %s-%s; valor : %2d",
     "%2d Pretas : %s-%s; valor : %2d; melhor : %s-%s; valor : %2d"}};
const Formats ESPAGNOL = {
    {"%2d Blancas: jogou : %s-%s; Puntuaci\xf3n : %2d; melhor : %s-%s; valor : %2d",
     "%2d Negras : jogou : %s-%s; Puntuaci\xf3n : %2d; melhor : %s-%s; valor : %2d"},
    {"%2d Blancas: %s-%s; Puntuaci\xf3n : %2d; melhor : %s-%s; valor : %2d",
     "%2d Negras : %s-%s; Puntuaci\xf3n : %2d; melhor : %s-%s; valor : %2d"}};
const Formats ANGLAIS = {
    {"%2d White : played : %s-%s; score : %2d; best : %s-%s; score : %2d",
     "%2d Black : played : %s-%s; score : %2d; best : %s-%s; score : %2d"},
    {"%2d White : %s-%s; score : %2d ; best : %s-%s; score : %2d",
     "%2d Black : %s-%s; score : %2d ; best : %s-%s; score : %2d"}};

const Formats& formats() {
  switch (langue) {
    case 0: return FRANCAIS;
    case 3: return PORTUGAIS;
    case 4: return ESPAGNOL;
    default: return ANGLAIS;
  }
}

const char* texte_case(int s) { return TEXTE_CASE[s >= 0 && s <= 50 ? s : 0]; }

std::string formater(const char* format, int numero, int de, int vers, int joue, int bd, int bv, int meilleur) {
  char t[256];
  std::snprintf(t, sizeof t, format, numero, texte_case(de), texte_case(vers), joue, texte_case(bd), texte_case(bv),
                meilleur);
  return t;
}

// The game's move from entry n, or (0, 0) at the end of the record.
void coup_suivant(int n, int& de, int& vers) {
  de = vers = 0;
  if (n < 0 || n >= nb_demi_coups || n + 1 >= NB_ENTREES_PARTIE) return;
  de = Partie[n + 1].de;
  vers = Partie[n + 1].vers;
  if (de > 50 || vers > 50) de = vers = 0;
}

void poser_entree(int n) {
  Damier[0] = BORD;
  std::memcpy(Damier + 1, Partie[n].damier + 1, 50);
  compter_pieces();
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
}

}  // namespace

void entete_analyse(std::string& legende, std::string& consigne) {
  switch (langue) {
    case 0:
      consigne = "(ne pas prendre en compte le dernier coup et les premiers). Attendre quelques secondes - Analyse en cours";
      legende = "+100 gagne un pion ; -100 perd un pion ; * en d\xe9" "but de ligne indique qu'il y avait un bien meilleur coup";
      break;
    case 3:
      consigne = "(nao considerar a primeira nem a ultima linha). Espere alguns segundos- Analisando";
      legende = "+100 ganha uma pe\xe7" "a ; -100 perde uma pe\xe7" "a ; * no come\xe7" "o significa que existia um lance melhor";
      break;
    default:
      consigne = "(don't consider the last and the first moves). Wait a few second - Analysing";
      legende = "+100 wins a man ; -100 loses a man ; * at the begining means that there was a very better move";
      break;
  }
}

LigneAnalyse ligne_analyse(int n, int de, int vers, int g, int s, int meilleur_de, int meilleur_vers) {
  LigneAnalyse l;
  l.demi_coup = n;
  l.joue_de = de;
  l.joue_vers = vers;
  l.meilleur_de = meilleur_de;
  l.meilleur_vers = meilleur_vers;
  l.score = s;
  l.valeur_jouee = -g / 2;
  l.valeur_meilleure = s / 2;
  const int camp = n % 2;
  const Formats& f = formats();
  l.rapport = formater(f.rapport[camp], n / 2 + 1, de, vers, l.valeur_jouee, meilleur_de, meilleur_vers, l.valeur_meilleure);
  l.liste = formater(f.liste[camp], n / 2 + 1, de, vers, l.valeur_jouee, meilleur_de, meilleur_vers, l.valeur_meilleure);
  // Worse than the best by more than half a man, no forced win on either side.
  l.marque = std::abs(s + g) > 100 && std::abs(s - g) < 60000;
  if (l.marque) {
    char t[64];
    const Coup& r1 = Variante[1][2];
    const Coup& r2 = Variante[1][3];
    // A line shorter than three moves ends on an entry without a from square.
    const bool v1 = r1.de != 0, v2 = v1 && r2.de != 0;
    std::snprintf(t, sizeof t, " ->( %s-%s %s-%s ....)", texte_case(r1.de), texte_case(v1 ? r1.vers : 0),
                  texte_case(v2 ? r2.de : 0), texte_case(v2 ? r2.vers : 0));
    l.rapport = "*" + l.rapport + t;
    l.liste = "*" + l.liste + t;
  }
  return l;
}

int camp_entree(int n) {
  int de, vers;
  coup_suivant(n, de, vers);
  if (de != 0) return est_noir(Partie[n].damier[de]) ? 1 : 0;
  // The end of the game: the side that did not make the last move.
  const int fin = n >= 1 && n < NB_ENTREES_PARTIE ? Partie[n].vers : 0;
  if (fin < 1 || fin > 50 || Partie[n].damier[fin] == VIDE) return trait;
  return est_noir(Partie[n].damier[fin]) ? 0 : 1;
}

int analyser_partie(SuiviAnalyse& suivi) {
  if (demi_coup == 0) return 0;
  if (demi_coup > nb_demi_coups) nb_demi_coups = demi_coup;
  poser_entree(demi_coup);
  // A game ended by taking the last piece: its last position says nothing,
  // the capture itself is analysed from the position before.
  const bool blancs_vides = nb_par_code[PION_BLANC] + nb_par_code[DAME_BLANCHE] == 0;
  if (blancs_vides || nb_par_code[PION_NOIR] + nb_par_code[DAME_NOIRE] == 0) {
    trait = static_cast<uint8_t>(1 - trait);
    score_recherche = static_cast<int16_t>(blancs_vides == (trait == 0) ? BORNE_SCORE : -BORNE_SCORE);
    --demi_coup;
    poser_entree(demi_coup);
    suivi.position();
  }

  mode_analyse = 1;
  int k = demi_coup;
  dernier_coup_analyse = k;
  trait_analyse = static_cast<uint8_t>(camp_entree(k));
  std::string legende, consigne;
  entete_analyse(legende, consigne);
  suivi.entete(legende, consigne);
  trait = trait_analyse;
  pendule_blanc = pendule_noir = 0;
  reflechir(trait);
  // A dropped search (a handler that changes the game, or closing) ends the
  // analysis, and gives no line.
  if (abandon_recherche) mode_analyse = 0;
  abandon_recherche = 0;

  int analysees = 0;
  while (k >= 0 && mode_analyse) {
    pendule_blanc = pendule_noir = 0;
    suivi.avant_recherche();
    if (!mode_analyse) break;
    trait = static_cast<uint8_t>(camp_entree(demi_coup));
    premier_analyse = k;
    int g = score_recherche;
    poser_entree(demi_coup);
    const int b = reflechir(trait);
    int s = score_recherche;
    if (abandon_recherche) {
      abandon_recherche = 0;
      break;
    }
    // No move: the position is lost for its side to move.
    if (b == AUCUN_COUP) s = perte_en(1);
    if (s == SCORE_COUP_UNIQUE) s = -g;  // a single legal move keeps the played move's value
    if (k == dernier_coup_analyse) g = 0;
    // The next position's "score after the game's move", and the game move's
    // score in the next search, are this score, never the single-move marker.
    score_recherche = static_cast<int16_t>(s);

    int de, vers;
    coup_suivant(demi_coup, de, vers);
    int bd = de, bv = vers;
    if (b != COUP_UNIQUE && b < nb_coups[1] && liste(1)[b].de != 0 && liste(1)[b].vers != 0) {
      bd = liste(1)[b].de;
      bv = liste(1)[b].vers;
    }
    if (bd == de && bv == vers) g = -s;
    if (de != 0) suivi.ligne(ligne_analyse(demi_coup, de, vers, g, s, bd, bv));
    scores_analyse[demi_coup] = static_cast<int16_t>(s);
    ++analysees;

    --k;
    if (demi_coup > 0) --demi_coup;
    poser_entree(demi_coup);
    suivi.position();
  }
  mode_analyse = 0;
  poser_entree(demi_coup);
  suivi.position();
  return analysees;
}
