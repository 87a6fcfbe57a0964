#!/usr/bin/env python3
"""Builds the game configuration assets/Csv/csv.json from the design tables in tools/config/.

A designer edits tools/config/design.json (curves, names, counts) and runs
    python3 tools/gen_config.py
which rewrites assets/Csv/csv.json and assets/config/iconnames.json. The game reads only the
generated files; building or running it never needs this script.

Id schemes (other code and the asset generators rely on them):
  lead unit        school*1000 + level                   (1001..4200)
  school skill     school*10000 + (slot+1)*1000 + level  (11001..44200); basic attack school*10000 + 1
  enemy unit       type*10000 + tier*100 + n             (boss 5xxxx, elite 6xxxx, general 7xxxx, 8xxxx, 9xxxx)
  enemy skill      unit id*10 + k
  chest unit       100000 + band*10 + kind               (kind 1 wood, 2 silver, 3 gold; band 10..200)
  main-line level  10000 + chapter*100 + group*10 + level
  dungeon floors   trial 30001.., guard 30051.., tomb 30101.., tower 40001..
  equipment item   slot*10000 + itemLv*10 + quality      (slot 10..15)
  enhance step     10000 + (slot-10)*1000 + lv; refine step 20000 + (slot-10)*1000 + lv
  breathing step   type*100 + lv
  drop group       1000 + tier*10 + k (enemies), 2000 + bandIndex*10 + kind (chests)
  story line       section*10 + n; sections 1..10 chapter openings, 101..110 boss endings

Asset names (each gets one template): unit models lead_1..4, enemy_01..05, elite_01..02,
boss_01..03, yaonu_baby, chest_mu/yin/jin; goods models drop_jade, drop_xiuwei, drop_key,
drop_pill, drop_buff, drop_equip_1..5; effects fx_attack_<school>, fx_skill_<school>_<slot 0..3>,
fx_self_<school>, fx_fly_2, fx_fly_4, fx_hit_<school>, fx_hit_enemy, fx_enemy_attack_1..3,
fx_enemy_arrow and fx_enemy_ghostfire (the ranged kinds' projectiles),
fx_buff_*; sounds attack_<school>, skill_<school>_<slot>, enemy_attack, boss_attack; maps
(towerName) 101..110 for the chapters, 201 trial, 202 guard, 203 tomb, 204 tower; story
pictures npc_elder, npc_lead, npc_boss.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DESIGN = os.path.join(ROOT, "tools", "config", "design.json")
OUT_CSV = os.path.join(ROOT, "assets", "Csv", "csv.json")
OUT_ICONS = os.path.join(ROOT, "assets", "config", "iconnames.json")

ATTRS = ["defenPhys", "defenFir", "defenIce", "defenRay", "attackIgnore", "defenSuccess", "hpTop",
         "hpGet", "attackLearn", "goldMore", "attackPhys", "attackFir", "attackIce", "attackRay",
         "defenIgnore", "attackTwo", "attackThree", "attackMore", "attackHpMore", "attackSpeed"]
ELEMENTS = ["attackPhys", "attackFir", "attackIce", "attackRay"]
DEFENCES = ["defenPhys", "defenFir", "defenIce", "defenRay"]
CN_NUM = "零一二三四五六七八九十"
QUALITY_MODELS = ["drop_equip_1", "drop_equip_2", "drop_equip_3", "drop_equip_4", "drop_equip_5"]


def cn(n):
    """Chinese numerals up to 99 (for titles such as 第十二关)."""
    if n <= 10:
        return CN_NUM[n]
    tens, ones = divmod(n, 10)
    return (CN_NUM[tens] if tens > 1 else "") + "十" + (CN_NUM[ones] if ones else "")


def curve(c, x):
    value = c["base"] + c["linear"] * x + c["scale"] * (x ** c["power"])
    step = c.get("roundTo", 1)
    return int(round(value / step) * step)


def row(**fields):
    """A row keeps only the fields that differ from the reader's defaults (0, "", [], false)."""
    return {k: v for k, v in fields.items() if not (v is False or v == 0 and not isinstance(v, bool) or v in ("", []))}


def scaled(design, attr, value):
    """A ratio attribute's value on equipment extras and refine steps (design "ratios"); a positive
    value stays at least 1."""
    v = value * design.get("ratios", {}).get("scale", {}).get(attr, 1)
    return max(1, int(round(v))) if value > 0 else int(round(v))


def attrs(**values):
    return {k: int(v) for k, v in values.items() if k in ATTRS and int(v) != 0}


class Builder:
    def __init__(self, design):
        self.d = design
        self.t = {k: [] for k in ["storyList", "dropList", "levelList", "coefList", "itemList", "questList",
                                  "wizardList", "towerList", "skillList", "equipupList", "tiaoxiList", "buffList"]}
        self.main_ids = {}  # (chapter, group, level) -> towerId

    # ---- player levels ---------------------------------------------------------------------------
    def levels(self):
        p = self.d["player"]
        for lv in range(1, p["maxLevel"] + 1):
            price = 0 if lv == 1 else curve(p["xiuweiCurve"], lv - 1)
            wait = 0
            if lv % 10 == 0:
                b = p["breakthroughMs"]
                wait = b["first"] + (lv // 10 - 1) * b["perTen"]
            self.t["levelList"].append(row(lv=str(lv), exp=lv * 10, needXiuWei=price, upgradeTime=wait))

    # ---- buffs -------------------------------------------------------------------------------------
    def buffs(self):
        for b in self.d["buffs"]:
            r = attrs(**b)
            r.update(row(buffId=b["id"], effectMyself=b["effect"], typeBuff=b["type"], cdBuff=b["cd"],
                         jumpTime=b.get("jump", 0), regrowth=b.get("regrowth", 0)))
            self.t["buffList"].append(r)

    # ---- school skills and lead units ----------------------------------------------------------------
    def schools(self):
        s = self.d["skills"]
        top = s["maxLevel"]
        for school in self.d["schools"]:
            sid = school["id"]
            el = school["element"]
            basic = school["basic"]
            self.t["skillList"].append(self.skill_row(
                sid * 10000 + 1, 1, 0, basic["name"], "普通攻击", "attack1", sid, 0, basic, el, 20, 0,
                fly=basic.get("fly", False)))
            for slot, sk in enumerate(school["slots"]):
                for lv in range(1, top + 1):
                    sk_id = sid * 10000 + (slot + 1) * 1000 + lv
                    nxt = sk_id + 1 if lv < top else 0
                    wait = 0
                    if lv % 10 == 0:
                        b = s["breakthroughMs"]
                        wait = b["first"] + (lv // 10 - 1) * b["perTen"]
                    out_item = s["slotOutput"][slot]
                    oc = s["outputCurve"][str(out_item)]
                    out_num = int(oc[0] + oc[1] * lv)
                    attack = s["attackPerLevel"][slot] * lv + (10 if s["attackPerLevel"][slot] else 0)
                    hp = s["hpPerLevel"][slot] * lv
                    r = self.skill_row(sk_id, lv, nxt, sk["name"], sk["desc"], "attack%d" % (4 + slot), sid,
                                       slot + 1, sk, el, attack, hp)
                    r.update(row(upgradeTime=wait, outputItemId=out_item, outputNum=out_num,
                                 intervalTime=s["intervalMs"], itemId=1003,
                                 needNum=0 if lv == 1 else curve(s["priceCurve"], lv)))
                    self.t["skillList"].append(r)
        # Lead units: one row per school and player level.
        p = self.d["player"]["lead"]
        for school in self.d["schools"]:
            sid = school["id"]
            skills = [sid * 10000 + 1] + [sid * 10000 + (slot + 1) * 1000 + 1 for slot in range(4)]
            for lv in range(1, self.d["player"]["maxLevel"] + 1):
                a = {school["element"]: p["attack"][0] + p["attack"][1] * lv}
                if school["element"] != "attackPhys":
                    a["attackPhys"] = (p["attack"][0] + p["attack"][1] * lv) // 2
                for d in DEFENCES:
                    a[d] = p["defence"][0] + p["defence"][1] * lv
                a["hpTop"] = p["hpTop"][0] + p["hpTop"][1] * lv
                r = attrs(**a)
                r.update(row(wizardId=sid * 1000 + lv, name=school["title"], resName=school["model"],
                             iconName="head_lead_%d" % sid, type=sid, lv=lv, moveSpeed=p["moveSpeed"],
                             modelSize=p["modelSize"], skillList=skills))
                self.t["wizardList"].append(r)

    def skill_row(self, sk_id, lv, nxt, name, desc, action, school, slot, sk, element, attack, hp, fly=False):
        r = attrs(**{element: attack, "hpTop": hp})
        # Slot skills share their names with the slot icons (skill_<school>_<slot index>).
        effect, sound = ("fx_skill_%d_%d" % (school, slot - 1), "skill_%d_%d" % (school, slot - 1)) if slot else \
            ("fx_attack_%d" % school, "attack_%d" % school)
        flying = fly or sk["type"] in (1, 4) and school in (2, 4)
        r.update(row(skillId=sk_id, lv=lv, nextID=nxt, nameSkill=name, escSkill=desc, actionSkill=action,
                     effectSkillName=effect, soundEffect=sound,
                     effectMyself="fx_self_%d" % school if sk["type"] == 7 else "",
                     effectFly="fx_fly_%d" % school if flying else "", flyTime=30 if flying else 0,
                     effectHit="fx_hit_%d" % school, typeSkill=sk["type"], typeSkillProp=sk["prop"],
                     wizardId=school * 1000 + 1, buffId=sk.get("buff", 0), cdSkill=sk["cd"]))
        return r

    # ---- enemies -------------------------------------------------------------------------------------
    def enemy_stats(self, tier, factor_hp=1.0, factor_attack=1.0):
        st = self.d["enemies"]["stats"]
        hp = st["hpTop"][0] * tier ** st["hpTop"][1] * factor_hp
        atk = st["attack"][0] * tier ** st["attack"][1] * factor_attack
        dfn = st["defence"][0] * tier ** st["defence"][1]
        a = {"hpTop": hp, "attackPhys": atk}
        for d in DEFENCES:
            a[d] = dfn
        return attrs(**a)

    def enemy(self, wid, name, model, etype, tier, skills, drops, speed, size):
        r = self.enemy_stats(tier, *{5: (self.d["enemies"]["bossFactor"]["hp"], self.d["enemies"]["bossFactor"]["attack"]),
                                     6: (self.d["enemies"]["eliteFactor"]["hp"], self.d["enemies"]["eliteFactor"]["attack"])}
                             .get(etype, (1.0, 1.0)))
        r.update(attrs(attackMore=self.d["enemies"].get("attackMore", 0)))
        r.update(row(wizardId=wid, name=name, resName=model, iconName="head_" + model, type=etype, lv=tier * 10,
                     moveSpeed=speed, modelSize=size, skillList=[s["skillId"] for s in skills],
                     expNum=tier * 5, goldNum=tier * 10, dorpId=drops))
        self.t["wizardList"].append(r)
        self.t["skillList"].extend(skills)

    def enemy_skill(self, wid, k, name, action, typ, prop, attack, warning, cd, buff=0, sound="enemy_attack",
                    fly="", fly_time=0):
        # A ranged kind (an archer, a caster) shoots a projectile with its skill ("fly", "flyTime").
        return row(attackPhys=attack, skillId=wid * 10 + k, lv=1, nameSkill=name, actionSkill=action,
                   effectSkillName="fx_enemy_attack_%d" % k, soundEffect=sound, effectHit="fx_hit_enemy",
                   effectFly=fly, flyTime=fly_time if fly else 0,
                   typeSkill=typ, typeSkillProp=prop, wizardId=wid, buffId=buff, warningTime=warning, cdSkill=cd)

    def enemies(self):
        e = self.d["enemies"]
        for tier in range(1, 11):
            # Skill values add flat to the roll, outside the attack increase: they keep the whole curve.
            atk = int(e["stats"]["attack"][0] * tier ** e["stats"]["attack"][1] * (1 + e.get("attackMore", 0) // 10000))
            drops = [1000 + tier * 10 + 1, 1000 + tier * 10 + 2, 1000 + tier * 10 + 3]
            for n in range(1, 4):
                kind = e["general"][(tier + n - 2) % len(e["general"])]
                wid = 70000 + tier * 100 + n
                sk = kind["skill"]
                self.enemy(wid, kind["name"], kind["model"], 7, tier,
                           [self.enemy_skill(wid, 1, "攻击", "attack1", sk["type"], sk["prop"], atk, 500, 1800,
                                             fly=sk.get("fly", ""), fly_time=sk.get("flyTime", 0))],
                           drops, e["moveSpeed"]["general"], 1000)
            kind = e["elite"][(tier - 1) % len(e["elite"])]
            wid = 60000 + tier * 100 + 1
            self.enemy(wid, kind["name"], kind["model"], 6, tier,
                       [self.enemy_skill(wid, 1, "重击", "attack1", 5, [300, 120], atk * 2, 700, 2000),
                        self.enemy_skill(wid, 2, "横扫", "attack2", 3, [350], atk * 3, 1000, 6000, 106)],
                       [1000 + tier * 10 + 1, 1000 + tier * 10 + 4], e["moveSpeed"]["elite"], 1200)
            kind = e["boss"][(tier - 1) % len(e["boss"])]
            wid = 50000 + tier * 100 + 1
            self.enemy(wid, kind["name"], kind["model"], 5, tier,
                       [self.enemy_skill(wid, 1, "撕裂", "attack1", 5, [350, 140], atk * 3, 700, 2000, 0, "boss_attack"),
                        self.enemy_skill(wid, 2, "震地", "attack2", 3, [450], atk * 4, 1200, 7000, 101, "boss_attack"),
                        self.enemy_skill(wid, 3, "妖火", "attack3", 4, [900, 250], atk * 4, 1200, 9000, 102, "boss_attack")],
                       [1000 + tier * 10 + 1, 1000 + tier * 10 + 4, 1000 + tier * 10 + 5], e["moveSpeed"]["boss"], 1500)
        # A guardian puppet of the tomb and the demon servant's summoned cub.
        self.enemy(80001, "守墓傀儡", "enemy_03", 8, 3,
                   [self.enemy_skill(80001, 1, "锤击", "attack1", 1, [180], 80, 500, 2500)],
                   [1000 + 3 * 10 + 1], 200, 1100)
        self.enemy(90001, "小妖奴", "yaonu_baby", 9, 1,
                   [self.enemy_skill(90001, 1, "撕咬", "attack1", 1, [150], 40, 0, 1200)], [], 400, 800)

    # ---- chests ----------------------------------------------------------------------------------------
    def chests(self):
        names = ["木宝箱", "银宝箱", "金宝箱"]
        models = ["chest_mu", "chest_yin", "chest_jin"]
        for b, band in enumerate(range(10, 201, 10), start=1):
            for kind in range(1, 4):
                fixed = [1001, band * kind * 2, 1003, band * kind * 200]
                if kind == 3:
                    fixed += [1008, 5]
                self.t["wizardList"].append(row(
                    wizardId=100000 + band * 10 + kind, name="%d级%s" % (band, names[kind - 1]),
                    resName=models[kind - 1], iconName="chest_%d" % kind, type=10, lv=band, moveSpeed=band,
                    skillList=fixed, dorpId=[2000 + b * 10 + kind]))

    # ---- items -----------------------------------------------------------------------------------------
    def items(self):
        T = self.t["itemList"]
        weights = attrs(hpTop=10, attackPhys=100, attackFir=100, attackIce=100, attackRay=100,
                        defenPhys=80, defenFir=80, defenIce=80, defenRay=80, attackIgnore=50, defenSuccess=50,
                        hpGet=50, attackLearn=50, goldMore=20, defenIgnore=50, attackTwo=60, attackThree=60,
                        attackMore=60, attackHpMore=60, attackSpeed=60)
        w = dict(weights)
        w.update(row(itemId=1000, iconName="item_power", itemName="战力系数", itemEsc="各项属性折算战力的系数"))
        T.append(w)
        T.append(row(itemId=1001, iconName="item_1001", modelName="drop_jade", itemQuality=4, itemType=3,
                     itemName="灵玉", itemEsc="修仙界通用的灵玉，可用于强化与精炼装备"))
        T.append(row(itemId=1002, iconName="item_1002", itemQuality=2, itemType=1, itemName="体力",
                     itemEsc="挑战关卡需要消耗体力"))
        T.append(row(itemId=1003, iconName="item_1003", modelName="drop_xiuwei", itemQuality=3, itemType=2,
                     itemName="修为", itemEsc="提升境界与功法所需的修为"))
        T.append(row(itemId=1005, iconName="item_1005", modelName="drop_key", itemQuality=4, itemType=5,
                     itemName="金钥匙", itemEsc="可减少所有宝箱的开启等待时间", maxItemNum=9999))
        T.append(row(itemId=1007, iconName="item_1007", itemQuality=3, itemType=5, itemName="扫荡券",
                     itemEsc="可直接扫荡已通关的副本", maxItemNum=9999))
        T.append(row(itemId=1008, iconName="item_1008", modelName="drop_pill", itemQuality=3, itemType=5,
                     itemName="聚气丹", itemEsc="服用后增加调息经验", maxItemNum=9999, privateData=[10]))
        packs = [(2001, "小灵玉袋", 1001, 10, 8, 2), (2002, "灵玉袋", 1001, 50, 8, 3), (2003, "大灵玉袋", 1001, 200, 8, 4),
                 (2011, "小修为丹", 1003, 100, 7, 2), (2012, "修为丹", 1003, 500, 7, 3), (2013, "大修为丹", 1003, 2000, 7, 4)]
        for pid, name, target, amount, typ, q in packs:
            model = "drop_jade" if target == 1001 else "drop_xiuwei"
            T.append(row(itemId=pid, iconName="item_%d" % target, modelName=model, itemQuality=q, itemType=typ,
                         itemName=name, itemEsc="拾取后获得%d%s" % (amount, "灵玉" if target == 1001 else "修为"),
                         privateData=[target, amount]))
        for bid, name, buff, esc in [(3001, "回春符", 103, "拾取后持续恢复生命"),
                                     (3002, "金刚符", 104, "拾取后短时间内攻击大增"),
                                     (3003, "护体符", 105, "拾取后获得护盾")]:
            T.append(row(itemId=bid, iconName="buff_%d" % buff, modelName="drop_buff", itemQuality=3, itemType=9,
                         itemName=name, itemEsc=esc, buffId=buff))
        eq = self.d["equipment"]
        for slot in eq["slots"]:
            for li, lv in enumerate(eq["levels"]):
                for q in range(1, 6):
                    lf = eq["levelFactor"][0] + eq["levelFactor"][1] * lv
                    qf = eq["qualityFactor"][q - 1]
                    a = {k: v * lf * qf for k, v in slot["base"].items()}
                    pool = self.d["equipUp"]["pools"][str(slot["type"])]
                    for i in range(eq["extraCount"][q - 1]):
                        name = pool[(li + i) % len(pool)]
                        a[name] = scaled(self.d, name, eq["extraValue"][0] + eq["extraValue"][1] * lv)
                    r = attrs(**a)
                    r.update(row(itemId=slot["type"] * 10000 + lv * 10 + q,
                                 iconName="equip_%d_%d" % (slot["type"], q), modelName=QUALITY_MODELS[q - 1],
                                 itemLv=lv, itemQuality=q, itemType=slot["type"],
                                 itemName="%s·%s" % (eq["qualities"][q - 1], slot["prefix"][li]),
                                 itemEsc="%d级%s，可穿戴于%s部位" % (lv, eq["qualities"][q - 1], slot["name"]),
                                 decompose=int((eq["decompose"][0] + eq["decompose"][1] * lv) * q)))
                    T.append(r)

    def equipment_ids(self, lv_cap, qualities):
        eq = self.d["equipment"]
        lv = max([x for x in eq["levels"] if x <= lv_cap] or [eq["levels"][0]])
        return [s["type"] * 10000 + lv * 10 + q for s in eq["slots"] for q in qualities]

    # ---- drops -----------------------------------------------------------------------------------------
    def drops(self):
        D = self.t["dropList"]

        def group(did, pairs, count, prob0, num=1):
            probs = [0]
            for item, weight in pairs:
                probs += [item, weight]
            D.append(row(dropId=did, dropNum=num, probArgs=probs, count=count, prob0=prob0))

        for tier in range(1, 11):
            small, mid = (2001, 2011) if tier <= 3 else (2002, 2012) if tier <= 7 else (2003, 2013)
            item_lv = (tier - 1) * 20 + 1
            group(1000 + tier * 10 + 1, [(small, 40), (mid, 40)], 100, 20)
            common = self.equipment_ids(item_lv, [1, 2, 3])
            group(1000 + tier * 10 + 2, [(i, 1) for i in common], len(common) * 5, len(common) * 4)
            group(1000 + tier * 10 + 3, [(3001, 6), (3002, 5), (3003, 4)], 100, 85)
            rare = self.equipment_ids(item_lv, [3, 4])
            group(1000 + tier * 10 + 4, [(i, 1) for i in rare], len(rare), 0)
            epic = self.equipment_ids(item_lv, [4, 5])
            group(1000 + tier * 10 + 5, [(i, 1) for i in epic] + [(1005, 6)], len(epic) + 6, 0)
        for b, band in enumerate(range(10, 201, 10), start=1):
            for kind in range(1, 4):
                qualities = [[1, 2, 3], [2, 3, 4], [3, 4, 5]][kind - 1]
                ids = self.equipment_ids(band, qualities)
                group(2000 + b * 10 + kind, [(i, 1) for i in ids], len(ids), 0, 1 if kind < 3 else 2)

    # ---- stories ---------------------------------------------------------------------------------------
    def stories(self):
        # The dialogue shows the lines whose groupID is the level's startStory or endStory and whose
        # section is the level's chapter. Speaker "player" is the lead (the player's portrait), "zero"
        # narration; any other speaker shows the portrait named by resName.
        S = self.t["storyList"]
        for c, chapter in enumerate(self.d["chapters"], start=1):
            boss = self.d["enemies"]["boss"][(c - 1) % len(self.d["enemies"]["boss"])]["name"]
            lines = [("npc_elder", "掌门", "%s妖气弥漫，速去查探。" % chapter["name"]),
                     ("", "player", "弟子领命，定将妖邪斩尽！")]
            if c == 1:
                lines = [("npc_elder", "掌门", "青云山下妖兽作乱，你初入仙门，正好历练一番。"),
                         ("", "player", "弟子遵命！"),
                         ("", "zero", "拖动摇杆移动，靠近妖兽便会自动出手。")]
            for i, (res, npc, talk) in enumerate(lines, start=1):
                S.append(row(storyID=c * 10 + i, resName=res, npcName=npc, section=c,
                             sectionName=chapter["name"], groupID=c, Talk=talk))
            ending = [("npc_boss", boss, "区区修士，竟能伤我……"),
                      ("", "player", "妖孽伏诛，%s重归清明。" % chapter["name"])]
            for i, (res, npc, talk) in enumerate(ending, start=1):
                S.append(row(storyID=(100 + c) * 10 + i, resName=res, npcName=npc, section=c,
                             sectionName=chapter["name"], groupID=100 + c, Talk=talk))

    # ---- levels of the main line and the dungeons --------------------------------------------------
    def main_line(self):
        m = self.d["mainLine"]
        chapters = self.d["chapters"]
        plan = []
        for c, chapter in enumerate(chapters, start=1):
            for g in range(1, chapter["groups"] + 1):
                n = m["firstGroupLevels"] if (c, g) == (1, 1) else m["levelsPerGroup"]
                for lv in range(1, n + 1):
                    tid = 10000 + c * 100 + g * 10 + lv
                    self.main_ids[(c, g, lv)] = tid
                    plan.append((c, g, lv, n, tid))
        group_first = {(c, g): self.main_ids[(c, g, 1)] for (c, g, _lv) in self.main_ids}
        order = sorted(group_first)
        for c, g, lv, n, tid in plan:
            last = lv == n
            idx = order.index((c, g))
            if last:
                nxt_group = order[idx + 1] if idx + 1 < len(order) else order[idx]
                tower_lv = group_first[nxt_group]
            else:
                tower_lv = 0
            final_group = g == chapters[c - 1]["groups"]
            generals = [70000 + c * 100 + k for k in range(1, 4)]
            count = 3 + lv + c // 4
            monsters = []
            left = count
            for k, wid in enumerate(generals):
                share = left if k == len(generals) - 1 else max(1, count // 3)
                share = min(share, left)
                if share > 0:
                    monsters += [wid, share]
                    left -= share
            bosses = []
            if (c, g, lv) == (1, 1, 2):
                bosses = [60000 + c * 100 + 1, 1]  # the tutorial's first warned attack
            elif last and final_group:
                bosses = [50000 + c * 100 + 1, 1]
            elif last:
                bosses = [60000 + c * 100 + 1, 1]
            total = count + (bosses[1] if bosses else 0)
            first_batch = (total + 1) // 2
            batches = [first_batch, total - first_batch] if total > 1 else [total]
            reward = [1003, 100 * c + 40 * g, 1001, 5 * c + 2 * g] if last else [1003, 40 * c + 10 * g]
            role = 0
            if c == 1 and 2 <= g <= 5:
                role = [2, 3, 4, 1][g - 2]
            elif c > 1:
                role = (c + g) % 4 + 1
            self.t["towerList"].append(row(
                towerId=tid, towerName=100 + c, towerType=1, towerLv=tower_lv,
                nextTower=0 if last else tid + 1, groupTower=g, section=c,
                sectionName=chapters[c - 1]["name"], bgSound=[c % 3 + 1],
                needVitality=m["staminaBase"] + c, rewardXiuWei=50 * c, rewardItems=reward,
                mosterList=monsters, bossList=bosses, batchList=batches, birthType=m["birthType"],
                startStory=c if (g == 1 and lv == 1) else 0,
                endStory=100 + c if (last and final_group) else 0,
                roleSelection=role, restoreHealth=1 if lv == 1 else 0))

    def dungeons(self):
        dz = self.d["dungeons"]
        T = self.t["towerList"]

        def tier_for(level):
            return max(1, min(10, level // 20 + 1))

        tr = dz["trial"]
        for k in range(tr["floors"]):
            tier = tier_for(tr["levels"][k])
            ids = [70000 + tier * 100 + n for n in range(1, 4)]
            monsters = [ids[0], 3, ids[1], 3, ids[2], 2]
            T.append(row(towerId=tr["first"] + k, towerName=tr["map"], towerType=3, towerLv=tr["levels"][k],
                         sectionName="%s·第%s层" % (tr["name"], cn(k + 1)), bgSound=[4], dailyNum=tr["daily"],
                         timeLimit=tr["timeLimit"], rewardItems=[1003, 800 * (k + 1), 1008, 2 + k],
                         mosterList=monsters, batchList=[8], birthType=[1, 500], restoreHealth=1))
        gd = dz["guard"]
        for k in range(gd["floors"]):
            tier = tier_for(gd["levels"][k])
            waves = gd["waves"]
            total = sum(waves)
            ids = [70000 + tier * 100 + n for n in range(1, 4)]
            monsters = [ids[0], total // 3, ids[1], total // 3, ids[2], total - 2 * (total // 3) - 1]
            T.append(row(towerId=gd["first"] + k, towerName=gd["map"], towerType=2, towerLv=gd["levels"][k],
                         sectionName="%s·第%s层" % (gd["name"], cn(k + 1)), bgSound=[4], dailyNum=gd["daily"],
                         timeLimit=gd["timeLimit"], rewardItems=[1001, 60 * (k + 1), 1007, 1],
                         mosterList=monsters, bossList=[60000 + tier * 100 + 1, 1], batchList=waves,
                         birthType=[gd["waveMs"]] * len(waves), restoreHealth=1))
        tb = dz["tomb"]
        for k in range(tb["floors"]):
            tier = tier_for(tb["levels"][k])
            monsters = [70000 + tier * 100 + 1, 2, 70000 + tier * 100 + 2, 2, 80001, 1]
            last = k == tb["floors"] - 1
            bosses = [50000 + tier * 100 + 1, 1] if last else []
            total = 5 + (1 if last else 0)
            # The rooms are one group of their own, so the census of a tomb run loads its map and
            # its enemies alone.
            T.append(row(towerId=tb["first"] + k, towerName=tb["map"], towerType=5, towerLv=tb["levels"][k],
                         groupTower=tb["group"],
                         sectionName="%s·第%s室" % (tb["name"], cn(k + 1)), bgSound=[5], dailyNum=tb["daily"],
                         timeLimit=tb["timeLimit"], rewardItems=[1001, 80 * (k + 1), 1003, 1000 * (k + 1)],
                         mosterList=monsters, bossList=bosses, batchList=[3, total - 3], birthType=[1, 500],
                         restoreHealth=1 if k == 0 else 0))
        tw = dz["tower"]
        for k in range(tw["floors"]):
            floor = k + 1
            tier = max(1, min(10, (floor + 4) // 5))
            boss_floor = floor % 10 == 0
            monsters = [70000 + tier * 100 + 1, 3, 70000 + tier * 100 + 2, 3]
            bosses = [50000 + tier * 100 + 1, 1] if boss_floor else [60000 + tier * 100 + 1, 1]
            T.append(row(towerId=tw["first"] + k, towerName=tw["map"], towerType=4,
                         towerLv=max(1, floor * tw["levelPerFloor"]), section=floor,
                         sectionName="%s·第%s层" % (tw["name"], cn(floor)), bgSound=[5], dailyNum=tw["daily"],
                         timeLimit=tw["timeLimit"],
                         rewardItems=[1001, 20 * floor, 1003, 300 * floor] + ([1005, 1] if boss_floor else []),
                         mosterList=monsters, bossList=bosses, batchList=[4, 3], birthType=[1, 500],
                         restoreHealth=1))

    # ---- equipment upgrade steps ---------------------------------------------------------------------
    def equip_up(self):
        u = self.d["equipUp"]
        top = u["maxLevel"]
        slots = {s["type"]: s for s in self.d["equipment"]["slots"]}
        E = self.t["equipupList"]
        for t, slot in slots.items():
            for lv in range(0, top + 1):
                a = {k: u["enhancePerLevel"][k] * lv for k in slot["base"] if k in u["enhancePerLevel"]}
                r = attrs(**a)
                eid = 10000 + (t - 10) * 1000 + lv
                r.update(row(equipupId=eid, nextID=eid + 1 if lv < top else 0, lv=lv, itemType=t,
                             skillName="%s强化+%d" % (slot["name"], lv), skillUpDescription="强化%s，提升基础属性" % slot["name"],
                             itemId=1001, needNum=0 if lv == 0 else u["enhancePrice"][0] + u["enhancePrice"][1] * lv))
                E.append(r)
        for t, slot in slots.items():
            pool = u["pools"][str(t)]
            for lv in range(0, top + 1):
                r = attrs(**{k: scaled(self.d, k, u["refinePerLevel"] * lv) for k in pool})
                eid = 20000 + (t - 10) * 1000 + lv
                r.update(row(equipupId=eid, nextID=eid + 1 if lv < top else 0, lv=lv, itemType=t,
                             skillName="%s精炼+%d" % (slot["name"], lv), skillUpDescription="精炼%s，提升附加属性" % slot["name"],
                             itemId=1001, needNum=0 if lv == 0 else u["refinePrice"][0] + u["refinePrice"][1] * lv))
                E.append(r)

    # ---- breathing tracks ------------------------------------------------------------------------------
    def tiaoxi(self):
        x = self.d["tiaoxi"]
        for t, track in enumerate(x["tracks"], start=1):
            for lv in range(1, x["levels"] + 1):
                exp = int(x["expCurve"][0] * lv ** x["expCurve"][1])
                secs = lv - 1
                r = row(neigongupId=t * 100 + lv, nextLv=t * 100 + lv + 1 if lv < x["levels"] else 0, lv=lv, type=t,
                        exp=exp, skillName="%s·%s重" % (track, cn(lv)),
                        skillUpDescription="缩短第%s技能的产出间隔" % cn(t), itemId=1008, adExp=max(1, exp // x["adShare"]),
                        nextTime=x["waitMs"][0] + x["waitMs"][1] * (lv - 1),
                        trainingTimeXw=secs * x["secondsPerLevel"][0], trainingTimeLy=secs * x["secondsPerLevel"][1])
                r["needVideo"] = 1 if lv % x["videoEvery"] == 0 else 0
                self.t["tiaoxiList"].append(r)

    # ---- quests ----------------------------------------------------------------------------------------
    def quests(self):
        Q = self.t["questList"]

        def q(qid, typ, name, finish, num, reward, num2=0):
            Q.append(row(questId=qid, Type=typ, Name=name, Finish=finish, FinshNum=num, FinshNum2=num2, Reward=reward))

        q(100, 5, "第五次体力视频奖励", 0, 0, [1008, 5])
        q(101, 5, "闭关收益视频奖励", 0, 0, [1001, 100])
        q(102, 5, "双倍收益视频奖励", 0, 0, [1003, 2000])
        daily = [(1, "升级技能{0}次", 3), (2, "观看视频{0}次", 3), (3, "强化装备{0}次", 5), (4, "精炼装备{0}次", 3),
                 (5, "闭关修炼{0}次", 1), (6, "击败妖兽{0}只", 100), (7, "完成{0}个每日任务", 5),
                 (8, "通关主线{0}次", 3), (9, "开启木宝箱{0}次", 1), (10, "开启银宝箱{0}次", 1),
                 (11, "开启金宝箱{0}次", 1), (12, "挑战试炼之地{0}次", 1), (13, "挑战守卫万灵观{0}次", 1),
                 (14, "挑战镇魔塔{0}次", 1)]
        for finish, name, num in daily:
            reward = [1001, 30] if finish % 2 else [1003, 1500]
            if finish == 7:
                reward = [1005, 1]
            q(finish, 1, name.format(num), finish, num, reward)
        for day, reward in enumerate([[1001, 100], [1003, 5000], [1008, 10], [1007, 3], [1001, 300],
                                      [1003, 20000], [1005, 2]], start=1):
            q(200 + day, 2, "第%s天" % cn(day), 0, day, reward)
        ach = [(301, "累计领取任务奖励{0}次", 50), (302, "累计开启木宝箱{0}次", 20), (303, "累计开启银宝箱{0}次", 10),
               (304, "累计开启金宝箱{0}次", 5), (305, "累计挑战关卡{0}次", 100), (306, "累计升级技能{0}次", 100),
               (307, "累计强化装备{0}次", 200), (308, "累计精炼装备{0}次", 100), (309, "累计洗练装备{0}次", 30),
               (310, "累计消耗修为{0}", 1000000), (311, "累计击败妖兽{0}只", 5000), (312, "通关主线第{0}章", 5),
               (313, "获得仙品装备{0}件", 3), (314, "分解装备{0}件", 100)]
        for finish, name, num in ach:
            q(finish, 3, name.format(num), finish, num, [1001, 200] if finish % 2 else [1005, 1])
        goals = [(406, "通关第一章第一关", 1, 1, [1003, 1000]), (406, "通关第一章第二关", 2, 1, [1003, 2000]),
                 (400, "角色等级达到5级", 5, 0, [1001, 50]), (406, "通关第一章第三关", 3, 1, [1003, 3000]),
                 (401, "第一技能升到3级", 3, 0, [1001, 50]), (406, "通关第一章第四关", 4, 1, [1003, 4000]),
                 (400, "角色等级达到10级", 10, 0, [1008, 5]), (407, "强化武器5次", 5, 0, [1001, 80]),
                 (406, "通关第一章第五关", 5, 1, [1003, 5000]), (426, "调息升级1次", 1, 0, [1008, 10]),
                 (428, "开启木宝箱1次", 1, 0, [1005, 1]), (406, "通关第一章", 8, 1, [1003, 8000]),
                 (431, "挑战试炼之地1次", 1, 0, [1007, 2]), (413, "精炼武器3次", 3, 0, [1001, 100]),
                 (400, "角色等级达到20级", 20, 0, [1001, 150]), (402, "第二技能升到5级", 5, 0, [1001, 100]),
                 (406, "通关第二章第三关", 3, 2, [1003, 12000]), (432, "挑战古墓1次", 1, 0, [1007, 2]),
                 (419, "洗练武器1次", 1, 0, [1001, 100]), (425, "分解装备5件", 5, 0, [1001, 100]),
                 (405, "通关第二章", 2, 0, [1003, 20000]), (400, "角色等级达到30级", 30, 0, [1005, 2]),
                 (434, "挑战镇魔塔1次", 1, 0, [1007, 3]), (403, "第三技能升到10级", 10, 0, [1001, 200]),
                 (433, "挑战守卫万灵观1次", 1, 0, [1007, 2]), (405, "通关第三章", 3, 0, [1003, 40000]),
                 (404, "第四技能升到10级", 10, 0, [1001, 300]), (400, "角色等级达到50级", 50, 0, [1005, 3]),
                 (405, "通关第五章", 5, 0, [1003, 100000]), (400, "角色等级达到100级", 100, 0, [1005, 5]),
                 (405, "通关第九章", 9, 0, [1003, 500000])]
        for i, (finish, name, num, num2, reward) in enumerate(goals):
            q(401 + i, 4, name, finish, num, reward, num2)

    # ---- tuning rules ----------------------------------------------------------------------------------
    def coefs(self):
        C = self.t["coefList"]
        C.append(row(coefId="Role_Strength", param1=1, param2=300000, param4=100))
        C.append(row(coefId="Box_GoldenKey", param1=7200000, param2=14400000, param3=43200000, param5=[7200000]))
        m = self.main_ids
        rules = [("Function_Skill2", 0, 0, [11010]), ("Function_Skill3", 0, 0, [12010]),
                 ("Function_Skill4", 0, 0, [13010]), ("Function_Shop", m[(1, 4, 1)], 0, []),
                 ("Function_LoginGame", m[(1, 2, 1)], 0, []), ("Function_Forge", m[(1, 3, 1)], 0, []),
                 ("Function_Missions", m[(1, 3, 1)], 0, []), ("Function_Refine", m[(2, 1, 1)], 0, []),
                 ("Function_Clear", m[(2, 4, 1)], 0, []), ("Function_FuBen1", m[(1, 5, 1)], 0, []),
                 ("Function_FuBen2", m[(1, 7, 1)], 0, []), ("Function_FuBen3", m[(2, 3, 1)], 0, []),
                 ("Function_FuBen4", m[(2, 6, 1)], 0, []), ("Function_ShenFa", m[(1, 2, 1)], 0, []),
                 ("Function_Role", m[(1, 1, 1)], 0, []), ("Function_JiangHu", m[(1, 5, 1)], 0, [])]
        for cid, p1, p2, p5 in rules:
            C.append(row(coefId=cid, param1=p1, param2=p2, param5=p5))

    # ---- all -------------------------------------------------------------------------------------------
    def build(self):
        self.levels()
        self.buffs()
        self.schools()
        self.enemies()
        self.chests()
        self.items()
        self.drops()
        self.stories()
        self.main_line()
        self.dungeons()
        self.equip_up()
        self.tiaoxi()
        self.quests()
        self.coefs()
        return self.t

    def icon_names(self):
        names = {r["iconName"] for key in ("itemList", "wizardList") for r in self.t[key] if r.get("iconName")}
        # Sprites the code names by rule rather than through a row.
        names.update("tower_%d" % i for i in range(1, 11))
        names.update("skill_%d_%d" % (s["id"], slot) for s in self.d["schools"] for slot in range(4))
        # Story portraits, and "npc" for a speaker without one.
        names.update(r["resName"] for r in self.t["storyList"] if r.get("resName"))
        names.add("npc")
        return sorted(names)


def main():
    with open(DESIGN, encoding="utf-8") as f:
        design = json.load(f)
    b = Builder(design)
    tables = b.build()
    os.makedirs(os.path.dirname(OUT_CSV), exist_ok=True)
    os.makedirs(os.path.dirname(OUT_ICONS), exist_ok=True)
    with open(OUT_CSV, "w", encoding="utf-8") as f:
        f.write("{\n")
        keys = list(tables)
        for i, key in enumerate(keys):
            f.write('"%s": [\n' % key)
            rows = tables[key]
            for j, r in enumerate(rows):
                f.write(json.dumps(r, ensure_ascii=False, separators=(",", ":")))
                f.write(",\n" if j + 1 < len(rows) else "\n")
            f.write("]" + (",\n" if i + 1 < len(keys) else "\n"))
        f.write("}\n")
    icons = b.icon_names()
    with open(OUT_ICONS, "w", encoding="utf-8") as f:
        json.dump(icons, f, ensure_ascii=False, indent=1)
        f.write("\n")
    counts = ", ".join("%s %d" % (k, len(v)) for k, v in tables.items())
    print("wrote %s (%s)" % (os.path.relpath(OUT_CSV, ROOT), counts))
    print("wrote %s (%d icon names)" % (os.path.relpath(OUT_ICONS, ROOT), len(icons)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
