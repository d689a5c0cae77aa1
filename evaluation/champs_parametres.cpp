#include "evaluation/champs_parametres.h"

#include <cstddef>

namespace {

std::string nom_edit(int n) { return "Edit" + std::to_string(n); }

// The fields of tables 0..5 are Edit4..Edit303, fifty a table; then come the
// tempo weights and the first variant squares (Edit304..Edit325), then tables
// 6 and 7 (Edit326..Edit425), then the other variant squares and tempo weights.
int premier_edit_table(int k) { return k < 6 ? 4 + 50 * k : 326 + 50 * (k - 6); }
int edit_tempo(int k) { return k < 6 ? 320 + k : 438 + (k - 6); }
int edit_case(bool blanche, int variante, int i) {
  if (variante == 1) return (blanche ? 304 : 311) + i;
  if (!blanche) return 431 + i;
  return i < 2 ? 318 + i : 426 + (i - 2);
}

std::vector<ChampParametre> construire() {
  std::vector<ChampParametre> v;
  for (int i = 0; i < 3; ++i)
    v.push_back({"phase" + std::to_string(i) + "_bas", SorteChamp::seuil, 0, i, offsetof(Parametres, seuil_phase) + i, true});
  for (int k = 0; k < 8; ++k)
    v.push_back({nom_edit(edit_tempo(k)), SorteChamp::tempo, k, 0, offsetof(Parametres, poids_tempo) + k, true});
  for (int k = 0; k < 8; ++k)
    for (int s = 1; s <= 50; ++s)
      v.push_back({nom_edit(premier_edit_table(k) + s - 1), SorteChamp::table, k, s,
                   offsetof(Parametres, tables_pions) + 51 * k + (51 - s), false});
  const size_t listes[2][2] = {{offsetof(Parametres, cases_blanches_v1), offsetof(Parametres, cases_noires_v1)},
                               {offsetof(Parametres, cases_blanches_v2), offsetof(Parametres, cases_noires_v2)}};
  for (int variante = 1; variante <= 2; ++variante)
    for (int couleur = 0; couleur < 2; ++couleur)
      for (int i = 0; i < 7; ++i)
        v.push_back({nom_edit(edit_case(couleur == 0, variante, i)),
                     couleur == 0 ? SorteChamp::cases_blanches : SorteChamp::cases_noires, variante, i,
                     listes[variante - 1][couleur] + i, true});
  return v;
}

}  // namespace

const std::vector<ChampParametre>& champs_parametres() {
  static const std::vector<ChampParametre> champs = construire();
  return champs;
}

std::string texte_champ(const Parametres& p, const ChampParametre& c) {
  const uint8_t octet = reinterpret_cast<const uint8_t*>(&p)[c.decalage];
  return std::to_string(c.signe ? static_cast<int>(static_cast<int8_t>(octet)) : static_cast<int>(octet));
}

uint8_t octet_texte(const std::string& texte) {
  size_t i = 0;
  while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
  bool negatif = false;
  if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
  // Only the low byte is kept, and it depends only on the number modulo 256:
  // the digits are read modulo 256 as well, however many there are.
  unsigned v = 0;
  for (; i < texte.size() && texte[i] >= '0' && texte[i] <= '9'; ++i) v = (v * 10 + static_cast<unsigned>(texte[i] - '0')) & 0xFF;
  return static_cast<uint8_t>(negatif ? (256 - v) & 0xFF : v);
}

void relire_champ(Parametres& p, const ChampParametre& c, const std::string& texte) {
  reinterpret_cast<uint8_t*>(&p)[c.decalage] = octet_texte(texte);
}
