#include "engine/bibliotheque.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"

void ajouter_ligne_livre(std::vector<std::string>& livre, const std::string& ligne) {
  livre.insert(std::upper_bound(livre.begin(), livre.end(), ligne), ligne);
}

bool charger_livre(const std::string& chemin, std::vector<std::string>& livre) {
  std::string contenu;
  if (!lire_fichier(chemin, contenu)) return false;
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < contenu.size()) {
    size_t fin = contenu.find('\n', debut);
    if (fin == std::string::npos) fin = contenu.size();
    std::string ligne = contenu.substr(debut, fin - debut);
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (!ligne.empty()) lignes.push_back(std::move(ligne));
    debut = fin + 1;
  }
  std::sort(lignes.begin(), lignes.end());
  livre = std::move(lignes);
  return true;
}

bool sauver_livre(const std::string& chemin, const std::vector<std::string>& livre) {
  std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& ligne : livre) out << ligne << "\r\n";
  return static_cast<bool>(out);
}

void charger_livres() {
  if (!charger_livre(chemin_programme("Ouvert_b.ouv"), livre_blancs)) livre_blancs.clear();
  if (!charger_livre(chemin_programme("Ouvert_n.ouv"), livre_noirs)) livre_noirs.clear();
}

std::string ecrire_ligne_livre(const std::vector<std::pair<int, int>>& coups) {
  std::string r;
  char t[16];
  for (size_t k = 0; k < coups.size() && k < 42; ++k) {
    std::snprintf(t, sizeof t, "%2d-%2d ", coups[k].first % 100, coups[k].second % 100);
    r += t;
  }
  return r;
}

namespace {

bool separateur(char c) { return c == '-' || c == 'x'; }

int chiffre(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Two characters, a leading blank allowed.
int deux_chiffres(const std::string& l, size_t i) { return chiffre(l[i]) * 10 + chiffre(l[i + 1]); }

void lire_ligne(const std::string& l) {
  size_t i = 0;
  for (int k = 1; i < l.size() && k <= demi_coup + 1; ++k) {
    int de, vers;
    if (i + 1 < l.size() && separateur(l[i + 1])) {
      de = chiffre(l[i]);
      i += 2;
    } else {
      de = i + 1 < l.size() ? deux_chiffres(l, i) : chiffre(l[i]);
      i += 3;
    }
    if (i >= l.size() || i + 1 == l.size()) {
      vers = 0;  // the line ends inside this square: it never matches
      i = l.size();
    } else if (l[i + 1] == ' ') {
      vers = chiffre(l[i]);
      i += 2;
    } else {
      vers = deux_chiffres(l, i);
      i += 3;
    }
    CoupsBibliotheque& c = coups_bibliotheque;
    if (k == demi_coup + 1 && de >= 1 && de <= 50 && vers >= 1 && vers <= 50 &&
        (c.nombre == 0 || c.de[c.nombre - 1] != de || c.vers[c.nombre - 1] != vers) && c.nombre < 20) {
      c.de[c.nombre] = de;
      c.vers[c.nombre] = vers;
      ++c.nombre;
    }
    if (k >= NB_ENTREES_PARTIE || de != Partie[k].de || vers != Partie[k].vers) return;
  }
}

}  // namespace

void consulter_bibliotheque() {
  coups_bibliotheque.nombre = 0;
  for (const std::string& ligne : trait == 0 ? livre_blancs : livre_noirs) lire_ligne(ligne);
}
