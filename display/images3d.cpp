/*
 * Maps board squares to the 3D view's screen slots, turns a pixel click in that view into a slot
 * and a slot into the 2D click the main loop expects, and builds the 3D image file names. It also
 * reads and writes Windows bitmaps held as ImageBmp (top-down rows of blue, green, red bytes) and
 * draws one picture onto another. lire_bmp checks the whole header before it allocates anything,
 * and its file wrapper only loads the bytes and passes them on. ecrire_bmp always produces the
 * 24-bit bottom-up layout, which lire_bmp accepts back.
 */
#include "display/images3d.h"

#include <cstring>
#include <fstream>
#include <iterator>

// Applying the mapping twice gives the square back: s = 3 on a turned board gives slot 48, and 48
// gives 3.
int emplacement_case(int s, bool inverse) {
  if (s < 1 || s > 50) return 0;
  return inverse ? 51 - s : s;
}

// Same function, because the mapping is its own inverse.
int case_emplacement(int k, bool inverse) { return emplacement_case(k, inverse); }

// All five slots of a row share one pos3d_y, so each row is tested once through its first slot,
// then its columns. a is overwritten on every later match, which lets the lower row win where
// boxes overlap: rows 1-5 span y 56..106 and rows 6-10 start at 87, so y = 90 can match both.
int emplacement_clic(int x, int y) {
  int a = 0;
  for (int i = 0; i < 10; ++i) {
    const int premier = 5 * i + 1;
    if (!(pos3d_y[premier] < y && y < pos3d_y[premier] + HAUTEUR_BOITE3D)) continue;
    for (int j = premier; j < premier + 5; ++j)
      if (pos3d_x[j] < x && x < pos3d_x[j] + LARGEUR_BOITE3D) a = j;
  }
  return a;
}

// Row r (0..9) and column c (1..5) are placed on a 96-pixel grid, odd rows moved left by half a
// column. For a = 7: r = 1, c = 2, x = 192 - 48 = 144, y = 96.
bool coordonnees_clic(int a, int32_t& clic_x, int32_t& clic_y) {
  if (a < 1 || a > 50) {
    clic_x = CLIC_HORS_DAMIER;
    clic_y = CLIC_HORS_DAMIER;
    return false;
  }
  const int r = (a - 1) / 5;
  const int c = (a - 1) % 5 + 1;
  clic_x = 96 * c - (r % 2 == 1 ? 48 : 0);
  clic_y = 48 * r + 48;
  return true;
}

namespace {

// Little-endian, as every bitmap field is stored.
uint32_t lire32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t lire16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void ecrire32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void ecrire16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

// Lets each check record its reason and fail in one return statement.
bool refuser(std::string& erreur, const char* raison) {
  erreur = raison;
  return false;
}

}  // namespace

bool lire_bmp(const uint8_t* o, size_t taille, ImageBmp& image, std::string& erreur) {
  // The 14-byte file header plus the 40-byte info header is the least accepted.
  if (taille < 14 + 40) return refuser(erreur, "fichier trop court pour un bitmap");
  if (o[0] != 'B' || o[1] != 'M') return refuser(erreur, "pas un bitmap Windows");
  const uint32_t debut = lire32(o + 10);
  const uint32_t entete = lire32(o + 14);
  // taille is at least 54 here, so taille - 14 cannot wrap; the info header must fit inside the
  // file.
  if (entete < 40 || entete > taille - 14) return refuser(erreur, "en-tete de bitmap inconnu");
  const int32_t largeur = static_cast<int32_t>(lire32(o + 18));
  const int32_t hauteur_signee = static_cast<int32_t>(lire32(o + 22));
  const uint16_t plans = lire16(o + 26);
  const uint16_t bits = lire16(o + 28);
  const uint32_t compression = lire32(o + 30);
  if (plans != 1) return refuser(erreur, "nombre de plans invalide");
  if (bits != 24 && bits != 32) return refuser(erreur, "seuls les bitmaps 24 et 32 bits sont lus");
  // 32-bit pictures may carry their masks (BI_BITFIELDS); the usual layout is read.
  if (compression != 0 && !(compression == 3 && bits == 32)) return refuser(erreur, "bitmap compresse");
  // INT32_MIN has no positive counterpart, so it is refused before the negation.
  if (hauteur_signee == INT32_MIN) return refuser(erreur, "dimensions invalides");
  const bool descendant = hauteur_signee < 0;
  const int32_t hauteur = descendant ? -hauteur_signee : hauteur_signee;
  if (largeur <= 0 || hauteur <= 0 || largeur > COTE_MAX_BMP || hauteur > COTE_MAX_BMP)
    return refuser(erreur, "dimensions invalides");
  const size_t octets_pixel = bits / 8u;
  // Rows are padded to four bytes: a 785-pixel 24-bit row has 2355 bytes and a stride of 2356.
  const size_t ligne = (static_cast<size_t>(largeur) * octets_pixel + 3) / 4 * 4;
  // Dividing instead of multiplying ligne by hauteur avoids overflow; ligne is never 0 because
  // largeur is at least 1.
  if (debut < 14 + entete || debut > taille || (taille - debut) / ligne < static_cast<size_t>(hauteur))
    return refuser(erreur, "fichier tronque");
  ImageBmp lu(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y) {
    // A bottom-up file stores the last screen row first.
    const int source = descendant ? y : hauteur - 1 - y;
    const uint8_t* p = o + debut + static_cast<size_t>(source) * ligne;
    uint8_t* q = lu.pixel(0, y);
    // Only the first three bytes of each pixel are copied, so a 32-bit pixel's fourth byte is
    // dropped.
    for (int x = 0; x < largeur; ++x, p += octets_pixel, q += 3) std::memcpy(q, p, 3);
  }
  // image is assigned only here, so it is left as it was on every refusal.
  image = std::move(lu);
  erreur.clear();
  return true;
}

bool lire_bmp_fichier(const std::string& chemin, ImageBmp& image, std::string& erreur) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return refuser(erreur, "Impossible d'ouvrir ce fichier");
  // An empty file gives size 0, which lire_bmp refuses as too short.
  const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return lire_bmp(octets.data(), octets.size(), image, erreur);
}

std::vector<uint8_t> ecrire_bmp(const ImageBmp& image) {
  const uint32_t ligne = (static_cast<uint32_t>(image.largeur) * 3 + 3) / 4 * 4;
  const uint32_t donnees = ligne * static_cast<uint32_t>(image.hauteur);
  std::vector<uint8_t> v;
  v.reserve(54 + donnees);
  v.push_back('B');
  v.push_back('M');
  // File size, two reserved words, data offset 54, info header size 40, width, then a positive
  // height, which marks the rows as bottom-up.
  ecrire32(v, 54 + donnees);
  ecrire32(v, 0);
  ecrire32(v, 54);
  ecrire32(v, 40);
  ecrire32(v, static_cast<uint32_t>(image.largeur));
  ecrire32(v, static_cast<uint32_t>(image.hauteur));
  ecrire16(v, 1);
  ecrire16(v, 24);
  ecrire32(v, 0);
  ecrire32(v, donnees);
  ecrire32(v, 2835);  // 72 dpi
  ecrire32(v, 2835);
  ecrire32(v, 0);
  ecrire32(v, 0);
  // Rows go out last first to match that positive height, each padded with zeros up to the stride.
  for (int y = image.hauteur - 1; y >= 0; --y) {
    const uint8_t* p = image.pixel(0, y);
    v.insert(v.end(), p, p + static_cast<size_t>(image.largeur) * 3);
    for (uint32_t k = static_cast<uint32_t>(image.largeur) * 3; k < ligne; ++k) v.push_back(0);
  }
  return v;
}

bool ecrire_bmp_fichier(const std::string& chemin, const ImageBmp& image) {
  const std::vector<uint8_t> v = ecrire_bmp(image);
  // Fails when the file cannot be opened or the write leaves the stream bad.
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  return static_cast<bool>(f);
}

// Each pixel is clipped on its own, so a source partly or wholly outside the destination is simply
// cut; pixels are copied with no blending.
void dessiner_image(ImageBmp& destination, const ImageBmp& source, int x, int y) {
  for (int j = 0; j < source.hauteur; ++j) {
    const int yy = y + j;
    if (yy < 0 || yy >= destination.hauteur) continue;
    for (int i = 0; i < source.largeur; ++i) {
      const int xx = x + i;
      if (xx < 0 || xx >= destination.largeur) continue;
      std::memcpy(destination.pixel(xx, yy), source.pixel(i, j), 3);
    }
  }
}

// Code 1, set 4, slot 17 gives "pb4_17.bmp"; a code outside 0..4 gives an empty name.
std::string nom_image3d(int code, int jeu, int slot) {
  static const char* const prefixes[5] = {"pv", "pb", "db", "pn", "dn"};
  if (code < 0 || code > 4) return {};
  return std::string(prefixes[code]) + std::to_string(jeu) + "_" + std::to_string(slot) + ".bmp";
}

std::string dossier_jeu3d(int jeu) { return "Images" + std::to_string(jeu) + "d"; }
std::string nom_damier3d(int theme) { return "damier" + std::to_string(theme) + "d.bmp"; }
std::string nom_fond3d(int theme) { return "damier" + std::to_string(theme) + "wd.bmp"; }
std::string nom_entourage3d(int theme) { return "entourage" + std::to_string(theme) + "d.bmp"; }
int jeu_du_theme(int theme) { return theme == 2 ? 1 : theme; }
