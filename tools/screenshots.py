#!/usr/bin/python3
"""Takes the README's screenshots from the real game in a real X window.

The built game runs under Xvfb in a scratch copy of data/ (holding a best
score of 12 from an earlier game) and is played through real key presses
sent with xdotool: a small pilot reads the window about twenty times a
second, finds the face and the next gap between the pipes, and flaps when
the face sinks below the gap. Day or night is the game's own random draw,
so R starts new runs until the sky wanted shows. A play shot is taken when
a pipe pair comes in on the right with the face level with its gap, and is
kept only if the ground still scrolls just after it (the face was alive);
a run that dies first is retried. The game-over shot follows when the pilot
stops flapping. Shots are saved as small palette PNGs.

Usage: /usr/bin/python3 tools/screenshots.py [BONKHEAD_BINARY [OUTPUT_DIR]]
Needs xvfb, xdotool and python3-pil, python3-numpy (Debian packages).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image, ImageGrab

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 1280, 720
GROUND = HEIGHT - HEIGHT // 5  # the ground line of a 720-high window
FACE = (255, 205, 55)  # the face's main yellow
SKIES = {"day": (153, 204, 255), "night": (59, 89, 152)}
FACE_X = (560, 720)  # columns the face spans, with room to spare


def fail(message):
    sys.exit("screenshots: " + message)


class Game:
    def __init__(self, binary, work):
        self.work = work
        read_end, write_end = os.pipe()
        # Xvfb picks a free display and reports it; a screen the size of the
        # window keeps every grab small and fast.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{WIDTH}x{HEIGHT}x24"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display
        self.proc = None
        self.window = None
        try:
            self.start_game(binary)
        except BaseException:
            self.close()
            raise

    def start_game(self, binary):
        game_dir = os.path.join(self.work, "game")
        shutil.copytree(os.path.join(SRC, "data"), os.path.join(game_dir, "data"),
                        ignore=shutil.ignore_patterns("bh.dat*", "prefs.cfg*"))
        with open(os.path.join(game_dir, "data", "bh.dat"), "wb") as f:
            f.write((12).to_bytes(4, "little"))
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen([binary], cwd=game_dir, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        deadline = time.time() + 60
        while time.time() < deadline and self.window is None:
            if self.proc.poll() is not None:
                fail("the game ended before its window showed")
            found = subprocess.run(["xdotool", "search", "--name", "^Bonkhead$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
            time.sleep(0.1)
        if self.window is None:
            fail("no game window")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        self.x, self.y = int(values["X"]), int(values["Y"])
        time.sleep(1)

    def key(self, name):
        subprocess.run(["xdotool", "key", "--window", self.window, name], check=True)

    def grab(self):
        screen = ImageGrab.grab(xdisplay=self.display)
        return screen.crop((self.x, self.y, self.x + WIDTH, self.y + HEIGHT))

    def close(self):
        if self.proc is not None and self.proc.poll() is None:
            if self.window is not None:
                self.key("Escape")
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.terminate()
                self.proc.wait()
        self.xvfb.terminate()
        self.xvfb.wait()


def sky_of(pixels):
    for x in (2, 4, 6):  # a star may sit on one of them
        for name, color in SKIES.items():
            if tuple(pixels[2, x]) == color:
                return name
    return "other"


def face_y(pixels):
    """The face's centre row, or None."""
    band = pixels[:GROUND, FACE_X[0]:FACE_X[1]]
    rows = np.nonzero(np.all(band == FACE, axis=2).any(axis=1))[0]
    return None if len(rows) < 8 else (rows[0] + rows[-1]) / 2


def packed(rgb):
    rgb = rgb.astype(np.uint32)
    return (rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2]


def pipe_colors():
    """Every opaque colour of the pipe pictures."""
    colors = set()
    for name in ("pipe-top", "pipe-body"):
        rgba = np.asarray(Image.open(os.path.join(SRC, "data", "gfx", name + ".png")).convert("RGBA"))
        colors.update(packed(rgba[rgba[..., 3] == 255][:, :3]).tolist())
    return np.array(sorted(colors), dtype=np.uint32)


PIPE_COLORS = pipe_colors()


def next_gap(pixels):
    """(left x, gap top, gap bottom) of the nearest pipe pair not yet passed."""
    pipe = np.isin(packed(pixels[:GROUND]), PIPE_COLORS)
    # Every top pipe hangs at least 200 rows from the top of the window, where
    # nothing else shares its colours.
    columns = np.nonzero(pipe[:200].sum(axis=0) > 150)[0]
    ahead = columns[columns > FACE_X[0] - 110]
    if len(ahead) == 0:
        return None
    column = pipe[:, min(ahead[0] + 12, WIDTH - 1)]  # inside the pair's shaft
    # Both pipes are unbroken runs, from the top and from the ground.
    top = int(np.argmin(column))
    bottom = GROUND - int(np.argmin(column[::-1]))
    return ahead[0], top, bottom


def scrolling(a, b):
    """Whether the scenery moved between two pictures. The ground's grass
    edge repeats every few pixels and may look the same after a whole number
    of repeats, so the buildings and bushes above it count too; the face's
    columns do not, as a dead face still falls."""
    band = slice(GROUND - 130, GROUND + 30)
    left, right = FACE_X
    return bool(np.any(a[band, :left] != b[band, :left]) or np.any(a[band, right:] != b[band, right:]))


def play_shot(game, sky, tries=40):
    for _ in range(tries):
        # A new run waits for its first press, which flaps and starts the
        # course.
        game.key("r")
        game.key("space")
        if sky_of(np.asarray(game.grab())) != sky:
            continue
        shot = pilot(game)
        if shot is not None and sky_of(np.asarray(shot)) == sky:
            return shot
    fail(f"no {sky} play shot in {tries} runs")


def pilot(game):
    """Flies one run; returns a picture with a pipe pair coming in, or None
    when the face dies first."""
    last = None
    last_y = None
    target = 300
    deadline = time.time() + 40
    while time.time() < deadline:
        picture = game.grab()
        pixels = np.asarray(picture)
        y = face_y(pixels)
        if last is not None and not scrolling(last, pixels):
            return None  # dead
        last = pixels
        gap = next_gap(pixels)
        if gap is not None:
            left, top, bottom = gap
            target = top + 0.4 * (bottom - top)  # falling is the usual way to die
            if 820 < left < 1100 and y is not None and abs(y - target) < 40:
                # Alive at the shot only if the ground still moves after it.
                time.sleep(0.05)
                if scrolling(pixels, np.asarray(game.grab())):
                    return picture
                return None
        # Where the face will be by the next look, about as far on as it
        # moved since the last one.
        if y is not None:
            ahead_y = y + 1.5 * (y - last_y if last_y is not None else 0)
            if ahead_y > target + 10:
                game.key("space")
        last_y = y
    return None


def save(picture, path):
    # The art has few colours: a palette keeps the file small and exact
    # enough to show the game as it is.
    picture.convert("RGB").quantize(colors=128, method=Image.Quantize.MEDIANCUT).save(path, optimize=True)
    print(f"{path}: {os.path.getsize(path)} bytes")


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SRC, "build", "bonkhead"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(SRC, "docs", "screenshots"))
    if not os.access(binary, os.X_OK):
        fail(f"no game at {binary} (make build first)")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="bonkhead-shots-") as work:
        game = Game(binary, work)
        try:
            # The title with its best score, and the options screen over it.
            time.sleep(1.5)
            save(game.grab(), os.path.join(out, "title.png"))
            game.key("o")
            time.sleep(0.6)
            save(game.grab(), os.path.join(out, "options.png"))
            game.key("Escape")
            time.sleep(0.4)
            game.key("space")  # leave the intro
            for sky in ("day", "night"):
                save(play_shot(game, sky), os.path.join(out, f"{sky}.png"))
            # Hands off: the face falls, and the panel slides down and settles.
            time.sleep(4)
            save(game.grab(), os.path.join(out, "game-over.png"))
            # A new run, paused at once: the pause menu.
            game.key("r")
            game.key("space")
            time.sleep(0.3)
            game.key("p")
            time.sleep(0.6)
            save(game.grab(), os.path.join(out, "pause-menu.png"))
        finally:
            game.close()


if __name__ == "__main__":
    main()
