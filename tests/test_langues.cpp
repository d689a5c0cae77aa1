/*
 * Checks the six-language caption and message tables, and the program that generates them. The
 * caption table is walked whole for its counts, uniqueness and order, then looked up row by row
 * for exact texts. The three two-state panels are tested both ways: text from state, and state
 * from text. The message lookup is tried with indexes outside the six languages. The last test
 * writes altered copies of the source tables to a temporary folder, runs the generator on them
 * through a shell, and reads its exit status and merged output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "board/langues.h"
#include "cli.h"

namespace {

// Scans the whole table and returns the first row whose two names both match, or null when none
// does; comparing through std::string compares by content rather than by pointer.
const Legende* trouver(const char* forme, const char* composant) {
  for (const Legende& l : legendes())
    if (std::string(l.forme) == forme && std::string(l.composant) == composant) return &l;
  return nullptr;
}

// The four forms hold 148 + 6 + 6 + 4 = 164 rows, which is NB_LEGENDES. The three Intro rows come
// after them, so the table holds 167 entries and NB_LEGENDES counts only the forms.
TEST(Langues, TableHas164EntriesOfTheFormsThenTheCredits) {
  std::map<std::string, int> par_forme;
  std::set<std::string> vus;
  for (const Legende& l : legendes()) {
    ++par_forme[l.forme];
    // The key joins form and component with a dot, so Fiche_Ouvertures may appear in both Form2
    // and Form3; insert reports false only for a pair already seen.
    EXPECT_TRUE(vus.insert(std::string(l.forme) + "." + l.composant).second) << l.composant;
    EXPECT_STRNE(l.textes[0], "") << l.composant;  // French is the design caption
  }
  EXPECT_EQ(par_forme["Form1"] + par_forme["Form2"] + par_forme["Form3"] + par_forme["Form4"], NB_LEGENDES);
  EXPECT_EQ(par_forme["Form1"], 148);
  EXPECT_EQ(par_forme["Form2"], 6);
  EXPECT_EQ(par_forme["Form3"], 6);
  EXPECT_EQ(par_forme["Form4"], 4);
  EXPECT_EQ(par_forme["Intro"], 3);
  EXPECT_EQ(legendes().size(), static_cast<size_t>(NB_LEGENDES + 3));
  // The credits follow the entries of the forms.
  for (size_t i = 0; i < legendes().size(); ++i) EXPECT_EQ(std::string(legendes()[i].forme) == "Intro", i >= static_cast<size_t>(NB_LEGENDES));
}

// The rows whose texts are given to the letter, quirks included.
TEST(Langues, QuotedRowsAreExact) {
  // One expected row. textes follows the table's language order, where index 0 is French, 1
  // English, 2 Dutch, 3 Portuguese, 4 Spanish and 5 Italian, as the rows below show.
  struct Cas {
    const char* forme;
    const char* composant;
    const char* textes[NB_LANGUES];
  };
  // Rows are compared as written, including the empty Dutch text of Label29 and the rows that
  // repeat English or French in other languages.
  const Cas cas[] = {
      {"Form1", "Fichier1", {"Fichier", "File", "Bestand", "Arquivo", "Archivo", "File"}},
      {"Form1", "Nouveau2", {"Nouveau", "New", "Nieuw", "Novo", "Nuevo", "Nuova partita"}},
      {"Form1", "Installeruneposition1", {"Installer une position", "Install a position", "Install a position", "Instalar uma posição", "Editar una posicion", "Definisci una posizione"}},
      {"Form1", "Damier3D9", {"Nature morte à la règle du jeu", "Still life with rules of the game", "Still life with rules of the game", "Still life with rules of the game", "Nature morte à la règle du jeu", "Natura morta alla regola del gioco"}},
      {"Form1", "N150coupsen3mn1", {"1: 50 coups en 3 mn", "1: 50 moves in 3 mn", "1: 50 zetten in 3 min", "1: 50 lances em 3 mn", "1: 50 movimientios en 3 mn", "1: 50 mosse in 3 mn"}},
      {"Form1", "Niveau081", {"8 : Grand Maître International", "8 : International Grand Master", "8 : International Grand Master", "8 : International Grand Master", "8 : Gran Maestro Internacional", "8 : Gran Maestro Internazionale"}},
      {"Form1", "Ouvertures1", {"Paramétrage", "Parameters", "Parameters", "Parâmetros", "Parámetros", "Parametrizzazioni"}},
      {"Form1", "Changerlesparamtres1", {"Modifier les paramètres", "Change parameters", "Verander parameters", "Mudar parâmetros", "Modificar los parámetros", "Modifica i parametri"}},
      {"Form1", "Sauverlesparamtres1", {"Sauver les paramètres", "Save parameters", "Bewaren parameters", "Salvar parâmetros", "Guardar los parámetros", "Salva i parametri"}},
      {"Form1", "Chargerdesparamtres1", {"Charger des paramètres", "Load parameters", "Ophalen parameters", "Carregar parâmetros", "Cargar parámetros", "Cambia i parametri"}},
      {"Form1", "Liste", {"Coups joués", "List of moves", "Zettenlijst", "Lista de lances", "Movimientos jugados", "Mosse giocate"}},
      {"Form1", "Calcul", {"Calcul", "Compute", "Rekenen", "Cálculos", "Cálculos", "Calcolo"}},
      {"Form1", "Label13", {"Grivolat propose le match nul", "Grivolat asks for draw", "Grivolat vraagt om remise", "Grivolat propõe empate", "Grivolat propone el empate", "Grivolat propone la patta"}},
      {"Form1", "Label29", {"Prise", "You", "", "Lei da", "Capturar", "Presa"}},
      {"Form1", "Label30", {"majoritaire", "must take", "Meerslag", "Obrigatório", "maximo", "maggioritaria"}},
      {"Form1", "Label31", {"obligatoire", "max pieces", "verplicht", "maioria", "obligatorio", "obbligatoria"}},
      {"Form1", "Patientez", {"Patientez", "Wait", "Wait", "Aguarde", "Espere", "Pazientate"}},
      {"Form1", "Learn", {"Apprendre ?", "Learn ?", "Learn ?", "Learn ?", "Aprender ?", "Apprendo ?"}},
      {"Form1", "Rgles1", {"Règles", "Rules", "Rules", "Régras", "Reglas", "Regole"}},
      {"Form2", "Fiche_Ouvertures", {"Ouvertures (Blancs)", "Opening (White)", "Opening (Wit)", "Aberturas (Brancas)", "Aperturas (Blancas)", "Aperture (Blanco)"}},
      {"Form3", "Fiche_Ouvertures", {"Ouvertures (Noirs)", "Opening (Blacks)", "Opening (Zwart)", "Aberturas (Pretas)", "Aperturas (Negras)", "Aperture (Nero)"}},
  };
  for (const Cas& c : cas) {
    const Legende* l = trouver(c.forme, c.composant);
    // ASSERT ends the test at the first missing row, since the loop below dereferences l.
    ASSERT_NE(l, nullptr) << c.composant;
    // The message names the component and the language index, so a failure points to a single
    // cell.
    for (int i = 0; i < NB_LANGUES; ++i) EXPECT_STREQ(l->textes[i], c.textes[i]) << c.composant << " " << i;
  }
  // French captions that differ from the old design captions: the table wins.
  EXPECT_STREQ(trouver("Form1", "Damier2D1")->textes[0], "Damier 2D");
  // Only the French column of these five rows is checked; each row must exist, since the result is
  // dereferenced at once.
  EXPECT_STREQ(trouver("Form1", "N650coupsen2h1")->textes[0], "6: 50 coups en 2 h");
  EXPECT_STREQ(trouver("Form1", "XSpecial1")->textes[0], "Spécial");
  EXPECT_STREQ(trouver("Form1", "Apropos1")->textes[0], "A propos");
  EXPECT_STREQ(trouver("Form1", "Button9")->textes[0], "Editer meilleurs coups");
}

TEST(Langues, TwoStatePanelsAreReadInAnyLanguage) {
  // Indexed [panel][state][language]. Row p is cast to PanneauDouble, so the enumerators must
  // follow this row order; the French fallback check below, where state 1 of Couleurordi gives
  // Ordinateur blanc, places Couleurordi at row 2.
  const char* const textes[3][2][NB_LANGUES] = {
      {{"Blancs:Bas->Haut", "White:Down->Up", "Wit:Beneden->Boven", "Br.:Embaixo->Acima", "Br.:Abajo->Arriba", "Bianco:Giù->Su"},
       {"Blancs:Haut->Bas", "White:Up->Down", "Wit:Boven->Beneden", "Br.:Acima->Embaixo", "Bl.:Arriba->Abajo", "Bianco:Su->Giù"}},
      {{"Joueur joue", "Player's turn", "Speler aan zet", "Jogador joga", "Jugador juegue", "Tocca al giocatore"},
       {"Ordinateur joue", "Computer's turn", "Computer aan zet", "Computador joga", "Ordenador juegue", "Tocca al calcolatore"}},
      {{"Ordinateur noir", "Computer black", "Computer zwart", "Computador pretas", "Ordenador negras", "Calcolatore nero"},
       {"Ordinateur blanc", "Computer white", "Computer wit", "Computador brancas", "Ordenador blancas", "Calcolatore bianco"}}};
  // 3 × 2 × 6 = 36 round trips: each text produced for a state must map back to that same state.
  for (int p = 0; p < 3; ++p)
    for (int etat = 0; etat < 2; ++etat)
      for (int l = 0; l < NB_LANGUES; ++l) {
        const auto panneau = static_cast<PanneauDouble>(p);
        EXPECT_STREQ(texte_etat(panneau, etat, l), textes[p][etat][l]);
        // etat_affiche recognises the text in any of the six languages and returns the state, 0 or
        // 1.
        EXPECT_EQ(etat_affiche(panneau, textes[p][etat][l]), etat) << textes[p][etat][l];
      }
  // Anything else is left alone, among them the Italian text that "Inverser damier" writes.
  EXPECT_EQ(etat_affiche(PanneauDouble::Bas_Haut, "Bl.:Bianco:Su->Giù"), -1);
  // An empty string matches no state.
  EXPECT_EQ(etat_affiche(PanneauDouble::Couleurordi, ""), -1);
  // A text belonging to another panel gives -1, so the lookup does not cross panels.
  EXPECT_EQ(etat_affiche(PanneauDouble::Couleurjoue, "Ordinateur noir"), -1);
}

// Valid indexes are 0 to 5. Indexes 6, 255, -1 and 9 all give the French text; an index past the
// end is not clamped to Italian.
TEST(Langues, AnIndexOutsideTheSixLanguagesGivesFrench) {
  EXPECT_STREQ(texte(Message::fin_nul, 0), "Match nul !");
  EXPECT_STREQ(texte(Message::fin_nul, 6), "Match nul !");
  EXPECT_STREQ(texte(Message::fin_nul, 255), "Match nul !");
  EXPECT_STREQ(texte(Message::fin_nul, -1), "Match nul !");
  EXPECT_STREQ(texte_etat(PanneauDouble::Couleurordi, 1, 9), "Ordinateur blanc");
  // English and Dutch share the English window title, while Italian has its own.
  EXPECT_STREQ(texte(Message::titre_fenetre, 1), "Grivolat 3D, the game");
  EXPECT_STREQ(texte(Message::titre_fenetre, 2), "Grivolat 3D, the game");
  EXPECT_STREQ(texte(Message::titre_fenetre, 5), "Grivolat 3D, il gioco");
  EXPECT_STREQ(texte(Message::intro_ecran3, 1), "'Configuration Pannel', 'Video', 'Parameters', 'Screen zone'.");
}

// The generator refuses a table it cannot trust, saying where.
TEST(Langues, GeneratorRejectsBadTables) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps concurrent test runs from writing the same files.
  const fs::path dossier = fs::temp_directory_path() / ("velunor_langues_" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  const fs::path source = fs::path(VELUNOR_SOURCES) / "data/langues";
  // Writes the two tables to l.txt and m.txt and runs the generator with the two inputs and the
  // .cpp and header outputs. It returns the exit status, with standard output and error merged by
  // 2>&1; a status of -1 means popen failed.
  auto lancer = [&](const std::string& legendes_txt, const std::string& messages_txt) {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(dossier / "l.txt", std::ios::binary) << legendes_txt;
    std::ofstream(dossier / "m.txt", std::ios::binary) << messages_txt;
    const std::string commande = std::string(VELUNOR_GEN_LANGUES) + " " + (dossier / "l.txt").string() + " " +
                                 (dossier / "m.txt").string() + " " + (dossier / "t.cpp").string() + " " +
                                 (dossier / "m.h").string() + " 2>&1";
    SortieCli s{-1, ""};
    FILE* p = popen(commande.c_str(), "r");
    char tampon[512];
    while (p && fgets(tampon, sizeof tampon, p)) s.texte += tampon;
    // pclose gives the wait status, and WEXITSTATUS extracts the exit code from it.
    s.statut = p ? WEXITSTATUS(pclose(p)) : -1;
    return s;
  };
  std::ifstream fl(source / "legendes.txt", std::ios::binary), fm(source / "messages.txt", std::ios::binary);
  const std::string vraies((std::istreambuf_iterator<char>(fl)), {}), messages((std::istreambuf_iterator<char>(fm)), {});
  // The shipped tables must pass first; otherwise the failures below would prove nothing.
  EXPECT_EQ(lancer(vraies, messages).statut, 0);

  // Points at the first byte of the first Form1 row that follows a newline; that row runs from
  // there to its own newline.
  const size_t fin_premiere = vraies.find("\nForm1|") + 1;
  // Drops that row with its newline, so 164 rows become 163, the count the error message must
  // name.
  const std::string sans_une = vraies.substr(0, fin_premiere) + vraies.substr(vraies.find('\n', fin_premiere) + 1);
  SortieCli s = lancer(sans_une, messages);
  EXPECT_NE(s.statut, 0);
  EXPECT_NE(s.texte.find("163 entries"), std::string::npos) << s.texte;

  // A row of only four cells (form, component and two texts) must be refused, with its cell count
  // in the message.
  s = lancer(vraies + "Form1|Bouton|un|deux\n", messages);
  EXPECT_NE(s.statut, 0);
  EXPECT_NE(s.texte.find("4 cells"), std::string::npos) << s.texte;

  // A message key whose second cell, the French column, is empty must be refused with a message
  // that names French.
  s = lancer(vraies, messages + "cle||b|c|d|e|f\n");
  EXPECT_NE(s.statut, 0);
  EXPECT_NE(s.texte.find("French"), std::string::npos) << s.texte;
  // Only EXPECT checks come before this line, so the folder is removed even when one of them
  // fails.
  fs::remove_all(dossier);
}

}  // namespace
