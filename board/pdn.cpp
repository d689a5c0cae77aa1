/*
 * Reads and writes PDN games by replaying each move through the engine's generator on the shared
 * board. GardePlateau saves that board, the side to move and the ply-1 list when built, and puts
 * them back when destroyed. Each entry point here that generates moves holds one for its whole
 * run. Reading walks tags, comments and variations in Lecteur and matches each move text against
 * the legal moves. Writing replays the moves from the start to number them, spelling out a
 * capture's path only where its ends are ambiguous.
 */
#include "board/pdn.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/generateur.h"
#include "engine/jouer.h"

namespace {

// White to move, white men on 31-50, black men on 1-20, as position_depart lays them.
const char* const FEN_DEPART = "W:W31-50:B1-20";

// Keeps the shared board, the side to move and the list of ply 1 across a
// reading or writing, which borrow the engine's generator.
class GardePlateau {
 public:
  // The ply-1 list is copied whole, all MAX_COUPS entries whatever its count, and only when that
  // list exists.
  GardePlateau() : liste_(MAX_COUPS) {
    std::memcpy(damier_, Damier, sizeof damier_);
    std::memcpy(nb_par_code_, nb_par_code, sizeof nb_par_code_);
    trait_ = trait;
    max_prises_ = max_prises;
    nb_legaux_ = nb_coups_legaux;
    nb_liste_ = nb_coups[1];
    if (listes_coups[1] != nullptr) std::copy(listes_coups[1], listes_coups[1] + MAX_COUPS, liste_.begin());
  }
  ~GardePlateau() {
    std::memcpy(Damier, damier_, sizeof damier_);
    std::memcpy(nb_par_code, nb_par_code_, sizeof nb_par_code_);
    trait = trait_;
    max_prises = max_prises_;
    nb_coups_legaux = nb_legaux_;
    nb_coups[1] = nb_liste_;
    if (listes_coups[1] != nullptr) std::copy(liste_.begin(), liste_.end(), listes_coups[1]);
  }
  GardePlateau(const GardePlateau&) = delete;
  GardePlateau& operator=(const GardePlateau&) = delete;

 private:
  uint8_t damier_[51];
  uint8_t nb_par_code_[5];
  uint8_t trait_, max_prises_;
  uint16_t nb_legaux_, nb_liste_;
  std::vector<Coup> liste_;
};

// Overwrites the shared board and the ply-1 list, so every caller runs under a GardePlateau.
std::vector<Coup> coups_de(const Position& p) {
  poser_position(p);
  const int n = lister_coups(p.camp);
  return {liste(1), liste(1) + n};
}

Position position_depart_pdn() {
  Position p;
  std::string erreur;
  lire_fen(FEN_DEPART, p, erreur);
  return p;
}

bool meme_position(const Position& a, const Position& b) {
  return a.camp == b.camp && std::memcmp(a.cases + 1, b.cases + 1, 50) == 0;
}

// One bit per captured square, and squares run only to 50. Two captures with the same mask remove
// the same pieces, whatever their path.
uint64_t masque_prises(const Coup& c) {
  uint64_t m = 0;
  for (int k = 0; k < c.nb_prises; ++k) m |= uint64_t{1} << c.prises[k];
  return m;
}

// The landing squares of a capture, the last being its final square.
std::vector<int> chemin(const Position& p, const Coup& c) {
  poser_position(p);
  // decomposer_prise reads the board just laid and leaves the landing squares in
  // arrivees[0][1..nb_prises].
  decomposer_prise(c.de, c.prises, c.vers);
  std::vector<int> r;
  for (int k = 1; k <= c.nb_prises; ++k) r.push_back(arrivees[0][k]);
  return r;
}

bool utf8_valide_non_ascii(const std::string& t) {
  bool non_ascii = false;
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    // suite is how many continuation bytes the lead byte announces: 110xxxxx one, 1110xxxx two,
    // 11110xxx three. Any other lead byte fails.
    int suite = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text fails. For an ASCII byte the added 1 keeps the
    // test from firing.
    if (suite < 0 || i + static_cast<size_t>(suite) >= t.size() + (suite == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= suite; ++k)
      if ((static_cast<unsigned char>(t[i + static_cast<size_t>(k)]) >> 6) != 2) return false;
    non_ascii |= suite > 0;
    i += static_cast<size_t>(suite) + 1;
  }
  // True only for valid UTF-8 holding a multi-byte sequence; pure ASCII gives false and its names
  // are not converted.
  return non_ascii;
}

// Both the 2-point and the 1-point spellings map to the 2-point ones, and anything else becomes
// "*".
std::string normaliser_resultat(const std::string& r) {
  if (r == "2-0" || r == "1-0") return "2-0";
  if (r == "0-2" || r == "0-1") return "0-2";
  if (r == "1-1" || r == "1/2-1/2") return "1-1";
  if (r == "0-0") return "0-0";
  return "*";
}

bool est_resultat(const std::string& t) {
  return t == "2-0" || t == "0-2" || t == "1-1" || t == "0-0" || t == "*" || t == "1-0" || t == "0-1" ||
         t == "1/2-1/2";
}

// The squares of a move text ("32-28", "28x17x8"); false when it is not one.
bool lire_cases(const std::string& t, std::vector<int>& cases) {
  // Each square has one or two digits and lies in 1..50, with '-', 'x', 'X' or ':' between:
  // "28x17x8" gives 28, 17, 8. A trailing separator or a third digit refuses the text.
  cases.clear();
  size_t i = 0;
  while (i < t.size()) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    int s = 0, chiffres = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      s = s * 10 + (t[i++] - '0');
      if (++chiffres > 2) return false;
    }
    if (s < 1 || s > 50) return false;
    cases.push_back(s);
    if (i == t.size()) break;
    if (t[i] != '-' && t[i] != 'x' && t[i] != 'X' && t[i] != ':') return false;
    if (++i == t.size()) return false;
  }
  return cases.size() >= 2 && cases.size() <= MAX_PRISES + 1;
}

// Reads one game's text from the tokens; i stands after the game on return.
class Lecteur {
 public:
  explicit Lecteur(const std::string& texte) : t_(texte) {}

  bool fin() {
    sauter_blancs();
    return i_ >= t_.size();
  }

  // Walks tokens until the text ends, a result is read, or a '[' follows moves or a result. That
  // '[' is left for the next call, so each call yields one game.
  JeuPdn jeu() {
    JeuPdn jeu;
    jeu.depart = position_depart_pdn();
    Position courante = jeu.depart;
    bool moves_vus = false, arret = false;
    std::string resultat_lu;
    int demi = 0;
    while (true) {
      sauter_blancs();
      if (i_ >= t_.size()) break;
      const char c = t_[i_];
      if (c == '[') {
        if (moves_vus || !resultat_lu.empty()) break;  // the next game's tags
        lire_etiquette(jeu);
        if (!jeu.erreur.empty()) arret = true;
        // Tags come before any move is played, so resetting after each one only picks up a FEN
        // just read.
        courante = jeu.depart;
        continue;
      }
      if (c == '{') { sauter_jusqua('}'); continue; }
      if (c == ';') { sauter_jusqua('\n'); continue; }
      if (c == '%' && (i_ == 0 || t_[i_ - 1] == '\n')) { sauter_jusqua('\n'); continue; }
      if (c == '(') { sauter_variante(); continue; }
      if (c == ')' || c == '}' || c == ']') { ++i_; continue; }
      std::string mot = lire_mot();
      if (mot.empty()) { ++i_; continue; }
      if (est_resultat(mot)) {
        resultat_lu = mot;
        moves_vus = true;
        break;
      }
      // NAGs such as "$1" and words of dots alone are skipped.
      if (mot[0] == '$' || mot.find_first_not_of('.') == std::string::npos) continue;
      // A move number: "12." or "12..." alone or glued to the move.
      size_t k = 0;
      while (k < mot.size() && std::isdigit(static_cast<unsigned char>(mot[k]))) ++k;
      // Only digits followed by a dot count as a number: "12.32-28" leaves "32-28", and "12..."
      // alone leaves nothing.
      if (k > 0 && k < mot.size() && mot[k] == '.') {
        while (k < mot.size() && mot[k] == '.') ++k;
        mot = mot.substr(k);
        if (mot.empty()) continue;
      }
      while (!mot.empty() && std::strchr("!?+#*", mot.back())) mot.pop_back();
      // Annotation marks are cut off first, so "32-28!" plays as "32-28".
      if (mot.empty()) continue;
      moves_vus = true;
      // After an error the rest of the game is still walked without playing, so the reader stops
      // at this game's end and the next one starts cleanly.
      if (arret) continue;
      ++demi;
      if (!jouer_texte(courante, mot, jeu)) {
        jeu.demi_coup_fautif = demi;
        jeu.coup_fautif = mot;
        jeu.erreur = "half-move " + std::to_string(demi) + " (" + mot + "): " + jeu.erreur;
        arret = true;
      }
    }
    // A Result tag wins over the result token, which counts only when the tag is missing or "*".
    if (!resultat_lu.empty() && jeu.resultat == "*") jeu.resultat = normaliser_resultat(resultat_lu);
    return jeu;
  }

 private:
  const std::string& t_;
  size_t i_ = 0;

  void sauter_blancs() {
    while (i_ < t_.size() && (std::isspace(static_cast<unsigned char>(t_[i_])) || t_[i_] == '\0')) ++i_;
  }
  void sauter_jusqua(char fin) {
    // The search starts after the current character; with no closing character, the rest of the
    // text is skipped.
    const size_t f = t_.find(fin, i_ + 1);
    i_ = f == std::string::npos ? t_.size() : f + 1;
  }
  // Entered at a '(', where the depth becomes 1; it ends past the matching ')'. Comments inside
  // are skipped whole, and the --i_ lets the loop's own step land just past their '}'.
  void sauter_variante() {
    int profondeur = 0;
    for (; i_ < t_.size(); ++i_) {
      if (t_[i_] == '{') {
        sauter_jusqua('}');
        --i_;
      } else if (t_[i_] == '(') {
        ++profondeur;
      } else if (t_[i_] == ')' && --profondeur == 0) {
        ++i_;
        return;
      }
    }
  }
  std::string lire_mot() {
    const size_t debut = i_;
    while (i_ < t_.size() && !std::isspace(static_cast<unsigned char>(t_[i_])) && !std::strchr("{}()[];", t_[i_]) &&
           t_[i_] != '\0')
      ++i_;
    return t_.substr(debut, i_ - debut);
  }
  // The name is letters, digits and '_'. The value ends at its closing quote or the line's end, a
  // backslash keeps the next character, and trailing CRs are dropped.
  void lire_etiquette(JeuPdn& jeu) {
    ++i_;
    sauter_blancs();
    std::string nom;
    while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '_')) nom += t_[i_++];
    sauter_blancs();
    std::string valeur;
    if (i_ < t_.size() && t_[i_] == '"') {
      for (++i_; i_ < t_.size() && t_[i_] != '"' && t_[i_] != '\n'; ++i_) {
        if (t_[i_] == '\\' && i_ + 1 < t_.size()) ++i_;
        valeur += t_[i_];
      }
      while (!valeur.empty() && valeur.back() == '\r') valeur.pop_back();
    }
    const size_t f = t_.find(']', i_);
    const size_t ligne = t_.find('\n', i_);
    // Goes past the ']' unless a line end comes first, so a tag lacking ']' does not swallow the
    // next lines.
    i_ = f == std::string::npos || (ligne != std::string::npos && ligne < f) ? (ligne == std::string::npos ? t_.size() : ligne)
                                                                            : f + 1;
    if (nom.empty()) return;
    jeu.etiquettes.emplace_back(nom, valeur);
    if (nom == "White") jeu.blanc = valeur;
    else if (nom == "Black") jeu.noir = valeur;
    else if (nom == "Result") jeu.resultat = normaliser_resultat(valeur);
    else if (nom == "GameType") {
      // Only the part before the first comma is compared, so "20" followed by further fields
      // passes.
      const std::string type = valeur.substr(0, valeur.find(','));
      if (type != "20") jeu.erreur = "GameType " + valeur + " is not international draughts (20)";
    } else if (nom == "FEN") {
      Position p;
      std::string pourquoi;
      if (!lire_fen(valeur, p, pourquoi)) jeu.erreur = "FEN \"" + valeur + "\": " + pourquoi;
      else if (!position_reglementaire(p, pourquoi)) jeu.erreur = "FEN \"" + valeur + "\": " + pourquoi;
      else jeu.depart = p;
    }
  }
  // Refuses a man on its own promotion row and more than 20 pieces of one side; kings and an empty
  // side pass.
  static bool position_reglementaire(const Position& p, std::string& pourquoi) {
    int blancs = 0, noirs = 0;
    for (int s = 1; s <= 50; ++s) {
      if ((p.cases[s] == PION_BLANC && s <= 5) || (p.cases[s] == PION_NOIR && s >= 46)) {
        pourquoi = "a man stands unpromoted on square " + std::to_string(s);
        return false;
      }
      blancs += est_blanc(p.cases[s]);
      noirs += est_noir(p.cases[s]);
    }
    if (blancs > 20 || noirs > 20) {
      pourquoi = "more than 20 pieces of one side";
      return false;
    }
    return true;
  }
  // Finds the legal move the text names and plays it on p.
  static bool jouer_texte(Position& p, const std::string& mot, JeuPdn& jeu) {
    std::vector<int> cases;
    if (!lire_cases(mot, cases)) {
      jeu.erreur = "not a move";
      return false;
    }
    const std::vector<Coup> legaux = coups_de(p);
    std::vector<Coup> candidats;
    for (const Coup& c : legaux) {
      if (c.de != cases.front() || c.vers != cases.back()) continue;
      if (cases.size() > 2) {
        // The squares written between are landing squares of the capture, in order.
        const std::vector<int> ch = chemin(p, c);
        // Greedy in-order match: each landing square is compared with the next written square
        // still unmatched. For "28x17x8", 17 must be among the landings.
        size_t j = 0;
        for (int s : ch)
          if (j + 1 < cases.size() - 1 && s == cases[j + 1]) ++j;
        if (j != cases.size() - 2) continue;
      }
      // Generator moves taking the same pieces count once, since they give the same position.
      if (std::none_of(candidats.begin(), candidats.end(),
                       [&](const Coup& d) { return masque_prises(d) == masque_prises(c); }))
        candidats.push_back(c);
    }
    if (candidats.empty()) {
      jeu.erreur = "not a legal move";
      return false;
    }
    // Two captures with different pieces but the same ends need more written squares to choose
    // between them.
    if (candidats.size() > 1) {
      jeu.erreur = "ambiguous: several captures go from " + std::to_string(cases.front()) + " to " +
                   std::to_string(cases.back());
      return false;
    }
    jeu.coups.push_back(candidats.front());
    jouer_sur(p, candidats.front());
    return true;
  }
};

// Escapes quotes and backslashes and turns line ends into spaces, so a value stays on its tag
// line.
std::string echapper(const std::string& v) {
  std::string r;
  for (char c : v) {
    if (c == '"' || c == '\\') r += '\\';
    if (c == '\r' || c == '\n') c = ' ';
    r += c;
  }
  return r;
}

}  // namespace

// Applies c as given, without matching it against p's moves. A man ending on its promotion row
// gets the +1 that makes it a king.
void jouer_sur(Position& p, const Coup& c) {
  uint8_t piece = p.cases[c.de];
  p.cases[c.de] = VIDE;
  for (int k = 0; k < c.nb_prises; ++k) p.cases[c.prises[k]] = VIDE;
  if ((piece == PION_BLANC && c.vers <= 5) || (piece == PION_NOIR && c.vers >= 46)) ++piece;
  p.cases[c.vers] = piece;
  p.camp = static_cast<uint8_t>(1 - p.camp);
}

std::vector<Coup> coups_legaux_position(const Position& p) {
  GardePlateau garde;
  return coups_de(p);
}

// Goes through normaliser_resultat, so "1-0" and "1/2-1/2" map too; "0-0" and "*" give 3.
int resultat_pdn(const std::string& texte) {
  const std::string r = normaliser_resultat(texte);
  return r == "2-0" ? 2 : r == "1-1" ? 1 : r == "0-2" ? 0 : 3;
}

const char* texte_resultat(int issue) {
  return issue == 2 ? "2-0" : issue == 1 ? "1-1" : issue == 0 ? "0-2" : "*";
}

bool est_pdn(const std::string& texte) {
  // A UTF-8 byte order mark and leading white space are skipped.
  size_t i = texte.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < texte.size() && std::isspace(static_cast<unsigned char>(texte[i]))) ++i;
  if (i < texte.size() && (texte[i] == '[' || texte[i] == '{')) return true;
  size_t k = i;
  while (k < texte.size() && std::isdigit(static_cast<unsigned char>(texte[k]))) ++k;
  // Otherwise the text needs digits followed directly by a dot, as in "1. 32-28".
  return k > i && k < texte.size() && texte[k] == '.';
}

std::vector<JeuPdn> lire_pdn(const std::string& brut) {
  std::string texte = brut.compare(0, 3, "\xEF\xBB\xBF") == 0 ? brut.substr(3) : brut;
  // Decided once for the whole text, so every game's names are converted or none are.
  const bool utf8 = utf8_valide_non_ascii(texte);
  GardePlateau garde;
  std::vector<JeuPdn> jeux;
  Lecteur lecteur(texte);
  while (!lecteur.fin()) {
    JeuPdn jeu = lecteur.jeu();
    // A stretch with nothing in it, such as a trailing comment, is not kept as a game.
    if (jeu.etiquettes.empty() && jeu.coups.empty() && jeu.erreur.empty() && jeu.resultat == "*") continue;
    if (utf8) {
      jeu.blanc = utf8_vers_cp1252(jeu.blanc);
      jeu.noir = utf8_vers_cp1252(jeu.noir);
      for (auto& etiquette : jeu.etiquettes) etiquette.second = utf8_vers_cp1252(etiquette.second);
    }
    jeux.push_back(std::move(jeu));
  }
  return jeux;
}

std::string ecrire_jeu_pdn(const JeuPdn& jeu) {
  GardePlateau garde;
  const auto valeur = [&](const char* nom, const std::string& defaut) {
    for (const auto& [n, v] : jeu.etiquettes)
      if (n == nom) return v;
    return defaut;
  };
  std::string r;
  // PDN 3.0 is UTF-8; the program's texts are Windows-1252.
  const auto etiquette = [&](const std::string& nom, const std::string& v) {
    r += "[" + nom + " \"" + echapper(cp1252_vers_utf8(v)) + "\"]\r\n";
  };
  etiquette("Event", valeur("Event", "?"));
  etiquette("Site", valeur("Site", "?"));
  etiquette("Date", valeur("Date", "????.??.??"));
  etiquette("Round", valeur("Round", "?"));
  etiquette("White", jeu.blanc.empty() ? "?" : jeu.blanc);
  etiquette("Black", jeu.noir.empty() ? "?" : jeu.noir);
  etiquette("Result", jeu.resultat);
  etiquette("GameType", "20");
  // FEN is written only when the side or a square differs from the standard start.
  if (!meme_position(jeu.depart, position_depart_pdn())) etiquette("FEN", ecrire_fen(jeu.depart));
  for (const auto& [n, v] : jeu.etiquettes) {
    static const char* const ECRITES[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result", "GameType", "FEN"};
    if (std::none_of(std::begin(ECRITES), std::end(ECRITES), [&](const char* e) { return n == e; })) etiquette(n, v);
  }
  r += "\r\n";

  std::string ligne;
  const auto ajouter = [&](const std::string& mot) {
    // A word moves to a new line when it would take the line past 79 characters.
    if (!ligne.empty() && ligne.size() + 1 + mot.size() > 79) {
      r += ligne + "\r\n";
      ligne.clear();
    }
    if (!ligne.empty()) ligne += ' ';
    ligne += mot;
  };
  Position p = jeu.depart;
  // White's half-moves get "n. ", a black first half-move gets "n... ", and other black ones get
  // none; numero grows after each black half-move.
  int numero = 1;
  for (size_t k = 0; k < jeu.coups.size(); ++k) {
    const Coup& c = jeu.coups[k];
    // The move number stays on the line of its move.
    std::string numero_texte = p.camp == 0 ? std::to_string(numero) + ". " : k == 0 ? std::to_string(numero) + "... " : "";
    std::string mot = std::to_string(c.de) + (c.nb_prises ? "x" : "-") + std::to_string(c.vers);
    if (c.nb_prises) {
      const std::vector<Coup> legaux = coups_de(p);
      const bool ambigu = std::any_of(legaux.begin(), legaux.end(), [&](const Coup& d) {
        return d.de == c.de && d.vers == c.vers && masque_prises(d) != masque_prises(c);
      });
      // Another legal capture shares both ends but takes other pieces, so every landing is
      // written, e.g. 28x17x8 rather than 28x8.
      if (ambigu) {
        mot = std::to_string(c.de);
        for (int s : chemin(p, c)) {
          mot += 'x';
          mot += std::to_string(s);
        }
      }
    }
    ajouter(numero_texte + mot);
    if (p.camp == 1) ++numero;
    jouer_sur(p, c);
  }
  ajouter(jeu.resultat);
  r += ligne + "\r\n\r\n";
  return r;
}

bool jeu_depuis_partie(const std::string& blanc, const std::string& noir, int issue, JeuPdn& jeu,
                       std::string& erreur) {
  GardePlateau garde;
  jeu = JeuPdn{};
  jeu.blanc = blanc;
  jeu.noir = noir;
  jeu.resultat = texte_resultat(issue);
  Position p;
  std::memcpy(p.cases, Partie[0].damier, sizeof p.cases);
  p.cases[0] = 0;
  // Each shown half-move flipped the side, so the side at entry 0 is worked back by parity: white
  // to move at demi_coup 3 gives black first.
  p.camp = static_cast<uint8_t>(trait ^ (demi_coup & 1));
  jeu.depart = p;
  for (int k = 1; k <= nb_demi_coups && k < NB_ENTREES_PARTIE; ++k) {
    const EntreePartie& e = Partie[k];
    Position voulue;
    std::memcpy(voulue.cases + 1, e.damier + 1, 50);
    voulue.camp = static_cast<uint8_t>(1 - p.camp);
    bool trouve = false;
    for (const Coup& c : coups_de(p)) {
      // The move must also reproduce the entry's board, which tells apart captures sharing both
      // ends.
      if (c.de != e.de || c.vers != e.vers) continue;
      Position q = p;
      jouer_sur(q, c);
      if (meme_position(q, voulue)) {
        jeu.coups.push_back(c);
        p = q;
        trouve = true;
        break;
      }
    }
    if (!trouve) {
      erreur = "half-move " + std::to_string(k) + " (" + std::to_string(e.de) + "-" + std::to_string(e.vers) +
               ") is not a legal move from the position before";
      return false;
    }
  }
  return true;
}

void charger_jeu_pdn(const JeuPdn& jeu) {
  std::snprintf(nom_blanc, sizeof nom_blanc, "%s", jeu.blanc.c_str());
  std::snprintf(nom_noir, sizeof nom_noir, "%s", jeu.noir.c_str());
  // remplir resets the record and clocks; the start position is then laid on top and recorded
  // again as entry 0.
  remplir();
  poser_position(jeu.depart);
  trait_final = trait;
  case_depart = case_arrivee = 0;
  max_prises = 0;
  enregistrer_demi_coup();
  // Replaying stops at the first move jouer_et_noter refuses, and the moves before it stay
  // recorded.
  for (const Coup& c : jeu.coups)
    if (!jouer_et_noter(c.de, c.vers, c.prises, c.nb_prises)) break;
  resultat = resultat_pdn(jeu.resultat);
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  fenetre().placer_pions();
}
