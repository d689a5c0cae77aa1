// tactics: a suite of positions, each with one winning move, searched by the
// engine as `search` does, to measure how many it finds within a time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "commandes.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/profil.h"
#include "engine/recherche.h"

namespace {

using horloge = std::chrono::steady_clock;

// ligne is the file line for reports. coup is rewritten by texte_coup once checked, to compare
// with the engine's move text.
struct Probleme {
  int ligne = 0;
  std::string fen, coup, theme, source;
  Position position;
};

// Trims spaces, tabs and carriage returns at both ends; a blank string gives "".
std::string rogner(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// "27-22", or a capture by its ends or its whole path ("27x38", "27x38x49"):
// only the ends and whether it captures are compared, as the engine's moves
// are written.
bool lire_coup(const std::string& texte, int& de, int& vers, bool& prise) {
  // The separator follows from any 'x': "27x38x49" splits into three squares, giving 27 and 49.
  // "27-38x49" splits on 'x' into "27-38", which lire_entier refuses.
  prise = texte.find('x') != std::string::npos;
  std::vector<long> cases;
  std::string morceau;
  std::istringstream flux(texte);
  while (std::getline(flux, morceau, prise ? 'x' : '-')) {
    long n = 0;
    if (!lire_entier(morceau, 1, 50, n)) return false;
    cases.push_back(n);
  }
  // A capture needs at least its two ends, a plain move exactly two; "27x" gives one square and is
  // refused.
  if (cases.size() < 2 || (!prise && cases.size() != 2)) return false;
  de = static_cast<int>(cases.front());
  vers = static_cast<int>(cases.back());
  return true;
}

// The suite's lines, each checked; an empty string, or the line and why it is refused.
std::string lire_suite(const std::string& contenu, std::vector<Probleme>& suite) {
  std::istringstream lignes(contenu);
  std::string ligne;
  // numero counts every line, blank and comment ones included, so messages name the file's own
  // lines.
  for (int numero = 1; std::getline(lignes, ligne); ++numero) {
    const std::string l = rogner(ligne);
    if (l.empty() || l[0] == '#') continue;
    std::vector<std::string> champs;
    std::string champ;
    // getline yields no empty field after a trailing ';', so "a;b;c;d;" still has four fields.
    std::istringstream flux(l);
    while (std::getline(flux, champ, ';')) champs.push_back(rogner(champ));
    const std::string ici = "line " + std::to_string(numero) + ": ";
    // The first refused line ends the reading. suite keeps the problems before it, but cmd_tactics
    // refuses the whole file.
    if (champs.size() != 4) return ici + "expected \"FEN ; best MOVE ; theme ; source\"";
    Probleme p;
    p.ligne = numero;
    p.fen = champs[0];
    p.theme = champs[2];
    p.source = champs[3];
    std::string erreur;
    if (!lire_fen(p.fen, p.position, erreur)) return ici + "bad position \"" + p.fen + "\": " + erreur;
    // A prefix test: the field must start with "best ", and the move is what follows, trimmed.
    if (champs[1].rfind("best ", 0) != 0) return ici + "the second field is \"best MOVE\"";
    p.coup = rogner(champs[1].substr(5));
    int de = 0, vers = 0;
    bool prise = false;
    if (!lire_coup(p.coup, de, vers, prise)) return ici + "bad move \"" + p.coup + "\"";
    bool legal = false;
    // The move is legal if some legal move has the same ends and the same capture flag; the
    // squares between are not compared.
    for (const Coup& c : coups_legaux_position(p.position))
      legal = legal || (c.de == de && c.vers == vers && (c.nb_prises > 0) == prise);
    if (!legal) return ici + "the move " + p.coup + " is not legal in that position";
    if (p.theme.empty() || p.source.empty()) return ici + "the theme and the source may not be empty";
    // Rewritten in the engine's notation, so "27x38x49" compares equal to the engine's move from
    // 27 to 49.
    p.coup = texte_coup(de, vers, prise);
    suite.push_back(p);
  }
  return "";
}

// Stops the search after its time and keeps the deepest iteration reported.
class FenetreTactique : public InterfaceFenetre {
 public:
  long limite_ms = 0;  // 0: no limit
  int profondeur = 0;
  horloge::time_point debut = horloge::now();

  void ajouter_ligne_calcul(const std::string& l) override {
    // Only lines beginning "Profondeur" count, by the integer after their first ':'. The maximum
    // is kept, so a shallower later line leaves it.
    if (l.rfind("Profondeur", 0) == 0) profondeur = std::max(profondeur, std::atoi(l.c_str() + l.find(':') + 1));
  }
  void traiter_messages() override {
    if (limite_ms > 0 && std::chrono::duration_cast<std::chrono::milliseconds>(horloge::now() - debut).count() >= limite_ms)
      arret_recherche = 1;
  }
};

int cmd_tactics(const Arguments& arguments) {
  Arguments args = arguments;
  std::string v;
  // One second per position unless --time is given.
  double secondes = 1;
  long profondeur = 0;
  if (prendre_valeur(args, "--time", v)) {
    char* fin = nullptr;
    secondes = std::strtod(v.c_str(), &fin);
    if (*fin != '\0' || !(secondes > 0) || secondes > 86400) return erreur_usage("--time takes a number of seconds");
  }
  if (prendre_valeur(args, "--depth", v) && !lire_entier(v, 1, 30, profondeur)) return erreur_usage("--depth takes 1 to 30");
  if (args.size() != 1) return erreur_usage("tactics takes one suite file");
  std::string contenu;
  if (!lire_fichier(args[0], contenu)) return erreur_usage("cannot open " + args[0]);
  std::vector<Probleme> suite;
  if (const std::string e = lire_suite(contenu, suite); !e.empty()) return erreur_usage(args[0] + ": " + e);

  initialiser_moteur();
  avertir_parametres(chemin_parametres_defaut());
  FenetreTactique f;
  installer_fenetre(&f);
  int resolus = 0;
  for (const Probleme& p : suite) {
    // Each position searched as the first of a session, so that the order of the suite does not matter.
    oublier_recherches();
    partie_depuis_position(p.position);
    bibliotheques_actives = 0;
    profondeur_limite = profondeur > 0 ? static_cast<int32_t>(profondeur) : 30;
    temps_niveau = TEMPS_ILLIMITE;
    temps_niveau_max = TEMPS_ILLIMITE;
    // A fixed depth drops the time limit: with --depth 10 and --time 5 the search ends at depth 10
    // however long it takes.
    f.limite_ms = profondeur > 0 ? 0 : static_cast<long>(secondes * 1000);
    f.profondeur = 0;
    f.debut = horloge::now();
    arret_recherche = abandon_recherche = 0;
    // The chosen move is read as in search: COUP_UNIQUE is entry 0 of liste(1) with score 0, and
    // another code is the index.
    const int code = reflechir(trait);
    std::string trouve = "none";
    int score = 0;
    if (code != AUCUN_COUP) {
      const Coup& c = liste(1)[code == COUP_UNIQUE ? 0 : code];
      trouve = texte_coup(c.de, c.vers, c.nb_prises > 0);
      score = code == COUP_UNIQUE ? 0 : score_recherche / 2;
    }
    // Solved only when the texts are equal, so a different capture with the same ends also counts
    // as solved.
    const bool bon = trouve == p.coup;
    resolus += bon;
    std::printf("line %d: %s %s, found %s score %d depth %d (%s)\n", p.ligne, bon ? "solved" : "missed", p.coup.c_str(),
                trouve.c_str(), score, f.profondeur, p.theme.c_str());
    // Each result reaches a file or a pipe as the suite runs.
    std::fflush(stdout);
  }
  installer_fenetre(nullptr);
  // The last line is the solved count and the suite size, numbers only.
  std::printf("solved %d of %zu\n%d %zu\n", resolus, suite.size(), resolus, suite.size());
  return 0;
}

const bool enregistre = enregistrer_commande(
    {"tactics",
     "FILE [--time S | --depth N]: each position of a suite (lines \"FEN ; best MOVE ; theme ; source\", '#' comments) "
     "searched as search does, 1 second unless told; a line a position, solved or missed, then the count; last line "
     "the positions solved and the positions",
     cmd_tactics});

}  // namespace
