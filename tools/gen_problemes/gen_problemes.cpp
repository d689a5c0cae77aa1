// Builds the lessons, exercises and problems of "Problemes" from their
// readable source, and refuses to build one whose solution is not sound: every
// move is replayed with the rules, and the engine (with the endgame tables where
// they apply) must find that the first move wins what the text promises.
//   gen_problemes SOURCE OUTPUT_FOLDER PROGRAM_FOLDER
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/fenetre.h"
#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/pdn.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/bibliotheque.h"
#include "engine/finales.h"
#include "engine/generateur.h"
#include "engine/recherche.h"

namespace {

using Bloc = std::map<std::string, std::string>;

struct Source {
  // A vector rather than a map keeps file order and allows repeated block names, which main relies
  // on when a theme must come before the problems using it.
  std::vector<std::pair<std::string, Bloc>> blocs;  // in file order: "[name]" and its keys
};

// Blocks "[name]" of "key: value" lines; a line starting with a space continues the value.
bool lire_source(const std::string& texte, Source& s, std::string& erreur) {
  std::istringstream in(texte);
  std::string ligne, cle;
  int numero = 0;
  while (std::getline(in, ligne)) {
    ++numero;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // A blank or comment line also ends any value being continued.
    if (ligne.empty() || ligne[0] == '#') {
      cle.clear();
      continue;
    }
    if (ligne[0] == '[') {
      const size_t f = ligne.find(']');
      if (f == std::string::npos) {
        erreur = "line " + std::to_string(numero) + ": no ']'";
        return false;
      }
      // The name is the text between '[' and the first ']': "[theme fork]" gives "theme fork".
      s.blocs.emplace_back(ligne.substr(1, f - 1), Bloc{});
      cle.clear();
      continue;
    }
    if (s.blocs.empty()) {
      erreur = "line " + std::to_string(numero) + ": a value before the first [block]";
      return false;
    }
    Bloc& b = s.blocs.back().second;
    // A continuation adds to the last key: "solution: 32-28" then "  19-23" gives "32-28 19-23",
    // while "  |Next" starts a new text line, giving "...\nNext". With no current key, the
    // indented line is parsed as "key: value".
    if (ligne[0] == ' ' && !cle.empty()) {
      size_t d = ligne.find_first_not_of(' ');
      b[cle] += (ligne.size() > d && ligne[d] == '|') ? "\n" : " ";
      b[cle] += ligne.substr(d + ((ligne.size() > d && ligne[d] == '|') ? 1 : 0));
      continue;
    }
    const size_t deux_points = ligne.find(':');
    if (deux_points == std::string::npos) {
      erreur = "line " + std::to_string(numero) + ": expected \"key: value\"";
      return false;
    }
    cle = ligne.substr(0, deux_points);
    const size_t d = ligne.find_first_not_of(' ', deux_points + 1);
    // A repeated key in one block overwrites the earlier value; the value starts at the first
    // non-space after the colon.
    b[cle] = d == std::string::npos ? "" : ligne.substr(d);
  }
  return true;
}

// Pieces of the side camp minus those of the other.
int materiel(const Position& p, int camp) {
  int r = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = p.cases[s];
    // Counts +1 for each piece of camp (0 is white) and -1 for each opposing piece, so 5 white
    // against 3 black gives 2 for camp 0 and -2 for camp 1.
    if (c != VIDE) r += est_blanc(c) == (camp == 0) ? 1 : -1;
  }
  return r;
}

int dames(const Position& p, int camp) {
  int n = 0;
  for (int s = 1; s <= 50; ++s) n += p.cases[s] == (camp == 0 ? DAME_BLANCHE : DAME_NOIRE);
  return n;
}

// The score of the position for its side to move at a fixed depth. A forced
// move is played, since the driver does not search a single legal move.
int score(const Position& p, int profondeur, int reste = 40) {
  const std::vector<Coup> coups = coups_legaux_position(p);
  // No legal move counts as a loss for the side to move.
  if (coups.empty()) return -32000;
  // Chains of forced moves are followed for up to 40 plies, negating the score at each ply; once
  // reste reaches 0 the engine searches even a single move.
  if (coups.size() == 1 && reste > 0) {
    Position q = p;
    jouer_sur(q, coups[0]);
    return -score(q, profondeur, reste - 1);
  }
  // Resets the game history, search memory, books and time so each search starts alike at exactly
  // the given depth.
  poser_position(p);
  demi_coup = 0;
  nb_demi_coups = 0;
  std::memset(Partie, 0, sizeof Partie);
  std::memcpy(Partie[0].damier, Damier, sizeof Partie[0].damier);
  oublier_recherches();
  bibliotheques_actives = 0;
  profondeur_limite = profondeur;
  temps_niveau = temps_niveau_max = 32000;
  arret_recherche = abandon_recherche = 0;
  reflechir(trait);
  return score_recherche;
}

// The endgame verdict for the side to move, when the tables or rules know it.
bool verdict_tables(const Position& p, int& v) {
  poser_position(p);
  int pieces = 0;
  for (int c = 1; c <= 4; ++c) pieces += nb_par_code[c];
  // Counts the pieces on the board through codes 1 to 4; only positions with at most 4 pieces are
  // probed.
  if (pieces >= 5) return false;
  fixer_camp_racine(trait);
  int16_t s = 0;
  // Fails when the probe gives no answer, and the caller then falls back to the engine.
  if (!sonder_finales(1, s)) return false;
  v = s;
  return true;
}

struct Verdict {
  bool bon = true;
  std::string pourquoi;
};

// What the text promises: "gagne" (the game), "pions N" (N pieces more at the
// end of the line), "dame" (a new king), or "pions N, dame" (both).
Verdict verifier(const JeuPdn& jeu, const std::string& but, int prof) {
  // fin is after the whole line and is used for the material and king promises; apres is after the
  // first move only and is used for the engine and table checks.
  const int camp = jeu.depart.camp;
  Position fin = jeu.depart;
  for (const Coup& c : jeu.coups) jouer_sur(fin, c);
  Position apres = jeu.depart;
  jouer_sur(apres, jeu.coups.front());
  const auto echec = [](std::string t) { return Verdict{false, std::move(t)}; };
  if (but == "gagne") {
    int v = 0;
    if (verdict_tables(jeu.depart, v)) {
      // A win needs a score above 30000 for the mover at the start, and below -30000 for the
      // opponent once the first move is played.
      if (v <= 30000) return echec("the endgame tables do not call the start a win");
      // If the tables cannot judge the position after the first move, the start's verdict alone is
      // accepted.
      if (verdict_tables(apres, v) && v >= -30000) return echec("the endgame tables do not call the first move a win");
      return {};
    }
    const int s = score(jeu.depart, prof);
    if (s <= 30000) return echec("the engine finds no win at depth " + std::to_string(prof) + " (" + std::to_string(s) + ")");
    const int r = score(apres, prof);
    if (r >= -30000) return echec("after the first move the engine finds no win (" + std::to_string(-r) + ")");
    return {};
  }
  const bool promet_dame = but.find("dame") != std::string::npos;
  // atoi stops at the first non-digit, so "pions 3, dame" gives n = 3, and "dame" alone gives 0.
  const int n = but.rfind("pions ", 0) == 0 ? std::atoi(but.c_str() + 6) : 0;
  if (!promet_dame && n <= 0) return echec("unknown promise \"" + but + "\" (gagne, pions N, dame, pions N, dame)");
  // The gain is measured from the line's start to its end, from the mover's side.
  const int gain = materiel(fin, camp) - materiel(jeu.depart, camp);
  if (n > 0 && gain < n) return echec("the line wins " + std::to_string(gain) + " pieces, not " + std::to_string(n));
  if (promet_dame && dames(fin, camp) <= dames(jeu.depart, camp)) return echec("the line makes no king");
  // The engine must find the first move worth what is promised: N men, or a man for a king.
  const int seuil = std::max(n, 1) * 200 - 80;
  const int s = score(jeu.depart, prof);
  if (s < seuil) return echec("the engine scores the start " + std::to_string(s) + ", below " + std::to_string(seuil));
  // The score after the first move belongs to the opponent, so it is negated back to the mover's
  // view.
  const int r = -score(apres, prof);
  if (r < seuil) return echec("the engine scores the first move " + std::to_string(r) + ", below " + std::to_string(seuil));
  return {};
}

// Builds the task sentence from the promise: "pions 2, dame" for camp 1 in English gives "Black to
// play and win 2 pieces and make a king."
std::string tache(const std::string& but, int camp, bool anglais) {
  std::string r = anglais ? (camp == 0 ? "White" : "Black") : (camp == 0 ? "Les blancs" : "Les noirs");
  if (but == "gagne") return r + (anglais ? " to play and win." : " jouent et gagnent.");
  const bool dame = but.find("dame") != std::string::npos;
  const int n = but.rfind("pions ", 0) == 0 ? std::atoi(but.c_str() + 6) : 0;
  r += anglais ? " to play" : " jouent";
  if (n > 0) {
    if (anglais) r += " and win " + (n == 1 ? std::string("a piece") : std::to_string(n) + " pieces");
    else r += " et gagnent " + (n == 1 ? std::string("une pièce") : std::to_string(n) + " pièces");
  }
  if (dame) r += anglais ? " and make a king" : " et vont à dame";
  return r + ".";
}

std::string crlf(const std::string& t) {
  std::string r;
  for (char c : t) {
    // Each LF becomes CR LF.
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// The solution as numbered moves on one line, without tags or result.
std::string ligne_solution(const JeuPdn& jeu) {
  // With result "*", the body ends with that marker, which the loop below strips together with the
  // trailing spaces.
  JeuPdn sans = jeu;
  sans.resultat = "*";
  const std::string t = ecrire_jeu_pdn(sans);
  std::string r;
  // Skips the tag section, which ends at the first blank line, and joins the body's lines with
  // spaces.
  for (size_t i = t.find("\r\n\r\n") + 4; i < t.size(); ++i) {
    if (t[i] == '\r') continue;
    r.push_back(t[i] == '\n' ? ' ' : t[i]);
  }
  while (!r.empty() && (r.back() == ' ' || r.back() == '*')) r.pop_back();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_problemes SOURCE OUTPUT_FOLDER PROGRAM_FOLDER\n");
    return 2;
  }
  std::string texte, erreur;
  if (!lire_fichier(argv[1], texte)) {
    std::fprintf(stderr, "gen_problemes: cannot read %s\n", argv[1]);
    return 1;
  }
  Source source;
  if (!lire_source(texte, source, erreur)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], erreur.c_str());
    return 1;
  }
  // Set before the engine is initialised, and output goes to an in-memory window installed for the
  // run.
  repertoire_programme = argv[3];
  FenetreMemoire silencieuse;
  installer_fenetre(&silencieuse);
  initialiser_moteur();
  std::filesystem::create_directories(argv[2]);

  std::map<std::string, Bloc> themes;
  std::map<std::string, int> numeros;
  int faux = 0, ecrits = 0;
  // Blocks are handled in file order, so a "theme NAME" block must come before the problems that
  // name it.
  for (const auto& [nom, b] : source.blocs) {
    if (nom.rfind("theme ", 0) == 0) {
      themes[nom.substr(6)] = b;
      continue;
    }
    const auto valeur = [&](const char* cle) {
      const auto it = b.find(cle);
      return it == b.end() ? std::string() : it->second;
    };
    const auto faute = [&](const std::string& pourquoi) {
      std::fprintf(stderr, "%s: problem %s: %s\n", argv[1], nom.c_str(), pourquoi.c_str());
      ++faux;
    };
    const std::string genre = valeur("genre");
    const auto theme = themes.find(valeur("theme"));
    if (genre != "lecon" && genre != "exercice" && genre != "probleme") { faute("genre is lecon, exercice or probleme"); continue; }
    if (theme == themes.end()) { faute("unknown theme \"" + valeur("theme") + "\""); continue; }
    if (!theme->second.count("titre_fr") || !theme->second.count("titre_en") || !theme->second.count("fr") ||
        !theme->second.count("en")) {
      faute("theme \"" + valeur("theme") + "\" needs titre_fr, titre_en, fr and en");
      continue;
    }
    // Wraps the fen and solution as a one-game PDN text so the PDN reader replays every move by
    // the rules.
    const std::vector<JeuPdn> jeux = lire_pdn("[FEN \"" + valeur("fen") + "\"]\n" + valeur("solution") + " *\n");
    if (jeux.size() != 1 || !jeux[0].erreur.empty() || jeux[0].coups.empty()) {
      faute(jeux.empty() ? "no solution" : jeux[0].erreur.empty() ? "an empty solution" : jeux[0].erreur);
      continue;
    }
    const JeuPdn& jeu = jeux[0];
    // Without a "profondeur" key the search depth is 10.
    const int prof = valeur("profondeur").empty() ? 10 : std::atoi(valeur("profondeur").c_str());
    const Verdict v = verifier(jeu, valeur("but"), prof);
    if (!v.bon) { faute(v.pourquoi); continue; }

    // The game file: the position; a lesson also carries its line, to step through.
    const int numero = ++numeros[genre];
    static const std::map<std::string, std::pair<const char*, const char*>> TITRES = {
        {"lecon", {"Le\xC3\xA7on", "Lesson"}}, {"exercice", {"Exercice", "Exercise"}}, {"probleme", {"Probl\xC3\xA8me", "Problem"}}};
    const auto [titre_fr, titre_en] = TITRES.at(genre);
    const std::string fr = std::string(titre_fr) + " " + std::to_string(numero);
    const std::string en = std::string(titre_en) + " " + std::to_string(numero);
    JeuPdn partie = jeu;
    // Exercises and problems keep only the position; lessons keep the line to step through.
    if (genre != "lecon") partie.coups.clear();
    partie.blanc = utf8_vers_cp1252(fr);
    partie.noir = "Grivolat";  // the computer defends
    charger_jeu_pdn(partie);
    demi_coup = 0;
    // Side to move and ply count are set after loading the game, before it is saved.
    trait = jeu.depart.camp;
    char prefixe[16];
    // Files are named by genre prefix and a two-digit number: the third lesson becomes
    // "1-Lecon03".
    std::snprintf(prefixe, sizeof prefixe, "%d-", genre == "lecon" ? 1 : genre == "exercice" ? 2 : 3);
    char numero_texte[16];
    std::snprintf(numero_texte, sizeof numero_texte, "%02d", numero);
    const std::string base = std::string(argv[2]) + "/" + prefixe +
                             (genre == "lecon" ? "Lecon" : genre == "exercice" ? "Exercice" : "Probleme") + numero_texte;
    const std::string solution = ligne_solution(jeu);
    const std::string texte_fr = fr + " : " + theme->second.at("titre_fr") + "\n\n" + tache(valeur("but"), jeu.depart.camp, false) +
                                 "\n\n" + theme->second.at("fr") + (valeur("fr").empty() ? "" : "\n\n" + valeur("fr")) +
                                 "\n\nSolution : " + solution + "\n";
    const std::string texte_en = en + ": " + theme->second.at("titre_en") + "\n\n" + tache(valeur("but"), jeu.depart.camp, true) +
                                 "\n\n" + theme->second.at("en") + (valeur("en").empty() ? "" : "\n\n" + valeur("en")) +
                                 "\n\nSolution: " + solution + "\n";
    // French then English, converted to cp1252 with CR LF line ends.
    const std::string compagnon = crlf(utf8_vers_cp1252(texte_fr + "\n----------\n\n" + texte_en));
    // A write failure stops the whole run at once, whereas an unsound problem is only counted.
    if (!ecrire_partie(base + ".dam", ReglagesPartie{}, erreur) || !ecrire_fichier(base + ".damt", compagnon, erreur)) {
      std::fprintf(stderr, "gen_problemes: %s\n", erreur.c_str());
      return 1;
    }
    ++ecrits;
  }
  installer_fenetre(nullptr);
  // Sound problems have already been written by now, but any unsound one makes the run fail.
  if (faux > 0) {
    std::fprintf(stderr, "gen_problemes: %d unsound problem(s)\n", faux);
    return 1;
  }
  std::printf("%d problems checked and written\n", ecrits);
  return 0;
}
