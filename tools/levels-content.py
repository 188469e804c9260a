#!/usr/bin/env python3
# Writes the chapters of levels 3 to 5 of Corvane (chunk assets), their ground and decoration
# materials and the three level records. Run it again after changing a chapter here: every file
# it writes is overwritten as a whole.
#
# Every chapter is 18 units long (z 0..18): a checkered ground between two low walls that carry
# the level's decorations, the trigger volumes shared by all chapters, and its waves. The hero
# enters at z 0; enemies stand in z 9..17.5 (lurkers wait at about z 4) and x within ±3.5, so
# they stay between the walls and inside their own chapter's volumes.
#
# Every path an enemy runs must end where the hero can still shoot it: a mover that came to rest
# beside or behind the hero would keep its chapter open for ever. The lurker's dash therefore
# ends ahead of the hero's border, and the walkers that march past the hero leave the chapter's
# shredder behind it and are removed.
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CM = "Chunks/Materials/"
EN = "Prefabs/Enemies/"

CHAPTER_LENGTH = 18.0


def write_text(path, comment, text):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        for line in comment.strip().splitlines():
            f.write("// " + line + "\n")
        f.write(text + "\n")


# ---------------------------------------------------------------------------------------------
# Materials


def material(name, color, rimColor="#FFFFFF", rim=0, emission=None, unlit=False, comment=None):
    m = {"$type": "Material", "name": name, "color": color}
    if not unlit:
        m["rimColor"] = rimColor
        m["rimRange"] = rim
    if emission is not None:
        m["emission"] = emission
    if unlit:
        m["unlit"] = True
    full = os.path.join(ROOT, CM + name + ".json")
    with open(full, "w") as f:
        if comment:
            f.write("// " + comment + "\n")
        f.write(json.dumps(m, indent=2) + "\n")


# Snow: bright, cool and calm, so the red and purple enemies pop off it.
material("Snow", "#DDEBF5", "#FFFFFF", comment="Level 3 ground: packed snow.")
material("SnowLight", "#F4FAFF", "#FFFFFF", comment="Level 3 checker tiles: fresh snow.")
material("SnowEdge", "#6FC3EA", "#E8FBFF", comment="Level 3 ground edge: a strip of blue ice.")
material("SnowBank", "#C4D9EA", "#FFFFFF", rim=1.2, comment="Level 3 walls: snow banks.")
material("Pine", "#1F7A5C", "#BFFFE0", rim=1.4, comment="Level 3 decorations: pine needles.")
material("PineTrunk", "#6B4530", "#FFD0A8", rim=1.0, comment="Level 3 decorations: pine bark.")
material("IceCrystal", "#8FE6FF", "#FFFFFF", rim=2, emission=[0.1, 0.3, 0.38],
         comment="Level 3 decorations: glowing ice shards.")
# Night over basalt: dark grey-blue stone lit by glowing lava seams.
material("Basalt", "#3A3C4C", "#8A8FB0", comment="Level 4 ground: basalt.")
material("BasaltLight", "#4B4E62", "#9AA0C0", comment="Level 4 checker tiles: worn basalt.")
material("LavaEdge", "#E8440E", emission=[0.45, 0.1, 0.02], unlit=True,
         comment="Level 4 ground edge: a seam of lava.")
material("Obsidian", "#1E1A26", "#FF6A3A", rim=0.6, comment="Level 4 walls and rocks: obsidian.")
material("Magma", "#FFB23A", emission=[1.0, 0.5, 0.1], unlit=True, comment="Level 4 decorations: magma pools.")
material("EmberCrystal", "#FF5A3A", "#FFD0A0", rim=2, emission=[0.5, 0.12, 0.05],
         comment="Level 4 decorations: ember crystals.")
# Meadow: saturated greens with bright flower dots.
material("Grass", "#6CCB4A", "#F0FFD0", comment="Level 5 ground: short grass.")
material("GrassLight", "#8BDB62", "#F0FFD0", comment="Level 5 checker tiles: sunlit grass.")
material("HedgeEdge", "#3F9E36", "#D8FFB8", comment="Level 5 ground edge: a trimmed border.")
material("Hedge", "#2F8A3A", "#C8FFB0", rim=1.2, comment="Level 5 walls: hedges.")
material("Leaves", "#37B24D", "#E0FFC0", rim=1.4, comment="Level 5 decorations: tree crowns.")
material("Bark", "#8A5A34", "#FFD8A8", rim=1.0, comment="Level 5 decorations: tree bark.")
material("PetalPink", "#FF5FA2", "#FFE0F0", rim=1.2, comment="Level 5 decorations: pink flowers.")
material("PetalYellow", "#FFD23F", "#FFF8D0", rim=1.2, comment="Level 5 decorations: yellow flowers.")
material("MushroomCap", "#E8413C", "#FFE0D0", rim=1.2, comment="Level 5 decorations: toadstool caps.")
material("MushroomStem", "#FFF1DC", "#FFFFFF", rim=1.0, comment="Level 5 decorations: toadstool stems.")


# ---------------------------------------------------------------------------------------------
# Nodes


def renderer(mesh, mat, shadows=True):
    fields = {"mesh": mesh, "material": mat}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshView", "fields": fields}


def shape(name, prim, mat, pos, rot=None, shadows=True, **size):
    node = {"name": name, "position": [round(v, 3) for v in pos]}
    if rot is not None:
        node["rotation"] = rot
    mesh = {"type": prim}
    mesh.update(size)
    node["components"] = [renderer(mesh, mat, shadows)]
    return node


def group(name, pos, rot, children):
    node = {"name": name, "position": [round(v, 3) for v in pos]}
    if rot is not None:
        node["rotation"] = rot
    node["children"] = children
    return node


class Theme:
    def __init__(self, ground, tile, edge, wall, wallHeight, props):
        self.ground, self.tile, self.edge, self.wall = ground, tile, edge, wall
        self.wallHeight = wallHeight
        self.props = props  # (rng, name, x, y, z) -> node


def pine(rng, name, x, y, z):
    h = rng.uniform(1.1, 1.7)
    parts = [shape("Trunk", "Cylinder", CM + "PineTrunk", [0, 0.2, 0], radius=0.12, height=0.4)]
    # Three tiers of turned boxes read as a low-poly pine from the follow camera.
    for i in range(3):
        w = 0.95 - i * 0.25
        parts.append(shape("Tier%d" % i, "Box", CM + "Pine", [0, 0.4 + i * h * 0.3, 0], rot=[0, 45 * i, 0],
                           size=[w, h * 0.32, w]))
    parts.append(shape("Cap", "Box", CM + "SnowLight", [0, 0.4 + 2 * h * 0.3 + h * 0.17, 0], rot=[0, 90, 0],
                       size=[0.3, 0.06, 0.3]))
    return group(name, [x, y, z], [0, rng.randrange(0, 360, 15), 0], parts)


def ice(rng, name, x, y, z):
    h = rng.uniform(0.6, 1.3)
    return shape(name, "Box", CM + "IceCrystal", [x, y + h / 2 - 0.05, z],
                 rot=[rng.randint(-14, 14), rng.randrange(0, 90, 5), rng.randint(-14, 14)], size=[0.3, round(h, 2), 0.3])


def snowball(rng, name, x, y, z):
    r = rng.uniform(0.25, 0.45)
    return shape(name, "Sphere", CM + "SnowLight", [x, y + r * 0.7, z], radius=round(r, 2))


def ember(rng, name, x, y, z):
    h = rng.uniform(0.7, 1.4)
    return shape(name, "Box", CM + "EmberCrystal", [x, y + h / 2 - 0.05, z],
                 rot=[rng.randint(-16, 16), rng.randrange(0, 90, 5), rng.randint(-16, 16)], size=[0.34, round(h, 2), 0.34])


def rock(rng, name, x, y, z):
    s = rng.uniform(0.6, 1.0)
    return shape(name, "Box", CM + "Obsidian", [x, y + s * 0.3, z], rot=[rng.randint(-10, 10), rng.randrange(0, 90, 5), 0],
                 size=[round(s, 2), round(s * 0.7, 2), round(s * 0.9, 2)])


def magma(rng, name, x, y, z):
    r = rng.uniform(0.4, 0.7)
    return group(name, [x, y, z], None, [
        shape("Rim", "Cylinder", CM + "Obsidian", [0, 0.04, 0], radius=round(r + 0.15, 2), height=0.08),
        shape("Pool", "Cylinder", CM + "Magma", [0, 0.09, 0], shadows=False, radius=round(r, 2), height=0.04)])


def tree(rng, name, x, y, z):
    h = rng.uniform(0.7, 1.1)
    r = rng.uniform(0.5, 0.7)
    return group(name, [x, y, z], [0, rng.randrange(0, 360, 15), 0], [
        shape("Trunk", "Cylinder", CM + "Bark", [0, h / 2, 0], radius=0.13, height=round(h, 2)),
        shape("Crown", "Sphere", CM + "Leaves", [0, h + r * 0.7, 0], radius=round(r, 2)),
        shape("Tuft", "Sphere", CM + "Leaves", [r * 0.5, h + r * 0.3, 0.1], radius=round(r * 0.6, 2))])


def flowers(rng, name, x, y, z):
    kids = []
    for i in range(3):
        petal = CM + ("PetalPink" if rng.random() < 0.5 else "PetalYellow")
        dx, dz = rng.uniform(-0.35, 0.35), rng.uniform(-0.35, 0.35)
        kids.append(shape("Stem%d" % i, "Cylinder", CM + "Leaves", [dx, 0.12, dz], radius=0.03, height=0.24))
        kids.append(shape("Bloom%d" % i, "Sphere", petal, [dx, 0.28, dz], radius=0.1))
    return group(name, [x, y, z], None, kids)


def mushroom(rng, name, x, y, z):
    h = rng.uniform(0.25, 0.45)
    return group(name, [x, y, z], None, [
        shape("Stem", "Cylinder", CM + "MushroomStem", [0, h / 2, 0], radius=0.09, height=round(h, 2)),
        shape("Cap", "Sphere", CM + "MushroomCap", [0, h, 0], radius=0.24)])


SNOW = Theme("Snow", "SnowLight", "SnowEdge", "SnowBank", 1.0, [pine, pine, ice, snowball])
VOLCANIC = Theme("Basalt", "BasaltLight", "LavaEdge", "Obsidian", 1.4, [ember, rock, magma, ember])
MEADOW = Theme("Grass", "GrassLight", "HedgeEdge", "Hedge", 0.7, [tree, flowers, tree, mushroom])


def ground_strip(prefix, theme, z, length, planeScaleZ, y):
    # The ground plane, the edge strips just inside the walls and the walls themselves.
    wallW = 5.6
    return [
        {"name": prefix or "Ground", "position": [0, y, z], "scale": [2.0, 1, planeScaleZ],
         "components": [renderer("Plane", CM + theme.ground, shadows=False)]},
        shape(prefix + "EdgeL", "Box", CM + theme.edge, [-4.6, 0.03, z], shadows=False, size=[0.6, 0.06, length]),
        shape(prefix + "WallL", "Box", CM + theme.wall, [-4.9 - wallW / 2, theme.wallHeight / 2, z],
              size=[wallW, theme.wallHeight, length]),
        shape(prefix + "EdgeR", "Box", CM + theme.edge, [4.6, 0.03, z], shadows=False, size=[0.6, 0.06, length]),
        shape(prefix + "WallR", "Box", CM + theme.wall, [4.9 + wallW / 2, theme.wallHeight / 2, z],
              size=[wallW, theme.wallHeight, length]),
    ]


def scenery(theme, seed, apron):
    rng = random.Random(seed)
    nodes = ground_strip("", theme, CHAPTER_LENGTH / 2, CHAPTER_LENGTH, CHAPTER_LENGTH / 10, 0)
    nodes[0]["name"] = "Ground"
    for row in range(6):
        for col in range(3):
            if (row + col) % 2 == 1:
                nodes.append(shape("Tile%d%d" % (row, col), "Box", CM + theme.tile, [(col - 1) * 3, 0.005, 1.5 + row * 3],
                                   shadows=False, size=[3, 0.01, 3]))
    nodes.append(shape("StartLine", "Box", CM + "Marker", [0, 0.02, 0.35], shadows=False, size=[12, 0.02, 0.3]))
    if apron:
        # The first chapter of a level also covers the ground behind the hero's start.
        strip = ground_strip("Apron", theme, -6, 12, 1.2, -0.01)
        strip[0]["name"] = "Apron"
        nodes += strip
    decos = []
    zs = [z + rng.uniform(-0.8, 0.8) for z in [1.0, 4.0, 7.0, 10.0, 13.0, 16.5]]
    if apron:
        zs = [-10.0, -6.5, -3.0] + zs
    for z in zs:
        for side in (-1, 1):
            if rng.random() < 0.25:
                continue
            x = side * rng.uniform(5.5, 7.2)
            prop = rng.choice(theme.props)
            decos.append(prop(rng, "Deco%d" % len(decos), x, theme.wallHeight, round(z, 2)))
    nodes.append({"name": "Decorations", "children": decos})
    return {"name": "Scenery", "children": nodes}


def volume(name, center, size, component):
    return {"name": name, "layer": "TriggerVolume",
            "components": [{"type": "BoxShape", "fields": {"isTrigger": True, "center": center, "size": size}},
                           component]}


# The same volumes in every chapter: enemies wake as the play area arrives, stand down and are
# removed as it leaves, and stray bullets die a little beyond the chapter. All stay within the
# chapter's own z span, give or take the slack the stream leaves between chapters.
VOLUMES = {"name": "Volumes", "children": [
    volume("EnemyActivator", [0, 1.5, 9], [14, 5, 18], {"type": "EnemyActivator"}),
    volume("EnemyDeactivator", [0, 2.5, 9], [16, 7, 18], {"type": "EnemyDeactivator", "fields": {"collider": "."}}),
    volume("EnemyShredder", [0, 3, 8], [20, 10, 16], {"type": "EnemyShredder"}),
    volume("BulletsDestructor", [0, 4, 7], [18, 12, 22], {"type": "BulletsDestructor"}),
]}


def wave_entry(index, timeout=None, left=None):
    entry = {"itemName": "Wave %d" % index, "wave": "Waves/Wave%d" % index}
    if left is not None:
        entry["isByLeftSpawnCount"] = True
        entry["leftSpawnCount"] = left
    if timeout is not None:
        entry["isByTimeout"] = True
        entry["timeout"] = timeout
    return entry


def chapter(level, number, comment, theme, waves, towers=()):
    # waves: list of (enemies, timeout, leftSpawnCount); enemies: list of (kind, x, z[, name]).
    name = "Level%d_Chapter%d" % (level, number)
    entries, nodes = [], []
    for i, (enemies, timeout, left) in enumerate(waves, start=1):
        entries.append(wave_entry(i, timeout, left))
        counts, children = {}, []
        for e in enemies:
            kind, x, z = e[0], e[1], e[2]
            # A marksman is a slim target: at the far end of the chapter, out of the hero's easy reach,
            # a wounded one can hold a chapter open for a long time.
            assert not (kind.startswith("Sniper") and z > 15), (name, e)
            # The opening wave of a level fires while the hero is still walking in, before the
            # player can move: no veteran gunner there, or the first volley is a free hit.
            assert not (number == 1 and i == 1 and kind.endswith("Veteran") and kind != "GruntVeteran"), (name, e)
            assert abs(x) <= 3.5 and (3.5 <= z <= 17.5), (name, e)
            counts[kind] = counts.get(kind, 0) + 1
            total = sum(1 for o in enemies if o[0] == kind)
            enemyName = e[3] if len(e) > 3 else (kind + str(counts[kind]) if total > 1 else kind)
            children.append({"template": EN + kind, "name": enemyName, "position": [x, 0, z]})
        nodes.append({"name": "Wave%d" % i, "components": [{"type": "Wave"}], "children": children})
    for t in towers:
        wave, node = t.split("/")
        assert any(c["name"] == node for c in nodes[int(wave[4:]) - 1]["children"]), (name, t)
    data = {"$type": "ChunkAssetData", "chunk": {
        "name": name,
        "components": [{"type": "Chapter", "fields": {
            "wavesData": entries,
            "enemyTowers": ["Waves/" + t for t in towers],
            "activeGameZone": "Prefabs/PlayArea",
            "characterSpaceLenght": 4,
            "wavesRoot": "Waves",
            "chapterEnemiesRoot": "OwnEnemies",
            "levels": "Configs/LevelsConfig",
            "planeTransform": "Scenery/Ground"}}],
        "children": [scenery(theme, level * 100 + number, number == 1), VOLUMES,
                     {"name": "Waves", "children": nodes}, {"name": "OwnEnemies"}]}}
    write_text("Chunks/" + name, comment, json.dumps(data, indent=1))
    return name


def level(number, comment, chapters, cp):
    last = chapters[-1]
    data = {"$type": "ChunksConfig", "chunkType": "Chapter",
            "chunks": [{"id": last, "range": {"min": len(chapters)}}],
            "order": [{"id": c, "order": i} for i, c in enumerate(chapters)],
            "chunkCP": cp}
    lines = ["{",
             '  "$type": "ChunksConfig",',
             '  "chunkType": "Chapter",',
             '  "chunks": [' + json.dumps(data["chunks"][0]) + '],',
             '  "order": [',
             ",\n".join('    ' + json.dumps(o) for o in data["order"]),
             '  ],',
             '  "chunkCP": %d' % cp,
             "}"]
    write_text("Configs/Levels/Level%d" % number, comment, "\n".join(lines))


# ---------------------------------------------------------------------------------------------
# Level 3: a snowy pass, where the game stops being gentle. New here: plain walkers, an armoured
# brute whose plates fly apart, three gunners (twin barrels, a four-way cross, a sweeping ring),
# and the first gold-crowned veterans: tougher, quicker and harder-hitting than the plain kinds.
# Waves overlap on timers, so the next one walks in while the last is still shooting.
L3 = [
    chapter(3, 1, "Level 3, chapter 1: a snowy pass. Horned walkers march in under a twin gunner's\n"
                  "cover; six seconds on (or once they are down) a sentry, a veteran spread gunner, a mortar and\n"
                  "two more walkers, and when only one of those is left, two bombs.",
            SNOW, [
                ([("TwinShooter", 0, 12.5), ("Grunt", -2.5, 14), ("Grunt", 2.5, 15), ("Grunt", 0, 16.5)], 6, 0),
                ([("Patroller", 0, 13), ("TripleShooterVeteran", 2, 11.5), ("Mortar", -2, 14.5), ("Grunt", -2, 16.5),
                  ("Grunt", 2, 17)], None, 1),
                ([("Kamikaze", -2, 14.5), ("Kamikaze", 2, 15.2)], None, None)]),
    chapter(3, 2, "Level 3, chapter 2: an armoured brute trudges in beside two cross-firing sentries (one a\n"
                  "veteran) and a skirmisher; eight seconds on (or once the sentries and the skirmisher are\n"
                  "down) a second brute, a marksman, a warlock and two bombs.",
            SNOW, [
                ([("Brute", 0, 14), ("CrossShooterVeteran", -2, 11), ("CrossShooter", 2.2, 12), ("Runner", 1.5, 15.5)], 8, 0),
                ([("Brute", 1.5, 15), ("Sniper", -1.5, 15), ("Warlock", 0, 16.8), ("Kamikaze", -2, 14.5),
                  ("Kamikaze", 2.5, 15.2)], None, None)]),
    chapter(3, 3, "Level 3, chapter 3: a tower stands at the far end with a veteran ring sweeper, a marksman and a\n"
                  "skirmisher; when one of the three is left, a mortar, two walkers and a veteran walker.",
            SNOW, [
                ([("Tower", 0, 14.5), ("SweeperVeteran", 2, 11), ("Sniper", -1.5, 15), ("Runner", -1, 16.5)], None, 1),
                ([("Mortar", -1.5, 12), ("Grunt", -2, 16.5), ("GruntVeteran", 0.5, 17), ("Grunt", 2, 17)], None, None)],
            towers=["Wave1/Tower"]),
    chapter(3, 4, "Level 3, chapter 4: a nest hatches imps behind a veteran twin gunner, a veteran marksman\n"
                  "and a skirmisher; ten seconds on a veteran warlock starts calling strikes while two bombs\n"
                  "run in. The nest must come down. The stream also keeps this chapter in reserve past the\n"
                  "level's end.",
            SNOW, [
                ([("Nest", 0, 15), ("TwinShooterVeteran", -2, 11.5), ("SniperVeteran", 2, 14.5), ("Runner", 1.5, 15)], 10, 0),
                ([("WarlockVeteran", 1.5, 14.5), ("Kamikaze", -2.5, 14.5), ("Kamikaze", 2.5, 15.2)], None, None)],
            towers=["Wave1/Nest"]),
]
level(3, "Level 3: a snowy pass — straight walkers, an armoured brute, twin, cross and sweeping\n"
         "gunners, a tower, a nest and the first gold-crowned veterans over four chapters. Recommended:\n"
         "the starting pair of crossbows.", L3, 540)

# Level 4: basalt and lava at night. Veterans lead every chapter, mortars and warlocks pair up so
# that strikes land while orbs are in the air, and the gunners stand closer.
L4 = [
    chapter(4, 1, "Level 4, chapter 1: basalt and lava at night. Four walkers rush a sweeper's field beside\n"
                  "a twin gunner; after six seconds veteran twin and spread gunners, a veteran marksman, a\n"
                  "veteran walker and two bombs.",
            VOLCANIC, [
                ([("Sweeper", 0, 12), ("TwinShooter", 2.5, 11), ("Grunt", -2.5, 14), ("Grunt", 2.5, 14.5),
                  ("Grunt", -1, 16.5), ("Grunt", 1.5, 17)], 6, 0),
                ([("TwinShooterVeteran", 1, 11.5), ("TripleShooterVeteran", -1.5, 12.5), ("SniperVeteran", -2.5, 14.5),
                  ("GruntVeteran", 0.5, 16),
                  ("Kamikaze", 2, 16.5), ("Kamikaze", -2.5, 17.2)], None, None)]),
    chapter(4, 2, "Level 4, chapter 2: a tower flanked by two veteran cross-firing sentries, a veteran\n"
                  "marksman behind it; once one of those is down two mortars shell the ground beside a\n"
                  "skirmisher and a veteran warlock, and six seconds later two bombs.",
            VOLCANIC, [
                ([("Tower", 0, 14.5), ("CrossShooterVeteran", -2.2, 11), ("CrossShooterVeteran", 2.2, 11.5),
                  ("SniperVeteran", 1.5, 15)], None, 1),
                ([("Mortar", -2, 12.5), ("Mortar", 2, 13), ("Runner", 0, 16), ("WarlockVeteran", 1, 15.5)], 6, 0),
                ([("Kamikaze", -2.5, 14), ("Kamikaze", 2.5, 14)], None, None)],
            towers=["Wave1/Tower"]),
    chapter(4, 3, "Level 4, chapter 3: a nest behind two veteran twin gunners and a mortar; when only\n"
                  "one of the three is left, three walkers, a veteran warlock and a veteran marksman. The nest\n"
                  "must come down.",
            VOLCANIC, [
                ([("Nest", 0, 15.5), ("TwinShooterVeteran", -2, 11.5), ("TwinShooterVeteran", 2, 12),
                  ("Mortar", 0, 13)], None, 1),
                ([("WarlockVeteran", -1.5, 15), ("SniperVeteran", 2, 14), ("Grunt", -2.5, 16.5), ("Grunt", 0.5, 17),
                  ("Grunt", 2.5, 16.5)], None, None)],
            towers=["Wave1/Nest"]),
    chapter(4, 4, "Level 4, chapter 4: a tower, a veteran sweeper, a veteran marksman and a veteran warlock;\n"
                  "then two veteran brutes under a veteran mortar, and at last three bombs. The stream also\n"
                  "keeps this chapter in reserve past the level's end.",
            VOLCANIC, [
                ([("Tower", 0, 15), ("SweeperVeteran", -2, 11.5), ("SniperVeteran", 2, 14), ("WarlockVeteran", -1, 16.5)],
                 None, 1),
                ([("BruteVeteran", -1.5, 14.5), ("BruteVeteran", 1.5, 15.5), ("MortarVeteran", 0, 12.5)], 8, None),
                ([("Kamikaze", -2.5, 14), ("Kamikaze", 0, 14.8), ("Kamikaze", 2.5, 14)], None, None)],
            towers=["Wave1/Tower"]),
]
level(4, "Level 4: basalt and lava at night — veterans in every chapter, paired mortars and\n"
         "warlocks, two towers and a nest over four chapters. Recommended: a claimed crossbow beside\n"
         "one of the starting pair.", L4, 640)

# Level 5: a bright meadow for the last stand: every kind of enemy, most of them veterans, in
# numbers, with the strikes and shells never far apart.
L5 = [
    chapter(5, 1, "Level 5, chapter 1: a bright meadow. Four veteran walkers and two sentries; seven seconds\n"
                  "on a veteran twin gunner, a spread gunner, a warlock, two more veteran walkers and two bombs.",
            MEADOW, [
                ([("GruntVeteran", -2.5, 13), ("GruntVeteran", 2.5, 13.5), ("GruntVeteran", -1, 16),
                  ("GruntVeteran", 1, 16.5), ("Patroller", -1.5, 11.5), ("Patroller", 1.5, 14.5)], 7, None),
                ([("TwinShooterVeteran", -2, 12.5), ("TripleShooter", 2, 13), ("Warlock", 0, 16),
                  ("GruntVeteran", -2.5, 15.5), ("GruntVeteran", 2.5, 16),
                  ("Kamikaze", -1, 16.8), ("Kamikaze", 1, 17.3)], None, None)]),
    chapter(5, 2, "Level 5, chapter 2: a tower behind a veteran sweeper, a veteran cross-firing sentry and a\n"
                  "veteran twin gunner; once one of those is down, two veteran mortars, a veteran warlock, a\n"
                  "veteran ring shooter and a veteran marksman.",
            MEADOW, [
                ([("Tower", 0, 15), ("SweeperVeteran", 2, 11.5), ("CrossShooterVeteran", -2, 12),
                  ("TwinShooterVeteran", 0, 12.5)], None, 1),
                ([("MortarVeteran", -2, 13), ("MortarVeteran", 2, 13.5), ("WarlockVeteran", 0, 16.5),
                  ("RoundShooterVeteran", -1, 11.5), ("SniperVeteran", 1.5, 14.5)], None, None)],
            towers=["Wave1/Tower"]),
    chapter(5, 3, "Level 5, chapter 3: two nests, a veteran ring shooter, a veteran mortar and a veteran\n"
                  "marksman; eight seconds on two veteran warlocks and three bombs. Both nests must come down.",
            MEADOW, [
                ([("Nest", -2, 15.5), ("Nest", 2, 15.5), ("RoundShooterVeteran", 0, 12), ("MortarVeteran", 0, 14.5),
                  ("SniperVeteran", 0, 13)], 8, None),
                ([("WarlockVeteran", -1.5, 14), ("WarlockVeteran", 1.5, 14.5), ("Kamikaze", -2.5, 16.8),
                  ("Kamikaze", 0, 17.3), ("Kamikaze", 2.5, 16.8)], None, None)],
            towers=["Wave1/Nest1", "Wave1/Nest2"]),
    chapter(5, 4, "Level 5, chapter 4: the last stand — a veteran sweeper, two veteran cross-firing sentries,\n"
                  "two veteran brutes and a veteran marksman; then a veteran warlock, a veteran mortar, two\n"
                  "skirmishers and three bombs. The stream also keeps this chapter in reserve past the level's\n"
                  "end.",
            MEADOW, [
                ([("SweeperVeteran", 0, 11.5), ("CrossShooterVeteran", -2.2, 13), ("CrossShooterVeteran", 2.2, 13.5),
                  ("BruteVeteran", -1, 15.5), ("BruteVeteran", 1.5, 16.5), ("SniperVeteran", -1.5, 14.5)], None, 1),
                ([("WarlockVeteran", 0, 16), ("MortarVeteran", -2, 13), ("Runner", -1, 15.5), ("Runner", 1.5, 16),
                  ("Kamikaze", -2.5, 15), ("Kamikaze", 0.5, 15.3), ("Kamikaze", 2.5, 15)], None, None)]),
]
level(5, "Level 5: a bright meadow for the last stand — every kind of enemy, most of them gold-crowned\n"
         "veterans, over four chapters. Recommended: the strongest pair a player has claimed by then.", L5, 720)
print("done")
