// Input and output for the protocols: lines from a pipe without blocking,
// child engine processes, and DamExchange over TCP (POSIX sockets).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Lines from a file descriptor; reads only when asked, so a search can look
// for waiting lines without ever blocking.
class LecteurLignes {
 public:
  explicit LecteurLignes(int fd = 0) : fd_(fd) {}
  // The next complete line, if one is there (line end and a trailing CR removed).
  bool ligne(std::string& l);
  // Reads what is waiting, up to delai_ms (0: not at all, -1: until something
  // comes). False at the end of the input.
  bool remplir(int delai_ms);
  bool fini() const { return fin_ && tampon_.empty(); }
  // What remplir would add; also for tests.
  void ajouter(const char* octets, size_t n);

 private:
  int fd_;
  std::string tampon_;
  bool fin_ = false;
};

// An engine started as "sh -c 'exec COMMAND'" with its standard input and
// output on pipes; its standard error is left to ours. Safe to start from
// several threads at once: a child inherits no other child's pipes.
class Processus {
 public:
  Processus() = default;
  Processus(const Processus&) = delete;
  Processus& operator=(const Processus&) = delete;
  ~Processus() { arreter(); }
  // defauts: "NAME=VALUE" given to the child when our environment has no NAME.
  bool lancer(const std::string& commande, std::string& erreur, const std::vector<std::string>& defauts = {});
  bool ecrire(const std::string& ligne);
  // 1: a line; 0: nothing within delai_ms; -1: the process closed its output.
  int lire_ligne(std::string& l, int delai_ms);
  // Closes its input, gives it a moment to leave, then kills it; reaps it.
  void arreter(int delai_ms = 1000);
  bool en_marche() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status of the last process arreter reaped; -1 when it was killed
  // or none was. 127 and 126: the shell could not find or run the command.
  int code_sortie() const { return code_sortie_; }

 private:
  pid_t pid_ = -1;
  int code_sortie_ = -1;
  int entree_ = -1;  // its standard input
  LecteurLignes sortie_{-1};
  int fd_sortie_ = -1;
};

// From now on SIGINT, SIGTERM and SIGHUP kill every running child (and its
// process group) before the program dies of the signal: the children are in
// groups of their own, so a Ctrl+C on the terminal reaches only us.
void finir_enfants_sur_signal();

// Milliseconds of a steady clock.
long long maintenant_ms();

// A listening TCP socket on host (an address or a name) and port (0: any
// free port, reported in port_reel); -1 with a reason on failure.
int ouvrir_ecoute(const std::string& hote, int port, int& port_reel, std::string& erreur);
// A connection from the listening socket within delai_ms, or -1.
int accepter(int ecoute, int delai_ms);
// A connection to host:port within delai_ms, or -1 with a reason.
int connecter(const std::string& hote, int port, int delai_ms, std::string& erreur);
// "host:port" with a port of 1..65535.
bool lire_hote_port(const std::string& texte, std::string& hote, int& port);

// DamExchange messages on a connected socket: each ends with a zero byte.
class CanalDxp {
 public:
  explicit CanalDxp(int fd = -1) : fd_(fd) {}
  CanalDxp(const CanalDxp&) = delete;
  CanalDxp& operator=(const CanalDxp&) = delete;
  ~CanalDxp() { fermer(); }
  bool envoyer(const std::string& message);
  // 1: a message; 0: nothing within delai_ms; -1: closed, or a message too
  // long (erreur says which).
  int recevoir(std::string& message, int delai_ms, std::string& erreur);
  void fermer();
  bool ouvert() const { return fd_ >= 0; }

 private:
  int fd_;
  std::string tampon_;
};
