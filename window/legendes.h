// The captions of the windows' components, reached by objectName, whatever
// the kind of control that shows them (menu, menu item, button, label, group
// box, tab page, or a panel's own label named "<panel>_legende").
#pragma once
#include <QObject>
#include <QString>
#include <QWidget>

class TForm1;

// The window a caption table names: "Form1" and "Intro" the main window, the
// others the child windows of that name; null when it is not built.
QWidget* forme_legende(TForm1* f, const char* forme);
// The component of that window with that objectName, null when none: a
// component of a child window is not one of the main window's.
QObject* composant_legende(QWidget* forme, const char* nom);
// The caption a component shows; false for an object that has none.
bool lire_legende(QObject* o, QString& texte);
// Shows a caption on a component; false for an object that has none.
bool poser_legende(QObject* o, const QString& texte);
