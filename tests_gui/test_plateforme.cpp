// The platform layer and the data the window reads.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>

#include "board/fichiers.h"
#include "window/etat_fenetre.h"
#include "window/plateforme.h"

TEST(Plateforme, AttenteSansBloquerNiTourner) {
  const int64_t debut = plateforme::tic();
  plateforme::attendre_depuis(debut, 120);
  EXPECT_GE(plateforme::tic() - debut, 120);
  EXPECT_LT(plateforme::tic() - debut, 1000);
  quitter_boucle = 1;  // quitting ends every wait at once
  const int64_t t = plateforme::tic();
  plateforme::attendre_depuis(t, 5000);
  EXPECT_LT(plateforme::tic() - t, 100);
  quitter_boucle = 0;
  // A handler that quits during the wait ends it as soon as it has run.
  bool quitte = false;
  QTimer::singleShot(50, [&] {
    quitter_boucle = 1;
    quitte = true;
  });
  const int64_t u0 = plateforme::tic();
  plateforme::attendre_depuis(u0, 60000);
  EXPECT_TRUE(quitte);
  EXPECT_LT(plateforme::tic() - u0, 30000);
  quitter_boucle = 0;
}

TEST(Plateforme, SonSansPeripheriqueNiFichier) {
  // Offscreen there is usually no audio output: the call returns, whatever happens.
  qunsetenv("VELUNOR_MUET");
  QElapsedTimer t;
  t.start();
  plateforme::jouer_son("son.wav");
  plateforme::jouer_son("absent.wav");
  EXPECT_LT(t.elapsed(), 8000);
  qputenv("VELUNOR_MUET", "1");
}

TEST(Plateforme, DocumentsDAide) {
  EXPECT_TRUE(plateforme::chemin_aide("Grivolat.hlp").endsWith("Grivolat.html"));
  EXPECT_TRUE(plateforme::chemin_aide("Rgrivolat_f.hlp").endsWith("Rgrivolat_f.html"));
  EXPECT_TRUE(plateforme::chemin_aide("Grivolat_zz.hlp").isEmpty());
}

TEST(Donnees, ImagesDuDamier) {
  for (const char* nom : {"1cache.BMP", "1pva.bmp", "1pba.BMP", "1dba.bmp", "1pna.bmp", "1dna.bmp"}) {
    QImage i(QString::fromStdString(chemin_programme(std::string("Images1d/") + nom)));
    ASSERT_FALSE(i.isNull()) << nom;
    EXPECT_EQ(i.size(), QSize(50, 50)) << nom;
  }
  for (const char* nom : {"v48.Bmp", "b48.Bmp", "bd48.Bmp", "n48.Bmp", "nd48.Bmp"}) {
    QImage i(QString::fromStdString(chemin_programme(std::string("Images1d/") + nom)));
    EXPECT_EQ(i.size(), QSize(48, 48)) << nom;
  }
  // A white man is light in its centre, a black man dark, on a dark square.
  const QImage blanc(QString::fromStdString(chemin_programme("Images1d/1pba.BMP")));
  const QImage noir(QString::fromStdString(chemin_programme("Images1d/1pna.bmp")));
  EXPECT_GT(qGray(blanc.pixel(20, 20)), 180);
  EXPECT_LT(qGray(noir.pixel(20, 20)), 90);
}

TEST(Donnees, Sons) {
  for (const char* nom : {"son.wav", "gagne.wav", "Perdu.wav"}) {
    QFile f(QString::fromStdString(chemin_programme(nom)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    const QByteArray d = f.readAll();
    ASSERT_GT(d.size(), 44) << nom;
    EXPECT_EQ(d.left(4), "RIFF");
    EXPECT_EQ(d.mid(8, 8), "WAVEfmt ");
    const double donnees = static_cast<double>(d.size() - 44);
    const double secondes = donnees / 2.0 / 22050;
    EXPECT_GT(secondes, 0.1) << nom;
    EXPECT_LT(secondes, 3.0) << nom;
  }
}
