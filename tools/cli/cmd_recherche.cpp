// search, bench and play: the engine choosing moves.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "commandes.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/jouer.h"
#include "engine/profil.h"
#include "engine/recherche.h"

namespace {

using horloge = std::chrono::steady_clock;

// Prints the engine's output lines as the window would show them, and stops
// the search after a number of milliseconds.
class FenetreConsole : public InterfaceFenetre {
 public:
  // When false, imprimer still saves and clears the kept displays but prints nothing.
  bool afficher = true;
  long limite_ms = 0;  // 0: no limit
  horloge::time_point debut = horloge::now();
  std::vector<std::string> lignes;

  // The last display of each depth, kept to be printed once the search ends.
  std::map<int, std::string> blocs;

  // A new display is starting, so the one being built is saved first; without garder only the last
  // display of the search would survive.
  void vider_calcul() override {
    garder();
    lignes.clear();
  }
  void ajouter_ligne_calcul(const std::string& l) override { lignes.push_back(l); }
  // A block is keyed by the integer after the first ':' of its first line, so a later display of a
  // depth replaces an earlier one. With no ':', npos + 1 wraps to 0 and atoi reads from the start.
  void garder() {
    if (lignes.empty()) return;
    std::string bloc;
    for (const auto& x : lignes) bloc += (bloc.empty() ? "" : " | ") + x;
    blocs[std::atoi(lignes[0].c_str() + lignes[0].find(':') + 1)] = bloc;
  }
  // The map prints blocks in increasing depth; both containers are emptied so the window can serve
  // another search.
  void imprimer() {
    garder();
    if (afficher)
      for (const auto& [p, bloc] : blocs) std::printf("%s\n", bloc.c_str());
    blocs.clear();
    lignes.clear();
  }
  // A limit of 0 never stops the search. Otherwise arret_recherche is raised once limite_ms
  // milliseconds have passed since debut, checked only when the search calls this.
  void traiter_messages() override {
    if (limite_ms > 0 && std::chrono::duration_cast<std::chrono::milliseconds>(horloge::now() - debut).count() >= limite_ms)
      arret_recherche = 1;
  }
};

// Set after the first preparation, so search, play and bench initialise the engine and warn about
// its parameters once per process.
bool moteur_pret = false;
void preparer_moteur() {
  if (!moteur_pret) {
    initialiser_moteur();
    avertir_parametres(chemin_parametres_defaut());
  }
  moteur_pret = true;
}


struct Reglage {
  long profondeur = 0;   // fixed depth, 0: by time
  double secondes = 0;   // time per move, 0: by level
  long niveau = 0, niveau_max = 0;
  bool livres = false;
};

// Each option is taken out of args as it is read, so what remains is the position.
bool lire_reglage(Arguments& args, Reglage& r) {
  std::string v;
  if (prendre_valeur(args, "--depth", v) && !lire_entier(v, 1, 30, r.profondeur)) return !erreur_usage("--depth takes 1 to 30");
  if (prendre_valeur(args, "--time", v)) {
    char* fin = nullptr;
    // The whole text must be a number: "1.5" is 1.5 s, "1.5s" is refused, and !(r.secondes > 0)
    // also refuses NaN.
    r.secondes = std::strtod(v.c_str(), &fin);
    if (*fin != '\0' || !(r.secondes > 0) || r.secondes > 86400) return !erreur_usage("--time takes a number of seconds");
  }
  if (prendre_valeur(args, "--level", v) && !lire_entier(v, 1, 320000, r.niveau)) return !erreur_usage("--level takes seconds");
  if (prendre_valeur(args, "--level-max", v) && !lire_entier(v, 1, 320000, r.niveau_max))
    return !erreur_usage("--level-max takes seconds");
  r.livres = prendre_drapeau(args, "--book");
  // Depth 8 is used only when no limit is chosen; --level-max alone leaves niveau 0 and so still
  // gets depth 8.
  if (r.profondeur == 0 && r.secondes == 0 && r.niveau == 0) r.profondeur = 8;
  return true;
}

// Called before every search, including each move of play, so the time limit and the stop flags
// restart each time.
void appliquer(const Reglage& r, FenetreConsole& f) {
  bibliotheques_actives = r.livres ? 1 : 0;
  // Without a fixed depth the cap is 30, the largest --depth accepts.
  profondeur_limite = r.profondeur > 0 ? static_cast<int32_t>(r.profondeur) : 30;
  if (r.niveau > 0) {
    temps_niveau = static_cast<int32_t>(r.niveau);
    // With no --level-max the maximum is the level plus 18: --level 60 gives 60 and 78.
    temps_niveau_max = static_cast<int32_t>(r.niveau_max > 0 ? r.niveau_max : r.niveau + 18);
  } else {
    temps_niveau = TEMPS_ILLIMITE;  // the command line's own limits below
    temps_niveau_max = TEMPS_ILLIMITE;
  }
  // 2.5 seconds gives 2500 ms; 0 seconds gives 0, no limit from the window.
  f.limite_ms = static_cast<long>(r.secondes * 1000);
  f.debut = horloge::now();
  arret_recherche = abandon_recherche = 0;
}

// Runs the driver; the chosen move (copied), or false when there is none.
bool choisir(Coup& coup, int& code) {
  code = reflechir(trait);
  if (code == AUCUN_COUP) return false;
  // Any code other than AUCUN_COUP and COUP_UNIQUE is used as the index of the chosen move in
  // liste(1); COUP_UNIQUE reads entry 0.
  coup = liste(1)[code == COUP_UNIQUE ? 0 : code];
  return true;
}

std::string notation(const Coup& c) { return texte_coup(c.de, c.vers, c.nb_prises > 0); }

int cmd_search(const Arguments& arguments) {
  Arguments args = arguments;
  Reglage r;
  if (!lire_reglage(args, r)) return 2;
  if (args.size() > 1) return erreur_usage("search takes one position");
  Position p;
  if (!lire_position_argument(args, 0, p)) return 2;
  preparer_moteur();
  FenetreConsole f;
  installer_fenetre(&f);
  partie_depuis_position(p);
  appliquer(r, f);
  const auto debut = horloge::now();
  Coup c;
  int code;
  const bool trouve = choisir(c, code);
  const double s = std::chrono::duration<double>(horloge::now() - debut).count();
  f.imprimer();
  installer_fenetre(nullptr);
  if (!trouve) {
    std::printf("no move\nnone\n");
    return 0;
  }
  std::printf("nodes %u\nseconds %.3f\n", noeuds, s);
  // score_recherche is halved into the hundredths the help text names, so 150 prints as 75. A
  // COUP_UNIQUE move prints 0 without reading it.
  std::printf("%s %d\n", notation(c).c_str(), code == COUP_UNIQUE ? 0 : score_recherche / 2);
  return 0;
}

int cmd_play(const Arguments& arguments) {
  Arguments args = arguments;
  Reglage r;
  std::string v;
  // Without --moves the count allows 300 half-moves. The loop also stops when demi_coup reaches
  // NB_ENTREES_PARTIE - 1.
  long coups_max = 300;
  if (prendre_valeur(args, "--moves", v) && !lire_entier(v, 1, 254, coups_max)) return erreur_usage("--moves takes 1 to 254");
  if (!lire_reglage(args, r)) return 2;
  if (args.size() > 1) return erreur_usage("play takes one position");
  Position p;
  if (!lire_position_argument(args, 0, p)) return 2;
  preparer_moteur();
  FenetreConsole f;
  f.afficher = false;
  installer_fenetre(&f);
  partie_depuis_position(p);
  std::string partie, resultat = "*";
  for (long k = 0; k < coups_max && demi_coup < NB_ENTREES_PARTIE - 1; ++k) {
    appliquer(r, f);
    Coup c;
    int code;
    if (!choisir(c, code)) {
      // The side to move with no move loses: white to move prints 0-2, black 2-0.
      resultat = trait == 0 ? "0-2" : "2-0";
      break;
    }
    // The number precedes white's move only; demi_coup 0 and 1 both print move 1.
    if (trait == 0) partie += std::to_string(demi_coup / 2 + 1) + ". ";
    partie += notation(c) + " ";
    std::printf("%3d. %s %s %d\n", demi_coup / 2 + 1, trait == 0 ? "white" : "black", notation(c).c_str(),
                code == COUP_UNIQUE ? 0 : score_recherche / 2);
    std::fflush(stdout);  // each move reaches a file or a pipe as it is played
    jouer_et_noter(c.de, c.vers, c.prises, c.nb_prises);
  }
  installer_fenetre(nullptr);
  // The final FEN, then the moves and the result, "*" when the move limit ended the game.
  std::printf("%s\n%s%s\n", ecrire_fen(position_courante()).c_str(), partie.c_str(), resultat.c_str());
  return 0;
}

struct PositionBench {
  const char* fen;
  int profondeur;
};
const PositionBench BENCH[] = {
    {"W:W31-50:B1-20", 9},
    {"B:W28,31-50:B1-19", 9},
    {"W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38", 10},
    {"W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23", 8},
    {"B:W22,27,28,32,33,34,36,37,38,39,41,43,44,45:B3,6,7,8,11,12,13,14,16,17,18,19,20,25", 9},
    {"W:WK3,28,32,33,37,38,42:B12,13,17,19,24,26,K49", 9},
    {"W:W27,32,35,38,43:B8,12,14,17,19", 12},
    {"W:WK46,33,38:B11,14,17,20", 12},
    {"B:WK5,30,37:BK40,13,16", 12},
    {"W:WK28,41:BK3", 14},
};

// The strong engine's depths beyond the classique's on the same positions.
constexpr int SUPPLEMENT_FORT = 6;

// The positions searched by one engine: its lines, then its node total and speed.
void bench_moteur(ProfilMoteur profil, FenetreConsole& f, uint64_t& total, double& secondes) {
  // The profile and thread count are saved and restored, so the bench leaves the engine settings
  // as it found them.
  const ProfilMoteur avant = profil_moteur;
  const int threads_avant = threads_moteur;
  profil_moteur = profil;
  threads_moteur = 1;  // a signature: the same tree on every machine
  const bool fort = profil == ProfilMoteur::fort;
  for (const PositionBench& b : BENCH) {
    Position p;
    std::string erreur;
    // An unreadable FEN is skipped without a line and adds nothing to the totals.
    if (!lire_fen(b.fen, p, erreur)) continue;
    // Each position is searched as the first of a session, so its node count does not follow from
    // the position before.
    oublier_recherches();
    partie_depuis_position(p);
    Reglage r;
    // The strong engine searches 6 plies deeper: a depth-9 position runs to 15.
    r.profondeur = b.profondeur + (fort ? SUPPLEMENT_FORT : 0);
    appliquer(r, f);
    const auto debut = horloge::now();
    Coup c;
    int code;
    const bool trouve = choisir(c, code);
    const double s = std::chrono::duration<double>(horloge::now() - debut).count();
    secondes += s;
    total += noeuds;
    std::printf("%s%-70s %s %8u nodes %7.3f s\n", fort ? "strong " : "", b.fen, trouve ? notation(c).c_str() : "none", noeuds, s);
  }
  profil_moteur = avant;
  threads_moteur = threads_avant;
}

int cmd_bench(const Arguments& arguments) {
  if (!arguments.empty()) return erreur_usage("bench takes no argument");
  preparer_moteur();
  FenetreConsole f;
  f.afficher = false;
  installer_fenetre(&f);
  // The strong engine first, so that the last line stays the classique's signature.
  uint64_t total_fort = 0;
  double secondes_fort = 0;
  bench_moteur(ProfilMoteur::fort, f, total_fort, secondes_fort);
  std::printf("strong total nodes %" PRIu64 "\nstrong seconds %.3f\nstrong nodes/s %.0f\n", total_fort, secondes_fort,
              secondes_fort > 0 ? static_cast<double>(total_fort) / secondes_fort : 0);
  uint64_t total = 0;
  double secondes = 0;
  bench_moteur(ProfilMoteur::classique, f, total, secondes);
  installer_fenetre(nullptr);
  const double nps = secondes > 0 ? static_cast<double>(total) / secondes : 0;
  std::printf("total nodes %" PRIu64 "\nseconds %.3f\nnodes/s %.0f\n%" PRIu64 " %.0f\n", total, secondes, nps, total, nps);
  return 0;
}

const bool enregistre =
    enregistrer_commande({"search", "[FEN] [--depth N | --time S | --level T [--level-max M]] [--book]: the engine's move; last line the move and its score in hundredths", cmd_search}) &&
    enregistrer_commande({"play", "[FEN] [--moves N] [--depth N | --time S | --level T [--level-max M]] [--book]: the engine against itself; last line the game", cmd_play}) &&
    enregistrer_commande({"bench", ": fixed positions searched to fixed depths, by the strong engine (its own depths, one thread) then the classique; last line the classique's total nodes then nodes per second", cmd_bench});

}  // namespace
