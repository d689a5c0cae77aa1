// The Hub protocol: its parsers, the referee's move generator and rules, and
// the engine mode as a GUI drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "fixtures.h"
#include "protocoles/hub.h"
#include "protocoles/reseau.h"

namespace {

// A quoted value keeps its inner space, a doubled space between fields is skipped, and a bare key
// such as extra is present without a value; the trailing carriage return is dropped, and an empty
// quoted value is present, so valeur gives it rather than the default "x".
TEST(LigneHub, LitCommandesClesEtValeurs) {
  LigneHub l;
  std::string e;
  ASSERT_TRUE(lire_ligne_hub("pos pos=Wbbb moves=\"32-28 18-23\"  extra", l, e)) << e;
  EXPECT_EQ(l.commande, "pos");
  EXPECT_EQ(l.valeur("pos"), "Wbbb");
  EXPECT_EQ(l.valeur("moves"), "32-28 18-23");
  EXPECT_TRUE(l.a("extra"));
  EXPECT_FALSE(l.a("absent"));
  ASSERT_TRUE(lire_ligne_hub("  ", l, e));
  EXPECT_EQ(l.commande, "");
  ASSERT_TRUE(lire_ligne_hub("set-param name=book value=\"\"\r", l, e));
  EXPECT_EQ(l.valeur("value", "x"), "");
  // The writer drops the empty value and prints the key alone.
  EXPECT_EQ(ecrire_ligne_hub(l), "set-param name=book value") << "an empty value reads back the same";
}

TEST(LigneHub, RefuseLesLignesMalFormees) {
  // Cases: an unclosed quote, text right after a closing quote, a key with no name, a control
  // character, a quote inside an unquoted value, and a second equals sign; each must fail and
  // leave a message in e.
  for (const char* t : {"pos moves=\"32-28", "level depth=\"3\"x", "go =think", "bad\x01 line", "pos pos=a\"b", "a=b=c"}) {
    LigneHub l;
    std::string e;
    EXPECT_FALSE(lire_ligne_hub(t, l, e)) << t;
    EXPECT_FALSE(e.empty()) << t;
  }
  // The message sits inside double quotes, so the quotes it carries come out as single quotes.
  EXPECT_EQ(ligne_erreur_hub("bad \"x\"\n"), "error message=\"bad 'x''\"");
}

TEST(PositionHub, AllerRetourEtErreurs) {
  PlateauMatch p;
  std::string e;
  // Side letter, then one letter per square 1 to 50: 20 black men, 10 empty squares, 20 white men,
  // 51 characters in all.
  const std::string depart = std::string("W") + std::string(20, 'b') + std::string(10, 'e') + std::string(20, 'w');
  ASSERT_TRUE(lire_position_hub(depart, p, e)) << e;
  EXPECT_EQ(p, plateau_depart());
  EXPECT_EQ(ecrire_position_hub(p), depart);
  // Rejected: no side letter, an unknown side letter, 52 characters, an unknown square letter, a
  // white man on square 1, a black man on square 50, and a board of 25 white men and nothing else.
  for (const std::string& t : {depart.substr(1), std::string("X") + depart.substr(1), depart + "e", std::string("W") + std::string(49, 'e') + "x",
                               std::string("Ww") + std::string(49, 'e'), std::string("B") + std::string(49, 'e') + "b", std::string("W") + std::string(25, 'w') + std::string(25, 'e')})
    EXPECT_FALSE(lire_position_hub(t, p, e)) << t;
}

TEST(CoupHub, PrisesDansLOrdreQueLOnVeut) {
  // A king that takes 21 and 12 and may land on 8 or 3: the squares say which pieces.
  Position q;
  std::string e;
  ASSERT_TRUE(lire_fen("W:W26:B12,K21,31,32", q, e));
  const PlateauMatch p = plateau_de(q);
  CoupMatch c;
  // The text gives the start, the landing square, then the jumped squares, which may come in any
  // order.
  ASSERT_TRUE(lire_coup_hub("26x8x12x21", p, c, e)) << e;
  EXPECT_EQ(ecrire_coup_hub(c), "26x8x12x21");
  ASSERT_TRUE(lire_coup_hub("26x08", p, c, e)) << e;  // unique without its captures
  // A capture written with a dash is refused.
  EXPECT_FALSE(lire_coup_hub("26-08", p, c, e));
  // Listing only some of the jumped squares, or ending with a dangling x, is refused.
  EXPECT_FALSE(lire_coup_hub("26x8x12", p, c, e));
  EXPECT_FALSE(lire_coup_hub("26x8x12x21x", p, c, e));
  EXPECT_FALSE(lire_coup_hub("31-27", p, c, e));
  // From the start: an empty text, squares outside 1 to 50, a missing target and a doubled dash
  // all fail.
  for (const char* t : {"", "x", "0-5", "51-46", "1-", "100-2", "32--28"}) EXPECT_FALSE(lire_coup_hub(t, plateau_depart(), c, e)) << t;
}

TEST(CoupHub, PartieDUneLignePos) {
  LigneHub l;
  std::string e;
  ASSERT_TRUE(lire_ligne_hub("pos moves=\"32-28 19-23 28x19 14x23\"", l, e));
  PlateauMatch d;
  std::vector<CoupMatch> coups;
  ASSERT_TRUE(lire_partie_hub(l, d, coups, e)) << e;
  EXPECT_EQ(coups.size(), 4u);
  // After 32-28 19-23 the capture 28x19 is compulsory, so the quiet 28-22 is illegal.
  ASSERT_TRUE(lire_ligne_hub("pos moves=\"32-28 19-23 28-22\"", l, e));
  EXPECT_FALSE(lire_partie_hub(l, d, coups, e));
  EXPECT_EQ(coups.size(), 4u) << "kept as it was";
}

// Counts the leaf positions n half-moves deep, copying the board for each move; at n == 1 the list
// size is the count.
long perft_match(const PlateauMatch& p, int n) {
  const std::vector<CoupMatch> l = coups_legaux_match(p);
  if (n == 1) return static_cast<long>(l.size());
  long t = 0;
  for (const CoupMatch& c : l) {
    PlateauMatch q = p;
    jouer_match(q, c);
    t += perft_match(q, n - 1);
  }
  return t;
}

TEST(Arbitre, PerftDuDepart) {
  // Leaf counts for depths 1 to 5 from the starting position.
  const long attendus[] = {9, 81, 658, 4265, 27117};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(perft_match(plateau_depart(), n), attendus[n - 1]) << n;
}

TEST(Arbitre, MemesCoupsQueLeGenerateurDuMoteur) {
  for (const char* fen : {"W:W31-50:B1-20", "W:W26:B12,K21,31,32", "B:W18,K46:BK5,19", "W:WK46:B41,37,28,19,10,23,33",
                          "W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38", "B:WK5,30,37:BK40,13,16",
                          "W:WK1,K50:B7,12,18,23,29,34,39,44"}) {
    std::vector<std::string> moteur = coups_legaux(fen);
    // The engine may list the same string twice, since notation here shows only the two ends and
    // the capture count; std::unique drops adjacent copies, so the comparison with the sorted set
    // below also needs the engine's list in sorted order.
    moteur.erase(std::unique(moteur.begin(), moteur.end()), moteur.end());
    Position q;
    std::string e;
    ASSERT_TRUE(lire_fen(fen, q, e));
    std::set<std::string> arbitre;
    for (const CoupMatch& c : coups_legaux_match(plateau_de(q))) arbitre.insert(notation(Coup{c.de, c.vers, c.nb_prises, {}, 0}));
    EXPECT_EQ(std::vector<std::string>(arbitre.begin(), arbitre.end()), moteur) << fen;
  }
}

// EXPECT, not ASSERT, so a bad FEN still returns a board and the test carries on.
PlateauMatch plateau(const char* fen) {
  Position q;
  std::string e;
  EXPECT_TRUE(lire_fen(fen, q, e)) << fen;
  return plateau_de(q);
}

CoupMatch coup(const PlateauMatch& p, const char* texte) {
  CoupMatch c;
  std::string e;
  EXPECT_TRUE(lire_coup_hub(texte, p, c, e)) << texte << ": " << e;
  return c;
}

// Plays moves in turn, and returns the last state.
Issue jouer_tout(Arbitre& a, const std::vector<const char*>& coups) {
  // With an empty list the current state is returned.
  Issue i = a.issue();
  for (const char* t : coups) i = a.jouer(coup(a.plateau(), t));
  return i;
}

// Plays, from a, moves that capture nothing and reach positions not seen
// before, until the game ends or no such move is left; the half-moves played.
int errer(Arbitre& a, int max) {
  // Positions already reached are skipped, so these games never end by repetition.
  std::set<std::string> vues;
  int n = 0;
  while (a.issue() == Issue::en_cours && n < max) {
    // Best a move after which the other side cannot capture either.
    const CoupMatch* choisi = nullptr;
    bool calme = false;
    for (const CoupMatch& c : coups_legaux_match(a.plateau())) {
      PlateauMatch q = a.plateau();
      jouer_match(q, c);
      if (c.nb_prises || vues.count(ecrire_position_hub(q))) continue;
      const std::vector<CoupMatch> suite = coups_legaux_match(q);
      // Under compulsory capture the first move of a list shows whether any move captures.
      const bool sans_prise = suite.empty() || suite[0].nb_prises == 0;
      if (!choisi || (sans_prise && !calme)) {
        // The loop variable belongs to a list that is gone after the loop, so the chosen move is
        // copied into storage that outlives it; this makes errer not reentrant.
        static CoupMatch garde;
        garde = c;
        choisi = &garde;
        calme = sans_prise;
      }
    }
    // No quiet move leads to a new position: the walk stops with the game still running.
    if (!choisi) break;
    PlateauMatch q = a.plateau();
    jouer_match(q, *choisi);
    vues.insert(ecrire_position_hub(q));
    a.jouer(*choisi);
    ++n;
  }
  return n;
}

TEST(Arbitre, FinsDePartie) {
  Arbitre a;
  // Threefold repetition: two kings that never meet go back and forth.
  a.commencer(plateau("W:WK36:BK15"));
  EXPECT_EQ(jouer_tout(a, {"36-31", "15-20", "31-36", "20-15", "36-31", "15-20", "31-36"}), Issue::en_cours);
  EXPECT_EQ(jouer_tout(a, {"20-15"}), Issue::nulle);
  EXPECT_EQ(a.raison(), "threefold repetition");

  // A side without a move loses; so does one without pieces.
  a.commencer(plateau("B:W28:B23"));
  // Taking the only white man leaves White with no pieces.
  EXPECT_EQ(jouer_tout(a, {"23x32"}), Issue::gain_noir);
  a.commencer(plateau("W:W6:B1"));
  EXPECT_EQ(a.issue(), Issue::gain_noir) << "a white man on 6 blocked by 1";
}

TEST(Arbitre, ReglesDesFinales) {
  struct Cas {
    const char* fen;
    int coups;
    const char* raison;
  };
  // Each count is in half-moves: 10 is five moves each, 32 sixteen, 50 twenty-five.
  for (const Cas& c : {Cas{"W:WK36,K50:BK15", 10, "5-move rule"}, Cas{"W:WK36:BK15", 10, "5-move rule"},
                       Cas{"W:WK36,K50,11:BK15", 32, "16-move rule"},
                       Cas{"W:WK36,K50,K46,K47:BK15,K4,K3,K2", 50, "25 moves of kings without capture"}}) {
    Arbitre a;
    a.commencer(plateau(c.fen));
    EXPECT_EQ(errer(a, 200), c.coups) << c.fen;
    EXPECT_EQ(a.issue(), Issue::nulle) << c.fen;
    EXPECT_EQ(a.raison(), c.raison) << c.fen;
  }
}

// The engine mode as a GUI drives it, through a pipe.
class MoteurHub : public ::testing::Test {
 protected:
  Processus p;
  void SetUp() override {
    std::string e;
    // The engine runs as a child process in hub mode, and its output is read line by line.
    ASSERT_TRUE(p.lancer(std::string(VELUNOR_CLI) + " hub", e)) << e;
  }
  // The next line that starts with debut, within 20 s.
  std::string attendre(const std::string& debut) {
    std::string l;
    // lire_ligne returns 1 for each line read; any other value ends the wait, and lines with
    // another prefix are skipped.
    while (p.lire_ligne(l, 20000) == 1)
      if (l.rfind(debut, 0) == 0) return l;
    return "(nothing)";
  }
};

TEST_F(MoteurHub, PoigneeDeMainPuisUnCoup) {
  p.ecrire("hub");
  EXPECT_EQ(attendre("id").rfind("id name=Velunor", 0), 0u);
  EXPECT_NE(attendre("param name=book").find("type=bool"), std::string::npos);
  EXPECT_EQ(attendre("wait"), "wait");
  p.ecrire("set-param name=book value=false");
  p.ecrire("init");
  EXPECT_EQ(attendre("ready"), "ready");
  p.ecrire("ping");
  EXPECT_EQ(attendre("pong"), "pong");
  p.ecrire("new-game");
  // Index 0 is the side to move, so pos[23] and pos[28] are squares 23 and 28: a black man that
  // must jump the white man and land on 32.
  std::string pos = std::string("B") + std::string(50, 'e');
  pos[23] = 'b';
  pos[28] = 'w';
  p.ecrire(std::string("pos pos=") + pos);
  p.ecrire("level depth=3");
  p.ecrire("go think");
  // The reply gives start, landing square, then the jumped square.
  EXPECT_EQ(attendre("done"), "done move=23x32x28");
  // With no pos key the moves start from the initial position, which is why the reply is checked
  // on a board replayed from plateau_depart.
  p.ecrire("pos moves=\"32-28 18-23\"");
  p.ecrire("go think");
  const std::string done = attendre("done");
  LigneHub l;
  std::string e;
  ASSERT_TRUE(lire_ligne_hub(done, l, e));
  PlateauMatch q = plateau_depart();
  jouer_match(q, coup(q, "32-28"));
  jouer_match(q, coup(q, "18-23"));
  CoupMatch c;
  EXPECT_TRUE(lire_coup_hub(l.valeur("move"), q, c, e)) << done;
  p.ecrire("quit");
  std::string reste;
  // A return of -1 means the output ended, so the engine has exited.
  EXPECT_EQ(p.lire_ligne(reste, 10000), -1) << "quit ends the engine";
}

TEST_F(MoteurHub, ErreursEtArretDUneAnalyse) {
  p.ecrire("init");
  EXPECT_EQ(attendre("ready"), "ready");
  // A bad move is reported as an error line and the engine keeps going.
  p.ecrire("pos moves=\"32-28 99-1\"");
  EXPECT_EQ(attendre("error").rfind("error message=\"pos: ", 0), 0u);
  p.ecrire("level depth=zero");
  EXPECT_EQ(attendre("error"), "error message=\"level: bad depth\"");
  p.ecrire("go \"x");
  EXPECT_EQ(attendre("error").rfind("error message=", 0), 0u);
  // An unknown command produces no reply at all.
  p.ecrire("frobnicate key=value");  // ignored
  p.ecrire("set-param name=book value=false");
  p.ecrire("level infinite");
  p.ecrire("pos");
  p.ecrire("go analyze");
  EXPECT_EQ(attendre("info").rfind("info depth=", 0), 0u);
  p.ecrire("ping");
  // The engine still answers ping while its analysis is running.
  EXPECT_EQ(attendre("pong"), "pong") << "answered during the search";
  p.ecrire("stop");
  EXPECT_EQ(attendre("done").rfind("done move=", 0), 0u);
  p.ecrire("level move-time=0.2");
  p.ecrire("go ponder");
  p.ecrire("ponder-hit");
  EXPECT_EQ(attendre("done").rfind("done move=", 0), 0u) << "a ponder hit turns pondering into a timed search";
  p.arreter(5000);
}

TEST_F(MoteurHub, CeQuiSuitStopAttendLaFinDeLaRecherche) {
  p.ecrire("set-param name=book value=false");
  p.ecrire("init");
  EXPECT_EQ(attendre("ready"), "ready");
  p.ecrire("go analyze");
  EXPECT_EQ(attendre("info").rfind("info depth=", 0), 0u);
  // A GUI's burst: the next position right behind the stop.
  p.ecrire("stop\npos moves=\"32-28 18-23\"\nlevel depth=2\ngo think");
  EXPECT_EQ(attendre("done").rfind("done move=", 0), 0u);
  const std::string done = attendre("done");
  LigneHub l;
  std::string e;
  ASSERT_TRUE(lire_ligne_hub(done, l, e)) << done;
  PlateauMatch q = plateau_depart();
  jouer_match(q, coup(q, "32-28"));
  jouer_match(q, coup(q, "18-23"));
  CoupMatch c;
  EXPECT_TRUE(lire_coup_hub(l.valeur("move"), q, c, e)) << done;
}

TEST_F(MoteurHub, FinDeLEntreeFinitLeMoteur) {
  p.ecrire("init");
  EXPECT_EQ(attendre("ready"), "ready");
  // Ending the engine's input must be enough to make it exit.
  p.arreter(10000);  // closes its input first; it must leave by itself
  EXPECT_FALSE(p.en_marche());
}

}  // namespace
