#!/usr/bin/env python3
"""Synthesises the game's sounds: one short WAV for every sound the game plays, told apart by kind.

The names are the interface's and the battle's own sounds, the skills' sound effects and the
battle music numbers of the configuration (assets/Csv/csv.json); each becomes
<assets>/<module>/audio/<name>.wav, the file behind the asset path "assets/<module>/audio/<name>".
Each kind has its own voice: a blow per fighting school (a blade's swish, a talisman's chime, a
servant's growl, a flying sword's whistle), a hit's thud, a pickup's rising notes, a button's tick,
a fanfare for victory and a falling phrase for defeat, and a pentatonic loop per music number
(the lobby's and each battle's, in its own key and pace) that joins its end to its start. 16-bit
mono PCM at 11025 Hz. Standard library only; the output is the same on every run.

Usage: tools/gen_sounds.py [--assets DIR]
"""
import argparse
import json
import math
import os
import re
import struct
import sys

RATE = 11025

# The sounds the code plays by name, by module.
CODE_SOUNDS = {
    "main": ["click", "bgm", "congratulations", "gamestar", "gamewins", "item_fly", "newfunction", "typing",
             "role_shengji", "boxreward_out", "boxreward_fly", "boxreward_end", "Zhangbeifenjie",
             "zhangbeijinglian", "zhangbeiqianghua", "role_jinengshengji"],
    "game": ["gamelost", "bosswarning", "drop_item", "drop_pickup", "lead_run", "lead_rush", "role_death"],
}
# Played as looping music.
MUSIC = {("main", "bgm")}


class Noise:
    """A small deterministic generator (the same numbers on every machine)."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def __call__(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 2147483648.0 - 1.0


def seed_of(name):
    return sum((i + 1) * ord(c) for i, c in enumerate(name)) & 0xFFFF


def n_of(seconds):
    return max(1, int(RATE * seconds))


def env(i, n, attack=0.005, release=0.3):
    """Attack then an exponential-ish decay to silence at the end."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = (n - 1 - i) / RATE
    tail = min(1.0, left / 0.01)
    return a * tail * math.exp(-t / max(release, 1e-3))


def tone(freq, seconds, wave="sine", glide=1.0, attack=0.005, release=0.3, vibrato=0.0):
    """One voice gliding from freq to freq * glide."""
    n = n_of(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        f = freq * (glide ** (i / n))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif wave == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out[i] = v * env(i, n, attack, release)
    return out


def noise(seconds, seed, cutoff=0.3, attack=0.002, release=0.08, sweep=1.0):
    """Filtered noise: `cutoff` 0..1 (one-pole low-pass), moving by `sweep` over the sound."""
    rnd = Noise(seed)
    n = n_of(seconds)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        k = min(1.0, max(0.01, cutoff * (sweep ** (i / n))))
        y += k * (rnd() - y)
        out[i] = y * env(i, n, attack, release) * (1.5 / math.sqrt(k))
    return out


def mix(*layers, gains=None):
    n = max(len(l) for l in layers)
    out = [0.0] * n
    for j, layer in enumerate(layers):
        g = gains[j] if gains else 1.0
        for i, v in enumerate(layer):
            out[i] += v * g
    return out


def seq(notes, gap=0.0):
    """Notes one after another: [(freq, seconds, wave)]."""
    out = []
    for f, s, w in notes:
        out += tone(f, s, w, release=s * 0.6) if f > 0 else [0.0] * n_of(s)
        out += [0.0] * n_of(gap) if gap else []
    return out


def at(layer, seconds, total):
    """The layer starting `seconds` into a silence of `total` seconds."""
    out = [0.0] * n_of(total)
    start = n_of(seconds)
    for i, v in enumerate(layer):
        if start + i < len(out):
            out[start + i] += v
    return out


def note(semitones, base=220.0):
    return base * 2 ** (semitones / 12.0)


def school_blow(school, variant, seed):
    """The blow of a fighting school; the variant (the skill's slot) raises its pitch a little."""
    lift = 2 ** (variant / 12.0)
    if school == 1:  # a blade: a bright swish and a ring of steel
        return mix(noise(0.22, seed, 0.08, release=0.06, sweep=9.0), tone(1320 * lift, 0.25, "triangle", 0.98,
                   release=0.08), gains=[0.8, 0.25])
    if school == 2:  # a talisman: paper whoosh, then a bell-like chime
        return mix(noise(0.15, seed, 0.05, release=0.05, sweep=4.0),
                   at(mix(tone(988 * lift, 0.35, release=0.15), tone(1480 * lift, 0.35, release=0.1)), 0.05, 0.4),
                   gains=[0.5, 0.45])
    if school == 3:  # a demon servant: a low growl with a snap
        return mix(tone(110 * lift, 0.35, "saw", 0.7, attack=0.02, release=0.2, vibrato=0.06),
                   noise(0.1, seed, 0.2, release=0.03), gains=[0.45, 0.5])
    # a flying sword: a whistle rising as it flies, and a high ping
    return mix(tone(700 * lift, 0.3, "sine", 2.6, attack=0.03, release=0.2),
               noise(0.3, seed, 0.04, release=0.12, sweep=6.0), gains=[0.5, 0.35])


def fanfare(up):
    if up:  # a major arpeggio up to a held note
        notes = [(note(0, 392), 0.12, "square"), (note(4, 392), 0.12, "square"), (note(7, 392), 0.12, "square"),
                 (note(12, 392), 0.5, "triangle")]
    else:  # falling, minor, slowing
        notes = [(note(7, 220), 0.2, "triangle"), (note(3, 220), 0.25, "triangle"), (note(0, 220), 0.3, "triangle"),
                 (note(-5, 220), 0.6, "sine")]
    return seq(notes)


PENTATONIC = [0, 2, 4, 7, 9]


def music(number, seed, seconds):
    """A loop: a pentatonic melody over a drone and a beat; each number its own key and pace."""
    rnd = Noise(seed)
    key = [0, 3, 5, -2, 2, 7, -4][number % 7]
    bpm = [84, 120, 132, 112, 144, 100, 126][number % 7]
    beat = 60.0 / bpm
    n = n_of(seconds)
    out = [0.0] * n
    # Drone: root and fifth, steady, so the loop's ends meet.
    root = note(key - 12, 220)
    for i in range(n):
        t = i / RATE
        out[i] += 0.12 * math.sin(2 * math.pi * root * t) + 0.07 * math.sin(2 * math.pi * root * 1.5 * t)
    # Melody: eighth notes from the pentatonic scale, a random walk that returns home at the end.
    steps = int(seconds / (beat / 2))
    degree = 0
    for k in range(steps):
        if k == steps - 1:
            degree = 0
        elif rnd() > -0.3:
            degree = max(-2, min(7, degree + (1 if rnd() > 0 else -1)))
        octave, d = divmod(degree, 5)
        f = note(key + PENTATONIC[d] + 12 * octave, 440)
        voice = tone(f, beat / 2 * 0.95, "triangle", attack=0.01, release=beat * 0.3)
        start = int(k * beat / 2 * RATE)
        for i, v in enumerate(voice):
            if start + i < n:
                out[start + i] += 0.22 * v
    # Beat: a soft drum on each beat (battle music only has the off-beat too).
    drum = mix(tone(90, 0.15, "sine", 0.5, release=0.06), noise(0.05, seed, 0.3, release=0.02), gains=[0.5, 0.15])
    beats = int(seconds / beat)
    for k in range(beats * (2 if number else 1)):
        start = int(k * beat / (2 if number else 1) * RATE)
        g = 1.0 if k % 2 == 0 or not number else 0.5
        for i, v in enumerate(drum):
            if start + i < n:
                out[start + i] += g * v
    # A short crossfade of the end into the start, so the loop has no click.
    fade = n_of(0.03)
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + out[n - fade + i] * (1 - w)
    return out[:n - fade]


def voice(module, name):
    """The samples of one sound by its kind."""
    seed = seed_of(module + "/" + name)
    m = re.fullmatch(r"skill_(\d)_(\d)", name)
    if m:
        return school_blow(int(m.group(1)), int(m.group(2)), seed)
    m = re.fullmatch(r"attack_(\d)", name)
    if m:
        return school_blow(int(m.group(1)), 0, seed)
    if re.fullmatch(r"\d+", name):
        return music(int(name), seed, 4.0)
    kinds = {
        "bgm": lambda: music(0, seed, 6.0),
        "click": lambda: mix(tone(1800, 0.04, "square", 0.6, release=0.01), noise(0.02, seed, 0.5, release=0.005),
                             gains=[0.3, 0.3]),
        "typing": lambda: noise(0.03, seed, 0.6, release=0.008),
        "enemy_attack": lambda: mix(tone(140, 0.2, "sine", 0.5, release=0.07), noise(0.12, seed, 0.25, release=0.04),
                                    gains=[0.8, 0.6]),
        "boss_attack": lambda: mix(tone(70, 0.4, "saw", 0.6, release=0.15), noise(0.25, seed, 0.15, release=0.1),
                                   gains=[0.6, 0.7]),
        "drop_item": lambda: tone(330, 0.15, "sine", 0.6, release=0.06),
        "drop_pickup": lambda: seq([(note(7, 660), 0.06, "square"), (note(12, 660), 0.06, "square"),
                                    (note(16, 660), 0.12, "triangle")]),
        "item_fly": lambda: tone(900, 0.25, "triangle", 2.2, release=0.12),
        "gamewins": lambda: fanfare(True),
        "congratulations": lambda: mix(fanfare(True), at(tone(note(19, 392), 0.4, "sine", release=0.2), 0.36, 0.9)),
        "gamestar": lambda: seq([(note(12, 523), 0.08, "triangle"), (note(19, 523), 0.2, "sine")]),
        "gamelost": lambda: fanfare(False),
        "role_death": lambda: tone(330, 0.6, "saw", 0.3, attack=0.01, release=0.3, vibrato=0.02),
        "bosswarning": lambda: seq([(622, 0.18, "square"), (466, 0.18, "square"), (622, 0.18, "square"),
                                    (466, 0.3, "square")]),
        "lead_run": lambda: mix(noise(0.06, seed, 0.15, release=0.02), at(noise(0.06, seed + 1, 0.15, release=0.02),
                                                                          0.15, 0.25)),
        "lead_rush": lambda: noise(0.3, seed, 0.03, release=0.12, sweep=12.0),
        "newfunction": lambda: seq([(note(0, 784), 0.1, "sine"), (note(7, 784), 0.1, "sine"),
                                    (note(12, 784), 0.3, "sine")]),
        "role_shengji": lambda: seq([(note(0, 523), 0.08, "square"), (note(4, 523), 0.08, "square"),
                                     (note(7, 523), 0.08, "square"), (note(12, 523), 0.08, "square"),
                                     (note(16, 523), 0.3, "triangle")]),
        "role_jinengshengji": lambda: seq([(note(0, 659), 0.06, "triangle"), (note(7, 659), 0.06, "triangle"),
                                           (note(12, 659), 0.2, "sine")]),
        "boxreward_out": lambda: mix(tone(180, 0.3, "saw", 1.6, release=0.15), noise(0.2, seed, 0.1, release=0.1),
                                     gains=[0.4, 0.5]),
        "boxreward_fly": lambda: tone(600, 0.3, "triangle", 1.8, release=0.15),
        "boxreward_end": lambda: mix(tone(note(12, 523), 0.4, "sine", release=0.2), tone(note(16, 523), 0.4, "sine",
                                                                                          release=0.2)),
        "Zhangbeifenjie": lambda: mix(noise(0.35, seed, 0.3, release=0.12), tone(200, 0.3, "square", 0.4,
                                                                                 release=0.1), gains=[0.6, 0.3]),
        "zhangbeijinglian": lambda: mix(tone(1568, 0.5, "sine", release=0.25), tone(2349, 0.5, "sine", release=0.2),
                                        noise(0.05, seed, 0.5, release=0.02), gains=[0.4, 0.25, 0.3]),
        "zhangbeiqianghua": lambda: mix(tone(880, 0.4, "triangle", release=0.15), tone(1245, 0.4, "sine",
                                                                                       release=0.12),
                                        noise(0.04, seed, 0.6, release=0.015), gains=[0.4, 0.3, 0.5]),
    }
    if name in kinds:
        return kinds[name]()
    # A name no kind knows: a short tone of its own pitch.
    return tone(note(seed % 24, 220), 0.3, "triangle", release=0.12)


def pcm(samples):
    peak = max(1e-6, max(abs(v) for v in samples))
    gain = min(1.0, 0.8 / peak)  # loud sounds are brought down, quiet ones kept as they are
    out = bytearray()
    for v in samples:
        out += struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767))
    return bytes(out)


def config_sounds(csv_path):
    """(module, name) of the skills' sound effects and the battle music numbers."""
    try:
        with open(csv_path, encoding="utf-8-sig") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        print(f"gen_sounds: cannot read {csv_path}: {e}", file=sys.stderr)
        return set(), set()
    effects, music_numbers = set(), set()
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
                music_numbers.update(("game", str(n)) for n in numbers if isinstance(n, int) and n > 0)
    return effects, music_numbers


def wav(samples):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(here, "assets"))
    args = parser.parse_args()

    effects, music_numbers = config_sounds(os.path.join(args.assets, "Csv", "csv.json"))
    sounds = {(m, n) for m, names in CODE_SOUNDS.items() for n in names} | effects | music_numbers | MUSIC
    total = 0
    for module, name in sorted(sounds):
        folder = os.path.join(args.assets, module, "audio")
        os.makedirs(folder, exist_ok=True)
        data = wav(pcm(voice(module, name)))
        total += len(data)
        with open(os.path.join(folder, name + ".wav"), "wb") as f:
            f.write(data)
    print(f"gen_sounds: {len(sounds)} sounds written under {args.assets} ({total // 1024} KiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
