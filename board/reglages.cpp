/*
 * Parses and writes the settings text, and loads or saves it through the file helpers.
 * lire_reglages walks the text line by line, trims each key and value, and hands the known keys to
 * lire_moteur or lire_threads. Each of these falls back to the matching member of a fresh Reglages
 * when it does not accept a value.
 */
#include "board/reglages.h"

#include <charconv>

#include "board/fichiers.h"

namespace {

std::string_view sans_blancs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// ASCII only: the keys and values are, and Windows-1252 letters must not match them.
bool egal_sans_casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, so bytes above 0x7F compare exactly.
    const auto minuscule = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (minuscule(a[i]) != minuscule(b[i])) return false;
  }
  return true;
}

ProfilMoteur lire_moteur(std::string_view v) {
  if (egal_sans_casse(v, "classique")) return ProfilMoteur::classique;
  if (egal_sans_casse(v, "fort")) return ProfilMoteur::fort;
  // Any other word, an empty value included, gives the default engine.
  return Reglages{}.moteur;
}

int lire_threads(std::string_view v) {
  int n = 0;
  const auto [fin, erreur] = std::from_chars(v.data(), v.data() + v.size(), n);
  // from_chars takes a sign; a count is digits only.
  const bool chiffres = !v.empty() && v.front() >= '0' && v.front() <= '9';
  // "0" parses but fails n < 1; "4x" stops at 'x' and fails the end check; "-3" fails the digit
  // check. Each gives the default count.
  if (!chiffres || erreur != std::errc{} || fin != v.data() + v.size() || n < 1 || n > THREADS_MAX)
    return Reglages{}.threads;
  return n;
}

}  // namespace

Reglages lire_reglages(std::string_view texte) {
  // Notepad may have put a UTF-8 mark in front of the first key.
  if (texte.substr(0, 3) == "\xEF\xBB\xBF") texte.remove_prefix(3);
  Reglages r;
  while (!texte.empty()) {
    const size_t fin = texte.find('\n');
    const std::string_view ligne = texte.substr(0, fin);
    // A last line without '\n' is still read, then texte becomes empty and the loop ends.
    texte = fin == std::string_view::npos ? std::string_view{} : texte.substr(fin + 1);
    const size_t egal = ligne.find('=');
    // Blank lines, section headers and any other line without '=' are skipped.
    if (egal == std::string_view::npos) continue;
    const std::string_view cle = sans_blancs(ligne.substr(0, egal)), valeur = sans_blancs(ligne.substr(egal + 1));
    if (egal_sans_casse(cle, "moteur")) r.moteur = lire_moteur(valeur);
    else if (egal_sans_casse(cle, "threads")) r.threads = lire_threads(valeur);
  }
  return r;
}

std::string ecrire_reglages(const Reglages& r) {
  return std::string("moteur=") + (r.moteur == ProfilMoteur::classique ? "classique" : "fort") +
         "\r\nthreads=" + std::to_string(r.threads) + "\r\n";
}

Reglages charger_reglages(const std::string& chemin) {
  std::string contenu;
  // A missing or unreadable file yields every default.
  if (!lire_fichier(chemin, contenu)) return {};
  return lire_reglages(contenu);
}

bool sauver_reglages(const std::string& chemin, const Reglages& r, std::string& erreur) {
  return ecrire_fichier(chemin, ecrire_reglages(r), erreur);
}
