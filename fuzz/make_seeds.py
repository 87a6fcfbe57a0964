#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the shipped files, small on purpose.

    fuzz/make_seeds.py GAME   (GAME: a built game executable, for a first run's saved entities)
"""
import json
import os
import shutil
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


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    config_seeds()
    entity_seeds(sys.argv[1])
    template_seeds()
    clipset_seeds()
    material_seeds()
