// The program's texts are Windows-1252; screens and terminals speak UTF-8.
#pragma once
#include <string>

std::string cp1252_vers_utf8(const std::string& texte);
std::string utf8_vers_cp1252(const std::string& texte);
