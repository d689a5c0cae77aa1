// DamExchange: the messages, and the engine as a server facing good and bad peers.
#include <gtest/gtest.h>

#include <string>

#include "board/plateau.h"
#include "protocoles/dxp.h"
#include "protocoles/reseau.h"

namespace {

std::string nom32(const std::string& n) { return n + std::string(32 - n.size(), ' '); }

TEST(MessageDxp, AllerRetour) {
  // After the 32-character name come the follower's colour, three digits of minutes, three digits
  // of moves and a final letter; here 'Z', 005, 075 and 'A', which the checks below read back as
  // couleur_suiveur, minutes 5, coups 75 and depart_normal.
  const std::string depart = std::string("R01") + nom32("Initiateur") + "Z005075A";
  // Ending the header with 'B' makes a position follow: one character for the side to move ('Z'
  // gives camp 1), then 50 square characters (20 + 10 + 19 + 1), the last 'W' putting a white king
  // on square 50.
  const std::string avec_position = std::string("R01") + nom32("X") + "W010000BZ" + std::string(20, 'z') + std::string(10, 'e') + std::string(19, 'w') + "W";
  // Each message must survive a read then a write unchanged, so the writer keeps every field the
  // reader accepts.
  for (const std::string& t : {depart, avec_position, std::string("A") + nom32("Suiveur") + "0", std::string("M0012061100"),
                               std::string("M001205250422122320"), std::string("E00"), std::string("E21"), std::string("Chello there"),
                               std::string("B012W"), std::string("K1"), std::string("C")}) {
    MessageDxp m;
    std::string e;
    // ASSERT stops the loop at the first unreadable message and prints it with the parser's
    // reason.
    ASSERT_TRUE(lire_message_dxp(t, m, e)) << t << ": " << e;
    EXPECT_EQ(ecrire_message_dxp(m), t);
  }
  MessageDxp m;
  std::string e;
  ASSERT_TRUE(lire_message_dxp(depart, m, e));
  EXPECT_EQ(m.nom, "Initiateur");
  EXPECT_EQ(m.couleur_suiveur, 'Z');
  EXPECT_EQ(m.minutes, 5);
  EXPECT_EQ(m.coups, 75);
  EXPECT_TRUE(m.depart_normal);
  ASSERT_TRUE(lire_message_dxp(avec_position, m, e));
  EXPECT_EQ(m.plateau.camp, 1);
  EXPECT_EQ(m.plateau.cases[50], DAME_BLANCHE);
  // Move layout traced: "M", four digits, from square 05, to square 25, capture count 04, then two
  // digits per captured square: 22, 12, 23, 20.
  ASSERT_TRUE(lire_message_dxp("M001205250422122320", m, e));
  EXPECT_EQ(m.de, 5);
  EXPECT_EQ(m.vers, 25);
  EXPECT_EQ(m.prises, (std::vector<int>{22, 12, 23, 20}));
}

TEST(MessageDxp, RefuseCeQuiNeVaPas) {
  const std::string r = std::string("R01") + nom32("X") + "W005075A";
  // Sample rejections: "E0" and "E000" have the wrong length, "M0012061101" announces one capture
  // but lists none, "M0012991100" names square 99, "R02" is a version the reader refuses.
  for (const std::string& t : {std::string(), std::string(128, 'C'), std::string("E0"), std::string("E000"), std::string("E40"),
                               std::string("E02"), std::string("M00120611"), std::string("M0012061101"),
                               std::string("M00120611011"), std::string("M0012991100"), std::string("M00x2061100"),
                               std::string("M0012061121") + std::string(42, '1'), std::string("K9"), std::string("B12W"),
                               std::string("B012X"), std::string("X"), std::string("Cabc\x80"), std::string("A") + nom32("S") + "7",
                               r.substr(0, 42), std::string("R02") + r.substr(3), r.substr(0, 35) + "Q" + r.substr(36),
                               r.substr(0, 36) + "0x5075A", r.substr(0, 42) + "C", r.substr(0, 42) + "BW" + std::string(50, 'q')}) {
    MessageDxp m;
    std::string e;
    EXPECT_FALSE(lire_message_dxp(t, m, e)) << t;
    // A refusal must always come with a reason in e.
    EXPECT_FALSE(e.empty()) << t;
  }
}

TEST(MessageDxp, LeCoupDoitEtreLegal) {
  MessageDxp m;
  std::string e;
  CoupMatch c;
  // 32-28 without captures is a legal opening step for white.
  ASSERT_TRUE(lire_message_dxp("M0003322800", m, e)) << e;
  EXPECT_TRUE(coup_dxp(m, plateau_depart(), c, e)) << e;
  // Writing the legal move back with 3 gives exactly the text it was read from.
  EXPECT_EQ(ecrire_message_dxp(message_coup(c, 3)), "M0003322800");
  // 32-22 is well formed but not a legal move from the start, so the check falls to coup_dxp, not
  // the parser.
  ASSERT_TRUE(lire_message_dxp("M0003322200", m, e));
  EXPECT_FALSE(coup_dxp(m, plateau_depart(), c, e));
  ASSERT_TRUE(lire_message_dxp("M000332280117", m, e));
  EXPECT_FALSE(coup_dxp(m, plateau_depart(), c, e)) << "an ordinary move with a capture listed";
}

// The server as a peer sees it: started on a free loopback port.
class ServeurDxp : public ::testing::Test {
 protected:
  Processus serveur;
  int port = 0;
  void demarrer(const std::string& options) {
    std::string e, l;
    // Port 0 lets the system pick a free port; the real one is only known from the server's first
    // output line.
    ASSERT_TRUE(serveur.lancer(std::string(VELUNOR_CLI) + " dxp --port 0 --idle 20 " + options, e)) << e;
    ASSERT_EQ(serveur.lire_ligne(l, 20000), 1);
    const size_t i = l.rfind(':');
    ASSERT_EQ(l.rfind("listening on 127.0.0.1:", 0), 0u) << l;
    port = std::stoi(l.substr(i + 1));
  }
  std::unique_ptr<CanalDxp> connecter_() {
    std::string e;
    const int fd = connecter("127.0.0.1", port, 10000, e);
    EXPECT_GE(fd, 0) << e;
    return std::make_unique<CanalDxp>(fd);
  }
  // Waits for one message and parses it; either failure is reported by EXPECT and m is returned as
  // it stands.
  MessageDxp recevoir(CanalDxp& c) {
    std::string t, e;
    MessageDxp m;
    EXPECT_EQ(c.recevoir(t, 20000, e), 1) << e;
    EXPECT_TRUE(lire_message_dxp(t, m, e)) << t << ": " << e;
    return m;
  }
  // A normal-start request from "Test" with 1 minute and 0 moves; with 'Z' the server follows as
  // the side that moves second, leaving white to the test.
  std::string demande(char couleur_suiveur) { return std::string("R01") + nom32("Test") + couleur_suiveur + "001000A"; }
};

TEST_F(ServeurDxp, JoueUnePartieEnEntier) {
  demarrer("--games 1 --depth 2");
  auto c = connecter_();
  // A chat message before the request must not stop the server from answering it.
  ASSERT_TRUE(c->envoyer("Chello"));
  ASSERT_TRUE(c->envoyer(demande('Z')));
  MessageDxp a = recevoir(*c);
  ASSERT_EQ(a.type, 'A');
  EXPECT_EQ(a.code, 0);
  EXPECT_EQ(a.nom, "Velunor");
  // A local referee tracks the game, producing our moves and checking the server's.
  Arbitre arbitre;
  arbitre.commencer(plateau_depart());
  bool fini = false;
  // 400 plies bounds the test if the game never ends.
  for (int k = 0; k < 400 && !fini; ++k) {
    if (arbitre.issue() != Issue::en_cours) break;
    if (arbitre.plateau().camp == 0) {  // we play white: its first legal move
      const CoupMatch coup = coups_legaux_match(arbitre.plateau()).front();
      ASSERT_TRUE(c->envoyer(ecrire_message_dxp(message_coup(coup, 0))));
      arbitre.jouer(coup);
      // Sent after our fifth-ply move; the refusal comes back as a 'K' with a non-zero code ahead
      // of the server's next move, handled below.
      if (k == 4) {
        ASSERT_TRUE(c->envoyer("B001W"));  // a take-back, refused
      }
      continue;
    }
    MessageDxp m = recevoir(*c);
    if (m.type == 'K') {
      EXPECT_NE(m.code, 0);
      m = recevoir(*c);
    }
    // The server ended the game first; we confirm and stop.
    if (m.type == 'E') {
      fini = true;
      ASSERT_TRUE(c->envoyer("E01"));
      break;
    }
    ASSERT_EQ(m.type, 'M');
    CoupMatch coup;
    std::string e;
    ASSERT_TRUE(coup_dxp(m, arbitre.plateau(), coup, e)) << e;
    arbitre.jouer(coup);
  }
  if (!fini) {
    // The game ended on our side: we end it, the server answers.
    ASSERT_TRUE(c->envoyer("E01"));
    EXPECT_EQ(recevoir(*c).type, 'E');
  }
  std::string l;
  // Server output lines are skipped until the one starting with "games", which reports how many
  // games were played.
  while (serveur.lire_ligne(l, 20000) == 1 && l.rfind("games", 0) != 0) {
  }
  EXPECT_EQ(l, "games 1");
}

TEST_F(ServeurDxp, UnMauvaisPairNeLeFaitPasTomber) {
  demarrer("--games 1 --depth 2");
  {
    auto c = connecter_();
    // A different protocol version gets an 'A' with code 1, and the connection stays open.
    ASSERT_TRUE(c->envoyer(std::string("R02") + demande('W').substr(3)));  // another version: refused, not dropped
    const MessageDxp a = recevoir(*c);
    EXPECT_EQ(a.type, 'A');
    EXPECT_EQ(a.code, 1);
    ASSERT_TRUE(c->envoyer("Zgarbage"));  // closes that connection
    std::string t, e;
    EXPECT_EQ(c->recevoir(t, 20000, e), -1);
  }
  {
    auto c = connecter_();
    ASSERT_TRUE(c->envoyer(std::string(300, 'M')));  // never ends: too long
    std::string t, e;
    // -1 from recevoir means the server closed the connection.
    EXPECT_EQ(c->recevoir(t, 20000, e), -1);
  }
  {
    auto c = connecter_();
    ASSERT_TRUE(c->envoyer(demande('Z')));
    EXPECT_EQ(recevoir(*c).type, 'A');
    // 32-22 is not legal from the start position.
    ASSERT_TRUE(c->envoyer("M0000322200"));  // illegal: the server ends the game
    const MessageDxp e = recevoir(*c);
    EXPECT_EQ(e.type, 'E');
    ASSERT_TRUE(c->envoyer("E00"));
  }
  std::string l;
  // Only the third connection reached a game; "games 1" shows the first two neither counted nor
  // brought the server down.
  while (serveur.lire_ligne(l, 20000) == 1 && l.rfind("games", 0) != 0) {
  }
  EXPECT_EQ(l, "games 1");
}

}  // namespace
