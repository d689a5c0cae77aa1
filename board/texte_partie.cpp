/*
 * Writes a game as plain text and reads games back from text files in two passes. A Tampon copies
 * the file into a zero-filled buffer, so the readers can look several bytes past a position
 * without bounds checks. lister_parties_texte walks the games to build one menu line each.
 * lire_partie_texte seeks game g and collects its square pairs, and rejouer_partie_texte plays
 * those pairs on the board through the legal move list. Squares are read as two-character numbers,
 * and only failing that as letter-digit squares of the 32-square board.
 */
#include "board/texte_partie.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichier_partie.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"

namespace {

constexpr unsigned char CR = 13;
// Past this offset the scans stop, even where the text goes on.
constexpr long LIMITE = 64000;

// Letter-digit square texts of the 32-square board, entry k for square k.
const char* const TEXTE_CASE_ALPHA[33] = {"",   "B8", "D8", "F8", "H8", "A7", "C7", "E7", "G7", "B6", "D6",
                                          "F6", "H6", "A5", "C5", "E5", "G5", "B4", "D4", "F4", "H4", "A3",
                                          "C3", "E3", "G3", "B2", "D2", "F2", "H2", "A1", "C1", "E1", "G1"};

// The reading buffer, zero beyond the text, with room for the look-ahead of
// the reader past the last byte.
class Tampon {
 public:
  explicit Tampon(const std::string& contenu) : octets_(TAILLE_TAMPON_TEXTE + 32, 0) {
    const size_t n = std::min(contenu.size(), TAILLE_TAMPON_TEXTE);
    std::memcpy(octets_.data(), contenu.data(), n);
    // fin_ stops at the first zero byte, so a NUL inside the file ends the text there.
    fin_ = static_cast<long>(std::find(octets_.begin(), octets_.begin() + static_cast<long>(n), 0) - octets_.begin());
  }
  unsigned char operator[](long p) const {
    // Any position outside the buffer, negative ones included, reads as 0.
    return p >= 0 && p < static_cast<long>(octets_.size()) ? octets_[static_cast<size_t>(p)] : 0;
  }
  long fin() const { return fin_; }
  bool un_point(long p) const { return (*this)[p] == '1' && (*this)[p + 1] == '.'; }

 private:
  std::vector<unsigned char> octets_;
  long fin_;
};

// Characters from p up to a stop byte (or the end of text), at most max; p is left on the stop.
template <typename Arret>
std::string lire_champ(const Tampon& t, long& p, size_t max, Arret arret) {
  std::string r;
  while (p < t.fin() && r.size() < max && !arret(p)) r += static_cast<char>(t[p++]);
  return r;
}

int case_texte(char a, char b) {
  for (int s = 1; s <= 50; ++s)
    if (TEXTE_CASE[s][0] == a && TEXTE_CASE[s][1] == b) return s;
  return 0;
}

int case_alpha(char a, char b) {
  for (int s = 1; s <= 32; ++s)
    if (TEXTE_CASE_ALPHA[s][0] == a && TEXTE_CASE_ALPHA[s][1] == b) return s;
  return 0;
}

// Reads the move written at q; returns its number of links.
int lire_coup(const Tampon& t, long q, int& de, int& vers) {
  // A leading space is matched as '0' in TEXTE_CASE.
  const auto chiffre = [&](long p) { return t[p] == ' ' ? '0' : static_cast<char>(t[p]); };
  de = case_texte(chiffre(q), static_cast<char>(t[q + 1]));
  int k = 0;
  while (t[q + 5 + 3 * k] == 'x' && k < MAX_PRISES) ++k;
  vers = case_texte(chiffre(q + 3 + 3 * k), static_cast<char>(t[q + 4 + 3 * k]));
  // The letter-digit form is tried only when a numeric square failed, counting '-' links, and a
  // failed letter lookup keeps the numeric result.
  if (de == 0 || vers == 0) {
    const int a = case_alpha(static_cast<char>(t[q]), static_cast<char>(t[q + 1]));
    while (t[q + 5 + 3 * k] == '-' && k < MAX_PRISES) ++k;
    const int b = case_alpha(static_cast<char>(t[q + 3 + 3 * k]), static_cast<char>(t[q + 4 + 3 * k]));
    if (a) de = a;
    if (b) vers = b;
  }
  return k;
}

}  // namespace

std::string texte_partie(const std::string& blanc, const std::string& noir, int issue, int montre) {
  // An issue out of range picks the blank entry.
  static const char* const RESULTATS[4] = {"  0-2", "  1-1", "  2-0", " "};
  std::string r = blanc + "-" + noir + RESULTATS[issue >= 0 && issue <= 3 ? issue : 3] + "\r\n";
  r += "Grivolat144\r\n";
  const int lignes = demi_coup_liste(montre) / 2;
  for (int i = 0; i < lignes; i += 4) {
    for (int j = i; j < std::min(i + 4, lignes); ++j) r += ligne_partie(j, nb_demi_coups) + "  ";
    r += "\r\n";
  }
  return r;
}

std::string texte_analyse(const std::vector<std::string>& lignes, int m) {
  std::string r;
  for (int i = 0; i < m && i < static_cast<int>(lignes.size()); ++i) r += lignes[static_cast<size_t>(i)] + "\r\n";
  return r;
}

std::vector<std::string> lister_parties_texte(const std::string& contenu) {
  const Tampon t(contenu);
  std::vector<std::string> liste;
  long p = 0;
  for (int numero = 1;; ++numero) {
    const std::string blanc = lire_champ(t, p, 20, [&](long i) { return t[i] == '-' || t[i] == CR; });
    // Stepping back one, then scanning to '-', lands on the separator whether the name stopped on
    // it or was cut at 20 characters.
    if (p > 0) --p;
    while (p < t.fin() && t[p] != '-') ++p;
    ++p;
    // Black's name is read only to move past it; the scan then runs to a blank line, a CR with
    // another CR two or three bytes on.
    lire_champ(t, p, 20, [&](long i) { return t[i] == '-' || t[i] == CR; });
    while (p < t.fin() && p <= LIMITE && !(t[p] == CR && t[p + 2] == CR) && !(t[p] == CR && t[p + 3] == CR)) ++p;
    char numero_texte[16];
    // "%2d:" pads numbers below 10, as in " 3:Kees".
    std::snprintf(numero_texte, sizeof numero_texte, "%2d:", numero);
    liste.push_back(numero_texte + blanc);
    // A zero four bytes on means this game is the last of the text.
    if (t[p + 4] == 0) break;
    p += 4;
    if ((t[p] == ' ' && t[p + 1] == ' ') || p >= t.fin() || p > LIMITE) break;
  }
  return liste;
}

PartieTexte lire_partie_texte(const std::string& contenu, int g) {
  const Tampon t(contenu);
  PartieTexte partie;
  long p = 0;
  // A file starting with '[' counts games by a line feed followed by "1. ", and game g is the
  // (g+1)-th of these.
  if (t[0] == '[') {
    for (int compte = 0; p < t.fin(); ++p)
      if (p > 3 && t[p] == 10 && t[p + 1] == '1' && t[p + 2] == '.' && t[p + 3] == ' ' && ++compte == g + 1) {
        ++p;
        break;
      }
  } else if (g > 0) {
    // Otherwise game g starts after the g-th CR LF CR LF, and the ++p steps past its final LF.
    for (int compte = 0; p < t.fin(); ++p)
      if (p > 3 && t[p - 3] == CR && t[p - 1] == CR && ++compte == g) {
        ++p;
        break;
      }
  }
  const long debut = p;
  partie.blanc = lire_champ(t, p, 20, [&](long i) { return t[i] == '-' || t[i] == CR || t.un_point(i); });
  if (t.un_point(p) && p - debut < 20) p = std::max(0L, p - 20);
  if (p > 0) --p;
  while (p < t.fin() && t[p] != '-' && t[p] != ']' && !t.un_point(p)) ++p;
  ++p;
  partie.noir = lire_champ(t, p, 20, [&](long i) { return t[i] == '-' || t[i] == CR || t.un_point(i); });
  // Names are cut to 19 characters.
  partie.blanc.resize(std::min<size_t>(partie.blanc.size(), 19));
  partie.noir.resize(std::min<size_t>(partie.noir.size(), 19));
  while (p < t.fin() && t[p] != CR && !t.un_point(p)) ++p;
  while (p < t.fin() && t[p] != '.') ++p;
  if (t[p + 1] == ' ') ++p;

  int n = 0;
  bool finie = p >= t.fin();
  while (p < LIMITE && !finie && n < MAX_COUPS_TEXTE) {
    if (t[p + 1] == ' ') ++p;
    // For "1. 5-10", p steps back so that q lands on the space, which lire_coup reads as '0',
    // giving "05" with the '-' at q+2.
    if (t[p + 2] == '-' || t[p + 2] == 'x') --p;
    const long q = p + 1;
    int de = 0, vers = 0;
    const int k = lire_coup(t, q, de, vers);
    partie.depart.push_back(de);
    partie.arrivee.push_back(vers);
    ++n;
    // Black's half-move starts 6 + 3k bytes after white's; without one the game ends on white's
    // move.
    if (q + 6 + 3 * k < t.fin() && n < MAX_COUPS_TEXTE) {
      lire_coup(t, q + 6 + 3 * k, de, vers);
      partie.depart.push_back(de);
      partie.arrivee.push_back(vers);
      ++n;
    } else {
      break;
    }
    ++p;
    while (true) {
      // The move list ends at the end of text, at LIMITE or at a blank line; otherwise the next
      // '.' starts the next numbered move.
      if (p >= t.fin() || p >= LIMITE || (t[p] == CR && t[p + 2] == CR)) {
        finie = true;
        break;
      }
      if (t[p] == '.') break;
      ++p;
    }
  }
  return partie;
}

int rejouer_partie_texte(const PartieTexte& partie, int* premier_saute) {
  std::snprintf(nom_blanc, sizeof nom_blanc, "%s", partie.blanc.c_str());
  std::snprintf(nom_noir, sizeof nom_noir, "%s", partie.noir.c_str());
  remplir();
  trait = 0;
  demi_coup = 0;
  int joues = 0;
  if (premier_saute) *premier_saute = -1;
  // The record is kept one entry short of NB_ENTREES_PARTIE.
  for (size_t i = 0; i < partie.depart.size() && demi_coup + 1 < NB_ENTREES_PARTIE; ++i) {
    const int n = lister_coups(trait);
    int c = 0;
    for (; c < n; ++c) {
      const Coup coup = liste(1)[c];
      if (coup.de != partie.depart[i] || coup.vers != partie.arrivee[i]) continue;
      uint8_t piece = Damier[coup.de];
      Damier[coup.de] = VIDE;
      // A pawn reaching squares 1 to 5 (white) or 46 to 50 (black) is promoted by adding one to
      // its code.
      if ((piece == PION_BLANC && coup.vers < 6) || (piece == PION_NOIR && coup.vers > 45)) ++piece;
      Damier[coup.vers] = piece;
      for (int k = 0; k < max_prises; ++k) Damier[coup.prises[k]] = VIDE;
      case_depart = coup.de;
      case_arrivee = coup.vers;
      if (noter_demi_coup()) ++joues;
      break;
    }
    // c == n means no listed move had both squares.
    if (c == n && premier_saute && *premier_saute < 0) *premier_saute = static_cast<int>(i);
  }
  compter_pieces();
  // damier_sauve takes the final board, which the window draws from.
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  fenetre().placer_pions();
  return joues;
}
