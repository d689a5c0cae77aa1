/*
 * Keeps the opening books: sorted vectors of text lines, each a run of half-moves written "de-vers
 * ", one book for white and one for black, loaded from and saved to files. LecteurLigne splits a
 * line into square pairs. consulter_bibliotheque collects the next move of every line that follows
 * the game so far, and verifier_ligne_livre replays a line from the start position to check that
 * each move is legal, then restores the board. A library (.ovv) holds an analysis beside two book
 * files whose names are derived from it.
 */
#include "engine/bibliotheque.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"

// upper_bound keeps the vector sorted and places a new line after any equal ones.
void ajouter_ligne_livre(std::vector<std::string>& livre, const std::string& ligne) {
  livre.insert(std::upper_bound(livre.begin(), livre.end(), ligne), ligne);
}

// Splits on '\n', drops a trailing '\r' and every empty line, then sorts. On a read failure livre
// is left unchanged.
bool charger_livre(const std::string& chemin, std::vector<std::string>& livre) {
  std::string contenu;
  if (!lire_fichier(chemin, contenu)) return false;
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < contenu.size()) {
    size_t fin = contenu.find('\n', debut);
    if (fin == std::string::npos) fin = contenu.size();
    std::string ligne = contenu.substr(debut, fin - debut);
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (!ligne.empty()) lignes.push_back(std::move(ligne));
    debut = fin + 1;
  }
  std::sort(lignes.begin(), lignes.end());
  livre = std::move(lignes);
  return true;
}

bool sauver_livre(const std::string& chemin, const std::vector<std::string>& livre, std::string& erreur) {
  std::string contenu;
  for (const std::string& ligne : livre) contenu += ligne + "\r\n";
  return ecrire_fichier(chemin, contenu, erreur);
}

void charger_livres() {
  if (!charger_livre(chemin_programme("Ouvert_b.ouv"), livre_blancs)) livre_blancs.clear();
  if (!charger_livre(chemin_programme("Ouvert_n.ouv"), livre_noirs)) livre_noirs.clear();
}

std::string ecrire_ligne_livre(const std::vector<std::pair<int, int>>& coups) {
  std::string r;
  char t[16];
  // At most 42 half-moves, each six characters: (32, 28) gives "32-28 " and (9, 14) gives " 9-14
  // "; % 100 keeps every square to two digits.
  for (size_t k = 0; k < coups.size() && k < 42; ++k) {
    std::snprintf(t, sizeof t, "%2d-%2d ", coups[k].first % 100, coups[k].second % 100);
    r += t;
  }
  return r;
}

namespace {

bool separateur(char c) { return c == '-' || c == 'x'; }

int chiffre(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Reads the half-moves of a book line one by one, the way the program always
// has: a square is two characters (a leading blank allowed) or one digit
// directly followed by its separator.
class LecteurLigne {
 public:
  explicit LecteurLigne(const std::string& l) : l_(l) {}
  // " 9-14 " reads de = 9 from two characters (the blank counts as 0), then vers = 14, leaving i_
  // at 6. "9-14 " sees the separator after one digit and takes de = 9 from it alone. A single
  // digit directly followed by a blank, as in "32-8 ", is read as vers = 8.
  bool suivant(int& de, int& vers) {
    if (i_ >= l_.size()) return false;
    debut_ = i_;
    if (i_ + 1 < l_.size() && separateur(l_[i_ + 1])) {
      de = chiffre(l_[i_]);
      i_ += 2;
    } else {
      // On the line's last character only one digit is left to read.
      de = i_ + 1 < l_.size() ? deux_chiffres(i_) : chiffre(l_[i_]);
      i_ += 3;
    }
    if (i_ >= l_.size() || i_ + 1 == l_.size()) {
      vers = 0;  // the line ends inside this square: it never matches
      i_ = l_.size();
    } else if (l_[i_ + 1] == ' ') {
      vers = chiffre(l_[i_]);
      i_ += 2;
    } else {
      vers = deux_chiffres(i_);
      i_ += 3;
    }
    return true;
  }

  // The text of the half-move read last, without its blanks.
  std::string texte() const {
    // Runs from the start of this half-move to the reading position, cut at the end of the line.
    std::string t = l_.substr(debut_, std::min(i_, l_.size()) - debut_);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }

 private:
  int deux_chiffres(size_t i) const { return chiffre(l_[i]) * 10 + chiffre(l_[i + 1]); }
  const std::string& l_;
  size_t i_ = 0, debut_ = 0;
};

// Walks the line while it matches the game, Partie[k] being the move that led to entry k. At k =
// demi_coup + 1 its move is the book's next move and is stored before the comparison, which then
// ends the walk.
void lire_ligne(const std::string& l) {
  LecteurLigne lecteur(l);
  int de, vers;
  for (int k = 1; k <= demi_coup + 1 && lecteur.suivant(de, vers); ++k) {
    CoupsBibliotheque& c = coups_bibliotheque;
    // Only a repeat of the move stored last is skipped; sorting places lines with equal text next
    // to each other. At most 20 moves are kept.
    if (k == demi_coup + 1 && de >= 1 && de <= 50 && vers >= 1 && vers <= 50 &&
        (c.nombre == 0 || c.de[c.nombre - 1] != de || c.vers[c.nombre - 1] != vers) && c.nombre < 20) {
      c.de[c.nombre] = de;
      c.vers[c.nombre] = vers;
      ++c.nombre;
    }
    if (k >= NB_ENTREES_PARTIE || de != Partie[k].de || vers != Partie[k].vers) return;
  }
}

}  // namespace

void consulter_bibliotheque() {
  coups_bibliotheque.nombre = 0;
  // The book of the side to move.
  for (const std::string& ligne : trait == 0 ? livre_blancs : livre_noirs) lire_ligne(ligne);
}

std::vector<std::pair<int, int>> coups_ligne_livre(const std::string& ligne) {
  std::vector<std::pair<int, int>> coups;
  LecteurLigne lecteur(ligne);
  int de, vers;
  while (lecteur.suivant(de, vers)) coups.emplace_back(de, vers);
  return coups;
}

std::string ligne_livre_partie() {
  std::vector<std::pair<int, int>> coups;
  // Stops at demi_coup, at 42 half-moves, or at the first entry without a from square.
  for (int i = 1; i <= demi_coup && i <= 42 && Partie[i].de != 0; ++i) coups.emplace_back(Partie[i].de, Partie[i].vers);
  return ecrire_ligne_livre(coups);
}

bool verifier_ligne_livre(const std::string& ligne, std::string& erreur) {
  if (ligne.find_first_not_of(' ') == std::string::npos) {
    erreur = "Ligne vide";
    return false;
  }
  // position_depart and the replayed moves overwrite Damier and trait, so both are saved here and
  // restored after the loop, whether the line passes or fails.
  uint8_t damier[51], camp = trait;
  std::memcpy(damier, Damier, sizeof damier);
  position_depart();
  trait = 0;
  LecteurLigne lecteur(ligne);
  int de, vers;
  bool bonne = true;
  for (int k = 1; bonne && lecteur.suivant(de, vers); ++k) {
    const int n = lister_coups(trait);
    const Coup* c = nullptr;
    for (int i = 0; i < n && c == nullptr; ++i)
      if (liste(1)[i].de == de && liste(1)[i].vers == vers) c = &liste(1)[i];
    if (c == nullptr) {
      erreur = "Coup ill\xe9gal : " + lecteur.texte() + " (demi-coup " + std::to_string(k) + " de la ligne)";
      bonne = false;
      break;
    }
    // The move is applied by hand: the piece and its captures are cleared, and a man reaching
    // squares 1-5 (white) or 46-50 (black) is promoted by raising its code by one.
    uint8_t piece = Damier[de];
    Damier[de] = VIDE;
    for (int p = 0; p < c->nb_prises; ++p) Damier[c->prises[p]] = VIDE;
    if ((piece == PION_BLANC && vers <= 5) || (piece == PION_NOIR && vers >= 46)) ++piece;
    Damier[vers] = piece;
    trait = static_cast<uint8_t>(1 - trait);
  }
  std::memcpy(Damier, damier, sizeof damier);
  trait = camp;
  // The piece counts are recomputed for the restored board.
  compter_pieces();
  return bonne;
}

// The extension is compared without regard to case: "Lib.OVV" is kept, and "lib" becomes
// "lib.ovv".
std::string nom_bibliotheque(const std::string& nom) {
  const std::string ext = ".ovv";
  if (nom.size() >= ext.size()) {
    std::string fin = nom.substr(nom.size() - ext.size());
    for (char& c : fin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (fin == ext) return nom;
  }
  return nom + ext;
}

std::string livre_bibliotheque(const std::string& ovv, int couleur) {
  // Drops the four-character extension: "lib.ovv" gives "lib_b.ouv" or "lib_n.ouv".
  return ovv.substr(0, ovv.size() - 4) + (couleur == 0 ? "_b.ouv" : "_n.ouv");
}

bool sauver_bibliotheque(const std::string& ovv, const std::vector<std::string>& analyse, int couleur,
                         std::string& erreur) {
  // The other colour's book as its active file holds it.
  std::vector<std::string> autre = couleur == 0 ? livre_noirs : livre_blancs;
  // The other colour's book is reloaded from its active file; if that read fails, the copy from
  // memory is saved instead.
  charger_livre(chemin_programme(couleur == 0 ? "Ouvert_n.ouv" : "Ouvert_b.ouv"), autre);
  const std::vector<std::string>& blancs = couleur == 0 ? livre_blancs : autre;
  const std::vector<std::string>& noirs = couleur == 0 ? autre : livre_noirs;
  // The analysis is written, then the white book, then the black one; the first failure stops the
  // rest, and the files already written stay as they are.
  return sauver_livre(ovv, analyse, erreur) && sauver_livre(livre_bibliotheque(ovv, 0), blancs, erreur) &&
         sauver_livre(livre_bibliotheque(ovv, 1), noirs, erreur);
}

bool sauver_livre_actif(int couleur, std::string& erreur) {
  return couleur == 0 ? sauver_livre(chemin_programme("Ouvert_b.ouv"), livre_blancs, erreur)
                      : sauver_livre(chemin_programme("Ouvert_n.ouv"), livre_noirs, erreur);
}

// Both books are read into temporaries first, so neither book in memory changes unless both reads
// succeed; then both are written to the active files.
bool changer_bibliotheque(const std::string& ovv, std::string& erreur) {
  std::vector<std::string> blancs, noirs;
  for (int couleur = 0; couleur < 2; ++couleur) {
    const std::string nom = livre_bibliotheque(ovv, couleur);
    if (!charger_livre(nom, couleur == 0 ? blancs : noirs)) {
      erreur = "cannot read " + nom;
      return false;
    }
  }
  livre_blancs = std::move(blancs);
  livre_noirs = std::move(noirs);
  return sauver_livre_actif(0, erreur) && sauver_livre_actif(1, erreur);
}
