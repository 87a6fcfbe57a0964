#!/usr/bin/env python3
"""Generates the icon atlases from the open Game Icons set, tinted and framed by kind.

Every icon name the configuration uses (assets/config/iconnames.json) gets a sprite, plus the
sprites the code and the templates name (quality frames, currencies, tabs, the joystick, the
low-life vignettes). Each sprite is composed as SVG from one icon of the set (chosen by meaning in
ICONS and the rules of `choose`), on a ground tinted by its kind: items by kind, equipment by slot
with the quality's colour, skills by school, portraits by speaker, chapter pictures by theme. The
SVG is rasterised with rsvg-convert (Debian's librsvg2-bin). Sprites are grouped into atlases by
the prefix of their name; each atlas is a PNG and a .atlas JSON of named rectangles:
    {"texture": "<name>.png", "sprites": [{"name": ..., "x": .., "y": .., "w": .., "h": ..}]}
The atlas names go to assets/config/atlasicon.json. Ground textures of the battle maps (one per
map theme) go to the atlas "world_ground".

The icon set comes from the npm registry ("@iconify-json/game-icons", CC BY 3.0); the generator
fetches it itself with `npm pack` into build/icons/ (or --icons DIR) on its first run. The
output is committed, so building and running the game never need the set, npm or rsvg-convert.
It also writes assets/CREDITS.md (the set, its licence and every icon used) and a contact sheet,
build/icons/contact-sheet.png, that shows each sprite beside its name and its icon's name.

Usage: tools/gen_atlases.py [--assets DIR] [--icons DIR] [--sheet FILE]
"""
import argparse
import colorsys
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
from xml.sax.saxutils import escape

ICON_PACKAGE = "@iconify-json/game-icons"
ICON_VERSION = "1.2.4"  # pinned: the same choice of paths on every run
MAX_SIDE = 2048
TILE = 96        # item, equipment, skill, currency and interface icons
PORTRAIT = (128, 160)
PICTURE = 360    # chapter pictures: shown at their native size on the chapter card
GROUND = 256
VIGNETTE = 256

# ------------------------------------------------------------------------------------- colours

QUALITY = {1: "#d8d8d8", 2: "#58c84a", 3: "#4f86ff", 4: "#b35cf0", 5: "#ff9a2e"}
QUALITY_FRAMES = {"pinzhibai": 1, "pinzhilv": 2, "pinzhilan": 3, "pinzhizi": 4, "pinzhicheng": 5}
SCHOOL = {1: "#e2b84a", 2: "#3fb8e0", 3: "#d8504a", 4: "#9a6ae8"}
KIND = {  # ground colours of the item kinds and the other groups
    "jade": "#2fa86a", "stamina": "#e0a020", "cultivation": "#7a58d8", "key": "#d8a020",
    "ticket": "#3a8ad8", "pill": "#d86a30", "power": "#c83838", "point": "#3aa0b8", "gold": "#d0a030",
    "diamond": "#40b8e0", "exp": "#60b040", "buff": "#30a090", "chest": "#8a5a30", "enemy": "#7a4a3a",
    "elite": "#a05a20", "boss": "#a02a2a", "lead": "#3a5a8a", "npc": "#4a6a5a", "ui": "#4a5378",
    "feature": "#c0782a",
    "slot": "#4a5062", "better": "#3aa04a", "worse": "#c83838",
}


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(a, b)])


def shade(c, k):
    """k > 0 lightens towards white, k < 0 darkens towards black."""
    return mix(c, "#ffffff", k) if k >= 0 else mix(c, "#000000", -k)


def hue_shift(c, turns):
    r, g, b = (v / 255.0 for v in hex_rgb(c))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    return rgb_hex([x * 255 for x in colorsys.hsv_to_rgb((h + turns) % 1.0, s, v)])


# ------------------------------------------------------------------------------------- choices

# Icons by meaning. Keys are sprite names; a rule in `choose` covers the families.
ICONS = {
    # currencies and items (the configuration's item icons and the reward pop-up's own names)
    "item_1001": ("emerald", "jade"), "lingyu": ("emerald", "jade"),
    "item_1002": ("power-lightning", "stamina"), "strength": ("power-lightning", "stamina"),
    "item_1003": ("meditation", "cultivation"), "xiuwei": ("meditation", "cultivation"),
    "item_1005": ("key", "key"), "goldenkey": ("key", "key"),
    "item_1007": ("ticket", "ticket"), "ticket": ("ticket", "ticket"),
    "item_1008": ("pill", "pill"), "juqi": ("pill", "pill"),
    "item_power": ("biceps", "power"), "skillpoint": ("sparkles", "point"),
    "icon_gold": ("coins", "gold"), "icon_diamond": ("cut-diamond", "diamond"), "icon_exp": ("upgrade", "exp"),
    # buffs dropped in battle: heal, power, shield
    "buff_103": ("heart-plus", "buff"), "buff_104": ("fist", "buff"), "buff_105": ("magic-shield", "buff"),
    # chests by band: wooden, silver, golden
    "chest_1": ("chest", "#8a5a30"), "chest_2": ("locked-chest", "#8a96a8"),
    "chest_3": ("open-treasure-chest", "#d0a030"),
    # the chest page's cards and the opening's chest, closed and open: wooden, silver, golden
    "baoxiang_mu": ("chest", "#8a5a30"), "baoxiang_mu_open": ("open-chest", "#8a5a30"),
    "baoxiang_yin": ("chest", "#8a96a8"), "baoxiang_yin_open": ("open-chest", "#8a96a8"),
    "baoxiang_jin": ("chest", "#d0a030"), "baoxiang_jin_open": ("open-treasure-chest", "#d0a030"),
    # a rewarded video's button
    "icon_video": ("film-projector", "ui"),
    # portraits by speaker
    "head_lead_1": ("swordman", SCHOOL[1]), "head_lead_2": ("wizard-face", SCHOOL[2]),
    "head_lead_3": ("hooded-figure", SCHOOL[3]), "head_lead_4": ("swordwoman", SCHOOL[4]),
    "head_enemy_01": ("monkey", "enemy"), "head_enemy_02": ("wolf-head", "enemy"),
    "head_enemy_03": ("skeleton", "enemy"), "head_enemy_04": ("flame", "#3a6a8a"),
    "head_enemy_05": ("snake", "#4a6a2a"), "head_elite_01": ("oni", "elite"), "head_elite_02": ("ghost", "elite"),
    "head_boss_01": ("bear-head", "boss"), "head_boss_02": ("fox-head", "boss"),
    "head_boss_03": ("daemon-skull", "boss"), "head_yaonu_baby": ("imp", "#9a4a8a"),
    "npc": ("hood", "npc"), "npc_elder": ("wizard-staff", "npc"), "npc_boss": ("overlord-helm", "boss"),
    # the four qi tracks of the qi gathering
    "tiaoxi_1": ("lotus", "#7ad8f0"), "tiaoxi_2": ("yin-yang", "#b8a0f0"), "tiaoxi_3": ("whirlwind", "#70d8a0"),
    "tiaoxi_4": ("fire-ring", "#f0a060"),
    # interface
    "icon_lock": ("padlock", "ui"), "shou1": ("pointing", None), "shou2": ("pointing", None),
    # the bottom bar's tabs: skills, character, main line, dungeons, chests
    "tab_skill": ("spell-book", None), "tab_player": ("swordman", None), "tab_war": ("crossed-swords", None),
    "tab_jianghu": ("mountains", None), "tab_baoxiang": ("open-treasure-chest", None),
    # the new-feature notice: one picture per feature it announces
    "baoxing": ("open-treasure-chest", "feature"), "juese": ("swordman", "feature"),
    "shenfa": ("running-ninja", "feature"), "jianghu": ("mountains", "feature"),
    "slzd": ("stone-tower", "feature"), "swwld": ("pagoda", "feature"), "gumu": ("tombstone", "feature"),
    "zmt": ("tower-flag", "feature"), "qiandao": ("calendar", "feature"), "renwu": ("scroll-quill", "feature"),
    "qianghua": ("anvil-impact", "feature"), "jinglian": ("crystal-growth", "feature"),
    "xilian": ("cycle", "feature"),
    # empty equipment slots of the paper doll: weapon, helmet, chest, belt, bracers, boots
    "wuqi": ("broadsword", "slot"), "maozi": ("light-helm", "slot"), "yifu": ("chest-armor", "slot"),
    "huwan": ("belt", "slot"), "jiezi": ("gloves", "slot"), "xuezi": ("boots", "slot"),
    # an attribute better or worse than the worn item's
    "shang": ("upgrade", "better"), "xia": ("armor-downgrade", "worse"),
}
# The new-feature notice's pictures, in their own atlas.
FEATURE_SPRITES = ["baoxing", "juese", "shenfa", "jianghu", "slzd", "swwld", "gumu", "zmt", "qiandao", "renwu",
                   "qianghua", "jinglian", "xilian"]
# Equipment: one icon per slot and quality, plainer to finer.
EQUIP = {
    10: ["rusty-sword", "broadsword", "rune-sword", "energy-sword", "shining-sword"],          # weapon
    11: ["wooden-helmet", "light-helm", "visored-helm", "crested-helmet", "samurai-helmet"],   # helmet
    12: ["leather-armor", "chest-armor", "breastplate", "layered-armor", "heart-armor"],      # chest
    13: ["belt", "belt-buckles", "black-belt", "belt-armor", "belt-armor"],                   # belt
    14: ["gloves", "gloves", "gauntlet", "mailed-fist", "mailed-fist"],                      # bracers
    15: ["leather-boot", "boots", "walking-boot", "metal-boot", "metal-boot"],                # boots
}
# Skills by school, one per slot: melee, talisman, demon servant, flying sword.
SKILLS = {
    1: ["sword-slice", "sword-spin", "crossed-swords", "sword-brandish"],
    2: ["scroll-unfurled", "tied-scroll", "fire-spell-cast", "lightning-storm"],
    3: ["wolf-howl", "snake-totem", "oni", "evil-bat"],
    4: ["flying-dagger", "sword-array", "bouncing-sword", "spinning-sword"],
}
# Chapter pictures, one per chapter of ten: the scene's icon, sky and land colours.
PICTURES = [
    ("temple-gate", "#8ac0e8", "#3a6a4a"), ("mountain-road", "#f0a070", "#6a5a3a"),
    ("evil-tree", "#4a5a4a", "#1e3020"), ("ghost", "#3a2a5a", "#201830"),
    ("volcano", "#c04a20", "#3a1a10"), ("snowflake-1", "#c8e0f0", "#8aa0b8"),
    ("wolf-howl", "#6a4a6a", "#2a3a20"), ("crossed-swords", "#8a4030", "#3a2a20"),
    ("mountain-cave", "#2a2a3a", "#121218"), ("pagoda", "#e8d8a0", "#6a8ab0"),
]
# Ground textures by map theme (the battle's maps name theirs: see tools/gen_assets.py).
GROUNDS = {
    "ground_courtyard": "#8a8478", "ground_road": "#9a7a52", "ground_forest": "#34502a",
    "ground_ghost": "#3a3048", "ground_lava": "#3a2420", "ground_snow": "#d8e0e8",
    "ground_grass": "#4a6a30", "ground_scorched": "#4a3a2a", "ground_cave": "#3a342e",
    "ground_celestial": "#b8c8c0",
}
# Sprites the code and the templates name, whatever the configuration says.
UI_SPRITES = list(QUALITY_FRAMES) + [
    "move_left", "move_middle", "move_right", "red_dot", "btn_common", "bg_panel", "icon_lock", "icon_gold",
    "icon_diamond", "icon_exp", "shou1", "shou2", "xiuwei", "lingyu", "strength", "goldenkey", "ticket", "juqi",
    "skillpoint", "tab_skill", "tab_player", "tab_war", "tab_jianghu", "tab_baoxiang", "baoxiang_mu",
    "baoxiang_mu_open", "baoxiang_yin", "baoxiang_yin_open", "baoxiang_jin", "baoxiang_jin_open", "icon_video",
    "tiaoxi_1", "tiaoxi_2", "tiaoxi_3", "tiaoxi_4",
    "wuqi", "maozi", "yifu", "huwan", "jiezi", "xuezi", "shang", "xia"]
# The dungeon hub's cards and titles, the floor picker's last page by dungeon type (2 guard, 3
# trial, 4 tower, 5 tomb) and the tower column's badges: (icon, sky, land) as the chapter pictures.
DUNGEONS = {
    2: ("guarded-tower", "#6a9ad8", "#2a4a3a"), 3: ("sword-altar", "#e8a860", "#5a3a2a"),
    4: ("pagoda", "#8a6ad8", "#2a2040"), 5: ("graveyard", "#5a6a5a", "#1a201a"),
}
DUNGEON_SPRITES = ([f"section_{t}" for t in DUNGEONS] + [f"section_{t}_title" for t in DUNGEONS] +
                   [f"tower_item_{t}" for t in DUNGEONS] + ["tower_pass", "tower_now"])
BANNER = (528, 118)      # a hub card's picture, stretched to the card
TITLE_PLATE = (200, 80)  # a card's title, shown at its native size
BATTLE_SPRITES = ["xue1", "xue2", "touming", "joy_pad", "joy_knob", "joy_arrow"]
VIGNETTES = {"xue1": ("#c81818", 0.59), "xue2": ("#eb0000", 0.88), "touming": ("#000000", 0.0)}
FALLBACK_ICONS = ["item_1001", "item_1002", "equip_10_1", "skill_1_0", "head_lead_1", "chest_1"]
GENERIC = ("perspective-dice-six-faces-random", "ui")  # a name no rule knows: still an icon


def choose(name):
    """(style, icon, colour, size) of a sprite."""
    m = re.fullmatch(r"equip_(\d+)_(\d)", name)
    if m:
        slot, q = int(m.group(1)), int(m.group(2))
        icons = EQUIP.get(slot, EQUIP[10])
        return "equip", icons[min(max(q, 1), 5) - 1], QUALITY.get(q, QUALITY[1]), (TILE, TILE)
    m = re.fullmatch(r"skill_(\d)_(\d)", name)
    if m:
        school, slot = int(m.group(1)), int(m.group(2))
        icons = SKILLS.get(school, SKILLS[1])
        return "skill", icons[slot % len(icons)], SCHOOL.get(school, SCHOOL[1]), (TILE, TILE)
    m = re.fullmatch(r"section_(\d)(_title)?", name)
    if m and int(m.group(1)) in DUNGEONS:
        look = DUNGEONS[int(m.group(1))]
        return ("title", look, None, TITLE_PLATE) if m.group(2) else ("picture", look, None, BANNER)
    m = re.fullmatch(r"tower_item_(\d)", name)
    if m and int(m.group(1)) in DUNGEONS:
        return "picture", DUNGEONS[int(m.group(1))], None, (PICTURE, PICTURE)
    if name == "tower_pass":
        return "item", "check-mark", KIND["better"], (TILE, TILE)
    if name == "tower_now":
        return "item", "flame", KIND["feature"], (TILE, TILE)
    m = re.fullmatch(r"tower_(\d+)", name)
    if m:
        return "picture", PICTURES[(int(m.group(1)) - 1) % len(PICTURES)], None, (PICTURE, PICTURE)
    if name in QUALITY_FRAMES:
        return "frame", None, QUALITY[QUALITY_FRAMES[name]], (TILE, TILE)
    if name in VIGNETTES:
        return "vignette", None, None, (VIGNETTE, VIGNETTE)
    if name in GROUNDS:
        return "ground", None, GROUNDS[name], (GROUND, GROUND)
    if name == "joy_pad":
        return "pad", None, None, (256, 256)
    if name == "joy_knob":
        return "knob", None, None, (128, 128)
    if name == "joy_arrow":
        return "arrow", None, "#ffd24a", (64, 40)
    if name in ("move_left", "move_middle", "move_right"):
        return "bar", name, "#f2c14e", (64, 16)
    if name == "red_dot":
        return "dot", None, "#e03030", (32, 32)
    if name in ("btn_common", "bg_panel"):
        return "panel", name, "#3a4256" if name == "btn_common" else "#1e2230", (TILE, TILE)
    icon, colour = ICONS.get(name, (None, None))
    if icon is None:
        icon, colour = GENERIC
        print(f"gen_atlases: no icon chosen for \"{name}\"; it gets a generic one", file=sys.stderr)
    colour = KIND.get(colour, colour)
    if name.startswith("head_") or name.startswith("npc"):
        return "portrait", icon, colour, PORTRAIT
    if name.startswith("tab_") or name in ("shou1", "shou2"):
        return "bare", icon, colour, (TILE, TILE)
    return "item", icon, colour, (TILE, TILE)


# ------------------------------------------------------------------------------------- drawing

class IconSet:
    def __init__(self, folder):
        with open(os.path.join(folder, "icons.json"), encoding="utf-8") as f:
            doc = json.load(f)
        self.icons = doc["icons"]
        self.aliases = doc.get("aliases", {})
        self.size = doc.get("width", 512)
        self.used = {}

    def body(self, name, fill, sprite):
        entry = self.icons.get(name)
        if entry is None and name in self.aliases:
            entry = self.icons.get(self.aliases[name].get("parent"))
        if entry is None:
            raise KeyError(f"the icon set has no icon \"{name}\"")
        self.used.setdefault(name, []).append(sprite)
        return entry["body"].replace('fill="currentColor"', f'fill="{fill}"')


class Svg:
    """One SVG document: sprites placed at their rectangles, gradients with unique ids."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.parts = []
        self.n = 0

    def uid(self):
        self.n += 1
        return f"d{self.n}"

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">' + "".join(self.parts) + "</svg>")


def radial(svg, inner, outer, cx="50%", cy="38%", r="75%"):
    g = svg.uid()
    svg.parts.append(f'<defs><radialGradient id="{g}" cx="{cx}" cy="{cy}" r="{r}">'
                     f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>'
                     f'</radialGradient></defs>')
    return f"url(#{g})"


def linear(svg, stops, vertical=True):
    g = svg.uid()
    xy = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
    body = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    svg.parts.append(f'<defs><linearGradient id="{g}" {xy}>{body}</linearGradient></defs>')
    return f"url(#{g})"


def place_icon(svg, icons, icon, sprite, box, fill, shadow="#000000", outline=None):
    """The icon scaled into box = (x, y, side), with a soft drop shadow under it."""
    x, y, side = box
    k = side / icons.size
    off = max(1.0, side * 0.035)
    svg.parts.append(f'<g transform="translate({x + off:.2f} {y + off:.2f}) scale({k:.5f})" opacity="0.55">'
                     f'{icons.body(icon, shadow, sprite)}</g>')
    stroke = f' stroke="{outline}" stroke-width="{6 / k * side / 512:.1f}"' if outline else ""
    svg.parts.append(f'<g transform="translate({x:.2f} {y:.2f}) scale({k:.5f})"{stroke}>'
                     f'{icons.body(icon, fill, sprite)}</g>')


def draw(svg, icons, name, x, y, w, h):
    style, icon, colour, _ = choose(name)
    s = svg.parts
    if style in ("item", "equip", "skill"):
        base = colour
        ground = radial(svg, shade(base, 0.15), shade(base, -0.55))
        r = w * 0.16
        s.append(f'<rect x="{x + 2}" y="{y + 2}" width="{w - 4}" height="{h - 4}" rx="{r:.1f}" fill="{ground}" '
                 f'stroke="{shade(base, -0.7)}" stroke-width="3"/>')
        # A soft highlight across the top third, as if lit from above.
        hi = linear(svg, [(0, "#ffffff", 0.35), (1, "#ffffff", 0.0)])
        s.append(f'<rect x="{x + 5}" y="{y + 5}" width="{w - 10}" height="{h * 0.4:.1f}" rx="{r * 0.8:.1f}" fill="{hi}"/>')
        if style == "skill":  # a ring in the school's colour marks a skill
            s.append(f'<circle cx="{x + w / 2}" cy="{y + h / 2}" r="{w * 0.40:.1f}" fill="none" '
                     f'stroke="{shade(base, 0.45)}" stroke-width="{w * 0.03:.1f}" opacity="0.7"/>')
        fill = linear(svg, [(0, "#ffffff", 1), (1, shade(base, 0.55), 1)])
        pad = w * 0.14
        place_icon(svg, icons, icon, name, (x + pad, y + pad, w - 2 * pad), fill, shade(base, -0.8))
    elif style == "portrait":
        sky = linear(svg, [(0, shade(colour, 0.35), 1), (1, shade(colour, -0.6), 1)])
        s.append(f'<rect x="{x + 2}" y="{y + 2}" width="{w - 4}" height="{h - 4}" rx="{w * 0.08:.1f}" fill="{sky}" '
                 f'stroke="{shade(colour, 0.5)}" stroke-width="4"/>')
        glow = radial(svg, shade(colour, 0.7), shade(colour, 0.0), cy="45%", r="50%")
        s.append(f'<circle cx="{x + w / 2}" cy="{y + h * 0.45:.1f}" r="{w * 0.42:.1f}" fill="{glow}" opacity="0.5"/>')
        fill = linear(svg, [(0, "#fffaf0", 1), (1, shade(colour, 0.3), 1)])
        side = w * 0.86
        place_icon(svg, icons, icon, name, (x + (w - side) / 2, y + h - side - h * 0.04, side), fill,
                   shade(colour, -0.85))
    elif style == "bare":  # drawn over a tab or the screen: the icon alone, light, with a dark rim
        fill = linear(svg, [(0, "#fff8e0", 1), (1, "#e0c890", 1)])
        pad = w * 0.06
        side = w - 2 * pad
        if name == "shou2":  # the pressing hand: a little smaller and lower
            side *= 0.88
        place_icon(svg, icons, icon, name, (x + (w - side) / 2, y + (h - side) / 2 + (w * 0.05 if name == "shou2" else 0),
                                           side), fill, "#1a1410", outline="#2a2018")
    elif style == "picture":
        icon, sky, land = icon
        sky_fill = linear(svg, [(0, shade(sky, 0.3), 1), (1, sky, 1)])
        # Square and opaque all over: the window draws a picture without a see-through pixel unblended.
        s.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{sky_fill}"/>')
        s.append(f'<circle cx="{x + w * 0.75:.1f}" cy="{y + h * 0.22:.1f}" r="{w * 0.09:.1f}" '
                 f'fill="{shade(sky, 0.75)}" opacity="0.8"/>')
        far = shade(land, 0.25)
        s.append(f'<path d="M{x} {y + h * 0.62:.1f} L{x + w * 0.18:.1f} {y + h * 0.40:.1f} L{x + w * 0.33:.1f} '
                 f'{y + h * 0.55:.1f} L{x + w * 0.52:.1f} {y + h * 0.32:.1f} L{x + w * 0.72:.1f} {y + h * 0.52:.1f} '
                 f'L{x + w * 0.86:.1f} {y + h * 0.42:.1f} L{x + w} {y + h * 0.58:.1f} L{x + w} {y + h} L{x} {y + h} Z" '
                 f'fill="{far}" opacity="0.85"/>')
        s.append(f'<path d="M{x} {y + h * 0.78:.1f} Q{x + w * 0.3:.1f} {y + h * 0.68:.1f} {x + w * 0.55:.1f} '
                 f'{y + h * 0.76:.1f} T{x + w} {y + h * 0.72:.1f} L{x + w} {y + h} L{x} {y + h} Z" fill="{land}"/>')
        fill = linear(svg, [(0, "#fff4d8", 1), (1, shade(sky, 0.4), 1)])
        side = min(w * 0.52, h * 0.62)
        place_icon(svg, icons, icon, name, (x + (w - side) / 2, y + h * 0.34 if w == h else y + h * 0.30, side), fill,
                   shade(land, -0.6))
        s.append(f'<rect x="{x + 4}" y="{y + 4}" width="{w - 8}" height="{h - 8}" fill="none" '
                 f'stroke="#e8d090" stroke-width="8"/>')
    elif style == "title":  # a card's title plate: a lacquered board with the line's icon
        icon, sky, land = icon
        board = linear(svg, [(0, shade(land, 0.35), 1), (1, shade(land, -0.3), 1)])
        s.append(f'<rect x="{x + 2}" y="{y + 2}" width="{w - 4}" height="{h - 4}" rx="{h * 0.2:.1f}" fill="{board}" '
                 f'stroke="#e8d090" stroke-width="4"/>')
        fill = linear(svg, [(0, "#fff4d8", 1), (1, shade(sky, 0.4), 1)])
        side = h * 0.76
        place_icon(svg, icons, icon, name, (x + (w - side) / 2, y + (h - side) / 2, side), fill, shade(land, -0.6))
    elif style == "frame":  # quality frame: a coloured, bevelled ring with corner studs, clear inside
        bevel = linear(svg, [(0, shade(colour, 0.5), 1), (1, shade(colour, -0.45), 1)])
        s.append(f'<rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="{h - 6}" rx="{w * 0.14:.1f}" fill="none" '
                 f'stroke="{bevel}" stroke-width="6"/>')
        s.append(f'<rect x="{x + 7}" y="{y + 7}" width="{w - 14}" height="{h - 14}" rx="{w * 0.11:.1f}" fill="none" '
                 f'stroke="{shade(colour, 0.7)}" stroke-width="1.5" opacity="0.8"/>')
        for cx, cy in ((x + 8, y + 8), (x + w - 8, y + 8), (x + 8, y + h - 8), (x + w - 8, y + h - 8)):
            s.append(f'<circle cx="{cx}" cy="{cy}" r="4" fill="{shade(colour, 0.3)}" stroke="{shade(colour, -0.5)}" '
                     f'stroke-width="1"/>')
    elif style == "vignette":  # red creeping in from every edge, clear in the middle
        c, edge = VIGNETTES[name]
        band = 0.275  # of the side: from the edge to where it is clear
        for side, (x1, y1, x2, y2) in (("top", (0, 0, 0, 1)), ("bottom", (0, 1, 0, 0)), ("left", (0, 0, 1, 0)),
                                       ("right", (1, 0, 0, 0))):
            g = svg.uid()
            s.append(f'<defs><linearGradient id="{g}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                     f'<stop offset="0" stop-color="{c}" stop-opacity="{edge}"/>'
                     f'<stop offset="{band / 2}" stop-color="{c}" stop-opacity="{edge * 0.33:.3f}"/>'
                     f'<stop offset="{band}" stop-color="{c}" stop-opacity="0"/></linearGradient></defs>')
            s.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#{g})"/>')
    elif style == "pad":  # the joystick's pad: a translucent disc with a rim and four direction marks
        disc = radial(svg, "#ffffff", "#9aa8c8", cy="50%", r="50%")
        cx, cy, r = x + w / 2, y + h / 2, w / 2 - 4
        s.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{disc}" fill-opacity="0.35" stroke="#ffffff" '
                 f'stroke-opacity="0.8" stroke-width="5"/>')
        s.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.62:.1f}" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 f'stroke-width="3"/>')
        for ax, ay in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            tip = (cx + ax * r * 0.9, cy + ay * r * 0.9)
            b1 = (cx + ax * r * 0.74 - ay * r * 0.1, cy + ay * r * 0.74 + ax * r * 0.1)
            b2 = (cx + ax * r * 0.74 + ay * r * 0.1, cy + ay * r * 0.74 - ax * r * 0.1)
            s.append(f'<path d="M{tip[0]:.1f} {tip[1]:.1f} L{b1[0]:.1f} {b1[1]:.1f} L{b2[0]:.1f} {b2[1]:.1f} Z" '
                     f'fill="#ffffff" fill-opacity="0.8"/>')
    elif style == "knob":  # the knob: a shaded ball
        ball = radial(svg, "#ffffff", "#7a88b0", cx="40%", cy="35%", r="65%")
        s.append(f'<circle cx="{x + w / 2}" cy="{y + h / 2}" r="{w / 2 - 3}" fill="{ball}" stroke="#3a4468" '
                 f'stroke-width="4"/>')
    elif style == "arrow":  # the joystick's direction: a chevron pointing up
        body = linear(svg, [(0, shade(colour, 0.5), 1), (1, shade(colour, -0.2), 1)])
        s.append(f'<path d="M{x + w / 2} {y + 2} L{x + w - 2} {y + h - 2} L{x + w / 2} {y + h * 0.62:.1f} '
                 f'L{x + 2} {y + h - 2} Z" fill="{body}" stroke="#5a4010" stroke-width="2"/>')
    elif style == "bar":
        bar = linear(svg, [(0, shade(colour, 0.5), 1), (1, shade(colour, -0.3), 1)])
        rx = h / 2
        s.append(f'<rect x="{x}" y="{y + 2}" width="{w}" height="{h - 4}" rx="{rx}" fill="{bar}"/>')
    elif style == "dot":
        dot = radial(svg, shade(colour, 0.5), shade(colour, -0.3), cx="40%", cy="35%")
        s.append(f'<circle cx="{x + w / 2}" cy="{y + h / 2}" r="{w / 2 - 2}" fill="{dot}" stroke="#ffffff" '
                 f'stroke-width="2.5"/>')
    elif style == "panel":
        body = linear(svg, [(0, shade(colour, 0.25), 1), (1, shade(colour, -0.3), 1)])
        s.append(f'<rect x="{x + 1}" y="{y + 1}" width="{w - 2}" height="{h - 2}" rx="{w * 0.12:.1f}" fill="{body}" '
                 f'stroke="{shade(colour, 0.45)}" stroke-width="2"/>')
    elif style == "ground":
        draw_ground(svg, name, colour, x, y, w, h)


def draw_ground(svg, name, colour, x, y, w, h):
    """A tileable ground: noise in the theme's colours, plus the theme's own marks."""
    s = svg.parts
    f = svg.uid()
    seed = sum(map(ord, name)) % 97
    # A stitched turbulence tiles seamlessly; its grey is pushed into the theme's colours.
    lo, hi = hex_rgb(shade(colour, -0.35)), hex_rgb(shade(colour, 0.18))
    table = lambda i: f"{lo[i] / 255:.3f} {hi[i] / 255:.3f}"
    s.append(f'<defs><filter id="{f}" x="{x}" y="{y}" width="{w}" height="{h}" filterUnits="userSpaceOnUse" color-interpolation-filters="sRGB">'
             f'<feTurbulence type="fractalNoise" baseFrequency="{4 / w:.4f}" numOctaves="4" seed="{seed}" '
             f'stitchTiles="stitch"/><feColorMatrix type="saturate" values="0"/>'
             f'<feComponentTransfer><feFuncR type="table" tableValues="{table(0)}"/>'
             f'<feFuncG type="table" tableValues="{table(1)}"/><feFuncB type="table" tableValues="{table(2)}"/>'
             f'<feFuncA type="linear" slope="0" intercept="1"/></feComponentTransfer></filter></defs>')
    s.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" filter="url(#{f})"/>')
    line = shade(colour, -0.5)
    if name in ("ground_courtyard", "ground_celestial", "ground_cave"):
        # Paving: two rows of slabs, offset, with dark joints (the edges meet the next tile).
        n = 2 if name != "ground_cave" else 1
        step = w / n
        for row in range(n * 2):
            yy = y + row * h / (n * 2)
            s.append(f'<line x1="{x}" y1="{yy:.1f}" x2="{x + w}" y2="{yy:.1f}" stroke="{line}" stroke-width="3" '
                     f'opacity="0.7"/>')
            off = (step / 2) if row % 2 else 0
            for col in range(n + 1):
                xx = x + (col * step + off) % w
                s.append(f'<line x1="{xx:.1f}" y1="{yy:.1f}" x2="{xx:.1f}" y2="{yy + h / (n * 2):.1f}" '
                         f'stroke="{line}" stroke-width="3" opacity="0.7"/>')
    if name in ("ground_grass", "ground_forest"):
        # Tufts of grass, lighter than the ground.
        blade = shade(colour, 0.35)
        for i in range(28):
            px = x + ((i * 73 + seed * 11) % w)
            py = y + ((i * 151 + seed * 7) % h)
            s.append(f'<path d="M{px} {py} l-4 -12 M{px} {py} l1 -15 M{px} {py} l6 -11" stroke="{blade}" '
                     f'stroke-width="2" fill="none" opacity="0.8"/>')
    if name == "ground_lava":
        for i in range(6):
            px, py = x + (i * 97 + 30) % w, y + (i * 61 + 40) % h
            s.append(f'<path d="M{px} {py} q20 10 40 -5 t35 12" stroke="#ff7a20" stroke-width="4" fill="none" '
                     f'opacity="0.85"/>')
    if name == "ground_road":
        for i in range(14):
            px, py = x + (i * 89 + 13) % w, y + (i * 53 + 29) % h
            s.append(f'<ellipse cx="{px}" cy="{py}" rx="7" ry="5" fill="{shade(colour, 0.3)}" opacity="0.7"/>')
    if name in ("ground_snow", "ground_ghost", "ground_scorched"):
        mark = {"ground_snow": "#ffffff", "ground_ghost": "#8a6ac8", "ground_scorched": "#1a1410"}[name]
        for i in range(10):
            px, py = x + (i * 113 + 17) % w, y + (i * 71 + 51) % h
            s.append(f'<circle cx="{px}" cy="{py}" r="{6 + i % 3 * 4}" fill="{mark}" opacity="0.35"/>')


# ------------------------------------------------------------------------------------- layout

def pack(names):
    """Shelf packing of sprites of mixed sizes (sorted by height): [(name, x, y, w, h)], w, h."""
    items = sorted(((choose(n)[3], n) for n in names), key=lambda t: (-t[0][1], t[1]))
    x = y = shelf = 0
    width = 0
    out = []
    for (w, h), n in items:
        if x + w > MAX_SIDE:
            x, y = 0, y + shelf
            shelf = 0
        out.append((n, x, y, w, h))
        x += w
        shelf = max(shelf, h)
        width = max(width, x)
    return out, width, y + shelf


def rasterise(svg_text, png_path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-o", png_path, src], check=True)
    finally:
        os.remove(src)
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=False)


def fetch_icons(folder):
    """The icon set's folder (holding icons.json), fetched with npm into `folder` when missing."""
    here = os.path.join(folder, "package")
    if os.path.exists(os.path.join(here, "icons.json")):
        return here
    if not shutil.which("npm"):
        sys.exit(f"gen_atlases: npm is needed once to fetch {ICON_PACKAGE} into {folder}")
    os.makedirs(folder, exist_ok=True)
    print(f"gen_atlases: fetching {ICON_PACKAGE}@{ICON_VERSION} into {folder}")
    out = subprocess.run(["npm", "pack", "--silent", f"{ICON_PACKAGE}@{ICON_VERSION}"], cwd=folder, check=True,
                         capture_output=True, text=True).stdout.strip().splitlines()
    tgz = os.path.join(folder, out[-1])
    with tarfile.open(tgz) as t:
        for m in t.getmembers():  # only plain files inside package/, never a path that leaves it
            if not m.isfile() or not m.name.startswith("package/") or ".." in m.name.split("/"):
                continue
            target = os.path.join(folder, m.name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with t.extractfile(m) as src, open(target, "wb") as dst:
                dst.write(src.read())
    os.remove(tgz)
    return here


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


def group_of(name):
    if name in UI_SPRITES:
        return "ui_common"
    if name in BATTLE_SPRITES:
        return "ui_battle"
    if name in FEATURE_SPRITES:
        return "icon_function"
    if name in GROUNDS:
        return "world_ground"
    if name in DUNGEON_SPRITES:
        return "icon_section" if name.startswith("section_") else "icon_tower"
    return "icon_" + name.split("_")[0].lower()


def contact_sheet(groups, icons, path):
    """Every sprite at a readable size beside its name and the icon it was made from."""
    cell_w, cell_h, cols = 200, 170, 8
    rows = []
    for group in sorted(groups):
        rows.append(("title", group))
        names = groups[group]
        for i in range(0, len(names), cols):
            rows.append(("cells", names[i:i + cols]))
    height = sum(40 if kind == "title" else cell_h for kind, _ in rows) + 20
    sheet = Svg(cols * cell_w, height)
    sheet.parts.append(f'<rect width="{sheet.w}" height="{sheet.h}" fill="#20242c"/>')
    y = 10
    for kind, content in rows:
        if kind == "title":
            sheet.parts.append(f'<text x="12" y="{y + 28}" font-family="sans-serif" font-size="22" fill="#f2d58c">'
                               f'{escape(content)}</text>')
            y += 40
            continue
        for i, name in enumerate(content):
            style, icon, _, (w, h) = choose(name)
            k = min(110 / w, 110 / h)
            x0 = i * cell_w + (cell_w - w * k) / 2
            sheet.parts.append(f'<rect x="{i * cell_w + 40}" y="{y}" width="120" height="120" fill="#3a3f4a"/>')
            inner = Svg(w, h)
            inner.n = sheet.n
            draw(inner, icons, name, 0, 0, w, h)
            sheet.n = inner.n
            sheet.parts.append(f'<g transform="translate({x0:.1f} {y + 5 + (110 - h * k) / 2:.1f}) scale({k:.4f})">'
                               + "".join(inner.parts) + "</g>")
            label = icon[0] if isinstance(icon, tuple) else (icon or style)
            for line, (text, colour) in enumerate(((name, "#ffffff"), (label, "#a8b0c0"))):
                sheet.parts.append(f'<text x="{i * cell_w + cell_w / 2}" y="{y + 138 + line * 17}" '
                                   f'font-family="sans-serif" font-size="14" fill="{colour}" '
                                   f'text-anchor="middle">{escape(text)}</text>')
        y += cell_h
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    rasterise(sheet.text(), path)


def write_credits(path, icons):
    lines = [
        "# Credits", "",
        "The icons, portraits, chapter pictures and interface sprites under `AtlasIcon/` are composed by",
        "`tools/gen_atlases.py` from icons of **Game Icons** (https://game-icons.net), by Lorc, Delapouite",
        "and the other contributors of game-icons.net, published under the Creative Commons Attribution",
        "3.0 licence (CC BY 3.0, https://creativecommons.org/licenses/by/3.0/). They were taken from the",
        f"npm package `{ICON_PACKAGE}` {ICON_VERSION}; the sprites recolour, shade, frame and combine them.",
        "",
        "The ground textures, the fighters' figures, the effects and the sounds are our own, made by the",
        "generators in `tools/`.",
        "", "## Icons used", "", "| icon | sprites |", "|---|---|"]
    for icon in sorted(icons.used):
        sprites = sorted(set(icons.used[icon]))
        lines.append(f"| {icon} | {', '.join(sprites)} |")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(root, "assets"))
    ap.add_argument("--icons", default=os.path.join(root, "build", "icons"),
                    help="where the icon set is kept (fetched there when missing)")
    ap.add_argument("--sheet", default=os.path.join(root, "build", "icons", "contact-sheet.png"))
    args = ap.parse_args()
    if not shutil.which("rsvg-convert"):
        sys.exit("gen_atlases: rsvg-convert is needed (Debian package librsvg2-bin)")
    icons = IconSet(fetch_icons(args.icons))
    config_dir = os.path.join(args.assets, "config")
    out_dir = os.path.join(args.assets, "AtlasIcon")
    os.makedirs(out_dir, exist_ok=True)

    groups = {}
    seen = set()
    for name in UI_SPRITES + BATTLE_SPRITES + FEATURE_SPRITES + DUNGEON_SPRITES + list(GROUNDS) + sorted(set(load_icon_names(config_dir))):
        if name in seen:
            continue
        seen.add(name)
        groups.setdefault(group_of(name), []).append(name)

    atlas_names = []
    for group in sorted(groups):
        placed, w, h = pack(groups[group])
        svg = Svg(w, h)
        if group == "world_ground":  # opaque all over, spare room too: the window draws it unblended
            svg.parts.append(f'<rect width="{w}" height="{h}" fill="#000000"/>')
        for name, x, y, sw, sh in placed:
            draw(svg, icons, name, x, y, sw, sh)
        rasterise(svg.text(), os.path.join(out_dir, group + ".png"))
        sprites = [{"name": n, "x": x, "y": y, "w": sw, "h": sh} for n, x, y, sw, sh in placed]
        with open(os.path.join(out_dir, group + ".atlas"), "w", encoding="utf-8") as f:
            json.dump({"texture": group + ".png", "sprites": sprites}, f, ensure_ascii=False, indent=1)
            f.write("\n")
        atlas_names.append(group)

    # Atlases from an earlier run whose group is gone would linger; drop them.
    for fname in os.listdir(out_dir):
        stem, ext = os.path.splitext(fname)
        if ext in (".png", ".atlas") and stem not in atlas_names:
            os.remove(os.path.join(out_dir, fname))

    os.makedirs(config_dir, exist_ok=True)
    with open(os.path.join(config_dir, "atlasicon.json"), "w", encoding="utf-8") as f:
        json.dump(atlas_names, f, indent=1)
        f.write("\n")
    write_credits(os.path.join(args.assets, "CREDITS.md"), icons)
    contact_sheet(groups, IconSet(os.path.join(args.icons, "package")), args.sheet)
    total = sum(len(v) for v in groups.values())
    size = sum(os.path.getsize(os.path.join(out_dir, f)) for f in os.listdir(out_dir))
    print(f"gen_atlases: {total} sprites in {len(atlas_names)} atlases under {out_dir} ({size // 1024} KiB); "
          f"contact sheet {args.sheet}")


if __name__ == "__main__":
    main()
