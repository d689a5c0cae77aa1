// The Hub protocol, version 2: line-based text, "command key=value
// key=\"value with spaces\"", between a draughts GUI (or a match runner) and
// an engine. Pure functions: no input or output here.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "protocoles/arbitre.h"

struct LigneHub {
  std::string commande;
  std::vector<std::pair<std::string, std::string>> champs;  // a bare word has an empty value
  bool a(const std::string& cle) const;
  std::string valeur(const std::string& cle, const std::string& defaut = "") const;
};

// Reads one line (without its end). False with a reason when it is malformed;
// an empty line reads as an empty command.
bool lire_ligne_hub(const std::string& texte, LigneHub& ligne, std::string& erreur);
// Writes a line back; values with blanks or '=' in them are quoted, empty
// ones are written as bare words (which read back the same).
std::string ecrire_ligne_hub(const LigneHub& ligne);

// "W" or "B" then the 50 squares as w, b, W, B (kings) or e.
bool lire_position_hub(const std::string& texte, PlateauMatch& p, std::string& erreur);
std::string ecrire_position_hub(const PlateauMatch& p);

// "32-28" or "28x19x23x..." (from, to, then the captured squares in any
// order); the legal move it names in p.
bool lire_coup_hub(const std::string& texte, const PlateauMatch& p, CoupMatch& coup, std::string& erreur);
std::string ecrire_coup_hub(const CoupMatch& c);

// A "pos" line's position and moves, every move checked in turn.
bool lire_partie_hub(const LigneHub& ligne, PlateauMatch& depart, std::vector<CoupMatch>& coups, std::string& erreur);

// Numbers of "level" and "set-param": plain decimal, bounded.
bool lire_nombre_hub(const std::string& texte, double min, double max, double& valeur);

// The text of an error line: no quote nor control character in the message.
std::string ligne_erreur_hub(const std::string& message);
