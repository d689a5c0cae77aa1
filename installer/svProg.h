// TProgForm: the current step or file, and the progress bar.
#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

class TProgForm : public QWidget {
 public:
  explicit TProgForm(QWidget* parent);
  QLabel* Label1;
  QProgressBar* ProgressBar1;
};
