// The analysis window TForm4 ("Analyse"): the report, the score graph and the
// four buttons. The main window drives it (analyse.cpp).
#pragma once
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

// The game's score half-move by half-move, from white's side, in men, clamped
// to +-5; forced wins sit on the edge; the marked mistakes are red. A click
// on a point names its half-move.
class GrapheAnalyse : public QWidget {
 public:
  struct Point {
    int demi_coup;
    double pions;   // white's view, clamped
    bool decisif;   // a forced win for one side
    bool marque;
  };
  explicit GrapheAnalyse(QWidget* parent);
  void vider();
  // s: the search score (1/200 of a man) for camp, the side to move at n.
  void ajouter(int n, int s, int camp, bool marque);
  const std::vector<Point>& points() const { return points_; }
  // The half-move of the point nearest to x in the widget, -1 when none.
  int demi_coup_en(int x) const;
  // Where a point is drawn.
  QPointF position(const Point& p) const;
  std::function<void(int)> sur_clic;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QRectF zone() const;
  int premier_ = 0, dernier_ = 1;  // the half-moves spanned by the x axis
  std::vector<Point> points_;
};

class TForm4 : public QWidget {
 public:
  TForm4();
  QListWidget* ListBox4 = nullptr;  // the report
  GrapheAnalyse* Graphe = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr;
};
