// The help window: a document of the program folder in a text browser, with
// its contents, the links between documents, back and forward, and a search
// within the page.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

class FenetreAide : public QDialog {
 public:
  explicit FenetreAide(QWidget* parent);
  // Shows a document from its start, with its captions in a language.
  void montrer(const QString& chemin, int l);
  // Finds the next occurrence of the search field's text, from the top once
  // the last one is passed; false when the page does not hold it.
  bool chercher();
  QTextBrowser* navigateur() const { return navigateur_; }
  QLineEdit* recherche() const { return recherche_; }
 private:
  QTextBrowser* navigateur_;
  QLineEdit* recherche_;
  QPushButton *sommaire_, *precedent_, *suivant_page_, *suivant_;
  QLabel* etiquette_;
  QUrl document_;
  QString absent_;                     // the tip of a search that found nothing
};
