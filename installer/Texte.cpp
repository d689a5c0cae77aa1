/*
 * Converts between Windows-1252 bytes and UTF-8, folds letter case, and parses the scripts'
 * integers and message templates. Conversions pass through code points, using a decoder that lets
 * malformed bytes through as Latin-1 and an encoder, with one 32-entry table for bytes 0x80 to
 * 0x9F used in both directions.
 */
#include "installer/Texte.h"

#include <limits>

namespace sembrit {

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char16_t CP1252_80[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Writes one code point in 1 to 4 bytes; for example 0xE9 gives 0xC3 (0xC0 | 3) then 0xA9 (0x80 |
// 0x29).
void ajouter_utf8(std::string& sortie, uint32_t c) {
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (c >> 18));
    sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Next code point of UTF-8 text; a malformed byte counts as itself (Latin-1).
uint32_t lire_utf8(std::string_view t, size_t& i) {
  const auto o = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = o(i);
  // The lead byte gives the count of continuation bytes; 0xC0, 0xC1 and 0xF5 upward count as
  // single bytes, as does a sequence that would reach past the end.
  const size_t suite = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
  if (suite == 0 || i + suite >= t.size()) {
    ++i;
    return c;
  }
  // Keeps the lead's payload bits with mask 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuations: 0xC3
  // 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  uint32_t v = c & (0x3Fu >> suite);
  for (size_t k = 1; k <= suite; ++k) {
    if ((o(i + k) & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    v = (v << 6) | (o(i + k) & 0x3Fu);
  }
  i += suite + 1;
  return v;
}

}  // namespace

std::string depuis_1252(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size());
  for (char ch : octets) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes 0x80 to 0x9F map through the table, a zero entry keeping the byte's own value; every
    // other byte equals its code point.
    if (c >= 0x80 && c < 0xA0)
      ajouter_utf8(sortie, CP1252_80[c - 0x80] ? CP1252_80[c - 0x80] : c);
    else
      ajouter_utf8(sortie, c);
  }
  return sortie;
}

std::string vers_1252(std::string_view utf8) {
  std::string sortie;
  sortie.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t c = lire_utf8(utf8, i);
    // Code points below 0x80 and from 0xA0 to 0xFF are one byte each, so a malformed byte read
    // back as itself comes out unchanged.
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      sortie += static_cast<char>(c);
      continue;
    }
    char octet = '?';
    // A code point from 0x80 to 0x9F matches only an unassigned slot, so whatever depuis_1252
    // produced converts back to the same bytes.
    for (int k = 0; k < 32; ++k)
      if (CP1252_80[k] == c || (CP1252_80[k] == 0 && c == 0x80u + k)) octet = static_cast<char>(0x80 + k);
    sortie += octet;
  }
  return sortie;
}

std::string minuscules(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    uint32_t c = lire_utf8(texte, i);
    // Lowers ASCII and 0xC0 to 0xDE (except 0xD7) by 0x20, so 0xC9 becomes 0xE9; lowers three
    // listed code points by 1 and 0x178 to 0xFF, then re-encodes as UTF-8.
    if (c >= 'A' && c <= 'Z')
      c += 0x20;
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
      c += 0x20;
    else if (c == 0x160 || c == 0x152 || c == 0x17D)
      c += 1;
    else if (c == 0x178)
      c = 0xFF;
    ajouter_utf8(sortie, c);
  }
  return sortie;
}

bool egal_sans_casse(std::string_view a, std::string_view b) {
  return minuscules(a) == minuscules(b);
}

bool commence_sans_casse(std::string_view texte, std::string_view debut) {
  if (texte.size() < debut.size()) return false;
  return egal_sans_casse(texte.substr(0, debut.size()), debut);
}

bool lire_entier(std::string_view texte, int32_t& valeur) {
  bool negatif = false;
  size_t i = 0;
  if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) negatif = texte[i++] == '-';
  const bool hexa = i < texte.size() && texte[i] == '$';
  if (hexa) ++i;
  // Empty text, or a sign or "$" with nothing after it, is rejected.
  if (i >= texte.size()) return false;
  // A negative decimal may reach 2^31, so "-2147483648" fits; hexadecimal may use all 32 unsigned
  // bits. Checking after every digit keeps v well inside long long.
  const long long limite = hexa ? 0xFFFFFFFFLL : (negatif ? 0x80000000LL : 0x7FFFFFFFLL);
  long long v = 0;
  for (; i < texte.size(); ++i) {
    const char c = texte[i];
    int chiffre;
    if (c >= '0' && c <= '9') chiffre = c - '0';
    else if (hexa && c >= 'a' && c <= 'f') chiffre = c - 'a' + 10;
    else if (hexa && c >= 'A' && c <= 'F') chiffre = c - 'A' + 10;
    else return false;
    v = v * (hexa ? 16 : 10) + chiffre;
    if (v > limite) return false;
  }
  // "$FFFFFFFF" is -1, as a 32-bit hexadecimal constant is.
  if (hexa) v = static_cast<int32_t>(static_cast<uint32_t>(v));
  valeur = static_cast<int32_t>(negatif ? -v : v);
  return true;
}

bool lire_hexa(std::string_view texte, uint32_t& valeur) {
  // At most 8 digits, so the shifts never overflow; no sign or prefix is accepted.
  if (texte.empty() || texte.size() > 8) return false;
  uint32_t v = 0;
  for (char c : texte) {
    int chiffre;
    if (c >= '0' && c <= '9') chiffre = c - '0';
    else if (c >= 'a' && c <= 'f') chiffre = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') chiffre = c - 'A' + 10;
    else return false;
    v = (v << 4) | static_cast<uint32_t>(chiffre);
  }
  valeur = v;
  return true;
}

std::string formater(std::string_view modele, std::initializer_list<std::string> valeurs) {
  std::string sortie;
  auto suivante = valeurs.begin();
  for (size_t i = 0; i < modele.size(); ++i) {
    if (modele[i] == '%' && i + 1 < modele.size()) {
      const char c = modele[i + 1];
      if (c == '%') {
        sortie += '%';
        ++i;
        continue;
      }
      if (c == 's' || c == 'd') {
        // Both placeholders take the next value and vanish once the values run out; "%d of %s:
        // 100%%" with "3" and "5" gives "3 of 5: 100%".
        if (suivante != valeurs.end()) sortie += *suivante++;
        ++i;
        continue;
      }
    }
    sortie += modele[i];
  }
  return sortie;
}

}  // namespace sembrit
