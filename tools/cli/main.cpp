// velunor-cli: the engine and the rules from the command line, for people,
// scripts, tests and benchmarks. The last line of each command is its result.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "board/fen.h"
#include "board/fichiers.h"
#include "commandes.h"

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
    if (!std::strcmp(c.nom, argv[1])) return c.executer(args);
  return erreur_usage(std::string("unknown command \"") + argv[1] + "\" (try velunor-cli help)");
}
