// A small ray tracer for the 3D board: a board with its frame on a table, the
// pieces as turned cylinders, one key light with shadows. Board units are
// squares: x from 0 (left) to 10, y from 0 (far edge) to 10 (near edge), z up,
// the playing surface at z = 0.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 operator*(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 unitaire(V3 a) { return a * (1.0 / std::sqrt(dot(a, a))); }
inline V3 melange(V3 a, V3 b, double t) { return a + (b - a) * t; }

// A pinhole camera centred on the board's middle column, pitched down.
struct Camera {
  double xe = 5, ye = 17, ze = 17;  // eye
  double tangage = 0.95;            // radians below the horizon
  double focale = 950;              // pixels
  double cx = 347, cy = 215;        // principal point
  V3 oeil() const { return {xe, ye, ze}; }
  V3 avant() const { return {0, -std::cos(tangage), -std::sin(tangage)}; }
  V3 haut() const { return {0, -std::sin(tangage), std::cos(tangage)}; }
  // Pixel coordinates (continuous, pixel (i, j) covers [i, i+1) x [j, j+1)).
  void projeter(V3 p, double& x, double& y) const;
  V3 rayon(double x, double y) const;  // unit direction through (x, y)
};

// Geometry shared by every theme.
inline constexpr double RAYON_PION = 0.32;
inline constexpr double HAUTEUR_PION = 0.15;
inline constexpr double LARGEUR_CADRE = 0.55;
inline constexpr double HAUTEUR_CADRE = 0.10;
inline constexpr double EPAISSEUR_DAMIER = 0.30;

// Column and row (0 at the far edge) of the dark square shown in slot k.
inline int colonne_emplacement(int k) {
  const int t = k - 1, r = t / 5;
  return 2 * (t % 5) + ((r + 1) % 2);
}
inline int rangee_emplacement(int k) { return (k - 1) / 5; }

struct Theme;
// The look of a theme: procedural materials and its lighting.
const Theme* theme_numero(int n);  // 1..8

// A position on the board: piece code per slot 1..50 (0 empty).
using Pieces = std::array<uint8_t, 51>;

struct Rendu {
  const Theme* theme;
  Camera camera;
  int echantillons = 3;  // per side of a pixel
  // Colour of pixel (i, j), bytes blue, green, red.
  void pixel(const Pieces& pieces, int i, int j, uint8_t bgr[3]) const;
};
