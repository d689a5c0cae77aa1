// The 3D board's geometry as the window uses it, and the bitmaps it loads.
// Qt-free, so that the generator, the tests and the window share one table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The picture of the 3D view (Image5).
inline constexpr int LARGEUR_IMAGE5 = 785;
inline constexpr int HAUTEUR_IMAGE5 = 521;
// The table around the picture, over the rest of the window's 880 x 600 area:
// the same scene from the same camera, so that no band is left beside it.
inline constexpr int LARGEUR_ENTOURAGE = 880;
inline constexpr int HAUTEUR_ENTOURAGE = 600;

// A slot's click box, from its top-left position.
inline constexpr int LARGEUR_BOITE3D = 60;
inline constexpr int HAUTEUR_BOITE3D = 50;

// Top-left pixel in Image5 of each 3D screen slot 1..50 (entry 0 unused).
// Every theme's images are made for these positions.
inline constexpr int32_t pos3d_x[51] = {
    0,                           //
    184, 266, 347, 428, 509,     // 1-5
    140, 223, 306, 388, 471,     // 6-10
    177, 262, 346, 432, 517,     // 11-15
    130, 217, 304, 391, 478,     // 16-20
    168, 257, 347, 436, 526,     // 21-25
    116, 209, 301, 393, 485,     // 26-30
    157, 253, 347, 442, 537,     // 31-35
    101, 201, 298, 396, 493,     // 36-40
    145, 246, 347, 448, 548,     // 41-45
    86,  191, 295, 399, 503};    // 46-50
inline constexpr int32_t pos3d_y[51] = {
    0,                           //
    56,  56,  56,  56,  56,      //
    87,  87,  87,  87,  87,      //
    118, 118, 118, 118, 118,     //
    148, 148, 148, 148, 148,     //
    182, 182, 182, 182, 182,     //
    218, 218, 218, 218, 218,     //
    256, 256, 256, 256, 256,     //
    296, 296, 296, 296, 296,     //
    338, 338, 338, 338, 338,     //
    383, 383, 383, 383, 383};

// The slot where square s (1..50) is shown: s, or 51 - s on a turned board.
// The mapping is its own inverse, so it also gives the square shown in a slot.
// 0 for anything outside 1..50 (square 0 is shown nowhere).
int emplacement_case(int s, bool inverse);
int case_emplacement(int k, bool inverse);

// The slot whose click box holds (x, y) in Image5, bounds excluded; where boxes
// overlap the last match wins (the lower row on the screen). 0 when none holds it.
int emplacement_clic(int x, int y);

// The 2D click coordinates that the main loop turns back into slot a. For a = 0
// (a click on no square) they lie beyond the 2D board, so that its bounds check
// rejects them; the result is then false.
bool coordonnees_clic(int a, int32_t& clic_x, int32_t& clic_y);
inline constexpr int32_t CLIC_HORS_DAMIER = 600;

// A picture held as rows from the top, three bytes a pixel in the order
// blue, green, red (as Windows bitmaps store them).
struct ImageBmp {
  int largeur = 0;
  int hauteur = 0;
  std::vector<uint8_t> pixels;  // largeur * hauteur * 3

  ImageBmp() = default;
  ImageBmp(int l, int h) : largeur(l), hauteur(h), pixels(static_cast<size_t>(l) * h * 3, 0) {}
  uint8_t* pixel(int x, int y) { return &pixels[(static_cast<size_t>(y) * largeur + x) * 3]; }
  const uint8_t* pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * largeur + x) * 3]; }
};

// Larger pictures are refused rather than allocated.
inline constexpr int COTE_MAX_BMP = 8192;

// Reads a Windows bitmap: uncompressed 24 or 32 bits a pixel, bottom-up or
// top-down. Anything else, short or inconsistent, is refused with a reason.
bool lire_bmp(const uint8_t* octets, size_t taille, ImageBmp& image, std::string& erreur);
bool lire_bmp_fichier(const std::string& chemin, ImageBmp& image, std::string& erreur);

// Writes a 24-bit bottom-up bitmap, rows padded to four bytes, as Windows writes it.
std::vector<uint8_t> ecrire_bmp(const ImageBmp& image);
bool ecrire_bmp_fichier(const std::string& chemin, const ImageBmp& image);

// Draws source opaquely onto destination with its top-left corner at (x, y),
// clipped to the destination.
void dessiner_image(ImageBmp& destination, const ImageBmp& source, int x, int y);

// Names of the 3D image files: "pb4_17.bmp", the set's folder "Images4d", the
// board pictures "damier4d.bmp" and "damier4wd.bmp". Codes 0..4 are the piece codes.
std::string nom_image3d(int code, int jeu, int slot);
std::string dossier_jeu3d(int jeu);
std::string nom_damier3d(int theme);
std::string nom_fond3d(int theme);
std::string nom_entourage3d(int theme);  // "entourage4d.bmp"
// The piece set a theme uses: theme 2 has none of its own and uses set 1.
int jeu_du_theme(int theme);
