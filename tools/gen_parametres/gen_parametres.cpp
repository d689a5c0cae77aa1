// Builds "defaut_dam.par" from its readable source: gen_parametres SOURCE OUTPUT.
// The source lays each table out like the board seen by white; the file
// holds the value of a white man on square s at index 51 - s (the square as
// its owner sees it).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "evaluation/parametres.h"

namespace {

// Prints the message on stderr and ends the process with status 1, so no caller needs an error
// return; every check of the source runs before the output file is opened.
[[noreturn]] void echec(const std::string& message) {
  std::fprintf(stderr, "gen_parametres: %s\n", message.c_str());
  std::exit(1);
}

// Splits the whole source into whitespace-separated words up front, dropping each line from its
// first '#', then hands the words out in order.
class Lecteur {
 public:
  explicit Lecteur(const std::string& texte) {
    std::istringstream in(texte);
    std::string ligne;
    while (std::getline(in, ligne)) {
      ligne = ligne.substr(0, ligne.find('#'));
      std::istringstream mots(ligne);
      std::string m;
      while (mots >> m) mots_.push_back(m);
    }
  }
  bool fini() const { return i_ >= mots_.size(); }
  std::string mot() {
    // Running out of words is fatal, so a keyword missing its numbers stops the build.
    if (fini()) echec("unexpected end of the source");
    return mots_[i_++];
  }
  long nombre(long min, long max) {
    const std::string m = mot();
    char* fin = nullptr;
    errno = 0;
    const long v = std::strtol(m.c_str(), &fin, 10);
    // The whole word must be base-10 digits with no trailing text, must not overflow a long, and
    // must lie in [min, max]; e.g. "12x" fails, and so does "300" for a table value, whose maximum
    // is 255.
    if (m.empty() || *fin != '\0' || errno != 0 || v < min || v > max)
      echec("\"" + m + "\" is not a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
  }

 private:
  std::vector<std::string> mots_;
  size_t i_ = 0;
};

void cases(Lecteur& l, int8_t* destination) {
  // Exactly seven square numbers from 1 to 50.
  for (int i = 0; i < 7; ++i) destination[i] = static_cast<int8_t>(l.nombre(1, 50));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) echec("usage: gen_parametres SOURCE OUTPUT");
  std::ifstream in(argv[1]);
  if (!in) echec(std::string("cannot read ") + argv[1]);
  std::stringstream texte;
  texte << in.rdbuf();

  Parametres p{};
  bool tables_vues[8] = {}, tempo_vus[8] = {}, seuils_vus = false;
  Lecteur l(texte.str());
  while (!l.fini()) {
    const std::string m = l.mot();
    if (m == "seuils") {
      // The number of thresholds read is the size of seuil_phase; each must be from 0 to 40.
      for (int8_t& t : p.seuil_phase) t = static_cast<int8_t>(l.nombre(0, 40));
      seuils_vus = true;
    } else if (m == "tempo") {
      const long k = l.nombre(0, 7);
      // A repeated "tempo k" silently overwrites the earlier weight.
      p.poids_tempo[k] = static_cast<int8_t>(l.nombre(-128, 127));
      tempo_vus[k] = true;
    } else if (m == "table") {
      const long k = l.nombre(0, 7);
      // Source order is square 1 to 50; square 1 lands at index 50 and square 50 at index 1, and
      // index 0 keeps the zero from p{}.
      for (int s = 1; s <= 50; ++s) p.tables_pions[k][51 - s] = static_cast<uint8_t>(l.nombre(0, 255));
      tables_vues[k] = true;
    } else if (m == "blanches_v1") {
      cases(l, p.cases_blanches_v1);
    } else if (m == "noires_v1") {
      cases(l, p.cases_noires_v1);
    } else if (m == "blanches_v2") {
      cases(l, p.cases_blanches_v2);
    } else if (m == "noires_v2") {
      cases(l, p.cases_noires_v2);
    } else {
      echec("unknown keyword \"" + m + "\"");
    }
  }
  // Only thresholds, tables and tempo weights must be present; the four square lists stay zero
  // when absent.
  if (!seuils_vus) echec("no thresholds");
  for (int k = 0; k < 8; ++k)
    if (!tables_vues[k] || !tempo_vus[k]) echec("table or tempo weight " + std::to_string(k) + " missing");

  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f) echec(std::string("cannot write ") + argv[2]);
  // The struct's raw bytes are written as they are, so the file layout is Parametres' in-memory
  // layout.
  const bool ok = std::fwrite(&p, 1, sizeof p, f) == sizeof p;
  if (std::fclose(f) != 0 || !ok) echec(std::string("cannot write ") + argv[2]);
  return 0;
}
