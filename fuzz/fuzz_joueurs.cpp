// Any content of "joueurs.dat" and "points.dat" (the input up to its first
// zero byte, then the rest) reads into an aligned table with the program's
// line, whose lines written back read the same; a match started on any line
// and rated with any of its ratings stays within the ratings' bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/joueurs.h"

namespace {

bool borne(int32_t cote) { return cote >= -COTE_MAX && cote <= COTE_MAX; }

bool alignee(const TableJoueurs& t) { return t.taille() >= 1 && t.points.size() == t.taille(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string entree(reinterpret_cast<const char*>(data), size);
  const size_t zero = entree.find('\0');
  const std::string noms = entree.substr(0, zero);
  const std::string points = zero == std::string::npos ? "" : entree.substr(zero + 1);

  TableJoueurs t = table_depuis(noms, points);
  if (!alignee(t)) std::abort();
  const TableJoueurs relue = table_depuis(ecrire_lignes(t.noms), ecrire_lignes(t.points));
  if (relue.noms != t.noms || relue.points != t.points) std::abort();

  for (size_t k = 0; k < t.taille(); ++k) {
    if (!borne(t.cote(static_cast<int64_t>(k)))) std::abort();
    const DebutMatch m = debut_match(t, k % 2 == 0, static_cast<int64_t>(k) - 1, t.noms[k], static_cast<int32_t>(k), 0);
    if (m.indice_blanc < 0 || m.indice_noir < 0 || static_cast<size_t>(m.indice_blanc) >= t.taille() ||
        static_cast<size_t>(m.indice_noir) >= t.taille())
      std::abort();
    for (int etat = 0; etat <= 2; ++etat) {
      const Cotes c = nouvelles_cotes(etat, m.cote_blanc, m.cote_noir);
      if (!borne(c.blanc) || !borne(c.noir) || !noter_match(t, m.indice_blanc, c.blanc, m.indice_noir, c.noir))
        std::abort();
    }
  }
  ajouter_joueur(t, noms, 1800);
  if (!alignee(t) || lire_lignes(ecrire_lignes(t.noms)).size() != t.taille()) std::abort();
  if (!effacer_joueur(t, static_cast<int64_t>(t.taille()) - 1) || effacer_joueur(t, 0)) std::abort();
  return 0;
}
