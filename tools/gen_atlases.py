#!/usr/bin/env python3
"""Generates the placeholder icon atlases: one coloured, bordered, labelled 64x64 tile per sprite.

Every icon name the configuration uses (assets/config/iconnames.json) gets a sprite, plus the
interface's own sprites (quality frames and the like). Sprites are grouped into atlases by the
prefix of their name; each atlas is a PNG and a .atlas JSON of named rectangles:
    {"texture": "<name>.png", "sprites": [{"name": ..., "x": .., "y": .., "w": .., "h": ..}]}
The atlas names go to assets/config/atlasicon.json. Standard library only.

Usage: tools/gen_atlases.py [--assets DIR]
"""
import argparse
import colorsys
import hashlib
import json
import os
import struct
import sys
import zlib

TILE = 64
MAX_SIDE = 1024
PER_ATLAS = (MAX_SIDE // TILE) ** 2

# Sprites the interface itself shows, whatever the configuration says.
UI_SPRITES = [
    "pinzhibai", "pinzhilv", "pinzhilan", "pinzhizi", "pinzhicheng",
    "move_left", "move_middle", "move_right", "red_dot", "btn_common", "bg_panel",
    "icon_lock", "icon_gold", "icon_diamond", "icon_exp", "shou1", "shou2",
]
# The low-life warning's full-screen vignettes (the battle's "ui_battle" atlas): colour and the
# alpha at the screen's edge, clear in the middle; "touming" is clear all over.
VIGNETTES = {"xue1": ((200, 24, 24), 150), "xue2": ((235, 0, 0), 225), "touming": ((0, 0, 0), 0)}
VIGNETTE_TILE = 256  # stretched over the whole screen: larger tiles keep the gradient smooth
# Used while the configuration has not listed its icons yet.
FALLBACK_ICONS = ["item_1001", "item_1002", "equip_10_1", "skill_1_0", "head_lead_1", "chest_1"]

QUALITY_COLOURS = {
    "pinzhibai": (250, 250, 250), "pinzhilv": (154, 232, 91), "pinzhilan": (104, 140, 255),
    "pinzhizi": (220, 127, 255), "pinzhicheng": (255, 169, 90),
}

# 3x5 glyphs, one string of 15 bits per character, rows top to bottom.
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111", "J": "001001001101010",
    "K": "101101110101101", "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "X": "101101010101101", "Y": "101101010010010", "Z": "111001010100111",
    "_": "000000000000111", "-": "000000111000000",
}


def png_bytes(width, height, rgba):
    """Encodes RGBA rows (bytes, top to bottom) as a PNG."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # no filter
        raw.extend(rgba[y * stride:(y + 1) * stride])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def tile_colour(name):
    if name in QUALITY_COLOURS:
        return QUALITY_COLOURS[name]
    digest = hashlib.sha1(name.encode("utf-8")).digest()
    group = name.split("_")[0]
    base = (hashlib.sha1(group.encode("utf-8")).digest()[0] / 255.0)
    hue = (base + (digest[0] / 255.0 - 0.5) * 0.15) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.55 + digest[1] / 255.0 * 0.3, 0.65 + digest[2] / 255.0 * 0.25)
    return int(r * 255), int(g * 255), int(b * 255)


def label_of(name):
    """A short label: the group's initial and the rest of the name (at most 7 characters)."""
    parts = name.split("_")
    text = name if len(parts) == 1 else parts[0][:1] + "_".join(parts[1:])
    text = "".join(c for c in text.upper() if c in FONT)
    return text[:7]


def draw_vignette(canvas, side, ox, oy, name, tile):
    (r, g, b), edge = VIGNETTES[name]
    half = (tile - 1) / 2.0
    for y in range(tile):
        row = ((oy + y) * side + ox) * 4
        for x in range(tile):
            d = max(abs(x - half), abs(y - half)) / half  # 0 in the middle, 1 at the edge
            a = int(round(edge * max(0.0, (d - 0.45) / 0.55) ** 1.6))
            canvas[row + x * 4:row + x * 4 + 4] = bytes((r, g, b, a))


def draw_tile(canvas, side, ox, oy, name):
    r, g, b = tile_colour(name)
    frame = name in QUALITY_COLOURS
    dark = (r // 2, g // 2, b // 2)
    for y in range(TILE):
        row = ((oy + y) * side + ox) * 4
        for x in range(TILE):
            edge = x < 3 or y < 3 or x >= TILE - 3 or y >= TILE - 3
            if frame:  # quality frames: a coloured ring, clear inside
                px = (r, g, b, 255) if (x < 5 or y < 5 or x >= TILE - 5 or y >= TILE - 5) else (0, 0, 0, 0)
            else:
                px = dark + (255,) if edge else (r, g, b, 255)
            canvas[row + x * 4:row + x * 4 + 4] = bytes(px)
    if frame:
        return
    text = label_of(name)
    scale = 2
    width = len(text) * 4 * scale - scale
    if width > TILE - 6:
        scale = 1
        width = len(text) * 4 - 1
    lx = ox + (TILE - width) // 2
    ly = oy + (TILE - 5 * scale) // 2
    for i, ch in enumerate(text):
        bits = FONT[ch]
        for gy in range(5):
            for gx in range(3):
                if bits[gy * 3 + gx] != "1":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        x = lx + (i * 4 + gx) * scale + sx
                        y = ly + gy * scale + sy
                        p = (y * side + x) * 4
                        canvas[p:p + 4] = b"\xff\xff\xff\xff"


def build_atlas(names, tile=TILE):
    cols = min(len(names), MAX_SIDE // tile)
    rows = (len(names) + cols - 1) // cols
    side_w, side_h = cols * tile, rows * tile
    canvas = bytearray(side_w * side_h * 4)
    sprites = []
    for i, name in enumerate(names):
        x, y = (i % cols) * tile, (i // cols) * tile
        if name in VIGNETTES:
            draw_vignette(canvas, side_w, x, y, name, tile)
        else:
            draw_tile(canvas, side_w, x, y, name)
        sprites.append({"name": name, "x": x, "y": y, "w": tile, "h": tile})
    return side_w, side_h, canvas, sprites


def load_icon_names(config_dir):
    path = os.path.join(config_dir, "iconnames.json")
    try:
        with open(path, encoding="utf-8-sig") as f:
            names = json.load(f)
        if not isinstance(names, list) or not all(isinstance(n, str) for n in names):
            raise ValueError("not a list of names")
        return [n for n in names if n]
    except FileNotFoundError:
        print(f"gen_atlases: {path} not found; using a built-in list", file=sys.stderr)
    except (ValueError, json.JSONDecodeError) as e:
        print(f"gen_atlases: {path} unreadable ({e}); using a built-in list", file=sys.stderr)
    return list(FALLBACK_ICONS)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = ap.parse_args()
    config_dir = os.path.join(args.assets, "config")
    out_dir = os.path.join(args.assets, "AtlasIcon")
    os.makedirs(out_dir, exist_ok=True)

    groups = {"ui_common": list(UI_SPRITES), "ui_battle": list(VIGNETTES)}
    seen = set(UI_SPRITES) | set(VIGNETTES)
    for name in sorted(set(load_icon_names(config_dir))):
        if name in seen:
            continue
        seen.add(name)
        groups.setdefault("icon_" + name.split("_")[0].lower(), []).append(name)

    atlas_names = []
    for group in sorted(groups):
        names = groups[group]
        for part in range(0, len(names), PER_ATLAS):
            chunk = names[part:part + PER_ATLAS]
            atlas = group if part == 0 else f"{group}_{part // PER_ATLAS}"
            w, h, pixels, sprites = build_atlas(chunk, VIGNETTE_TILE if group == "ui_battle" else TILE)
            with open(os.path.join(out_dir, atlas + ".png"), "wb") as f:
                f.write(png_bytes(w, h, pixels))
            with open(os.path.join(out_dir, atlas + ".atlas"), "w", encoding="utf-8") as f:
                json.dump({"texture": atlas + ".png", "sprites": sprites}, f, ensure_ascii=False, indent=1)
                f.write("\n")
            atlas_names.append(atlas)

    # Atlases from an earlier run whose group is gone would linger and shadow nothing; drop them.
    for fname in os.listdir(out_dir):
        stem, ext = os.path.splitext(fname)
        if ext in (".png", ".atlas") and stem not in atlas_names:
            os.remove(os.path.join(out_dir, fname))

    os.makedirs(config_dir, exist_ok=True)
    with open(os.path.join(config_dir, "atlasicon.json"), "w", encoding="utf-8") as f:
        json.dump(atlas_names, f, indent=1)
        f.write("\n")
    total = sum(len(v) for v in groups.values())
    print(f"gen_atlases: {total} sprites in {len(atlas_names)} atlases under {out_dir}")


if __name__ == "__main__":
    main()
