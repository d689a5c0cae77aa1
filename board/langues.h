// The interface languages: the caption tables of the windows and the texts the
// program builds at run time, chosen by `langue` (0 French, 1 English, 2 Dutch,
// 3 Portuguese, 4 Spanish, 5 Italian) with French as the fall-back. The tables
// are built from data/langues/ by gen_langues; the texts are UTF-8.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "board/langues_messages.h"

constexpr int NB_LANGUES = 6;
// The entries of the forms in a caption table (the credit labels come after them).
constexpr int NB_LEGENDES = 164;

// One entry of the caption tables: a component of a form and its caption in
// each language. The form is "Form1", "Form2", "Form3", "Form4", or "Intro"
// for the credit labels of the introduction panel.
struct Legende {
  const char* forme;
  const char* composant;
  const char* textes[NB_LANGUES];
};

// Every entry, in the order a language change applies them.
std::span<const Legende> legendes();

// The language to use for an index: itself within 0..5, French otherwise.
inline int langue_valide(int l) { return l >= 0 && l < NB_LANGUES ? l : 0; }

// A run-time text in a language (French outside 0..5).
const char* texte(Message m, int langue);

// The panels whose caption shows a state, and their two states.
enum class PanneauDouble : uint8_t { Bas_Haut, Couleurjoue, Couleurordi };
// Bas_Haut: 0 white plays upwards, 1 downwards. Couleurjoue: 0 the player to
// move, 1 the computer. Couleurordi: 0 the computer black, 1 white.
const char* texte_etat(PanneauDouble p, int etat, int langue);
// The state a caption shows, read in any of the six languages; -1 when the
// caption is none of them (it is then left alone by a language change).
int etat_affiche(PanneauDouble p, std::string_view legende);
