// hub: the engine speaking the Hub protocol (version 2) on standard input and
// output, for draughts GUIs and match runners.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "board/etat_global.h"
#include "commandes.h"
#include "engine/apprises.h"
#include "engine/hachage.h"
#include "protocoles/hub.h"
#include "protocoles/reseau.h"
#include "protocoles/session.h"

namespace {

// Each answer is one line, followed by a newline and flushed at once, so the GUI at the other end
// of the pipe sees it without waiting on stdout's buffer.
void envoyer(const std::string& ligne) {
  std::fputs(ligne.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The transposition-table sizes offered, in megabytes, in the order of TAILLES_TABLE.
const char* const TAILLES_HUB[8] = {"0", "0.7", "1.5", "3", "5", "10", "15", "25"};

// Four spellings are accepted for each value. For anything else b is left as it was and false is
// returned, so the caller can answer with an error.
bool lire_booleen(const std::string& v, bool& b) {
  if (v == "true" || v == "1" || v == "on" || v == "yes") b = true;
  else if (v == "false" || v == "0" || v == "off" || v == "no") b = false;
  else return false;
  return true;
}

// Only the fields of the chosen mode are read by limites(). A fresh level is a one-second
// move-time.
struct Niveau {
  enum Mode { profondeur, noeuds, temps_coup, pendule, infini } mode = temps_coup;
  int prof = 0;
  uint64_t nb_noeuds = 0;
  double secondes = 1.0;  // move-time
  int coups = 0;          // moves to the next control
  double temps = 0, increment = 0;
};

class MoteurHub {
 public:
  // Lines held back during a search (en_attente_) are handled before new input. When neither
  // source has a line, remplir(-1) waits for more. The loop returns 0 after "quit" or once the
  // input is finished.
  int executer() {
    for (;;) {
      std::string l;
      while (!en_attente_.empty() || entree_.ligne(l)) {
        if (!en_attente_.empty()) {
          l = en_attente_.front();
          en_attente_.pop_front();
        }
        traiter(l);
        if (quitter_) return 0;
      }
      if (entree_.fini()) return 0;
      entree_.remplir(-1);
    }
  }

 private:
  void traiter(const std::string& texte) {
    LigneHub h;
    std::string erreur;
    // A line that cannot be parsed gets an error line and nothing else happens; envoyer returns
    // void, so it can be returned directly.
    if (!lire_ligne_hub(texte, h, erreur)) return envoyer(ligne_erreur_hub(erreur));
    const std::string& c = h.commande;
    if (c == "hub") {
      envoyer("id name=Velunor version=1.0 author=\"the Velunor developers\" country=France");
      // The advertised values are the current settings, so a "hub" sent again after set-param
      // reports the new ones.
      envoyer(std::string("param name=book value=") + (session_.livres ? "true" : "false") + " type=bool");
      envoyer(std::string("param name=tt-size value=") + TAILLES_HUB[taille_] + " type=enum values=\"0 0.7 1.5 3 5 10 15 25\"");
      envoyer(std::string("param name=learned-positions value=") + (apprises_ ? "true" : "false") + " type=bool");
      envoyer("wait");
    } else if (c == "init") {
      // The session is prepared before the settings are applied; appliquer_parametres also marks
      // the engine ready, so later set-param changes take effect at once.
      session_.preparer();
      appliquer_parametres();
      envoyer("ready");
    } else if (c == "ping") {
      envoyer("pong");
    } else if (c == "set-param") {
      regler(h);
    } else if (c == "new-game") {
      session_.nouvelle_partie();
    } else if (c == "pos") {
      PlateauMatch d;
      std::vector<CoupMatch> coups;
      // The new position is parsed into locals, so a bad "pos" leaves the previous position and
      // moves in place.
      if (!lire_partie_hub(h, d, coups, erreur)) return envoyer(ligne_erreur_hub("pos: " + erreur));
      depart_ = d;
      coups_ = std::move(coups);
    } else if (c == "level") {
      niveau(h);
    } else if (c == "go") {
      // ponder wins over analyze if both are present; anything else is a normal timed search
      // ('t').
      chercher(h.a("ponder") ? 'p' : h.a("analyze") ? 'a' : 't');
    } else if (c == "quit") {
      quitter_ = true;
    }
    // Anything else, "stop" and "ponder-hit" outside a search included, is ignored.
  }

  // Unknown parameter names are ignored without an answer. book goes straight to the session. The
  // other two are stored and, before init, applied only by appliquer_parametres; after that they
  // are applied immediately.
  void regler(const LigneHub& h) {
    const std::string nom = h.valeur("name"), v = h.valeur("value");
    bool b = false;
    if (nom == "book") {
      if (!lire_booleen(v, b)) return envoyer(ligne_erreur_hub("book takes true or false"));
      session_.livres = b;
    } else if (nom == "learned-positions") {
      if (!lire_booleen(v, b)) return envoyer(ligne_erreur_hub("learned-positions takes true or false"));
      apprises_ = b;
      if (pret_) appliquer_apprises();
    } else if (nom == "tt-size") {
      int k = -1;
      // tt-size must match one of the listed strings exactly: "1.50" is refused even though it is
      // the same number.
      for (int i = 0; i < 8; ++i)
        if (v == TAILLES_HUB[i]) k = i;
      if (k < 0) return envoyer(ligne_erreur_hub("tt-size takes one of 0 0.7 1.5 3 5 10 15 25"));
      taille_ = k;
      if (pret_) appliquer_taille();
    }
  }

  void appliquer_parametres() {
    // pret_ is set first, so any later set-param applies its change immediately instead of only
    // storing it.
    pret_ = true;
    appliquer_taille();
    appliquer_apprises();
  }
  void appliquer_taille() {
    // If the table is already that size, it is not resized.
    if (taille_table == TAILLES_TABLE[taille_].taille) return;
    taille_table = TAILLES_TABLE[taille_].taille;
    decalage_table = TAILLES_TABLE[taille_].decalage;
    redimensionner_table();
  }
  void appliquer_apprises() {
    // With learned positions off, the whole TableApprise is zeroed, so nothing loaded earlier is
    // still consulted.
    if (apprises_) charger_apprises();
    else std::memset(TableApprise, 0, sizeof TableApprise);
  }

  // The first keyword present in the order infinite, depth, nodes, move-time, time picks the mode;
  // any others are ignored. n is stored only at the end, so a bad value leaves the previous level
  // in force. moves and inc are read only with time.
  void niveau(const LigneHub& h) {
    Niveau n;
    double x = 0;
    // The parsed value is left in the shared x, which each branch reads straight after a
    // successful call.
    const auto nombre = [&](const char* cle, double min, double max) {
      if (lire_nombre_hub(h.valeur(cle), min, max, x)) return true;
      envoyer(ligne_erreur_hub(std::string("level: bad ") + cle));
      return false;
    };
    if (h.a("infinite")) {
      n.mode = Niveau::infini;
    } else if (h.a("depth")) {
      if (!nombre("depth", 1, 30)) return;
      n.mode = Niveau::profondeur;
      // The cast truncates toward zero.
      n.prof = static_cast<int>(x);
    } else if (h.a("nodes")) {
      if (!nombre("nodes", 1, 1e15)) return;
      n.mode = Niveau::noeuds;
      n.nb_noeuds = static_cast<uint64_t>(x);
    } else if (h.a("move-time")) {
      if (!nombre("move-time", 0.001, 1e6)) return;
      n.mode = Niveau::temps_coup;
      n.secondes = x;
    } else if (h.a("time")) {
      if (!nombre("time", 0, 1e7)) return;
      n.mode = Niveau::pendule;
      n.temps = x;
      if (h.a("moves")) {
        if (!nombre("moves", 0, 10000)) return;
        n.coups = static_cast<int>(x);
      }
      if (h.a("inc")) {
        if (!nombre("inc", 0, 1e5)) return;
        n.increment = x;
      }
    } else {
      return envoyer(ligne_erreur_hub("level: no depth, nodes, move-time, time or infinite"));
    }
    niveau_ = n;
  }

  LimitesRecherche limites() const {
    LimitesRecherche l;
    switch (niveau_.mode) {
      case Niveau::profondeur: l.profondeur = niveau_.prof; break;
      case Niveau::noeuds: l.noeuds = niveau_.nb_noeuds; break;
      // A little is kept back for the answer to travel.
      case Niveau::temps_coup: l.secondes = niveau_.secondes > 0.05 ? niveau_.secondes * 0.97 - 0.01 : niveau_.secondes * 0.8; break;
      // With a clock, the budget for this move comes from the remaining time, the moves left to
      // the control (0 when not given) and the increment.
      case Niveau::pendule: l.secondes = budget_coup(niveau_.temps, niveau_.coups, niveau_.increment); break;
      // Infinite leaves every limit at its default.
      case Niveau::infini: break;
    }
    return l;
  }

  // Between nodes: only ping, stop and ponder-hit are read; never a new search.
  void pendant_recherche() {
    // remplir(0), unlike executer's remplir(-1), is not asked to wait; the loop below handles
    // whatever complete lines are already there.
    entree_.remplir(0);
    std::string l;
    while (entree_.ligne(l)) {
      LigneHub h;
      std::string erreur;
      if (!lire_ligne_hub(l, h, erreur)) {
        envoyer(ligne_erreur_hub(erreur));
        continue;
      }
      if (h.commande == "ping") {
        envoyer("pong");
      } else if (h.commande == "stop") {
        arret_ = true;
        arret_recherche = 1;
      } else if (h.commande == "ponder-hit" && mode_ == 'p') {
        mode_ = 't';
        fenetre_.limites.secondes = limite_gardee_;
        fenetre_.repartir();
      } else if (h.commande == "quit") {
        // quit both stops the search and ends executer once chercher returns.
        quitter_ = true;
        arret_recherche = 1;
      } else if (!h.commande.empty() && h.commande != "ponder-hit") {
        // Kept for after the search: a GUI may send its next position right behind "stop".
        en_attente_.push_back(l);
      }
    }
    // Input closed: a timed search finishes and answers, an open-ended one stops.
    if (entree_.fini()) {
      // Input closed with a timed search running: that search is left to finish and answer, but
      // executer then returns.
      quitter_ = true;
      if (mode_ != 't') arret_recherche = 1;
    }
  }

  // The session is prepared and the settings applied (if init never came) before the limits are
  // computed. The window's callbacks are then attached, the position is set, and the search runs;
  // the answer goes out only after pondering or analysis has been stopped.
  void chercher(char mode) {
    session_.preparer();
    if (!pret_) appliquer_parametres();
    mode_ = mode;
    arret_ = false;
    LimitesRecherche l = limites();
    // The real budget is saved before pondering zeroes it, so a ponder-hit can give it back.
    limite_gardee_ = l.secondes;
    if (mode == 'p') l.secondes = 0;  // on the opponent's time until the ponder hit
    // Analysis discards the level entirely and runs without limits.
    if (mode == 'a') l = LimitesRecherche{};
    fenetre_.limites = l;
    // The search calls this between nodes, which is how stop, ping and ponder-hit reach it.
    fenetre_.sur_messages = [this] { pendant_recherche(); };
    fenetre_.sur_info = [](const InfoRecherche& i) {
      std::string pv;
      for (const CoupMatch& c : i.variante) {
        if (!pv.empty()) pv += ' ';
        pv += ecrire_coup_hub(c);
      }
      // A zero elapsed time gives nps 0 instead of a division by zero.
      const double nps = i.secondes > 0 ? i.noeuds / i.secondes : 0;
      char t[160];
      std::snprintf(t, sizeof t, "info depth=%d score=%d nodes=%u time=%.3f nps=%.0f pv=", i.profondeur, i.score, i.noeuds,
                    i.secondes, nps);
      // The principal variation is appended outside the 160-byte buffer, so a long line is never
      // cut short by snprintf.
      envoyer(t + ("\"" + pv + "\""));
    };
    session_.poser(depart_, coups_);
    const ResultatRecherche r = session_.chercher(fenetre_);
    // Pondering and analysing end with the GUI's word only.
    while ((mode_ == 'p' || mode_ == 'a') && !arret_ && !quitter_) {
      // While pondering or analysing after the search has returned, the loop waits for the GUI. A
      // wait that fails with the input finished counts as quit.
      if (!entree_.remplir(-1) && entree_.fini()) quitter_ = true;
      pendant_recherche();
    }
    // With no move found, only a bare "done" is sent.
    if (!r.trouve) return envoyer("done");
    // The ponder move is added only when the result carries one.
    envoyer("done move=" + ecrire_coup_hub(r.coup) + (r.a_ponder ? " ponder=" + ecrire_coup_hub(r.ponder) : ""));
  }

  // The line reader on standard input, shared by executer and pendant_recherche.
  LecteurLignes entree_{0};
  // Filled only during a search, by pendant_recherche; drained first by executer.
  std::deque<std::string> en_attente_;
  SessionMoteur session_;
  FenetreSession fenetre_;
  // Until a "pos" arrives, searches start from the standard starting board with no moves.
  PlateauMatch depart_ = plateau_depart();
  std::vector<CoupMatch> coups_;
  Niveau niveau_;
  // Index 2 into TAILLES_HUB and TAILLES_TABLE, that is "1.5".
  int taille_ = 2;
  // pret_ turns false to true only in appliquer_parametres; arret_ is reset at each go.
  bool apprises_ = true, pret_ = false, quitter_ = false, arret_ = false;
  char mode_ = 't';
  // The move-time budget saved at go, restored on ponder-hit.
  double limite_gardee_ = 0;
};

int cmd_hub(const Arguments& args) {
  // Any argument is a usage error; otherwise the exit status is whatever executer returns.
  if (!args.empty()) return erreur_usage("hub takes no argument");
  MoteurHub m;
  return m.executer();
}

const bool enregistre =
    enregistrer_commande({"hub", ": the engine on standard input and output, Hub protocol version 2", cmd_hub});

}  // namespace
