// The flat board: six 50 x 50 bitmaps drawn square by square on the window's
// canvas, square marks, square numbers. The canvas is an image the window
// paints; drawing on it never waits for a paint event.
#pragma once
#include <QImage>
#include <QString>
#include <cstdint>

inline uint8_t numeros_cases;       // square numbers are shown
inline int32_t nb_blancs, nb_noirs; // piece counts left by the last count

constexpr int COTE_TOILE = 520;     // the canvas covers the board and its frame

class Damier2D {
 public:
  Damier2D();
  // Loads the six bitmaps from "Images1d"; on failure names the missing file.
  bool charger_images(QString& manquant);
  bool images_chargees() const { return charge_; }

  QImage& toile() { return toile_; }
  // Top-left corner of square s in the window, with the board turned or not.
  static void coin_case(int s, int& x0, int& y0);

  void dessiner_case(int s, int code);
  void marquer_case(int s, uint32_t couleur_windows);
  // Full redraw from damier_sauve; the frame only once the menus are shown.
  void placer_pions(bool cadre);
  // Redraws squares 1..50 from damier_sauve, with or without their numbers.
  void redessiner_cases();

 private:
  QImage toile_;
  QImage images_[6];  // light square, then piece codes 0..4 on a dark square
  bool charge_ = false;
};

// Colours of the square marks, Windows colour values 0x00BBGGRR.
namespace marque {
constexpr uint32_t PIECE_CHOISIE = 0x0000FF;       // red: the piece the human selected
constexpr uint32_t ETAPE = 0xFF0000;               // blue: landing squares to choose from
constexpr uint32_t ARRIVEE = 0xFF00FF;             // fuchsia: final squares to choose from
constexpr uint32_t ARRIVEE_ORDINATEUR = 0xFFFF00;  // aqua: where the computer's move ended
constexpr uint32_t DEPART_ORDINATEUR = 0xC0C0C0;   // silver: where it started
}  // namespace marque

// A Windows colour value 0x00BBGGRR as a Qt colour.
QColor couleur_windows(uint32_t c);
