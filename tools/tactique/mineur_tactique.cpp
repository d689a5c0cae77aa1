// The tactics suite's miner: from games to positions with a single winning
// move, each proven by both engines searching the move and every other one.
//
//   mineur_tactique candidates [--depth N] [--neighbours] PDN=LABEL ...
//   mineur_tactique verify [--strong-depth N] [--classic-depth N] [--keep SUITE] [--max N] CANDIDATES
//
// Both write suite lines ("FEN ; best MOVE ; theme ; source") on standard
// output, preceded by a comment with the scores; verify refuses what is not
// unique, not winning or too near an entry already kept.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/pdn.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/profil.h"
#include "engine/recherche.h"

namespace {

constexpr int HOMME = 200;  // a man, in the engines' units

int erreur(const std::string& message) {
  std::fprintf(stderr, "mineur_tactique: %s\n", message.c_str());
  return 2;
}

std::string texte(const Coup& c) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d%c%02d", c.de, c.nb_prises ? 'x' : '-', c.vers);
  return t;
}

// Material for the side to move: a king as three men, as the engines count roughly.
int materiel(const Position& p) {
  int m = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = p.cases[s];
    const int v = est_dame(c) ? 3 * HOMME : HOMME;
    if (est_blanc(c)) m += p.camp == 0 ? v : -v;
    if (est_noir(c)) m += p.camp == 1 ? v : -v;
  }
  return m;
}

// The engine's search of the position as `search` runs it at a fixed depth,
// books off: the chosen move's index in legaux and the score for the side to
// move, or false when the position has fewer than two moves.
bool chercher(const Position& p, ProfilMoteur profil, int profondeur_max, const std::vector<Coup>& legaux, size_t& indice,
              int& score) {
  if (legaux.size() < 2) return false;
  profil_moteur = profil;
  threads_moteur = 1;
  partie_depuis_position(p);
  bibliotheques_actives = 0;
  profondeur_limite = profondeur_max;
  temps_niveau = TEMPS_ILLIMITE;
  temps_niveau_max = TEMPS_ILLIMITE;
  arret_recherche = abandon_recherche = 0;
  const int code = reflechir(trait);
  if (code == AUCUN_COUP || code == COUP_UNIQUE) return false;
  const Coup& c = liste(1)[code];
  score = score_recherche;
  for (indice = 0; indice < legaux.size(); ++indice)
    if (legaux[indice].de == c.de && legaux[indice].vers == c.vers && legaux[indice].nb_prises == c.nb_prises &&
        std::equal(c.prises, c.prises + c.nb_prises, legaux[indice].prises))
      return true;
  indice = 0;
  return true;
}

// The score of a position for its side to move; forced single moves are
// played out, as the engines do not search them.
int valeur(Position p, ProfilMoteur profil, int profondeur_max) {
  int signe = 1;
  for (int n = 0; n < 40; ++n) {
    const std::vector<Coup> legaux = coups_legaux_position(p);
    if (legaux.empty()) return -signe * SCORE_GAGNE;
    if (legaux.size() == 1) {
      jouer_sur(p, legaux[0]);
      signe = -signe;
      continue;
    }
    size_t i = 0;
    int s = 0;
    chercher(p, profil, profondeur_max, legaux, i, s);
    return signe * s;
  }
  return 0;
}

// The best move and its margin over every other move, by one engine.
struct Verdict {
  bool valable = false;
  Coup coup{};
  int score = 0, suivant = -BORNE_SCORE;  // the best move's score, the best of the others
  std::vector<Coup> variante;
};

// The other moves are searched one ply less, from the position they lead to,
// so that each has an exact score rather than the bound of a root list.
// Below minimum the other moves are not searched.
Verdict juger(const Position& p, ProfilMoteur profil, int profondeur_max, int minimum) {
  Verdict v;
  const std::vector<Coup> legaux = coups_legaux_position(p);
  size_t i = 0;
  if (!chercher(p, profil, profondeur_max, legaux, i, v.score)) return v;
  v.valable = true;
  v.coup = legaux[i];
  for (int q = 1; q <= MAX_ETAGES && Variante[1][q].de != 0; ++q) v.variante.push_back(Variante[1][q]);
  if (v.score < minimum && !est_gain(v.score)) return v;
  for (size_t k = 0; k < legaux.size(); ++k) {
    if (k == i) continue;
    Position suite = p;
    jouer_sur(suite, legaux[k]);
    v.suivant = std::max(v.suivant, -valeur(suite, profil, std::max(1, profondeur_max - 1)));
    if (v.suivant > v.score - HOMME) break;  // not unique: no need for the rest
  }
  return v;
}

bool gagne(int s) { return s >= HOMME || est_gain(s); }
bool unique(const Verdict& v) { return v.valable && v.suivant <= v.score - HOMME && !(est_gain(v.suivant) && est_gain(v.score)); }

// What the move does, from its line: a sacrifice (the other side must
// capture) or a quiet move, leading to a king of the mover's or not.
std::string theme(const Position& p, const Verdict& v) {
  Position q = p;
  jouer_sur(q, v.coup);
  const std::vector<Coup> reponses = coups_legaux_position(q);
  const bool sacrifice = !reponses.empty() && reponses[0].nb_prises > 0;
  bool dame = false;
  q = p;
  for (size_t k = 0; k < v.variante.size(); ++k) {
    const Coup& c = v.variante[k];
    bool legal = false;
    for (const Coup& l : coups_legaux_position(q)) legal = legal || (l.de == c.de && l.vers == c.vers && l.nb_prises == c.nb_prises);
    if (!legal) break;
    const bool homme = !est_dame(q.cases[c.de]);
    const bool rangee = p.camp == 0 ? c.vers <= 5 : c.vers >= 46;
    if (k % 2 == 0 && homme && rangee) dame = true;
    jouer_sur(q, c);
  }
  if (sacrifice) return dame ? "king shot" : "shot";
  return dame ? "breakthrough" : "threat";
}

int differences(const Position& a, const Position& b) {
  int n = a.camp != b.camp ? 50 : 0;
  for (int s = 1; s <= 50; ++s) n += a.cases[s] != b.cases[s];
  return n;
}

void preparer(const char* programme) {
  // The engines' data lie in the program folder, beside velunor-cli.
  std::error_code e;
  (void)programme;
  const auto ici = std::filesystem::canonical("/proc/self/exe", e).parent_path();
  repertoire_programme = std::getenv("VELUNOR_DIR") ? std::getenv("VELUNOR_DIR") : (ici.parent_path() / "velunor").string();
  installer_fenetre(nullptr);
  initialiser_moteur();
}

bool prendre(std::vector<std::string>& args, const std::string& nom, int& valeur) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == nom) {
      valeur = std::atoi(args[i + 1].c_str());
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return true;
    }
  return false;
}

// A position of a game is a candidate when the strong engine at a short depth
// finds a quiet move (or a sacrifice) that gains a man on the material and
// beats every other move by a man.
bool candidat(const Position& p, int profondeur, Verdict& v) {
  const std::vector<Coup> legaux = coups_legaux_position(p);
  if (legaux.size() < 2 || legaux[0].nb_prises > 0) return false;
  const int minimum = std::max(HOMME, materiel(p) + HOMME);
  // A shallow look first: the quiescence search plays captures out, so a
  // shot that wins shows at a few plies already, and most positions stop here.
  size_t i = 0;
  int s = 0;
  if (!chercher(p, ProfilMoteur::fort, 4, legaux, i, s) || (s < minimum - HOMME / 2 && !est_gain(s))) return false;
  v = juger(p, ProfilMoteur::fort, profondeur, minimum);
  return v.valable && (v.score >= minimum || est_gain(v.score)) && unique(v);
}

int cmd_candidats(std::vector<std::string> args) {
  int profondeur = 8;
  prendre(args, "--depth", profondeur);
  const auto voisins = std::find(args.begin(), args.end(), "--neighbours");
  const bool avec_voisins = voisins != args.end();
  if (avec_voisins) args.erase(voisins);
  const auto debut = std::chrono::steady_clock::now();
  long examinees = 0, trouvees = 0;
  std::set<std::string> vues;
  for (const std::string& a : args) {
    const size_t egal = a.find('=');
    const std::string chemin = a.substr(0, egal), etiquette = egal == std::string::npos ? chemin : a.substr(egal + 1);
    std::string contenu;
    if (!lire_fichier(chemin, contenu)) return erreur("cannot open " + chemin);
    const std::vector<JeuPdn> jeux = lire_pdn(contenu);
    for (size_t g = 0; g < jeux.size(); ++g) {
      Position p = jeux[g].depart;
      const int decalage = p.camp;
      for (size_t k = 0; k <= jeux[g].coups.size(); ++k) {
        const std::string source = etiquette + " game " + std::to_string(g + 1) + " move " +
                                   std::to_string((static_cast<int>(k) + decalage) / 2 + 1);
        // The game's position, and (with --neighbours) those its side to move
        // would have left the other side by another move.
        std::vector<std::pair<Position, std::string>> positions{{p, source}};
        if (avec_voisins)
          for (const Coup& c : coups_legaux_position(p)) {
            if (k < jeux[g].coups.size() && c.de == jeux[g].coups[k].de && c.vers == jeux[g].coups[k].vers) continue;
            Position q = p;
            jouer_sur(q, c);
            positions.push_back({q, source + " after " + texte(c) + " instead"});
          }
        for (const auto& [q, s] : positions) {
          // Openings and repeated games bring the same positions back.
          if (!vues.insert(ecrire_fen(q)).second) continue;
          ++examinees;
          Verdict v;
          if (!candidat(q, profondeur, v)) continue;
          ++trouvees;
          std::printf("# strong depth %d: %+d, next %+d\n%s ; best %s ; %s ; %s\n", profondeur, v.score / 2, v.suivant / 2,
                      ecrire_fen(q).c_str(), texte(v.coup).c_str(), theme(q, v).c_str(), s.c_str());
          std::fflush(stdout);
        }
        if (k < jeux[g].coups.size()) jouer_sur(p, jeux[g].coups[k]);
      }
    }
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::fprintf(stderr, "%ld positions examined, %ld candidates, %.0f s\n", examinees, trouvees, s);
  return 0;
}

struct Ligne {
  Position position, apres;
  std::string coup, theme, source;
};

// The suite's lines of a file (comments skipped), as the tactics command reads them.
bool lire_lignes(const std::string& chemin, std::vector<Ligne>& lignes) {
  std::string contenu;
  if (!lire_fichier(chemin, contenu)) return false;
  std::istringstream flux(contenu);
  std::string l;
  while (std::getline(flux, l)) {
    if (l.empty() || l[0] == '#') continue;
    std::vector<std::string> champs;
    std::string champ;
    std::istringstream f(l);
    while (std::getline(f, champ, ';')) {
      const size_t a = champ.find_first_not_of(' '), b = champ.find_last_not_of(' ');
      champs.push_back(a == std::string::npos ? "" : champ.substr(a, b - a + 1));
    }
    Ligne x;
    std::string e;
    if (champs.size() != 4 || !lire_fen(champs[0], x.position, e) || champs[1].rfind("best ", 0) != 0) continue;
    x.coup = champs[1].substr(5);
    x.theme = champs[2];
    x.source = champs[3];
    lignes.push_back(x);
  }
  return true;
}

int cmd_verifier(std::vector<std::string> args) {
  int fort = 14, classique = 10;
  std::string garder;
  prendre(args, "--strong-depth", fort);
  prendre(args, "--classic-depth", classique);
  int max = 0;
  prendre(args, "--max", max);
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--keep") {
      garder = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    }
  if (args.size() != 1) return erreur("verify takes one file of candidates");
  std::vector<Ligne> candidats, gardees;
  if (!lire_lignes(args[0], candidats)) return erreur("cannot open " + args[0]);
  if (!garder.empty() && !lire_lignes(garder, gardees)) return erreur("cannot open " + garder);
  // One candidate of each game in turn, so that a run stopped by --max draws on every game.
  {
    std::vector<std::pair<std::string, std::vector<Ligne>>> parties;
    for (const Ligne& c : candidats) {
      const std::string partie = c.source.substr(0, c.source.find(" move "));
      if (parties.empty() || parties.back().first != partie) parties.push_back({partie, {}});
      parties.back().second.push_back(c);
    }
    candidats.clear();
    for (size_t rang = 0, restes = 1; restes > 0; ++rang) {
      restes = 0;
      for (const auto& [partie, lignes] : parties)
        if (rang < lignes.size()) {
          candidats.push_back(lignes[rang]);
          ++restes;
        }
    }
  }
  for (Ligne& g : gardees) {
    g.apres = g.position;
    for (const Coup& c : coups_legaux_position(g.position))
      if (texte(c) == g.coup) jouer_sur(g.apres, c);
  }
  const auto debut = std::chrono::steady_clock::now();
  int acceptees = 0;
  for (const Ligne& c : candidats) {
    if (max > 0 && acceptees >= max) break;
    const std::string fen = ecrire_fen(c.position);
    std::string refus;
    // The neighbours of a kept position are refused before any search.
    Position apres = c.position;
    for (const Coup& m : coups_legaux_position(c.position))
      if (texte(m) == c.coup) jouer_sur(apres, m);
    for (const Ligne& g : gardees) {
      if (!refus.empty()) break;
      if (differences(g.apres, apres) == 0) refus = "same position after the move as " + g.source;
      else if (differences(g.position, c.position) <= 4) refus = "nearly the same men as " + g.source;
    }
    Verdict f;
    if (refus.empty()) {
      // The search tables start empty for each position: its verdict does not depend on the ones before.
      oublier_recherches();
      f = juger(c.position, ProfilMoteur::fort, fort, HOMME);
      if (!f.valable || texte(f.coup) != c.coup) refus = "strong engine prefers " + (f.valable ? texte(f.coup) : "nothing");
      else if (!gagne(f.score)) refus = "strong score " + std::to_string(f.score / 2);
      else if (!unique(f)) refus = "strong: another move scores " + std::to_string(f.suivant / 2);
    }
    Verdict k;
    if (refus.empty()) {
      oublier_recherches();
      k = juger(c.position, ProfilMoteur::classique, classique, HOMME);
      if (!k.valable || texte(k.coup) != c.coup) refus = "classic engine prefers " + (k.valable ? texte(k.coup) : "nothing");
      else if (!gagne(k.score)) refus = "classic score " + std::to_string(k.score / 2);
      else if (!unique(k)) refus = "classic: another move scores " + std::to_string(k.suivant / 2);
    }
    if (!refus.empty()) {
      std::fprintf(stderr, "refused %s (%s): %s\n", fen.c_str(), c.source.c_str(), refus.c_str());
      continue;
    }
    ++acceptees;
    Ligne g = c;
    g.apres = apres;
    g.theme = theme(c.position, f);
    gardees.push_back(g);
    std::printf("# strong depth %d %+d (next %+d), classic depth %d %+d (next %+d)\n%s ; best %s ; %s ; %s\n", fort,
                f.score / 2, f.suivant / 2, classique, k.score / 2, k.suivant / 2, fen.c_str(), c.coup.c_str(),
                g.theme.c_str(), c.source.c_str());
    std::fflush(stdout);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::fprintf(stderr, "%zu candidates, %d accepted, %.0f s\n", candidats.size(), acceptees, s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return erreur("usage: mineur_tactique candidates|verify ...");
  const std::string mode = args[0];
  args.erase(args.begin());
  preparer(argv[0]);
  if (mode == "candidates") return cmd_candidats(args);
  if (mode == "verify") return cmd_verifier(args);
  return erreur("unknown mode \"" + mode + "\" (candidates or verify)");
}
