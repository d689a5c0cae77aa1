// Commands of velunor-cli. Each source file registers its own commands, so
// a new command is a new file.
#pragma once
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

struct Commande {
  const char* nom;
  const char* usage;  // one line: arguments and what it prints
  int (*executer)(const Arguments& args);
};

// Registers at start-up; use as: static const bool r = enregistrer_commande({...});
bool enregistrer_commande(const Commande& c);
const std::vector<Commande>& commandes();

// Exit status 2 after one clear line on standard error.
int erreur_usage(const std::string& message);

// Reads a position argument (the start position when absent).
struct Position;
bool lire_position_argument(const Arguments& args, size_t indice, Position& p);

// Option helpers: "--name" flags and "--name value" pairs, removed from args when found.
bool prendre_drapeau(Arguments& args, const std::string& nom);
bool prendre_valeur(Arguments& args, const std::string& nom, std::string& valeur);
bool lire_entier(const std::string& texte, long min, long max, long& valeur);

// A line on standard error when an evaluation parameter file is missing, a
// folder or shorter than a whole file: it is loaded all the same, by the
// program's rules, but the evaluation then runs without some or all of it.
void avertir_parametres(const std::string& chemin);
// The start-up parameter file of the program folder.
std::string chemin_parametres_defaut();

// The move in the program's notation, "32-28" or "28x19".
std::string texte_coup(int de, int vers, bool prise);
