/*
 * Converts text between Windows-1252 and UTF-8. Both directions share one table for bytes 0x80 to
 * 0x9F. Every other byte above 0x7F has the code point of the same value, so only that range needs
 * a lookup.
 */
#include "board/texte.h"

#include <cstdint>

namespace {
// Code points of bytes 0x80..0x9F; 0 where Windows-1252 defines nothing.
const uint16_t PLAGE_80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void ajouter_utf8(std::string& r, uint32_t cp) {
  if (cp < 0x80) {
    r += static_cast<char>(cp);
  } else if (cp < 0x800) {
    r += static_cast<char>(0xC0 | (cp >> 6));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes suffice: every code point passed in is a byte value or a table entry, at most
    // 0xFFFD.
    r += static_cast<char>(0xE0 | (cp >> 12));
    r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string cp1252_vers_utf8(const std::string& texte) {
  std::string r;
  r.reserve(texte.size());
  for (unsigned char c : texte) {
    uint32_t cp = c;
    // Bytes the table leaves undefined become U+FFFD, the replacement character.
    if (c >= 0x80 && c < 0xA0) cp = PLAGE_80[c - 0x80] ? PLAGE_80[c - 0x80] : 0xFFFD;
    ajouter_utf8(r, cp);
  }
  return r;
}

std::string utf8_vers_cp1252(const std::string& texte) {
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    const unsigned char c = static_cast<unsigned char>(texte[i]);
    uint32_t cp;
    int longueur;
    if (c < 0x80) { cp = c; longueur = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1Fu; longueur = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0Fu; longueur = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07u; longueur = 4; }
    else { r += '?'; ++i; continue; }
    // A sequence cut short by the end of the text gives one '?' and ends the conversion.
    if (i + longueur > texte.size()) { r += '?'; break; }
    bool valide = true;
    for (int k = 1; k < longueur; ++k) {
      const unsigned char suite = static_cast<unsigned char>(texte[i + k]);
      if ((suite & 0xC0) != 0x80) { valide = false; break; }
      cp = (cp << 6) | (suite & 0x3Fu);
    }
    // On a bad continuation byte only the lead byte is dropped, so the next byte is read afresh as
    // a possible start.
    if (!valide) { r += '?'; ++i; continue; }
    i += longueur;
    // For example, "é" as C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9, written as the single byte
    // E9.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { r += static_cast<char>(cp); continue; }
    char octet = '?';
    // Code points the table lacks, such as four-byte characters, stay '?'.
    for (int k = 0; k < 32; ++k)
      if (PLAGE_80[k] == cp) octet = static_cast<char>(0x80 + k);
    r += octet;
  }
  return r;
}
