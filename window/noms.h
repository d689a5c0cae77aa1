// Names and texts between the window (UTF-8) and the program's Windows-1252.
#pragma once
#include <QString>
#include <cstring>
#include <string>

#include "board/texte.h"

inline QString depuis_cp1252(const std::string& s) { return QString::fromStdString(cp1252_vers_utf8(s)); }
inline std::string vers_cp1252(const QString& s) { return utf8_vers_cp1252(s.toStdString()); }

// A player's name as the game record keeps it: at most 19 characters, zero-terminated.
inline void copier_nom(char (&dest)[20], const QString& texte) {
  const std::string s = vers_cp1252(texte);
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, s.data(), std::min(s.size(), sizeof dest - 1));
}
