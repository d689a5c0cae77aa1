// The silent mode of the installer and the uninstaller: no window; every
// step and message is a line on standard output; the dialog's answers come
// from the command line, a disk request is refused, the restart question
// answered No, the uninstaller's confirmation Yes.
#pragma once
#include <cstdio>
#include <string>

#include "installer/Desinstallation.h"
#include "installer/Installation.h"

namespace sembrit {

class TRunSilencieux final : public TInterfaceRun {
 public:
  // Empty dir or group: the proposed one.
  TRunSilencieux(std::string dossier, std::string groupe, bool groupe_donne)
      : dossier_(std::move(dossier)), groupe_(std::move(groupe)), groupe_donne_(groupe_donne) {}
  void message(const std::string& texte, const std::string& titre, Icone) override;
  bool question(const std::string& texte, const std::string& titre) override;
  bool ok_annuler(const std::string& texte, const std::string& titre) override;
  void montrer_titre(const TApplication& application, const std::string& logo) override;
  bool parametres(TDialogueParametres& dialogue) override;
  void progression(const std::string& titre) override;
  void libelle(const std::string& texte) override;
  void barre(int) override {}
  void fermer_progression() override {}
  void attendre(int) override {}

 private:
  std::string dossier_, groupe_;
  bool groupe_donne_;
};

class TDesinstallationSilencieuse final : public TInterfaceDesinstallation {
 public:
  void message(const std::string& texte, const std::string& titre, Icone) override;
  bool question(const std::string& texte, const std::string& titre) override;
  void etape(const std::string& texte) override;
};

}  // namespace sembrit
