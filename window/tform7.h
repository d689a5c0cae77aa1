// The evaluation parameter dialog "Paramètres": a window of its own, shown
// maximised beside the main window, with one edit field for each parameter
// byte at its place on the panel parametre0. Its texts are French in every
// interface language.
#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "evaluation/champs_parametres.h"

class TForm7 : public QWidget {
 public:
  explicit TForm7(QWidget* parent);
  // Every field shows its byte of p.
  void remplir(const Parametres& p);
  // Every field read back into p, leniently, a byte each.
  void relire(Parametres& p) const;
  QLineEdit* champ(const std::string& nom) const;

  QWidget* parametre0 = nullptr;
  QPushButton *parametreOK = nullptr, *parametrecancel = nullptr;

 private:
  std::vector<std::pair<const ChampParametre*, QLineEdit*>> champs_;
};
