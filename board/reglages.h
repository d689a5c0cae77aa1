// The program's settings, "reglages.ini" in the program folder beside
// "last50.dam": which engine the window plays with and how many threads it
// gives the fort engine. One "key=value" a line, Windows-1252 text with CR LF
// ends. Read leniently, as a user may edit it: unknown keys and lines are
// skipped, a bad value leaves that key's default, a missing file gives them all.
#pragma once
#include <string>
#include <string_view>

#include "engine/profil.h"

constexpr const char* FICHIER_REGLAGES = "reglages.ini";

struct Reglages {
  ProfilMoteur moteur = ProfilMoteur::fort;
  int threads = threads_par_defaut();  // 1..THREADS_MAX

  bool operator==(const Reglages&) const = default;
};

// The settings a text gives, key by key over the defaults; the last line of a
// key wins.
Reglages lire_reglages(std::string_view texte);
// "moteur=fort\r\nthreads=4\r\n": every key, so that the file says what is in force.
std::string ecrire_reglages(const Reglages& r);

// The file's settings; the defaults when it is missing or unreadable.
Reglages charger_reglages(const std::string& chemin);
// Written beside the old file and put in place once complete. False, with the
// reason in erreur, on any failure: the old file is then untouched.
bool sauver_reglages(const std::string& chemin, const Reglages& r, std::string& erreur);
