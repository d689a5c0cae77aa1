// TParamDlg: the destination folder and the program group.
#pragma once
#include <QDialog>

#include "installer/Installation.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TParamDlg : public QDialog {
 public:
  TParamDlg(sembrit::TDialogueParametres& dialogue, QWidget* parent);

  QLabel *Label1, *Label2;
  QLineEdit *Edit1, *Edit2;
  QPushButton *BtnBrowse, *OKBtn, *CancelBtn;
  QListWidget* ListBox1;

 private:
  void OKBtnClick();
  void BtnBrowseClick();
  // The caller's parameters, written on a successful OK; the object must outlive the dialog.
  sembrit::TDialogueParametres& d_;
};
