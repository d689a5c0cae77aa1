#include "protocoles/match.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "board/fen.h"

namespace {
double elo_de(double score) { return -400.0 * std::log10(1.0 / score - 1.0); }
}  // namespace

// With N games, score fraction p = (W + D/2) / N, the Elo difference is
//   E(p) = -400 log10(1/p - 1).
// Each game scores 1, 1/2 or 0; their variance about p is
//   s2 = (W (1-p)^2 + D (1/2-p)^2 + L p^2) / N,
// so the mean score has the standard error se = sqrt(s2 / N). The margin is
// half the width of the 95% interval mapped through E:
//   (E(p + 1.96 se) - E(p - 1.96 se)) / 2, the ends clamped inside (0, 1).
Elo calculer_elo(const Bilan& b) {
  Elo e;
  const int n = b.parties();
  if (n == 0) return e;
  const double p = b.score() / n;
  if (p <= 0 || p >= 1) return e;
  const double s2 = (b.gains * (1 - p) * (1 - p) + b.nulles * (0.5 - p) * (0.5 - p) + b.pertes * p * p) / n;
  const double se = std::sqrt(s2 / n);
  const double bas = std::max(p - 1.96 * se, 1e-6), haut = std::min(p + 1.96 * se, 1 - 1e-6);
  e.defini = true;
  e.difference = elo_de(p) + 0.0;  // no "-0.0" for an even score
  e.marge = (elo_de(haut) - elo_de(bas)) / 2;
  return e;
}

std::string texte_bilan(const Bilan& b) {
  char t[160];
  const int n = b.parties();
  const double pc = n ? 100.0 * b.score() / n : 0;
  const Elo e = calculer_elo(b);
  if (e.defini)
    std::snprintf(t, sizeof t, "W/D/L %d/%d/%d, score %.1f%%, Elo %+.1f +/- %.1f", b.gains, b.nulles, b.pertes, pc, e.difference, e.marge);
  else
    std::snprintf(t, sizeof t, "W/D/L %d/%d/%d, score %.1f%%, Elo %s", b.gains, b.nulles, b.pertes, pc,
                  n == 0 ? "undefined" : (b.score() > 0 ? "+inf" : "-inf"));
  return t;
}

std::string ecrire_pdn(const PartiePdn& p) {
  const auto tag = [](const std::string& nom, const std::string& valeur) {
    std::string v;
    for (char c : valeur) v += (c == '"' || c == '\\') ? '\'' : c;
    return "[" + nom + " \"" + v + "\"]\n";
  };
  std::string t = tag("Event", p.evenement) + tag("White", p.blanc) + tag("Black", p.noir) + tag("Result", p.resultat) +
                  tag("GameType", "20");
  if (!(p.depart == plateau_depart())) t += tag("FEN", ecrire_fen(position_de(p.depart)));
  t += "\n";
  std::string ligne;
  const auto ajouter = [&](const std::string& mot) {
    if (!ligne.empty() && ligne.size() + 1 + mot.size() > 79) {
      t += ligne + "\n";
      ligne.clear();
    }
    if (!ligne.empty()) ligne += ' ';
    ligne += mot;
  };
  int camp = p.depart.camp, numero = 1;
  for (size_t k = 0; k < p.coups.size(); ++k) {
    if (camp == 0) ajouter(std::to_string(numero) + ".");
    else if (k == 0) ajouter(std::to_string(numero) + "...");
    ajouter(texte_pdn(p.coups[k]));
    if (camp == 1) ++numero;
    camp = 1 - camp;
  }
  if (!p.commentaire.empty()) {
    // A brace would end the comment early.
    std::string c;
    for (char x : p.commentaire) c += x == '}' ? ')' : x;
    ajouter("{" + c + "}");
  }
  ajouter(p.resultat);
  t += ligne + "\n\n";
  return t;
}

bool lire_ouvertures(const std::string& texte, std::vector<PlateauMatch>& positions, std::string& erreur) {
  std::istringstream in(texte);
  std::string ligne;
  std::vector<PlateauMatch> r;
  int numero = 0;
  while (std::getline(in, ligne)) {
    ++numero;
    const size_t c = ligne.find(';');
    if (c != std::string::npos) ligne.erase(c);
    while (!ligne.empty() && (ligne.back() == ' ' || ligne.back() == '\r' || ligne.back() == '\t')) ligne.pop_back();
    size_t d = 0;
    while (d < ligne.size() && (ligne[d] == ' ' || ligne[d] == '\t')) ++d;
    ligne.erase(0, d);
    if (ligne.empty() || ligne[0] == '#') continue;
    Position p;
    std::string e;
    if (!lire_fen(ligne, p, e)) {
      erreur = "line " + std::to_string(numero) + ": " + e;
      return false;
    }
    const PlateauMatch m = plateau_de(p);
    if (coups_legaux_match(m).empty()) {
      erreur = "line " + std::to_string(numero) + ": the side to move has no move";
      return false;
    }
    r.push_back(m);
  }
  if (r.empty()) {
    erreur = "no position";
    return false;
  }
  positions = std::move(r);
  return true;
}
