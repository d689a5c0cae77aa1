// Synthesises the program's sounds into DIR: "son.wav", a short soft bell
// after each move; "gagne.wav", a rising major arpeggio; "Perdu.wav", a falling
// minor one. 16-bit mono PCM at 22 050 Hz.
//   velunor-sons DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Samples per second; every note time in seconds is turned into a sample count with it, and the
// header's sample rate and byte rate come from it.
constexpr int FREQUENCE = 22050;
constexpr double PI = 3.14159265358979323846;

// A note's pitch in hertz, then its start and its length, both in seconds.
struct Note { double hz, debut, duree; };

// A bell-like tone: a few harmonics with an exponential decay and a short attack.
void ajouter(std::vector<double>& s, const Note& n, double volume) {
  // A note of 0.18 s starting at 0.0 covers samples 0 to 3968, since 0.18 × 22050 = 3969.
  const size_t a = static_cast<size_t>(n.debut * FREQUENCE);
  const size_t l = static_cast<size_t>(n.duree * FREQUENCE);
  // The buffer grows with silence to hold the note's end; overlapping notes are summed into it.
  if (s.size() < a + l) s.resize(a + l, 0.0);
  for (size_t i = 0; i < l; ++i) {
    const double t = static_cast<double>(i) / FREQUENCE;
    // An 8 ms rise and a 20 ms fall avoid clicks at the note's edges; between them the decay
    // always reaches exp(-5) by the note's end, whatever its length.
    const double attaque = std::min(1.0, t / 0.008);
    const double fin = std::min(1.0, (n.duree - t) / 0.02);
    const double env = attaque * fin * std::exp(-t * 5.0 / n.duree);
    const double v = std::sin(2 * PI * n.hz * t) + 0.35 * std::sin(4 * PI * n.hz * t) * std::exp(-t * 8) +
                     0.12 * std::sin(6 * PI * n.hz * t) * std::exp(-t * 12);
    // 1.47 is 1 + 0.35 + 0.12, the three harmonics' peak amplitudes, so one note stays within
    // ±volume.
    s[a + i] += volume * env * v / 1.47;
  }
}

void ecrire_wav(const std::filesystem::path& chemin, const std::vector<double>& s) {
  const uint32_t donnees = static_cast<uint32_t>(s.size() * 2);
  std::vector<uint8_t> f;
  auto octets = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto texte = [&](const char* t) { f.insert(f.end(), t, t + 4); };
  texte("RIFF");
  // The RIFF size counts what follows its field: 36 bytes of headers plus the samples.
  octets(36 + donnees, 4);
  texte("WAVE");
  texte("fmt ");
  octets(16, 4);
  octets(1, 2);  // PCM
  octets(1, 2);  // mono
  octets(FREQUENCE, 4);
  octets(FREQUENCE * 2, 4);
  octets(2, 2);
  octets(16, 2);
  texte("data");
  octets(donnees, 4);
  for (double v : s) {
    // Clipping first keeps loud overlapping notes from wrapping around when converted to 16 bits.
    const long e = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767);
    // The value keeps its two's-complement low 16 bits, written little-endian.
    octets(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(e))), 2);
  }
  std::ofstream sortie(chemin, std::ios::binary);
  sortie.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  if (!sortie) {
    std::fprintf(stderr, "cannot write %s\n", chemin.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velunor-sons DIR\n");
    return 2;
  }
  const std::filesystem::path dossier(argv[1]);
  std::filesystem::create_directories(dossier);
  std::vector<double> son, gagne, perdu;
  ajouter(son, {1318.5, 0.0, 0.18}, 0.45);
  ajouter(son, {1975.5, 0.0, 0.12}, 0.15);
  const double montee[] = {523.25, 659.25, 783.99, 1046.5};
  // Four rising notes 0.13 s apart, the last held 0.9 s; two quieter notes join it at 0.39 s to
  // make a chord.
  for (int i = 0; i < 4; ++i) ajouter(gagne, {montee[i], 0.13 * i, i == 3 ? 0.9 : 0.35}, 0.4);
  ajouter(gagne, {659.25, 0.39, 0.9}, 0.2);
  ajouter(gagne, {783.99, 0.39, 0.9}, 0.2);
  const double descente[] = {659.25, 587.33, 523.25, 440.0};
  for (int i = 0; i < 4; ++i) ajouter(perdu, {descente[i], 0.2 * i, i == 3 ? 1.0 : 0.4}, 0.4);
  // A low note under the last falling one, which also starts at 0.6 s.
  ajouter(perdu, {261.63, 0.6, 1.0}, 0.2);
  ecrire_wav(dossier / "son.wav", son);
  ecrire_wav(dossier / "gagne.wav", gagne);
  ecrire_wav(dossier / "Perdu.wav", perdu);
  return 0;
}
