// The menus and menu items of the main window, by the names the program gives
// them. Code reaches them through `Item`, which the compiler checks; the names
// stay the objectNames of the menus and actions. A feature adds its items here.
#pragma once
#include <cstdint>

// clang-format off
#define VELUNOR_ITEMS_MENU(X)                                                                                  \
  X(Fichier1) X(Nouveau2) X(Humaincontrehumain1) X(Ordinateurcontreordinateur1) X(Sauver1) X(Ouvrir1)          \
  X(Imprimer1) X(Problmes1) X(Installeruneposition1) X(Crerunfichiertexte1) X(Ouvrirunfichiertexte1)          \
  X(ExporterPDN1) X(Editerlimagefichierbmp1) X(Quitter1)                                                      \
  X(Edition1) X(Reprendrecoups1) X(Avancercoups1) X(Reveniraudbut1) X(Allerlafin1)                             \
  X(Affichage1) X(Damier2D1) X(Damier3D1) X(Damier3D2) X(Damier3D3) X(Damier3D4) X(Damier3D5) X(Damier3D6)     \
  X(Damier3D7) X(Damier3D8) X(Damier3D9) X(Inverserdamier1)                                                    \
  X(Joueurs1) X(Inverserlesjoueurs1)                                                                           \
  X(Match21) X(Effacerunjoueur1) X(Changerlesnoms1)                                                            \
  X(Niveau1) X(Dbutant1) X(Niveau01) X(Niveau02) X(Niveau03) X(Niveau04) X(Niveau05) X(Niveau06) X(Niveau07)   \
  X(Niveau081) X(XSpecial1) X(N150coupsen3mn1) X(N250coupsen5mn1) X(N350coupsen10mn1) X(N450coupsen30mn1)     \
  X(N550coupsen1h1) X(N650coupsen2h1) X(N50coupsen) X(N7longlong1) X(N8Autre1)                                 \
  X(Ouvertures1) X(Bibliothquesactives1)                                                                       \
  X(Changerlesparamtres1) X(Sauverlesparamtres1) X(Chargerdesparamtres1)                                       \
  X(Ouverturespourlesblancs1) X(Ouverturespourlesnoirs1) X(Changerbibliothqueouvertures1)                      \
  X(Analyse2) X(Dbuteruneanalyse1) X(Arrtercettephase1) X(Terminerlanalyse1)                                  \
  X(Apprentissage1) X(Lancerunesession1) X(Arrterlasession1) X(Chargerdesleons1)                              \
  X(Options1) X(Numroterlescase1) X(Pause1) X(Pause2) X(Horlogeszro1) X(Rflexionsurtempsadverse1)              \
  X(Arretrflexionparclicsouris1) X(Indicationdesmouvements1) X(Dcomposerlesprises1) X(Bipchaquecoup1)          \
  X(Bipchaquecoup2) X(Commentaires1) X(Jeuenaveugle1)                                                          \
  X(Tailledestablesdetransposition1) X(N0Mo1) X(N07Mo1) X(N15Mo1) X(N3Mo1) X(N5Mo1) X(N10Mo1) X(N15Mo2) X(N30Mo1) \
  X(MoteurFort1) X(MoteurClassique1) X(Threads1) X(N1Thread1) X(N2Thread1) X(N3Thread1) X(N4Thread1)          \
  X(N5Thread1) X(N6Thread1) X(N7Thread1) X(N8Thread1)                                                          \
  X(Franais1) X(English1) X(Nederlands1) X(Portugues1) X(Espanol1) X(Italiano1)                               \
  X(Aide1) X(Guide1) X(Rgles1) X(Apropos1)
// clang-format on

enum class Item : uint8_t {
#define VELUNOR_ITEM(nom) nom,
  VELUNOR_ITEMS_MENU(VELUNOR_ITEM)
#undef VELUNOR_ITEM
};

#define VELUNOR_ITEM(nom) +1
constexpr int NB_ITEMS = 0 VELUNOR_ITEMS_MENU(VELUNOR_ITEM);
#undef VELUNOR_ITEM

// The objectName of an item.
const char* nom_item(Item i);
// The item of an objectName. An unknown name is a programming error: it stops
// the program with the name, so that a misspelt name never goes unnoticed.
Item item_nomme(const char* nom);

// The view items by theme number: 0 the flat board, 1..8 the 3D themes.
constexpr Item ITEMS_VUES[9] = {Item::Damier2D1, Item::Damier3D1, Item::Damier3D2, Item::Damier3D3, Item::Damier3D4,
                                Item::Damier3D5, Item::Damier3D6, Item::Damier3D7, Item::Damier3D8};

// The transposition-table size items, in the order of TAILLES_TABLE.
constexpr Item ITEMS_TAILLES_TABLE[8] = {Item::N0Mo1, Item::N07Mo1, Item::N15Mo1, Item::N3Mo1,
                                         Item::N5Mo1, Item::N10Mo1, Item::N15Mo2, Item::N30Mo1};

// The thread-count items of "Threads", for 1 to THREADS_MAX threads.
constexpr Item ITEMS_THREADS[8] = {Item::N1Thread1, Item::N2Thread1, Item::N3Thread1, Item::N4Thread1,
                                   Item::N5Thread1, Item::N6Thread1, Item::N7Thread1, Item::N8Thread1};
