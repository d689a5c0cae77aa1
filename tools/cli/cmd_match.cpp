// match: games between two engines, each a Hub command line, or between our
// engine and a DamExchange server; adjudicated by the international rules,
// written as PDN, scored with the Elo difference.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/fichiers.h"
#include "commandes.h"
#include "protocoles/adjudication.h"
#include "protocoles/dxp.h"
#include "protocoles/hub.h"
#include "protocoles/match.h"
#include "protocoles/reseau.h"
#include "protocoles/session.h"

namespace {

// How much time each side has.
struct Cadence {
  double temps_coup = 0;  // seconds a move
  int profondeur = 0;     // fixed depth
  double temps = 0;       // seconds for the game (or for `coups` moves)
  double increment = 0;
  int coups = 0;          // moves to the time control, 0: the whole game
  bool pendule = false;   // the referee keeps each side's clock
  bool periodes = false;  // the clock gets `temps` again every `coups` moves
};

// adjugee is no fault: the peer stopped the game at the agreed move count,
// and the position is adjudicated.
enum class Faute { aucune, illegal, plantage, temps, refus, adjugee };

// aucune and adjugee both give an empty text.
const char* texte_faute(Faute f) {
  switch (f) {
    case Faute::illegal: return "illegal move";
    case Faute::plantage: return "crash";
    case Faute::temps: return "time";
    case Faute::refus: return "refused the game";
    default: return "";
  }
}

// A move request: the pointers are borrowed from jouer_partie for a single call. reste and
// coups_joues belong to the side to move.
struct Demande {
  const Arbitre* arbitre;
  const Cadence* cadence;
  double reste = 0;   // seconds left on its clock (clock cadence)
  int coups_joues = 0;
};

// Per game, commencer is called on both players first. Each jouer then asks for one move,
// coup_adverse tells the other side about it, and terminer ends the game for both. The last two do
// nothing unless overridden.
class Joueur {
 public:
  virtual ~Joueur() = default;
  virtual std::string nom() const = 0;
  virtual bool commencer(const PlateauMatch& depart, int couleur, const Cadence& c, std::string& erreur) = 0;
  virtual Faute jouer(const Demande& d, CoupMatch& coup, std::string& erreur) = 0;
  virtual void coup_adverse(const CoupMatch&, int) {}
  virtual void terminer(Issue, bool) {}
};

// An engine speaking Hub, as a child process; started again after a crash.
class JoueurHub : public Joueur {
 public:
  // The name starts as the command line and is replaced by the engine's "id name=" when it sends
  // one.
  explicit JoueurHub(std::string commande) : commande_(std::move(commande)), nom_(commande_) {}
  std::string nom() const override { return nom_; }

  // Hub handshake: "hub" is sent and lines are read until "wait", with up to 10 s for each line.
  // Lines that cannot be parsed are skipped. Then "init" is sent, and "ready" (alone or followed
  // by more) must come within 60 s.
  bool demarrer(std::string& erreur) {
    // Games may be played side by side: an engine searches on one thread
    // unless the user's environment says otherwise.
    if (!p_.lancer(commande_, erreur, {"VELUNOR_THREADS=1"})) return false;
    p_.ecrire("hub");
    std::string l;
    for (;;) {
      const int r = p_.lire_ligne(l, 10000);
      if (r != 1) {
        // r of 0 means no line in time; otherwise the process ended. The exit statuses 127 and 126
        // are the shell's codes for a command not found and a file not executable.
        p_.arreter(100);
        const int code = p_.code_sortie();
        if (r == 0) erreur = "no \"wait\" after \"hub\"";
        else if (code == 127 || code == 126)
          erreur = "could not be started (\"" + commande_ + "\": " + (code == 127 ? "command not found" : "not executable") + ")";
        else erreur = "it ended before answering \"hub\" (exit status " + std::to_string(code) + ")";
        return false;
      }
      LigneHub h;
      std::string e;
      if (!lire_ligne_hub(l, h, e)) continue;
      if (h.commande == "id" && h.a("name")) nom_ = h.valeur("name");
      if (h.commande == "wait") break;
    }
    p_.ecrire("init");
    for (;;) {
      if (p_.lire_ligne(l, 60000) != 1) {
        erreur = "no \"ready\" after \"init\"";
        p_.arreter(100);
        return false;
      }
      if (l == "ready" || l.rfind("ready ", 0) == 0) return true;
    }
  }

  bool commencer(const PlateauMatch&, int, const Cadence&, std::string& erreur) override {
    // A process stopped after a crash or a timeout is started again here, so the next game can go
    // on.
    if (!p_.en_marche() && !demarrer(erreur)) return false;
    p_.ecrire("new-game");
    return true;
  }

  Faute jouer(const Demande& d, CoupMatch& coup, std::string& erreur) override {
    const Cadence& c = *d.cadence;
    std::string moves;
    // Each request carries the whole game: the starting position plus every move so far, so the
    // engine needs no memory between moves.
    for (const CoupMatch& m : d.arbitre->coups()) {
      if (!moves.empty()) moves += ' ';
      moves += ecrire_coup_hub(m);
    }
    std::string pos = "pos pos=" + ecrire_position_hub(d.arbitre->depart());
    if (!moves.empty()) pos += " moves=\"" + moves + "\"";
    char niveau[128];
    double delai;
    if (c.profondeur > 0) {
      std::snprintf(niveau, sizeof niveau, "level depth=%d", c.profondeur);
      // A fixed-depth search gets 120 s before it is counted as a time loss.
      delai = 120;
    } else if (c.temps_coup > 0) {
      std::snprintf(niveau, sizeof niveau, "level move-time=%.3f", c.temps_coup);
      // For move-time 0.5 the runner waits 3*0.5+2 = 3.5 s.
      delai = 3 * c.temps_coup + 2;
    } else {
      // With 40 moves a control and 45 already played, 40 - 45 % 40 = 35 moves are left. Without a
      // control, 0 is sent.
      const int reste_coups = c.coups > 0 ? c.coups - d.coups_joues % c.coups : 0;
      std::snprintf(niveau, sizeof niveau, "level moves=%d time=%.3f inc=%.3f", reste_coups, std::max(d.reste, 0.0), c.increment);
      // With 60 s left and an increment of 1, the runner waits 60*1.5+2+1 = 93 s. A negative clock
      // is sent and counted as 0.
      delai = std::max(d.reste, 0.0) * 1.5 + 2 + c.increment;
    }
    if (!p_.ecrire(pos) || !p_.ecrire(niveau) || !p_.ecrire("go think")) {
      erreur = "its input is closed";
      p_.arreter(100);
      return Faute::plantage;
    }
    // The deadline is absolute, so "info" and other lines do not extend it.
    const long long fin = maintenant_ms() + static_cast<long long>(delai * 1000);
    std::string l;
    for (;;) {
      const long long reste = fin - maintenant_ms();
      // Once the deadline has passed, no read is attempted and the result counts as a timeout.
      const int r = reste > 0 ? p_.lire_ligne(l, static_cast<int>(reste)) : 0;
      if (r < 0) {
        erreur = "it stopped while thinking";
        p_.arreter(100);
        return Faute::plantage;
      }
      if (r == 0) {
        erreur = "no move in " + std::to_string(static_cast<int>(delai)) + " s";
        p_.arreter(200);  // started again for the next game
        return Faute::temps;
      }
      LigneHub h;
      std::string e;
      // Every line until "done" is skipped.
      if (!lire_ligne_hub(l, h, e) || h.commande != "done") continue;
      const std::string texte = h.valeur("move");
      // The move is parsed against the referee's current board. A move that cannot be read or
      // played there loses the game as an illegal move.
      if (!lire_coup_hub(texte, d.arbitre->plateau(), coup, e)) {
        erreur = texte.empty() ? "\"done\" without a move" : e;
        return Faute::illegal;
      }
      return Faute::aucune;
    }
  }

  void fermer() {
    // "quit" is sent only to a running process; arreter(2000) is then called either way.
    if (p_.en_marche()) p_.ecrire("quit");
    p_.arreter(2000);
  }
  ~JoueurHub() override { fermer(); }

 private:
  std::string commande_, nom_;
  Processus p_;
};

// Our own engine, in this process.
class JoueurMoteur : public Joueur {
 public:
  std::string nom() const override { return "Velunor"; }
  bool commencer(const PlateauMatch&, int, const Cadence&, std::string&) override {
    // Books are switched off each game.
    session_.livres = false;  // the openings do the varying
    session_.nouvelle_partie();
    return true;
  }
  Faute jouer(const Demande& d, CoupMatch& coup, std::string& erreur) override {
    const Cadence& c = *d.cadence;
    FenetreSession f;
    if (c.profondeur > 0) f.limites.profondeur = c.profondeur;
    else if (c.temps_coup > 0) f.limites.secondes = c.temps_coup * 0.97;
    else f.limites.secondes = budget_coup(d.reste, c.coups > 0 ? c.coups - d.coups_joues % c.coups : 0, c.increment);
    // The session receives the whole game each move, as JoueurHub does.
    session_.poser(d.arbitre->depart(), d.arbitre->coups());
    const ResultatRecherche r = session_.chercher(f);
    if (!r.trouve) {
      erreur = "no move";
      return Faute::illegal;
    }
    coup = r.coup;
    return Faute::aucune;
  }

 private:
  SessionMoteur session_;
};

// The program behind a DamExchange server: we are the initiator.
class JoueurDxp : public Joueur {
 public:
  JoueurDxp(std::string hote, int port, int minutes, int coups)
      : hote_(std::move(hote)), port_(port), minutes_(minutes), coups_(coups) {}
  std::string nom() const override { return nom_; }

  // An open channel is kept. Otherwise a new connection (with a 10 s limit) replaces canal_.
  bool joindre(std::string& erreur) {
    if (canal_->ouvert()) return true;
    const int fd = connecter(hote_, port_, 10000, erreur);
    if (fd < 0) return false;
    canal_ = std::make_unique<CanalDxp>(fd);
    return true;
  }

  // Each game starts with a game request carrying the server's colour, the match minutes and
  // moves, and the starting board. The answer must be a 'A' message within 30 s. A non-zero code
  // there is a refusal, which leaves the connection open.
  bool commencer(const PlateauMatch& depart, int couleur, const Cadence&, std::string& erreur) override {
    if (!joindre(erreur)) return false;
    MessageDxp r;
    r.type = 'R';
    r.nom = "Velunor";
    // couleur is the colour this player takes, so the server is sent its own colour: W for white,
    // Z otherwise.
    r.couleur_suiveur = couleur == 0 ? 'W' : 'Z';
    r.minutes = minutes_;
    r.coups = coups_;
    // Set only when the opening is the standard start; the board itself is sent either way.
    r.depart_normal = depart == plateau_depart();
    r.plateau = depart;
    en_partie_ = false;
    if (!canal_->envoyer(ecrire_message_dxp(r))) {
      erreur = "connection lost";
      canal_->fermer();
      return false;
    }
    MessageDxp m;
    if (!attendre(m, 30000, erreur)) return false;
    if (m.type != 'A') {
      erreur = std::string("expected GAMEACC, got message ") + m.type;
      canal_->fermer();
      return false;
    }
    // The server's name is taken from the answer even when it refuses.
    nom_ = m.nom.empty() ? "DXP " + hote_ : m.nom;
    if (m.code != 0) {
      erreur = "the server refused the game (code " + std::to_string(m.code) + ")";
      return false;
    }
    en_partie_ = true;
    return true;
  }

  Faute jouer(const Demande& d, CoupMatch& coup, std::string& erreur) override {
    if (!canal_->ouvert()) {
      erreur = "connection lost";
      return Faute::plantage;
    }
    // Move-time 1 allows 3+5 = 8 s. With a 300 s clock the wait is 300*1.5+10 = 460 s.
    const double delai = d.cadence->temps_coup > 0 ? 3 * d.cadence->temps_coup + 5 : std::max(d.reste, 0.0) * 1.5 + 10;
    MessageDxp m;
    for (;;) {
      // Only attendre's timeout text begins with "no message", so a timeout is a time loss; a
      // closed connection or a bad message counts as a crash.
      if (!attendre(m, static_cast<int>(delai * 1000), erreur)) return erreur.rfind("no message", 0) == 0 ? Faute::temps : Faute::plantage;
      if (m.type == 'B') {  // take-backs are refused
        canal_->envoyer("K1");
        continue;
      }
      break;
    }
    // A game-end message is acknowledged with "E00". It is an adjudication only with reason 0, an
    // agreed move count, and that count reached by the first mover. With 40 agreed, 79 half-moves
    // give (79+1)/2 = 40, so adjudication; 78 give 39, so a refusal.
    if (m.type == 'E') {
      en_partie_ = false;
      canal_->envoyer("E00");
      // DXP engines stop a game without a reason once the side that moved
      // first has made the moves of the request; earlier, it is a refusal.
      const size_t demi_coups = d.arbitre->coups().size();
      if (m.code == 0 && coups_ > 0 && (demi_coups + 1) / 2 >= static_cast<size_t>(coups_)) return Faute::adjugee;
      erreur = "it ended the game (reason " + std::to_string(m.code) + ")";
      return Faute::refus;
    }
    if (m.type != 'M') {
      erreur = std::string("expected a move, got message ") + m.type;
      return Faute::illegal;
    }
    // The move is converted and checked against the referee's board.
    if (!coup_dxp(m, d.arbitre->plateau(), coup, erreur)) return Faute::illegal;
    return Faute::aucune;
  }

  void coup_adverse(const CoupMatch& c, int secondes) override {
    // Our engine's moves are relayed with their time in whole seconds, and only during a game the
    // server has accepted.
    if (canal_ && canal_->ouvert() && en_partie_) canal_->envoyer(ecrire_message_dxp(message_coup(c, secondes)));
  }

  // Sends our game end, with reason 2 for a draw and 0 otherwise, plus a flag that is '1' on the
  // last game. It then reads up to 20 messages, at most 10 s each, until the server's own end. The
  // connection is closed after the last game.
  void terminer(Issue issue, bool derniere) override {
    if (!canal_ || !canal_->ouvert()) return;
    if (en_partie_) {
      // From our side: the server plays the other colour.
      const char raison = issue == Issue::nulle ? '2' : '0';
      canal_->envoyer(std::string("E") + raison + (derniere ? '1' : '0'));
      MessageDxp m;
      std::string erreur;
      for (int k = 0; k < 20; ++k) {
        if (!attendre(m, 10000, erreur) || m.type == 'E') break;
      }
      en_partie_ = false;
    }
    if (derniere) canal_->fermer();
  }

 private:
  // The next message but chats; false with a reason (the connection closed on garbage).
  bool attendre(MessageDxp& m, int delai_ms, std::string& erreur) {
    // One deadline covers the whole call, so a stream of chat messages cannot stretch the wait.
    const long long fin = maintenant_ms() + delai_ms;
    for (;;) {
      std::string t;
      const long long reste = fin - maintenant_ms();
      const int r = reste > 0 ? canal_->recevoir(t, static_cast<int>(reste), erreur) : 0;
      // This text starts with "no message", which jouer relies on to tell a timeout from a crash.
      if (r == 0) {
        erreur = "no message in " + std::to_string(delai_ms / 1000) + " s";
        return false;
      }
      // On a failed receive the reason is whatever recevoir left in erreur.
      if (r < 0) {
        canal_->fermer();
        return false;
      }
      if (!lire_message_dxp(t, m, erreur)) {
        erreur = "bad message: " + erreur;
        canal_->fermer();
        return false;
      }
      // Chat messages ('C') are skipped.
      if (m.type != 'C') return true;
    }
  }

  std::string hote_;
  int port_, minutes_, coups_;
  std::string nom_ = "DXP server";
  // An unopened channel from the start, so ouvert() can be asked before any connection.
  std::unique_ptr<CanalDxp> canal_ = std::make_unique<CanalDxp>();
  bool en_partie_ = false;
};

struct Fautes {
  int illegaux = 0, plantages = 0, temps = 0, refus = 0;
};

// One game as the match counts it; fautes and noms are those of the first and
// second engine.
struct ResultatPartie {
  PartiePdn pdn;
  Issue issue = Issue::en_cours;  // still en_cours: the game could not start
  std::string raison;
  bool refuse = false;
  int indice_a = 0;  // the colour of the first engine
  Fautes fautes[2];
  std::string noms[2];
};

// Game g (from 0) of the match: its opening and colours follow from g alone,
// so that games played at the same time are those of a match played in turn.
ResultatPartie jouer_partie(long g, long parties, Joueur& a, Joueur& b, const PlateauMatch& ouverture, const Cadence& cadence,
                            long coups_dxp) {
  // The two players are indexed by colour, with j[0] white. Even games give a white and odd games
  // give b white, so indice_a equals g % 2.
  ResultatPartie r;
  Joueur* j[2] = {&a, &b};  // by colour
  if (g % 2 == 1) std::swap(j[0], j[1]);
  const int indice_a = r.indice_a = g % 2 == 0 ? 0 : 1;
  std::string erreur;
  Arbitre arbitre;
  arbitre.commencer(ouverture);
  // Both players are asked to start, even after the first fails. Any failure marks the game
  // refused, and no move is played.
  for (int c = 0; c < 2; ++c)
    if (!j[c]->commencer(ouverture, c, cadence, erreur)) {
      std::fprintf(stderr, "velunor-cli: match: game %ld: %s: %s\n", g + 1, j[c]->nom().c_str(), erreur.c_str());
      r.refuse = true;
    }
  // Both clocks start at the full game time. They change only when the referee keeps the clock.
  double reste[2] = {cadence.temps, cadence.temps};
  int joues[2] = {0, 0};
  Issue issue = arbitre.issue();
  std::string raison = arbitre.raison(), commentaire;
  while (issue == Issue::en_cours && !r.refuse) {
    const int camp = arbitre.plateau().camp;
    Demande d{&arbitre, &cadence, reste[camp], joues[camp]};
    CoupMatch coup;
    // The time measured includes the exchange with the player, not only its thinking.
    const long long t0 = maintenant_ms();
    Faute f = j[camp]->jouer(d, coup, erreur);
    const double s = static_cast<double>(maintenant_ms() - t0) / 1000.0;
    // An adjudicated game is judged on the current board. Its reason reads like "adjudicated after
    // 40 moves, " followed by the verdict's reason, and it goes into the PDN comment too.
    if (f == Faute::adjugee) {
      const Adjudication verdict = adjuger(arbitre.plateau());
      issue = verdict.issue;
      raison = "adjudicated after " + std::to_string(coups_dxp) + (coups_dxp == 1 ? " move, " : " moves, ") + verdict.raison;
      commentaire = raison;
      break;
    }
    if (f == Faute::aucune) {
      // Overrunning by far: three times the move time, or a tenth of the game's time past the clock.
      if (!cadence.pendule && cadence.temps_coup > 0 && cadence.profondeur == 0 && s > 3 * cadence.temps_coup + 1) {
        f = Faute::temps;
        erreur = "took " + std::to_string(s) + " s";
      }
      if (cadence.pendule) {
        reste[camp] -= s;
        // With 300 s for the game, a clock must fall below -31 s before the side loses; smaller
        // overruns are tolerated.
        if (reste[camp] < -(1 + 0.1 * cadence.temps)) {
          f = Faute::temps;
          erreur = "its clock ran out";
        }
        reste[camp] += cadence.increment;
        // With periods of 40 moves, the clock gets the game time again after the 40th, 80th and
        // later moves of that side.
        if (cadence.periodes && (joues[camp] + 1) % cadence.coups == 0) reste[camp] += cadence.temps;
      }
    }
    if (f != Faute::aucune) {
      // Faults are booked to the engine, not the colour: slot 0 is the first engine.
      Fautes& fa = r.fautes[camp == indice_a ? 0 : 1];
      if (f == Faute::illegal) ++fa.illegaux;
      if (f == Faute::plantage) ++fa.plantages;
      if (f == Faute::temps) ++fa.temps;
      if (f == Faute::refus) ++fa.refus;
      std::fprintf(stderr, "velunor-cli: match: game %ld: %s loses (%s): %s\n", g + 1, j[camp]->nom().c_str(), texte_faute(f),
                   erreur.c_str());
      // The side at fault loses: white (camp 0) faulting gives a black win.
      issue = camp == 0 ? Issue::gain_noir : Issue::gain_blanc;
      raison = std::string(camp == 0 ? "white" : "black") + " lost by " + texte_faute(f);
      break;
    }
    ++joues[camp];
    // The opponent hears of the move before the referee plays it and updates the result.
    j[1 - camp]->coup_adverse(coup, static_cast<int>(s));
    issue = arbitre.jouer(coup);
    raison = arbitre.raison();
  }
  // A refused game stays unfinished, so its PDN result is "*" and it does not count in the score.
  if (r.refuse) issue = Issue::en_cours;
  // Only the last game lets the DXP player close its connection.
  const bool derniere = g + 1 == parties;
  j[0]->terminer(issue, derniere);
  j[1]->terminer(issue, derniere);

  r.issue = issue;
  r.raison = raison;
  r.noms[0] = a.nom();
  r.noms[1] = b.nom();
  PartiePdn& p = r.pdn;
  p.evenement = "velunor-cli match";
  p.blanc = j[0]->nom();
  p.noir = j[1]->nom();
  // Draughts scoring: 2-0 for white, 0-2 for black, 1-1 for a draw; "*" when unfinished.
  p.resultat = issue == Issue::gain_blanc ? "2-0" : issue == Issue::gain_noir ? "0-2" : issue == Issue::nulle ? "1-1" : "*";
  p.depart = arbitre.depart();
  p.coups = arbitre.coups();
  p.commentaire = commentaire;
  return r;
}

// The PDN file, the progress lines and the score, in game order whatever
// order the games end in: a finished game waits for every game before it.
class Publication {
 public:
  Publication(std::ofstream& pdn, long parties) : pdn_(pdn), parties_(parties) {}

  // Under the lock, the result is stored, and then every game from suivante_ on that is present is
  // written in turn. If games 2, 0 and 1 end in that order, game 2 waits, game 0 is written alone,
  // and game 1 writes itself and then 2.
  void rendre(long g, ResultatPartie r) {
    const std::lock_guard<std::mutex> verrou(m_);
    en_attente_.emplace(g, std::move(r));
    for (auto i = en_attente_.find(suivante_); i != en_attente_.end(); i = en_attente_.find(++suivante_)) {
      ecrire(suivante_, i->second);
      en_attente_.erase(i);
    }
  }

  // Read once the games are over.
  const Fautes& fautes(int k) const { return fautes_[k]; }
  // Totals so far; complete only once every game has been handed in.
  const Bilan& bilan() const { return bilan_; }

 private:
  // Runs under rendre's lock. Fault counts are added to the match totals, and the PDN is written
  // with CRLF line ends. A game that never started is written but neither scored nor announced.
  void ecrire(long g, const ResultatPartie& r) {
    for (int k = 0; k < 2; ++k) {
      fautes_[k].illegaux += r.fautes[k].illegaux;
      fautes_[k].plantages += r.fautes[k].plantages;
      fautes_[k].temps += r.fautes[k].temps;
      fautes_[k].refus += r.fautes[k].refus;
    }
    std::string texte = ecrire_pdn(r.pdn), crlf;
    for (char c : texte) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    pdn_ << crlf << std::flush;
    if (r.issue == Issue::en_cours) return;
    // The winner's colour is compared with indice_a to tell a win of the first engine from a loss.
    const int gagnant = r.issue == Issue::gain_blanc ? 0 : r.issue == Issue::gain_noir ? 1 : -1;
    if (gagnant < 0) ++bilan_.nulles;
    else if (gagnant == r.indice_a) ++bilan_.gains;
    else ++bilan_.pertes;
    // The running score is the first engine's; its opponent's is the games played minus it.
    std::printf("game %ld/%ld: %s - %s %s (%s, %zu half-moves); %s %.1f - %.1f %s\n", g + 1, parties_, r.pdn.blanc.c_str(),
                r.pdn.noir.c_str(), r.pdn.resultat.c_str(), r.raison.c_str(), r.pdn.coups.size(), r.noms[0].c_str(), bilan_.score(),
                bilan_.parties() - bilan_.score(), r.noms[1].c_str());
    std::fflush(stdout);
  }

  std::mutex m_;
  std::ofstream& pdn_;
  const long parties_;
  std::map<long, ResultatPartie> en_attente_;
  long suivante_ = 0;
  Bilan bilan_;
  Fautes fautes_[2];
};

// The options are taken out of the arguments one by one, and anything left over is an error. The
// cadence is then settled, the openings read, the player pairs started, and the games shared among
// threads. The first engine's faults and score come last.
int cmd_match(const Arguments& arguments) {
  Arguments args = arguments;
  std::string v;
  std::vector<std::string> moteurs;
  while (prendre_valeur(args, "--engine", v)) moteurs.push_back(v);
  std::string dxp;
  const bool par_dxp = prendre_valeur(args, "--dxp", dxp);
  long parties = 2, minutes = 5, coups_dxp = 0, profondeur = 0, simultanees = 1;
  Cadence cadence;
  // An absent option leaves x unchanged. A bad value is reported through erreur_usage, and the
  // command then returns 2 at the call below.
  const auto reel = [&](const char* nom, double min, double max, double& x) {
    if (!prendre_valeur(args, nom, v)) return true;
    return lire_nombre_hub(v, min, max, x) || !erreur_usage(std::string(nom) + " takes a number from " +
                                                            std::to_string(static_cast<int>(min)) + " to " +
                                                            std::to_string(static_cast<long>(max)));
  };
  if (prendre_valeur(args, "--games", v) && !lire_entier(v, 1, 100000, parties)) return erreur_usage("--games takes 1 to 100000");
  const bool concurrence = prendre_valeur(args, "--concurrency", v);
  if (concurrence && !lire_entier(v, 1, 16, simultanees)) return erreur_usage("--concurrency takes 1 to 16");
  if (prendre_valeur(args, "--depth", v) && !lire_entier(v, 1, 30, profondeur)) return erreur_usage("--depth takes 1 to 30");
  if (prendre_valeur(args, "--minutes", v) && !lire_entier(v, 1, 999, minutes)) return erreur_usage("--minutes takes 1 to 999");
  if (!reel("--move-time", 0.001, 3600, cadence.temps_coup) || !reel("--time", 0.01, 1e6, cadence.temps) ||
      !reel("--inc", 0, 3600, cadence.increment))
    return 2;
  cadence.profondeur = static_cast<int>(profondeur);
  std::string fichier_pdn = "match.pdn", fichier_ouvertures = chemin_programme("ouvertures_match.txt");
  prendre_valeur(args, "--pdn", fichier_pdn);
  const bool ouvertures_donnees = prendre_valeur(args, "--openings", fichier_ouvertures);
  const bool depart = prendre_drapeau(args, "--start");
  // --moves serves twice: as the moves to each time control and as the move count agreed with a
  // DXP server.
  if (prendre_valeur(args, "--moves", v) && !lire_entier(v, 0, 999, coups_dxp)) return erreur_usage("--moves takes 0 to 999");
  cadence.coups = static_cast<int>(coups_dxp);
  if (!args.empty()) return erreur_usage("unexpected argument \"" + args[0] + "\"");
  // Either no --dxp and exactly two engines, or --dxp with no engine.
  if (par_dxp ? !moteurs.empty() : moteurs.size() != 2) return erreur_usage("match takes two --engine or one --dxp HOST:PORT");
  // A DXP server plays one game at a time, and our own engine's search is one per process.
  if (par_dxp && concurrence) return erreur_usage("--concurrency is for two --engine, not --dxp");
  std::string hote;
  int port = 0;
  if (par_dxp && !lire_hote_port(dxp, hote, port)) return erreur_usage("--dxp takes HOST:PORT");
  // Over DXP, the referee always keeps a clock with the agreed minutes for each side.
  if (par_dxp) {
    // Both sides have the game's minutes; our own engine may be told to move faster.
    cadence.temps = static_cast<double>(minutes) * 60.0;
    cadence.pendule = true;
  } else if (cadence.profondeur == 0 && cadence.temps_coup == 0 && cadence.temps == 0) {
    cadence.temps_coup = 0.5;
  } else if (cadence.profondeur == 0 && cadence.temps_coup == 0) {
    cadence.pendule = true;
    cadence.periodes = cadence.coups > 0;
  }

  // The standard start is always the first opening. With --start nothing else is read. A missing
  // default file is ignored, but a file named with --openings must be readable.
  std::vector<PlateauMatch> ouvertures{plateau_depart()};
  if (!depart) {
    std::string texte, erreur;
    if (!lire_fichier(fichier_ouvertures, texte)) {
      if (ouvertures_donnees) return erreur_usage("cannot read " + fichier_ouvertures);
    } else if (!lire_ouvertures(texte, ouvertures, erreur)) {
      return erreur_usage(fichier_ouvertures + ": " + erreur);
    }
  }
  signal(SIGPIPE, SIG_IGN);  // a dead engine must not take the runner with it
  finir_enfants_sur_signal();

  // Players by pair, each pair the two sides of the games one thread plays.
  const size_t paires = static_cast<size_t>(std::min(simultanees, parties));
  std::vector<std::unique_ptr<Joueur>> a(paires), b(paires);
  if (par_dxp) {
    // Over DXP there is one pair: our engine is first and the server second.
    a[0] = std::make_unique<JoueurMoteur>();
    auto d = std::make_unique<JoueurDxp>(hote, port, static_cast<int>(minutes), static_cast<int>(coups_dxp));
    std::string erreur;
    // The connection is made before any game, so a bad host fails the command at once.
    if (!d->joindre(erreur)) return erreur_usage(erreur);
    b[0] = std::move(d);
  } else {
    std::vector<std::string> erreurs(2 * paires);
    // The second engine is started only if the first one starts. Both are stored either way, and
    // the errors land in the pair's two slots.
    const auto demarrer = [&](size_t k) {
      auto ha = std::make_unique<JoueurHub>(moteurs[0]), hb = std::make_unique<JoueurHub>(moteurs[1]);
      if (ha->demarrer(erreurs[2 * k])) hb->demarrer(erreurs[2 * k + 1]);
      a[k] = std::move(ha);
      b[k] = std::move(hb);
    };
    // Why pair k could not start; empty when it did.
    const auto echec = [&](size_t k) -> std::string {
      if (!erreurs[2 * k].empty()) return "first engine: " + erreurs[2 * k];
      if (!erreurs[2 * k + 1].empty()) return "second engine: " + erreurs[2 * k + 1];
      return "";
    };
    // The first pair alone, so that a bad command is told once; the others
    // together, as an engine may take its time to load.
    demarrer(0);
    if (!echec(0).empty()) return erreur_usage(echec(0));
    {
      // Leaving the block joins the threads, so every pair has finished starting before the checks
      // below.
      std::vector<std::jthread> fils;
      for (size_t k = 1; k < paires; ++k) fils.emplace_back(demarrer, k);
    }
    for (size_t k = 1; k < paires; ++k)
      if (!echec(k).empty()) return erreur_usage(echec(k));
  }

  // Binary mode, so the CRLF ends that ecrire builds are written unchanged.
  std::ofstream pdn(fichier_pdn, std::ios::binary | std::ios::trunc);
  if (!pdn) return erreur_usage("cannot write " + fichier_pdn);
  Publication publication(pdn, parties);
  // The next game to play, taken by whichever pair is free.
  std::atomic<long> suivante{0};
  const auto jouer = [&](size_t k) {
    // The atomic counter gives each game index to exactly one thread, which plays it with its own
    // pair.
    for (long g = suivante++; g < parties; g = suivante++) {
      // Games 0 and 1 share opening 0 with colours swapped, 2 and 3 opening 1, and so on, starting
      // over after the last opening.
      const PlateauMatch& ouverture = ouvertures[static_cast<size_t>(g / 2) % ouvertures.size()];
      ResultatPartie r = jouer_partie(g, parties, *a[k], *b[k], ouverture, cadence, coups_dxp);
      // A DXP refusal stops the match, and that game is never handed to the publication.
      if (r.refuse && par_dxp) {
        std::fprintf(stderr, "velunor-cli: match: the DXP server cannot play; match stopped\n");
        break;
      }
      publication.rendre(g, std::move(r));
    }
  };
  {
    // Pair 0 plays on this thread. The end of the block joins the others before the totals are
    // read.
    std::vector<std::jthread> fils;
    for (size_t k = 1; k < paires; ++k) fils.emplace_back(jouer, k);
    jouer(0);
  }
  for (int k = 0; k < 2; ++k) {
    const Fautes& f = publication.fautes(k);
    // The names printed are those of pair 0's players.
    std::printf("%s: illegal moves %d, crashes %d, time losses %d, refusals %d\n", (k == 0 ? a : b)[0]->nom().c_str(), f.illegaux,
                f.plantages, f.temps, f.refus);
  }
  std::printf("games written to %s\n", fichier_pdn.c_str());
  // The last line is the summary of wins, draws and losses, score and Elo.
  std::printf("%s\n", texte_bilan(publication.bilan()).c_str());
  return 0;
}

const bool enregistre = enregistrer_commande(
    {"match",
     "--engine CMD --engine CMD | --dxp HOST:PORT [--games N] [--concurrency N] [--move-time S | --depth N | --time S [--inc S] "
     "[--moves N]] [--minutes M --moves N] [--openings FILE | --start] [--pdn FILE]: a match, the first engine's score; with "
     "--concurrency (1 to 16, engines only), N games at a time, each with its own two engine processes, written in game order; "
     "last line W/D/L, score and Elo",
     cmd_match});

}  // namespace
