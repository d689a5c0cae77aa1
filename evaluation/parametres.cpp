#include "evaluation/parametres.h"

#include <cstdio>
#include <cstring>

#include "board/fenetre.h"
#include "board/fichiers.h"

namespace {

// The file image of the last load; a short file only replaces its first bytes.
uint8_t tampon[TAILLE_PARAMETRES];

void erreur_ouverture() { fenetre().message("Erreur", "Impossible d'ouvrir ce fichier"); }

}  // namespace

bool charger_parametres(const std::string& chemin) {
  std::FILE* f = std::fopen(chemin.c_str(), "rb");
  if (!f) {
    erreur_ouverture();
    return false;
  }
  const size_t lus = std::fread(tampon, 1, sizeof tampon, f);
  (void)lus;
  std::fclose(f);
  std::memcpy(&parametres, tampon, sizeof parametres);
  return true;
}

bool sauver_parametres(const std::string& chemin) {
  // Only the parameters themselves come from memory; the reserved half stays
  // as the last load read it (zero if nothing was ever loaded).
  std::memcpy(tampon, &parametres, offsetof(Parametres, reserve));
  // Written beside the old file, which a failure (a full disk) leaves whole.
  std::string erreur;
  if (!ecrire_fichier(chemin, std::string(reinterpret_cast<const char*>(tampon), sizeof tampon), erreur)) {
    erreur_ouverture();
    return false;
  }
  return true;
}

void charger_parametres_defaut() { charger_parametres(chemin_programme("Parametres/defaut_dam.par")); }
