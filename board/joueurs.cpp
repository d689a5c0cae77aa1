/*
 * Keeps the two player files aligned line for line and computes ratings after a match.
 * charger_joueurs reads both through lire_liste and rebuilds the table with table_depuis; the edit
 * functions change noms and points together; sauver_joueurs writes both only when the table is
 * complete. Ratings are parsed leniently from the text lines and held to +/- COTE_MAX.
 */
#include "board/joueurs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "board/fichiers.h"

namespace {

int64_t borner(int64_t v, int64_t limite) { return std::clamp(v, -limite, limite); }

// Reads one of the two files into lignes. A missing file reads as empty and is
// named in erreur; one that exists but cannot be read leaves the table incomplete.
void lire_liste(const char* nom, std::vector<std::string>& lignes, bool& complete, std::string& erreur) {
  // Cleared first, so a file that cannot be read gives an empty list.
  lignes.clear();
  const std::string chemin = chemin_programme(nom);
  std::string contenu;
  if (lire_fichier(chemin, contenu)) {
    lignes = lire_lignes(contenu);
    return;
  }
  std::error_code e;
  // Only a file that exists but fails to read blocks saving; a missing one is just named.
  if (std::filesystem::exists(chemin, e)) complete = false;
  if (!erreur.empty()) erreur += ", ";
  erreur += nom;
}

}  // namespace

int32_t TableJoueurs::cote(int64_t k) const {
  if (k < 0 || k >= static_cast<int64_t>(points.size())) return 0;
  return lire_cote(points[static_cast<size_t>(k)]);
}

std::vector<std::string> lire_lignes(const std::string& contenu) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < contenu.size()) {
    size_t fin = contenu.find('\n', debut);
    // "a\r\nb" gives "a" and "b"; "a\n" gives only "a", since the loop ends at the text's end.
    const size_t suite = fin == std::string::npos ? contenu.size() : fin + 1;
    if (fin == std::string::npos) fin = contenu.size();
    if (fin > debut && contenu[fin - 1] == '\r') --fin;
    lignes.emplace_back(contenu, debut, fin - debut);
    debut = suite;
  }
  return lignes;
}

std::string ecrire_lignes(const std::vector<std::string>& lignes) {
  std::string r;
  for (const std::string& l : lignes) r += l + "\r\n";
  return r;
}

int32_t lire_cote(const std::string& ligne) {
  size_t i = 0;
  while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
  bool negatif = false;
  if (i < ligne.size() && (ligne[i] == '+' || ligne[i] == '-')) negatif = ligne[i++] == '-';
  int64_t v = 0;
  // Held at each step, so "1234567" reads as 999999 and v can never overflow.
  for (; i < ligne.size() && ligne[i] >= '0' && ligne[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (ligne[i] - '0'), COTE_MAX);
  return static_cast<int32_t>(negatif ? -v : v);
}

std::string texte_cote_nouveau(int32_t cote) {
  char t[16];
  // Bounded first, so the text never exceeds seven characters.
  std::snprintf(t, sizeof t, "%4d", static_cast<int>(borner(cote, COTE_MAX)));
  return t;
}

TableJoueurs table_depuis(const std::string& noms, const std::string& points) {
  TableJoueurs t;
  t.noms = lire_lignes(noms);
  t.points = lire_lignes(points);
  if (t.noms.empty()) t.noms.emplace_back(NOM_PROGRAMME);
  if (t.points.empty()) t.points.push_back(std::to_string(COTE_PROGRAMME));
  t.points.resize(t.noms.size());
  return t;
}

bool charger_joueurs(TableJoueurs& t, std::string& erreur) {
  erreur.clear();
  bool complete = true;
  std::vector<std::string> noms, points;
  lire_liste(FICHIER_JOUEURS, noms, complete, erreur);
  lire_liste(FICHIER_POINTS, points, complete, erreur);
  t = table_depuis(ecrire_lignes(noms), ecrire_lignes(points));
  t.complete = complete;
  // True only when both files were read.
  return erreur.empty();
}

bool sauver_joueurs(const TableJoueurs& t, std::string& erreur) {
  if (!t.complete) {
    erreur = std::string(FICHIER_JOUEURS) + " or " + FICHIER_POINTS + " could not be read and is kept as it is";
    return false;
  }
  // The names file is written first; the points file is tried only when that succeeds.
  return ecrire_fichier(chemin_programme(FICHIER_JOUEURS), ecrire_lignes(t.noms), erreur) &&
         ecrire_fichier(chemin_programme(FICHIER_POINTS), ecrire_lignes(t.points), erreur);
}

void ajouter_joueur(TableJoueurs& t, const std::string& nom, int32_t cote) {
  std::string propre = nom;
  // Control characters, CR and LF among them, and DEL become blanks, so a name can never split
  // into two lines.
  for (char& c : propre)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  t.noms.push_back(propre);
  t.points.push_back(texte_cote_nouveau(cote));
}

bool effacer_joueur(TableJoueurs& t, int64_t k) {
  if (k <= 0 || k >= static_cast<int64_t>(t.taille())) return false;
  t.noms.erase(t.noms.begin() + k);
  t.points.erase(t.points.begin() + k);
  return true;
}

void ramener_programme(TableJoueurs& t) {
  if (!t.points.empty()) t.points[0] = std::to_string(COTE_PROGRAMME);
}

DebutMatch debut_match(const TableJoueurs& t, bool ordinateur_noir, int64_t selection, const std::string& nom_humain,
                       int32_t ancien_blanc, int32_t ancien_noir) {
  int64_t h = selection;
  if (h < 0) h = ordinateur_noir ? ancien_blanc : ancien_noir;
  // Example: the computer black, no selection, previous match lines white 0, black 3: h takes
  // ancien_blanc, 0, so it falls to ancien_noir, 3.
  if (h == 0) h = ordinateur_noir ? ancien_noir : ancien_blanc;
  // A line that no longer exists (the files changed since) is read as the
  // first match after start-up reads it: line 0.
  if (h < 0 || h >= static_cast<int64_t>(t.taille())) h = 0;
  const int32_t cote_humain = nom_humain == NOM_INCONNU ? COTE_INCONNU : t.cote(h);
  const int32_t ligne = static_cast<int32_t>(h);
  if (ordinateur_noir) return {ligne, 0, cote_humain, t.cote(0)};
  return {0, ligne, t.cote(0), cote_humain};
}

Cotes nouvelles_cotes(int etat, int32_t blanc, int32_t noir) {
  // Past four times the largest rating a step only pushes the results further
  // beyond the bound they are held to; bounding it there keeps the products in range.
  constexpr int64_t LIMITE_ECART = 4 * int64_t{COTE_MAX};
  const int64_t w = borner(blanc, COTE_MAX), b = borner(noir, COTE_MAX);
  // dw and db stand in for a rating of 0 in the divisions only.
  const int64_t dw = w == 0 ? 1 : w, db = b == 0 ? 1 : b;
  int64_t w2 = w, b2 = b;
  if (etat == 0) {
    // Black won: for white 2000 and black 1500, d = 500*2000/1500/20 = 33, then 44, 58, 77 over
    // three steps, plus 5 makes 82; white goes to 1918, black to 1582.
    int64_t d = (w > b ? w - b : b - w) * w / db / 20;
    for (int i = 0; i < 3; ++i) d = borner(d * w / db, LIMITE_ECART);
    d += 5;
    w2 = w - d;
    b2 = b + d;
  } else if (etat == 2) {
    // White won mirrors it with black's rating and two steps instead of three.
    int64_t d = (b > w ? b - w : w - b) * b / dw / 20;
    for (int i = 0; i < 2; ++i) d = borner(d * b / dw, LIMITE_ECART);
    d += 5;
    w2 = w + d;
    b2 = b - d;
  } else if (etat == 1) {
    // A draw moves each a tenth toward the other: 2000 and 1500 become 1950 and 1550.
    w2 = w - (w - b) / 10;
    b2 = b - (b - w) / 10;
  }
  return {static_cast<int32_t>(borner(w2, COTE_MAX)), static_cast<int32_t>(borner(b2, COTE_MAX))};
}

bool noter_match(TableJoueurs& t, int32_t indice_blanc, int32_t cote_blanc, int32_t indice_noir, int32_t cote_noir) {
  bool ecrit = false;
  // White is written first, so when both indices are the same line black's rating stays.
  for (auto [indice, cote] : {std::pair{indice_blanc, cote_blanc}, {indice_noir, cote_noir}})
    if (indice >= 0 && static_cast<size_t>(indice) < t.taille()) {
      t.points[static_cast<size_t>(indice)] = std::to_string(cote);
      ecrit = true;
    }
  return ecrit;
}
