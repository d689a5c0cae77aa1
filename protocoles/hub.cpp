/*
 * Reads and writes Hub protocol lines and the positions and moves carried in their values.
 * lire_ligne_hub splits a line into a command and key/value pairs kept in order, which LigneHub::a
 * and valeur then search; ecrire_ligne_hub writes them back. lire_partie_hub chains the other
 * readers: it takes the optional "pos" value, then reads each move of "moves" against the position
 * reached so far and plays it with jouer_match.
 */
#include "protocoles/hub.h"

#include <cmath>
#include <cstdlib>

#include "board/plateau.h"

namespace {

// '\r' counts as a blank, so a CR left over from a CR LF line end is ignored.
bool est_espace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool caractere_cle(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// Reads one or two digits as a square 1..50 and advances i only on success. "7x" reads 7 and stops
// at 'x'; "123" reads 12 and leaves i on the '3'.
bool lire_case(const std::string& t, size_t& i, int& s) {
  size_t j = i;
  int v = 0;
  while (j < t.size() && j - i < 2 && t[j] >= '0' && t[j] <= '9') v = v * 10 + (t[j++] - '0');
  if (j == i || v < 1 || v > 50) return false;
  s = v;
  i = j;
  return true;
}

}  // namespace

// Linear search; with a key given twice, valeur returns the first value.
bool LigneHub::a(const std::string& cle) const {
  for (const auto& c : champs)
    if (c.first == cle) return true;
  return false;
}

std::string LigneHub::valeur(const std::string& cle, const std::string& defaut) const {
  for (const auto& c : champs)
    if (c.first == cle) return c.second;
  return defaut;
}

bool lire_ligne_hub(const std::string& texte, LigneHub& ligne, std::string& erreur) {
  ligne = LigneHub{};
  size_t i = 0;
  const size_t n = texte.size();
  for (char c : texte)
    if ((static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\r') || static_cast<unsigned char>(c) > 126) {
      erreur = "control or non-ASCII character";
      return false;
    }
  while (i < n && est_espace(texte[i])) ++i;
  // An empty or all-blank line leaves both the command and the fields empty.
  while (i < n && !est_espace(texte[i])) {
    if (!caractere_cle(texte[i])) {
      erreur = "bad command";
      return false;
    }
    ligne.commande += texte[i++];
  }
  for (;;) {
    while (i < n && est_espace(texte[i])) ++i;
    if (i >= n) break;
    std::string cle;
    while (i < n && caractere_cle(texte[i])) cle += texte[i++];
    // A field must start with a key character, so a stray '=' or quote fails here.
    if (cle.empty()) {
      erreur = std::string("unexpected '") + texte[i] + "'";
      return false;
    }
    std::string valeur;
    if (i < n && texte[i] == '=') {
      ++i;
      // A quoted value runs to the next quote and may hold blanks and '='; there is no escape for
      // a quote inside it.
      if (i < n && texte[i] == '"') {
        const size_t fin = texte.find('"', i + 1);
        if (fin == std::string::npos) {
          erreur = "unterminated quote after " + cle + "=";
          return false;
        }
        valeur = texte.substr(i + 1, fin - i - 1);
        i = fin + 1;
        // Rejects text glued to the closing quote, as in k="a"b.
        if (i < n && !est_espace(texte[i])) {
          erreur = "no space after the quoted value of " + cle;
          return false;
        }
      } else {
        while (i < n && !est_espace(texte[i])) {
          // Unquoted values may hold neither quote nor '=', so "a=b=c" fails.
          if (texte[i] == '"' || texte[i] == '=') {
            erreur = "bad value for " + cle;
            return false;
          }
          valeur += texte[i++];
        }
      }
    } else if (i < n && !est_espace(texte[i])) {
      erreur = std::string("unexpected '") + texte[i] + "' after " + cle;
      return false;
    }
    // Both a bare key and "k=" store an empty value.
    ligne.champs.emplace_back(cle, valeur);
  }
  return true;
}

std::string ecrire_ligne_hub(const LigneHub& ligne) {
  std::string t = ligne.commande;
  for (const auto& [cle, valeur] : ligne.champs) {
    t += ' ';
    t += cle;
    // An empty value is written as a bare key, which reads back as an empty value.
    if (valeur.empty()) continue;
    t += '=';
    // Quoted when a blank or '=' would otherwise split or confuse the value.
    if (valeur.find_first_of(" \t\r=") != std::string::npos) t += '"' + valeur + '"';
    else t += valeur;
  }
  return t;
}

bool lire_position_hub(const std::string& texte, PlateauMatch& p, std::string& erreur) {
  if (texte.size() != 51) {
    erreur = "a position is W or B then 50 squares";
    return false;
  }
  // Filled into a local copy, so p is untouched on failure.
  PlateauMatch r;
  if (texte[0] == 'W') r.camp = 0;
  else if (texte[0] == 'B') r.camp = 1;
  else {
    erreur = "a position starts with W or B";
    return false;
  }
  int blancs = 0, noirs = 0;
  for (int s = 1; s <= 50; ++s) {
    switch (texte[s]) {
      case 'e': r.cases[s] = VIDE; break;
      case 'w': r.cases[s] = PION_BLANC; ++blancs; break;
      case 'W': r.cases[s] = DAME_BLANCHE; ++blancs; break;
      // Black is 'b' and 'B' here, where the DXP position uses 'z' and 'Z'.
      case 'b': r.cases[s] = PION_NOIR; ++noirs; break;
      case 'B': r.cases[s] = DAME_NOIRE; ++noirs; break;
      default: erreur = "bad square " + std::to_string(s) + " in the position"; return false;
    }
    if (sur_rangee_promotion(r.cases[s], s)) {
      erreur = "a man on its promotion row at square " + std::to_string(s);
      return false;
    }
  }
  if (blancs > 20 || noirs > 20) {
    erreur = "more than 20 pieces on a side";
    return false;
  }
  p = r;
  return true;
}

std::string ecrire_position_hub(const PlateauMatch& p) {
  std::string t(1, p.camp == 0 ? 'W' : 'B');
  for (int s = 1; s <= 50; ++s) {
    switch (p.cases[s]) {
      case PION_BLANC: t += 'w'; break;
      case DAME_BLANCHE: t += 'W'; break;
      case PION_NOIR: t += 'b'; break;
      case DAME_NOIRE: t += 'B'; break;
      default: t += 'e'; break;
    }
  }
  return t;
}

bool lire_coup_hub(const std::string& texte, const PlateauMatch& p, CoupMatch& coup, std::string& erreur) {
  size_t i = 0;
  int de = 0, vers = 0;
  std::vector<int> prises;
  // "28x19x23" gives from 28, separator 'x', to 19 and captured squares {23}; "32-28" gives from
  // 32 and to 28.
  if (!lire_case(texte, i, de) || i >= texte.size() || (texte[i] != '-' && texte[i] != 'x')) {
    erreur = "bad move \"" + texte + "\"";
    return false;
  }
  const char sep = texte[i++];
  if (!lire_case(texte, i, vers)) {
    erreur = "bad move \"" + texte + "\"";
    return false;
  }
  while (i < texte.size()) {
    int s = 0;
    // Captured squares are allowed only after an 'x' separator, each preceded by 'x' (skipped by
    // ++i), and at most 20 of them.
    if (sep != 'x' || texte[i] != 'x' || !lire_case(texte, ++i, s) || prises.size() >= 20) {
      erreur = "bad move \"" + texte + "\"";
      return false;
    }
    prises.push_back(s);
  }
  // The separator must agree with the found move: '-' for a move that captures nothing, 'x' for
  // one that captures.
  if (!trouver_coup(p, de, vers, prises, coup) || (sep == 'x') != (coup.nb_prises > 0)) {
    erreur = "illegal move \"" + texte + "\"";
    return false;
  }
  return true;
}

std::string ecrire_coup_hub(const CoupMatch& c) {
  std::string t = std::to_string(c.de) + (c.nb_prises ? "x" : "-") + std::to_string(c.vers);
  for (int i = 0; i < c.nb_prises; ++i) t.append(1, 'x').append(std::to_string(c.prises[i]));
  return t;
}

bool lire_partie_hub(const LigneHub& ligne, PlateauMatch& depart, std::vector<CoupMatch>& coups, std::string& erreur) {
  PlateauMatch d = plateau_depart();
  // Without a "pos" key the game starts from the start position.
  if (ligne.a("pos") && !lire_position_hub(ligne.valeur("pos"), d, erreur)) return false;
  std::vector<CoupMatch> liste;
  PlateauMatch p = d;
  const std::string texte = ligne.valeur("moves");
  size_t i = 0;
  // Moves are split on one or more spaces, and each is played so the next reads against the new
  // position. On an error, depart and coups are left unchanged.
  while (i < texte.size()) {
    while (i < texte.size() && texte[i] == ' ') ++i;
    if (i >= texte.size()) break;
    size_t j = texte.find(' ', i);
    if (j == std::string::npos) j = texte.size();
    CoupMatch c;
    if (!lire_coup_hub(texte.substr(i, j - i), p, c, erreur)) return false;
    jouer_match(p, c);
    liste.push_back(c);
    i = j;
  }
  depart = d;
  coups = std::move(liste);
  return true;
}

bool lire_nombre_hub(const std::string& texte, double min, double max, double& valeur) {
  // Only digits, signs and dots are allowed, so exponents, hex, "inf" and "nan" fail. strtod must
  // then consume everything: "1.5.2" and "-" both fail because fin stops short.
  if (texte.empty() || texte.size() > 20) return false;
  for (char c : texte)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return false;
  char* fin = nullptr;
  const double v = std::strtod(texte.c_str(), &fin);
  if (*fin != '\0' || !std::isfinite(v) || v < min || v > max) return false;
  valeur = v;
  return true;
}

std::string ligne_erreur_hub(const std::string& message) {
  std::string m;
  // Quotes and control or non-ASCII bytes become apostrophes, so the message stays one quoted
  // value that lire_ligne_hub reads back.
  for (char c : message) m += (c == '"' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) ? '\'' : c;
  return "error message=\"" + m + "\"";
}
