// Running velunor-cli as a user does: its output and exit status.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct SortieCli {
  int statut;
  std::string texte;  // standard output and standard error
};

inline SortieCli lancer_cli(const std::string& arguments) {
  const std::string commande = std::string(VELUNOR_CLI) + " " + arguments + " 2>&1";
  FILE* p = popen(commande.c_str(), "r");
  SortieCli s{-1, ""};
  if (!p) return s;
  std::array<char, 4096> tampon;
  size_t n;
  while ((n = fread(tampon.data(), 1, tampon.size(), p)) > 0) s.texte.append(tampon.data(), n);
  const int st = pclose(p);
  s.statut = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

// The last line, which carries a command's result.
inline std::string derniere_ligne(const std::string& t) {
  std::string s = t;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const size_t i = s.rfind('\n');
  return i == std::string::npos ? s : s.substr(i + 1);
}
