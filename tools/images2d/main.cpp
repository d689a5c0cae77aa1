// Draws the bitmaps of the flat board into DIR/Images1d: the light and dark
// squares and the four pieces on a dark square (50 x 50). The samples of the
// position set-up are the 3D renderer's. Shapes are rendered with 4 x 4
// supersampling and written as 24-bit Windows bitmaps.
//   velunor-images2d DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Couleur { double r, g, b; };

Couleur melanger(Couleur a, Couleur b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Deterministic wood grain for the dark squares: long wavy fibres with fine
// hashed noise along them.
double bruit(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double grain(double x, double y) {
  const double onde = y * 0.55 + 1.8 * std::sin(x * 0.09 + 0.7) + 0.9 * std::sin(x * 0.23 + y * 0.05);
  const double fibres = 0.5 + 0.5 * std::sin(onde * 2.1) * std::sin(onde * 0.37 + 1.1);
  const double fin = bruit(static_cast<int>(x * 0.6), static_cast<int>(y * 2.0));
  return std::clamp(fibres * 0.8 + fin * 0.2, 0.0, 1.0);
}

const Couleur CLAIR{238, 214, 142};
const Couleur CLAIR2{247, 230, 170};
const Couleur FONCE{142, 92, 48};
const Couleur FONCE2{112, 68, 32};

// The face of a piece seen from above, lit from the upper left, with the grooves
// draughts pieces carry.
Couleur face(double dx, double dy, double rayon, bool blanc) {
  const Couleur base = blanc ? Couleur{242, 236, 220} : Couleur{50, 43, 42};
  const Couleur sombre = blanc ? Couleur{186, 172, 146} : Couleur{14, 12, 12};
  const Couleur clair = blanc ? Couleur{255, 254, 248} : Couleur{112, 102, 98};
  const double lumiere = std::clamp((-dx - dy) / (rayon * 1.8) + 0.5, 0.0, 1.0);
  Couleur c = melanger(melanger(sombre, clair, lumiere), base, 0.45);
  const double t = std::sqrt(dx * dx + dy * dy) / rayon;
  if (t > 0.88) c = melanger(c, sombre, 0.75);
  else if (t > 0.60 && t < 0.67) c = melanger(c, sombre, 0.6);
  else if (t > 0.28 && t < 0.33) c = melanger(c, sombre, 0.4);
  return c;
}

// A small gold crown centred on (0, 0), e its half-width.
bool couronne(double u, double v, Couleur& c) {
  if (u < -0.85 || u > 0.85 || v > 0.5 || v < -0.8) return false;
  bool dedans = v > 0.15;
  for (double p : {-0.6, 0.0, 0.6}) {
    const double demi = 0.28 * (v + 0.8) / 0.95;  // each point narrows to its tip at v = -0.8
    if (v <= 0.15 && std::fabs(u - p) < demi) dedans = true;
  }
  if (!dedans) return false;
  c = melanger(Couleur{190, 138, 20}, Couleur{255, 214, 80}, std::clamp(0.6 - v * 0.8, 0.0, 1.0));
  return true;
}

enum Sorte { CASE_CLAIRE, CASE_VIDE, PION_B, DAME_B, PION_N, DAME_N };

// Colour of the point (x, y) of a square of the given size.
Couleur point(Sorte s, double x, double y, double taille) {
  if (s == CASE_CLAIRE) return melanger(CLAIR2, CLAIR, (x + y) / (2 * taille));
  Couleur c = melanger(FONCE, FONCE2, grain(x * 50 / taille, y * 50 / taille));
  if (s == CASE_VIDE) return c;
  const bool blanc = s == PION_B || s == DAME_B;
  const bool dame = s == DAME_B || s == DAME_N;
  const double k = taille / 50.0;
  const double rayon = 19.5 * k, cx = taille / 2, cy = taille / 2 + (dame ? 2.5 * k : 0.5 * k);
  // Soft shadow below and to the right.
  const double sx = x - cx - 2.2 * k, sy = y - cy - 2.8 * k;
  const double ds = std::sqrt(sx * sx + sy * sy);
  if (ds < rayon + 1.5 * k) c = melanger(c, Couleur{40, 24, 10}, 0.55 * std::clamp((rayon + 1.5 * k - ds) / (2 * k), 0.0, 1.0));
  // The lower disc (and its edge, seen as a band for a king: two stacked discs).
  const double empilement = dame ? 5.0 * k : 2.0 * k;
  for (double decalage = empilement; decalage >= 0; decalage -= 0.5 * k) {
    const double dx = x - cx, dy = y - (cy - empilement + decalage);
    if (dx * dx + dy * dy <= rayon * rayon) {
      if (decalage > 0) {
        c = blanc ? Couleur{170, 156, 130} : Couleur{22, 18, 18};
        if (dame && std::fabs(decalage - empilement / 2) < 0.6 * k) c = melanger(c, blanc ? Couleur{120, 108, 90} : Couleur{70, 64, 62}, 0.8);
      } else {
        c = face(dx, dy, rayon, blanc);
      }
    }
  }
  if (dame) {
    Couleur or_;
    const double e = 8.0 * k;
    if (couronne((x - cx) / e, (y - (cy - empilement) + 0.5 * k) / e, or_)) c = or_;
  }
  return c;
}

void ecrire_bmp(const std::filesystem::path& chemin, Sorte s, int taille) {
  const int ligne = (taille * 3 + 3) / 4 * 4;
  const uint32_t donnees = static_cast<uint32_t>(ligne * taille);
  std::vector<uint8_t> f(54 + donnees, 0);
  auto mot = [&](size_t o, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[o + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  mot(2, 54 + donnees, 4);
  mot(10, 54, 4);
  mot(14, 40, 4);
  mot(18, static_cast<uint32_t>(taille), 4);
  mot(22, static_cast<uint32_t>(taille), 4);
  mot(26, 1, 2);
  mot(28, 24, 2);
  mot(34, donnees, 4);
  mot(38, 2835, 4);
  mot(42, 2835, 4);
  constexpr int N = 4;
  for (int y = 0; y < taille; ++y)
    for (int x = 0; x < taille; ++x) {
      double r = 0, g = 0, b = 0;
      for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
          const Couleur c = point(s, x + (i + 0.5) / N, y + (j + 0.5) / N, taille);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      const size_t o = 54 + static_cast<size_t>((taille - 1 - y) * ligne + x * 3);  // bottom-up rows
      f[o] = static_cast<uint8_t>(std::lround(std::clamp(b / (N * N), 0.0, 255.0)));
      f[o + 1] = static_cast<uint8_t>(std::lround(std::clamp(g / (N * N), 0.0, 255.0)));
      f[o + 2] = static_cast<uint8_t>(std::lround(std::clamp(r / (N * N), 0.0, 255.0)));
    }
  std::ofstream sortie(chemin, std::ios::binary);
  sortie.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  if (!sortie) {
    std::fprintf(stderr, "cannot write %s\n", chemin.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velunor-images2d DIR\n");
    return 2;
  }
  const std::filesystem::path dossier = std::filesystem::path(argv[1]) / "Images1d";
  std::filesystem::create_directories(dossier);
  const struct { const char* nom; Sorte sorte; } fichiers[] = {
      {"1cache.BMP", CASE_CLAIRE}, {"1pva.bmp", CASE_VIDE}, {"1pba.BMP", PION_B},
      {"1dba.bmp", DAME_B},        {"1pna.bmp", PION_N},    {"1dna.bmp", DAME_N},
  };
  for (const auto& f : fichiers) ecrire_bmp(dossier / f.nom, f.sorte, 50);
  return 0;
}
