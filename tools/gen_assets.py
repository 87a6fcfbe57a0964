#!/usr/bin/env python3
"""Builds the battle's placeholder assets from the game configuration assets/Csv/csv.json.

    python3 tools/gen_assets.py

rewrites, under assets/:
  game/prefab/<resName>/<resName>.prefab   one fighter per unit model of the configuration
  game/anim/<resName>.anim                 its clip set (clip events by receiver function name)
  game/mat/<resName>.mat                   its material ("GameApp/Wizard")
  maps/<towerName>/<towerName>.prefab      one map per level map name
  game/vfx/<name>.prefab                   common, skill, buff, hit and warning effects; goods
  main/vfx/fx_14_UI_bosslaixi.prefab       the boss banner's effect
  main/vfx/fx_18_UI_zhandouli.prefab       the power-up effect's burst
  main/vfx/fx_17_UI_shengli.prefab         the victory screen's title effect
  main/vfx/fx_16_UI_shibai.prefab          the defeat screen's effect
  main/vfx/fx_23_UI_jueseshengji, fx_tupolg, fx_tupolg_01, fx_tupocg, fx_qianghuacg, fx_jingliancg
                                           the character screen's effects
  main/vfx/fx_xuanliupai.prefab            the school choice's burst on the chosen button
  game/ui/<view>.prefab                    the battle's views
  maps/10001/10001.prefab                  the map prototype's map: "Lead" and ten "EnemyPoint"s
  prototype/ui/WizardHpBar.prefab          the prototype's HP bar
  prototype/vfx/fx_preview.prefab          the effect the prototype scene previews
  prototype/pieces/piece_<n>.prefab        map pieces of the random chain (MapInfoTag, both points)
  prototype/PrototypeMap.prefab            the prototype scene (map controller, rig, canvas, effect
                                           preview, the map joystick switched off)
  prototype/PrototypeRunner.prefab         the runner's test scene (terrain, map joystick, rig)
  prototype/PrototypeChain.prefab          a random chain of 20 pieces
  scenes/BattleCameras.prefab              the main camera with the battle's camera rigs, also
                                           written into the persistent scene scenes/Start.prefab
                                           as its child "BattleCameras" (the rest is left alone)

What the code may rely on:
  fighter   root (layer "Master" for a lead, "Enemy" otherwise): BodyMask, Rigidbody (no gravity),
            CapsuleCollider, a lead also ImpulseSource and PathFollower; child "Root" (scaled by modelSize) holding
            the attachment points AttackTarget, MoveTarget, Left/RightWeapon, Left/RightBullet,
            HitEffectMask, Body, EffectMask, HPMask, FootMask, HurtUIMask and "Model" (the
            AnimationMask: Animator with the clip set, bones Bone_R_Hand and Bone_L_Hand, and
            "Mesh" with the SkinnedMeshRenderer and the Figure marker labelled with the name)
  clips     lead: idle run rush hit dead squat start fly, attack1 and attack4..7 from the row's
            five skills (PlayAudio at 0 with the skill's sound, PlayActionSkill with its effect,
            PlaySelfVFX with its self effect, PlayAttackBoom "shape|a|b" from typeSkill and
            typeSkillProp on every skill but a self skill, timed by the school's look (see
            THROWING_SCHOOLS), PlayShake with int 1 on school skills, PlayComplete last); enemy:
            birth (PlayComplete), idle, run, hit (PlayComplete), dead (PlayDead 0.3 s, PlayComplete
            1.0 s) and one clip per skill clip name (PlayAudio, PlayFlyVFX when the skill flies,
            timed to land as the blow is judged, PlayAttack 0.4 s, PlayComplete 0.8 s)
  map       "LeadBirthPoint" (LeadBirthPointTag), "EnemyBirthPoint" node of EnemyBirthPointTag
            points (the largest enemy total of the map's levels), "NextTowerPoint" (main line:
            NextTowerPointTag with a trigger BoxCollider), "GuardPoint" (guard: GuardPointTag),
            "Walls"; the tomb: one area object per level id with MapInfoTag and its Points/JumpDown,
            Points/JumpToNext, Wall, SideWalls, Interaction, EnterDoor, NextDoor and EnemyBirthPoint
            nodes (the doors in gaps of the arena's cross walls)
  effect    root ParticleSystem (finite, not looping except buffs and warnings) and child "Shape"
            with a VisualMarker (a thrown talisman or sword, or the leaping servant, travels on the
            effect's clock: travel, travelTime); warnings add WarningTipTag with "Full" and "Progress"; goods add
            GoodsDataTag whose ItemRenderer is the child "Icon"
  views     game/ui/<view>: engine UI, each control a child named as the view's field; the story
            dialogue, boss banner and low-life warning also carry their view component
  cameras   "Main Camera" (tag MainCamera, Camera, CameraBrain), "MainFollow" (VirtualCamera,
            MainCameraAttackTag), "AttackCameras" (AttackCameraListTag) holding one inactive rig
            per school-skill clip name (attack7 a dolly: Track SmoothPath, Cart DollyCart) and
            "EnemyDie" (BlendListCamera of "Close" and "Wide"), each with its AttackCameraTag

The game reads only the generated files; building or running it never needs this script. Run it
again after changing the configuration (tools/gen_config.py) and commit both.

    python3 tools/gen_assets.py --check

writes nothing and fails, listing the files, when the committed output differs from what the
script would write (the test suite runs this).
"""

import json
import math
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
CSV = os.path.join(ASSETS, "Csv", "csv.json")

# The effects every battle loads, whatever its level.
COMMON_EFFECTS = ["NextTowerPoint", "Birth", "Run", "DropItem1", "DropItem2", "DropItem3", "DropItem4",
                  "DropItem5", "fx_diaoluo_xue", "fx_diaoluo_xue_01", "fx_kdk_pg_dd", "fx_01_boss_fazhen",
                  "fx_22_huodewupin", "fx_debuff_vertigo", "fx_kdk_pg", "fx_kdk_jn_04", "fx_kdk_jn_05",
                  "fx_kdk_jn_06", "fx_kdk_jn_07_01", "fx_kdk_jn_07_02", "fx_kdk_cc"]
WARNINGS = ["fx_13_yindaoxian_around", "fx_13_yindaoxian_line", "fx_13_yindaoxian_fan",
            "fx_13_boss_yindaoxian_around", "fx_13_boss_yindaoxian_line", "fx_13_boss_yindaoxian_fan"]
LEAD_SLOTS = ["attack1", "attack4", "attack5", "attack6", "attack7"]
SCHOOL_COLOURS = {1: "#E8D27AFF", 2: "#7AC8E8FF", 3: "#E87A7AFF", 4: "#A77AE8FF"}
SCHOOL_NAMES = {1: "剑修", 2: "符咒", 3: "体修", 4: "法修"}
KIND_COLOURS = {5: "#C0392BFF", 6: "#D68910FF", 7: "#7F8C8DFF", 8: "#5D6D7EFF", 9: "#AF7AC5FF",
                10: "#B9770EFF"}
# Each model's figure in the window: its silhouette (engine/render/FigureShapes.cpp), body and
# accent colours. Leads wear their school's colour; enemies are told apart by kind.
FIGURES = {
    "lead_1": ("Swordsman", "#E8D27AFF", "#D8E4F0FF"), "lead_2": ("Talisman", "#7AC8E8FF", "#F2D040FF"),
    "lead_3": ("Tamer", "#E87A7AFF", "#B060E0FF"), "lead_4": ("SwordFlyer", "#A77AE8FF", "#A0E8FFFF"),
    "enemy_01": ("Beast", "#8A6A4AFF", "#E0C090FF"), "enemy_02": ("Beast", "#8A8FA0FF", "#F0F0F0FF"),
    "enemy_03": ("Skeleton", "#E0DCC8FF", "#8A3A2AFF"), "enemy_04": ("Spirit", "#50B8F0FF", "#E0FFFFFF"),
    "enemy_05": ("Serpent", "#4A9A4AFF", "#E8D040FF"), "elite_01": ("Demon", "#A0522DFF", "#F0C040FF"),
    "elite_02": ("Spirit", "#8A70C8FF", "#F0E0FFFF"), "boss_01": ("Beast", "#5A3A28FF", "#F0A040FF"),
    "boss_02": ("Fox", "#E8843AFF", "#FFF0E0FF"), "boss_03": ("Demon", "#8A1A2AFF", "#FF5040FF"),
    "yaonu_baby": ("Imp", "#B070C0FF", "#F0E080FF"),
    "chest_mu": ("Chest", "#8A5A30FF", "#C8A060FF"), "chest_yin": ("Chest", "#9AA4B4FF", "#E0E8F0FF"),
    "chest_jin": ("Chest", "#D0A030FF", "#FFF0A0FF"),
}
# The battle ground of each map: the ground texture of its theme (tools/gen_atlases.py draws them)
# and the colour the ground shows where the texture is missing.
MAP_GROUNDS = {
    101: ("ground_courtyard", "#5A564EFF"), 102: ("ground_road", "#6A5236FF"), 103: ("ground_forest", "#24381CFF"),
    104: ("ground_ghost", "#2A2234FF"), 105: ("ground_lava", "#2A1A16FF"), 106: ("ground_snow", "#A8B0B8FF"),
    107: ("ground_grass", "#34481EFF"), 108: ("ground_scorched", "#3A2A1EFF"), 109: ("ground_cave", "#2A2622FF"),
    110: ("ground_celestial", "#8A9890FF"), 201: ("ground_courtyard", "#5A564EFF"),
    202: ("ground_courtyard", "#5A564EFF"), 203: ("ground_cave", "#2A2622FF"), 204: ("ground_cave", "#2A2622FF"),
}
ATTACHMENTS = {  # name: local position under Root
    "AttackTarget": [0, 1, 3], "MoveTarget": [0, 0, 1], "LeftWeapon": [-0.35, 1.1, 0.2],
    "RightWeapon": [0.35, 1.1, 0.2], "LeftBullet": [-0.3, 1.2, 0.5], "RightBullet": [0.3, 1.2, 0.5],
    "HitEffectMask": [0, 1, 0], "Body": [0, 1, 0], "EffectMask": [0, 0.05, 0], "HPMask": [0, 2.3, 0],
    "FootMask": [0, 0.02, 0], "HurtUIMask": [0, 2.0, 0]}


def blank(s):
    return s is None or str(s).strip() == ""


OUT = ASSETS  # where write() puts files; --check points it at a scratch folder
GENERATED = ("game/prefab", "game/anim", "game/mat", "game/vfx", "game/ui", "maps", "prototype")


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1, sort_keys=False)
        f.write("\n")


def ev(time, function, string="", integer=0, number=0.0):
    return {"time": round(time, 3), "function": function, "string": string, "int": integer, "float": number}


# How each school's blows land. The lead's clips strike only through the hit bursts of its
# attack-slot receivers ("PlayAttackBoom"), so every skill that hits has one; the school decides
# what the player sees lead up to it: the melee school swings, the talisman and flying-sword schools
# throw their talismans and swords at the target (the skill's effect flies from the lead, Shape's
# travel), the demon-servant school's servant leaps at the target and strikes. A self skill (7)
# lays no blow.
THROWING_SCHOOLS = (2, 4)
THROWN_SHAPES = (1, 2, 4)    # single target, line and scope skills are thrown
SERVANT_SCHOOL = 3
SERVANT_SHAPES = (1, 2, 5)   # the servant leaps at single-target, line and fan skills
CAST_AT = 0.1                # the clip time an effect is cast
SERVANT_LEAP = 0.25          # seconds the servant takes to reach the target


def reach(skill):
    p = list(skill.get("typeSkillProp", [])) + [0]
    return p[0] / 100.0


def flight_time(skill):
    """Seconds a thrown effect takes to where the automatic battle casts from (half the reach)."""
    return (skill.get("flyTime") or 30) / 100.0


def is_thrown(school, skill):
    return school in THROWING_SCHOOLS and skill.get("typeSkill", 0) in THROWN_SHAPES


def is_leap(school, skill):
    return school == SERVANT_SCHOOL and skill.get("typeSkill", 0) in SERVANT_SHAPES


def boom_parameter(skill):
    """The hit burst of a lead skill from its shape, "shape|a|b". The bursts all stand at the lead:
    a single target at range is the narrow box up to it, and a scope's circle at range the box
    through it. Empty for a self skill, which strikes nothing."""
    t = skill.get("typeSkill", 0)
    p = list(skill.get("typeSkillProp", [])) + [0, 0]
    if t == 1:
        return "2|%d|60" % p[0]
    if t == 2:
        return "2|%d|%d" % (p[0], p[1] or 100)
    if t == 3:
        return "3|%d|0" % p[0]
    if t == 4:
        return "2|%d|%d" % (p[0], p[1] or 200)
    if t == 5:
        return "5|%d|%d" % (p[0], p[1] or 90)
    return ""


def strike_time(school, skill, length):
    """When the blow lands: as the thrown effect reaches half the reach, as the servant arrives, or
    half-way through a swing."""
    if is_thrown(school, skill):
        return CAST_AT + flight_time(skill)
    if is_leap(school, skill):
        return CAST_AT + SERVANT_LEAP
    return length * 0.45


# ----------------------------------------------------------------------------------------- fighters

def lead_clips(skills, school):
    clips = [
        {"name": "idle", "length": 1.0, "loop": True, "events": []},
        {"name": "run", "length": 0.6, "loop": True, "events": []},
        # The rush is the joystick's (its sound comes from the movement layer) and ends no cast.
        {"name": "rush", "length": 0.4, "loop": False, "events": []},
        {"name": "hit", "length": 0.3, "loop": False, "events": [ev(0.3, "PlayComplete")]},
        # No completion on the lead's death: a completion would put a dead lead back to Idle.
        {"name": "dead", "length": 1.2, "loop": False, "events": [ev(0.2, "PlayAudio", "role_death")]},
        {"name": "squat", "length": 0.4, "loop": False, "events": [ev(0.4, "PlayComplete")]},
        {"name": "start", "length": 0.5, "loop": False, "events": [ev(0.5, "PlayComplete")]},
        {"name": "fly", "length": 1.0, "loop": True, "events": []},
    ]
    for slot, skill in zip(LEAD_SLOTS, skills):
        length = 0.8 if slot == "attack1" else 1.2
        events = [ev(0.0, "PlayAudio", skill.get("soundEffect", ""))]
        if not blank(skill.get("effectSkillName")):
            events.append(ev(CAST_AT, "PlayActionSkill", skill["effectSkillName"]))
        if not blank(skill.get("effectMyself")):
            events.append(ev(CAST_AT, "PlaySelfVFX", skill["effectMyself"]))
        boom = boom_parameter(skill)
        if boom:
            strike = strike_time(school, skill, length)
            events.append(ev(strike, "PlayAttackBoom", boom))
            if slot != "attack1":
                events.append(ev(strike, "PlayShake", "", 1, 0.25))
        events.append(ev(length, "PlayComplete"))
        clips.append({"name": slot, "length": length, "loop": False, "events": events})
    return clips


ENEMY_ATTACK_AT = 0.4  # the attack key frame of an enemy's skill clip


def enemy_clips(skills):
    clips = [
        {"name": "birth", "length": 0.8, "loop": False, "events": [ev(0.8, "PlayComplete")]},
        {"name": "idle", "length": 1.0, "loop": True, "events": []},
        {"name": "run", "length": 0.6, "loop": True, "events": []},
        {"name": "hit", "length": 0.3, "loop": False, "events": [ev(0.3, "PlayComplete")]},
        {"name": "dead", "length": 1.2, "loop": False, "events": [ev(0.3, "PlayDead"), ev(1.0, "PlayComplete")]},
    ]
    seen = set()
    for skill in skills:
        name = skill.get("actionSkill") or "attack1"
        if name in seen:
            continue
        seen.add(name)
        events = [ev(0.0, "PlayAudio", skill.get("soundEffect", ""))]
        if not blank(skill.get("effectFly")):
            # The projectile lands as the blow is judged: a line's judge 0.1 s after the attack
            # key frame; a scope projectile's landing re-arms the scope's judge, so it lands just
            # after the key frame and the blow is judged once, 0.15 s after it lands.
            flight = (skill.get("flyTime") or 0) / 100.0
            lands = ENEMY_ATTACK_AT + {2: 0.1, 4: 0.05, 10: 0.1}.get(skill.get("typeSkill", 0), 0.0)
            events.append(ev(max(0.05, lands - flight), "PlayFlyVFX"))
        events.append(ev(ENEMY_ATTACK_AT, "PlayAttack"))
        events.append(ev(0.8, "PlayComplete"))
        clips.append({"name": name, "length": 0.8, "loop": False, "events": events})
    return clips


def fighter(res, unit, is_lead):
    kind = unit["type"]
    colour = SCHOOL_COLOURS.get(kind) if is_lead else KIND_COLOURS.get(kind, "#999999FF")
    figure, colour, accent = FIGURES.get(res, ("Robed", colour, "#FFFFFFFF"))
    label = SCHOOL_NAMES.get(kind, unit["name"]) if is_lead else unit["name"]
    big = kind in (5, 6)
    size = 1.3 if kind == 5 else 1.0 if kind == 6 else 0.8
    height = 2.4 if kind == 5 else 2.0 if kind == 6 else 1.8
    points = [{"name": n, "position": p} for n, p in ATTACHMENTS.items()]
    model = {"name": "Model", "children": [
        {"name": "Mesh", "components": [
            {"type": "SkinnedMeshRenderer", "material": "assets/game/mat/" + res},
            {"type": "VisualMarker", "shape": "Figure", "color": colour, "size": size, "height": height,
             "label": label, "figure": figure, "accent": accent, "marked": kind == 5}]},
        {"name": "Bone_R_Hand", "position": [0.35, 1.1, 0.2]},
        {"name": "Bone_L_Hand", "position": [-0.35, 1.1, 0.2]}],
        "components": [{"type": "Animator", "clips": "assets/game/anim/" + res, "defaultState": "idle"}]}
    mask = {"type": "BodyMask", "Root": "Root", "AnimationMask": "Root/Model"}
    for n in ATTACHMENTS:
        mask[n] = "Root/" + n
    components = [mask,
                  {"type": "Rigidbody", "mass": 3 if big else 1, "useGravity": False, "isKinematic": False,
                   "drag": 0},
                  {"type": "CapsuleCollider", "radius": 0.5 if big else 0.35, "height": height,
                   "center": [0, height / 2, 0]}]
    if is_lead:
        components.append({"type": "ImpulseSource", "amplitudeGain": 1.5, "frequencyGain": 2, "duration": 0.25})
        # Walks the lead on through a cleared room of a multi-area map; idle until given a way.
        components.append({"type": "PathFollower", "canSearch": False, "canMove": False})
    return {"name": res, "layer": "Master" if is_lead else "Enemy", "components": components,
            "children": [{"name": "Root", "children": points + [model]}]}


def material(colour):
    return {"shader": "GameApp/Wizard", "color": colour, "floats": {"_IsWhite": 0, "_IsDissolve": 0,
                                                                 "_DissolveProgress": 0}}


# ------------------------------------------------------------------------------------------ effects

def effect(name, shape, colour, size=1.5, duration=1.0, loop=False, extra=None, label=""):
    marker = {"type": "VisualMarker", "shape": shape, "color": colour, "size": size}
    if label:
        marker["label"] = label
    marker.update(extra or {})
    return {"name": name, "components": [
        {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": True,
         "startLifetime": min(duration, 0.6), "emissionRate": 12, "burst": 6, "maxParticles": 40,
         "startSpeed": 1.2, "startSize": 0.2, "color": colour}],
        "children": [{"name": "Shape", "components": [marker]}]}


def skill_effect(name, skill, colour):
    t = skill.get("typeSkill", 0)
    p = list(skill.get("typeSkillProp", [])) + [0, 0]
    a, b = p[0] / 100.0, p[1] / 100.0
    if t == 2:
        return effect(name, "Line", colour, max(b * 2, 0.5), 0.8, extra={"length": a})
    if t in (3, 4):
        return effect(name, "Ring", colour, max((b if t == 4 and b else a) * 2, 1.0), 0.8)
    if t == 5:
        return effect(name, "Sector", colour, max(a * 2, 1.0), 0.8, extra={"angle": p[1] or 90})
    return effect(name, "Ring", colour, 1.2, 0.6)


def thrown_effect(name, skill, colour):
    """A talisman or a flying sword thrown from the lead's hand along its facing: it flies the
    skill's reach and passes half of it, where the automatic battle casts from, as the blow lands."""
    flight = 2 * flight_time(skill)
    doc = effect(name, "Bullet", colour, 0.55, flight, extra={"travel": reach(skill), "travelTime": flight})
    doc["children"][0]["position"] = [0, 1.2, 0]
    return doc


def servant_effect(name, skill, colour):
    """The demon servant leaping from the lead to half the skill's reach and striking as it lands."""
    figure = {"figure": "Imp", "accent": "#F0E080FF", "height": 1.1, "travel": reach(skill) * 0.5,
              "travelTime": SERVANT_LEAP, "pose": skill.get("actionSkill") or "attack1"}
    return effect(name, "Figure", colour, 0.7, SERVANT_LEAP + 0.35, extra=figure)


def lead_skill_effect(name, skill, colour, school):
    if is_thrown(school, skill):
        return thrown_effect(name, skill, FIGURES["lead_%d" % school][2])
    if is_leap(school, skill):
        return servant_effect(name, skill, FIGURES["yaonu_baby"][1])
    return skill_effect(name, skill, colour)


def warning(name):
    boss = "_boss_" in name
    colour = "#E0303080" if boss else "#E0803080"
    extra = {"fill": 0}
    if name.endswith("_line"):
        extra["length"] = 5
        size = 1.5
    elif name.endswith("_fan"):
        extra["angle"] = 120
        size = 6
    else:
        size = 5
    line = name.endswith("_line")
    return {"name": name, "components": [
        {"type": "ParticleSystem", "duration": 1.0, "loop": True, "playOnAwake": True, "startLifetime": 0.5,
         "emissionRate": 4, "burst": 0, "maxParticles": 8, "startSpeed": 0.2, "startSize": 0.1,
         "color": colour},
        {"type": "WarningTipTag", "Full": "Full", "Progress": "Progress", "IsLine": line}],
        "children": [
            {"name": "Area", "components": [dict({"type": "VisualMarker", "shape": "Warning", "color": colour,
                                                  "size": size}, **extra)]},
            {"name": "Progress", "scale": [0.01, 0.01, 0.01] if not line else [1, 1, 0.01],
             "components": [dict({"type": "VisualMarker", "shape": "Warning", "color": colour, "size": size},
                                 **dict(extra, fill=1))]},
            {"name": "Full", "active": False,
             "components": [dict({"type": "VisualMarker", "shape": "Warning", "color": "#FF2020C0",
                                  "size": size}, **dict(extra, fill=1))]}]}


def goods(model, item_name, icon):
    return {"name": model, "components": [
        {"type": "ParticleSystem", "duration": 2.2, "loop": False, "playOnAwake": True, "startLifetime": 0.5,
         "emissionRate": 6, "burst": 4, "maxParticles": 16, "startSpeed": 0.5, "startSize": 0.1,
         "color": "#FFE08AFF"},
        {"type": "GoodsDataTag", "ItemRenderer": "Icon"}],
        "children": [{"name": "Icon", "position": [0, 0.3, 0], "components": [
            {"type": "MeshRenderer"},
            {"type": "VisualMarker", "shape": "Goods", "color": "#FFFFFFFF", "size": 0.7, "label": item_name,
             "sprite": icon}]},
            {"name": "Glow", "components": [
                {"type": "VisualMarker", "shape": "Ring", "color": "#FFE08A90", "size": 0.8}]}]}


# --------------------------------------------------------------------------------------------- maps

def birth_points(count, z0):
    points = []
    cols = 5
    for i in range(count):
        row, col = divmod(i, cols)
        x = (col - (cols - 1) / 2.0) * 1.8 + (0.9 if row % 2 else 0)
        points.append({"name": "EnemyBirthPoint_%d" % i, "position": [round(x, 2), 0, round(z0 + row * 1.6, 2)],
                       "components": [{"type": "EnemyBirthPointTag"},
                                      {"type": "VisualMarker", "shape": "Circle", "color": "#80303060",
                                       "size": 0.6}]})
    return points


def walls(half_x, half_z):
    out = []
    for name, pos, size in (("Wall_N", [0, 1, half_z], [half_x * 2, 2, 0.5]),
                            ("Wall_S", [0, 1, -half_z], [half_x * 2, 2, 0.5]),
                            ("Wall_E", [half_x, 1, 0], [0.5, 2, half_z * 2]),
                            ("Wall_W", [-half_x, 1, 0], [0.5, 2, half_z * 2])):
        out.append({"name": name, "position": pos, "components": [{"type": "BoxCollider", "size": size}]})
    return out


def arena(name, tower_type, enemy_count, label):
    half_x, half_z = 9, 12
    texture, colour = MAP_GROUNDS.get(int(name), ("ground_grass", "#2E3B2AFF"))
    children = [
        {"name": "Ground", "components": [{"type": "VisualMarker", "shape": "Ground", "color": colour,
                                           "size": half_z, "label": label, "sprite": texture, "tile": 4}]},
        {"name": "Walls", "children": walls(half_x, half_z)},
        {"name": "LeadBirthPoint", "position": [0, 0, -6],
         "components": [{"type": "LeadBirthPointTag"},
                        {"type": "VisualMarker", "shape": "Circle", "color": "#3070C060", "size": 0.8}]},
        {"name": "EnemyBirthPoint", "children": birth_points(enemy_count, 1.5)},
    ]
    if tower_type == 1:
        children.append({"name": "NextTowerPoint", "position": [0, 0, 9.5], "components": [
            {"type": "NextTowerPointTag"},
            {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 2], "center": [0, 1, 0]},
            {"type": "VisualMarker", "shape": "Circle", "color": "#60A0FF40", "size": 2, "label": "传送门"}]})
    if tower_type == 2:
        children.append({"name": "GuardPoint", "position": [0, 0, -8], "components": [
            {"type": "GuardPointTag", "HpTop": 20, "Hp": 20},
            {"type": "VisualMarker", "shape": "Shrine", "color": "#40C0A0FF", "size": 1.2, "label": "守护点",
             "accent": "#A0FFE0FF", "height": 2.0}]})
    return {"name": name, "children": children}


WALL_COLOUR = "#4A4238FF"


def solid(name, pos, size, colour, trigger=False, tag=None):
    """A wall piece (or door) of the given ground size (x, z), 2 high, drawn as a band along it."""
    along_x = size[0] >= size[1]
    length, width = (size[0], size[1]) if along_x else (size[1], size[0])
    look = {"name": "Look", "position": [-size[0] / 2.0, 0, 0] if along_x else [0, 0, -size[1] / 2.0],
            "components": [{"type": "VisualMarker", "shape": "Line", "color": colour, "size": width,
                            "length": length}]}
    if along_x:
        look["rotation"] = [0, 90, 0]
    collider = {"type": "BoxCollider", "size": [size[0], 2, size[1]], "center": [0, 1, 0]}
    if trigger:
        collider["isTrigger"] = True
    components = ([tag] if tag else []) + [collider]
    return {"name": name, "position": list(pos), "components": components, "children": [look]}


def tomb(name, rows, totals):
    """A multi-area map: one area per level of the group, each with its landing and exit points."""
    children = [{"name": "LeadBirthPoint", "position": [0, 0, -6],
                 "components": [{"type": "LeadBirthPointTag"}]}]
    spacing = 30
    ids = [r["towerId"] for r in rows]
    for i, tid in enumerate(ids):
        ox = i * spacing
        last = i == len(ids) - 1
        area = str(tid)
        jump = {"name": "JumpToNext", "position": [0, 0, 10], "components": [
            {"type": "JumpToNextPointTag", "Target": "" if last else "%s/Points/JumpDown" % ids[i + 1],
             "WallAllTag": "%s/Wall" % area},
            {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 2], "center": [0, 1, 0]}]}
        if last:
            jump["components"][0].pop("Target")
        children.append({"name": area, "position": [ox, 0, 0], "components": [
            {"type": "MapInfoTag", "NextPointTag": area + "/Points/JumpToNext",
             "DownPointTag": area + "/Points/JumpDown", "WallAllMark": area + "/Wall",
             "JumpToNextLevelInteractionMark": area + "/Interaction", "EnemyBirthPoint": area + "/EnemyBirthPoint",
             "EnterDoorMark": area + "/EnterDoor", "NextDoorMark": area + "/NextDoor",
             "Center": [ox, 0, 0], "Size": [18, 4, 24]}],
            "children": [
                {"name": "Ground", "components": [{"type": "VisualMarker", "shape": "Ground", "color": "#2A2622FF",
                                                   "size": 12, "label": "第%d层" % (i + 1),
                                                   "sprite": "ground_cave", "tile": 4}]},
                {"name": "Points", "children": [
                    {"name": "JumpDown", "position": [0, 0, -6], "components": [
                        {"type": "JumpDownPointTag"},
                        {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 2], "center": [0, 1, 0]}]},
                    jump]},
                {"name": "Wall", "components": [{"type": "WallAllTag", "EnterWall": area + "/Wall/Enter",
                                                 "ExitWall": area + "/Wall/Exit"}],
                 "children": [solid("Enter", [0, 0, -9], [18, 0.5], WALL_COLOUR),
                              solid("Exit", [0, 0, 12], [18, 0.5], WALL_COLOUR)]},
                # The arena between its two doors is closed all round: the side walls run the
                # area's length and each door stands in a 4-unit gap of its cross wall.
                {"name": "SideWalls", "children": [
                    solid("West", [-9, 0, 1.5], [0.5, 21], WALL_COLOUR),
                    solid("East", [9, 0, 1.5], [0.5, 21], WALL_COLOUR),
                    solid("EnterWest", [-5.5, 0, -4], [7, 0.5], WALL_COLOUR),
                    solid("EnterEast", [5.5, 0, -4], [7, 0.5], WALL_COLOUR),
                    solid("ExitWest", [-5.5, 0, 9], [7, 0.5], WALL_COLOUR),
                    solid("ExitEast", [5.5, 0, 9], [7, 0.5], WALL_COLOUR)]},
                {"name": "Interaction", "position": [0, 0, 8], "components": [
                    {"type": "JumpToNextLevelInteractionTag"},
                    {"type": "BoxCollider", "isTrigger": True, "size": [3, 2, 1], "center": [0, 1, 0]}]},
                solid("EnterDoor", [0, 0, -4], [4, 0.5], "#6A8CB0A0", trigger=True,
                      tag={"type": "EnterDoorTag", "NextDoorTag": area + "/NextDoor"}),
                solid("NextDoor", [0, 0, 9], [4, 0.5], "#B06A3AFF", tag={"type": "NextDoorTag"}),
                {"name": "EnemyBirthPoint", "children": birth_points(totals.get(tid, 1), 1.5)}]})
    return {"name": name, "children": children}


# -------------------------------------------------------------------------------------------- views

def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot), "pos": list(pos),
            "size": list(size)}


def node(name, r, components=None, children=None, active=True):
    n = {"name": name, "layer": "UI", "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def text(value, size=24, colour="#FFFFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align, "wrap": False}


def image(colour, fill=None):
    c = {"type": "Image", "color": colour}
    if fill is not None:
        c.update({"imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": fill})
    return c


FULL = rect((0, 0), (1, 1), (0, 0), (0, 0))
CENTRE = (0.5, 0.5)


def button(name, label, pos, size, amin=CENTRE, amax=CENTRE, colour="#3A4256FF"):
    return node(name, rect(amin, amax, pos, size), [image(colour), {"type": "Button"}],
                [node("Label", FULL, [text(label, 22)])])


def ectype_game_view():
    """The dungeon battle screen: the clock and its title at the top, the kills and cultivation of
    the trial, tower and tomb, or the guard's life and wave count."""
    top = ((0.5, 1), (0.5, 1))
    fields = {"m_pauseBtn": "m_pauseBtn", "m_autoWar": "AutoWar/m_autoWar", "m_titleTxt": "m_titleTxt",
              "m_leaveTimeTxt": "m_leaveTimeTxt", "m_lianZhan": "m_lianZhan", "m_defaultGo": "m_defaultGo",
              "m_suoWeiGo": "m_suoWeiGo", "m_lifeTxt": "m_suoWeiGo/m_lifeTxt", "m_boTxt": "m_suoWeiGo/m_boTxt"}
    fields.update({n: "m_defaultGo/" + n for n in ("m_killTitleTxt", "m_killTxt", "m_magicTitleTxt", "m_magicTxt")})
    return node("EctypeGameView", FULL, [dict({"type": "EctypeGameView"}, **fields)], [
        button("m_pauseBtn", "暂停", (60, -50), (90, 56), (0, 1), (0, 1)),
        node("m_titleTxt", rect(*top, (0, -36), (400, 40)), [text("剩余时间", 28)]),
        node("m_leaveTimeTxt", rect(*top, (0, -76), (400, 36)), [text("00:00", 30, "#FFD24AFF")]),
        node("m_defaultGo", rect((0, 1), (0, 1), (160, -160), (280, 90)), [], [
            node("m_killTitleTxt", rect(CENTRE, CENTRE, (-60, 20), (140, 30)), [text("击杀:", 22)]),
            node("m_killTxt", rect(CENTRE, CENTRE, (60, 20), (120, 30)), [text("0", 22)]),
            node("m_magicTitleTxt", rect(CENTRE, CENTRE, (-60, -20), (140, 30)), [text("修为:", 22)]),
            node("m_magicTxt", rect(CENTRE, CENTRE, (60, -20), (120, 30)), [text("0", 22)])]),
        node("m_suoWeiGo", rect((0, 1), (0, 1), (160, -160), (280, 90)), [], [
            node("m_lifeTxt", rect(CENTRE, CENTRE, (0, 20), (280, 32)), [text("20/20", 24)]),
            node("m_boTxt", rect(CENTRE, CENTRE, (0, -20), (280, 32)), [text("5/5", 24)])], active=False),
        node("AutoWar", rect((1, 1), (1, 1), (-80, -50), (120, 50)), [], [
            node("m_autoWar", FULL, [image("#3A4256FF"), {"type": "Toggle", "isOn": True}],
                 [node("Label", FULL, [text("自动战斗", 20)])])], active=False),
        combo_widget()])


def views():
    out = {}
    hp_bar = {"type": "UIHpBarView", "Lead": "Lead", "Enemy": "Enemy", "LeadBarWhiteImage": "Lead/LeadBarWhiteImage",
              "LeadBarImage": "Lead/LeadBarImage", "EnemyBarWhiteImage": "Enemy/EnemyBarWhiteImage",
              "EnemyBarImage": "Enemy/EnemyBarImage", "Hp_Text": "Hp_Text"}
    out["HpView"] = node("HpView", rect(CENTRE, CENTRE, (0, 0), (120, 24)), [hp_bar], [
        node("Lead", FULL, [], [node("LeadBarWhiteImage", FULL, [image("#FFFFFFFF", 1)]),
                                node("LeadBarImage", FULL, [image("#40C040FF", 1)])]),
        node("Enemy", FULL, [], [node("EnemyBarWhiteImage", FULL, [image("#FFFFFFFF", 1)]),
                                 node("EnemyBarImage", FULL, [image("#D03030FF", 1)])], active=False),
        node("Hp_Text", rect(CENTRE, CENTRE, (0, 18), (160, 24)), [text("", 16)])])
    hurt_text = {"type": "UIHurtTextView"}
    hurt_text.update({n: n for n in ("mBaiText", "mHuangText", "mLanText", "mZiText", "mLvText", "mHongText")})
    out["HurtTextView"] = node("HurtTextView", rect(CENTRE, CENTRE, (0, 0), (200, 48)), [hurt_text], [
        node(n, FULL, [text("", 32, c)], active=False) for n, c in (
            ("mBaiText", "#FFFFFFFF"), ("mHuangText", "#FFD24AFF"), ("mLanText", "#4AA8FFFF"),
            ("mZiText", "#B04AFFFF"), ("mLvText", "#4AE060FF"), ("mHongText", "#FF3030FF"))])
    out["MainGameView"] = main_game_view()
    out["EctypeGameView"] = ectype_game_view()
    out["MoveJoyView"] = move_joy_view()
    out["StoryDialogView"] = story_dialog()
    out["BossPlayEffect"] = boss_banner()
    out["HealthWarning"] = health_warning()
    out["KillAllEffect"] = kill_all_effect()
    return out


# The battle's story dialogue, boss banner and low-life warning, laid out for a 720x1280 portrait
# screen (stretched anchors, so a landscape one works too). Fields are paths from the view's root.

def label(value, size, colour="#FFFFFFFF", align="MiddleCenter", wrap=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align, "wrap": wrap}


def story_side(side, portrait):
    """One speaker's side of the dialogue: portrait over the panel's corner, name plate beside it
    and the line across the panel (children of the portrait, so hiding it hides them)."""
    sign = 1 if side == "player" else -1
    corner = (0, 1) if side == "player" else (1, 1)
    return node("m_%sImg" % side, rect(corner, corner, (130 * sign, 120), (200, 260)),
                [{"type": "Image", "color": "#FFFFFFFF", "sprite": portrait, "raycastTarget": False}], [
        node("%sName_img" % side, rect(CENTRE, CENTRE, (220 * sign, -95), (200, 52)),
             [{"type": "Image", "color": "#3A4256FF", "raycastTarget": False}],
             [node("m_%sName" % side, FULL, [label("", 28, "#F2D58CFF")])]),
        node("m_%sTalk" % side, rect(CENTRE, CENTRE, (230 * sign, -280), (660, 220)),
             [label("", 30, align="UpperLeft", wrap=True)])])


def story_dialog():
    fields = {"m_talkBg": "m_talkBg", "m_entTalk": "m_entTalk", "timeTxt": "m_talkBg/timeTxt"}
    for side in ("player", "npc"):
        fields["m_%sImg" % side] = "m_talkBg/m_%sImg" % side
        fields["m_%sName" % side] = "m_talkBg/m_%sImg/%sName_img/m_%sName" % (side, side, side)
        fields["m_%sTalk" % side] = "m_talkBg/m_%sImg/m_%sTalk" % (side, side)
    view = dict({"type": "StoryDialogView"}, **fields)
    return node("StoryDialogView", FULL, [view], [
        node("m_talkBg", rect((0, 0), (1, 0), (0, 190), (0, 320)), [image("#0E1220E6"), {"type": "Button"}], [
            story_side("player", "head_lead_1"),
            story_side("npc", "npc"),
            node("timeTxt", rect((1, 0), (1, 0), (-70, 28), (120, 36)), [label("(10)", 24, "#B8BCC8FF")])]),
        node("m_entTalk", rect((1, 1), (1, 1), (-90, -70), (150, 64)), [image("#3A4256E6"), {"type": "Button"}],
             [node("Label", FULL, [label("跳过", 30)])])])


def boss_banner():
    view = {"type": "BossPlayEffectView", "m_effectGo": "Effect", "_effectImg": "Banner"}
    return node("BossPlayEffect", FULL, [view], [
        node("Banner", rect((0, 0.5), (1, 0.5), (0, 180), (0, 200)),
             [{"type": "Image", "color": "#A01818C0", "raycastTarget": False}], [
            node("Title", rect(CENTRE, CENTRE, (0, 22), (700, 100)), [label("BOSS来袭", 80, "#FFD040FF")]),
            node("Hint", rect(CENTRE, CENTRE, (0, -60), (700, 44)), [label("强敌出现，小心应战！", 30, "#FFE8D0FF")])]),
        node("Effect", rect(CENTRE, CENTRE, (0, 180), (0, 0)))])


def health_warning():
    view = {"type": "HealthWarningView", "bg": "bg", "xue1": "xue1", "xue2": "xue2", "touming": "touming",
            "speed": 1.0}
    return node("HealthWarning", FULL, [view], [
        node("bg", FULL, [{"type": "Image", "color": "#FFFFFFFF", "sprite": "xue1", "raycastTarget": False}])])
# ---- skill manual views ----------------------------------------------------------------------------
def manual_skill_icon(i, y):
    """One button of the manual-skill panel, a column at the right edge above the joystick's reach.
    The cooldown fill, the mask and the seconds lie on the icon, which is the button."""
    icon = "Skills/SkillIcon%d/Icon" % i
    return node("SkillIcon%d" % i, rect((1, 0), (1, 0), (-76, y), (112, 112)),
                [{"type": "SkillCountDownIcon", "m_skillIconImg": icon, "m_percentImg": icon + "/Cooldown",
                  "m_maskImg": icon + "/Mask", "m_skillName": icon + "/Seconds", "m_skillBtn": icon}], [
        node("Frame", FULL, [image("#F2D58CFF")]),
        node("Icon", rect(CENTRE, CENTRE, (0, 0), (100, 100)), [image("#FFFFFFFF"), {"type": "Button"}], [
            node("Cooldown", FULL, [dict(image("#000000A0", 0), fillMethod="Vertical", fillOrigin=1,
                                         raycastTarget=False)]),
            node("Mask", FULL, [dict(image("#00000060"), raycastTarget=False)], active=False),
            node("Seconds", rect(CENTRE, CENTRE, (0, 0), (100, 60)), [dict(text("", 40), raycastTarget=False)])])])


def manual_cell():
    """A manual of the choice panel: icon, name and level, the manual's note, the take button."""
    cell = "Pool/Cell/"
    return node("Cell", rect(CENTRE, CENTRE, (0, 0), (580, 150)),
                [image("#3A3046FF"), {"type": "GameChangeMiJiItem", "miJi_name": cell + "Name",
                                      "miJi_icon": cell + "Icon", "miJi_lv": cell + "Lv",
                                      "miJi_tip": cell + "Tip", "getBtn": cell + "Get"}], [
        node("Icon", rect((0, 0.5), (0, 0.5), (75, 0), (110, 110)), [image("#FFFFFFFF")]),
        node("Name", rect((0, 0.5), (0, 0.5), (240, 30), (200, 44)), [text("", 30, "#F2D58CFF", "MiddleLeft")]),
        node("Lv", rect((0, 0.5), (0, 0.5), (380, 30), (80, 44)), [text("", 24, "#A8E0A0FF", "MiddleLeft")]),
        node("Tip", rect((0, 0.5), (0, 0.5), (260, -30), (240, 40)), [text("参悟秘籍，功力大增", 22, "#D8D0C0FF",
                                                                       "MiddleLeft")]),
        button("Get", "领取", (-70, 0), (110, 64), (1, 0.5), (1, 0.5), "#8A5A2AFF")], active=False)


def manual_views():
    out = {}
    out["SkillManualPanelView"] = node("SkillManualPanelView", FULL, [
        {"type": "SkillManualPanelView",
         "skillIconList": ["Skills/SkillIcon%d" % i for i in range(4)]}], [
        node("Skills", FULL, [], [manual_skill_icon(i, 380 + 135 * i) for i in range(4)])])
    # The banner jumps to y 0 of its parent: the parent places it above the manual-skill buttons.
    out["SkillPlayEffect"] = node("SkillPlayEffect", FULL, [
        {"type": "SkillPlayEffectView", "m_skillBg": "Banner/m_skillBg", "m_skillIcon": "Banner/m_skillIcon"}], [
        node("Banner", rect(CENTRE, CENTRE, (0, 330), (900, 200)), [], [
            node("m_skillBg", rect(CENTRE, CENTRE, (0, 0), (900, 200)),
                 [dict(image("#000000B0"), raycastTarget=False)], [
                node("Title", rect(CENTRE, CENTRE, (170, 0), (200, 90)),
                     [dict(text("绝技", 72, "#FFD24AFF"), raycastTarget=False)])]),
            node("m_skillIcon", rect(CENTRE, CENTRE, (0, 0), (160, 160)),
                 [dict(image("#FFFFFFFF"), sprite="skill_1_3", raycastTarget=False)])])])
    frame = "Frame/"
    numbers = [node("Num%d" % n, rect(CENTRE, CENTRE, (-210 + 140 * (n - 1), -20), (120, 120)),
                    [image("#5A6A8AFF"), {"type": "Button"}],
                    [node("Image", rect(CENTRE, CENTRE, (0, -48), (90, 10)), [image("#FFD24AFF")]),
                     node("Label", rect(CENTRE, CENTRE, (0, 8), (120, 80)), [text(str(n), 56)])]) for n in range(1, 5)]
    out["GameChangeMiJi"] = node("GameChangeMiJi", FULL, [
        {"type": "GameChangeMiJi", "m_MijiObj": frame + "MiJi", "m_objPool": "Pool",
         "m_poolTransform": frame + "MiJi/Cells", "adUpBtn": frame + "MiJi/AdUp", "closeBtn": frame + "Close",
         "m_NumObj": frame + "Num", "numBtn_list": [frame + "Num/Num%d" % n for n in range(1, 5)],
         "m_QiYuObj": frame + "QiYu", "getBtn_qy": frame + "QiYu/Get"}], [
        node("Mask", FULL, [image("#000000B0")]),
        node("Frame", rect(CENTRE, CENTRE, (0, 0), (660, 820)), [image("#2A2233F0")], [
            button("Close", "关闭", (-70, -46), (110, 56), (1, 1), (1, 1)),
            node("MiJi", FULL, [], [
                node("Title", rect((0.5, 1), (0.5, 1), (0, -46), (380, 60)), [text("机缘·秘籍", 40, "#F2D58CFF")]),
                node("Hint", rect((0.5, 1), (0.5, 1), (0, -112), (600, 40)), [text("三本秘籍任选其一", 24, "#D8D0C0FF")]),
                node("Cells", rect(CENTRE, CENTRE, (0, 0), (580, 490)),
                     [{"type": "VerticalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter",
                       "childControlWidth": False, "childControlHeight": False,
                       "childForceExpandWidth": False, "childForceExpandHeight": False}]),
                button("AdUp", "换一批", (0, 70), (220, 70), (0.5, 0), (0.5, 0), "#3A6A4AFF")], active=False),
            node("Num", FULL, [], [
                node("Title", rect((0.5, 1), (0.5, 1), (0, -46), (380, 60)), [text("机缘·悟道", 40, "#F2D58CFF")]),
                node("Hint", rect(CENTRE, CENTRE, (0, 160), (600, 40)), [text("依次点亮一至四", 26, "#D8D0C0FF")])]
                 + numbers, active=False),
            node("QiYu", FULL, [], [
                node("Title", rect((0.5, 1), (0.5, 1), (0, -46), (380, 60)), [text("机缘·奇遇", 40, "#F2D58CFF")]),
                node("Story", rect(CENTRE, CENTRE, (0, 80), (560, 200)),
                     [dict(text("山间偶遇一位云游老者，\n赠你一缕仙缘。", 30, "#E8E0D0FF"), wrap=True)]),
                button("Get", "收下", (0, 90), (220, 70), (0.5, 0), (0.5, 0), "#8A5A2AFF")], active=False)]),
        node("Pool", rect(CENTRE, CENTRE, (0, 0), (0, 0)), [{"type": "ObjectPool", "prefab": "Pool/Cell"}],
             [manual_cell()])])
    return out


# The main-line battle screen, its combo widget and skill buttons, the joystick and the kill-all
# banner, for a 720x1280 portrait screen. Read-outs at the top, the combo on the right under
# them, the skills in the bottom-right corner; the joystick floats wherever the finger goes down.

def battle_skill_button(i, pos, prefix):
    """One manual skill: the icon, the cooldown fill and the seconds over it, the busy mask; the
    button is the frame, so a press anywhere on it casts. `prefix`: its path from the view's root."""
    btn = "%sSkillBtn%d/m_skillBtn" % (prefix, i)
    view = {"type": "SkillCountDownIcon", "m_skillIconImg": btn + "/m_skillIconImg",
            "m_percentImg": btn + "/m_percentImg", "m_maskImg": btn + "/m_maskImg",
            "m_skillName": btn + "/m_skillName", "m_skillBtn": btn}
    inner = rect(CENTRE, CENTRE, (0, 0), (100, 100))
    return node("SkillBtn%d" % i, rect((1, 0), (1, 0), pos, (112, 112)), [view], [
        node("m_skillBtn", FULL, [image("#1A2030E0"), {"type": "Button"}], [
            node("m_skillIconImg", inner, [{"type": "Image", "color": "#C8A860FF", "raycastTarget": False}]),
            node("m_percentImg", inner,
                 [{"type": "Image", "color": "#000000A8", "imageType": "Filled", "fillMethod": "Radial360",
                   "fillAmount": 0, "raycastTarget": False}]),
            node("m_maskImg", inner, [{"type": "Image", "color": "#00000070", "raycastTarget": False}],
                 active=False),
            node("m_skillName", rect(CENTRE, CENTRE, (0, 0), (100, 50)), [label("", 34, "#FFFFFFFF")])])])


def combo_widget():
    """The combo: the count in large figures over a bar that drains in three seconds."""
    widget = {"type": "LianZhanView", "m_progressImg": "m_lianZhan/Bar/m_progressImg",
              "m_lianZhanTxt": "m_lianZhan/m_lianZhanTxt"}
    return node("m_lianZhan", rect((1, 1), (1, 1), (-140, -250), (260, 120)), [widget], [
        node("m_lianZhanTxt", rect(CENTRE, CENTRE, (-45, 18), (150, 64)), [label("0", 52, "#FFD24AFF", "MiddleRight")]),
        node("Title", rect(CENTRE, CENTRE, (82, 12), (86, 40)), [label("连斩", 28, "#FFE8B0FF", "MiddleLeft")]),
        node("Bar", rect((0.5, 0), (0.5, 0), (0, 16), (220, 12)),
             [{"type": "Image", "color": "#00000090", "raycastTarget": False}], [
            node("m_progressImg", FULL, [{"type": "Image", "color": "#FFD24AFF", "imageType": "Filled",
                                 "fillMethod": "Horizontal", "fillAmount": 1, "raycastTarget": False}])])],
                active=False)


def read_out(name, title, field, y, value):
    """A plate at the top centre: its title on the left, the value on the right."""
    return node(name, rect((0.5, 1), (0.5, 1), (0, y), (300, 56)),
                [{"type": "Image", "color": "#0E1220B0", "raycastTarget": False}], [
        node("Title", rect((0, 0.5), (0, 0.5), (80, 0), (140, 44)), [label(title, 26, "#B8BCC8FF")]),
        node(field, rect((1, 0.5), (1, 0.5), (-75, 0), (130, 44)), [label(value, 30, "#FFFFFFFF")])])


def main_game_view():
    positions = [(-330, 76), (-208, 76), (-76, 156), (-76, 278)]
    view = {"type": "MainGameView", "m_pauseBtn": "m_pauseBtn", "m_towerTxt": "Tower/m_towerTxt",
            "m_mousterTxt": "Monsters/m_mousterTxt", "m_autoWar": "AutoWar/m_autoWar", "m_lianZhan": "m_lianZhan",
            "skillIconList": ["Skills/SkillBtn%d" % (i + 1) for i in range(len(positions))]}
    return node("MainGameView", FULL, [view], [
        node("m_pauseBtn", rect((0, 1), (0, 1), (70, -62), (110, 64)), [image("#3A4256E6"), {"type": "Button"}],
             [node("Label", FULL, [label("暂停", 28)])]),
        read_out("Tower", "关卡", "m_towerTxt", -62, "1/1"),
        read_out("Monsters", "剩余敌人", "m_mousterTxt", -126, "0"),
        node("AutoWar", rect((1, 1), (1, 1), (-90, -62), (150, 56)), [], [
            node("m_autoWar", FULL, [image("#3A4256FF"), {"type": "Toggle", "isOn": True}],
                 [node("Label", FULL, [label("自动战斗", 24)])])]),
        combo_widget(),
        node("Skills", FULL, [], [battle_skill_button(i + 1, p, "Skills/") for i, p in enumerate(positions)])])


def move_joy_view():
    """The joystick: the whole Game layer takes the touches; the pad is drawn at the press."""
    view = {"type": "GameJoystickView", "mBg": "mBg", "mDirection": "mBg/mDirection", "mTouch": "mBg/mTouch"}
    return node("MoveJoyView", FULL, [{"type": "Image", "color": "#00000000"}, view], [
        node("mBg", rect((0, 0), (0, 0), (200, 260), (240, 240)),
             [{"type": "Image", "color": "#FFFFFFC0", "sprite": "joy_pad", "raycastTarget": False}], [
            node("mDirection", rect(CENTRE, CENTRE, (0, 0), (240, 240)), [], [
                node("Arrow", rect((0.5, 1), (0.5, 1), (0, -14), (44, 28)),
                     [{"type": "Image", "color": "#FFFFFFFF", "sprite": "joy_arrow", "raycastTarget": False}])]),
            node("mTouch", rect(CENTRE, CENTRE, (0, 0), (100, 100)),
                 [{"type": "Image", "color": "#FFFFFFE0", "sprite": "joy_knob", "raycastTarget": False}])],
             active=False)])


def kill_all_effect():
    view = {"type": "KillAllEffectView", "m_skillBg": "m_skillBg", "m_skillIcon": "m_skillIcon"}
    return node("KillAllEffect", FULL, [view], [
        node("m_skillBg", rect(CENTRE, CENTRE, (0, 0), (760, 170)),
             [{"type": "Image", "color": "#000000B0", "raycastTarget": False}]),
        node("m_skillIcon", rect(CENTRE, CENTRE, (0, 0), (600, 140)),
             [{"type": "Image", "color": "#FFFFFF00", "raycastTarget": False}], [
            node("Title", FULL, [label("全部击杀", 80, "#FFD24AFF")])])])


def cameras(lead_clips_by_school, prefix=""):
    """The main camera and the battle's rigs, kept in the persistent scene; `prefix` is the path of
    the rigs' node from the root of the template that holds them (references start with it)."""
    def attack_tag(name, rig_type, rig_path="", dolly=False):
        # The camera's own step (AttackCameraTag): which rig it switches and how its showing ends.
        base = prefix + "AttackCameras/" + name
        tag = {"type": "AttackCameraTag", "VirtualCamera": base + rig_path, "m_CameraRigType": rig_type}
        if dolly:
            tag.update({"DollyPath": base + "/Track", "DollyCart": base + "/Cart"})
        return tag

    attack = []
    names = set()
    for clips in lead_clips_by_school.values():
        names.update(c for c in clips if c.startswith("attack") and c != "attack1")
    for name in sorted(names):
        if name == "attack7":
            attack.append({"name": name, "active": False, "children": [
                {"name": "Track", "components": [{"type": "SmoothPath", "looped": False,
                                                  "waypoints": [[-4, 3, -4], [0, 4, -6], [4, 3, -4]]}]},
                {"name": "Cart", "components": [{"type": "DollyCart", "path": prefix + "AttackCameras/%s/Track" % name,
                                                 "speed": 5, "positionUnits": "PathUnits"}],
                 "children": [{"name": "Camera", "components": [{"type": "VirtualCamera", "priority": 20,
                                                                 "followOffset": [0, 0, 0], "damping": 0}]}]}],
                "components": [attack_tag(name, "DollyCamera", "/Cart/Camera", dolly=True)]})
        else:
            attack.append({"name": name, "active": False, "components": [
                {"type": "VirtualCamera", "priority": 20, "followOffset": [0, 6, -7], "damping": 0.1,
                 "blendIn": 0.2}, attack_tag(name, "Virtual")]})
    attack.append({"name": "EnemyDie", "active": False, "components": [
        {"type": "BlendListCamera", "priority": 30, "defaultHold": 0.5, "loop": False},
        attack_tag("EnemyDie", "BlendList")],
        "children": [
            {"name": "Close", "components": [{"type": "VirtualCamera", "followOffset": [0, 3, -4], "damping": 0.1}]},
            {"name": "Wide", "components": [{"type": "VirtualCamera", "followOffset": [0, 9, -10],
                                             "damping": 0.2}]}]})
    return {"name": "BattleCameras", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -12], "rotation": [40, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "near": 0.3, "far": 200},
                        {"type": "CameraBrain", "defaultBlend": 0.4}]},
        {"name": "MainFollow", "components": [
            {"type": "VirtualCamera", "priority": 10, "followOffset": [0, 10, -9], "aimHeight": 1, "damping": 0.15},
            {"type": "MainCameraAttackTag"}]},
        {"name": "AttackCameras", "components": [{"type": "AttackCameraListTag"}], "children": attack}]}


# --------------------------------------------------------------------------------------------- main


# The battle's result screens (victory, defeat, pause). Their panels are laid out at 1080x1920 and
# shown at two thirds, so the sizes the screens give their panels (1200 + 394 at most) fit a
# 720x1280 portrait screen. Field paths are from the view's root.

RESULT_SCALE = [2.0 / 3.0, 2.0 / 3.0, 1.0]


def result_cell(pool):
    """A reward cell of the pool under `pool`: quality frame, icon, name above, amount below."""
    cell = pool + "/Cell/"
    return node("Cell", rect(CENTRE, CENTRE, (0, 0), (150, 150)),
                [image("#3A4256FF"), {"type": "Button"},
                 {"type": "DropItem", "m_qualityImg": cell + "Frame", "m_iconImg": cell + "Icon",
                  "m_upgradeImg": cell + "Upgrade", "m_maskImg": cell + "Mask", "m_itemNumTxt": cell + "Num",
                  "m_iconBtn": pool + "/Cell", "m_valueTxt": cell + "Value", "m_nameTxt": cell + "Name"}], [
        node("Frame", FULL, [dict(image("#FFFFFF40"), raycastTarget=False)]),
        node("Icon", rect(CENTRE, CENTRE, (0, 6), (96, 96)), [dict(image("#FFFFFFFF"), raycastTarget=False)]),
        node("Upgrade", rect((1, 1), (1, 1), (-18, -18), (28, 28)), [image("#40E060FF")], active=False),
        node("Mask", FULL, [image("#00000080")], active=False),
        node("Num", rect((1, 0), (1, 0), (-30, 22), (60, 36)), [text("", 26, align="MiddleRight")], active=False),
        node("Name", rect((0.5, 1), (0.5, 1), (0, -18), (150, 34)),
             [dict(text("", 26, "#F2D58CFF"), raycastTarget=False)]),
        node("Value", rect((0.5, 0), (0.5, 0), (0, 20), (150, 36)),
             [dict(text("", 30), raycastTarget=False)])])


def result_list(size, columns, cell, spacing, pos, pivot=(0.5, 0.5)):
    """The list panel "itemBg" with its scroll view; the cells grow down from the top."""
    width = columns * cell + (columns - 1) * spacing
    return node("itemBg", rect(CENTRE, CENTRE, pos, size, pivot), [image("#2A3044FF")], [
        node("Scroll View", FULL, [{"type": "ScrollRect", "content": "ItemContainer/itemBg/Scroll View/Content",
                                    "viewport": "ItemContainer/itemBg/Scroll View", "horizontal": False,
                                    "vertical": False}], [
            node("Content", rect((0.5, 1), (0.5, 1), (0, -20), (width, 0), (0.5, 1)),
                 [{"type": "GridLayoutGroup", "cellSize": [cell, cell], "spacing": [spacing, spacing],
                   "constraint": "FixedColumnCount", "constraintCount": columns, "childAlignment": "UpperLeft"},
                  {"type": "ContentSizeFitter", "fitHeight": True}])])])


def result_pool():
    return node("Pool", rect(CENTRE, CENTRE, (0, 0), (0, 0)), [{"type": "ObjectPool", "prefab": "Pool/Cell"}],
                [dict(result_cell("Pool"), active=False)], active=False)


def result_stats(pos):
    return node("txtInfo", rect(CENTRE, CENTRE, pos, (900, 70)), [], [
        node("m_lianZhangTxt", rect(CENTRE, CENTRE, (-225, 0), (440, 64)), [text("最高连斩：0", 40, "#F2D58CFF")]),
        node("m_useTimeTxt", rect(CENTRE, CENTRE, (225, 0), (440, 64)), [text("游戏耗时：00:00:00", 40)])])


def result_button(name, label, pos, size, colour, hint=None):
    b = node(name, rect(CENTRE, CENTRE, pos, size), [image(colour), {"type": "Button"}],
             [node("Label", rect(CENTRE, CENTRE, (0, 8 if hint else 0), size), [text(label, 44)])])
    if hint:
        b["children"].append(node("Hint", rect(CENTRE, CENTRE, (0, -32), (size[0], 34)), [text(hint, 26, "#D8F0D0FF")]))
    return b


def result_views():
    out = {}
    c = "ItemContainer/"
    out["GameOverView"] = node("GameOverView", FULL, [
        {"type": "GameOverView", "m_objectPool": "Pool", "m_poolTransform": c + "itemBg/Scroll View/Content",
         "m_useTimeTxt": c + "txtInfo/m_useTimeTxt", "m_lianZhangTxt": c + "txtInfo/m_lianZhangTxt",
         "m_getBtn": c + "WinBtn/m_getBtn", "m_towerBtn": c + "WinBtn/m_towerBtn",
         "m_getDoubleBtn": c + "WinBtn/m_getDoubleBtn", "m_bgContainer": c + "bg", "m_itemContainer": c + "itemBg"}], [
        node("Mask", FULL, [image("#000000C0")]),
        dict(node("ItemContainer", rect(CENTRE, CENTRE, (0, 0), (1080, 1920)), [], [
            node("bg", rect(CENTRE, CENTRE, (0, -40), (960, 1200)), [image("#1E2230F4")]),
            node("effectImg_1", rect(CENTRE, CENTRE, (0, 600), (680, 150)), [image("#8A2A2AFF")]),
            node("effectImg_ren", rect(CENTRE, CENTRE, (-410, 600), (120, 120)), [image("#C8A860FF")],
                 [node("Label", FULL, [text("仙", 64, "#5A2A10FF")])]),
            node("zi", rect(CENTRE, CENTRE, (0, 600), (600, 150)), [], [
                node("effectImg_zi", FULL, [dict(image("#00000000"), raycastTarget=False)],
                     [node("Label", FULL, [text("胜 利", 96, "#FFD24AFF")])])]),
            result_stats((0, 400)),
            node("Title", rect(CENTRE, CENTRE, (0, 330), (600, 50)), [text("获得奖励", 40, "#D8D0C0FF")]),
            result_list((900, 190), 5, 150, 14, (0, 0)),
            node("WinBtn", rect(CENTRE, CENTRE, (0, -480), (900, 120)), [], [
                result_button("m_towerBtn", "领取奖励", (0, 0), (380, 110), "#8A5A2AFF"),
                result_button("m_getBtn", "领取", (-210, 0), (340, 110), "#8A5A2AFF"),
                result_button("m_getDoubleBtn", "双倍领取", (210, 0), (340, 110), "#3A7A4AFF", "观看视频")])]),
             scale=RESULT_SCALE),
        result_pool()])
    shortcuts = [("Upgrade", "升级"), ("Skill", "身法"), ("QiangHua", "强化"), ("JingLian", "精炼")]
    out["GameFailedView"] = node("GameFailedView", FULL, [
        {"type": "GameFailedView", "m_objectPool": "Pool", "m_poolTransform": c + "itemBg/Scroll View/Content",
         "m_useTimeTxt": c + "txtInfo/m_useTimeTxt", "m_lianZhangTxt": c + "txtInfo/m_lianZhangTxt",
         "m_returnBtn": c + "Buttons/m_returnBtn", "m_ReviveBtn": c + "Buttons/m_ReviveBtn",
         "m_btnList": [c + "Shortcuts/%s" % n for n, _ in shortcuts], "m_effectImg": c + "effectImg"}], [
        node("Mask", FULL, [image("#000000C0")]),
        dict(node("ItemContainer", rect(CENTRE, CENTRE, (0, 0), (1080, 1920)), [], [
            node("bg", rect(CENTRE, CENTRE, (0, -40), (960, 1300)), [image("#221C24F4")]),
            node("effectImg", rect(CENTRE, CENTRE, (0, 560), (600, 150)), [dict(image("#5A5A6AFF"), raycastTarget=False)],
                 [node("Label", FULL, [text("失 败", 96, "#E0E0F0FF")])]),
            result_stats((0, 400)),
            node("Title", rect(CENTRE, CENTRE, (0, 320), (600, 50)), [text("本关所得", 40, "#D8D0C0FF")]),
            result_list((900, 360), 5, 150, 14, (0, 110)),
            node("Hint", rect(CENTRE, CENTRE, (0, -140), (900, 50)), [text("提升实力再来挑战", 38, "#D8D0C0FF")]),
            node("Shortcuts", rect(CENTRE, CENTRE, (0, -260), (900, 130)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter",
                   "childControlWidth": False, "childControlHeight": False,
                   "childForceExpandWidth": False, "childForceExpandHeight": False}],
                 [result_button(n, label, (0, 0), (190, 120), "#3A4256FF") for n, label in shortcuts]),
            node("Buttons", rect(CENTRE, CENTRE, (0, -500), (900, 120)), [], [
                result_button("m_returnBtn", "返回", (-210, 0), (340, 110), "#8A5A2AFF"),
                result_button("m_ReviveBtn", "复活", (210, 0), (340, 110), "#3A7A4AFF", "观看视频")])]),
             scale=RESULT_SCALE),
        result_pool()])
    out["GamePauseView"] = node("GamePauseView", FULL, [
        {"type": "GamePauseView", "m_objectPool": "Pool", "m_poolTransform": c + "itemBg/Scroll View/Content",
         "m_towerTxt": c + "m_towerTxt", "m_closeBtn": c + "m_closeBtn", "m_continueBtn": c + "bg/m_continueBtn",
         "m_returnBtn": c + "bg/m_returnBtn", "m_bgContainer": c + "bg", "m_itemContainer": c + "itemBg"}], [
        node("Mask", FULL, [image("#000000B0")]),
        # Panel and list keep their tops and grow down; the buttons ride on the panel's bottom.
        dict(node("ItemContainer", rect(CENTRE, CENTRE, (0, 0), (1080, 1920)), [], [
            node("bg", rect(CENTRE, CENTRE, (0, 477), (960, 954), (0.5, 1)), [image("#1E2230F4")], [
                dict(result_button("m_returnBtn", "返回", (-210, 100), (340, 110), "#8A5A2AFF"),
                     rect=rect((0.5, 0), (0.5, 0), (-210, 100), (340, 110))),
                dict(result_button("m_continueBtn", "继续", (210, 100), (340, 110), "#3A7A4AFF"),
                     rect=rect((0.5, 0), (0.5, 0), (210, 100), (340, 110)))]),
            node("Title", rect(CENTRE, CENTRE, (0, 380), (600, 80)), [text("暂 停", 64, "#FFD24AFF")]),
            result_button("m_closeBtn", "关闭", (390, 380), (130, 90), "#5A3A3AFF"),
            node("m_towerTxt", rect(CENTRE, CENTRE, (0, 290), (800, 60)), [text("关卡进度：1/1", 40)]),
            node("Got", rect(CENTRE, CENTRE, (0, 220), (800, 50)), [text("已获得", 38, "#D8D0C0FF")]),
            result_list((900, 230), 5, 142, 14, (0, 180), (0.5, 1))]),
             scale=RESULT_SCALE),
        result_pool()])
    # The dungeon loss screen: the consolation of a lost guard or tower floor, and the way back.
    out["EctypeGameLostView"] = node("EctypeGameLostView", FULL, [
        {"type": "EctypeGameLostView", "m_objectPool": "Pool", "m_poolTransform": c + "itemBg/Scroll View/Content",
         "m_useTimeTxt": c + "txtInfo/m_useTimeTxt", "m_lianZhangTxt": c + "txtInfo/m_lianZhangTxt",
         "m_returnBtn": c + "Buttons/m_returnBtn", "m_bgContainer": c + "bg", "m_itemContainer": c + "itemBg"}], [
        node("Mask", FULL, [image("#000000C0")]),
        dict(node("ItemContainer", rect(CENTRE, CENTRE, (0, 0), (1080, 1920)), [], [
            node("bg", rect(CENTRE, CENTRE, (0, -40), (960, 1200)), [image("#221C24F4")]),
            node("effectImg", rect(CENTRE, CENTRE, (0, 600), (600, 150)), [dict(image("#5A5A6AFF"), raycastTarget=False)],
                 [node("Label", FULL, [text("失 败", 96, "#E0E0F0FF")])]),
            result_stats((0, 400)),
            node("Title", rect(CENTRE, CENTRE, (0, 330), (600, 50)), [text("失败补偿", 40, "#D8D0C0FF")]),
            result_list((900, 190), 5, 150, 14, (0, 0)),
            node("Buttons", rect(CENTRE, CENTRE, (0, -480), (900, 120)), [], [
                result_button("m_returnBtn", "返回", (0, 0), (380, 110), "#8A5A2AFF")])]),
             scale=RESULT_SCALE),
        result_pool()])
    return out

# ---------------------------------------------------------------------------------------- prototype
# The map prototype's scenes, for 720x1280 portrait. Its canvas lies over the Game layer (sort 2):
# bars and numbers take no touches, so the battle's joystick view under them walks the lead; the
# preview's button sits in the top-right corner, clear of the screen centre.

def proto_ground(label, size=12):
    return {"name": "Ground", "components": [{"type": "VisualMarker", "shape": "Ground", "color": "#34481EFF",
                                              "size": size, "label": label, "sprite": "ground_grass", "tile": 4}]}


def proto_map():
    points = []
    for i in range(10):
        row, col = divmod(i, 5)
        points.append({"name": "EnemyPoint", "position": [(col - 2) * 1.8, 0, 3 + row * 2.0]})
    return {"name": "10001", "children": [
        proto_ground("原型地图", 24),
        {"name": "Lead", "position": [0, 0, -6],
         "components": [{"type": "VisualMarker", "shape": "Circle", "color": "#3070C060", "size": 0.8}]},
        {"name": "EnemyPoints", "children": points}]}


def proto_hp_bar():
    bar = {"type": "WizardHpBar", "Lead": "Lead", "Enemy": "Enemy", "LeadBarImage": "Lead/LeadBarImage",
           "EnemyBarImage": "Enemy/EnemyBarImage", "Hp_Text": "Hp_Text"}

    def fill(colour):
        c = image(colour, 1)
        c["raycastTarget"] = False
        return c
    back = {"type": "Image", "color": "#000000A0", "raycastTarget": False}
    return node("WizardHpBar", rect(CENTRE, CENTRE, (0, 0), (120, 16)), [bar], [
        node("Lead", FULL, [back], [node("LeadBarImage", FULL, [fill("#40C040FF")])]),
        node("Enemy", FULL, [back], [node("EnemyBarImage", FULL, [fill("#D03030FF")])], active=False),
        node("Hp_Text", rect(CENTRE, CENTRE, (0, 18), (160, 22)), [dict(text("", 16), raycastTarget=False)])])


def proto_joystick(active):
    """The map joystick: its whole rectangle takes touches; the base is drawn where the finger goes down."""
    base = "Canvas2D/GameJoystickMap/mBg"  # references run from the scene's root
    joy = {"type": "GameJoystickMap", "mBg": base, "mTouch": base + "/mTouch", "mDirection": base + "/mDirection"}
    return node("GameJoystickMap", FULL, [{"type": "Image", "color": "#00000000"}, joy], [
        node("mBg", rect((0, 0), (0, 0), (200, 260), (240, 240)),
             [{"type": "Image", "color": "#FFFFFFC0", "sprite": "joy_pad", "raycastTarget": False}], [
            node("mDirection", rect(CENTRE, CENTRE, (0, 0), (240, 240)), [], [
                node("Arrow", rect((0.5, 1), (0.5, 1), (0, -14), (44, 28)),
                     [{"type": "Image", "color": "#FFFFFFFF", "sprite": "joy_arrow", "raycastTarget": False}])]),
            node("mTouch", rect(CENTRE, CENTRE, (0, 0), (100, 100)),
                 [{"type": "Image", "color": "#FFFFFFE0", "sprite": "joy_knob", "raycastTarget": False}])],
             active=False)], active=active)


def proto_canvas(children):
    return {"name": "Canvas2D", "layer": "UI", "rect": FULL,
            "components": [{"type": "Canvas", "sortOrder": 2, "referenceResolution": [720, 1280]}],
            "children": children}


def proto_rig():
    # Placed by its owner (or following the lead); looks down at 35 degrees towards +z with a wide
    # view, so the enemies' points ahead of the lead are in sight from the orbit's 6 units.
    return {"name": "Rig", "position": [0, 4.596, -9.857], "rotation": [35, 0, 0],
            "components": [{"type": "VirtualCamera", "priority": 30, "fieldOfView": 60,
                            "followOffset": [0, 4.596, -3.857],
                            "aimHeight": 1, "damping": 0}]}


def proto_scene():
    button = node("VFXButton", rect((1, 1), (1, 1), (-110, -60), (180, 64)), [image("#3A4256FF"), {"type": "Button"}],
                  [node("Label", FULL, [text("特效预览", 24)])])
    return {"name": "PrototypeMap", "children": [
        proto_canvas([node("Bars", FULL), proto_joystick(False), button]),
        proto_rig(),
        {"name": "MapController", "components": [
            {"type": "MapController", "parent2DGo": "Canvas2D/Bars", "mainCamera": "Rig",
             "preHpBar": "assets/prototype/ui/WizardHpBar", "preHurtTxt": "assets/game/ui/HurtTextView"}]},
        {"name": "VFXBody", "position": [3, 0, -6], "components": [
            {"type": "VisualMarker", "shape": "Circle", "color": "#C0A04060", "size": 0.8, "label": "特效"},
            {"type": "VFXShow", "preVFX": "assets/prototype/vfx/fx_preview", "bodyMain": "VFXBody", "Path": "fx_preview",
             "playButton": "Canvas2D/VFXButton"}]}]}


def proto_runner():
    return {"name": "PrototypeRunner", "children": [
        {"name": "Terrain", "children": [proto_ground("试炼场"), {"name": "Lead", "position": [0, 0, 0]}]},
        proto_canvas([proto_joystick(True)]),
        proto_rig(),
        {"name": "MapRunControll", "components": [
            {"type": "MapRunControll", "preTerrain": "Terrain", "mJoystick": "Canvas2D/GameJoystickMap",
             "mainCamera": "Rig"}]}]}


def proto_piece(n, colour):
    return {"name": "piece_%d" % n, "components": [
        {"type": "MapInfoTag", "NextPointTag": "Points/JumpToNext", "DownPointTag": "Points/JumpDown",
         "Center": [0, 0, 0], "Size": [12, 4, 16]}],
        "children": [
            {"name": "Ground", "components": [{"type": "VisualMarker", "shape": "Ground", "color": colour,
                                               "size": 8, "label": "地块%d" % n}]},
            {"name": "Points", "children": [
                {"name": "JumpDown", "position": [0, 0, -6], "components": [{"type": "JumpDownPointTag"}]},
                {"name": "JumpToNext", "position": [0, 0, 6], "components": [{"type": "JumpToNextPointTag"}]}]}]}


PROTO_PIECES = ["#34481EFF", "#5A564EFF", "#6A5236FF"]


def proto_chain():
    return {"name": "PrototypeChain", "children": [
        {"name": "Chain", "components": [
            {"type": "MapRandomGenerator",
             "MapItems": ["assets/prototype/pieces/piece_%d" % (i + 1) for i in range(len(PROTO_PIECES))]}]}]}


def prototype_assets():
    write("maps/10001/10001.prefab", proto_map())
    write("prototype/ui/WizardHpBar.prefab", proto_hp_bar())
    write("prototype/vfx/fx_preview.prefab", effect("fx_preview", "Ring", "#60C0FFC0", 2.0, 1.5))
    for i, colour in enumerate(PROTO_PIECES):
        write("prototype/pieces/piece_%d.prefab" % (i + 1), proto_piece(i + 1, colour))
    write("prototype/PrototypeMap.prefab", proto_scene())
    write("prototype/PrototypeRunner.prefab", proto_runner())
    write("prototype/PrototypeChain.prefab", proto_chain())


def main():
    with open(CSV, encoding="utf-8") as f:
        cfg = json.load(f)
    skills = {s["skillId"]: s for s in cfg["skillList"]}
    buffs = {b["buffId"]: b for b in cfg["buffList"]}
    items = {i["itemId"]: i for i in cfg["itemList"]}

    for sub in GENERATED:
        shutil.rmtree(os.path.join(OUT, sub), ignore_errors=True)

    # Fighters: the first row of each model decides its look; the clips cover every row's skills.
    models = {}
    for unit in cfg["wizardList"]:
        m = models.setdefault(unit["resName"], {"unit": unit, "skills": {}})
        for sid in unit.get("skillList", []):
            if sid in skills:
                m["skills"].setdefault(skills[sid].get("actionSkill") or "attack1", skills[sid])
    effects = {}
    lead_clip_names = {}
    for res, m in sorted(models.items()):
        unit = m["unit"]
        is_lead = 1 <= unit["type"] <= 4
        colour = SCHOOL_COLOURS.get(unit["type"]) if is_lead else KIND_COLOURS.get(unit["type"], "#999999FF")
        if is_lead:
            slot_skills = [skills[s] for s in unit.get("skillList", [])[:5] if s in skills]
            clips = lead_clips(slot_skills, unit["type"])
            lead_clip_names[unit["type"]] = [c["name"] for c in clips]
        else:
            clips = enemy_clips(list(m["skills"].values()))
        write("game/anim/%s.anim" % res, {"clips": clips})
        write("game/mat/%s.mat" % res, material("#FFFFFFFF"))
        write("game/prefab/%s/%s.prefab" % (res, res), fighter(res, unit, is_lead))
        for skill in m["skills"].values():
            if not blank(skill.get("effectSkillName")):
                name = skill["effectSkillName"]
                effects.setdefault(name, lead_skill_effect(name, skill, colour, unit["type"]) if is_lead
                                   else skill_effect(name, skill, colour))
            for key, shape in (("effectFly", "Bullet"), ("effectHit", "Ring"), ("effectMyself", "Ring")):
                name = skill.get(key)
                if not blank(name):
                    effects.setdefault(name, effect(name, shape, colour, 0.5 if shape == "Bullet" else 1.2, 0.6))
            buff = buffs.get(skill.get("buffId") or 0)
            if buff and not blank(buff.get("effectMyself")):
                effects.setdefault(buff["effectMyself"], effect(buff["effectMyself"], "Ring", "#C080FFC0", 1.2,
                                                                 buff.get("cdBuff", 1000) / 1000.0, loop=True))
    for buff in buffs.values():
        if not blank(buff.get("effectMyself")):
            effects.setdefault(buff["effectMyself"], effect(buff["effectMyself"], "Ring", "#C080FFC0", 1.2,
                                                             buff.get("cdBuff", 1000) / 1000.0, loop=True))

    # Common effects; the portal plays once and its end opens the portal's trigger.
    for name in COMMON_EFFECTS:
        if name == "NextTowerPoint":
            doc = effect(name, "Portal", "#60A0FFFF", 2.0, 1.0, label="传送门")
        elif name.startswith("DropItem"):
            doc = effect(name, "Ring", "#FFE08AC0", 0.8, 1.0)
        elif name in ("Birth", "fx_01_boss_fazhen"):
            doc = effect(name, "Ring", "#C04040C0", 2.0, 1.0)
        elif name == "Run":
            doc = effect(name, "Ring", "#C0C0C060", 0.4, 0.5)
        else:
            doc = effect(name, "Ring", "#FFFFFFA0", 1.2, 0.8)
        effects[name] = doc
    for name in WARNINGS:
        effects[name] = warning(name)

    # Goods: one per model name the drop groups can yield.
    dropped = set()
    for drop in cfg["dropList"]:
        args = drop.get("probArgs", [])
        for i in range(1, len(args) - 1, 2):
            item = items.get(args[i])
            if item and not blank(item.get("modelName")):
                dropped.add(item["modelName"])
    for model in sorted(dropped):
        first = next(i for i in cfg["itemList"] if i.get("modelName") == model)
        effects[model] = goods(model, first.get("itemName", model), first.get("iconName", ""))

    for name, doc in sorted(effects.items()):
        write("game/vfx/%s.prefab" % name, doc)
    write("main/vfx/fx_14_UI_bosslaixi.prefab", effect("fx_14_UI_bosslaixi", "Ring", "#FF4040C0", 3.0, 2.0))
    write("main/vfx/fx_18_UI_zhandouli.prefab", effect("fx_18_UI_zhandouli", "Ring", "#FFD24AC0", 2.0, 0.5))
    write("main/vfx/fx_13_UI_killAll.prefab", effect("fx_13_UI_killAll", "Ring", "#FFD24AC0", 3.0, 1.2))
    write("main/vfx/fx_17_UI_shengli.prefab", effect("fx_17_UI_shengli", "Ring", "#FFD24AC0", 2.0, 1.0))
    write("main/vfx/fx_16_UI_shibai.prefab", effect("fx_16_UI_shibai", "Ring", "#8080A0C0", 2.0, 1.0))
    # The character screen: the paper doll's level-up burst, the breakthrough button's loop, the
    # level-up button's flash and the breakthrough's success.
    write("main/vfx/fx_23_UI_jueseshengji.prefab", effect("fx_23_UI_jueseshengji", "Ring", "#FFD24AC0", 2.5, 1.5))
    write("main/vfx/fx_tupolg.prefab", effect("fx_tupolg", "Ring", "#7AC8FFC0", 1.6, 1.0, loop=True))
    write("main/vfx/fx_tupolg_01.prefab", effect("fx_tupolg_01", "Ring", "#FFE27AC0", 1.4, 0.8))
    write("main/vfx/fx_tupocg.prefab", effect("fx_tupocg", "Ring", "#FF9A2EC0", 3.0, 1.5))
    # The enhancement and refining tabs' success bursts under the paper doll.
    write("main/vfx/fx_qianghuacg.prefab", effect("fx_qianghuacg", "Ring", "#FFC24AC0", 3.0, 0.8))
    write("main/vfx/fx_jingliancg.prefab", effect("fx_jingliancg", "Ring", "#7AE0FFC0", 3.0, 0.8))
    # The school choice: a short burst on the chosen school's button, ended before the level loads.
    write("main/vfx/fx_xuanliupai.prefab", effect("fx_xuanliupai", "Ring", "#FFE27AC0", 2.0, 0.45))

    # Maps: birth points cover the largest enemy total of every level on the map.
    totals, types, by_map = {}, {}, {}
    for row in cfg["towerList"]:
        total = sum(row.get("mosterList", [])[1::2]) + sum(row.get("bossList", [])[1::2])
        totals[row["towerId"]] = total
        by_map.setdefault(row["towerName"], []).append(row)
        types.setdefault(row["towerName"], row["towerType"])
    for name, rows in sorted(by_map.items()):
        largest = max(totals[r["towerId"]] for r in rows)
        if types[name] == 5:
            doc = tomb(str(name), rows, totals)
        else:
            doc = arena(str(name), types[name], largest, rows[0].get("sectionName", ""))
        write("maps/%s/%s.prefab" % (name, name), doc)

    for name, doc in views().items():
        write("game/ui/%s.prefab" % name, doc)
    for name, doc in manual_views().items():
        write("game/ui/%s.prefab" % name, doc)
    for name, doc in result_views().items():
        write("game/ui/%s.prefab" % name, doc)
    prototype_assets()
    write("scenes/BattleCameras.prefab", cameras(lead_clip_names))
    rigs = cameras(lead_clip_names, "BattleCameras/")
    start_path = os.path.join(ASSETS, "scenes", "Start.prefab")
    with open(start_path, encoding="utf-8") as f:
        start = json.load(f)
    kids = [c for c in start.get("children", []) if c.get("name") != "BattleCameras"]
    start["children"] = kids + [rigs]
    write("scenes/Start.prefab", start)


def files_under(root, subs):
    out = set()
    for sub in subs:
        for base, _, names in os.walk(os.path.join(root, sub)):
            for n in names:
                out.add(os.path.relpath(os.path.join(base, n), root))
    return out


def check():
    """Generates into a scratch folder and compares with the committed files."""
    global OUT
    scratch = tempfile.mkdtemp(prefix="gen_assets_")
    try:
        OUT = scratch
        main()
        subs = list(GENERATED) + ["main/vfx", "scenes"]
        made = files_under(scratch, subs)
        shipped = files_under(ASSETS, GENERATED)
        bad = sorted(p for p in made if not os.path.exists(os.path.join(ASSETS, p))
                     or open(os.path.join(ASSETS, p), "rb").read() != open(os.path.join(scratch, p), "rb").read())
        bad += sorted("%s (not generated any more)" % p for p in shipped - made)
        for p in bad:
            print("assets/%s differs from what tools/gen_assets.py writes" % p)
        return 1 if bad else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit("usage: tools/gen_assets.py [--check]")
    main()
