// Any bytes given as a bitmap are either read or refused with a reason; a
// picture read is written back and reads again the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/images3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageBmp image;
  std::string erreur;
  if (!lire_bmp(data, size, image, erreur)) {
    if (erreur.empty()) std::abort();
    return 0;
  }
  if (image.largeur <= 0 || image.hauteur <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.largeur) * image.hauteur * 3)
    std::abort();
  const std::vector<uint8_t> ecrit = ecrire_bmp(image);
  ImageBmp relu;
  if (!lire_bmp(ecrit.data(), ecrit.size(), relu, erreur) || relu.largeur != image.largeur ||
      relu.hauteur != image.hauteur || relu.pixels != image.pixels)
    std::abort();
  return 0;
}
