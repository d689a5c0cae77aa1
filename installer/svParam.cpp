/*
 * Edits, in place, a TDialogueParametres held by reference. The fields and the group list are
 * filled from it when the dialog is built. OK trims the folder and passes it to d.Valider, which
 * may rewrite it; a refusal shows the rewritten text and keeps the dialog open, and a success
 * stores Destination and Groupe and accepts. Cancel rejects and leaves d as it was. Browse starts
 * from the part of the path that exists and then adds back the missing last level.
 */
#include "installer/svParam.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TParamDlg::TParamDlg(sembrit::TDialogueParametres& d, QWidget* parent) : QDialog(parent), d_(d) {
  setObjectName("ParamDlg");
  setWindowTitle(QString::fromUtf8("Paramètres d'installation"));
  // The built-in title is replaced only when the caller gives a non-empty one.
  if (!d.Titre.empty()) setWindowTitle(QString::fromStdString(d.Titre));
  Label1 = new QLabel(QString::fromStdString(d.LibelleDossier), this);
  Edit1 = new QLineEdit(QString::fromStdString(d.Destination), this);
  BtnBrowse = new QPushButton(QString::fromStdString(d.Parcourir), this);
  Label2 = new QLabel(QString::fromStdString(d.LibelleGroupe), this);
  Edit2 = new QLineEdit(QString::fromStdString(d.Groupe), this);
  ListBox1 = new QListWidget(this);
  OKBtn = new QPushButton(QString::fromStdString(d.Continuer), this);
  CancelBtn = new QPushButton(QString::fromStdString(d.Annuler), this);
  Label1->setObjectName("Label1");
  Edit1->setObjectName("Edit1");
  BtnBrowse->setObjectName("BtnBrowse");
  Label2->setObjectName("Label2");
  Edit2->setObjectName("Edit2");
  ListBox1->setObjectName("ListBox1");
  OKBtn->setObjectName("OKBtn");
  CancelBtn->setObjectName("CancelBtn");
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Edit2);
  for (const std::string& g : d.Groupes) ListBox1->addItem(QString::fromStdString(g));
  OKBtn->setDefault(true);
  Edit1->setMinimumWidth(360);
  ListBox1->setMinimumHeight(140);
  // A fixed folder disables its label, its field and Browse; the group stays editable.
  if (d.DossierFige) {
    Label1->setEnabled(false);
    Edit1->setEnabled(false);
    BtnBrowse->setEnabled(false);
  }

  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0, 1, 2);
  grille->addWidget(Edit1, 1, 0);
  grille->addWidget(BtnBrowse, 1, 1);
  grille->addWidget(Label2, 2, 0, 1, 2);
  grille->addWidget(Edit2, 3, 0, 1, 2);
  grille->addWidget(ListBox1, 4, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  grille->addLayout(boutons, 5, 0, 1, 2);

  // A click on a group copies it into Edit2. The typed group is not limited to the list.
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Edit2->setText(item->text()); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
}

void TParamDlg::OKBtnClick() {
  // Valider receives the string by reference and may replace it. For example, an empty entry came
  // back as "/home/u/Velunor" and was shown in Edit1 again.
  std::string destination = Edit1->text().trimmed().toStdString();
  if (!d_.Valider(destination)) {
    Edit1->setText(QString::fromStdString(destination));
    Edit1->setFocus();
    return;
  }
  d_.Destination = destination;
  // The group is stored as typed, without trimming.
  d_.Groupe = Edit2->text().toStdString();
  accept();
}

void TParamDlg::BtnBrowseClick() {
  // preparer_parcours splits the typed path into an existing start and a missing tail. For
  // example, "/home/u/Dames" with only "/home/u" existing gives a start of "/home/u" and a tail of
  // "/Dames"; choosing "/media/jeux" then gives "/media/jeux/Dames".
  const sembrit::TParcours p = sembrit::preparer_parcours(
      Edit1->text().toStdString(), [](const std::string& c) { return QDir(QString::fromStdString(c)).exists(); });
  // The '&' shortcut markers are removed from the button text before it is used as the chooser's
  // caption.
  const QString choisi = QFileDialog::getExistingDirectory(this, BtnBrowse->text().remove('&'),
                                                           QString::fromStdString(p.Depart));
  // A cancelled chooser returns an empty string and leaves the field unchanged.
  if (!choisi.isEmpty()) Edit1->setText(QString::fromStdString(sembrit::apres_parcours(choisi.toStdString(), p)));
}
