/*
 * Reads and writes positions as FEN text and moves them to and from the shared board. lire_fen
 * strips whitespace, one enclosing pair of quotes and a final full stop, reads the side to move,
 * then passes each ':' section to lire_camp, which reads comma lists of squares and ranges through
 * lire_case. The result is built in a local Position and copied out only on success. ecrire_fen
 * folds runs of equal codes into ranges; poser_position and position_courante copy between a
 * Position and Damier and trait.
 */
#include "board/fen.h"

#include <cctype>
#include <cstring>

#include "board/plateau.h"

namespace {

std::string sans_blancs(const std::string& t) {
  std::string r;
  for (char c : t)
    if (!std::isspace(static_cast<unsigned char>(c))) r += c;
  return r;
}

// Reads "K"? digits from t at i; returns the square or -1.
int lire_case(const std::string& t, size_t& i, bool& dame) {
  dame = false;
  if (i < t.size() && (t[i] == 'K' || t[i] == 'k')) {
    dame = true;
    ++i;
  }
  int n = 0, chiffres = 0;
  // At most three digits are taken, so n stays small; "123" reads as 123 and is then refused by
  // the range check.
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && chiffres < 3) {
    n = n * 10 + (t[i] - '0');
    ++i;
    ++chiffres;
  }
  // A bare "K", "0" or "51" all give -1.
  if (chiffres == 0 || n < 1 || n > 50) return -1;
  return n;
}

bool lire_camp(const std::string& t, Position& p, uint8_t homme, std::string& erreur) {
  // The caller skips empty sections, so t[0] exists; it is the colour letter and only appears in
  // error texts.
  const char couleur = t[0];
  size_t i = 1;
  while (i < t.size()) {
    bool dame1 = false, dame2 = false;
    const size_t debut = i;
    const int a = lire_case(t, i, dame1);
    if (a < 0) {
      erreur = std::string("bad square in \"") + t.substr(debut) + "\"";
      return false;
    }
    int b = a;
    if (i < t.size() && t[i] == '-') {
      ++i;
      b = lire_case(t, i, dame2);
      if (b < 0 || b < a) {
        erreur = std::string("bad range in \"") + t.substr(debut) + "\"";
        return false;
      }
    }
    // A K on either end makes the whole range kings: "K1-3" and "1-K3" both give kings on 1, 2 and
    // 3.
    const bool dame = dame1 || dame2;
    for (int s = a; s <= b; ++s) {
      // Both sides write into the same p, so a square listed under W and under B is caught here
      // too.
      if (p.cases[s] != VIDE) {
        erreur = "square " + std::to_string(s) + " is given twice";
        return false;
      }
      // A king's code is its man's code plus one, which ecrire_fen relies on as well.
      p.cases[s] = static_cast<uint8_t>(homme + (dame ? 1 : 0));
    }
    if (i < t.size()) {
      if (t[i] != ',') {
        erreur = std::string("unexpected '") + t[i] + "' in the " + couleur + " pieces";
        return false;
      }
      ++i;
      if (i == t.size()) break;  // a trailing comma is harmless
    }
  }
  return true;
}

}  // namespace

bool lire_fen(const std::string& texte, Position& position, std::string& erreur) {
  Position p;
  std::string t = sans_blancs(texte);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t.empty()) {
    erreur = "empty position";
    return false;
  }
  const char camp = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  // "W" or "B" alone passes, giving an empty board.
  if ((camp != 'W' && camp != 'B') || (t.size() > 1 && t[1] != ':')) {
    erreur = "a position starts with W or B, then ':' (for example W:W31-50:B1-20)";
    return false;
  }
  p.camp = camp == 'B' ? 1 : 0;
  bool vu_blancs = false, vu_noirs = false;
  size_t i = 2;
  while (i < t.size()) {
    size_t fin = t.find(':', i);
    if (fin == std::string::npos) fin = t.size();
    const std::string section = t.substr(i, fin - i);
    i = fin + 1;
    // Empty sections, from "::" or a trailing colon, are skipped.
    if (section.empty()) continue;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(section[0])));
    // A letter other than W binds to vu_noirs, but the test below refuses it before vu is used.
    bool& vu = c == 'W' ? vu_blancs : vu_noirs;
    if ((c != 'W' && c != 'B') || vu) {
      erreur = "each side is given once, as :W... and :B...";
      return false;
    }
    vu = true;
    if (!lire_camp(section, p, c == 'W' ? PION_BLANC : PION_NOIR, erreur)) return false;
  }
  // A failure returns before this line, so the caller's Position is left unchanged.
  position = p;
  return true;
}

std::string ecrire_fen(const Position& position) {
  std::string r = position.camp == 1 ? "B" : "W";
  for (int homme : {PION_BLANC, PION_NOIR}) {
    r += homme == PION_BLANC ? ":W" : ":B";
    bool premier = true;
    for (int s = 1; s <= 50;) {
      const uint8_t c = position.cases[s];
      if (c != homme && c != homme + 1) {
        ++s;
        continue;
      }
      int fin = s;
      while (fin < 50 && position.cases[fin + 1] == c) ++fin;
      if (!premier) r += ',';
      premier = false;
      const std::string k = c == homme + 1 ? "K" : "";
      r += k + std::to_string(s);
      if (fin > s) r += "-" + k + std::to_string(fin);
      s = fin + 1;
    }
  }
  return r;
}

void poser_position(const Position& position) {
  std::memcpy(Damier, position.cases, sizeof Damier);
  // Position keeps 0 in [0]; the board needs BORD there.
  Damier[0] = BORD;
  trait = position.camp;
  compter_pieces();
}

Position position_courante() {
  Position p;
  std::memcpy(p.cases, Damier, sizeof p.cases);
  // Cleared so that a Position holds 0 in [0] whatever the board keeps there.
  p.cases[0] = 0;
  p.camp = trait;
  return p;
}
