// sembrit-pack: makes the setup of a program folder.
//   sembrit-pack DESCRIPTION SOURCE OUTPUT [--volume-size BYTES] [--engine FILE]
//                [--uninstaller FILE] [--level 0-9]
//   sembrit-pack --extract SETUP_FOLDER DESTINATION
//                extracts every [Files] entry as the installer does (timed)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "installer/Copie.h"
#include "installer/packer/Paquet.h"

namespace {
// Times a full extraction of a setup folder. It reads install.dat, resolves each [Files] entry
// against the destination, and extracts every member from disk.d01 onward or from "setup".
int extraire(const std::string& setup, const std::string& destination) {
  using namespace sembrit;
  const auto debut = std::chrono::steady_clock::now();
  const TInsFile script(setup + "/install.dat");
  TContexteMacros contexte;
  contexte.Destination = destination;
  std::vector<TFichier> fichiers;
  std::string erreur;
  if (!lire_fichiers(script, contexte, fichiers, erreur)) {
    std::fprintf(stderr, "sembrit-pack: bad [Files] line %s\n", erreur.c_str());
    return 1;
  }
  // Whether disk.d01 exists is all that decides between volumes and the archive inside "setup".
  const bool volumes = std::filesystem::exists(setup + "/disk.d01");
  TZipFile archive(setup + (volumes ? "/disk.d01" : "/setup"));
  // Each further volume is named from the current name and its number.
  archive.OnNextVolume = [](int n, std::string& nom) { nom = nom_volume(nom, n); };
  // Member offsets count from 0 in volumes and from DECALAGE_SETUP inside "setup", as the packer
  // wrote them.
  remplir_membres(archive, fichiers, volumes ? 0 : DECALAGE_SETUP);
  uint64_t octets = 0;
  for (size_t i = 0; i < archive.Members.size(); ++i) {
    if (!archive.ExtractMember(i)) {
      std::fprintf(stderr, "sembrit-pack: cannot extract %s\n", fichiers[i].Destination.c_str());
      return 1;
    }
    // Sums the uncompressed sizes for the reported rate.
    octets += archive.Members[i].Size;
  }
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::printf("extracted %zu files, %llu bytes in %.2f s (%.1f MB/s)\nok\n", fichiers.size(),
              static_cast<unsigned long long>(octets), secondes, static_cast<double>(octets) / 1e6 / secondes);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // --extract is recognised only as the first of exactly three arguments.
  if (argc == 4 && std::string(argv[1]) == "--extract") return extraire(argv[2], argv[3]);
  sembrit::OptionsPaquet options;
  // Counts the non-option arguments. The increment inside each test is nonzero, so the test passes
  // and takes the first three in order, while any other argument sets 99 so that the check below
  // fails.
  int positionnels = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool valeur = i + 1 < argc;
    // A value that is not a number gives 0, which means one file.
    if (a == "--volume-size" && valeur) options.taille_volume = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--engine" && valeur) options.moteur = argv[++i];
    else if (a == "--uninstaller" && valeur) options.desinstalleur = argv[++i];
    else if (a == "--level" && valeur) options.niveau = std::atoi(argv[++i]);
    else if (a.rfind("--", 0) != 0 && positionnels == 0 && ++positionnels) options.description = a;
    else if (a.rfind("--", 0) != 0 && positionnels == 1 && ++positionnels) options.source = a;
    else if (a.rfind("--", 0) != 0 && positionnels == 2 && ++positionnels) options.sortie = a;
    else positionnels = 99;
  }
  // The level is checked here because atoi gives 0 for text that is not a number.
  if (positionnels != 3 || options.niveau < 0 || options.niveau > 9) {
    std::fprintf(stderr,
                 "usage: sembrit-pack DESCRIPTION SOURCE OUTPUT [--volume-size BYTES] [--engine FILE]\n"
                 "                    [--uninstaller FILE] [--level 0-9]\n"
                 "       sembrit-pack --extract SETUP_FOLDER DESTINATION\n");
    // Exit status 2 for a usage error, 1 for a failed pack.
    return 2;
  }
  sembrit::BilanPaquet bilan;
  std::string erreur;
  if (!sembrit::empaqueter(options, bilan, erreur)) {
    std::fprintf(stderr, "sembrit-pack: %s\n", erreur.c_str());
    return 1;
  }
  // Millions of bytes, so the rate is in MB/s.
  const double mo = static_cast<double>(bilan.taille_installee) / 1e6;
  // The ratio and the rate fall back to 0 when nothing was installed or no time elapsed.
  std::printf("files %zu\ninstalled %llu bytes\narchive %llu bytes (%.1f %%)\nsetup %llu bytes in %zu volume(s)\n"
              "packed in %.2f s (%.1f MB/s)\n",
              bilan.fichiers, static_cast<unsigned long long>(bilan.taille_installee),
              static_cast<unsigned long long>(bilan.taille_archive),
              bilan.taille_installee ? 100.0 * static_cast<double>(bilan.taille_archive) /
                                           static_cast<double>(bilan.taille_installee)
                                     : 0.0,
              static_cast<unsigned long long>(bilan.taille_setup), bilan.volumes.size(), bilan.secondes,
              bilan.secondes > 0 ? mo / bilan.secondes : 0.0);
  std::printf("ok\n");
  return 0;
}
