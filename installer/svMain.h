// TForm1: the installer's borderless full-screen window, which shows the
// product's title screen and carries the run's dialogs and progress window.
#pragma once
#include <QColor>
#include <QWidget>

#include "installer/Installation.h"

class QLabel;
class TProgForm;

// A colour of the scripts, 0x00BBGGRR.
QColor couleur_script(int32_t valeur);

class TForm1 : public QWidget, public sembrit::TInterfaceRun {
 public:
  TForm1();
  ~TForm1() override;

  void message(const std::string& texte, const std::string& titre, sembrit::Icone icone) override;
  bool question(const std::string& texte, const std::string& titre) override;
  bool ok_annuler(const std::string& texte, const std::string& titre) override;
  void sablier(bool actif) override;
  void montrer_titre(const sembrit::TApplication& application, const std::string& logo) override;
  bool parametres(sembrit::TDialogueParametres& dialogue) override;
  void progression(const std::string& titre) override;
  void libelle(const std::string& texte) override;
  void barre(int pourcentage) override;
  void fermer_progression() override;
  void attendre(int millisecondes) override;

  QLabel *Image1, *Titre1, *Titre2, *Comm1, *Cp, *Comm2;
  TProgForm* ProgForm = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int32_t couleur_ = 0x800000;
  bool degrade_ = true;
  int curseurs_ = 0;
};
