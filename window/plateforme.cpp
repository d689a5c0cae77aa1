#include "window/plateforme.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <functional>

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

namespace {

// Handles the window's events until `fini` holds, `ms` milliseconds have passed
// or the program quits. The loop sleeps until an event comes: a timer wakes it
// at the end, and a second one every few milliseconds when `fini` looks at
// something that changes without an event. The flags are looked at after each
// batch of events, so that a handler that quits ends the wait at once.
// (QEventLoop::exec would return at once for good once the application has
// been asked to quit, which the tests do many times in one process.)
void attendre_que(int ms, const std::function<bool()>& fini) {
  const int64_t fin = tic() + ms;
  auto termine = [&] { return quitter_boucle || tic() >= fin || (fini && fini()); };
  if (termine()) return;
  QEventLoop boucle;
  QTimer reveil;
  reveil.setTimerType(Qt::PreciseTimer);
  reveil.setSingleShot(true);
  QTimer veille;
  if (fini) veille.start(10);
  while (!termine()) {
    if (!reveil.isActive()) reveil.start(static_cast<int>(std::max<int64_t>(1, fin - tic())));
    boucle.processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

void attendre_depuis(int64_t depuis, int ms) { attendre_que(static_cast<int>(depuis + ms - tic()), {}); }

void jouer_son(const char* nom) {
  if (qEnvironmentVariableIsSet("VELUNOR_MUET")) return;
  const QString chemin = QString::fromStdString(chemin_programme(nom));
  if (!QFileInfo::exists(chemin)) return;
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  QSoundEffect son;
  son.setSource(QUrl::fromLocalFile(chemin));
  // Loading and playing are asynchronous; a sound that never starts or never
  // ends must not hold the game, so every wait has a bound.
  attendre_que(2000, [&] { return son.status() != QSoundEffect::Loading; });
  if (son.status() != QSoundEffect::Ready) return;
  son.play();
  const int64_t lecture = tic();
  attendre_que(5000, [&] { return !son.isPlaying() && tic() - lecture >= 50; });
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

}  // namespace plateforme
