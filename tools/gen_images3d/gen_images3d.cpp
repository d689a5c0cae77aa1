// Renders the eight 3D themes: for each a board picture and its overlay, and
// for each piece set the 250 slot images cut from the same scene, so that
// slot images drawn over the board picture give the picture of the whole
// position. Also the five set-up images.
//
//   gen_images3d <program folder>
//   gen_images3d --position <theme> <50 piece codes> <file.bmp>   (the whole position)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/images3d.h"
#include "tools/gen_images3d/scene.h"

namespace {

// Where, above each dark square, a slot image begins: the far-left corner of
// the square, a little to the left, behind, and at the height of a king, so
// that the pieces fall inside the image.
constexpr double DECALAGE_X = -0.04;
constexpr double DECALAGE_Y = -0.10;
constexpr double HAUTEUR_REPERE = 0.36;

V3 repere(int k) {
  return {colonne_emplacement(k) + DECALAGE_X, rangee_emplacement(k) + DECALAGE_Y, HAUTEUR_REPERE};
}

// Fits eye, pitch, focal length and principal point so that each slot's
// reference point falls on the slot table (least squares, Levenberg-Marquardt).
Camera ajuster_camera(double& ecart_max) {
  auto camera_de = [](const double* p) {
    Camera c;
    c.xe = 5 + DECALAGE_X;
    c.ye = p[0];
    c.ze = p[1];
    c.tangage = p[2];
    c.focale = p[3];
    c.cx = p[4];
    c.cy = p[5];
    return c;
  };
  auto residus = [&](const double* p, double* r) {
    const Camera c = camera_de(p);
    for (int k = 1; k <= 50; ++k) {
      double x, y;
      c.projeter(repere(k), x, y);
      r[2 * (k - 1)] = x - pos3d_x[k];
      r[2 * (k - 1) + 1] = y - pos3d_y[k];
    }
  };
  constexpr int N = 6, M = 100;
  double p[N] = {17, 17, 0.95, 950, 347, 215};
  double lambda = 1e-3;
  double r[M];
  residus(p, r);
  auto cout_de = [&](const double* rr) {
    double s = 0;
    for (int i = 0; i < M; ++i) s += rr[i] * rr[i];
    return s;
  };
  double cout = cout_de(r);
  for (int iteration = 0; iteration < 200; ++iteration) {
    double J[M][N];
    for (int j = 0; j < N; ++j) {
      double q[N];
      std::memcpy(q, p, sizeof q);
      const double h = std::max(1e-6, std::fabs(p[j]) * 1e-6);
      q[j] += h;
      double rq[M];
      residus(q, rq);
      for (int i = 0; i < M; ++i) J[i][j] = (rq[i] - r[i]) / h;
    }
    double A[N][N + 1] = {};
    for (int a = 0; a < N; ++a) {
      for (int b = 0; b < N; ++b)
        for (int i = 0; i < M; ++i) A[a][b] += J[i][a] * J[i][b];
      for (int i = 0; i < M; ++i) A[a][N] -= J[i][a] * r[i];
      A[a][a] *= 1 + lambda;
    }
    for (int a = 0; a < N; ++a) {
      int pivot = a;
      for (int b = a + 1; b < N; ++b)
        if (std::fabs(A[b][a]) > std::fabs(A[pivot][a])) pivot = b;
      for (int c = 0; c <= N; ++c) std::swap(A[a][c], A[pivot][c]);
      for (int b = 0; b < N; ++b) {
        if (b == a || A[a][a] == 0) continue;
        const double f = A[b][a] / A[a][a];
        for (int c = a; c <= N; ++c) A[b][c] -= f * A[a][c];
      }
    }
    double q[N], rq[M];
    for (int a = 0; a < N; ++a) q[a] = p[a] + (A[a][a] != 0 ? A[a][N] / A[a][a] : 0);
    residus(q, rq);
    const double cq = cout_de(rq);
    if (cq < cout) {
      std::memcpy(p, q, sizeof p);
      std::memcpy(r, rq, sizeof r);
      const bool fini = cout - cq < 1e-12 * cout;
      cout = cq;
      lambda = std::max(1e-9, lambda * 0.3);
      if (fini) break;
    } else {
      lambda *= 10;
    }
  }
  ecart_max = 0;
  for (int i = 0; i < M; ++i) ecart_max = std::max(ecart_max, std::fabs(r[i]));
  return camera_de(p);
}

// Runs f(0) .. f(n - 1) on two threads.
void en_parallele(int n, const std::function<void(int)>& f) {
  std::atomic<int> suivant{0};
  auto travail = [&] {
    for (int i = suivant++; i < n; i = suivant++) f(i);
  };
  const unsigned nb = std::max(1u, std::min(2u, std::thread::hardware_concurrency()));
  std::vector<std::thread> fils;
  for (unsigned t = 1; t < nb; ++t) fils.emplace_back(travail);
  travail();
  for (auto& t : fils) t.join();
}

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
};

// The part of the picture that a piece on slot k may change, generously.
Rect zone_emplacement(const Camera& cam, int k) {
  const double c = colonne_emplacement(k), r = rangee_emplacement(k);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (double x : {c - 0.25, c + 1.25})
    for (double y : {r - 0.45, r + 1.25})
      for (double z : {0.0, 2 * HAUTEUR_PION + 0.05}) {
        double px, py;
        cam.projeter({x, y, z}, px, py);
        xmin = std::min(xmin, px);
        xmax = std::max(xmax, px);
        ymin = std::min(ymin, py);
        ymax = std::max(ymax, py);
      }
  Rect z;
  z.x0 = std::max(0, static_cast<int>(std::floor(xmin)) - 2);
  z.y0 = std::max(0, static_cast<int>(std::floor(ymin)) - 2);
  z.x1 = std::min(LARGEUR_IMAGE5, static_cast<int>(std::ceil(xmax)) + 2);
  z.y1 = std::min(HAUTEUR_IMAGE5, static_cast<int>(std::ceil(ymax)) + 2);
  return z;
}

// ---------------------------------------------------------------- the plate

// Capitals, five pixels by seven, for the themes' names.
const char* glyphe(char c) {
  static const struct {
    char c;
    const char* g;
  } table[] = {
      {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
      {'C', ".###.#...##....#....#....#...#.###."}, {'D', "####.#...##...##...##...##...#####."},
      {'E', "######....#....####.#....#....#####"}, {'F', "######....#....####.#....#....#...."},
      {'G', ".###.#...##....#.####...##...#.####"}, {'H', "#...##...##...#######...##...##...#"},
      {'I', ".###...#....#....#....#....#...###."}, {'L', "#....#....#....#....#....#....#####"},
      {'M', "#...###.###.#.##.#.##...##...##...#"}, {'N', "#...###..##.#.##..###...##...##...#"},
      {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
      {'Q', ".###.#...##...##...##.#.##..#..##.#"}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
      {'S', ".####.....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
      {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
      {'X', "#...##...#.#.#...#...#.#.#...##...#"},
  };
  for (const auto& e : table)
    if (e.c == c) return e.g;
  return nullptr;
}

const char* const NOMS_THEMES[9] = {"",     "CLASSIQUE", "NUIT",       "LUXE",
                                    "COPACABANA", "IPANEMA",   "INFERNO", "GRAND LUXE", "SALVADOR DA BAHIA"};

// The overlay: the corner of the board picture with a brass plate naming the theme.
ImageBmp fond_avec_plaque(const ImageBmp& damier, int theme) {
  const std::string nom = NOMS_THEMES[theme];
  const int largeur_texte = static_cast<int>(nom.size()) * 6 - 1;
  const int lp = largeur_texte + 14, hp = 15;
  const int x0 = 8, y0 = 8;
  ImageBmp fond(x0 + lp + 4, y0 + hp + 4);
  dessiner_image(fond, damier, 0, 0);
  for (int y = 0; y < hp; ++y)
    for (int x = 0; x < lp; ++x) {
      const bool coin = (x < 2 || x >= lp - 2) && (y < 2 || y >= hp - 2);
      if (coin) continue;
      double t = 0.75 + 0.35 * (1.0 - static_cast<double>(y) / hp);
      if (x == 0 || y == 0) t = 1.25;
      if (x == lp - 1 || y == hp - 1) t = 0.5;
      uint8_t* p = fond.pixel(x0 + x, y0 + y);
      p[0] = static_cast<uint8_t>(std::min(255.0, 70 * t));
      p[1] = static_cast<uint8_t>(std::min(255.0, 160 * t));
      p[2] = static_cast<uint8_t>(std::min(255.0, 205 * t));
    }
  for (size_t i = 0; i < nom.size(); ++i) {
    const char* g = glyphe(nom[i]);
    if (!g) continue;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (g[gy * 5 + gx] == '#') {
          uint8_t* p = fond.pixel(x0 + 7 + static_cast<int>(i) * 6 + gx, y0 + 4 + gy);
          p[0] = 20, p[1] = 40, p[2] = 60;
        }
  }
  return fond;
}

// Whether the ray through pixel (x, y) passes, below the height of a king, near
// enough to the piece on slot k to see it, its shadow or its foot. Generous:
// a pixel wrongly skipped would show in the check of whole positions.
bool pres_de_piece(const Camera& cam, int k, int x, int y) {
  const V3 o = cam.oeil(), d = cam.rayon(x + 0.5, y + 0.5);
  const double px = colonne_emplacement(k) + 0.5, py = rangee_emplacement(k) + 0.5;
  const double ta = (2 * HAUTEUR_PION + 0.02 - o.z) / d.z, tb = -o.z / d.z;
  const V3 a = o + d * ta, b = o + d * tb;
  const double sx = b.x - a.x, sy = b.y - a.y;
  const double t = std::clamp(((px - a.x) * sx + (py - a.y) * sy) / (sx * sx + sy * sy), 0.0, 1.0);
  return std::hypot(a.x + sx * t - px, a.y + sy * t - py) < RAYON_PION + 0.4;
}

// Slot k's zone with one piece on it; away from the piece, the board picture.
ImageBmp rendre_zone(const Rendu& rendu, const Pieces& pieces, int k, const Rect& z, const ImageBmp& damier) {
  ImageBmp img(z.x1 - z.x0, z.y1 - z.y0);
  for (int y = z.y0; y < z.y1; ++y)
    for (int x = z.x0; x < z.x1; ++x) {
      if (pres_de_piece(rendu.camera, k, x, y))
        rendu.pixel(pieces, x, y, img.pixel(x - z.x0, y - z.y0));
      else
        std::memcpy(img.pixel(x - z.x0, y - z.y0), damier.pixel(x, y), 3);
    }
  return img;
}

ImageBmp rendre_damier(const Rendu& rendu, const Pieces& pieces) {
  ImageBmp img(LARGEUR_IMAGE5, HAUTEUR_IMAGE5);
  constexpr int BANDES = 32;
  en_parallele(BANDES, [&](int b) {
    for (int y = b; y < HAUTEUR_IMAGE5; y += BANDES)
      for (int x = 0; x < LARGEUR_IMAGE5; ++x) rendu.pixel(pieces, x, y, img.pixel(x, y));
  });
  return img;
}

// The window's area around the board picture: the scene goes on beyond it;
// under it, the board picture itself.
ImageBmp rendre_entourage(const Rendu& rendu, const ImageBmp& damier) {
  ImageBmp img(LARGEUR_ENTOURAGE, HAUTEUR_ENTOURAGE);
  dessiner_image(img, damier, 0, 0);
  constexpr int BANDES = 32;
  const Pieces vide{};
  en_parallele(BANDES, [&](int b) {
    for (int y = b; y < HAUTEUR_ENTOURAGE; y += BANDES)
      for (int x = y < HAUTEUR_IMAGE5 ? LARGEUR_IMAGE5 : 0; x < LARGEUR_ENTOURAGE; ++x)
        rendu.pixel(vide, x, y, img.pixel(x, y));
  });
  return img;
}

bool ecrire(const std::filesystem::path& chemin, const ImageBmp& img) {
  if (ecrire_bmp_fichier(chemin.string(), img)) return true;
  std::fprintf(stderr, "gen_images3d: cannot write %s\n", chemin.string().c_str());
  return false;
}

// The piece chosen for position set-up, seen close on a dark square.
ImageBmp image_temoin(uint8_t code) {
  Rendu r{theme_numero(1), {}, 3};
  const int k = 23;  // a dark square in the middle of the board
  const V3 vise{colonne_emplacement(k) + 0.5, rangee_emplacement(k) + 0.5, 0.1};
  Camera& c = r.camera;
  c.tangage = 0.72;
  const double distance = 4.2;
  c.xe = vise.x;
  c.ye = vise.y + distance * std::cos(c.tangage);
  c.ze = vise.z + distance * std::sin(c.tangage);
  c.focale = 150;
  c.cx = 24;
  c.cy = 24;
  Pieces p{};
  p[k] = code;
  ImageBmp img(48, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) r.pixel(p, x, y, img.pixel(x, y));
  return img;
}

int generer(const std::filesystem::path& dossier) {
  namespace fs = std::filesystem;
  const auto debut = std::chrono::steady_clock::now();
  double ecart;
  const Camera cam = ajuster_camera(ecart);
  std::printf("camera: eye (%.2f, %.2f, %.2f), pitch %.1f deg, focal %.0f px, centre (%.1f, %.1f); "
              "slot table matched within %.2f px\n",
              cam.xe, cam.ye, cam.ze, cam.tangage * 57.29578, cam.focale, cam.cx, cam.cy, ecart);
  const Pieces vide{};
  ImageBmp damiers[9];
  for (int t = 1; t <= 8; ++t) {
    const Rendu r{theme_numero(t), cam, 3};
    damiers[t] = rendre_damier(r, vide);
    if (!ecrire(dossier / nom_damier3d(t), damiers[t]) ||
        !ecrire(dossier / nom_fond3d(t), fond_avec_plaque(damiers[t], t)) ||
        !ecrire(dossier / nom_entourage3d(t), rendre_entourage(r, damiers[t])))
      return 1;
  }
  // Each set is cut from the scene of its own theme; theme 2 shares set 1,
  // its board differing only off the slots.
  const int jeux[7] = {1, 3, 4, 5, 6, 7, 8};
  struct Decoupe {
    Rect zone;
    ImageBmp rendus[5];
    Rect image;                   // the slot image, from the slot's position
    std::vector<uint8_t> touche;  // pixels of the zone a piece changes
  };
  std::vector<Decoupe> decoupes(7 * 51);
  std::atomic<int> hors_image{0};
  en_parallele(7 * 50, [&](int job) {
    const int ij = job / 50, k = job % 50 + 1, jeu = jeux[ij];
    Decoupe& d = decoupes[ij * 51 + k];
    const Rendu r{theme_numero(jeu), cam, 3};
    d.zone = zone_emplacement(cam, k);
    const int w = d.zone.x1 - d.zone.x0, h = d.zone.y1 - d.zone.y0;
    d.touche.assign(static_cast<size_t>(w) * h, 0);
    int xmax = pos3d_x[k], ymax = pos3d_y[k];
    for (uint8_t code = 1; code <= 4; ++code) {
      Pieces p{};
      p[k] = code;
      d.rendus[code] = rendre_zone(r, p, k, d.zone, damiers[jeu]);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (std::memcmp(d.rendus[code].pixel(x, y), damiers[jeu].pixel(d.zone.x0 + x, d.zone.y0 + y), 3) != 0) {
            d.touche[static_cast<size_t>(y) * w + x] = 1;
            const int X = d.zone.x0 + x, Y = d.zone.y0 + y;
            if (X < pos3d_x[k] || Y < pos3d_y[k] || x == 0 || y == 0 || x == w - 1 || y == h - 1) {
              if (hors_image++ == 0)
                std::fprintf(stderr, "gen_images3d: set %d, slot %d: a piece reaches (%d, %d)\n", jeu, k, X, Y);
            }
            xmax = std::max(xmax, X);
            ymax = std::max(ymax, Y);
          }
    }
    d.image = {pos3d_x[k], pos3d_y[k], xmax + 1, ymax + 1};
  });
  // No slot image may cover what a piece on another slot changes: then the
  // order in which squares are drawn never matters.
  int chevauchements = 0;
  for (int ij = 0; ij < 7; ++ij)
    for (int a = 1; a <= 50; ++a)
      for (int b = 1; b <= 50; ++b) {
        if (a == b) continue;
        const Decoupe& da = decoupes[ij * 51 + a];
        const Decoupe& db = decoupes[ij * 51 + b];
        const int w = db.zone.x1 - db.zone.x0;
        for (int y = std::max(da.image.y0, db.zone.y0); y < std::min(da.image.y1, db.zone.y1); ++y)
          for (int x = std::max(da.image.x0, db.zone.x0); x < std::min(da.image.x1, db.zone.x1); ++x)
            if (db.touche[static_cast<size_t>(y - db.zone.y0) * w + (x - db.zone.x0)]) {
              if (chevauchements++ == 0)
                std::fprintf(stderr, "gen_images3d: set %d, slot %d's image covers slot %d's piece at (%d, %d)\n",
                             jeux[ij], a, b, x, y);
            }
      }
  if (hors_image > 0 || chevauchements > 0) {
    std::fprintf(stderr, "gen_images3d: pieces do not fit their slots (%d pixels outside, %d overlapping)\n",
                 hors_image.load(), chevauchements);
    return 1;
  }
  long octets = 0;
  int fichiers = 0;
  for (int ij = 0; ij < 7; ++ij) {
    const int jeu = jeux[ij];
    const fs::path sous = dossier / dossier_jeu3d(jeu);
    fs::create_directories(sous);
    for (int k = 1; k <= 50; ++k) {
      const Decoupe& d = decoupes[ij * 51 + k];
      for (int code = 0; code <= 4; ++code) {
        ImageBmp img(d.image.x1 - d.image.x0, d.image.y1 - d.image.y0);
        // Outside the rendered zone a piece changes nothing: the board picture.
        for (int y = 0; y < img.hauteur; ++y)
          for (int x = 0; x < img.largeur; ++x) {
            const int X = d.image.x0 + x, Y = d.image.y0 + y;
            const bool dans = code > 0 && X >= d.zone.x0 && X < d.zone.x1 && Y >= d.zone.y0 && Y < d.zone.y1;
            std::memcpy(img.pixel(x, y), dans ? d.rendus[code].pixel(X - d.zone.x0, Y - d.zone.y0) : damiers[jeu].pixel(X, Y), 3);
          }
        if (!ecrire(sous / nom_image3d(code, jeu, k), img)) return 1;
        octets += static_cast<long>(ecrire_bmp(img).size());
        ++fichiers;
      }
    }
  }
  const fs::path un = dossier / dossier_jeu3d(1);
  const char* const temoins[5] = {"v48.Bmp", "b48.Bmp", "bd48.Bmp", "n48.Bmp", "nd48.Bmp"};
  for (uint8_t code = 0; code <= 4; ++code)
    if (!ecrire(un / temoins[code], image_temoin(code))) return 1;
  const double secondes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::printf("%d slot images (%ld bytes), 24 board pictures, 5 set-up images in %.1f s\n", fichiers, octets,
              secondes);
  return 0;
}

int rendre_position(int theme, const std::string& codes, const std::string& sortie) {
  if (theme < 1 || theme > 8 || codes.size() != 50) {
    std::fprintf(stderr, "gen_images3d: --position wants a theme 1..8 and 50 piece codes\n");
    return 2;
  }
  Pieces p{};
  for (int k = 1; k <= 50; ++k) {
    const char c = codes[static_cast<size_t>(k - 1)];
    if (c < '0' || c > '4') {
      std::fprintf(stderr, "gen_images3d: piece codes are 0 to 4\n");
      return 2;
    }
    p[k] = static_cast<uint8_t>(c - '0');
  }
  double ecart;
  const Camera cam = ajuster_camera(ecart);
  // Theme 2 has set 1's pieces in its own scene, which differs from theme 1's
  // only off the board.
  const Rendu r{theme_numero(theme), cam, 3};
  ImageBmp img = rendre_damier(r, p);
  dessiner_image(img, fond_avec_plaque(rendre_damier(r, Pieces{}), theme), 0, 0);
  return ecrire(sortie, img) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--position") return rendre_position(std::atoi(argv[2]), argv[3], argv[4]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_images3d <program folder>\n"
                         "       gen_images3d --position <theme 1..8> <50 piece codes> <file.bmp>\n");
    return 2;
  }
  return generer(argv[1]);
}
