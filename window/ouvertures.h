// The opening book editors: Form2 for white, Form3 for black. Each shows the
// book of its colour as it is in memory; the main window drives them
// (ouvertures.cpp).
#pragma once
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

class TFormOuvertures : public QWidget {
 public:
  explicit TFormOuvertures(int couleur);  // 0 white, 1 black
  const int couleur;
  std::vector<std::string>& livre() const;   // the book in memory
  std::string fichier_actif() const;         // "Ouvert_b.ouv" or "Ouvert_n.ouv"
  void montrer_livre();                      // the list shows the book

  QGroupBox* Fiche_Ouvertures = nullptr;
  QListWidget* Liste_Ouvertures = nullptr;
  QLineEdit* Nouvelle_Ouverture = nullptr;
  QPushButton *Valide_Ouverture = nullptr, *Effacer = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr,
              *BitBtn3 = nullptr;
};
