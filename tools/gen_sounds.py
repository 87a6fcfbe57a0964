#!/usr/bin/env python3
"""Generates the placeholder sounds: a short WAV tone for every sound the game plays.

The names are the interface's and the battle's own sounds, the skills' sound effects and the
battle music numbers of the configuration (assets/Csv/csv.json); each becomes
<assets>/<module>/audio/<name>.wav, the file behind the asset path "assets/<module>/audio/<name>".
Effects are a fraction of a second, music a few seconds that loop cleanly. Each name gets its own
pitch, so sounds can be told apart by ear. 16-bit mono PCM at 11025 Hz. Standard library only;
the output is the same on every run.

Usage: tools/gen_sounds.py [--assets DIR]
"""
import argparse
import hashlib
import json
import math
import os
import struct
import sys

RATE = 11025

# The sounds the code plays by name, by module.
CODE_SOUNDS = {
    "main": ["click", "bgm", "congratulations", "gamestar", "gamewins", "item_fly", "newfunction", "typing",
             "role_shengji", "boxreward_out", "boxreward_fly", "boxreward_end", "Zhangbeifenjie",
             "zhangbeijinglian", "zhangbeiqianghua"],
    "game": ["gamelost", "bosswarning", "drop_item", "drop_pickup", "lead_run", "lead_rush", "role_death"],
}
# Played as looping music.
MUSIC = {("main", "bgm")}


def config_sounds(csv_path):
    """(module, name) of the skills' sound effects and the battle music numbers."""
    try:
        with open(csv_path, encoding="utf-8-sig") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        print(f"gen_sounds: cannot read {csv_path}: {e}", file=sys.stderr)
        return set(), set()
    effects, music = set(), set()
    for rows in doc.values():
        if not isinstance(rows, list):
            continue
        for row in rows:
            if not isinstance(row, dict):
                continue
            effect = row.get("soundEffect")
            if isinstance(effect, str) and effect.strip():
                effects.add(("game", effect.strip()))
            numbers = row.get("bgSound")
            if isinstance(numbers, list):
                music.update(("game", str(n)) for n in numbers if isinstance(n, int) and n > 0)
    return effects, music


def tone(name, seconds, is_music):
    """16-bit samples: a pitch from the name, with a soft start and end (music: three notes)."""
    h = hashlib.sha1(name.encode("utf-8")).digest()
    base = 220.0 * 2 ** (h[0] % 24 / 12.0)
    notes = [base, base * 2 ** (4 / 12.0), base * 2 ** (7 / 12.0)] if is_music else [base]
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    out = bytearray()
    for i in range(n):
        note = notes[min(len(notes) - 1, i * len(notes) // n)]
        env = min(1.0, i / fade, (n - 1 - i) / fade) if fade else 1.0
        if not is_music:
            env *= 1.0 - 0.6 * i / n  # effects die away
        v = 0.35 * env * math.sin(2 * math.pi * note * i / RATE)
        out += struct.pack("<h", int(v * 32767))
    return bytes(out)


def wav(samples):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(here, "assets"))
    args = parser.parse_args()

    effects, music = config_sounds(os.path.join(args.assets, "Csv", "csv.json"))
    sounds = {(m, n) for m, names in CODE_SOUNDS.items() for n in names} | effects | music
    music |= MUSIC
    for module, name in sorted(sounds):
        is_music = (module, name) in music
        seconds = 3.0 if is_music else (0.08 if name == "click" else 0.3)
        folder = os.path.join(args.assets, module, "audio")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".wav"), "wb") as f:
            f.write(wav(tone(f"{module}/{name}", seconds, is_music)))
    print(f"gen_sounds: {len(sounds)} sounds written under {args.assets}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
