// Data files are named relative to the program folder, and looked up without
// regard to case, as the program has always spelt "Parametres" and "parametres".
#pragma once
#include <string>

// The program folder: the working folder at start-up unless set otherwise.
inline std::string repertoire_programme;

// The path of a file named relative to the program folder ("Parametres/defaut_dam.par"),
// each component matched without regard to case where the exact name is absent.
// A component not found keeps its given spelling, so the result can be created.
std::string chemin_programme(const std::string& relatif);

// Reads a whole file; false when it cannot be opened or read (a folder among them).
bool lire_fichier(const std::string& chemin, std::string& contenu);

// Writes a whole file beside the old one ("name.part") and puts it in place
// only when every byte was written and flushed, so a failure half-way leaves
// the old file as it was. False, with the reason in erreur, on any failure.
bool ecrire_fichier(const std::string& chemin, const std::string& contenu, std::string& erreur);
