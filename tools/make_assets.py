#!/usr/bin/python3
"""Regenerate every asset under data/ (pictures, sounds, music, font).

Run from anywhere with Debian's Python, which has PIL and numpy:

    /usr/bin/python3 tools/make_assets.py            # everything
    /usr/bin/python3 tools/make_assets.py gfx        # only the pictures and icons
    /usr/bin/python3 tools/make_assets.py sfx music  # only the audio

Needs the Debian packages python3-pil, python3-numpy, vorbis-tools (oggenc)
and fonts-eurofurence.  All randomness uses fixed seeds, so the output is the
same on every run.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

# The game's display font comes from Debian's fonts-eurofurence package; it
# is shipped under the file name the game opens.
FONT_SRC = "/usr/share/fonts/truetype/eurofurence/eurof75.ttf"
FONT_LICENSE_SRC = "/usr/share/doc/fonts-eurofurence/copyright"
FONT_DST = os.path.join(ROOT, "data", "fonts", "Minercraftory.ttf")
FONT_LICENSE_DST = os.path.join(ROOT, "data", "fonts", "LICENSE-Minercraftory.txt")


def make_font():
    if not os.path.exists(FONT_SRC):
        sys.exit("fonts-eurofurence is not installed: apt-get install fonts-eurofurence")
    os.makedirs(os.path.dirname(FONT_DST), exist_ok=True)
    shutil.copyfile(FONT_SRC, FONT_DST)
    with open(FONT_LICENSE_SRC, encoding="utf-8") as f:
        upstream = f.read()
    with open(FONT_LICENSE_DST, "w", encoding="utf-8") as f:
        f.write(
            "data/fonts/Minercraftory.ttf is an unmodified copy of the font\n"
            "\"Eurofurence Bold\" (file eurof75.ttf) by Tobias Benjamin Koehler,\n"
            "taken from the Debian package fonts-eurofurence (version 4.0-3).\n"
            "Only the file name was changed, to the name the game loads.\n"
            "It is licensed under the SIL Open Font License, version 1.1.\n"
            "The Debian copyright file of that package follows unchanged.\n"
            "\n"
            "----------------------------------------------------------------------\n"
            "\n")
        f.write(upstream)


def main(argv):
    parts = argv or ["font", "gfx", "sfx", "music"]
    for p in parts:
        if p not in ("font", "gfx", "sfx", "music"):
            sys.exit("unknown part %r (choose from font, gfx, sfx, music)" % p)
    if "font" in parts:
        make_font()
        print("font: data/fonts/Minercraftory.ttf")
    if "gfx" in parts:
        import gfx
        gfx.make_all(ROOT, FONT_DST)
        print("gfx: data/gfx/*.png, data/icons/*.png")
    if "sfx" in parts or "music" in parts:
        import audio
        if "sfx" in parts:
            audio.make_sfx(ROOT)
            print("sfx: data/sfx/*.ogg")
        if "music" in parts:
            audio.make_music(ROOT)
            print("music: data/music/silly-fun.ogg")


if __name__ == "__main__":
    main(sys.argv[1:])
