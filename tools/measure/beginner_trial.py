#!/usr/bin/env python3
"""Plays the game in its real window as a beginner would, mouse clicks only.

    tools/measure/beginner_trial.py [-s STRENGTH] [-g GAMES] [--seed N] [-o DIR] [--engine]

A player who knows the moves and little more plays White against the
computer at a strength level: it mates in one when it can, takes the most a
capture wins (a defended piece counts as lost again), does not put a piece
where it is taken for nothing, and otherwise plays any legal move. The game
runs under Xvfb at --scale 2; the player reads the game from the resume file
the game rewrites after every move and clicks the squares. Stockfish serves
as a black-box referee for the legal moves and the positions (never as the
player). Prints each game's result and moves, and keeps a screenshot of each
game's end (DIR/game-N.png).

With --engine the same player meets build/kestrel-engine over UCI at the
level's UCI_Elo instead, no window: many games quickly, to see how a level
fares against it before trying the game itself.

Needs: apt-get install xvfb xdotool imagemagick stockfish, and a built
build/kestrel with the game's assets beside it (skins, graphics, help.txt,
book.dat are copied to a temporary folder).
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VALUE = {'p': 1, 'n': 3, 'b': 3, 'r': 5, 'q': 9, 'k': 0}
SCALE = 2
BOARD_LEFT = 40  # the board's left edge on the 320x240 screen
SQUARE = 30


class Referee:
    """Stockfish over UCI, asked only what the rules say."""

    def __init__(self):
        self.p = subprocess.Popen(['/usr/games/stockfish'], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send('uci')
        self.until('uciok')

    def send(self, line):
        self.p.stdin.write(line + '\n')

    def until(self, token):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError('stockfish ended')
            lines.append(line.rstrip())
            if line.startswith(token):
                return lines

    def position(self, moves):
        self.send('position startpos' + (' moves ' + ' '.join(moves) if moves else ''))

    def legal(self, moves):
        self.position(moves)
        self.send('go perft 1')
        out = self.until('Nodes searched')
        return [l.split(':')[0] for l in out if re.match(r'^[a-h][1-8][a-h][1-8][qrbn]?:', l)]

    def board(self, moves):
        """The FEN's squares as {'e4': 'P', ...} and whether the side to move is in check."""
        self.position(moves)
        self.send('d')
        out = self.until('Checkers')
        fen = next(l for l in out if l.startswith('Fen: '))[5:]
        checkers = next(l for l in out if l.startswith('Checkers'))[9:].strip()
        squares = {}
        for r, row in enumerate(fen.split()[0].split('/')):
            f = 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                else:
                    squares['abcdefgh'[f] + str(8 - r)] = c
                    f += 1
        return squares, bool(checkers)


def san_to_uci(san, moves, ref):
    """The legal move a SAN names (matched by piece, target, promotion and hints)."""
    core = re.sub(r'[+#!?]', '', san)
    legal = ref.legal(moves)
    squares, _ = ref.board(moves)
    if core.startswith('O-O'):
        rank = squares.get('e1') == 'K' and 'e1' in [m[:2] for m in legal] and '1' or '8'
        to = ('c' if core == 'O-O-O' else 'g') + rank
        return next(m for m in legal if m[:2] == 'e' + rank and m[2:4] == to)
    promo = ''
    if '=' in core:
        core, promo = core.split('=')
        promo = promo.lower()
    piece = core[0] if core[0] in 'NBRQK' else 'P'
    body = core[1:] if piece != 'P' else core
    target = body[-2:]
    hints = body[:-2].replace('x', '')
    for m in legal:
        p = squares.get(m[:2], ' ')
        if p.upper() != piece or m[2:4] != target or m[4:] != promo:
            continue
        if all(h in m[:2] for h in hints):
            return m
    raise RuntimeError('no legal move for %s' % san)


def attacked_squares(moves, ref):
    """The squares the side not to move could capture on, were it its turn."""
    ref.position(moves)
    ref.send('d')
    out = ref.until('Checkers')
    fields = next(l for l in out if l.startswith('Fen: '))[5:].split()
    fields[1] = 'b' if fields[1] == 'w' else 'w'
    fields[3] = '-'
    ref.send('position fen ' + ' '.join(fields))
    ref.send('go perft 1')
    out = ref.until('Nodes searched')
    return {l[2:4] for l in out if re.match(r'^[a-h][1-8][a-h][1-8][qrbn]?:', l)}


def beginner_move(moves, ref, rng):
    """Mates in one; otherwise the most material by a one-move look: what a
    capture takes, a threatened piece moved to safety, a piece not left where
    it is taken; a check or a first move of a knight or bishop when nothing
    else counts."""
    legal = ref.legal(moves)
    squares, in_check = ref.board(moves)
    threatened = set() if in_check else attacked_squares(moves, ref)
    best, best_score = [], None
    for m in legal:
        after = moves + [m]
        replies = ref.legal(after)
        _, check = ref.board(after)
        if not replies and check:
            return m  # mate in one
        piece = squares[m[:2]]
        mover = VALUE[piece.lower()]
        taken = squares.get(m[2:4])
        gain = VALUE[taken.lower()] if taken else 0
        if not taken and piece in 'Pp' and m[0] != m[2]:
            gain = 1  # en passant
        if m[4:]:
            gain += VALUE[m[4]] - 1
        if any(r[2:4] == m[2:4] for r in replies):
            gain -= mover  # the piece can be taken where it lands
        if m[:2] in threatened:
            gain += mover  # out of the way of a capture
        if check:
            gain += 0.5
        if piece in 'NBnb' and m[1] in '18':
            gain += 0.3
        gain += rng.random() * 0.2
        if best_score is None or gain > best_score:
            best, best_score = [m], gain
    return best[0]


def square_centre(sq):
    f = 'abcdefgh'.index(sq[0])
    r = int(sq[1])
    x = BOARD_LEFT + f * SQUARE + SQUARE // 2
    y = (8 - r) * SQUARE + SQUARE // 2
    return x * SCALE, y * SCALE


def xdo(display, *args):
    subprocess.run(['xdotool'] + list(args), env=dict(os.environ, DISPLAY=display), check=True)


def click(display, window, sq):
    x, y = square_centre(sq)
    xdo(display, 'mousemove', '--window', window, str(x), str(y))
    xdo(display, 'click', '1')
    time.sleep(0.25)


def read_game(path):
    try:
        text = open(path).read()
    except OSError:
        return None, None
    result = re.search(r'\[Result "([^"]*)"\]', text)
    body = re.sub(r'\[[^\]]*\]', '', text)
    body = re.sub(r'\{[^}]*\}', '', body)
    tokens = [t for t in body.split() if not re.match(r'^\d+\.+$|^(1-0|0-1|1/2-1/2|\*)$', t)]
    tokens = [re.sub(r'^\d+\.+', '', t) for t in tokens]
    return [t for t in tokens if t], result.group(1) if result else None


def play_game(n, args, folder, display, ref, rng):
    resume = os.path.join(folder, 'resume.pgn')
    if os.path.exists(resume):
        os.remove(resume)
    with open(os.path.join(folder, 'kestrel.cfg'), 'w') as cfg:
        cfg.write('chess_game_mode=0\nchess_player_color=0\nchess_strength=%d\n' % args.strength)
    game = subprocess.Popen([os.path.join(ROOT, 'build', 'kestrel'), '--scale', str(SCALE)],
                            cwd=folder, env=dict(os.environ, DISPLAY=display),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    window = subprocess.run(['xdotool', 'search', '--sync', '--pid', str(game.pid)],
                            env=dict(os.environ, DISPLAY=display), capture_output=True,
                            text=True).stdout.split()[0]
    xdo(display, 'key', '--window', window, 'x')  # past the splash
    time.sleep(0.5)
    xdo(display, 'key', '--window', window, 'Escape')  # out of the menu
    time.sleep(0.5)
    moves, result = [], None
    deadline = time.time() + args.minutes * 60
    while time.time() < deadline:
        sans, result = read_game(resume)
        if sans is None:
            time.sleep(0.3)
            continue
        if result and result != '*':
            break
        if len(sans) > len(moves):
            moves.append(san_to_uci(sans[len(moves)], moves, ref))
            continue
        if len(moves) % 2 == 1:
            time.sleep(0.3)  # the computer's turn
            continue
        m = beginner_move(moves, ref, rng)
        click(display, window, m[:2])
        click(display, window, m[2:4])
        if m[4:]:
            xdo(display, 'key', '--window', window, 'x')  # the chooser's first piece
        for _ in range(40):
            sans, result = read_game(resume)
            if sans and len(sans) > len(moves):
                break
            time.sleep(0.25)
        else:
            print('game %d: the game did not take %s' % (n, m), file=sys.stderr)
            break
    time.sleep(1.5)
    shot = os.path.join(args.out, 'game-%d.png' % n)
    subprocess.run(['import', '-window', window, shot], env=dict(os.environ, DISPLAY=display))
    sans, result = read_game(resume)
    game.terminate()
    game.wait()
    shutil.copy(resume, os.path.join(args.out, 'game-%d.pgn' % n))
    return result, sans


def play_engine_game(n, args, ref, rng):
    """The player as White against kestrel-engine over UCI at the level."""
    eng = subprocess.Popen([os.path.join(ROOT, 'build', 'kestrel-engine')], stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(line):
        eng.stdin.write(line + '\n')

    def until(token):
        while True:
            line = eng.stdout.readline()
            if not line:
                raise RuntimeError('kestrel-engine ended')
            if line.startswith(token):
                return line

    send('uci')
    until('uciok')
    send('setoption name UCI_LimitStrength value true')
    send('setoption name UCI_Elo value %d' % args.strength)
    send('setoption name Seed value %d' % (args.seed * 1000 + n))
    send('ucinewgame')
    moves, result = [], None
    while len(moves) < 400:
        if not ref.legal(moves):
            _, check = ref.board(moves)
            result = ('0-1' if len(moves) % 2 == 0 else '1-0') if check else '1/2-1/2'
            break
        if len(moves) % 2 == 0:
            moves.append(beginner_move(moves, ref, rng))
            continue
        send('position startpos moves ' + ' '.join(moves))
        send('go movetime 1000')
        moves.append(until('bestmove').split()[1])
    else:
        result = '1/2-1/2'
    send('quit')
    eng.wait()
    return result, moves


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('-s', '--strength', type=int, default=None,
                    help='a level\'s rating (default: the weakest level)')
    ap.add_argument('-g', '--games', type=int, default=1)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--minutes', type=float, default=20)
    ap.add_argument('-o', '--out', default=None)
    ap.add_argument('--engine', action='store_true')
    args = ap.parse_args()
    if args.strength is None:
        levels = subprocess.run([os.path.join(ROOT, 'build', 'kestrel-engine')],
                                input='strength levels\nquit\n', capture_output=True,
                                text=True).stdout
        args.strength = int(re.search(r'strength (\d+)', levels).group(1))
    if args.engine:
        ref, rng = Referee(), random.Random(args.seed)
        score = 0.0
        for n in range(1, args.games + 1):
            result, moves = play_engine_game(n, args, ref, rng)
            score += {'1-0': 1, '1/2-1/2': 0.5}.get(result, 0)
            print('game %d: %s in %d half-moves' % (n, result, len(moves)), flush=True)
        print('beginner scored %.1f of %d against kestrel-engine at UCI_Elo %d' %
              (score, args.games, args.strength))
        return
    args.out = args.out or tempfile.mkdtemp(prefix='beginner_trial.')
    os.makedirs(args.out, exist_ok=True)
    folder = tempfile.mkdtemp(prefix='kestrel_trial.')
    for asset in ('skins', 'graphics'):
        shutil.copytree(os.path.join(ROOT, asset), os.path.join(folder, asset))
    for asset in ('help.txt', 'book.dat'):
        shutil.copy(os.path.join(ROOT, asset), folder)
    display = ':%d' % (70 + os.getpid() % 20)
    xvfb = subprocess.Popen(['Xvfb', display, '-noreset', '-nolisten', 'tcp', '-screen', '0',
                             '1024x768x24'], stderr=subprocess.DEVNULL)
    time.sleep(1)
    ref, rng = Referee(), random.Random(args.seed)
    score = 0.0
    try:
        for n in range(1, args.games + 1):
            result, sans = play_game(n, args, folder, display, ref, rng)
            score += {'1-0': 1, '1/2-1/2': 0.5}.get(result, 0)
            print('game %d: %s in %d half-moves: %s' % (n, result, len(sans or []),
                                                          ' '.join(sans or [])))
    finally:
        xvfb.terminate()
    print('beginner scored %.1f of %d at strength %d; screenshots and games in %s' %
          (score, args.games, args.strength, args.out))


if __name__ == '__main__':
    main()
