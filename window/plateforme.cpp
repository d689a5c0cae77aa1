#include "window/plateforme.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include "board/fichiers.h"
#include "window/etat_fenetre.h"

namespace plateforme {

namespace {
QElapsedTimer& chrono() {
  static QElapsedTimer c = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return c;
}
}  // namespace

int64_t tic() { return chrono().elapsed(); }

void attendre_depuis(int64_t depuis, int ms) {
  while (!quitter_boucle && tic() - depuis < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(2);
  }
}

void jouer_son(const char* nom) {
  if (qEnvironmentVariableIsSet("VELUNOR_MUET")) return;
  const QString chemin = QString::fromStdString(chemin_programme(nom));
  if (!QFileInfo::exists(chemin)) return;
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  QSoundEffect son;
  son.setSource(QUrl::fromLocalFile(chemin));
  // Loading and playing are asynchronous; a sound that never starts or never
  // ends must not hold the game, so every wait has a bound.
  const int64_t debut = tic();
  while (son.status() == QSoundEffect::Loading && tic() - debut < 2000 && !quitter_boucle) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  if (son.status() != QSoundEffect::Ready) return;
  son.play();
  const int64_t lecture = tic();
  while (!quitter_boucle && tic() - lecture < 5000 && (son.isPlaying() || tic() - lecture < 50)) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  son.stop();
}

QString chemin_aide(const QString& nom) {
  const QString base = QFileInfo(nom).completeBaseName();
  const QString candidats[] = {nom, base + ".html", base + ".htm", base + ".pdf", base + ".txt"};
  for (const QString& c : candidats) {
    const QString chemin = QString::fromStdString(chemin_programme(c.toStdString()));
    if (QFileInfo(chemin).isFile()) return chemin;
  }
  return {};
}

bool ouvrir_aide(const QString& nom) {
  const QString chemin = chemin_aide(nom);
  return !chemin.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

}  // namespace plateforme
