// The rendered 3D themes as the window will load them: every file where it is
// looked for, every slot image lined up with the slot table, and slot images
// drawn over a board picture giving the picture of the whole position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>

#include "display/images3d.h"

namespace {

const std::string dossier = VELUNOR_PROGRAM_DIR;
const int jeux[7] = {1, 3, 4, 5, 6, 7, 8};

ImageBmp charger(const std::string& relatif) {
  ImageBmp img;
  std::string erreur;
  EXPECT_TRUE(lire_bmp_fichier(dossier + "/" + relatif, img, erreur)) << relatif << ": " << erreur;
  return img;
}

// Mean difference, over n pixels along a line from (x, y), between each pixel
// and its neighbour at (dx, dy) further.
double ecart_moyen(const ImageBmp& img, int x, int y, int dx, int dy, int n) {
  double somme = 0;
  for (int i = 0; i < n; ++i) {
    const int px = x + (dy != 0 ? i : 0), py = y + (dx != 0 ? i : 0);
    const uint8_t *a = img.pixel(px, py), *b = img.pixel(px + dx, py + dy);
    for (int c = 0; c < 3; ++c) somme += std::abs(a[c] - b[c]);
  }
  return somme / (3.0 * n);
}

TEST(Images3dGenerees, ChaqueFichierEstLa) {
  namespace fs = std::filesystem;
  for (int t = 1; t <= 8; ++t) {
    const ImageBmp damier = charger(nom_damier3d(t));
    EXPECT_EQ(damier.largeur, LARGEUR_IMAGE5);
    EXPECT_EQ(damier.hauteur, HAUTEUR_IMAGE5);
    const ImageBmp fond = charger(nom_fond3d(t));
    EXPECT_GT(fond.largeur, 0);
  }
  for (int jeu : jeux) {
    int n = 0;
    for (const auto& f : fs::directory_iterator(dossier + "/" + dossier_jeu3d(jeu)))
      n += f.path().extension() == ".bmp" ? 1 : 0;
    EXPECT_GE(n, 250) << jeu;  // "Images1d" also holds the flat board's pictures
    for (int k = 1; k <= 50; ++k)
      for (int code = 0; code <= 4; ++code)
        EXPECT_TRUE(fs::exists(dossier + "/" + dossier_jeu3d(jeu) + "/" + nom_image3d(code, jeu, k)));
  }
  // The surround carries on the scene around the board picture, which it holds unchanged.
  for (int t = 1; t <= 8; ++t) {
    const ImageBmp entourage = charger(nom_entourage3d(t));
    ASSERT_EQ(entourage.largeur, LARGEUR_ENTOURAGE);
    ASSERT_EQ(entourage.hauteur, HAUTEUR_ENTOURAGE);
    const ImageBmp damier = charger(nom_damier3d(t));
    for (int y = 0; y < HAUTEUR_IMAGE5; ++y)
      ASSERT_EQ(std::memcmp(entourage.pixel(0, y), damier.pixel(0, y), LARGEUR_IMAGE5 * 3u), 0) << t << " " << y;
    // Across the picture's right and bottom edges the surround goes on without
    // a seam: neighbours there differ about as much as just inside the picture.
    EXPECT_LT(ecart_moyen(entourage, LARGEUR_IMAGE5 - 1, 0, 1, 0, HAUTEUR_IMAGE5),
              2 * ecart_moyen(entourage, LARGEUR_IMAGE5 - 2, 0, 1, 0, HAUTEUR_IMAGE5) + 6)
        << t;
    EXPECT_LT(ecart_moyen(entourage, 0, HAUTEUR_IMAGE5 - 1, 0, 1, LARGEUR_IMAGE5),
              2 * ecart_moyen(entourage, 0, HAUTEUR_IMAGE5 - 2, 0, 1, LARGEUR_IMAGE5) + 6)
        << t;
  }
  for (const char* nom : {"v48.Bmp", "b48.Bmp", "bd48.Bmp", "n48.Bmp", "nd48.Bmp"}) {
    const ImageBmp img = charger(std::string("Images1d/") + nom);
    EXPECT_EQ(img.largeur, 48);
    EXPECT_EQ(img.hauteur, 48);
  }
}

TEST(Images3dGenerees, LesPiecesTombentDansLeursEmplacements) {
  for (int jeu : jeux) {
    const ImageBmp damier = charger(nom_damier3d(jeu));
    for (int k = 1; k <= 50; ++k) {
      const std::string sous = dossier_jeu3d(jeu) + "/";
      const ImageBmp vide = charger(sous + nom_image3d(0, jeu, k));
      ASSERT_LE(pos3d_x[k] + vide.largeur, LARGEUR_IMAGE5);
      ASSERT_LE(pos3d_y[k] + vide.hauteur, HAUTEUR_IMAGE5);
      // The empty square is the board picture there.
      for (int y = 0; y < vide.hauteur; ++y)
        ASSERT_EQ(std::memcmp(vide.pixel(0, y), damier.pixel(pos3d_x[k], pos3d_y[k] + y), vide.largeur * 3u), 0)
            << jeu << " " << k;
      for (int code = 1; code <= 4; ++code) {
        const ImageBmp piece = charger(sous + nom_image3d(code, jeu, k));
        ASSERT_EQ(piece.largeur, vide.largeur);
        ASSERT_EQ(piece.hauteur, vide.hauteur);
        // The middle of what the piece changes is inside the slot's click box,
        // and a click there finds this very slot.
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < piece.hauteur; ++y)
          for (int x = 0; x < piece.largeur; ++x)
            if (std::memcmp(piece.pixel(x, y), vide.pixel(x, y), 3) != 0) sx += x, sy += y, ++n;
        ASSERT_GT(n, 200) << jeu << " " << k << " " << code;
        const int cx = pos3d_x[k] + static_cast<int>(sx / n), cy = pos3d_y[k] + static_cast<int>(sy / n);
        EXPECT_EQ(emplacement_clic(cx, cy), k) << "set " << jeu << " slot " << k << " code " << code;
      }
    }
  }
}

// Men of both colours stand out on the dark squares of every set: the mean
// colour of what a man changes in its slot image differs enough from the
// empty square's there.
TEST(Images3dGenerees, LesPionsSeDetachentDesCasesSombres) {
  for (int jeu : jeux)
    for (int k : {3, 23, 48})
      for (int code : {1, 3}) {
        const std::string sous = dossier_jeu3d(jeu) + "/";
        const ImageBmp vide = charger(sous + nom_image3d(0, jeu, k));
        const ImageBmp piece = charger(sous + nom_image3d(code, jeu, k));
        double a[3] = {}, b[3] = {};
        long n = 0;
        for (int y = 0; y < piece.hauteur; ++y)
          for (int x = 0; x < piece.largeur; ++x)
            if (std::memcmp(piece.pixel(x, y), vide.pixel(x, y), 3) != 0) {
              for (int c = 0; c < 3; ++c) a[c] += piece.pixel(x, y)[c], b[c] += vide.pixel(x, y)[c];
              ++n;
            }
        ASSERT_GT(n, 0);
        const double distance = std::hypot(std::hypot(a[0] - b[0], a[1] - b[1]), a[2] - b[2]) / static_cast<double>(n);
        EXPECT_GE(distance, 45) << "set " << jeu << " slot " << k << " code " << code;
      }
}

// The whole position rendered at once by the generator.
ImageBmp rendre_entier(int theme, const std::string& codes) {
  const std::string sortie =
      (std::filesystem::temp_directory_path() / ("velunor_entier_" + std::to_string(theme) + ".bmp")).string();
  const std::string commande = std::string(VELUNOR_GEN_IMAGES3D) + " --position " + std::to_string(theme) + " " +
                               codes + " " + sortie;
  EXPECT_EQ(std::system(commande.c_str()), 0);
  ImageBmp img;
  std::string erreur;
  EXPECT_TRUE(lire_bmp_fichier(sortie, img, erreur)) << erreur;
  std::filesystem::remove(sortie);
  return img;
}

class ThemeRendu : public testing::TestWithParam<int> {};

TEST_P(ThemeRendu, LesImagesDesCasesComposentLaPositionEntiere) {
  const int theme = GetParam(), jeu = jeu_du_theme(theme);
  std::mt19937 alea(static_cast<unsigned>(theme));
  std::string codes(50, '0');
  for (char& c : codes) c = static_cast<char>('0' + alea() % 5);
  // The board picture, its overlay at (0, 0), then the squares in the order of
  // a turned board's redraw (slot 50 first) and again in the plain order.
  const ImageBmp fond = charger(nom_fond3d(theme));
  ImageBmp images[51];
  for (int k = 1; k <= 50; ++k)
    images[k] = charger(dossier_jeu3d(jeu) + "/" + nom_image3d(codes[k - 1] - '0', jeu, k));
  ImageBmp compose[2];
  for (int ordre = 0; ordre < 2; ++ordre) {
    compose[ordre] = charger(nom_damier3d(theme));
    dessiner_image(compose[ordre], fond, 0, 0);
    for (int i = 1; i <= 50; ++i) {
      const int k = ordre == 0 ? 51 - i : i;
      dessiner_image(compose[ordre], images[k], pos3d_x[k], pos3d_y[k]);
    }
  }
  EXPECT_EQ(compose[0].pixels, compose[1].pixels);
  const ImageBmp entier = rendre_entier(theme, codes);
  ASSERT_EQ(entier.largeur, LARGEUR_IMAGE5);
  ASSERT_EQ(entier.hauteur, HAUTEUR_IMAGE5);
  int ecart_max = 0;
  long differents = 0;
  for (size_t i = 0; i < entier.pixels.size(); ++i) {
    const int e = std::abs(entier.pixels[i] - compose[0].pixels[i]);
    ecart_max = std::max(ecart_max, e);
    differents += e > 0;
  }
  EXPECT_LE(ecart_max, 2) << theme;
  EXPECT_LT(differents, 50) << theme;
}

TEST(Images3dGenerees, RenduEntierRefuseLesMauvaisArguments) {
  const std::string vide(50, '0');
  for (const std::string& arguments :
       {" --position 9 " + vide + " x.bmp", std::string(" --position 1 0000 x.bmp"),
        " --position 1 " + vide.substr(1) + "5 x.bmp"}) {
    const int statut = std::system((std::string(VELUNOR_GEN_IMAGES3D) + arguments + " 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 2) << arguments;
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeRendu, testing::Range(1, 9));

}  // namespace
