#!/usr/bin/env python3
"""Looks for candidate positions for data/problemes/problemes.txt with velunor-cli:
shots in positions reached by random play, and won endgames where only one
move wins. Prints blocks in the source's format; the build checks each again.
  composer.py CLI KIND COUNT [SEED]     KIND: coup, fin, pions1v1, pions, dames
"""
import random
import re
import subprocess
import sys

CLI, KIND, COUNT = sys.argv[1], sys.argv[2], int(sys.argv[3])
random.seed(int(sys.argv[4]) if len(sys.argv) > 4 else 1)


def cli(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, check=False).stdout


def moves(fen):
    return [l.split()[0] for l in cli("moves", fen).splitlines()[:-1]]


def after(fen, line_moves):
    """Position after some half-moves, by velunor-cli play's own replay."""
    pdn = '[FEN "%s"]\n%s *\n' % (fen, " ".join(line_moves))
    open("/tmp/composer.pdn", "w").write(pdn)
    return None


def parse_fen(fen):
    side, *parts = fen.split(":")
    board = {}
    for p in parts:
        color = p[0]
        for item in filter(None, p[1:].split(",")):
            king = item.startswith("K")
            item = item.lstrip("K")
            if "-" in item:
                a, b = map(int, item.split("-"))
                for s in range(a, b + 1):
                    board[s] = (color, king)
            else:
                board[int(item)] = (color, king)
    return side, board


def material(fen, side):
    _, board = parse_fen(fen)
    return sum(1 if color == side else -1 for color, king in board.values())


def kings(fen, side):
    _, board = parse_fen(fen)
    return sum(1 for c, k in board.values() if c == side and k)


def play(fen, depth, n):
    out = cli("play", fen, "--depth", str(depth), "--moves", str(n)).splitlines()
    return out[-2], out[-1]  # final FEN, line


def search(fen, depth):
    last = cli("search", fen, "--depth", str(depth)).splitlines()[-1].split()
    if len(last) < 2 or last[0] == "none":
        return None, None
    return last[0], int(last[1])


def random_game_position(plies):
    fen = "W:W31-50:B1-20"
    for _ in range(plies):
        m = moves(fen)
        if not m:
            return None
        fen, _ = play_move(fen, random.choice(m))
    return fen


def play_move(fen, move):
    # play with depth 1 is the engine's choice; to force a move we use a one-move PDN through "pdn".
    open("/tmp/composer.pdn", "w").write('[FEN "%s"]\n1%s %s *\n' % (fen, "." if fen[0] == "W" else "...", move))
    return fen_after_pdn(fen, [move]), move


def fen_after_pdn(fen, line):
    text = '[FEN "%s"]\n%s *\n' % (fen, " ".join(line))
    open("/tmp/composer.pdn", "w").write(text)
    out = cli("pdn", "/tmp/composer.pdn")
    if "stopped" in out:
        return None
    # Replay with "game" is not available for PDN: rebuild the position by hand.
    side, board = parse_fen(fen)
    for mv in line:
        sq = [int(x) for x in re.split("[-x]", mv)]
        frm, to = sq[0], sq[-1]
        legal = cli("moves", to_fen(side, board)).splitlines()[:-1]
        caps = []
        for l in legal:
            if l.split()[0] == "%02d%s%02d" % (frm, "x" if "x" in mv else "-", to) and "captures" in l:
                caps = [int(c) for c in l.split("captures ")[1].split(",")]
                break
        piece = board.pop(frm)
        for c in caps:
            board.pop(c, None)
        color, king = piece
        if (color == "W" and to <= 5) or (color == "B" and to >= 46):
            king = True
        board[to] = (color, king)
        side = "B" if side == "W" else "W"
    return to_fen(side, board)


def to_fen(side, board):
    w = ",".join(("K" if k else "") + str(s) for s, (c, k) in sorted(board.items()) if c == "W")
    b = ",".join(("K" if k else "") + str(s) for s, (c, k) in sorted(board.items()) if c == "B")
    return "%s:W%s:B%s" % (side, w, b)


def line_moves(line):
    return [t for t in line.split() if not t.endswith(".") and t not in ("*", "2-0", "0-2", "1-1")]


def numbered(fen, mv):
    out, n, side = [], 1, fen[0]
    for i, m in enumerate(mv):
        if side == "W":
            out.append("%d. %s" % (n, m))
        else:
            out.append(("%d... %s" % (n, m)) if i == 0 else m)
            n += 1
        side = "B" if side == "W" else "W"
    return " ".join(out)


def random_middlegame():
    """Men only, white on 21-50 and black on 1-30, nothing to capture for white."""
    n = random.randint(7, 13)
    white = random.sample(range(21, 51), n)
    black = random.sample([s for s in range(1, 31) if s not in white], n + random.randint(-1, 0))
    board = {s: ("W", False) for s in white}
    board.update({s: ("B", False) for s in black})
    fen = to_fen("W", board)
    if any("x" in m for m in moves(fen)):
        return None
    return fen


def shots():
    found = 0
    while found < COUNT:
        fen = random_middlegame()
        if not fen:
            continue
        best, score = search(fen, 8)
        if best is None or "x" in best or score - 100 * material(fen, "W") < 150:
            continue
        final, line = play(fen, 10, 11)
        mv = line_moves(line)
        # The shortest odd prefix that keeps the gain, with nothing left to capture.
        for k in range(3, len(mv) + 1, 2):
            pos = fen_after_pdn(fen, mv[:k])
            if pos is None:
                break
            if any("x" in m for m in moves(pos)):
                continue
            gain = material(pos, "W") - material(fen, "W")
            new_king = kings(pos, "W") > kings(fen, "W")
            if gain >= 1 or new_king:
                claim = ("pions %d, dame" % gain if gain >= 1 else "dame") if new_king else "pions %d" % gain
                print("[?]\ngenre: exercice\ntheme: ?\nfen: %s\nsolution: %s\nbut: %s\n# engine %s %d\n" % (
                    fen, numbered(fen, mv[:k]), claim, best, score))
                sys.stdout.flush()
                found += 1
                break


def random_endgame(nw, nb, kw=0, kb=0, rows_w=(16, 45), rows_b=(6, 35)):
    squares = random.sample(range(1, 51), nw + nb + kw + kb)
    board = {}
    i = 0
    for _ in range(nw):
        s = squares[i]; i += 1
        if not (6 <= s <= 50): return None
        board[s] = ("W", False)
    for _ in range(nb):
        s = squares[i]; i += 1
        if not (1 <= s <= 45): return None
        board[s] = ("B", False)
    for _ in range(kw):
        board[squares[i]] = ("W", True); i += 1
    for _ in range(kb):
        board[squares[i]] = ("B", True); i += 1
    return to_fen("W", board)


def endgames(nw, nb, kw, kb, depth, sacrifice, unique=True):
    found = 0
    tries = 0
    while found < COUNT and tries < 20000:
        tries += 1
        fen = random_endgame(nw, nb, kw, kb)
        if fen is None:
            continue
        legal = moves(fen)
        if len(legal) < 2 or any("x" in m for m in legal):
            continue
        best, score = search(fen, depth)
        if best is None or score < 15000:
            continue
        # Only one winning first move.
        winners = 0
        for m in (legal if unique else []):
            pos = fen_after_pdn(fen, [m])
            r = search(pos, depth)[1]
            if r is None or r <= -15000:
                winners += 1
        if unique and winners != 1:
            continue
        if sacrifice:
            pos = fen_after_pdn(fen, [best])
            if not all("x" in m for m in moves(pos)):
                continue
        final, line = play(fen, depth, 9)
        mv = line_moves(line)
        print("[?]\ngenre: ?\ntheme: ?\nfen: %s\nsolution: %s\nbut: gagne\nprofondeur: %d\n# engine %s %d\n" % (
            fen, numbered(fen, mv), depth, best, score))
        sys.stdout.flush()
        found += 1


if KIND == "coup":
    shots()
elif KIND == "fin":
    endgames(3, 3, 0, 0, 12, False)
elif KIND == "pions1v1":
    endgames(1, 1, 0, 0, 14, False)
elif KIND == "pions":
    endgames(2, 2, 0, 0, 16, False)
elif KIND == "dames":
    endgames(0, 2, 1, 0, 12, False)
elif KIND == "trois":
    endgames(0, 0, 3, 1, 10, False, False)
