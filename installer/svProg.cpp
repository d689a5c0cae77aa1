/*
 * A dialog-style child window whose title bar has no close button, showing a plain-text line above
 * a 0-100 bar that TForm1 fills.
 */
#include "installer/svProg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TProgForm::TProgForm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName("ProgForm");
  setWindowTitle("Un instant...");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setMinimumWidth(440);
  Label1->setTextFormat(Qt::PlainText);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  auto* pile = new QVBoxLayout(this);
  pile->addWidget(Label1);
  pile->addWidget(ProgressBar1);
}
