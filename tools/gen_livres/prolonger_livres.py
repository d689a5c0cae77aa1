#!/usr/bin/env python3
"""Prolongs lines of opening theory into book lines and checks their balance.

    prolonger_livres.py CLI THEORY COLOUR BOOK [--length N]

CLI is velunor-cli; THEORY holds lines of theory in the usual notation (its
heading, the comments before its first blank line, is skipped; other comments
and blank lines are copied; a line whose comment holds "[b]" or "[n]" goes to
that colour's book only); COLOUR is "b" (the book for white) or "n" (the book
for black); BOOK is written with each line as "THEORY | EXTENSION  # SCORE".

Each theory move is checked first: a move the engine finds costing its side
more than 0.6 man against its own choice there (both searched at depth 5 after
the move) ends the theory there. A line shorter than N half-moves (30 by
default), or one that ends with the other colour's move, is then prolonged by
the engine, books off: the book's colour plays its choice at depth 7, the other
colour its choice at depth 6. The final position is searched at depth 8 and the
score for the book's colour, in men, is written after the line. When that
colour is worse than 0.3 man the line is prolonged again with its colour at
depth 9, and left out, named on standard error, if it is still worse. An illegal line is
named and left out too. Run it by hand when the theory changes; the build only
replays the lines (gen_livres).
"""
import subprocess
import sys


class Moteur:
    def __init__(self, cli):
        self.p = subprocess.Popen([cli, "hub"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.envoyer("hub")
        self.attendre("wait")
        self.envoyer("set-param name=book value=false")
        self.envoyer("set-param name=tt-size value=25")
        self.envoyer("init")
        self.attendre("ready")

    def envoyer(self, ligne):
        self.p.stdin.write(ligne + "\n")
        self.p.stdin.flush()

    def attendre(self, debut):
        while True:
            ligne = self.p.stdout.readline()
            if not ligne:
                raise RuntimeError("the engine stopped")
            if ligne.startswith("error"):
                raise RuntimeError(ligne.strip())
            if ligne.startswith(debut):
                return ligne.strip()

    def chercher(self, coups, profondeur):
        """The engine's move (from, to, capture) and its score for the side to
        move in hundredths, None when the move was forced and not searched.
        Each search starts from empty tables, so that a verdict does not hang
        on the searches made before it."""
        self.envoyer("new-game")
        self.envoyer('pos moves="%s"' % " ".join(coups))
        self.envoyer("level depth=%d" % profondeur)
        self.envoyer("go think")
        score, erreur = None, None
        while True:
            ligne = self.p.stdout.readline()
            if not ligne:
                raise RuntimeError("the engine stopped")
            if ligne.startswith("error"):
                erreur = ligne.strip()  # the search still answers, on the previous position
            if ligne.startswith("info"):
                score = int(ligne.split("score=")[1].split()[0])
            elif ligne.startswith("done"):
                if erreur:
                    raise RuntimeError(erreur)
                if "move=" not in ligne:
                    return None, score
                coup = ligne.split("move=")[1].split()[0]
                sep = "x" if "x" in coup else "-"
                morceaux = coup.split(sep)
                return "%s%s%s" % (morceaux[0], sep, morceaux[1]), score


ENTETE = """# Opening lines played by the computer with %(camp)s ("%(livre)s").
# Each line is a game from the start position in the usual notation; the
# computer follows a line while the game matches it and plays %(camp)s's next
# move. Before the "|" is the opening theory of theorie.txt; after it, the
# engine's continuation (books off: %(camp)s's moves at depth 7, the other
# side's at depth 6). A line with no "|" is theory to its end. The number after
# a line is the engine's score of its final position at depth 8, in men, for
# %(camp)s; lines where %(camp)s was worse than 0.3 man were left out.
# Made from theorie.txt by tools/gen_livres/prolonger_livres.py: change the
# theory there and run it again rather than editing these lines.
"""


def lignes_theorie(f, couleur):
    """The theory lines for one colour's book: a line whose comment holds
    "[b]" or "[n]" belongs to that colour's book only. Yields (number, text,
    moves), moves None for a comment or a blank line; the file's own heading
    (the comments before its first blank line) is skipped."""
    entete = True
    for numero, brut in enumerate(f, 1):
        entete = entete and brut.startswith("#")
        if entete:
            continue
        texte, _, commentaire = brut.partition("#")
        if not texte.strip():
            yield numero, brut, None
            continue
        couleurs = {c for c in "bn" if "[%s]" % c in commentaire} or {"b", "n"}
        if couleur in couleurs:
            yield numero, brut, [m for m in texte.split() if not m.endswith(".")]


def verifier_theorie(moteur, coups):
    """The number of theory moves the engine accepts. A move costs its side
    what it loses against the engine's own choice (depth 6) in the same
    position: the score after it less the score after the engine's move, both
    searched at depth 5 for the other side, so that the two stand on the same
    horizon and the engine's own choice costs nothing. A move that costs more
    than 0.6 man ends the theory there."""
    for k in range(1, len(coups) + 1):
        choix, _ = moteur.chercher(coups[: k - 1], 6)
        if choix is None or choix == coups[k - 1]:
            continue
        _, apres = moteur.chercher(coups[:k], 5)
        _, reference = moteur.chercher(coups[: k - 1] + [choix], 5)
        if apres is not None and reference is not None and apres - reference > 60:
            return k - 1
    return len(coups)


def prolonger(moteur, coups, camp, longueur, profondeurs):
    """The engine's continuation to the length, ending with the book colour's
    move, and the final score for the book's colour in hundredths."""
    suite = []
    while len(coups) + len(suite) < longueur or (len(coups) + len(suite)) % 2 != 1 - camp:
        cote = (len(coups) + len(suite)) % 2
        coup, _ = moteur.chercher(coups + suite, profondeurs[0] if cote == camp else profondeurs[1])
        if coup is None:
            break
        suite.append(coup)
    # A forced reply is played first, as the engine does not search it.
    fin = coups + suite
    coup, score = moteur.chercher(fin, 8)
    cote = len(fin) % 2
    if score is None and coup is not None:
        _, score = moteur.chercher(fin + [coup], 8)
        cote = 1 - cote
    if score is None:
        score = 0
    return suite, score if cote == camp else -score


def main():
    args = sys.argv[1:]
    longueur = 30
    if "--length" in args:
        i = args.index("--length")
        longueur = int(args[i + 1])
        del args[i : i + 2]
    if len(args) != 4 or args[2] not in ("b", "n"):
        sys.exit(__doc__)
    cli, theorie, couleur, sortie = args
    camp = 0 if couleur == "b" else 1  # the book's colour moves at half-moves k with k % 2 == camp
    moteur = Moteur(cli)
    gardees = ecartees = 0
    vues = set()  # theory lines already prolonged
    with open(theorie) as f, open(sortie, "w") as out:
        out.write(ENTETE % {"camp": "white" if camp == 0 else "black", "livre": "Ouvert_b.ouv" if camp == 0 else "Ouvert_n.ouv"})
        for numero, brut, coups in lignes_theorie(f, couleur):
            if coups is None:
                out.write(brut)
                continue
            try:
                bons = verifier_theorie(moteur, coups)
                if bons < len(coups):
                    print("%d: theory ends after %d half-moves, %s costs %s" % (numero, bons, coups[bons], "white" if bons % 2 == 0 else "black"), file=sys.stderr)
                    coups = coups[:bons]
                if " ".join(coups) in vues:
                    continue
                vues.add(" ".join(coups))
                # A second try plays the book's colour deeper before a line is left out.
                for profondeurs in ((7, 6), (9, 6)):
                    suite, pour_livre = prolonger(moteur, coups, camp, longueur, profondeurs)
                    if pour_livre >= -30:
                        break
            except RuntimeError as e:
                ecartees += 1
                print("%d: illegal: %s" % (numero, e), file=sys.stderr)
                continue
            ligne = " ".join(coups) + (" | " + " ".join(suite) if suite else "")
            if pour_livre < -30:
                ecartees += 1
                print("%d: left out (%+.2f): %s" % (numero, pour_livre / 100, ligne), file=sys.stderr)
                continue
            gardees += 1
            out.write("%s  # %+.2f\n" % (ligne, pour_livre / 100))
            out.flush()
    moteur.envoyer("quit")
    print("%d lines kept, %d left out" % (gardees, ecartees), file=sys.stderr)


if __name__ == "__main__":
    main()
