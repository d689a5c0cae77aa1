/*
 * Gives access to the generated caption and message tables and maps the two-state panels to their
 * captions in both directions.
 */
#include "board/langues.h"

namespace langues_tables {
extern const Legende LEGENDES[];
extern const int NB_LEGENDES_TABLE;
extern const char* const MESSAGES[][NB_LANGUES];
}  // namespace langues_tables

std::span<const Legende> legendes() {
  return {langues_tables::LEGENDES, static_cast<size_t>(langues_tables::NB_LEGENDES_TABLE)};
}

const char* texte(Message m, int langue) {
  return langues_tables::MESSAGES[static_cast<int>(m)][langue_valide(langue)];
}

namespace {
// Rows follow the order of PanneauDouble, columns states 0 and 1.
constexpr Message ETATS[3][2] = {{Message::bas_haut_monte, Message::bas_haut_descend},
                                 {Message::couleurjoue_joueur, Message::couleurjoue_ordinateur},
                                 {Message::couleurordi_noir, Message::couleurordi_blanc}};
}  // namespace

const char* texte_etat(PanneauDouble p, int etat, int langue) {
  // Any nonzero etat reads as state 1.
  return texte(ETATS[static_cast<int>(p)][etat ? 1 : 0], langue);
}

int etat_affiche(PanneauDouble p, std::string_view legende) {
  // Exact comparison in all six languages, state 0 first.
  for (int etat = 0; etat < 2; ++etat)
    for (int l = 0; l < NB_LANGUES; ++l)
      if (legende == texte_etat(p, etat, l)) return etat;
  return -1;
}
