/*
 * Turns DamExchange messages into MessageDxp records and back, and ties a move message to a legal
 * move of a position. lire_message_dxp checks the length, the characters and then each fixed-width
 * field by message type, reading digit fields with nombre. ecrire_message_dxp rebuilds the same
 * layout, padding names with nom32 and clamping numbers with chiffres. coup_dxp matches a parsed
 * move against trouver_coup, and message_coup goes the other way, from a chosen move to a message
 * ready for writing.
 */
#include "protocoles/dxp.h"

#include <algorithm>
#include <cstdio>

#include "board/plateau.h"

namespace {

// Digits only, exactly width of them, from i.
bool nombre(const std::string& t, size_t i, size_t largeur, int& v) {
  // Fails rather than reading past the end; on a non-digit, v may already hold a partial value, so
  // callers use it only on success. For example, nombre("M0012...", 1, 4, v) gives 12.
  if (i + largeur > t.size()) return false;
  v = 0;
  for (size_t k = i; k < i + largeur; ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
    v = v * 10 + (t[k] - '0');
  }
  return true;
}

// The value is clamped to 0..10^largeur-1 so it never widens its field: chiffres(1234, 3) gives
// "999" and chiffres(-5, 2) gives "00". The widths used in this file are 1 to 4, well inside the
// buffer.
std::string chiffres(int v, int largeur) {
  long max = 1;
  for (int k = 0; k < largeur; ++k) max *= 10;
  const long x = std::clamp<long>(v, 0, max - 1);
  char t[16];
  std::snprintf(t, sizeof t, "%0*ld", largeur, x);
  return t;
}

// Drops non-printable characters and leading blanks, then cuts or pads with blanks to exactly 32,
// so a 40-character name loses its last 8.
std::string nom32(const std::string& nom) {
  std::string n;
  for (char c : nom)
    if (c >= 32 && c <= 126) n += c;
  while (!n.empty() && n.front() == ' ') n.erase(n.begin());
  n.resize(32, ' ');
  return n;
}

// Undoes the padding of nom32 when reading, so a name that itself ended in blanks comes back
// without them.
std::string sans_blancs_finaux(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

bool lire_message_dxp(const std::string& t, MessageDxp& m, std::string& erreur) {
  // Reset first, so no field of a previous message survives a failed or shorter read.
  m = MessageDxp{};
  if (t.empty() || t.size() > 127) {
    erreur = "a message has 1 to 127 characters, this one " + std::to_string(t.size());
    return false;
  }
  for (char c : t)
    if (c <= 0) {  // signed char: 0 and 128..255
      erreur = "a character outside 1..127";
      return false;
    }
  // Taken before the switch so every error message can quote the type.
  m.type = t[0];
  const auto longueur = [&](size_t n) {
    if (t.size() == n) return true;
    erreur = std::string("message ") + t[0] + " has " + std::to_string(t.size()) + " characters, not " + std::to_string(n);
    return false;
  };
  const auto champ = [&](const char* nom) {
    erreur = std::string("bad ") + nom + " in message " + t[0];
    return false;
  };
  switch (m.type) {
    case 'R': {
      // A 'R' message has two lengths: 43 with the start position ('A' at 42), or 94 with 'B', the
      // colour to move and 50 squares (43 + 1 + 50). Any other length is reported against 94.
      if (t.size() != 43 && !longueur(94)) return false;
      if (t.compare(1, 2, "01") != 0) return champ("version");
      m.nom = sans_blancs_finaux(t.substr(3, 32));
      m.couleur_suiveur = t[35];
      if (m.couleur_suiveur != 'W' && m.couleur_suiveur != 'Z') return champ("follower colour");
      if (!nombre(t, 36, 3, m.minutes)) return champ("thinking time");
      if (!nombre(t, 39, 3, m.coups)) return champ("number of moves");
      if (t[42] == 'A') {
        if (!longueur(43)) return false;
        m.depart_normal = true;
        m.plateau = plateau_depart();
        return true;
      }
      // Here t[42] is not 'A'. Another character is a field error; a 'B' of the wrong length
      // already had its error written by longueur, so false is returned as is.
      if (t[42] != 'B' || !longueur(94)) return t[42] != 'B' ? champ("starting position") : false;
      m.depart_normal = false;
      if (t[43] != 'W' && t[43] != 'Z') return champ("colour to move");
      m.plateau.camp = t[43] == 'W' ? 0 : 1;
      int blancs = 0, noirs = 0;
      // Squares 1..50 sit at t[44..93]; cases[0] keeps the value left by the reset.
      for (int s = 1; s <= 50; ++s) {
        uint8_t& x = m.plateau.cases[s];
        switch (t[43 + s]) {
          case 'e': x = VIDE; break;
          case 'w': x = PION_BLANC; ++blancs; break;
          case 'W': x = DAME_BLANCHE; ++blancs; break;
          case 'z': x = PION_NOIR; ++noirs; break;
          case 'Z': x = DAME_NOIRE; ++noirs; break;
          default: return champ("square in the position");
        }
        if (sur_rangee_promotion(x, s)) return champ("man on its promotion row");
      }
      // A side may have at most 20 pieces.
      if (blancs > 20 || noirs > 20) return champ("position (more than 20 pieces a side)");
      return true;
    }
    case 'A':
      if (!longueur(34)) return false;
      m.nom = sans_blancs_finaux(t.substr(1, 32));
      if (!nombre(t, 33, 1, m.code) || m.code > 3) return champ("acceptance code");
      return true;
    case 'M': {
      int n = 0;
      // The layout is 'M', 4 digits of time, 2 from, 2 to, 2 for the count, then the count's
      // two-digit squares. The count is read first because it fixes the length 11 + 2n, e.g. 17
      // for n = 3; a message shorter than 11 is reported against 11.
      if (t.size() < 11 || !nombre(t, 9, 2, n) || n > 20) return t.size() < 11 ? longueur(11) : champ("number captured");
      if (!longueur(11 + 2 * static_cast<size_t>(n))) return false;
      if (!nombre(t, 1, 4, m.secondes)) return champ("time");
      if (!nombre(t, 5, 2, m.de) || m.de < 1 || m.de > 50) return champ("from square");
      if (!nombre(t, 7, 2, m.vers) || m.vers < 1 || m.vers > 50) return champ("to square");
      for (int k = 0; k < n; ++k) {
        int s = 0;
        if (!nombre(t, 11 + 2 * static_cast<size_t>(k), 2, s) || s < 1 || s > 50) return champ("captured square");
        m.prises.push_back(s);
      }
      return true;
    }
    case 'E':
      if (!longueur(3)) return false;
      if (!nombre(t, 1, 1, m.code) || m.code > 3) return champ("reason");
      if (!nombre(t, 2, 1, m.arret) || m.arret > 1) return champ("stop code");
      return true;
    case 'C':
      // Free text: the length and character checks above already bound it, and it may be empty.
      m.texte = t.substr(1);
      return true;
    case 'B':
      if (!longueur(5)) return false;
      if (!nombre(t, 1, 3, m.numero)) return champ("move number");
      m.couleur = t[4];
      if (m.couleur != 'W' && m.couleur != 'Z') return champ("colour to move");
      return true;
    case 'K':
      if (!longueur(2)) return false;
      if (!nombre(t, 1, 1, m.code) || m.code > 2) return champ("acceptance code");
      return true;
    default:
      erreur = "unknown message type";
      return false;
  }
}

std::string ecrire_message_dxp(const MessageDxp& m) {
  switch (m.type) {
    case 'R': {
      // Any colour other than 'Z' is written as 'W', so the field is always valid.
      std::string t = "R01" + nom32(m.nom) + (m.couleur_suiveur == 'Z' ? 'Z' : 'W') + chiffres(m.minutes, 3) + chiffres(m.coups, 3);
      if (m.depart_normal) return t + 'A';
      t += 'B';
      t += m.plateau.camp == 0 ? 'W' : 'Z';
      for (int s = 1; s <= 50; ++s) {
        switch (m.plateau.cases[s]) {
          case PION_BLANC: t += 'w'; break;
          case DAME_BLANCHE: t += 'W'; break;
          case PION_NOIR: t += 'z'; break;
          case DAME_NOIRE: t += 'Z'; break;
          // Any square value other than the four pieces is written as empty.
          default: t += 'e'; break;
        }
      }
      return t;
    }
    case 'A': return std::string(1, 'A').append(nom32(m.nom)).append(chiffres(m.code, 1));
    case 'M': {
      std::string t = "M" + chiffres(m.secondes, 4) + chiffres(m.de, 2) + chiffres(m.vers, 2);
      // The reader accepts at most 20 captured squares, so any beyond 20 are dropped.
      const size_t n = std::min<size_t>(m.prises.size(), 20);
      t += chiffres(static_cast<int>(n), 2);
      for (size_t k = 0; k < n; ++k) t += chiffres(m.prises[k], 2);
      return t;
    }
    case 'E': return "E" + chiffres(m.code, 1) + chiffres(m.arret, 1);
    case 'C': {
      std::string t = "C";
      for (char c : m.texte)
        if (c > 0 && t.size() < 127) t += c;
      return t;
    }
    case 'B': return std::string(1, 'B').append(chiffres(m.numero, 3)).append(1, m.couleur == 'Z' ? 'Z' : 'W');
    case 'K': return std::string(1, 'K').append(chiffres(m.code, 1));
    // An unknown type comes out as an empty chat message.
    default: return "C";
  }
}

bool coup_dxp(const MessageDxp& m, const PlateauMatch& p, CoupMatch& coup, std::string& erreur) {
  if (m.type != 'M') {
    erreur = "not a move";
    return false;
  }
  // Captured squares may come in any order. The sorted copy lets adjacent_find catch a square
  // named twice, and the found move must capture exactly as many pieces as were listed.
  std::vector<int> prises = m.prises;
  std::sort(prises.begin(), prises.end());
  if (std::adjacent_find(prises.begin(), prises.end()) != prises.end() || !trouver_coup(p, m.de, m.vers, prises, coup) ||
      coup.nb_prises != prises.size()) {
    erreur = "illegal move " + std::to_string(m.de) + (prises.empty() ? "-" : "x") + std::to_string(m.vers) + " in this position";
    return false;
  }
  return true;
}

MessageDxp message_coup(const CoupMatch& c, int secondes) {
  MessageDxp m;
  m.type = 'M';
  m.secondes = secondes;
  m.de = c.de;
  m.vers = c.vers;
  // Copies the move's nb_prises captured squares; the time is given by the caller.
  for (int k = 0; k < c.nb_prises; ++k) m.prises.push_back(c.prises[k]);
  return m;
}
