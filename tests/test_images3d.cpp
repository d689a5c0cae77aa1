// The 3D board's slot table, the slots of a turned board, the click boxes and
// the bitmap files the window loads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/images3d.h"

namespace {

// The main loop's arithmetic for a click on the 2D board.
int case_du_clic_2d(int32_t x, int32_t y, bool inverse) {
  // A 2D square is 50 by 50 pixels, and two columns share one playable square per row. For the
  // click (144, 96) this gives column 2 and row 1, so square 2/2 + 5*1 + 1 = 7. For (432, 480) it
  // gives column 8 and row 9, so square 4 + 45 + 1 = 50.
  const int colonne = x / 50, rangee = y / 50;
  const int s = colonne / 2 + 5 * rangee + 1;
  // The column check is needed on its own: x = 520, y = 0 gives column 10 and square 6, which is
  // in range but lies off the board.
  if (s < 1 || s > 50 || colonne > 9 || rangee > 9) return 0;
  // Turning the board maps each square s to 51 - s, so square 1 and square 50 swap.
  return inverse ? 51 - s : s;
}

TEST(Images3d, TableDesEmplacements) {
  EXPECT_EQ(pos3d_x[1], 184);
  EXPECT_EQ(pos3d_y[1], 56);
  EXPECT_EQ(pos3d_x[7], 223);
  EXPECT_EQ(pos3d_x[23], 347);
  EXPECT_EQ(pos3d_y[23], 182);
  EXPECT_EQ(pos3d_x[46], 86);
  EXPECT_EQ(pos3d_x[50], 503);
  EXPECT_EQ(pos3d_y[50], 383);
  for (int k = 1; k <= 50; ++k) {
    // (k - 1) / 5 * 5 + 1 is the first slot of k's row; for k = 23 that is 4 * 5 + 1 = 21.
    EXPECT_EQ(pos3d_y[k], pos3d_y[(k - 1) / 5 * 5 + 1]) << k;  // a row shares its y
    if ((k - 1) % 5) {
      EXPECT_GT(pos3d_x[k], pos3d_x[k - 1]) << k;
    }
    // Each slot's click box must fit inside the board picture.
    EXPECT_LE(pos3d_x[k] + LARGEUR_BOITE3D, LARGEUR_IMAGE5);
    EXPECT_LE(pos3d_y[k] + HAUTEUR_BOITE3D, HAUTEUR_IMAGE5);
  }
}

TEST(Images3d, EmplacementsDuDamierRetourne) {
  EXPECT_EQ(emplacement_case(1, false), 1);
  EXPECT_EQ(emplacement_case(1, true), 50);
  EXPECT_EQ(emplacement_case(50, true), 1);
  // On a turned board, square 1 is drawn at slot 50's place, (503, 383).
  EXPECT_EQ(pos3d_x[emplacement_case(1, true)], 503);
  EXPECT_EQ(pos3d_y[emplacement_case(1, true)], 383);
  // Numbers outside 1..50 map to slot 0, whichever way the board faces.
  for (int s : {0, -1, 51, 255}) {
    EXPECT_EQ(emplacement_case(s, false), 0) << s;
    EXPECT_EQ(emplacement_case(s, true), 0) << s;
  }
  for (int s = 1; s <= 50; ++s)
    for (bool inverse : {false, true}) {
      // Turning twice restores every square to its slot.
      EXPECT_EQ(case_emplacement(emplacement_case(s, inverse), inverse), s);
      EXPECT_EQ(emplacement_case(emplacement_case(s, inverse), inverse), s);
    }
}

TEST(Images3d, ClicsDesExemples) {
  const struct {
    int x, y, slot;
    // The click on the 3D picture, the slot it should name, and the 2D coordinates that
    // coordonnees_clic should give for that slot.
    int32_t clic_x, clic_y;
  } cas[] = {
      {200, 70, 1, 96, 48},     // in slot 1's box only
      {230, 100, 7, 144, 96},   // in the boxes of 1 and 7: the lower row wins
      {520, 400, 50, 432, 480}, // the bottom-right slot
  };
  for (const auto& c : cas) {
    const int a = emplacement_clic(c.x, c.y);
    EXPECT_EQ(a, c.slot) << c.x << "," << c.y;
    int32_t x = 0, y = 0;
    EXPECT_TRUE(coordonnees_clic(a, x, y));
    EXPECT_EQ(x, c.clic_x);
    EXPECT_EQ(y, c.clic_y);
    // The 2D coordinates must lead the 2D click arithmetic to the same square, and to 51 minus it
    // on a turned board.
    EXPECT_EQ(case_du_clic_2d(x, y, false), c.slot);
    EXPECT_EQ(case_du_clic_2d(x, y, true), 51 - c.slot);
  }
}

TEST(Images3d, BornesDesBoitesExclues) {
  // Slot 1's box is 184 < x < 244 and 56 < y < 106.
  EXPECT_EQ(emplacement_clic(184, 70), 0);
  // Both bounds are strict: x = 184 and y = 56 fall outside, while 185 and 57 fall inside.
  EXPECT_EQ(emplacement_clic(185, 70), 1);
  EXPECT_EQ(emplacement_clic(243, 70), 1);
  EXPECT_EQ(emplacement_clic(244, 70), 0);
  EXPECT_EQ(emplacement_clic(200, 56), 0);
  EXPECT_EQ(emplacement_clic(200, 57), 1);
}

TEST(Images3d, ClicHorsDesCasesNeNommeAucuneCase) {
  for (auto [x, y] : {std::pair{10, 10}, {780, 500}, {-5, 200}, {100, 60}}) {
    EXPECT_EQ(emplacement_clic(x, y), 0) << x << "," << y;
    int32_t cx = 0, cy = 0;
    // The coordinates written for slot 0 must fall off the 2D board, because left at (0, 0) they
    // would give square 1.
    EXPECT_FALSE(coordonnees_clic(0, cx, cy));
    EXPECT_EQ(case_du_clic_2d(cx, cy, false), 0);
    EXPECT_EQ(case_du_clic_2d(cx, cy, true), 0);
  }
}

TEST(Images3d, ChaqueEmplacementSeRetrouveParSonClic) {
  // Every slot is reached by a click just inside its box's lower right part,
  // and the 2D coordinates lead back to it.
  for (int k = 1; k <= 50; ++k) {
    // For slot 1 this is (214, 81), inside its box 184 < x < 244 and 56 < y < 106.
    const int a = emplacement_clic(pos3d_x[k] + 30, pos3d_y[k] + 25);
    EXPECT_EQ(a, k);
    int32_t x, y;
    ASSERT_TRUE(coordonnees_clic(a, x, y));
    EXPECT_EQ(case_du_clic_2d(x, y, false), k);
  }
}

TEST(Images3d, NomsDesFichiers) {
  // Each name is built as a prefix chosen by the code, then the set, "_", the square and ".bmp". A
  // code outside 0..4 gives an empty name.
  EXPECT_EQ(nom_image3d(1, 4, 17), "pb4_17.bmp");
  EXPECT_EQ(nom_image3d(4, 1, 50), "dn1_50.bmp");
  EXPECT_EQ(nom_image3d(0, 3, 1), "pv3_1.bmp");
  EXPECT_EQ(nom_image3d(2, 8, 9), "db8_9.bmp");
  EXPECT_EQ(nom_image3d(3, 5, 33), "pn5_33.bmp");
  EXPECT_EQ(nom_image3d(5, 1, 1), "");
  EXPECT_EQ(dossier_jeu3d(7), "Images7d");
  EXPECT_EQ(nom_damier3d(3), "damier3d.bmp");
  EXPECT_EQ(nom_fond3d(3), "damier3wd.bmp");
  EXPECT_EQ(jeu_du_theme(2), 1);
  EXPECT_EQ(jeu_du_theme(5), 5);
}

ImageBmp motif(int l, int h) {
  ImageBmp img(l, h);
  // Byte i holds (i * 31 + 7) mod 256, so neighbouring bytes differ and a moved row or channel
  // changes the comparison.
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<uint8_t>(i * 31 + 7);
  return img;
}

TEST(Bmp, AllerRetourEtDispositionWindows) {
  for (int l : {1, 2, 3, 4, 5, 61}) {
    const ImageBmp img = motif(l, 3);
    const std::vector<uint8_t> f = ecrire_bmp(img);
    // Each stored row is padded up to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15
    // + 3) / 4 * 4 = 18.
    const size_t ligne = (static_cast<size_t>(l) * 3 + 3) / 4 * 4;
    // The pixel data follows a 54-byte header.
    ASSERT_EQ(f.size(), 54 + ligne * 3);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(f[28], 24);  // bits a pixel
    EXPECT_EQ(f[22], 3);   // positive height: bottom-up
    // The first stored row is the bottom one.
    EXPECT_EQ(std::memcmp(&f[54], img.pixel(0, 2), static_cast<size_t>(l) * 3), 0);
    ImageBmp relu;
    std::string erreur;
    ASSERT_TRUE(lire_bmp(f.data(), f.size(), relu, erreur)) << erreur;
    EXPECT_EQ(relu.largeur, l);
    EXPECT_EQ(relu.hauteur, 3);
    EXPECT_EQ(relu.pixels, img.pixels);
  }
}

TEST(Bmp, LitLesImagesDeHautEnBasEt32Bits) {
  // A 2 x 2 top-down 32-bit picture.
  std::vector<uint8_t> f = ecrire_bmp(motif(2, 2));
  f.resize(54);
  // The pixel data starts at byte 70.
  f[2] = 54 + 16;
  f[22] = 0xFE, f[23] = 0xFF, f[24] = 0xFF, f[25] = 0xFF;  // height -2
  // At 32 bits each pixel takes 4 bytes, so a row of 2 pixels fills 8 bytes and needs no padding.
  f[28] = 32;
  const uint8_t px[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  f.insert(f.end(), px, px + 16);
  ImageBmp img;
  std::string erreur;
  ASSERT_TRUE(lire_bmp(f.data(), f.size(), img, erreur)) << erreur;
  // With a negative height the first stored row is the top one, and each pixel's fourth byte is
  // dropped: pixel (1, 0) gets 4, 5, 6.
  EXPECT_EQ(img.pixel(0, 0)[0], 1);
  EXPECT_EQ(img.pixel(1, 0)[2], 6);
  EXPECT_EQ(img.pixel(0, 1)[0], 7);
}

TEST(Bmp, RefuseLesFichiersCourtsOuEtrangers) {
  const std::vector<uint8_t> bon = ecrire_bmp(motif(5, 4));
  std::vector<std::pair<std::string, std::vector<uint8_t>>> mauvais;
  mauvais.push_back({"vide", {}});
  mauvais.push_back({"en-tete seul", std::vector<uint8_t>(bon.begin(), bon.begin() + 20)});
  mauvais.push_back({"tronque", std::vector<uint8_t>(bon.begin(), bon.end() - 1)});
  auto change = [&](const char* nom, size_t i, uint8_t v) {
    std::vector<uint8_t> f = bon;
    f[i] = v;
    mauvais.push_back({nom, f});
  };
  change("pas BM", 0, 'X');
  change("8 bits", 28, 8);
  change("compresse", 30, 1);
  change("plans", 26, 2);
  change("largeur nulle", 18, 0);
  // Byte 21 is the top byte of the width, so setting it to 0x7F makes the width enormous.
  change("trop large", 21, 0x7F);
  // Byte 11 is the second byte of the pixel offset, so the pixel data would start past the end of
  // the file.
  change("debut hors du fichier", 11, 0x40);
  change("en-tete inconnu", 14, 12);
  {
    std::vector<uint8_t> f = bon;
    f[18] = 0xFF, f[19] = 0xFF, f[20] = 0xFF, f[21] = 0xFF;  // width -1
    mauvais.push_back({"largeur negative", f});
    f = bon;
    // INT32_MIN has no positive counterpart in int32_t, so a top-down height of that value has no
    // row count.
    f[22] = 0, f[23] = 0, f[24] = 0, f[25] = 0x80;  // INT32_MIN height
    mauvais.push_back({"hauteur minimale", f});
  }
  {
    std::string texte = "BM ceci n'est pas une image, seulement du texte assez long pour l'en-tete.";
    mauvais.push_back({"texte", std::vector<uint8_t>(texte.begin(), texte.end())});
  }
  // Each refusal must fill erreur and leave the pixels already held in img untouched.
  for (const auto& [nom, f] : mauvais) {
    ImageBmp img = motif(2, 2);
    const ImageBmp avant = img;
    std::string erreur;
    EXPECT_FALSE(lire_bmp(f.data(), f.size(), img, erreur)) << nom;
    EXPECT_FALSE(erreur.empty()) << nom;
    EXPECT_EQ(img.pixels, avant.pixels) << nom;  // the picture held is kept
  }
  ImageBmp img;
  std::string erreur;
  // A file that cannot be opened gives this exact message.
  EXPECT_FALSE(lire_bmp_fichier("/nonexistent/damier1d.bmp", img, erreur));
  EXPECT_EQ(erreur, "Impossible d'ouvrir ce fichier");
}

}  // namespace
