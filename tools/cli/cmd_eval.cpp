// eval: the static evaluation of a position, term by term, for both sides.
#include <cstdio>
#include <string>

#include "board/fen.h"
#include "board/fenetre.h"
#include "board/plateau.h"
#include "commandes.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"
#include "evaluation/parametres.h"

namespace {

// Options go first: --par is taken out of the copy before the count, so what remains must be at
// most one position, read into p from index 0; a position that cannot be read ends the command
// with status 2 and nothing printed here.
int cmd_eval(const Arguments& arguments) {
  Arguments args = arguments;
  std::string fichier;
  const bool autre_fichier = prendre_valeur(args, "--par", fichier);
  if (args.size() > 1) return erreur_usage("eval takes one position");
  Position p;
  if (!lire_position_argument(args, 0, p)) return 2;

  // Without --par the default parameter file is loaded instead.
  if (!autre_fichier) fichier = chemin_parametres_defaut();
  FenetreMemoire memoire;
  // While the parameters load, messages go to the in-memory window rather than to the screen. Any
  // message at all is taken as a failed load. The window is uninstalled before that check, so
  // nothing is left pointing at the local memoire on either path.
  installer_fenetre(&memoire);
  charger_parametres(fichier);
  installer_fenetre(nullptr);
  if (!memoire.messages.empty()) return erreur_usage("cannot open the parameter file " + fichier);
  avertir_parametres(fichier);

  // As a search from this position would leave the evaluation: root side to
  // move, phase, men table and variant flags chosen here.
  poser_position(p);
  // The root side is set to the side to move of the position just posed, before
  // preparer_evaluation fills etat_evaluation for it.
  fixer_camp_racine(trait);
  preparer_evaluation();
  // e reads the shared evaluation state that preparer_evaluation has just filled; it is not a
  // copy.
  const EtatEvaluation& e = etat_evaluation;
  std::printf("men %d+%d, kings %d+%d, phase %d, variant type 1 %d, type 2 %d\n", nb_par_code[PION_BLANC],
              nb_par_code[PION_NOIR], nb_par_code[DAME_BLANCHE], nb_par_code[DAME_NOIRE], e.phase_racine,
              e.variante1, e.variante2);

  DetailEvaluation d[2];
  int16_t score[2];
  // Index 0 is the white column and 1 the black one. Each side gets both the summed score and a
  // term-by-term breakdown, the latter with the widest window the bounds allow.
  for (int camp = 0; camp < 2; ++camp) {
    score[camp] = evaluer_position(camp);  // sums for this side, ply 2
    evaluer_detail(camp, -BORNE_SCORE, BORNE_SCORE, d[camp]);
  }
  // champ is a pointer to a member of DetailEvaluation of any numeric type; its value is cast to
  // int and printed for white, then black.
  auto ligne = [&](const char* nom, auto champ) {
    std::printf("%-22s %7d %7d\n", nom, static_cast<int>(d[0].*champ), static_cast<int>(d[1].*champ));
  };
  // A term guarded by a flag prints "-" for a side whose flag is false, so a zero that was
  // computed can be told apart from a term that was not called.
  auto appel = [&](const char* nom, int32_t DetailEvaluation::*champ, bool DetailEvaluation::*appele) {
    std::string t[2];
    for (int c = 0; c < 2; ++c) t[c] = d[c].*appele ? std::to_string(d[c].*champ) : "-";
    std::printf("%-22s %7s %7s\n", nom, t[0].c_str(), t[1].c_str());
  };
  std::printf("%-22s %7s %7s\n", "(1/200 of a man)", "white", "black");
  ligne("king value", &DetailEvaluation::valeur_dame);
  ligne("material", &DetailEvaluation::materiel);
  ligne("runaway men", &DetailEvaluation::percees);
  ligne("men tables (x2)", &DetailEvaluation::tables);
  ligne("tempo weight", &DetailEvaluation::poids_tempo);
  ligne("tempo", &DetailEvaluation::tempo);
  ligne("zones and centre", &DetailEvaluation::zones_centre);
  ligne("wings", &DetailEvaluation::ailes);
  appel("outposts", &DetailEvaluation::avant_postes, &DetailEvaluation::avant_postes_appeles);
  appel("shots", &DetailEvaluation::motifs, &DetailEvaluation::motifs_appeles);
  appel("formations", &DetailEvaluation::formations, &DetailEvaluation::formations_appelees);
  appel("man safety", &DetailEvaluation::securite, &DetailEvaluation::securite_appelee);
  ligne("threat on last move", &DetailEvaluation::menace);
  ligne("ending tempo", &DetailEvaluation::tempo_finale);
  ligne("root move", &DetailEvaluation::coup_racine);
  ligne("positional", &DetailEvaluation::positionnel);
  ligne("before scaling", &DetailEvaluation::avant_reduction);
  ligne("scaling divisor", &DetailEvaluation::diviseur);
  ligne("score", &DetailEvaluation::resultat);
  // Both scores are halved with integer division, which truncates toward zero: 37 prints 18 and
  // -37 prints -18.
  std::printf("Eval stat blancs:%4d  Eval stat noirs:%4d\n", score[0] / 2, score[1] / 2);
  // The same two halved values again, alone on the last line, as the command's description
  // promises.
  std::printf("%d %d\n", score[0] / 2, score[1] / 2);
  return 0;
}

// The command is registered during static initialisation of this file; the bool only keeps the
// result of enregistrer_commande.
const bool enregistre = enregistrer_commande(
    {"eval", "[FEN] [--par FILE]: the static evaluation term by term for each side; last line the two values "
             "shown as Eval stat blancs and Eval stat noirs",
     cmd_eval});

}  // namespace
