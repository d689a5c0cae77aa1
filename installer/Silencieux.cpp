/*
 * Implements the two silent interfaces. Each message, question and step becomes one flushed line
 * on standard output, and every prompt gets a fixed answer: No or Cancel for the installer, Yes
 * for the uninstaller. The parameter dialog takes the folder and group given at construction.
 */
#include "installer/Silencieux.h"

namespace sembrit {

namespace {
void ligne(const std::string& texte) {
  std::fputs(texte.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushing each line keeps the output current when standard output is a pipe or a file, where it
  // would otherwise be buffered.
  std::fflush(stdout);
}
}  // namespace

void TRunSilencieux::message(const std::string& texte, const std::string& titre, Icone) {
  ligne(titre + ": " + texte);
}

bool TRunSilencieux::question(const std::string& texte, const std::string& titre) {
  ligne(titre + ": " + texte + " -> no");
  return false;
}

bool TRunSilencieux::ok_annuler(const std::string& texte, const std::string& titre) {
  ligne(titre + ": " + texte + " -> cancel");
  return false;
}

void TRunSilencieux::montrer_titre(const TApplication& application, const std::string&) {
  ligne(application.Title);
}

bool TRunSilencieux::parametres(TDialogueParametres& d) {
  // An empty folder keeps the proposed destination, but a given group replaces the proposed one
  // even when it is empty; the result is the dialog's own check of the destination.
  if (!dossier_.empty()) d.Destination = dossier_;
  if (groupe_donne_) d.Groupe = groupe_;
  ligne(d.Titre + ": " + d.Destination + " | " + d.Groupe);
  return d.Valider(d.Destination);
}

void TRunSilencieux::progression(const std::string& titre) { ligne("== " + titre); }

void TRunSilencieux::libelle(const std::string& texte) {
  if (!texte.empty()) ligne(texte);
}

void TDesinstallationSilencieuse::message(const std::string& texte, const std::string& titre, Icone) {
  ligne(titre + ": " + texte);
}

bool TDesinstallationSilencieuse::question(const std::string& texte, const std::string& titre) {
  ligne(titre + ": " + texte + " -> yes");
  return true;
}

void TDesinstallationSilencieuse::etape(const std::string& texte) { ligne(texte); }

}  // namespace sembrit
