/*
 * Renders a checkers board by ray tracing, one pixel at a time. Rendu::pixel casts camera rays,
 * and ombrer traces each one with tracer against the board and frame boxes, the table plane and
 * the pieces. It then takes a Surface from the chosen Theme's material function and lights it with
 * ambient light, a shadowed key light towards LUMIERE, a specular highlight and a grazing rim.
 * Procedural noise built from hachage, bruit and fbm drives the wood, marble and tile textures.
 * Colours enter in linear light through rgb and leave as gamma-encoded bytes in BGR order.
 */
#include "tools/gen_images3d/scene.h"

#include <algorithm>
#include <cstdint>

// ---------------------------------------------------------------- camera

void Camera::projeter(V3 p, double& x, double& y) const {
  const V3 d = p - oeil();
  // Depth is measured along the forward axis, and dividing by it gives the perspective. For
  // example, with focale 500, a point at depth 2 that sits 1 unit along haut lands 250 pixels
  // above cy.
  const double profondeur = dot(d, avant());
  x = cx + focale * d.x / profondeur;
  // Image y grows downward, hence the minus on the vertical term.
  y = cy - focale * dot(d, haut()) / profondeur;
}

V3 Camera::rayon(double x, double y) const {
  const V3 droite{1, 0, 0};
  // Inverse of projeter: pixel offsets from (cx, cy) are set against focale along the forward
  // axis, with world x as the horizontal direction. The pixel (cx, cy) gives avant() itself.
  return unitaire(avant() * focale + droite * (x - cx) - haut() * (y - cy));
}

// ---------------------------------------------------------------- noise

namespace {

// Result is in [0, 1) for negative inputs too, e.g. fract(-0.25) is 0.75.
double fract(double x) { return x - std::floor(x); }
// Smoothstep: zero slope at 0 and 1, so neighbouring noise cells join without creases.
double lisse(double t) { return t * t * (3 - 2 * t); }
double borne(double x, double a, double b) { return std::min(b, std::max(a, x)); }

// Unsigned products wrap modulo 2^32, and the shift-xor steps fold high bits into the low ones.
// Dividing by 2^32 puts the result in [0, 1).
double hachage(int x, int y, int graine) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(graine) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return h / 4294967296.0;
}

// Value noise: a bilinear blend of the hashed values at the four corners of the unit cell holding
// (x, y), weighted by the smoothstep fractions. At an integer point it equals that corner's hash.
double bruit(double x, double y, int graine = 0) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = lisse(x - fx), ty = lisse(y - fy);
  const double a = hachage(ix, iy, graine), b = hachage(ix + 1, iy, graine);
  const double c = hachage(ix, iy + 1, graine), d = hachage(ix + 1, iy + 1, graine);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Each octave halves the amplitude (0.5, 0.25, …) and scales frequency by 2.03 with an offset, so
// the lattices don't line up. Each octave also gets its own seed, graine + 17·o. Dividing by the
// amplitude sum keeps the result in [0, 1); for 3 octaves that sum is 0.875.
double fbm(double x, double y, int octaves, int graine = 0) {
  double s = 0, a = 0.5, total = 0;
  for (int o = 0; o < octaves; ++o) {
    s += a * bruit(x, y, graine + o * 17);
    total += a;
    x = x * 2.03 + 1.7;
    y = y * 2.03 - 0.9;
    a *= 0.5;
  }
  return s / total;
}

// Colours are given as seen on screen and lit in linear light.
struct Lineaire {
  // Lookup of (i/255)^2.2 for every byte value, filled once during static initialisation.
  double v[256];
  Lineaire() {
    for (int i = 0; i < 256; ++i) v[i] = std::pow(i / 255.0, 2.2);
  }
};
const Lineaire lineaire;
// The & 255 keeps each index inside the table, so 256 wraps to 0.
V3 rgb(int r, int g, int b) { return {lineaire.v[r & 255], lineaire.v[g & 255], lineaire.v[b & 255]}; }

// Lengthwise grain, as in a plank cut along x (or y when `travers`).
V3 bois(double x, double y, V3 clair, V3 fonce, double serre, int graine, bool travers = false) {
  // Swapping turns the grain by a quarter turn. The noise changes 7 times faster across y than
  // along x, which stretches it along the plank.
  if (travers) std::swap(x, y);
  const double n = fbm(x * 0.7, y * 5.0, 4, graine);
  // The vein is a sine across y, shifted by the noise. Cubing it below narrows the dark bands, and
  // the pores add fine texture; the sum is clamped to [0, 1] as the melange weight.
  const double veine = 0.5 + 0.5 * std::sin(6.2832 * (y * serre + 3.0 * n));
  const double pores = fbm(x * 40, y * 160, 2, graine + 5);
  return melange(clair, fonce, borne(0.65 * std::pow(veine, 3.0) + 0.25 * pores, 0, 1));
}

V3 marbre(double x, double y, V3 fond, V3 veine, int graine) {
  const double n = fbm(x * 1.3, y * 1.3, 5, graine);
  // Sine of a diagonal coordinate warped by noise. 1 − |v| peaks where the sine crosses zero, and
  // the seventh power keeps only thin veins, with weight at most 0.8 × 0.85 = 0.68.
  const double v = std::sin((x * 0.9 + y * 0.6) * 2.5 + 9.0 * n);
  const double trait = std::pow(1.0 - std::fabs(v), 7.0) * 0.8;
  const double nuage = fbm(x * 3, y * 3, 3, graine + 9);
  return melange(fond * (0.9 + 0.2 * nuage), veine, borne(trait * 0.85, 0, 1));
}

}  // namespace

// ---------------------------------------------------------------- themes

enum Objet { TABLE, CASE_CLAIRE, CASE_SOMBRE, CADRE, PION_BLANC, PION_NOIR, ACCENT, FOND };

// albedo is the diffuse colour in linear light, and speculaire scales both the highlight and the
// grazing rim in ombrer. brillance is the highlight exponent, and emission is added unlit, so
// glowing parts show even in shadow.
struct Surface {
  V3 albedo;
  double speculaire = 0.1;
  double brillance = 20;
  V3 emission{};
};

// One entry of the themes table. ombrer calls materiau for every hit, and eclairage_table only for
// hits on the table.
struct Theme {
  V3 lumiere;   // key light colour
  V3 ambiance;  // sky light colour
  // Materials. x, y are board units; for the frame z too.
  Surface (*materiau)(Objet objet, V3 p);
  // How the room's light falls off on the table away from the board.
  double (*eclairage_table)(double x, double y);
};

namespace {

// Each square is its own piece of wood or stone: a seed per square.
int graine_case(V3 p) { return static_cast<int>(std::floor(p.x)) * 31 + static_cast<int>(std::floor(p.y)) * 7; }

// No falloff: the whole table gets the full light.
double eclairage_plein(double, double) { return 1.0; }

double eclairage_lampe(double x, double y) {
  // Distance from the board centre (5, 5), with y stretched by 1.1. Light is full within 5.5, then
  // falls off as a Gaussian of width 2.2 towards a floor of 0.12. At d = 7.7 it gives 0.12 +
  // 0.88·e^−1 ≈ 0.44.
  const double d = std::hypot(x - 5, (y - 5) * 1.1);
  return 0.12 + 0.88 * std::exp(-std::pow(std::max(0.0, d - 5.5) / 2.2, 2));
}

Surface pieces_classiques(Objet o, V3 p) {
  switch (o) {
    case PION_BLANC: return {rgb(236, 222, 190), 0.35, 40};
    case PION_NOIR: return {rgb(40, 26, 20), 0.45, 50};
    // The default case also serves ACCENT, the crown inlay and the band on kings.
    default: return {rgb(196, 150, 60), 0.8, 60};
  }
  (void)p;
}

Surface classique(Objet o, V3 p) {
  switch (o) {
    // graine_case gives each square its own seed, so neighbouring squares show different grain.
    // The dark squares below run their grain crosswise.
    case CASE_CLAIRE: return {bois(p.x, p.y, rgb(236, 204, 150), rgb(205, 160, 100), 3.0, graine_case(p)), 0.12, 30};
    case CASE_SOMBRE: return {bois(p.x, p.y, rgb(120, 66, 36), rgb(70, 34, 18), 3.5, graine_case(p), true), 0.15, 30};
    // Adding z to the coordinates gives grain on the vertical faces of the frame too.
    case CADRE: return {bois(p.x + p.z, p.y + p.z, rgb(98, 50, 26), rgb(58, 26, 12), 2.0, 3), 0.25, 40};
    case TABLE: return {bois(p.x * 0.5, p.y * 0.5, rgb(72, 96, 62), rgb(52, 74, 46), 0.5, 11), 0.02, 5};
    default: return pieces_classiques(o, p);
  }
}

Surface nuit(Objet o, V3 p) {
  // Everything but the table keeps the classique look.
  if (o != TABLE) return classique(o, p);
  // Dark lacquer under the lamp, with a few glints of the night sky in it.
  Surface s{melange(rgb(14, 18, 40), rgb(30, 34, 64), fbm(p.x * 0.4, p.y * 0.4, 3, 4)), 0.6, 80};
  // The table is split into cells 1/6 of a unit wide, and only cells whose hash exceeds 0.985 get
  // a glint.
  const double e = hachage(static_cast<int>(std::floor(p.x * 6)), static_cast<int>(std::floor(p.y * 6)), 77);
  if (e > 0.985) {
    const double fx = fract(p.x * 6) - 0.5, fy = fract(p.y * 6) - 0.5;
    // A disc within a third of a cell from the cell's centre: 1 − 9r² reaches zero at r = 1/3 and
    // gives 1.2 × the colour at the centre.
    s.emission = rgb(200, 210, 255) * (std::max(0.0, 1 - 9 * (fx * fx + fy * fy)) * 1.2);
  }
  return s;
}

Surface luxe(Objet o, V3 p) {
  switch (o) {
    case CASE_CLAIRE: return {marbre(p.x, p.y, rgb(232, 228, 218), rgb(150, 140, 130), graine_case(p)), 0.5, 90};
    case CASE_SOMBRE: return {marbre(p.x, p.y, rgb(24, 70, 52), rgb(150, 190, 160), graine_case(p) + 3), 0.55, 90};
    // Gold whose brightness varies from 0.85 to about 1.1 with fine noise.
    case CADRE: return {rgb(200, 160, 70) * (0.85 + 0.25 * fbm(p.x * 8, p.y * 8 + p.z * 8, 2)), 0.9, 70};
    case TABLE: {
      const double n = fbm(p.x * 3, p.y * 3, 3, 21);
      return {melange(rgb(90, 14, 24), rgb(130, 26, 38), n), 0.05, 4};
    }
    case PION_BLANC: return {rgb(240, 236, 226), 0.6, 90};
    case PION_NOIR: return {rgb(110, 14, 22), 0.6, 90};
    default: return {rgb(212, 170, 70), 0.9, 70};
  }
}

// The wave mosaic of the promenade.
double vagues(double x, double y) {
  // Bands along y, about 0.55 units per period, bent by a sine of x. The result is 1 or 0, so
  // melange picks one of two stones outright. At x = 0, any y below 0.555 gives 1.
  const double v = y * 0.9 + 0.45 * std::sin(x * 1.6) ;
  return fract(v) < 0.5 ? 1.0 : 0.0;
}

Surface copacabana(Objet o, V3 p) {
  switch (o) {
    case CASE_CLAIRE: {
      const double n = fbm(p.x * 6, p.y * 6, 3, 31);
      return {melange(rgb(240, 222, 180), rgb(222, 198, 150), n), 0.05, 10};
    }
    case CASE_SOMBRE: {
      const double n = fbm(p.x * 2, p.y * 2, 4, 32);
      return {melange(rgb(0, 120, 150), rgb(20, 160, 170), n), 0.35, 60};
    }
    case CADRE: return {bois(p.x + p.z, p.y, rgb(214, 180, 120), rgb(170, 130, 80), 4.0, 33), 0.2, 30};
    case TABLE: {
      const double v = vagues(p.x, p.y);
      const double joint = fbm(p.x * 25, p.y * 25, 2, 34);
      // The mosaic is darkened by up to 12% by fine noise between the stones.
      return {melange(rgb(30, 30, 32), rgb(236, 232, 222), v) * (0.88 + 0.12 * joint), 0.05, 8};
    }
    case PION_BLANC: return {rgb(246, 244, 236), 0.4, 50};
    case PION_NOIR: return {rgb(232, 92, 40), 0.45, 50};
    default: return {rgb(250, 200, 40), 0.7, 50};
  }
}

Surface ipanema(Objet o, V3 p) {
  switch (o) {
    case CASE_CLAIRE: {
      const double n = fbm(p.x * 4, p.y * 4, 3, 41);
      return {melange(rgb(250, 222, 214), rgb(240, 200, 196), n), 0.2, 40};
    }
    case CASE_SOMBRE: {
      const double n = fbm(p.x * 3, p.y * 3, 3, 42);
      return {melange(rgb(40, 140, 136), rgb(28, 112, 118), n), 0.3, 50};
    }
    case CADRE: return {bois(p.x + p.z, p.y + p.z, rgb(246, 244, 238), rgb(220, 216, 206), 3.0, 43), 0.3, 40};
    case TABLE: {
      // Glazed tiles in sea greens.
      const double tx = fract(p.x * 0.8), ty = fract(p.y * 0.8);
      const bool joint = tx < 0.04 || ty < 0.04;
      // Each tile's tint comes from hashing its integer tile coordinates.
      const double teinte = hachage(static_cast<int>(std::floor(p.x * 0.8)), static_cast<int>(std::floor(p.y * 0.8)), 44);
      V3 c = melange(rgb(120, 200, 200), rgb(80, 160, 190), teinte);
      if (joint) return {rgb(230, 230, 220), 0.05, 10};
      return {c, 0.5, 80};
    }
    case PION_BLANC: return {rgb(250, 240, 226), 0.5, 60};
    case PION_NOIR: return {rgb(20, 70, 96), 0.55, 70};
    default: return {rgb(246, 150, 110), 0.6, 50};
  }
}

Surface inferno(Objet o, V3 p) {
  switch (o) {
    case CASE_CLAIRE: {
      const double n = fbm(p.x * 3, p.y * 3, 4, 51);
      return {melange(rgb(150, 40, 20), rgb(190, 70, 30), n), 0.3, 40};
    }
    case CASE_SOMBRE: {
      const double n = fbm(p.x * 5, p.y * 5, 4, 52);
      return {melange(rgb(26, 22, 22), rgb(46, 38, 36), n), 0.4, 60};
    }
    case CADRE: {
      const double n = fbm(p.x * 4 + p.z * 4, p.y * 4, 3, 53);
      return {melange(rgb(30, 28, 30), rgb(60, 56, 58), n), 0.7, 60};
    }
    case TABLE: {
      // Basalt with rivers of glowing lava.
      const double n = fbm(p.x * 0.5, p.y * 0.5, 5, 54);
      // 1 − |2n − 1| is 1 where the noise is 0.5, and the 14th power keeps only narrow cracks. For
      // example, n = 0.45 gives 0.9^14 ≈ 0.23.
      const double fente = std::pow(1.0 - std::fabs(2 * n - 1), 14.0);
      Surface s{melange(rgb(28, 22, 20), rgb(46, 38, 34), fbm(p.x * 3, p.y * 3, 3, 55)), 0.1, 20};
      // An orange glow along each crack, plus a hotter core from fente^4 that is only bright near
      // the middle of the crack.
      s.emission = rgb(255, 110, 20) * (2.2 * fente) + rgb(255, 220, 120) * (1.6 * std::pow(fente, 4));
      return s;
    }
    case PION_BLANC: return {rgb(236, 214, 170), 0.4, 40};
    case PION_NOIR: return {rgb(70, 24, 14), 0.7, 80, rgb(96, 18, 0)};  // embers, glowing on the basalt
    default: return {rgb(255, 80, 20), 0.8, 60, rgb(120, 30, 0)};
  }
}

Surface grand_luxe(Objet o, V3 p) {
  switch (o) {
    case CASE_CLAIRE: {
      // Mother-of-pearl: a soft shimmer of colours.
      const double n = fbm(p.x * 4, p.y * 4, 4, 61);
      // The three channels follow the same sine at phases 0, 2 and 4, so they peak at different
      // noise values and the hue shifts. These values are already linear and skip rgb.
      const V3 nacre = {0.92 + 0.06 * std::sin(n * 12), 0.90 + 0.05 * std::sin(n * 12 + 2), 0.88 + 0.08 * std::sin(n * 12 + 4)};
      return {nacre, 0.6, 100};
    }
    // Rosewood, light enough for the ebony men to stand out on it.
    case CASE_SOMBRE: return {bois(p.x, p.y, rgb(168, 100, 62), rgb(112, 62, 38), 5.0, graine_case(p) + 62), 0.6, 100};
    case CADRE: {
      // The product of two diagonal sines gives a diamond lattice, mapped to [0, 1] as the blend
      // weight.
      const double motif = 0.5 + 0.5 * std::sin((p.x + p.y) * 14) * std::sin((p.x - p.y) * 14);
      return {melange(rgb(170, 124, 40), rgb(236, 196, 96), motif), 0.95, 80};
    }
    case TABLE: {
      const double n = fbm(p.x * 3, p.y * 3, 3, 63);
      return {melange(rgb(30, 20, 70), rgb(48, 32, 100), n), 0.05, 4};
    }
    case PION_BLANC: return {rgb(244, 236, 214), 0.6, 90};
    case PION_NOIR: return {rgb(16, 14, 20), 0.8, 110};
    default: return {rgb(226, 180, 70), 1.0, 80};
  }
}

// Blue and white tiles of the old town, painted with a flower.
V3 azulejo(double x, double y) {
  // Tiles are half a unit wide, and u, v are centred so that each lies in [−0.5, 0.5).
  const double u = fract(x * 2) - 0.5, v = fract(y * 2) - 0.5;
  const double r = std::hypot(u, v), a = std::atan2(v, u);
  // A four-lobed rose of radius 0.28 ± 0.1. The fleur test below leaves a hole of radius 0.08 at
  // the centre, so (0, 0) itself is white.
  const double petale = 0.28 + 0.1 * std::cos(4 * a);
  const bool fleur = r < petale && r > 0.08;
  const bool bord = std::fabs(u) > 0.45 || std::fabs(v) > 0.45;
  // L1 distance to the nearest tile corner. Each tile holds a quarter diamond, which forms a whole
  // diamond with its three neighbours.
  const bool coin = std::fabs(std::fabs(u) - 0.5) + std::fabs(std::fabs(v) - 0.5) < 0.18;
  if (fleur || bord || coin) return rgb(24, 60, 160);
  return rgb(244, 240, 228);
}

Surface salvador(Objet o, V3 p) {
  switch (o) {
    case CASE_CLAIRE: return {azulejo(p.x, p.y), 0.5, 80};
    case CASE_SOMBRE: {
      const double n = fbm(p.x * 3, p.y * 3, 3, 71);
      return {melange(rgb(250, 190, 20), rgb(236, 160, 10), n), 0.4, 60};
    }
    case CADRE: {
      const double n = fbm(p.x * 2 + p.z, p.y * 2, 3, 72);
      return {melange(rgb(30, 120, 70), rgb(20, 90, 56), n), 0.3, 40};
    }
    case TABLE: {
      // The coloured ribbons of the church of Bonfim.
      static const V3 rubans[6] = {rgb(220, 30, 40), rgb(250, 200, 20), rgb(30, 120, 210),
                                   rgb(40, 160, 70), rgb(240, 240, 236), rgb(220, 80, 160)};
      // Stripes across x, 1/1.3 units wide, made wavy by a sine of y.
      const double u = p.x * 1.3 + 0.15 * std::sin(p.y * 0.7);
      const int i = static_cast<int>(std::floor(u));
      // The double modulo keeps the index in 0..5 for negative i as well, e.g. i = −1 gives 5.
      const V3 c = rubans[((i % 6) + 6) % 6];
      // Distance to the nearer stripe edge. Within 0.05 of an edge the colour is dimmed to 70%.
      const double bord = std::min(fract(u), 1 - fract(u));
      return {c * (bord < 0.05 ? 0.7 : 1.0) * (0.9 + 0.1 * fbm(p.x * 20, p.y * 2, 2, 73)), 0.25, 30};
    }
    case PION_BLANC: return {rgb(248, 246, 240), 0.45, 60};
    case PION_NOIR: return {rgb(180, 20, 30), 0.5, 60};
    default: return {rgb(250, 200, 20), 0.7, 50};
  }
}

// Theme numbers 1..8 map to entries 0..7 through theme_numero.
const Theme themes[8] = {
    {rgb(255, 244, 226), rgb(150, 160, 180), classique, eclairage_plein},
    {rgb(255, 244, 226), rgb(150, 160, 180), nuit, eclairage_lampe},
    {rgb(255, 240, 220), rgb(160, 150, 150), luxe, eclairage_plein},
    {rgb(255, 250, 236), rgb(170, 200, 230), copacabana, eclairage_plein},
    {rgb(255, 236, 220), rgb(190, 170, 200), ipanema, eclairage_plein},
    {rgb(255, 190, 140), rgb(120, 60, 50), inferno, eclairage_lampe},
    {rgb(255, 246, 230), rgb(150, 140, 170), grand_luxe, eclairage_plein},
    {rgb(255, 246, 226), rgb(170, 190, 220), salvador, eclairage_plein},
};

// ---------------------------------------------------------------- geometry

// Towards the light: from the front right, so that shadows fall back and to the
// left, where no slot image begins.
const V3 LUMIERE = unitaire({0.25, 0.55, 0.80});
// Top of a double piece plus a margin. It bounds both the englobante box and the slab that
// pour_pieces_proches scans.
constexpr double HAUTEUR_MAX = 2 * HAUTEUR_PION + 0.01;

struct Boite {
  V3 a, b;
};
// First the base slab under the whole board and frame, from z = −EPAISSEUR_DAMIER to 0. Then the
// four rails on top of it: left (x < 0), right (x > 10), front (y < 0) and back (y > 10). The
// squares fill the area from 0 to 10.
const Boite boites[5] = {
    {{-LARGEUR_CADRE, -LARGEUR_CADRE, -EPAISSEUR_DAMIER}, {10 + LARGEUR_CADRE, 10 + LARGEUR_CADRE, 0}},
    {{-LARGEUR_CADRE, -LARGEUR_CADRE, 0}, {0, 10 + LARGEUR_CADRE, HAUTEUR_CADRE}},
    {{10, -LARGEUR_CADRE, 0}, {10 + LARGEUR_CADRE, 10 + LARGEUR_CADRE, HAUTEUR_CADRE}},
    {{0, -LARGEUR_CADRE, 0}, {10, 0, HAUTEUR_CADRE}},
    {{0, 10, 0}, {10, 10 + LARGEUR_CADRE, HAUTEUR_CADRE}},
};

bool couper_boite(const Boite& b, V3 o, V3 d, double& t, V3& n) {
  // Slab method: t0 is the latest entry over the three axes, t1 the earliest exit, and the ray
  // hits only if t0 ≤ t1.
  double t0 = -1e30, t1 = 1e30;
  V3 n0{};
  const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  const double aa[3] = {b.a.x, b.a.y, b.a.z}, bb[3] = {b.b.x, b.b.y, b.b.z};
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to this axis can hit only if its origin lies between the two faces.
    if (std::fabs(dd[k]) < 1e-12) {
      if (oo[k] < aa[k] || oo[k] > bb[k]) return false;
      continue;
    }
    double ta = (aa[k] - oo[k]) / dd[k], tb = (bb[k] - oo[k]) / dd[k];
    // The normal points against the ray: −1 when the entry is at the low face (d positive), +1
    // when the faces were swapped.
    double signe = -1;
    if (ta > tb) {
      std::swap(ta, tb);
      signe = 1;
    }
    if (ta > t0) {
      t0 = ta;
      n0 = {};
      (k == 0 ? n0.x : k == 1 ? n0.y : n0.z) = signe;
    }
    t1 = std::min(t1, tb);
  }
  // Entries closer than 1e-7 are rejected. This includes a ray starting inside the box, where t0
  // is negative, so such a ray reports no hit.
  if (t0 > t1 || t0 < 1e-7) return false;
  t = t0;
  n = n0;
  return true;
}

// The dark square under board point (x, y): its slot, or 0.
int emplacement_sous(int col, int rangee) {
  // Dark squares have odd col + rangee, and they are numbered row by row, five per row. So col 1
  // in row 0 is slot 1, col 3 in row 0 is slot 2, and col 0 in row 1 is slot 6.
  if (col < 0 || col > 9 || rangee < 0 || rangee > 9 || (col + rangee) % 2 == 0) return 0;
  return rangee * 5 + col / 2 + 1;
}

struct Impact {
  // t starts far away so that any real hit is nearer. objet stays FOND when nothing is hit.
  double t = 1e30;
  V3 p, n;
  Objet objet = FOND;
  int emplacement = 0;   // the piece hit
  double hauteur = 0;    // height on the piece
  double rayon = 0;      // distance from the piece's axis (top face)
  bool dessus = false;   // top face of a piece
};

// Codes 2 and 4 are the double-height pieces that ombrer treats as kings.
double hauteur_piece(uint8_t code) { return code == 2 || code == 4 ? 2 * HAUTEUR_PION : HAUTEUR_PION; }

// A vertical cylinder of radius RAYON_PION at the square's centre, from z = 0 up to hp, capped by
// a disc at hp. Each part replaces the contents of h only when it is nearer than h.t, so this
// works as a depth test after the other surfaces. It returns true if it replaced anything.
bool couper_piece(int k, uint8_t code, V3 o, V3 d, Impact& h) {
  const double px = colonne_emplacement(k) + 0.5, py = rangee_emplacement(k) + 0.5;
  const double hp = hauteur_piece(code);
  bool touche = false;
  // Side.
  const double ox = o.x - px, oy = o.y - py;
  const double a = d.x * d.x + d.y * d.y;
  if (a > 1e-12) {
    const double b = ox * d.x + oy * d.y, c = ox * ox + oy * oy - RAYON_PION * RAYON_PION;
    // Half-b form of the quadratic for horizontal distance. Only the nearer root is used, so a ray
    // starting inside the cylinder does not see its side.
    const double disc = b * b - a * c;
    if (disc >= 0) {
      const double t = (-b - std::sqrt(disc)) / a;
      const double z = o.z + t * d.z;
      if (t > 1e-7 && t < h.t && z >= 0 && z <= hp) {
        h.t = t;
        h.p = o + d * t;
        h.n = unitaire({h.p.x - px, h.p.y - py, 0});
        h.dessus = false;
        h.hauteur = z;
        touche = true;
      }
    }
  }
  // Top.
  if (std::fabs(d.z) > 1e-12) {
    const double t = (hp - o.z) / d.z;
    if (t > 1e-7 && t < h.t) {
      const V3 q = o + d * t;
      const double r = std::hypot(q.x - px, q.y - py);
      if (r <= RAYON_PION) {
        h.t = t;
        h.p = q;
        h.n = {0, 0, 1};
        h.dessus = true;
        h.hauteur = hp;
        h.rayon = r;
        touche = true;
      }
    }
  }
  if (touche) {
    h.emplacement = k;
    // Codes 1 and 2 render white, codes 3 and 4 black.
    h.objet = code <= 2 ? PION_BLANC : PION_NOIR;
  }
  return touche;
}

// The pieces a ray may meet: those on the squares it crosses below HAUTEUR_MAX.
template <class F>
void pour_pieces_proches(const Pieces& pieces, V3 o, V3 d, F f) {
  // Clips the ray to the slab 0 ≤ z ≤ HAUTEUR_MAX. It then visits every occupied dark square
  // inside the segment's xy bounds, widened by the piece radius. This is coarse, so f may be
  // called for pieces the ray misses and must make the exact test itself.
  double t0 = 0, t1 = 1e30;
  if (std::fabs(d.z) > 1e-12) {
    double ta = (0 - o.z) / d.z, tb = (HAUTEUR_MAX - o.z) / d.z;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(0.0, ta);
    t1 = tb;
    // The slab lies wholly behind the origin.
    if (t1 < 0) return;
  } else if (o.z < 0 || o.z > HAUTEUR_MAX) {
    return;
  }
  // Caps the segment so that a nearly horizontal ray doesn't widen the square range without limit.
  t1 = std::min(t1, t0 + 50);
  const V3 p0 = o + d * t0, p1 = o + d * t1;
  const int x0 = static_cast<int>(std::floor(std::min(p0.x, p1.x) - RAYON_PION));
  const int x1 = static_cast<int>(std::floor(std::max(p0.x, p1.x) + RAYON_PION));
  const int y0 = static_cast<int>(std::floor(std::min(p0.y, p1.y) - RAYON_PION));
  const int y1 = static_cast<int>(std::floor(std::max(p0.y, p1.y) + RAYON_PION));
  for (int y = std::max(0, y0); y <= std::min(9, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(9, x1); ++x) {
      const int k = emplacement_sous(x, y);
      if (k && pieces[k] >= 1 && pieces[k] <= 4) f(k, pieces[k]);
    }
}

// Everything but the table lies in this box.
const Boite englobante{{-LARGEUR_CADRE, -LARGEUR_CADRE, -EPAISSEUR_DAMIER},
                       {10 + LARGEUR_CADRE, 10 + LARGEUR_CADRE, HAUTEUR_MAX}};

Impact tracer(const Pieces& pieces, V3 o, V3 d) {
  Impact h;
  double t_englobante;
  V3 n_englobante;
  const bool dedans = o.x > englobante.a.x && o.x < englobante.b.x && o.y > englobante.a.y &&
                      o.y < englobante.b.y && o.z > englobante.a.z && o.z < englobante.b.z;
  // The frame boxes are tried only when the ray starts in, or enters, the box around them.
  if (dedans || couper_boite(englobante, o, d, t_englobante, n_englobante)) {
    for (const Boite& b : boites) {
      double t;
      V3 n;
      if (couper_boite(b, o, d, t, n) && t < h.t) {
        h.t = t;
        h.n = n;
        h.p = o + d * t;
        h.objet = CADRE;
      }
    }
  }
  // A hit on the top of the base slab (z = 0) inside the 10 × 10 area is a square. Rail tops sit
  // higher and stay CADRE. The parity matches emplacement_sous, where odd means dark.
  if (h.objet == CADRE && h.n.z > 0.5 && h.p.z < 1e-6 && h.p.x > 0 && h.p.x < 10 && h.p.y > 0 && h.p.y < 10) {
    const int col = static_cast<int>(h.p.x), rangee = static_cast<int>(h.p.y);
    h.objet = (col + rangee) % 2 ? CASE_SOMBRE : CASE_CLAIRE;
  }
  // The table is a plane at the slab's underside, and only downward rays can reach it.
  if (d.z < 0) {
    const double t = (-EPAISSEUR_DAMIER - o.z) / d.z;
    if (t > 1e-7 && t < h.t) {
      h.t = t;
      h.p = o + d * t;
      h.n = {0, 0, 1};
      h.objet = TABLE;
    }
  }
  // Pieces come last and each one replaces the hit only if it is nearer.
  pour_pieces_proches(pieces, o, d, [&](int k, uint8_t code) { couper_piece(k, code, o, d, h); });
  return h;
}

bool a_l_ombre(const Pieces& pieces, V3 p) {
  // The light is directional, so a shadow ray has no distance limit. The caller offsets p along
  // the normal so that the surface doesn't shadow itself.
  const V3 d = LUMIERE;
  // Above the frame, or well inside it, the frame and the board cast nothing.
  const bool loin_du_cadre = p.z >= HAUTEUR_CADRE || (p.z >= 0 && p.x > 0.2 && p.x < 9.8 && p.y > 0.2 && p.y < 9.8);
  if (!loin_du_cadre)
    for (const Boite& b : boites) {
      double t;
      V3 n;
      if (couper_boite(b, p, d, t, n)) return true;
    }
  bool ombre = false;
  // Each piece is tested with a fresh Impact, so any hit in front counts. Once ombre is set, the
  // remaining pieces are skipped.
  pour_pieces_proches(pieces, p, d, [&](int k, uint8_t code) {
    Impact h;
    if (!ombre && couper_piece(k, code, p, d, h)) ombre = true;
  });
  return ombre;
}

// Soft darkening of the board at the foot of a piece.
double occlusion_sol(const Pieces& pieces, V3 p) {
  // Only the piece on the square that contains p darkens it.
  const int col = static_cast<int>(std::floor(p.x)), rangee = static_cast<int>(std::floor(p.y));
  const int k = emplacement_sous(col, rangee);
  double ao = 1;
  if (k && pieces[k] >= 1 && pieces[k] <= 4) {
    const double r = std::hypot(p.x - (col + 0.5), p.y - (rangee + 0.5));
    // A kernel of compact support, so that a piece changes nothing beyond it.
    const double e = std::max(0.0, r - RAYON_PION) / 0.09;
    if (e < 1) ao *= 1 - 0.55 * (1 - e) * (1 - e) * (1 - e);
  }
  // The frame's foot.
  const double bord = std::min(std::min(p.x, 10 - p.x), std::min(p.y, 10 - p.y));
  // Distance to the nearest inner edge of the frame: 0.65 right at the edge, about 0.95 at 0.12
  // units away.
  if (bord >= 0) ao *= 1 - 0.35 * std::exp(-bord / 0.06);
  return ao;
}

}  // namespace

// Out-of-range numbers clamp to the ends, so 0 gives the first theme and 12 the last. The returned
// pointer is into the static table.
const Theme* theme_numero(int n) { return &themes[std::clamp(n, 1, 8) - 1]; }

namespace {

// Finds the hit, bends its normal for the details of the pieces, and sets an occlusion factor ao
// for each kind of object. It then adds the ambient, direct, specular, rim and emitted light.
V3 ombrer(const Theme& th, const Pieces& pieces, V3 o, V3 d) {
  Impact h = tracer(pieces, o, d);
  // A ray that hits nothing gets dim ambient light.
  if (h.objet == FOND) return th.ambiance * 0.3;
  Surface s = th.materiau(h.objet, h.p);
  V3 n = h.n;
  double ao = 1;
  if (h.objet == PION_BLANC || h.objet == PION_NOIR) {
    const uint8_t code = pieces[h.emplacement];
    const bool dame = code == 2 || code == 4;
    const double hp = hauteur_piece(code);
    const double px = colonne_emplacement(h.emplacement) + 0.5, py = rangee_emplacement(h.emplacement) + 0.5;
    const V3 radial = unitaire({h.p.x - px, h.p.y - py, 0});
    const double biseau = 0.035;
    if (h.dessus) {
      const double r = h.rayon / RAYON_PION;
      // In the outer 0.035 of the top face, the normal tilts outward linearly, reaching 0.9 rad at
      // the rim.
      if (h.rayon > RAYON_PION - biseau) {
        const double a = (h.rayon - (RAYON_PION - biseau)) / biseau * 0.9;
        n = unitaire(V3{0, 0, 1} * std::cos(a) + radial * std::sin(a));
      }
      // Turned rings on the face.
      for (double anneau : {0.45, 0.72}) {
        // Within 0.04 of the radius fractions 0.45 and 0.72, the normal is pushed along the
        // radius, with the sign of e, and the albedo is dimmed by 15%.
        const double e = (r - anneau) / 0.04;
        if (std::fabs(e) < 1) {
          n = unitaire(n + radial * (-0.5 * e));
          s.albedo = s.albedo * 0.85;
        }
      }
      if (dame && r < 0.42) {
        // The crown's inlay.
        const double a = std::atan2(h.p.y - py, h.p.x - px);
        // A five-lobed star, r < 0.28 + 0.12·cos 5a, takes the ACCENT material.
        if (r < 0.28 + 0.12 * std::cos(5 * a)) s = th.materiau(ACCENT, h.p);
      }
    } else {
      const double a = std::atan2(h.p.y - py, h.p.x - px);
      const V3 tangente{-std::sin(a), std::cos(a), 0};
      // cos(60a) tilts the normal along the tangent, making 60 ridges around the circumference.
      n = unitaire(n + tangente * (0.25 * std::cos(a * 60)));  // milled edge
      const double z = h.hauteur;
      // Near the top of the side, the normal turns upward to 0.9 rad, meeting the top face's
      // bevel.
      if (z > hp - biseau) {
        const double ang = (z - (hp - biseau)) / biseau * 0.9;
        n = unitaire(n * std::cos(ang) + V3{0, 0, 1} * std::sin(ang));
      }
      if (dame) {
        if (std::fabs(z - HAUTEUR_PION) < 0.028) s = th.materiau(ACCENT, h.p);  // band between the two men
      } else if (z < biseau * 0.6) {
        // On a single man, the lowest strip faces partly downward, rounding the foot.
        n = unitaire(n * 0.8 + V3{0, 0, -1} * 0.6);
      }
      // Darkening at the foot: 0.55 at z = 0, rising towards 1 over a scale of about 0.03.
      ao = 1 - 0.45 * std::exp(-z / 0.03);
    }
  } else if (h.objet == CASE_CLAIRE || h.objet == CASE_SOMBRE) {
    ao = occlusion_sol(pieces, h.p);
  } else if (h.objet == TABLE) {
    const double e = th.eclairage_table(h.p.x, h.p.y);
    ao = e;
    // Contact shadow of the board itself.
    const double dx = std::max({-LARGEUR_CADRE - h.p.x, h.p.x - 10 - LARGEUR_CADRE, 0.0});
    const double dy = std::max({-LARGEUR_CADRE - h.p.y, h.p.y - 10 - LARGEUR_CADRE, 0.0});
    ao *= 1 - 0.5 * std::exp(-std::hypot(dx, dy) / 0.12);
  }
  // The 1e-5 offset along the normal keeps the shadow ray from hitting the surface it leaves.
  const double eclaire = a_l_ombre(pieces, h.p + n * 1e-5) ? 0.0 : 1.0;
  const double lambert = std::max(0.0, dot(n, LUMIERE)) * eclaire;
  const V3 vue = d * -1.0;
  // Blinn-Phong half vector between the light and the eye.
  const V3 demi = unitaire(LUMIERE + vue);
  const double reflet = std::pow(std::max(0.0, dot(n, demi)), s.brillance) * s.speculaire * eclaire;
  const double rasant = 1 - std::max(0.0, dot(n, vue));
  // (1 − n·v)^4, scaled by speculaire, brightens surfaces seen at a grazing angle.
  const double fresnel = rasant * rasant * rasant * rasant * s.speculaire;
  double lumiere_table = 1;
  if (h.objet == TABLE) lumiere_table = th.eclairage_table(h.p.x, h.p.y);
  // For the table, eclairage_table scales the ambient and rim terms through ao and the direct and
  // specular terms through lumiere_table. Emission is added unlit.
  V3 c = s.albedo * (th.ambiance * (0.45 * ao) + th.lumiere * (0.85 * lambert * lumiere_table)) +
         th.lumiere * (reflet * 0.9 * lumiere_table) + th.ambiance * (0.35 * fresnel * ao) + s.emission;
  return c;
}

uint8_t octet(double v) {
  // Clamps, then reverses the 2.2 gamma of the Lineaire table, so an rgb() colour comes back as
  // close to its byte.
  v = std::pow(borne(v, 0, 1), 1 / 2.2);
  return static_cast<uint8_t>(std::lround(v * 255));
}

}  // namespace

// Takes four samples on a 2 × 2 grid at quarter offsets. If the largest spread of any channel
// exceeds 0.02 and echantillons > 2, it adds an n × n grid over the pixel and averages all 4 + n²
// samples; echantillons = 4 gives 20.
void Rendu::pixel(const Pieces& pieces, int i, int j, uint8_t bgr[3]) const {
  // Four samples first; where they disagree (an edge, a fine grain), a finer
  // grid is added.
  auto echantillon = [&](double x, double y) { return ombrer(*theme, pieces, camera.oeil(), camera.rayon(x, y)); };
  V3 somme{}, bas{1e9, 1e9, 1e9}, haut{-1e9, -1e9, -1e9};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      const V3 c = echantillon(i + 0.25 + 0.5 * a, j + 0.25 + 0.5 * b);
      somme = somme + c;
      bas = {std::min(bas.x, c.x), std::min(bas.y, c.y), std::min(bas.z, c.z)};
      haut = {std::max(haut.x, c.x), std::max(haut.y, c.y), std::max(haut.z, c.z)};
    }
  int total = 4;
  const double ecart = std::max({haut.x - bas.x, haut.y - bas.y, haut.z - bas.z});
  if (ecart > 0.02 && echantillons > 2) {
    const int n = echantillons;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) somme = somme + echantillon(i + (a + 0.5) / n, j + (b + 0.5) / n);
    total += n * n;
  }
  somme = somme * (1.0 / total);
  // rgb stores blue in z, so z goes to the first byte for BGR order.
  bgr[0] = octet(somme.z);
  bgr[1] = octet(somme.y);
  bgr[2] = octet(somme.x);
}
