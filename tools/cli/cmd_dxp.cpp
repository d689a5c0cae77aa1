// dxp: the engine as a DamExchange follower: it listens on a TCP port, accepts
// game requests, plays them and waits for the next. Every message is checked;
// a bad peer ends its game with a line on standard error, never the program.
#include <signal.h>

#include <cstdio>
#include <string>

#include "commandes.h"
#include "protocoles/dxp.h"
#include "protocoles/hub.h"
#include "protocoles/reseau.h"
#include "protocoles/session.h"

namespace {

struct Options {
  // Above 0, profondeur takes priority over it in jouer.
  double temps_coup = 0;   // our own limit a move, 0: from the game's clock
  // Above 0, the search depth for each move; it takes priority over both time limits.
  int profondeur = 0;
  long parties = 0;        // 0: serve until stopped
  int attente = 600;       // seconds to wait for a connection or a message between games
};

void plainte(const std::string& texte) {
  std::fprintf(stderr, "velunor-cli: dxp: %s\n", texte.c_str());
  // Flushed so that each complaint appears as it happens, in order with the flushed lines on
  // standard output.
  std::fflush(stderr);
}

// One follower serves every connection in turn. parties_ counts games across all of them, and each
// 'R' resets the state of a game.
class Suiveur {
 public:
  explicit Suiveur(const Options& o) : o_(o) {}
  long parties() const { return parties_; }

  // Serves one connection until the peer leaves or misbehaves.
  void servir(CanalDxp& canal) {
    // A new connection never starts in the middle of a game.
    en_partie_ = false;
    for (;;) {
      // The games limit is checked only between games, so a game in progress is played to its end.
      if (o_.parties > 0 && parties_ >= o_.parties && !en_partie_) return;
      // While the peer thinks: its whole game's time and a minute more.
      const int delai = en_partie_ ? minutes_ * 60 * 2 + 60 : o_.attente;
      std::string texte, erreur;
      // As handled below: 0 means no message within the delay, a negative value a failure of the
      // connection.
      const int r = canal.recevoir(texte, delai * 1000, erreur);
      if (r == 0) {
        plainte("no message from the peer in " + std::to_string(delai) + " s; connection closed");
        if (en_partie_) finir(canal, false);
        return;
      }
      if (r < 0) {
        if (en_partie_) plainte("game abandoned: " + erreur);
        return;
      }
      MessageDxp m;
      if (!lire_message_dxp(texte, m, erreur)) {
        // An unreadable 'R' whose bytes 1 and 2 are not "01" gets an 'A' with code 1, and the
        // connection stays open.
        if (!en_partie_ && texte.size() >= 3 && texte[0] == 'R' && texte.compare(1, 2, "01") != 0) {
          plainte("game request of another protocol version; refused");
          MessageDxp a;
          a.type = 'A';
          a.nom = "Velunor";
          a.code = 1;
          if (!canal.envoyer(ecrire_message_dxp(a))) return;
          continue;
        }
        plainte("bad message from the peer (" + erreur + "); connection closed");
        if (en_partie_) finir(canal, false);
        return;
      }
      if (!traiter(canal, m)) return;
    }
  }

 private:
  // False when the connection is to be closed.
  bool traiter(CanalDxp& canal, const MessageDxp& m) {
    // Returning true keeps reading from this connection; false makes servir return.
    switch (m.type) {
      case 'R': {
        if (en_partie_) {
          plainte("game request during a game; game ended");
          finir(canal, false);
          return false;
        }
        MessageDxp a;
        a.type = 'A';
        a.nom = "Velunor";
        // A position with no legal move is refused with code 2; no game starts and the connection
        // stays open.
        if (coups_legaux_match(m.plateau).empty()) {
          a.code = 2;  // nothing to play in that position
          return canal.envoyer(ecrire_message_dxp(a));
        }
        depart_ = position_ = m.plateau;
        coups_.clear();
        // 'W' makes us play side 0, anything else side 1, the same numbering as position_.camp.
        couleur_ = m.couleur_suiveur == 'W' ? 0 : 1;
        minutes_ = m.minutes;
        coups_partie_ = m.coups;
        utilise_ = 0;
        joues_ = 0;
        // Opening books are off for the session before the new game starts.
        session_.livres = false;
        session_.nouvelle_partie();
        // The acceptance goes out before en_partie_ is set and before any move, so the peer sees
        // it ahead of our first move.
        if (!canal.envoyer(ecrire_message_dxp(a))) return false;
        en_partie_ = true;
        return position_.camp == couleur_ ? jouer(canal) : true;
      }
      case 'M': {
        // A move with no game running, or on our turn, ends any running game, but the connection
        // stays open.
        if (!en_partie_ || position_.camp == couleur_) {
          plainte("a move out of turn; game ended");
          if (en_partie_) finir(canal, false);
          return true;
        }
        CoupMatch c;
        std::string erreur;
        // coup_dxp matches the peer's move against position_; a move that does not match ends the
        // game.
        if (!coup_dxp(m, position_, c, erreur)) {
          plainte("the peer played an " + erreur + "; game ended");
          finir(canal, false);
          return true;
        }
        jouer_match(position_, c);
        coups_.push_back(c);
        return jouer(canal);
      }
      case 'E':
        if (en_partie_) {
          en_partie_ = false;
          ++parties_;
          std::printf("game %ld ended by the peer after %zu half-moves\n", parties_, coups_.size());
          std::fflush(stdout);
          // The reply is "E0" followed by '1' when the peer asked to stop or our games count is
          // reached; e.g. with --games 3, the third game is answered "E01".
          if (!canal.envoyer(std::string("E0") + (m.arret == 1 || (o_.parties > 0 && parties_ >= o_.parties) ? '1' : '0')))
            return false;
        }
        // The connection is closed when the peer's end message asked to stop.
        return m.arret != 1;
      case 'B':  // take-backs are refused
        // Any take-back request is answered "K1", the refusal.
        return canal.envoyer("K1");
      case 'C':
        return true;
      default:
        plainte(std::string("unexpected message ") + m.type + "; ignored");
        return true;
    }
  }

  // Our move, or the end of the game when we have none.
  bool jouer(CanalDxp& canal) {
    // With no legal move we have lost, so the game is ended from our side.
    if (coups_legaux_match(position_).empty()) {
      // The side to move ends the game: we lost.
      return finir(canal, true);
    }
    FenetreSession f;
    if (o_.profondeur > 0) f.limites.profondeur = o_.profondeur;
    else if (o_.temps_coup > 0) f.limites.secondes = o_.temps_coup;
    else {
      // Our moves left before the time control, at least 1: with 75 moves and 74 played, 1 is
      // left. It is 0 when the peer gave no move count, and it is passed with the seconds left on
      // our clock.
      const int reste = coups_partie_ > 0 ? std::max(coups_partie_ - joues_, 1) : 0;
      f.limites.secondes = budget_coup(minutes_ * 60.0 - utilise_, reste, 0);
    }
    // The session is given the whole game from its first position before each search.
    session_.poser(depart_, coups_);
    const long long t0 = maintenant_ms();
    const ResultatRecherche r = session_.chercher(f);
    // The search's wall time is charged to our clock and reported with the move.
    const double s = static_cast<double>(maintenant_ms() - t0) / 1000.0;
    utilise_ += s;
    ++joues_;
    // A search that finds no move ends the game as lost.
    if (!r.trouve) return finir(canal, true);
    jouer_match(position_, r.coup);
    coups_.push_back(r.coup);
    // The time sent is rounded to the nearest second: 2.6 s is sent as 3.
    return canal.envoyer(ecrire_message_dxp(message_coup(r.coup, static_cast<int>(s + 0.5))));
  }

  // Ends the game from our side and waits for the peer's acknowledgement.
  bool finir(CanalDxp& canal, bool perdu) {
    en_partie_ = false;
    ++parties_;
    std::printf("game %ld ended by us after %zu half-moves\n", parties_, coups_.size());
    std::fflush(stdout);
    const bool fin = o_.parties > 0 && parties_ >= o_.parties;
    if (!canal.envoyer(std::string("E") + (perdu ? '1' : '0') + (fin ? '1' : '0'))) return false;
    for (int k = 0; k < 50; ++k) {
      std::string t, erreur;
      MessageDxp m;
      if (canal.recevoir(t, 10000, erreur) != 1 || !lire_message_dxp(t, m, erreur)) return false;
      // The connection stays open only when we are not finishing the last game and the peer did
      // not ask to stop.
      if (m.type == 'E') return !fin && m.arret != 1;
    }
    // 50 messages without an 'E' close the connection.
    return false;
  }

  Options o_;
  SessionMoteur session_;
  PlateauMatch depart_, position_;
  std::vector<CoupMatch> coups_;
  bool en_partie_ = false;
  // couleur_ is our side; minutes_ and coups_partie_ are the game's time control; joues_ counts
  // our own moves in this game.
  int couleur_ = 0, minutes_ = 0, coups_partie_ = 0, joues_ = 0;
  // Seconds our searches have used in this game.
  double utilise_ = 0;
  long parties_ = 0;
};

int cmd_dxp(const Arguments& arguments) {
  Arguments args = arguments;
  std::string v, hote = "127.0.0.1";
  long port = 27531, prof = 0, attente = 600;
  Options o;
  prendre_valeur(args, "--host", hote);
  if (prendre_valeur(args, "--port", v) && !lire_entier(v, 0, 65535, port)) return erreur_usage("--port takes 0 to 65535");
  if (prendre_valeur(args, "--games", v) && !lire_entier(v, 1, 1000000, o.parties)) return erreur_usage("--games takes a count");
  if (prendre_valeur(args, "--depth", v) && !lire_entier(v, 1, 30, prof)) return erreur_usage("--depth takes 1 to 30");
  if (prendre_valeur(args, "--idle", v) && !lire_entier(v, 1, 86400, attente)) return erreur_usage("--idle takes seconds");
  if (prendre_valeur(args, "--move-time", v) && !lire_nombre_hub(v, 0.001, 3600, o.temps_coup))
    return erreur_usage("--move-time takes seconds");
  if (!args.empty()) return erreur_usage("unexpected argument \"" + args[0] + "\"");
  o.profondeur = static_cast<int>(prof);
  o.attente = static_cast<int>(attente);
  // With SIGPIPE ignored, a peer that closes the connection makes a send fail instead of ending
  // the process.
  signal(SIGPIPE, SIG_IGN);
  std::string erreur;
  int port_reel = 0;
  // Port 0 is accepted; port_reel is the port actually bound, and it is the one printed.
  const int ecoute = ouvrir_ecoute(hote, static_cast<int>(port), port_reel, erreur);
  if (ecoute < 0) return erreur_usage(erreur);
  std::printf("listening on %s:%d\n", hote.c_str(), port_reel);
  std::fflush(stdout);
  Suiveur s(o);
  // Connections are taken one at a time, each served to its end before the next is accepted.
  while (o.parties == 0 || s.parties() < o.parties) {
    // The --idle time also bounds the wait for each new connection; none in that time ends the
    // loop.
    const int fd = accepter(ecoute, o.attente * 1000);
    if (fd < 0) {
      plainte("no connection in " + std::to_string(o.attente) + " s");
      break;
    }
    CanalDxp canal(fd);
    s.servir(canal);
  }
  std::printf("games %ld\n", s.parties());
  return 0;
}

const bool enregistre = enregistrer_commande(
    {"dxp",
     "[--host ADDR] [--port N] [--games N] [--move-time S | --depth N] [--idle S]: the engine as a DamExchange server "
     "(127.0.0.1:27531); last line the games played",
     cmd_dxp});

}  // namespace
