/*
 * Runs engine processes over pipes and carries lines and DXP messages over TCP sockets, with
 * millisecond deadlines on a steady clock. Processus::lancer starts a command under /bin/sh in its
 * own process group with stdin and stdout on pipes; ecrire sends lines, lire_ligne reads them
 * through a LecteurLignes, and arreter closes stdin, waits, kills if needed and reaps. Live child
 * pids sit in a fixed table of atomics, so that after finir_enfants_sur_signal, SIGINT, SIGTERM or
 * SIGHUP kill the engines before the program dies. ouvrir_ecoute, accepter and connecter set up
 * sockets, and CanalDxp ends each message with a zero byte.
 */
#include "protocoles/reseau.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

// Read by lancer to copy the whole environment into the child.
extern char** environ;

namespace {

// A line without a newline that reaches this size is handed out as it stands.
constexpr size_t LIGNE_MAX = 1 << 20;

// The running children, for the signal handler: lock-free atomics are the
// only shared state a handler may read.
constexpr int ENFANTS_MAX = 256;
// A slot holding 0 is free; static storage starts every slot at 0.
std::atomic<pid_t> enfants[ENFANTS_MAX];

// The compare-exchange claims the first free slot, so two threads never take the same one; with
// all 256 slots taken, the pid goes unrecorded.
void noter_enfant(pid_t p) {
  for (std::atomic<pid_t>& e : enfants) {
    pid_t libre = 0;
    if (e.compare_exchange_strong(libre, p)) return;
  }
}

// Frees the slot holding p; a pid that was never recorded changes nothing.
void oublier_enfant(pid_t p) {
  for (std::atomic<pid_t>& e : enfants) {
    pid_t lui = p;
    if (e.compare_exchange_strong(lui, 0)) return;
  }
}

// Kills each child's group, which the child made with setpgid, and also the pid itself, in case
// the group did not exist yet. With the default action restored, raise ends the program by the
// same signal, so its exit status reports it.
void tuer_enfants(int signal_recu) {
  const int errno_avant = errno;
  for (std::atomic<pid_t>& e : enfants) {
    const pid_t p = e.load();
    if (p <= 0) continue;
    kill(-p, SIGKILL);
    kill(p, SIGKILL);
  }
  // Not blocked in here (SA_NODEFER): we die at once, before another thread
  // takes its dead engine for a crash.
  signal(signal_recu, SIG_DFL);
  raise(signal_recu);
  errno = errno_avant;
}

const int SIGNAUX_FIN[] = {SIGINT, SIGTERM, SIGHUP};

// Waits up to delai_ms for fd to become readable: 1 ready, 0 not, -1 error.
int attendre(int fd, int delai_ms) {
  // An interrupted poll restarts with the full delay.
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int r = poll(&p, 1, delai_ms);
    if (r < 0 && errno == EINTR) continue;
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
}

// Loops over partial writes. On a socket, MSG_NOSIGNAL turns a closed peer into an error instead
// of SIGPIPE; a write returning 0 also counts as failure.
bool ecrire_tout(int fd, const char* octets, size_t n, bool socket) {
  while (n > 0) {
    const ssize_t k = socket ? send(fd, octets, n, MSG_NOSIGNAL) : write(fd, octets, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    octets += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// Only the first resolved address is used; AF_UNSPEC allows either IPv4 or IPv6.
bool adresse(const std::string& hote, int port, sockaddr_storage& a, socklen_t& taille, std::string& erreur) {
  addrinfo indices{};
  indices.ai_family = AF_UNSPEC;
  indices.ai_socktype = SOCK_STREAM;
  addrinfo* r = nullptr;
  const int e = getaddrinfo(hote.c_str(), std::to_string(port).c_str(), &indices, &r);
  if (e != 0 || !r) {
    erreur = "cannot resolve \"" + hote + "\": " + gai_strerror(e);
    return false;
  }
  std::memcpy(&a, r->ai_addr, r->ai_addrlen);
  taille = r->ai_addrlen;
  freeaddrinfo(r);
  return true;
}

}  // namespace

// The steady clock does not jump when the wall clock is changed, so deadlines stay right.
long long maintenant_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LecteurLignes::ajouter(const char* octets, size_t n) { tampon_.append(octets, n); }

// With "ab\r\ncd" buffered this returns "ab" and keeps "cd"; once input has ended, "cd" comes out
// as the last line.
bool LecteurLignes::ligne(std::string& l) {
  size_t i = tampon_.find('\n');
  if (i == std::string::npos) {
    // An endless line is cut rather than kept growing; so is the last one at the end of the input.
    if (tampon_.size() < LIGNE_MAX && !(fin_ && !tampon_.empty())) return false;
    i = tampon_.size();
  }
  l = tampon_.substr(0, i);
  // A cut line has no newline to drop.
  tampon_.erase(0, i < tampon_.size() ? i + 1 : i);
  if (!l.empty() && l.back() == '\r') l.pop_back();
  return true;
}

// Returns false only when input has ended or failed. After the first read it keeps reading without
// waiting, and stops at a newline or at a read shorter than the buffer.
bool LecteurLignes::remplir(int delai_ms) {
  if (fin_) return false;
  int attente = delai_ms;
  for (;;) {
    const int r = attendre(fd_, attente);
    if (r < 0) {
      fin_ = true;
      return false;
    }
    if (r == 0) return true;
    char t[4096];
    const ssize_t n = read(fd_, t, sizeof t);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      fin_ = true;
      return false;
    }
    ajouter(t, static_cast<size_t>(n));
    if (tampon_.find('\n') != std::string::npos) return true;
    attente = 0;
    if (static_cast<size_t>(n) < sizeof t) return true;
  }
}

void finir_enfants_sur_signal() {
  struct sigaction a {};
  a.sa_handler = tuer_enfants;
  // SA_NODEFER keeps the signal unblocked inside the handler, so the signal re-raised there takes
  // effect at once.
  a.sa_flags = SA_NODEFER;
  sigemptyset(&a.sa_mask);
  for (int sig : SIGNAUX_FIN) sigaction(sig, &a, nullptr);
}

bool Processus::lancer(const std::string& commande, std::string& erreur, const std::vector<std::string>& defauts) {
  // Any earlier child is stopped and reaped first.
  arreter();
  // Close-on-exec from the start: another thread's child, forked before we
  // could mark them, would hold our pipes open and hide our child's end.
  int vers_enfant[2], depuis_enfant[2];
  if (pipe2(vers_enfant, O_CLOEXEC) != 0) {
    erreur = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(depuis_enfant, O_CLOEXEC) != 0) {
    erreur = std::string("pipe: ") + std::strerror(errno);
    close(vers_enfant[0]);
    close(vers_enfant[1]);
    return false;
  }
  // Everything the child needs is made here: between fork and exec, in a
  // program with threads, it may only make system calls.
  const std::string script = "exec " + commande;
  std::vector<std::string> environnement;
  for (char** e = environ; *e; ++e) environnement.emplace_back(*e);
  for (const std::string& d : defauts)
    if (!std::getenv(d.substr(0, d.find('=')).c_str())) environnement.push_back(d);
  std::vector<char*> env;
  for (std::string& e : environnement) env.push_back(e.data());
  env.push_back(nullptr);
  char sh[] = "sh", option[] = "-c";
  char* argv[] = {sh, option, const_cast<char*>(script.c_str()), nullptr};
  // The child is noted before a terminating signal can be handled.
  sigset_t bloques, avant;
  sigemptyset(&bloques);
  for (int sig : SIGNAUX_FIN) sigaddset(&bloques, sig);
  // Blocking the ending signals from fork until noter_enfant means the handler never runs while
  // the child exists but is unrecorded; the child restores the old mask itself after resetting its
  // handlers.
  pthread_sigmask(SIG_BLOCK, &bloques, &avant);
  const pid_t p = fork();
  if (p < 0) {
    pthread_sigmask(SIG_SETMASK, &avant, nullptr);
    erreur = std::string("fork: ") + std::strerror(errno);
    for (int fd : {vers_enfant[0], vers_enfant[1], depuis_enfant[0], depuis_enfant[1]}) close(fd);
    return false;
  }
  if (p == 0) {
    // Its own group, so killing -pid also reaches processes the shell command starts.
    setpgid(0, 0);
    dup2(vers_enfant[0], 0);
    dup2(depuis_enfant[1], 1);
    // dup2 onto itself keeps close-on-exec (when our own 0 or 1 was closed).
    if (vers_enfant[0] == 0) fcntl(0, F_SETFD, 0);
    if (depuis_enfant[1] == 1) fcntl(1, F_SETFD, 0);
    // Ignored dispositions survive exec, so they are reset to the defaults for the engine.
    signal(SIGPIPE, SIG_DFL);
    for (int sig : SIGNAUX_FIN) signal(sig, SIG_DFL);
    sigprocmask(SIG_SETMASK, &avant, nullptr);
    execve("/bin/sh", argv, env.data());
    // 127 when exec fails, as a shell reports a command it cannot run.
    _exit(127);
  }
  noter_enfant(p);
  pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  // The parent closes the child's ends, so reading fd_sortie_ reaches end of input once the child
  // exits.
  close(vers_enfant[0]);
  close(depuis_enfant[1]);
  pid_ = p;
  entree_ = vers_enfant[1];
  fd_sortie_ = depuis_enfant[0];
  sortie_ = LecteurLignes(fd_sortie_);
  return true;
}

bool Processus::ecrire(const std::string& ligne) {
  if (entree_ < 0) return false;
  const std::string t = ligne + "\n";
  return ecrire_tout(entree_, t.data(), t.size(), false);
}

// Returns 1 with a line, 0 when delai_ms runs out, -1 at end of output; a negative delai_ms waits
// without limit.
int Processus::lire_ligne(std::string& l, int delai_ms) {
  if (fd_sortie_ < 0) return -1;
  const long long fin = maintenant_ms() + (delai_ms < 0 ? 0 : delai_ms);
  for (;;) {
    if (sortie_.ligne(l)) return 1;
    if (sortie_.fini()) return -1;
    const long long reste = fin - maintenant_ms();
    if (delai_ms >= 0 && reste <= 0) return 0;
    sortie_.remplir(delai_ms < 0 ? -1 : static_cast<int>(reste));
  }
}

// Closing stdin first lets an engine that quits on end of input leave on its own within delai_ms;
// otherwise it is killed.
void Processus::arreter(int delai_ms) {
  if (entree_ >= 0) close(entree_);
  entree_ = -1;
  if (pid_ > 0) {
    const long long fin = maintenant_ms() + delai_ms;
    // Waited for without reaping: until it is reaped its pid is no one
    // else's, so the signal handler may still kill it.
    const auto sorti = [&] {
      siginfo_t info{};
      // WNOWAIT leaves the child unreaped; a nonzero si_pid means it has exited, and an error from
      // waitid also counts as finished.
      return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    };
    bool fini = sorti();
    while (!fini && maintenant_ms() < fin) {
      usleep(10000);
      fini = sorti();
    }
    if (!fini) {
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
    }
    oublier_enfant(pid_);
    int statut = 0;
    // Blocking reap, retried on EINTR; code_sortie_ is -1 when the child did not exit normally,
    // e.g. when killed.
    while (waitpid(pid_, &statut, 0) < 0 && errno == EINTR) {
    }
    code_sortie_ = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    pid_ = -1;
  }
  if (fd_sortie_ >= 0) close(fd_sortie_);
  fd_sortie_ = -1;
  sortie_ = LecteurLignes(-1);
}

// Port 0 lets the system choose, and port_reel reports the port actually bound. SO_REUSEADDR
// allows binding again right after a previous listener closed.
int ouvrir_ecoute(const std::string& hote, int port, int& port_reel, std::string& erreur) {
  sockaddr_storage a{};
  socklen_t taille = 0;
  if (!adresse(hote, port, a, taille, erreur)) return -1;
  const int fd = socket(a.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    erreur = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  const int oui = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), taille) != 0 || listen(fd, 4) != 0) {
    erreur = "cannot listen on " + hote + ":" + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  sockaddr_storage b{};
  socklen_t tb = sizeof b;
  getsockname(fd, reinterpret_cast<sockaddr*>(&b), &tb);
  // The port is read from the structure of the socket's own family.
  port_reel = ntohs(b.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&b)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&b)->sin_port);
  return fd;
}

// Returns -1 on timeout or error. TCP_NODELAY sends each small message at once instead of holding
// it back.
int accepter(int ecoute, int delai_ms) {
  if (attendre(ecoute, delai_ms) != 1) return -1;
  const int fd = accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) {
    const int oui = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
  }
  return fd;
}

// Retries every 100 ms until delai_ms has passed, with a fresh socket for each attempt; erreur
// keeps the last failure.
int connecter(const std::string& hote, int port, int delai_ms, std::string& erreur) {
  sockaddr_storage a{};
  socklen_t taille = 0;
  if (!adresse(hote, port, a, taille, erreur)) return -1;
  const long long fin = maintenant_ms() + delai_ms;
  for (;;) {
    const int fd = socket(a.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      erreur = std::string("socket: ") + std::strerror(errno);
      return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), taille) == 0) {
      const int oui = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
      return fd;
    }
    erreur = "cannot connect to " + hote + ":" + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    // The server may still be starting: try again for a while.
    if (maintenant_ms() >= fin) return -1;
    usleep(100000);
  }
}

bool lire_hote_port(const std::string& texte, std::string& hote, int& port) {
  const size_t i = texte.rfind(':');
  // The last colon splits, so "[::1]:27531" gives host "::1" and port 27531. The port has 1 to 5
  // digits and must lie in 1..65535.
  if (i == std::string::npos || i == 0 || i + 1 >= texte.size() || texte.size() - i > 6) return false;
  int p = 0;
  for (size_t k = i + 1; k < texte.size(); ++k) {
    if (texte[k] < '0' || texte[k] > '9') return false;
    p = p * 10 + (texte[k] - '0');
  }
  if (p < 1 || p > 65535) return false;
  hote = texte.substr(0, i);
  if (hote.size() > 2 && hote.front() == '[' && hote.back() == ']') hote = hote.substr(1, hote.size() - 2);
  port = p;
  return true;
}

// A zero byte ends each DXP message on the wire.
bool CanalDxp::envoyer(const std::string& message) {
  if (fd_ < 0) return false;
  std::string t = message;
  t += '\0';
  return ecrire_tout(fd_, t.data(), t.size(), true);
}

// Returns 1 with a message, 0 on timeout, -1 with a reason. Messages already buffered come out one
// per call, even after the connection closed.
int CanalDxp::recevoir(std::string& message, int delai_ms, std::string& erreur) {
  const long long fin = maintenant_ms() + delai_ms;
  for (;;) {
    const size_t zero = tampon_.find('\0');
    if (zero != std::string::npos) {
      message = tampon_.substr(0, zero);
      tampon_.erase(0, zero + 1);
      return 1;
    }
    // 128 bytes with no zero byte cannot begin a valid message.
    if (tampon_.size() > 127) {
      erreur = "a message longer than 127 characters";
      return -1;
    }
    if (fd_ < 0) {
      erreur = "connection closed";
      return -1;
    }
    const long long reste = fin - maintenant_ms();
    if (reste <= 0) return 0;
    const int r = attendre(fd_, static_cast<int>(reste));
    if (r < 0) {
      erreur = "connection error";
      return -1;
    }
    if (r == 0) return 0;
    char t[512];
    const ssize_t n = recv(fd_, t, sizeof t, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      erreur = "connection closed by the peer";
      // Closed here so later calls report "connection closed" once the buffer is drained.
      fermer();
      return -1;
    }
    tampon_.append(t, static_cast<size_t>(n));
  }
}

// Safe to call twice: the descriptor is set to -1 after closing.
void CanalDxp::fermer() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
