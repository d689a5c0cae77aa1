// velunor-cli: the engine and the rules from the command line, for people,
// scripts, tests and benchmarks. The last line of each command is its result.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "board/fen.h"
#include "board/fichiers.h"
#include "commandes.h"
#include "engine/fort/pilote_fort.h"
#include "engine/profil.h"
#include "evaluation/fort/evaluation_fort.h"
#include "evaluation/parametres.h"

namespace {
std::vector<Commande>& registre() {
  static std::vector<Commande> r;
  return r;
}

const char* const FEN_DEPART = "W:W31-50:B1-20";

void afficher_aide() {
  std::printf("usage: velunor-cli COMMAND [ARGUMENTS]\n"
              "positions are PDN FEN, for example W:W31-50:B1-20 or B:W18,K46:BK5,19\n"
              "commands:\n");
  for (const Commande& c : registre()) std::printf("  %-8s %s\n", c.nom, c.usage);
  std::printf("search, play, analyse, bench, match, hub and dxp also take --profile strong|classic (the engine,\n"
              "strong by default) and --threads N (the strong engine's threads, 1 to %d; default the machine's\n"
              "cores, or VELUNOR_THREADS)\n", THREADS_MAX);
}

// The options of a command, read from the synopsis of its usage line (before
// ": "), so that its help and the checks below cannot disagree: "--name"
// followed by a word in capitals ("--depth N", "--par FILE") takes a value.
std::map<std::string, bool> options_de(const Commande& c) {
  std::string synopsis = c.usage;
  synopsis.erase(std::min(synopsis.find(": "), synopsis.size()));
  for (char& x : synopsis)
    if (x == '[' || x == ']' || x == '|') x = ' ';
  std::istringstream mots(synopsis);
  std::vector<std::string> m{std::istream_iterator<std::string>(mots), {}};
  std::map<std::string, bool> options;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i].rfind("--", 0) == 0) options[m[i]] = i + 1 < m.size() && m[i + 1][0] >= 'A' && m[i + 1][0] <= 'Z';
  return options;
}

// "--help" and the options a command does not know or that lack their value,
// before the command reads its arguments (where "--depth" would be taken for a
// position). False when the command is not to run, with its exit status.
bool verifier_options(const Commande& c, const Arguments& args, int& statut) {
  const std::map<std::string, bool> options = options_de(c);
  const std::string nom = c.nom;
  statut = 2;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      const std::string usage = c.usage;
      const size_t deux_points = std::min(usage.find(": "), usage.size());
      const std::string synopsis = usage.substr(0, deux_points);
      std::printf("usage: velunor-cli %s%s%s\n%s\n", c.nom, synopsis.empty() ? "" : " ", synopsis.c_str(),
                  usage.substr(std::min(deux_points + 2, usage.size())).c_str());
      statut = 0;
      return false;
    }
    if (a.rfind("--", 0) != 0) continue;  // positions, depths
    const size_t egal = a.find('=');
    const auto o = options.find(a.substr(0, egal));
    if (o == options.end()) {
      erreur_usage(nom + ": unknown option \"" + a + "\" (velunor-cli " + nom + " --help)");
      return false;
    }
    if (!o->second && egal != std::string::npos) {
      erreur_usage(nom + ": option " + o->first + " takes no value");
      return false;
    }
    if (o->second && egal == std::string::npos && ++i == args.size()) {
      erreur_usage(nom + ": option " + o->first + " needs a value");
      return false;
    }
  }
  return true;
}
// --profile and --threads, taken by every command that runs the engine
// before its own options are read. VELUNOR_THREADS gives the default thread
// count (the match runner sets it for the engines it starts).
bool lire_moteur(const std::string& commande, Arguments& args) {
  static const char* const AVEC_MOTEUR[] = {"search", "play", "analyse", "bench", "match", "hub", "dxp", "tactics"};
  if (std::none_of(std::begin(AVEC_MOTEUR), std::end(AVEC_MOTEUR), [&](const char* c) { return commande == c; })) return true;
  profil_moteur = ProfilMoteur::fort;
  threads_moteur = threads_par_defaut();
  long n = 0;
  if (const char* e = std::getenv("VELUNOR_THREADS"); e != nullptr && lire_entier(e, 1, THREADS_MAX, n))
    threads_moteur = static_cast<int>(n);
  std::string v;
  while (prendre_valeur(args, "--profile", v)) {
    if (v == "strong") profil_moteur = ProfilMoteur::fort;
    else if (v == "classic") profil_moteur = ProfilMoteur::classique;
    else return erreur_usage("--profile takes strong or classic"), false;
  }
  // The strong engine's judge: the classique evaluation (the default) or its own.
  if (prendre_valeur(args, "--strong-eval", v)) {
    if (v == "classic") moteur_fort().fixer_evaluation(fort::Evaluation::classique);
    else if (v == "own") moteur_fort().fixer_evaluation(fort::Evaluation::propre);
    else return erreur_usage("--strong-eval takes classic or own"), false;
  }
  // The tuning tool's weights for the strong evaluation, to measure them in matches before they ship.
  if (prendre_valeur(args, "--strong-weights", v)) {
    std::string erreur;
    if (!fort::charger_poids(v, erreur)) return erreur_usage(erreur), false;
  }
  while (prendre_valeur(args, "--threads", v)) {
    if (!lire_entier(v, 1, THREADS_MAX, n)) return erreur_usage("--threads takes 1 to " + std::to_string(THREADS_MAX)), false;
    threads_moteur = static_cast<int>(n);
  }
  return true;
}
}  // namespace

bool enregistrer_commande(const Commande& c) {
  registre().push_back(c);
  return true;
}
const std::vector<Commande>& commandes() { return registre(); }

int erreur_usage(const std::string& message) {
  std::fprintf(stderr, "velunor-cli: %s\n", message.c_str());
  return 2;
}

bool lire_position_argument(const Arguments& args, size_t indice, Position& p) {
  std::string erreur;
  const std::string texte = indice < args.size() ? args[indice] : FEN_DEPART;
  if (lire_fen(texte, p, erreur)) return true;
  erreur_usage("bad position \"" + texte + "\": " + erreur);
  return false;
}

bool prendre_drapeau(Arguments& args, const std::string& nom) {
  for (auto it = args.begin(); it != args.end(); ++it)
    if (*it == nom) {
      args.erase(it);
      return true;
    }
  return false;
}

bool prendre_valeur(Arguments& args, const std::string& nom, std::string& valeur) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == nom && i + 1 < args.size()) {
      valeur = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return true;
    }
    if (args[i].rfind(nom + "=", 0) == 0) {
      valeur = args[i].substr(nom.size() + 1);
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

bool lire_entier(const std::string& texte, long min, long max, long& valeur) {
  if (texte.empty() || texte.size() > 18) return false;
  char* fin = nullptr;
  const long v = std::strtol(texte.c_str(), &fin, 10);
  if (*fin != '\0' || v < min || v > max) return false;
  valeur = v;
  return true;
}

void avertir_parametres(const std::string& chemin) {
  std::error_code e;
  const auto etat = std::filesystem::status(chemin, e);
  std::string probleme;
  if (!std::filesystem::exists(etat)) probleme = "is missing: the evaluation runs without it";
  else if (std::filesystem::is_directory(etat)) probleme = "is a folder: no parameter is read";
  else {
    const auto taille = std::filesystem::file_size(chemin, e);
    if (!e && taille < TAILLE_PARAMETRES)
      probleme = "has " + std::to_string(taille) + " bytes of " + std::to_string(TAILLE_PARAMETRES) +
                 ": only those are read, the other parameters stay at zero";
  }
  if (!probleme.empty()) std::fprintf(stderr, "velunor-cli: warning: the parameter file %s %s\n", chemin.c_str(), probleme.c_str());
}

std::string chemin_parametres_defaut() { return chemin_programme("Parametres/defaut_dam.par"); }

std::string texte_coup(int de, int vers, bool prise) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d%c%02d", de, prise ? 'x' : '-', vers);
  return t;
}

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    afficher_aide();
    return argc < 2 ? 2 : 0;
  }
  // Data files live beside the program.
  std::error_code e;
  const auto dossier = std::filesystem::canonical("/proc/self/exe", e).parent_path();
  if (!e) repertoire_programme = dossier.string();
  Arguments args(argv + 2, argv + argc);
  for (const Commande& c : registre())
    if (!std::strcmp(c.nom, argv[1])) {
      int statut = 0;
      if (!lire_moteur(c.nom, args)) return 2;
      return verifier_options(c, args, statut) ? c.executer(args) : statut;
    }
  return erreur_usage(std::string("unknown command \"") + argv[1] + "\" (try velunor-cli help)");
}
