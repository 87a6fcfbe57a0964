#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the shipped files, small on purpose.

    fuzz/make_seeds.py GAME [TARGET ...]   (GAME: a built game executable, for a first run's saved
                                            entities; TARGETs: only these corpora, default all)
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def fresh(name):
    path = os.path.join(CORPUS, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def config_seeds():
    # The first rows of every table: every field kind the reader knows, in a document of a few KB.
    out = fresh("config_fuzz")
    with open(os.path.join(ROOT, "assets", "Csv", "csv.json"), encoding="utf-8") as f:
        doc = json.load(f)
    for rows in (1, 2):
        small = {table: list_[:rows] for table, list_ in doc.items()}
        write(out, "first-%d-rows.json" % rows, json.dumps(small, ensure_ascii=False, separators=(",", ":")))
    for table, list_ in doc.items():
        write(out, "table-%s.json" % table, json.dumps({table: list_[:3]}, ensure_ascii=False, indent=1))


def shortened(value, keep=3):
    """The same shape with every list cut to its first items, so each seed stays a few KB."""
    if isinstance(value, list):
        return [shortened(v, keep) for v in value[:keep]]
    if isinstance(value, dict):
        return {k: shortened(v, keep) for k, v in value.items()}
    return value


def entity_seeds(game):
    # A first run's fourteen entities; the first byte picks the entity as the target's list does.
    order = ["PlayerMain", "PlayerSkill", "PlayerEquip", "PlayerBag", "PlayerMainWar", "PlayerEquipComp",
             "PlayerSundry", "SignInNum", "MainQuest", "tiaoxi", "FunctionOpen", "PlacementLastUIEntity",
             "PlacementPlayerEntity", "PlacementUMInfoEntity"]
    out = fresh("entity_fuzz")
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([game, "--headless", "--frames", "120", "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        dump = subprocess.run([game, "--dump-save", "--data-dir", data], check=True, capture_output=True).stdout
    for line in dump.decode("utf-8").splitlines():
        key, _, text = line.partition("\t")
        if key in order:
            text = json.dumps(shortened(json.loads(text)), ensure_ascii=False, separators=(",", ":"))
            write(out, key + ".txt", bytes([order.index(key)]) + text.encode("utf-8"))


def template_seeds():
    out = fresh("template_fuzz")
    for folder in ("scenes", os.path.join("main", "ui")):
        for name in sorted(os.listdir(os.path.join(ROOT, "assets", folder))):
            shutil.copy(os.path.join(ROOT, "assets", folder, name), os.path.join(out, name))


def clipset_seeds():
    # No clip set ships yet: a model's usual clips, a looping one, events out of order, at a clip's
    # ends and with every parameter, so the mutations start from each field the loader reads.
    out = fresh("clipset_fuzz")
    model = {"clips": [
        {"name": "idle", "length": 1.0, "loop": True, "events": [{"time": 0, "function": "PlayAudio", "string": "breath"}]},
        {"name": "attack1", "length": 0.8, "loop": False, "events": [
            {"time": 0.8, "function": "PlayComplete"},
            {"time": 0.3, "function": "PlayAttackBoom", "string": "", "int": 1, "float": 0.5},
            {"time": 0.1, "function": "PlayAudio", "string": "swing", "int": 4}]},
        {"name": "dead", "length": 0.5, "events": [{"time": 0.25, "function": "PlayDead", "int": 2}]}]}
    write(out, "model.anim", json.dumps(model, indent=1))
    write(out, "loop.anim", '{"clips":[{"name":"run","length":0.2,"loop":true,"events":['
                            '{"time":0.2,"function":"Step","int":1},{"time":0,"function":"Step","int":2}]}]}')
    write(out, "empty.anim", '\ufeff// no clips yet\n{"clips":[{"name":"still"}]}')


def material_seeds():
    # No material ships yet either: the fighters' shader with its flash and dissolve, and a plain one.
    out = fresh("material_fuzz")
    write(out, "wizard.mat", json.dumps({"shader": "GameApp/Wizard", "color": "#FFFFFFFF", "floats": {
        "_IsWhite": 1, "_IsDissolve": 1, "_DissolveProgress": 40}, "textures": {"_MainTex": "assets/tex"}}, indent=1))
    write(out, "grey.mat", '{"shader":"UI/Grey","color":"#80808080","floats":{"_Amount":1},"textures":{"_MainTex":"tex"}}')


def shipped(*parts):
    with open(os.path.join(ROOT, "assets", *parts), "rb") as f:
        return f.read()


def atlas_seeds():
    # The first byte says what follows (atlas_fuzz.cpp): 0 an atlas, 1 an image, 2 both.
    out = fresh("atlas_fuzz")
    for name in ("icon_buff", "icon_chest"):
        atlas = shipped("AtlasIcon", name + ".atlas")
        doc = json.loads(atlas)
        doc["texture"] = "icons.png"
        atlas = json.dumps(doc).encode()
        image = shipped("AtlasIcon", name + ".png")
        write(out, name + "-atlas", b"\x00" + atlas)
        write(out, name + "-image", b"\x01" + image)
        write(out, name + "-both", b"\x02" + len(atlas).to_bytes(2, "little") + atlas + image)


def wav_seeds():
    # The shortest shipped sound whole, a longer one cut after its first samples, and a header
    # whose chunks come in another order with an odd-sized chunk before the samples.
    out = fresh("wav_fuzz")
    click = shipped("main", "audio", "click.wav")
    write(out, "click.wav", click)
    write(out, "cut.wav", shipped("game", "audio", "drop_item.wav")[:120])
    fmt = click[12:36]
    write(out, "list-chunk.wav", b"RIFF" + (4 + 10 + len(fmt) + 16).to_bytes(4, "little") + b"WAVE" +
          b"LIST" + (1).to_bytes(4, "little") + b"x\x00" + fmt + b"data" + (8).to_bytes(4, "little") + bytes(8))


def settings_seeds():
    # The shipped settings; one with an --ads text on its last line.
    out = fresh("settings_fuzz")
    text = shipped("config", "settings.json")
    write(out, "settings.json", text)
    write(out, "with-ads.json", text.rstrip() + b"\noutcome=playfail,load=0.5,ready=1,timeout=3,order=closefirst")


def atlaslist_seeds():
    # The shipped list, and one naming the target's own atlases (one broken) and a name twice.
    out = fresh("atlaslist_fuzz")
    write(out, "atlasicon.json", shipped("config", "atlasicon.json"))
    write(out, "own.json", '["a", "b", "broken", "a", "nowhere"]')


def markers_seeds():
    # Each shipped map after the byte of its level kind (markers_fuzz.cpp's list).
    out = fresh("markers_fuzz")
    for kind, name in enumerate(("101", "201", "202", "203", "204")):
        write(out, name + ".prefab", bytes([kind]) + shipped("maps", name, name + ".prefab"))


def options_seeds():
    # After the byte of the flag (--now, --ads, --size, --press): a value the game takes.
    out = fresh("options_fuzz")
    write(out, "now", b"\x002026-03-01T10:00:00")
    write(out, "ads", b"\x01outcome=loadfail,load=1.5,play=5,ready=0,timeout=30,order=closefirst")
    write(out, "size", b"\x02720x1280")
    write(out, "press", b"\x03MainBottomView/m_warBtn@120")
    write(out, "line", b"--headless\x00--frames\x00600\x00--now\x002024-02-29T23:59:59\x00--press\x00A/B@3")


def savekeys_seeds():
    # Records of key, kind and value (savekeys_fuzz.cpp): a returning player in the middle of a
    # group, signed in yesterday, with damage totals and a settlement an hour ago.
    out = fresh("savekeys_fuzz")

    def number(key, value):
        return bytes([key, 0]) + value.to_bytes(4, "little", signed=True)

    def text(key, value):
        return bytes([key, 2, len(value)]) + value
    write(out, "returning", b"\x01" + number(0, 10112) + number(1, 1) + number(2, 7) + text(7, b"20260228") +
          number(8, 3) + text(9, b"123456") + text(10, b"98765") + text(11, b"1772326800000"))
    write(out, "new", b"\x00" + text(7, b"20260301"))
    write(out, "far-levels", b"\x01" + number(0, 11083) + number(3, 30059) + number(6, 30110) + text(9, b"-1"))
    # A day counter at the top of its type, signed in the day before (it once wrapped negative).
    write(out, "counter-at-top", b"\x01" + text(7, b"20260228") + number(8, 2**31 - 1))
    # A sign-in date far ahead, recent days partly damaged and one ahead of the clock.
    write(out, "days-ahead", b"\x01" + text(7, b"20310601") + text(12, b"20310601,2026022,20260228,x"))
    # Every key at the edges of what it can hold, the sign-in date a day back so the counters move.
    keys = range(13)
    for name, value in (("max", 2**31 - 1), ("min", -2**31)):
        write(out, "every-" + name, b"\x01" + b"".join(number(k, value) for k in keys if k != 7) + text(7, b"20260228"))
    floats = [struct.pack("<f", v) for v in (float("inf"), float("-inf"), float("nan"), 3e38, -1.5)]
    write(out, "every-float", b"\x01" + b"".join(bytes([k, 1]) + floats[k % len(floats)] for k in keys))
    write(out, "every-long-text", b"\x00" + b"".join(text(k, b"99999999999999999999") for k in keys))


TARGETS = {
    "config_fuzz": config_seeds,
    "template_fuzz": template_seeds,
    "clipset_fuzz": clipset_seeds,
    "material_fuzz": material_seeds,
    "atlas_fuzz": atlas_seeds,
    "wav_fuzz": wav_seeds,
    "settings_fuzz": settings_seeds,
    "atlaslist_fuzz": atlaslist_seeds,
    "markers_fuzz": markers_seeds,
    "options_fuzz": options_seeds,
    "savekeys_fuzz": savekeys_seeds,
}

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    chosen = sys.argv[2:] or ["entity_fuzz"] + list(TARGETS)
    for target in chosen:
        if target == "entity_fuzz":
            entity_seeds(sys.argv[1])
        elif target in TARGETS:
            TARGETS[target]()
        else:
            sys.exit("no seeds for " + target)
