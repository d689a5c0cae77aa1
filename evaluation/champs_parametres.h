// The fields of the parameter dialog ("Paramètres"): which byte of Parametres
// each edit field shows, under which name, and how its text is read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "evaluation/parametres.h"

enum class SorteChamp : uint8_t {
  seuil,          // phase threshold T0..T2
  tempo,          // tempo weight of table k
  table,          // entry of men table k, placed at the square it is seen on
  cases_blanches, // a variant square for white men (variante 1 or 2)
  cases_noires,
};

struct ChampParametre {
  std::string nom;    // objectName of the edit field
  SorteChamp sorte;
  int groupe;         // table k, variant 1 or 2, or 0
  int rang;           // threshold 0..2, square 1..50 of a table field, 0..6 in a square list
  size_t decalage;    // offset of the byte in Parametres
  bool signe;         // shown as a signed byte
};

// Every field of the dialog: the three thresholds, the eight tempo weights, the
// 400 table fields (square 1 of a table shows entry 50: a white man on s is
// valued at 51 - s), and the 28 variant squares.
const std::vector<ChampParametre>& champs_parametres();

// The text a field shows for the parameters p.
std::string texte_champ(const Parametres& p, const ChampParametre& c);
// Reads a field's text back into p: leniently (leading blanks, an optional
// sign, the digits up to the first other character; no digits give 0), then
// the low byte of the number, so 300 stores 44 and -1 stores 255.
void relire_champ(Parametres& p, const ChampParametre& c, const std::string& texte);
// The low byte of the number a text starts with, as relire_champ reads it.
uint8_t octet_texte(const std::string& texte);
