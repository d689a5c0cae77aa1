// The lessons, exercises and problems of a folder: every ".dam" file, each
// with its companion text (the same name followed by "t", ".damt").
#pragma once
#include <string>
#include <vector>

// The game files of a folder ("*.dam" without regard to case, never ".damt"),
// in name order; empty when the folder cannot be read.
std::vector<std::string> lister_problemes(const std::string& dossier);

// The file after courant in the listing of its folder, back to the first after
// the last; courant itself when it is alone; "" when the folder has none.
// A courant no longer in the folder is followed by the first file after its name.
std::string probleme_suivant(const std::string& courant);

// The companion text of a problem file: its name followed by "t", found
// without regard to case.
std::string texte_compagnon(const std::string& fichier);
