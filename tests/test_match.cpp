// The match runner: its score and Elo, its PDN, the shipped openings, and
// short matches against our engine and against small misbehaving engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "board/fen.h"
#include "cli.h"
#include "board/fichiers.h"
#include "board/plateau.h"
#include "engine/recherche.h"
#include "protocoles/adjudication.h"
#include "protocoles/hub.h"
#include "protocoles/match.h"
#include "protocoles/reseau.h"
#include "protocoles/session.h"

namespace {

// Bilan is read as wins, draws, losses, the order texte_bilan prints. No games at all, and a score
// of 100%, leave the difference undefined, since -400 log10(1/p - 1) has no finite value at p = 1.
TEST(Elo, DifferenceEtMarge) {
  EXPECT_FALSE(calculer_elo(Bilan{}).defini);
  EXPECT_FALSE(calculer_elo(Bilan{10, 0, 0}).defini);
  // 5 + 10/2 = 10 points out of 20 gives p = 0.5, so the difference is 0.
  const Elo egal = calculer_elo(Bilan{5, 10, 5});
  ASSERT_TRUE(egal.defini);
  EXPECT_NEAR(egal.difference, 0, 1e-9);
  // p = 0.7: -400 log10(1/0.7 - 1) = 147.2.
  const Elo e = calculer_elo(Bilan{30, 10, 10});
  EXPECT_NEAR(e.difference, 147.2, 0.1);
  // s2 = (30*0.09 + 10*0.04 + 10*0.49)/50 = 0.16, se = 0.0566; (E(0.8109) - E(0.5891)) / 2 = (252.9 - 62.6) / 2.
  EXPECT_NEAR(e.marge, 95.1, 0.1);
  // The score is printed to one decimal, and the Elo is signed and followed by its margin after
  // +/-.
  EXPECT_EQ(texte_bilan(Bilan{30, 10, 10}), "W/D/L 30/10/10, score 70.0%, Elo +147.2 +/- 95.1");
  // When every game is lost, only -inf is printed, with no margin.
  EXPECT_EQ(texte_bilan(Bilan{0, 0, 3}), "W/D/L 0/0/3, score 0.0%, Elo -inf");
  // More games, narrower margin.
  EXPECT_LT(calculer_elo(Bilan{300, 100, 100}).marge, e.marge / 3);
}

// Double quotes inside a tag value are written as single quotes. A game from the start position
// with white to move gets no FEN tag, and the result follows the blank line after the tags.
TEST(Pdn, EtiquettesCoupsEtFen) {
  PartiePdn p;
  p.evenement = "test";
  p.blanc = "A \"quoted\"";
  p.noir = "B";
  p.resultat = "1-1";
  p.depart = plateau_depart();
  const std::string t0 = ecrire_pdn(p);
  EXPECT_NE(t0.find("[White \"A 'quoted'\"]\n"), std::string::npos);
  EXPECT_NE(t0.find("[GameType \"20\"]\n"), std::string::npos);
  EXPECT_EQ(t0.find("[FEN"), std::string::npos);
  EXPECT_NE(t0.find("\n\n1-1\n"), std::string::npos);
  // With black to move the position differs from the standard start, so a FEN tag appears, and the
  // first move is numbered 1... as black's.
  p.depart.camp = 1;
  CoupMatch a;
  std::string e;
  ASSERT_TRUE(trouver_coup(p.depart, 19, 23, {}, a));
  p.coups = {a};
  // 32-28 is looked up on a copy where 19-23 has already been played and white is to move.
  PlateauMatch q = p.depart;
  jouer_match(q, a);
  CoupMatch b;
  ASSERT_TRUE(trouver_coup(q, 32, 28, {}, b));
  p.coups.push_back(b);
  // Results use two points per game: 1-1 is a draw, and 0-2 gives both points to the side named
  // second, black.
  p.resultat = "0-2";
  const std::string t = ecrire_pdn(p);
  EXPECT_NE(t.find("[FEN \"B:W31-50:B1-20\"]"), std::string::npos) << t;
  EXPECT_NE(t.find("1... 19-23 2. 32-28 0-2"), std::string::npos) << t;
}

// Every opening in the shipped file must have as many white as black pieces, appear only once, and
// score within 40 at depth 5. The opening books are off, so the search judges each position rather
// than a book; the duplicate check compares each position with all earlier ones.
TEST(Ouvertures, LeFichierLivreEstEquilibre) {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  std::string texte, e;
  ASSERT_TRUE(lire_fichier(chemin_programme("ouvertures_match.txt"), texte));
  std::vector<PlateauMatch> positions;
  ASSERT_TRUE(lire_ouvertures(texte, positions, e)) << e;
  ASSERT_GE(positions.size(), 50u);
  SessionMoteur s;
  s.livres = false;
  for (size_t k = 0; k < positions.size(); ++k) {
    const PlateauMatch& p = positions[k];
    int blancs = 0, noirs = 0;
    for (int c = 1; c <= 50; ++c) {
      blancs += est_blanc(p.cases[c]);
      noirs += est_noir(p.cases[c]);
    }
    EXPECT_EQ(blancs, noirs) << k;
    for (size_t j = 0; j < k; ++j) EXPECT_FALSE(positions[j] == p) << j << " and " << k;
    s.nouvelle_partie();
    s.poser(p, {});
    FenetreSession f;
    f.limites.profondeur = 5;
    const ResultatRecherche r = s.chercher(f);
    ASSERT_TRUE(r.trouve);
    EXPECT_LE(std::abs(r.score), 40) << "opening " << k << " is not balanced";
  }
}

// aller repeats with period 4, and 300 is a multiple of 4, so after the loop q is the start
// position again. The session receives the whole history and must still report that position and
// return a legal move.
TEST(Session, UnePartiePlusLongueQueLeReleve) {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  // Two kings that never meet, 300 half-moves back and forth: more than the
  // engine's record holds.
  PlateauMatch p = plateau_de([] {
    Position q;
    std::string e;
    lire_fen("W:WK36:BK15", q, e);
    return q;
  }());
  std::vector<CoupMatch> coups;
  PlateauMatch q = p;
  const int aller[4][2] = {{36, 31}, {15, 20}, {31, 36}, {20, 15}};
  for (int k = 0; k < 300; ++k) {
    CoupMatch c;
    ASSERT_TRUE(trouver_coup(q, aller[k % 4][0], aller[k % 4][1], {}, c));
    coups.push_back(c);
    jouer_match(q, c);
  }
  SessionMoteur s;
  s.nouvelle_partie();
  s.poser(p, coups);
  EXPECT_EQ(s.position(), q);
  FenetreSession f;
  f.limites.profondeur = 3;
  const ResultatRecherche r = s.chercher(f);
  ASSERT_TRUE(r.trouve);
  const std::vector<CoupMatch> legaux = coups_legaux_match(q);
  // The move must appear among the legal moves of q, compared by value.
  EXPECT_NE(std::find(legaux.begin(), legaux.end(), r.coup), legaux.end());
}

TEST(Ouvertures, LignesRefusees) {
  std::vector<PlateauMatch> p;
  std::string e;
  // Comment lines, blank lines, a trailing '; comment' and a CRLF line end are all accepted.
  EXPECT_TRUE(lire_ouvertures("# comment\n\nW:W31-50:B1-20 ; start\r\n", p, e)) << e;
  EXPECT_EQ(p.size(), 1u);
  EXPECT_FALSE(lire_ouvertures("W:W31-50:B1-20\nW:Q\n", p, e));
  // rfind at position 0 tests that the error message starts with the number of the bad line.
  EXPECT_EQ(e.rfind("line 2:", 0), 0u);
  // A file holding no position at all is refused.
  EXPECT_FALSE(lire_ouvertures("# nothing\n", p, e));
  EXPECT_FALSE(lire_ouvertures("W:W6:B1\n", p, e)) << "no move for white";
}

// Relies on googletest's TempDir ending with a path separator.
std::string pdn_temporaire(const char* nom) { return ::testing::TempDir() + nom; }

TEST(Match, NotreMoteurContreLuiMemeEnHub) {
  const std::string pdn = pdn_temporaire("hub.pdn");
  // Single quotes make the shell pass the engine's command and its hub argument as one --engine
  // value.
  const std::string moteur = std::string("'") + VELUNOR_CLI + " hub'";
  const SortieCli s = lancer_cli("match --engine " + moteur + " --engine " + moteur + " --games 2 --depth 2 --pdn " + pdn);
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte).rfind("W/D/L ", 0), 0u) << s.texte;
  EXPECT_NE(s.texte.find("game 2/2: "), std::string::npos);
  EXPECT_NE(s.texte.find("Velunor: illegal moves 0, crashes 0, time losses 0"), std::string::npos) << s.texte;
  std::string texte;
  ASSERT_TRUE(lire_fichier(pdn, texte));
  EXPECT_NE(texte.find("[FEN \""), std::string::npos) << "games start from the shipped openings";
  // The runner writes its PDN file with CRLF line ends, unlike the string from ecrire_pdn tested
  // above.
  EXPECT_NE(texte.find("[GameType \"20\"]\r\n"), std::string::npos);
}

TEST(Match, ContreDesMoteursDeTest) {
  // Each stub misbehaves in one way and must lose both games to our engine, which comes first and
  // whose tally is the last line; for premier-coup only a clean finish is checked.
  struct Cas {
    std::string moteur;
    const char* bilan;      // the stub's line
    const char* resultat;   // the last line
  };
  const std::string stubs = VELUNOR_STUBS;
  for (const Cas& c : {Cas{STUB_PREMIER_COUP, "premier-coup: illegal moves 0, crashes 0, time losses 0", "W/D/L "},
                       Cas{stubs + "/plante.sh", "plante: illegal moves 0, crashes 2, time losses 0", "W/D/L 2/0/0"},
                       Cas{stubs + "/charabia.sh", "charabia: illegal moves 2, crashes 0, time losses 0", "W/D/L 2/0/0"},
                       Cas{stubs + "/lent.sh", "lent: illegal moves 0, crashes 0, time losses 2", "W/D/L 2/0/0"}}) {
    const std::string moteur = std::string("'") + VELUNOR_CLI + " hub'";
    // --start plays from the start position instead of the shipped openings; the short move time
    // is what the slow stub exceeds.
    const SortieCli s = lancer_cli("match --engine " + moteur + " --engine '" + c.moteur + "' --games 2 --move-time 0.05 --start --pdn " +
                            pdn_temporaire("stub.pdn"));
    EXPECT_EQ(s.statut, 0) << c.moteur << s.texte;
    EXPECT_NE(s.texte.find(c.bilan), std::string::npos) << c.moteur << "\n" << s.texte;
    EXPECT_EQ(derniere_ligne(s.texte).rfind(c.resultat, 0), 0u) << c.moteur << "\n" << s.texte;
  }
}

TEST(Match, MauvaisesOptions) {
  // Each option set must fail with exit status 2 and print a single line, so the only newline is
  // the last character. Concurrency 0 and 17 bound the allowed range, and DXP refuses a
  // concurrency of 2.
  for (const char* args : {"match", "match --engine x", "match --dxp nowhere", "match --dxp 127.0.0.1:99999",
                           "match --engine a --engine b --games 0", "match --engine a --engine b --move-time -1",
                           "match --engine a --engine b --openings /nonexistent", "match --engine true --engine b",
                           "match --engine a --engine b --concurrency 0", "match --engine a --engine b --concurrency 17",
                           "match --dxp 127.0.0.1:5 --concurrency 2"}) {
    const SortieCli s = lancer_cli(args);
    EXPECT_EQ(s.statut, 2) << args << ": " << s.texte;
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << args << ": " << s.texte;
  }
}

// The games in their PDN file, each from its "[Event" tag.
std::vector<std::string> parties_pdn(const std::string& fichier) {
  std::string texte;
  lire_fichier(fichier, texte);
  std::vector<std::string> parties;
  for (size_t i = texte.find("[Event"); i != std::string::npos;) {
    const size_t j = texte.find("[Event", i + 1);
    parties.push_back(texte.substr(i, j == std::string::npos ? j : j - i));
    i = j;
  }
  return parties;
}

// The runner's output without its lines on standard error, which games
// played side by side may give in any order.
std::string sans_erreurs(const std::string& texte) {
  std::istringstream lignes(texte);
  std::string l, r;
  // Keeps only the lines that do not start with the velunor-cli: prefix.
  while (std::getline(lignes, l))
    if (l.rfind("velunor-cli: ", 0) != 0) r += l + "\n";
  return r;
}

// Games played side by side are those of the match played in turn: the same
// openings and colours, moves and results, in the same order in the PDN and
// on standard output. An engine that crashes in the games of one opening
// loses those and leaves the others as they were.
TEST(Match, PartiesSimultaneesCommeEnSerie) {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  std::string texte, e;
  ASSERT_TRUE(lire_fichier(chemin_programme("ouvertures_match.txt"), texte));
  std::vector<PlateauMatch> ouvertures;
  ASSERT_TRUE(lire_ouvertures(texte, ouvertures, e)) << e;
  const std::string premier = STUB_PREMIER_COUP;
  // This engine crashes when given the hub notation of ouvertures[1], so only that opening's two
  // games are lost.
  const std::string plante = premier + " --crash-on " + ecrire_position_hub(ouvertures[1]);
  const std::string pdn = pdn_temporaire("simultanees.pdn");
  struct Match {
    std::string sortie;
    std::vector<std::string> parties;
  };
  const auto jouer = [&](const std::string& second, int simultanees) {
    const SortieCli s = lancer_cli("match --engine '" + premier + " --last' --engine '" + second + "' --games 6 --depth 1 --pdn " +
                                   pdn + " --concurrency " + std::to_string(simultanees));
    EXPECT_EQ(s.statut, 0) << s.texte;
    return Match{s.texte, parties_pdn(pdn)};
  };
  const Match net = jouer(premier, 1);
  ASSERT_EQ(net.parties.size(), 6u) << net.sortie;
  EXPECT_NE(net.sortie.find("premier-coup: illegal moves 0, crashes 0, time losses 0"), std::string::npos) << net.sortie;
  for (int simultanees : {2, 4}) {
    const Match m = jouer(premier, simultanees);
    EXPECT_EQ(m.sortie, net.sortie) << simultanees;
    EXPECT_EQ(m.parties, net.parties) << simultanees;
  }

  const Match en_serie = jouer(plante, 1);
  EXPECT_NE(en_serie.sortie.find("premier-coup: illegal moves 0, crashes 2, time losses 0"), std::string::npos) << en_serie.sortie;
  const Match ensemble = jouer(plante, 3);
  EXPECT_EQ(sans_erreurs(ensemble.sortie), sans_erreurs(en_serie.sortie));
  EXPECT_EQ(ensemble.parties, en_serie.parties);
  ASSERT_EQ(ensemble.parties.size(), 6u) << ensemble.sortie;
  // Indices 2 and 3 are games 3 and 4; they must differ from the clean run and be reported as
  // crash losses.
  for (int g : {2, 3}) {
    EXPECT_NE(ensemble.parties[g], net.parties[g]) << g;
    EXPECT_NE(ensemble.sortie.find("game " + std::to_string(g + 1) + ": premier-coup loses (crash)"), std::string::npos)
        << ensemble.sortie;
  }
  // The games of the other openings are unchanged by the crash.
  for (int g : {0, 1, 4, 5}) EXPECT_EQ(ensemble.parties[g], net.parties[g]) << g;
  EXPECT_NE(lancer_cli("match --help").texte.find("[--concurrency N]"), std::string::npos);
}

// Each engine searches on one thread unless the runner's own environment
// says otherwise.
TEST(Match, VariableDesFilsDuMoteur) {
  // The variable is saved here and restored at the end, and only EXPECT checks run in between, so
  // the environment is put back as it was found.
  const char* avant = std::getenv("VELUNOR_THREADS");
  const std::string sauve = avant ? avant : "";
  struct Cas {
    const char* valeur;  // in the runner's environment; null: none
    const char* bilan;
  };
  // With --threads-name the stub names itself after the thread count it receives: threads-1 when
  // the runner has no VELUNOR_THREADS, threads-3 when the variable is 3.
  for (const Cas& c : {Cas{nullptr, "threads-1: illegal moves 0"}, Cas{"3", "threads-3: illegal moves 0"}}) {
    if (c.valeur) setenv("VELUNOR_THREADS", c.valeur, 1);
    else unsetenv("VELUNOR_THREADS");
    const SortieCli s = lancer_cli(std::string("match --engine '") + STUB_PREMIER_COUP + " --threads-name' --engine " + STUB_PREMIER_COUP +
                                   " --games 2 --concurrency 2 --depth 1 --start --pdn " + pdn_temporaire("fils.pdn"));
    EXPECT_EQ(s.statut, 0) << s.texte;
    EXPECT_NE(s.texte.find(c.bilan), std::string::npos) << s.texte;
  }
  if (avant) setenv("VELUNOR_THREADS", sauve.c_str(), 1);
  else unsetenv("VELUNOR_THREADS");
}

// The process groups but sauf of the running processes whose command line holds marque.
std::set<pid_t> groupes_de(const std::string& marque, pid_t sauf) {
  std::set<pid_t> groupes;
  for (const auto& d : std::filesystem::directory_iterator("/proc")) {
    std::string ligne;
    if (!lire_fichier(d.path() / "cmdline", ligne) || ligne.find(marque) == std::string::npos) continue;
    std::ifstream stat(d.path() / "stat");
    std::string pid, nom, etat;
    pid_t groupe = 0, parent = 0;
    if (stat >> pid >> nom >> etat >> parent >> groupe && groupe != sauf) groupes.insert(groupe);
  }
  return groupes;
}

// Processes of these groups still alive (zombies are not: whoever adopted
// them has yet to reap them).
int vivants_dans(const std::set<pid_t>& groupes) {
  int n = 0;
  for (const auto& d : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(d.path() / "stat");
    std::string pid, nom, etat;
    pid_t groupe = 0, parent = 0;
    // The name is in parentheses and holds no blank for the processes here.
    if (stat >> pid >> nom >> etat >> parent >> groupe && etat != "Z" && groupes.count(groupe)) ++n;
  }
  return n;
}

// A Ctrl+C ends the engines of every game at once, even those still thinking.
TEST(Match, InterruptionSansOrphelins) {
  // A mark unique to this run is passed to the slow stub, so its processes can be found in /proc.
  const std::string marque = "velunor-orphelins-" + std::to_string(getpid());
  Processus match;
  std::string e, l;
  ASSERT_TRUE(match.lancer(std::string(VELUNOR_CLI) + " match --engine " + STUB_PREMIER_COUP + " --engine '" + VELUNOR_STUBS +
                               "/lent.sh " + marque + "' --games 4 --concurrency 2 --move-time 5 --start --pdn " +
                               pdn_temporaire("orphelins.pdn"),
                           e))
      << e;
  // Both slow engines thinking: each shell has its "sleep" beside it.
  std::set<pid_t> groupes;
  // Polls every 50 ms, at most 200 times (10 s), until there are two groups, one per concurrent
  // game, holding four live processes.
  for (int k = 0; k < 200 && (groupes.size() < 2 || vivants_dans(groupes) < 4); ++k) {
    usleep(50000);
    groupes = groupes_de(marque, match.pid());  // the runner's command line holds it too
  }
  ASSERT_EQ(groupes.size(), 2u);
  ASSERT_EQ(vivants_dans(groupes), 4);
  // SIGINT goes to the runner alone; the test then requires the runner to end the engines' whole
  // groups.
  kill(match.pid(), SIGINT);
  // Drains the output until lire_ligne returns something other than 1, so the runner can finish
  // writing.
  while (match.lire_ligne(l, 20000) == 1) {
  }
  match.arreter(5000);
  int vivants = vivants_dans(groupes);
  // Allows the engines up to 100 × 50 ms = 5 s more to die before the final count.
  for (int k = 0; k < 100 && vivants > 0; ++k) {
    usleep(50000);
    vivants = vivants_dans(groupes);
  }
  EXPECT_EQ(vivants, 0);
}

TEST(Match, MoteurQuiNeDemarrePas) {
  struct Cas {
    const char* moteur;
    const char* message;
  };
  // A missing command, a file that cannot run, and an engine that exits before replying to hub
  // each stop the match with status 2 and a one-line reason that names the first engine.
  for (const Cas& c : {Cas{"/nonexistent", "first engine: could not be started (\"/nonexistent\": command not found)"},
                       Cas{"/dev/null", "first engine: could not be started (\"/dev/null\": not executable)"},
                       Cas{"true", "first engine: it ended before answering \"hub\" (exit status 0)"}}) {
    const SortieCli s = lancer_cli(std::string("match --engine ") + c.moteur + " --engine true");
    EXPECT_EQ(s.statut, 2) << s.texte;
    EXPECT_EQ(derniere_ligne(s.texte), std::string("velunor-cli: ") + c.message) << s.texte;
    // Told once, not once for each game played at the same time.
    const SortieCli ensemble = lancer_cli(std::string("match --engine ") + c.moteur + " --engine true --concurrency 3");
    EXPECT_EQ(ensemble.statut, 2);
    EXPECT_EQ(ensemble.texte, s.texte);
  }
}

TEST(Match, NotreMoteurContreUnServeurDxp) {
  Processus serveur;
  std::string e, l;
  // Port 0 lets the system choose; the server's first line ends with the port after its last
  // colon.
  ASSERT_TRUE(serveur.lancer(std::string(VELUNOR_CLI) + " dxp --port 0 --idle 30 --games 2 --depth 2", e)) << e;
  ASSERT_EQ(serveur.lire_ligne(l, 20000), 1);
  const std::string port = l.substr(l.rfind(':') + 1);
  const SortieCli s = lancer_cli("match --dxp 127.0.0.1:" + port + " --games 2 --depth 2 --minutes 1 --pdn " + pdn_temporaire("dxp.pdn"));
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_NE(s.texte.find("game 2/2: "), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte).rfind("W/D/L ", 0), 0u) << s.texte;
  // Reads the server's lines until one starts with games, or reading fails; that line must report
  // two games.
  while (serveur.lire_ligne(l, 20000) == 1 && l.rfind("games", 0) != 0) {
  }
  EXPECT_EQ(l, "games 2");
}

// Two white kings beat a lone black man whichever side is to move, and the mirror case wins for
// black. King against king is a draw, the start position has no verdict and counts as a draw, and
// a side with no legal move loses.
TEST(Adjudication, VerdictDesFinalesSinonNulle) {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  struct Cas {
    const char* fen;
    Issue issue;
    const char* raison;
  };
  for (const Cas& c : {Cas{"W:WK28,K33:B6", Issue::gain_blanc, "endgame verdict: white wins"},
                       Cas{"B:WK28,K33:B6", Issue::gain_blanc, "endgame verdict: white wins"},
                       Cas{"W:W45:BK28,K33", Issue::gain_noir, "endgame verdict: black wins"},
                       Cas{"W:WK47:BK4", Issue::nulle, "endgame verdict: draw"},
                       Cas{"W:W31-50:B1-20", Issue::nulle, "no endgame verdict: draw"},
                       Cas{"W:W46:B41,37", Issue::gain_noir, "white cannot move"}}) {
    Position q;
    std::string e;
    ASSERT_TRUE(lire_fen(c.fen, q, e)) << c.fen;
    const Adjudication a = adjuger(plateau_de(q));
    EXPECT_EQ(a.issue, c.issue) << c.fen;
    EXPECT_EQ(a.raison, c.raison) << c.fen;
  }
}

// A DXP peer that stops each game with GAMEEND reason 0: adjudicated once the
// move count of the request is reached, a refusal (and a loss) before.
TEST(Match, FinDePartieDxpSansRaison) {
  struct Cas {
    const char* stub;
    const char* options;
    const char* dans_pdn;
    const char* bilan;
  };
  // A one-position openings file with two white kings against a black man, so adjudication after
  // one move gives white the win.
  const std::string ouvertures = pdn_temporaire("ouverture_finale.txt");
  {
    std::FILE* f = std::fopen(ouvertures.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("W:WK28,K33:B6\n", f);
    std::fclose(f);
  }
  // Playing that opening with both colours, our side wins once and loses once: 1/0/1. From the
  // start, adjudication after 2 moves finds no verdict, so both games are drawn. With --early the
  // stub ends each game too soon and loses both; 0-2 appears in the PDN.
  for (const Cas& c : {Cas{"", "--moves 1 --openings ", "{adjudicated after 1 move, endgame verdict: white wins} 2-0", "W/D/L 1/0/1"},
                       Cas{"", "--moves 2 --start", "{adjudicated after 2 moves, no endgame verdict: draw} 1-1", "W/D/L 0/2/0"},
                       Cas{" --early", "--moves 2 --start", "0-2", "W/D/L 2/0/0"}}) {
    Processus serveur;
    std::string e, l;
    ASSERT_TRUE(serveur.lancer(std::string(STUB_DXP_FIN) + c.stub, e)) << e;
    ASSERT_EQ(serveur.lire_ligne(l, 20000), 1);
    std::string options = c.options;
    // An option string ending in a blank has the openings file path appended.
    if (options.ends_with(' ')) options += ouvertures;
    const std::string pdn = pdn_temporaire("fin.pdn");
    const SortieCli s = lancer_cli("match --dxp 127.0.0.1:" + l.substr(5) + " --games 2 --depth 2 --minutes 1 --pdn " + pdn + " " + options);
    EXPECT_EQ(s.statut, 0) << s.texte;
    EXPECT_EQ(derniere_ligne(s.texte).rfind(c.bilan, 0), 0u) << c.options << "\n" << s.texte;
    std::string texte;
    ASSERT_TRUE(lire_fichier(pdn, texte));
    EXPECT_NE(texte.find(c.dans_pdn), std::string::npos) << c.options << "\n" << texte;
  }
}

}  // namespace
