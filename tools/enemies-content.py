#!/usr/bin/env python3
# Writes the enemy, enemy-bullet and effect content of Corvane (JSON templates and materials).
import copy
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def inline(value):
    return json.dumps(value, separators=(", ", ": "))


def flat(value):
    # Lists of numbers and short lists of such lists (vectors, curve keys) stay on one line.
    if isinstance(value, list):
        return all(not isinstance(v, (dict, list)) or (isinstance(v, list) and flat(v)) for v in value)
    return False


def pretty(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + "  " + json.dumps(k) + ": " + pretty(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if flat(value) and len(inline(value)) <= 100:
            return inline(value)
        items = [pad + "  " + pretty(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def write(path, comment, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = pretty(data)
    with open(full, "w") as f:
        for line in comment.strip().splitlines():
            f.write("// " + line + "\n")
        f.write(text + "\n")


# ---------------------------------------------------------------------------------------------
# Materials
EM = "Prefabs/Enemies/Materials/"
BM = "Prefabs/Bullets/EnemyMaterials/"


def material(path, name, color, rim=1.4, rimColor="#FFD9B0", emission=None, unlit=False, blend=None):
    m = {"$type": "Material", "name": name, "color": color}
    if not unlit:
        m["rimColor"] = rimColor
        m["rimRange"] = rim
    if emission is not None:
        m["emission"] = emission
    if unlit:
        m["unlit"] = True
    if blend:
        m["blendMode"] = blend
    write(path + name, "Enemy palette: " + name + ".", m)


# Hit bodies keep no rim of their own: the hit flash animates it from its peak down to 0.
material(EM, "RedBody", "#E23B3B", rim=0, rimColor="#FFE2C8")
material(EM, "OrangeBody", "#FF7A1F", rim=0, rimColor="#FFF0C0")
material(EM, "PurpleBody", "#8B3FD9", rim=0, rimColor="#F2D2FF")
material(EM, "MagentaBody", "#D8349E", rim=0, rimColor="#FFD0F0")
material(EM, "YellowBody", "#FFC21A", rim=0, rimColor="#FFF6D0")
material(EM, "DarkRed", "#7A1426", rim=1.2, rimColor="#FF8A7A")
material(EM, "DarkPurple", "#3E1868", rim=1.2, rimColor="#C98CFF")
material(EM, "Charcoal", "#2A1A2E", rim=1.0, rimColor="#FF9C6B")
material(EM, "Horn", "#FFE7C2", rim=1.0, rimColor="#FFFFFF")
material(EM, "Eye", "#FFF4A8", emission=[0.9, 0.8, 0.3], unlit=True)
material(EM, "EyePurple", "#F6B4FF", emission=[0.8, 0.5, 0.9], unlit=True)
material(EM, "Shadow", "#10061A66", unlit=True, blend="Transparent")
material(EM, "Fuse", "#FFEE66", emission=[1.0, 0.7, 0.1], unlit=True)
material(EM, "Crate", "#C8641E", rim=1.2, rimColor="#FFD090")
material(EM, "Metal", "#5B4A66", rim=1.6, rimColor="#FFC59A")
material(EM, "Gold", "#FFC93A", rim=1.6, rimColor="#FFF6C8", emission=[0.25, 0.18, 0.02])
material(BM, "EnemyOrbCore", "#FFE0A0", emission=[1.0, 0.55, 0.15], unlit=True)
# The glows blend over the ground rather than adding to it, so they keep their colour on snow.
material(BM, "EnemyOrbGlow", "#FF5A1AB8", unlit=True, blend="Transparent")
material(BM, "EnemyOrbPurpleCore", "#F8D0FF", emission=[0.8, 0.3, 1.0], unlit=True)
material(BM, "EnemyOrbPurpleGlow", "#B340FFB8", unlit=True, blend="Transparent")
material(BM, "EnemyShell", "#3A1C3F", rim=1.8, rimColor="#FF7A3A")
material("Prefabs/Effects/Materials/", "Spark", "#FFB347CC", unlit=True, blend="Additive")
material("Prefabs/Effects/Materials/", "Smoke", "#5A2A4ACC", unlit=True, blend="Transparent")
material("Prefabs/Effects/Materials/", "Magic", "#C25BFFCC", unlit=True, blend="Additive")
material("Prefabs/Effects/Materials/", "DeathRing", "#FF8A3DDD", unlit=True, blend="Transparent")
material("Prefabs/Effects/Materials/", "StrikeCircle", "#FF2E55AA", unlit=True, blend="Transparent")
material("Prefabs/Effects/Materials/", "StrikeCore", "#E8B0FF", emission=[0.7, 0.3, 1.0], unlit=True)


def mesh(name, prim, mat, pos=None, rot=None, scale=None, shadows=True, children=None, **args):
    shape = {"type": prim}
    shape.update(args)
    node = {"name": name}
    if pos is not None:
        node["position"] = pos
    if rot is not None:
        node["rotation"] = rot
    if scale is not None:
        node["scale"] = scale
    fields = {"mesh": shape, "material": mat}
    if not shadows:
        fields["castShadows"] = False
    node["components"] = [{"type": "MeshView", "fields": fields}]
    if children:
        node["children"] = children
    return node


def particles(main, emission, shape, color, size, mat):
    return {
        "type": "ParticleEmitter",
        "fields": {
            "main": main,
            "emission": emission,
            "shape": shape,
            "colorByAge": {"enabled": True, "color": color},
            "sizeByAge": {"enabled": True, "size": size},
            "renderer": {"renderMode": "Billboard", "material": mat},
        },
    }


def burst(duration, lifetime, speed, size, color, count, radius, mat, colors, sizes, gravity=0.0, play=False):
    main = {
        "duration": duration,
        "looping": False,
        "lifespan": lifetime,
        "launchSpeed": speed,
        "launchSize": size,
        "launchColor": color,
        "gravityScale": gravity,
        "maxParticles": count + 8,
        "simulateIn": "World",
        "playOnCreate": play,
    }
    return particles(main, {"ratePerSecond": 0, "bursts": [{"time": 0, "count": count}]},
                     {"shapeType": "Sphere", "radius": radius}, colors, sizes, mat)


FX = "Prefabs/Effects/Materials/"

# ---------------------------------------------------------------------------------------------
# Effects
write("Prefabs/Effects/EnemySpawn",
      "A spawning enemy's entrance: a purple swirl of sparks rising from the ground while its\n"
      "model is still hidden. Played by the enemy; sits at the enemy's feet.",
      {"$type": "Template", "name": "EnemySpawn",
       "components": [burst(0.8, [0.5, 0.8], [1.0, 2.2], [0.18, 0.32], "#C25BFF", 28, 0.5, FX + "Magic",
                            [[0, "#F0C8FF"], [0.5, "#B040FF"], [1, "#6020A000"]], [[0, 0.4], [0.3, 1], [1, 0]],
                            gravity=-0.4)]})

write("Prefabs/Effects/EnemyDeath",
      "The flat shock ring an enemy leaves when it dies. It rests at scale 0; the enemy's \"Die\"\n"
      "animation grows and fades it.",
      {"$type": "Template", "name": "EnemyDeath", "scale": 0,
       "components": [{"type": "MeshView", "fields": {"mesh": {"type": "Cylinder", "radius": 1, "height": 0.02},
                                                             "material": FX + "DeathRing", "castShadows": False}}]})

write("Prefabs/Effects/EnemyBulletHit",
      "Where an enemy orb lands: a short burst of orange sparks.",
      {"$type": "Template", "name": "EnemyBulletHit",
       "components": [burst(0.4, [0.15, 0.35], [1.5, 3.5], [0.08, 0.16], "#FFB347", 14, 0.1, FX + "Spark",
                            [[0, "#FFE08A"], [1, "#FF4A1A00"]], [[0, 1], [1, 0.2]])]})

write("Prefabs/Effects/Explosion",
      "A detonator's blast: a ball of fire and sparks and a puff of dark smoke. The detonator moves\n"
      "it under the bullets root and plays it.",
      {"$type": "Template", "name": "Explosion",
       "components": [burst(0.9, [0.3, 0.6], [3, 6], [0.25, 0.5], "#FFB347", 40, 0.3, FX + "Spark",
                            [[0, "#FFF2B0"], [0.3, "#FF7A1F"], [1, "#C0202000"]], [[0, 0.6], [0.2, 1.2], [1, 0.3]])],
       "children": [{"name": "Smoke",
                     "components": [burst(1.2, [0.6, 1.0], [0.6, 1.4], [0.5, 0.9], "#5A2A4A", 14, 0.4, FX + "Smoke",
                                          [[0, "#6A3050CC"], [1, "#2A102000"]], [[0, 0.5], [1, 1.4]],
                                          gravity=-0.15)]}]})

write("Prefabs/Effects/StrikeCircle",
      "The warning circle under a delayed strike: a flat red-pink disc of radius 1 that the strike\n"
      "scales to its blast radius and fades out late in its countdown.",
      {"$type": "Template", "name": "StrikeCircle",
       "components": [{"type": "MeshView", "fields": {"mesh": {"type": "Cylinder", "radius": 1, "height": 0.02},
                                                             "material": FX + "StrikeCircle", "castShadows": False}}]})

write("Prefabs/Effects/StrikeBomb",
      "The falling bomb of a delayed strike: a dark purple orb with a glowing core.",
      {"$type": "Template", "name": "StrikeBomb",
       "components": [{"type": "MeshView", "fields": {"mesh": {"type": "Sphere", "radius": 0.32},
                                                             "material": BM + "EnemyShell"}}],
       "children": [mesh("Core", "Sphere", FX + "StrikeCore", scale=1.05, shadows=False, radius=0.2),
                    {"name": "Trail",
                     "components": [particles({"duration": 1, "looping": True, "lifespan": [0.2, 0.35],
                                               "launchSpeed": 0, "launchSize": [0.12, 0.2], "launchColor": "#C25BFF",
                                               "maxParticles": 40, "simulateIn": "World", "playOnCreate": True},
                                              {"ratePerSecond": 40}, {"shapeType": "Sphere", "radius": 0.15},
                                              [[0, "#E8B0FF"], [1, "#6020A000"]], [[0, 1], [1, 0]], FX + "Magic")]}]})

write("Prefabs/Effects/StrikeHit",
      "A delayed strike landing: a ring of purple sparks and smoke thrown outwards.",
      {"$type": "Template", "name": "StrikeHit",
       "components": [burst(0.6, [0.3, 0.5], [2.5, 4.5], [0.2, 0.35], "#C25BFF", 34, 0.4, FX + "Magic",
                            [[0, "#FFE0FF"], [0.4, "#B040FF"], [1, "#40108000"]], [[0, 1], [1, 0.2]])]})

write("Prefabs/Effects/MortarShell",
      "The shell a mortar lobs: a dark ball with a glowing orange band.",
      {"$type": "Template", "name": "MortarShell",
       "components": [{"type": "MeshView", "fields": {"mesh": {"type": "Sphere", "radius": 0.25},
                                                             "material": BM + "EnemyShell"}}],
       "children": [mesh("Band", "Cylinder", BM + "EnemyOrbCore", shadows=False, radius=0.26, height=0.08)]})

write("Prefabs/Enemies/Configs/MortarShell",
      "The arc and landing circle of the mortar's shells.",
      {"$type": "BallisticBulletConfig", "h": 3.5, "gravity": -12, "simulationCoefficient": 1.0,
       "bulletScale": [1, 1, 1], "bombPrefab": "Prefabs/Effects/MortarShell", "maximumRadiusCircle": 2.4,
       "selectRoundDamagePrefab": "Prefabs/Effects/StrikeCircle", "durationScaling": 0.6,
       "durationFadingTransparent": 0.3, "percentOnStartTransparent": 0.7})

# ---------------------------------------------------------------------------------------------
# Enemy bullets


def orb(name, comment, core, glow, trailColor, radius):
    write("Prefabs/Bullets/" + name, comment,
          {"$type": "Template", "name": name,
           "components": [{"type": "BulletViewComponent", "fields": {"trailParticle": "Trail", "hitParticle": "Hit"}},
                          {"type": "SphereShape", "fields": {"isTrigger": True, "radius": radius}}],
           "children": [mesh("Core", "Sphere", BM + core, shadows=False, radius=radius * 0.8),
                        mesh("Glow", "Sphere", BM + glow, shadows=False, radius=radius * 1.35),
                        {"name": "Trail",
                         "components": [particles({"duration": 1, "looping": True, "lifespan": [0.15, 0.3],
                                                   "launchSpeed": 0, "launchSize": [radius * 0.9, radius * 1.4],
                                                   "launchColor": trailColor, "maxParticles": 50,
                                                   "simulateIn": "World", "playOnCreate": True},
                                                  {"ratePerSecond": 45}, {"shapeType": "Sphere", "radius": radius * 0.3},
                                                  [[0, trailColor], [1, trailColor + "00"]], [[0, 1], [1, 0]],
                                                  BM + glow)]},
                        {"template": "Prefabs/Effects/EnemyBulletHit", "name": "Hit", "active": False}]})


orb("EnemyOrb", "The common enemy shot: a glowing orange orb with a short fiery streak.",
    "EnemyOrbCore", "EnemyOrbGlow", "#FF7A2A", 0.18)
orb("EnemyOrbPurple", "The sniper's aimed shot: a smaller, brighter violet orb.",
    "EnemyOrbPurpleCore", "EnemyOrbPurpleGlow", "#C25BFF", 0.14)

write("Prefabs/Bullets/EnemyShellView",
      "The view of a mortar shell in flight; the shell itself comes from the ballistic config.",
      {"$type": "Template", "name": "EnemyShellView",
       "components": [{"type": "BulletViewComponent", "fields": {"trailParticle": "Trail", "hitParticle": "Hit"}}],
       "children": [{"name": "Trail",
                     "components": [particles({"duration": 1, "looping": True, "lifespan": [0.2, 0.4],
                                               "launchSpeed": 0, "launchSize": [0.15, 0.25], "launchColor": "#5A2A4A",
                                               "maxParticles": 40, "simulateIn": "World", "playOnCreate": True},
                                              {"ratePerSecond": 30}, {"shapeType": "Sphere", "radius": 0.1},
                                              [[0, "#6A3050CC"], [1, "#2A102000"]], [[0, 0.6], [1, 1.2]],
                                              FX + "Smoke")]},
                    {"template": "Prefabs/Effects/Explosion", "name": "Hit", "active": False}]})

# ---------------------------------------------------------------------------------------------
# Animation


def clips():
    return {
        "Idle": {"length": 1.4, "curves": [
            {"path": "Model/Pivot", "property": "scale", "keys": [[0, [1, 1, 1]], [0.7, [1.04, 0.96, 1.04]], [1.4, [1, 1, 1]]]}]},
        "Walk": {"length": 0.6, "curves": [
            {"path": "Model/Pivot", "property": "rotation.z", "keys": [[0, -7], [0.3, 7], [0.6, -7]]},
            {"path": "Model/Pivot", "property": "scale", "keys": [[0, [1, 1, 1]], [0.15, [1.03, 0.95, 1.03]], [0.3, [1, 1, 1]],
                                                                  [0.45, [1.03, 0.95, 1.03]], [0.6, [1, 1, 1]]]}]},
        "Attack": {"length": 0.35, "curves": [
            {"path": "Model/Pivot", "property": "scale", "keys": [[0, [1, 1, 1]], [0.1, [0.9, 1.12, 0.9]], [0.2, [1.12, 0.92, 1.12]], [0.35, [1, 1, 1]]]},
            {"path": "Model/Pivot", "property": "rotation.x", "keys": [[0, 0], [0.1, -10], [0.2, 8], [0.35, 0]]}]},
        "Die": {"length": 0.6, "curves": [
            {"path": "Model/Pivot", "property": "scale", "keys": [[0, [1, 1, 1]], [0.12, [1.25, 0.7, 1.25]], [0.45, [1.4, 0.08, 1.4]], [0.6, [0, 0, 0]]]},
            {"path": "DeathRing", "property": "scale", "keys": [[0, [0, 0, 0]], [0.05, [0.3, 1, 0.3]], [0.6, [2.4, 1, 2.4]]]},
            {"path": "DeathRing", "property": "material._Color.a", "keys": [[0, 0.9], [0.6, 0]]}]},
    }


def controller(name, comment, default):
    states = [
        {"name": "Idle", "clip": "Idle", "loop": True},
        {"name": "Walk", "clip": "Walk", "loop": True},
        {"name": "Attack", "clip": "Attack", "loop": False,
         "transitions": [{"to": default, "exitTime": 1, "duration": 0.08}]},
        {"name": "Die", "clip": "Die", "loop": False},
    ]
    write("Prefabs/Enemies/" + name, comment,
          {"$type": "AnimationGraph",
           "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Walk", "type": "trigger"},
                          {"name": "Attack", "type": "trigger"}, {"name": "Die", "type": "trigger"},
                          {"name": "SpeedX", "type": "float", "default": 0}, {"name": "SpeedY", "type": "float", "default": 0}],
           "clips": clips(),
           "defaultState": default,
           "states": states,
           "anyStateTransitions": [
               {"to": "Die", "conditions": [{"parameter": "Die"}], "duration": 0.05},
               {"to": "Attack", "conditions": [{"parameter": "Attack"}], "duration": 0.05, "canTransitionToSelf": True},
               {"to": "Walk", "conditions": [{"parameter": "Walk"}], "duration": 0.1},
               {"to": "Idle", "conditions": [{"parameter": "Idle"}], "duration": 0.1}]})


controller("EnemyAnimator",
           "Every enemy's moods, all on Model/Pivot so that the hit bounce (which scales Model) and the\n"
           "animation never fight: a breathing idle, a waddle, a lunge for attacks and a squash into\n"
           "the ground with a shock ring for death. Stationary enemies rest in Idle.", "Idle")
controller("EnemyWalkerAnimator",
           "The same moods for enemies that move: they rest in the waddle.", "Walk")

# ---------------------------------------------------------------------------------------------
# Shared parts

write("Prefabs/Enemies/Parts/HealthBar",
      "An enemy's health bar: a small red bar with its value, always facing the camera.",
      {"$type": "Template", "name": "HealthBar", "scale": 0.01,
       "components": [{"type": "UiRect", "fields": {"sizeOffset": [130, 22]}},
                      {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortOrder": 1}},
                      {"type": "Billboard", "fields": {"reverseFace": True}},
                      {"type": "HealthBarView", "fields": {"text": "Label", "maskingImage": "Fill"}}],
       "children": [
           {"name": "Frame", "components": [
               {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchorOffset": [0, -2], "sizeOffset": [8, 10]}},
               {"type": "Image", "fields": {"color": "#1A0A14"}}]},
           {"name": "Back", "components": [
               {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]}},
               {"type": "Image", "fields": {"color": "#4A1320"}}]},
           {"name": "Fill", "components": [
               {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]}},
               {"type": "Image", "fields": {"color": "#FF3B3B", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 1}}]},
           {"name": "Shine", "components": [
               {"type": "UiRect", "fields": {"anchorMin": [0, 0.55], "anchorMax": [1, 1], "sizeOffset": [0, 0]}},
               {"type": "Image", "fields": {"color": "#FFFFFF30"}}]},
           {"name": "Label", "components": [
               {"type": "UiRect", "fields": {"anchorOffset": [0, 32], "sizeOffset": [200, 40]}},
               {"type": "Text", "fields": {"text": "20", "fontSize": 30, "alignment": "MiddleCenter", "color": "#FFFFFF"}}]}]})

HIT_CURVE = [[0, 1], [0.06, 1.18], [0.16, 0.88], [0.26, 1.04], [0.34, 1]]
RIM_CURVE = [[0, 3.5], [0.1, 2.2], [0.34, 0]]


def eyes(y, z, spread=0.13, mat=EM + "Eye", size=0.07):
    return [mesh("EyeL", "Sphere", mat, pos=[-spread, y, z], shadows=False, radius=size),
            mesh("EyeR", "Sphere", mat, pos=[spread, y, z], shadows=False, radius=size)]


# The player's bolts fly at about hand height (1.7): every enemy's hit volume reaches above it, so
# a short enemy is hit by a bolt passing over its head, as the player expects.
HIT_TOP = 2.1


def hit_volume(collider):
    fields = dict(collider["fields"])
    kind = collider["type"]
    if kind == "SphereShape":
        radius = fields["radius"]
        bottom = fields["center"][1] - radius
        height = max(2 * radius, HIT_TOP - bottom)
        return {"type": "CapsuleShape", "fields": {"center": [0, round(bottom + height / 2, 3), 0], "radius": radius,
                                                      "height": round(height, 3)}}
    if kind == "CapsuleShape":
        bottom = fields["center"][1] - fields["height"] / 2
        height = max(fields["height"], HIT_TOP - bottom)
        fields["center"] = [0, round(bottom + height / 2, 3), 0]
        fields["height"] = round(height, 3)
    elif kind == "BoxShape":
        size = list(fields["size"])
        bottom = fields["center"][1] - size[1] / 2
        size[1] = round(max(size[1], HIT_TOP - bottom), 3)
        fields["center"] = [0, round(bottom + size[1] / 2, 3), 0]
        fields["size"] = size
    return {"type": kind, "fields": fields}


def enemy(name, comment, body, parts, health, collider, barHeight, extra_components=None, extra_children=None,
          spawning=False, walker=False, keep=False, shadow=0.5, destroyingTime=1.0, bounceWithDelay=False,
          animator=True):
    pivot_children = [body] + parts
    enemy_fields = {
        "hpView": "HealthBar",
        "isSpawning": spawning,
        "spawnEffect": "SpawnEffect",
        "delayEnableModel": 0.6,
        "modelRoot": "Model",
        "health": health,
        "isNotDestroyAfterDied": keep,
        "isDisableColliderAfterDied": True,
        "isDisableHealthAfterDied": True,
        "mainCollider": ".",
        "animationController": ".",
        "destroyingTime": destroyingTime,
        "enemyView": ".",
        "hintsView": "Hints",
    }
    components = [
        {"type": "Enemy", "fields": enemy_fields},
        hit_volume(collider),
        {"type": "Body", "fields": {"kinematic": True, "useGravity": False}},
    ]
    if animator:
        components.append({"type": "Animator", "fields": {
            "controller": "Prefabs/Enemies/" + ("EnemyWalkerAnimator" if walker else "EnemyAnimator")}})
    components += [
        {"type": "AnimationController", "fields": {"animator": "." if animator else None}},
        {"type": "EnemyView", "fields": {"hitRenderer": "Model/Pivot/" + body["name"], "hitScaleCurve": HIT_CURVE,
                                          "hitScaleCurveColor": RIM_CURVE, "isBounceWithDelay": bounceWithDelay,
                                          "delayTime": 0.3}},
    ]
    components += extra_components or []
    children = [
        {"name": "Model", "children": [
            mesh("Shadow", "Cylinder", EM + "Shadow", pos=[0, 0.012, 0], shadows=False, radius=shadow, height=0.02),
            {"name": "Pivot", "children": pivot_children}]},
        {"template": "Prefabs/Enemies/Parts/HealthBar", "name": "HealthBar", "position": [0, barHeight, 0]},
        damage_numbers(barHeight),
        {"template": "Prefabs/Effects/EnemySpawn", "name": "SpawnEffect"},
        {"template": "Prefabs/Effects/EnemyDeath", "name": "DeathRing", "position": [0, 0.03, 0]},
    ]
    children += extra_children or []
    data = {"$type": "Template", "name": name, "layer": "Enemy", "rotation": [0, 180, 0],
            "components": components, "children": children}
    write("Prefabs/Enemies/" + name, comment, data)
    return data


def damage_numbers(barHeight):
    # The damage each hit takes: small white numbers that rise from just over the health bar,
    # turned as the bar is (towards the camera).
    return {"name": "Hints", "position": [0, barHeight + 0.3, 0], "components": [
        {"type": "HintsView", "fields": {"hintText": "Hints/Hint", "rootTransform": "HealthBar",
                                         "damagePointsMovementDistance": 0.6, "damagePointsMovementTime": 0.6,
                                         "transparentAnimationCurve": [[0, 0], [0.1, 1], [0.7, 1], [1, 0]],
                                         "transparentColor": "#FFFFFF00", "stackSpacing": 0.25}}],
        "children": [{"name": "Hint", "scale": 0.32, "components": [
            {"type": "UiRect", "fields": {"sizeOffset": [1, 1]}},
            {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortOrder": 2}},
            {"type": "Text", "fields": {"text": "-0", "fontSize": 1, "alignment": "MiddleCenter",
                                        "horizontalOverflow": "Overflow", "color": "#FFFFFF"}}]}]}


def capsule(h, r, y=None):
    return {"type": "CapsuleShape", "fields": {"center": [0, y if y is not None else h / 2, 0], "radius": r, "height": h}}


def box(size, y):
    return {"type": "BoxShape", "fields": {"center": [0, y, 0], "size": size}}


def shooter(launcher, fields, interval, ammo, recharge, pivot="Muzzle"):
    launcher_fields = {"launchPivot": pivot}
    launcher_fields.update(fields)
    return [
        {"type": launcher, "fields": launcher_fields},
        {"type": "ShootController", "fields": {"entity": ".", "launcher": ".", "shotsInterval": interval, "ammoCount": ammo,
                                                "rechargingTime": recharge, "singleAnimationForBurst": True,
                                                "bulletShotDelay": 0.12}},
    ]


def horns(y, mat=EM + "Horn"):
    return [mesh("HornL", "Capsule", mat, pos=[-0.2, y, 0], rot=[0, 0, 25], radius=0.05, height=0.3),
            mesh("HornR", "Capsule", mat, pos=[0.2, y, 0], rot=[0, 0, -25], radius=0.05, height=0.3)]


ORB = "Prefabs/Bullets/EnemyOrb"
ORB_PURPLE = "Prefabs/Bullets/EnemyOrbPurple"

# Walkers ---------------------------------------------------------------------------------------
GRUNT = enemy("Grunt",
      "The plain walker: a squat red imp with horns that marches straight at the hero\n"
      "(DirectMotionComponent) and enters in a purple swirl.",
      mesh("Body", "Capsule", EM + "RedBody", pos=[0, 0.6, 0], radius=0.38, height=1.2),
      horns(1.15) + eyes(0.85, 0.32) + [
          mesh("Belly", "Sphere", EM + "DarkRed", pos=[0, 0.45, 0.18], scale=[1, 0.8, 0.6], radius=0.3),
          mesh("FootL", "Box", EM + "Charcoal", pos=[-0.18, 0.08, 0.05], size=[0.18, 0.16, 0.3]),
          mesh("FootR", "Box", EM + "Charcoal", pos=[0.18, 0.08, 0.05], size=[0.18, 0.16, 0.3])],
      health=20, collider=capsule(1.2, 0.4), barHeight=1.75, spawning=True, walker=True,
      extra_components=[{"type": "DirectMotionComponent", "fields": {"speed": 0.9}}])

enemy("Imp",
      "A nest's hatchling: a small, quick red imp that walks straight on. Spawners switch its\n"
      "entrance swirl off.",
      mesh("Body", "Sphere", EM + "RedBody", pos=[0, 0.4, 0], radius=0.32),
      horns(0.72) + eyes(0.48, 0.27, spread=0.11, size=0.06) + [
          mesh("Tail", "Cylinder", EM + "DarkRed", pos=[0, 0.3, -0.32], rot=[60, 0, 0], radius=0.04, height=0.35)],
      health=8, collider={"type": "SphereShape", "fields": {"center": [0, 0.4, 0], "radius": 0.34}},
      barHeight=1.15, spawning=True, walker=True, shadow=0.36,
      extra_components=[{"type": "DirectMotionComponent", "fields": {"speed": 1.3}}])

enemy("Patroller",
      "A sentry that paces a loop of points around where it stands (WayPointsMotionController):\n"
      "an orange box-bodied brute with a dark visor.",
      mesh("Body", "Box", EM + "OrangeBody", pos=[0, 0.65, 0], size=[0.9, 0.95, 0.7]),
      [mesh("Visor", "Box", EM + "Charcoal", pos=[0, 0.85, 0.34], size=[0.7, 0.18, 0.06]),
       *eyes(0.86, 0.38, spread=0.18),
       mesh("ArmL", "Box", EM + "DarkRed", pos=[-0.56, 0.6, 0], size=[0.2, 0.6, 0.25]),
       mesh("ArmR", "Box", EM + "DarkRed", pos=[0.56, 0.6, 0], size=[0.2, 0.6, 0.25]),
       mesh("Spike", "Cylinder", EM + "Horn", pos=[0, 1.22, 0], radius=0.06, height=0.25)],
      health=30, collider=box([0.95, 1.2, 0.75], 0.6), barHeight=1.75, walker=True, shadow=0.6,
      extra_components=[{"type": "WayPointsMotionController",
                         "fields": {"allPathDuration": 6, "pointsRelativeToStart": True,
                                    "wayPoints": [[-2.5, 0, 1.5], [2.5, 0, 1.5], [2.5, 0, -1.5], [-2.5, 0, -1.5], [0, 0, 0]]}}])

enemy("Runner",
      "A purple skirmisher that weaves along an authored path (PathMotionComponent on a\n"
      "PathTweenComponent, relative to where it stands), restarting it whenever it is\n"
      "activated; its waddle follows its measured speed.",
      mesh("Body", "Capsule", EM + "PurpleBody", pos=[0, 0.65, 0], radius=0.3, height=1.3),
      [*eyes(0.95, 0.25, mat=EM + "EyePurple"),
       mesh("Crest", "Box", EM + "DarkPurple", pos=[0, 1.3, -0.05], rot=[20, 0, 0], size=[0.08, 0.3, 0.4]),
       mesh("Scarf", "Cylinder", EM + "MagentaBody", pos=[0, 0.85, 0], radius=0.33, height=0.1)],
      health=16, collider=capsule(1.3, 0.32), barHeight=1.8, spawning=True, walker=True, shadow=0.4,
      extra_components=[
          {"type": "PathTweenComponent", "fields": {"wayPoints": [[1.8, 0, -2.5], [-1.8, 0, -5], [1.8, 0, -7.5], [0, 0, -10]],
                                                    "duration": 7, "ease": "InOutSine", "loops": 0, "relative": True,
                                                    "autoPlay": False}},
          {"type": "PathMotionComponent", "fields": {"enemy": ".", "pathTween": "."}},
          {"type": "WalkingAnimationController", "fields": {"animator": ".", "motionComponent": ".", "animationSpeedLerpFactor": 0.85}}])

enemy("Lurker",
      "An ambusher: a crouched dark-purple blob that holds still until the play area has come\n"
      "over it (WaitPathMotionComponent), then darts from side to side out across the field,\n"
      "drifting forward as it goes. Its path ends well ahead of the hero's border (its start plus\n"
      "7.5, plus the drift of its four seconds), so it cannot be left standing behind the hero.",
      mesh("Body", "Sphere", EM + "PurpleBody", pos=[0, 0.42, 0], scale=[1.25, 0.8, 1.1], radius=0.45),
      [*eyes(0.55, 0.42, spread=0.16, mat=EM + "EyePurple", size=0.08),
       mesh("Spine1", "Capsule", EM + "DarkPurple", pos=[0, 0.78, -0.1], rot=[-20, 0, 0], radius=0.06, height=0.35),
       mesh("Spine2", "Capsule", EM + "DarkPurple", pos=[0, 0.7, -0.32], rot=[-40, 0, 0], radius=0.05, height=0.3)],
      health=18, collider={"type": "SphereShape", "fields": {"center": [0, 0.42, 0], "radius": 0.5}},
      barHeight=1.3, walker=True, shadow=0.55,
      extra_components=[
          {"type": "PathTweenComponent", "fields": {"wayPoints": [[-2, 0, 2], [2, 0, 4.5], [0, 0, 7.5]],
                                                    "duration": 4, "ease": "InOutQuad", "loops": 0, "relative": True,
                                                    "autoPlay": False}},
          {"type": "WaitPathMotionComponent", "fields": {"pathTween": ".", "waitPositionPercentOnScreen": 0.65}}])

# Shooters --------------------------------------------------------------------------------------


def gunner_body(mat):
    return mesh("Body", "Cylinder", mat, pos=[0, 0.55, 0], radius=0.42, height=1.1)


def barrel(name, pos, rot, length=0.6, radius=0.09):
    return mesh(name, "Cylinder", EM + "Metal", pos=pos, rot=rot, radius=radius, height=length)


MUZZLE = [{"name": "Muzzle", "position": [0, 0.75, 0.75]}]

enemy("BurstShooter",
      "A red gunner that fires bursts of orbs straight ahead (BurstLauncher).",
      gunner_body(EM + "RedBody"),
      [mesh("Head", "Sphere", EM + "DarkRed", pos=[0, 1.2, 0], radius=0.3), *eyes(1.25, 0.26),
       barrel("Barrel", [0, 0.75, 0.45], [90, 0, 0])],
      health=24, collider=capsule(1.5, 0.44), barHeight=1.9, spawning=True,
      extra_components=shooter("BurstLauncher", {"bulletViewPrefab": ORB, "bulletSpeed": 6, "bulletDamage": 6}, 0.25, 3, 1.8),
      extra_children=MUZZLE)

ROUNDSHOOTER = enemy("RoundShooter",
      "An orange turret-beast ringed with short barrels that sprays orbs all around\n"
      "(RoundBurstLauncher).",
      mesh("Body", "Sphere", EM + "OrangeBody", pos=[0, 0.6, 0], radius=0.55),
      [*eyes(0.85, 0.45), mesh("Crown", "Cylinder", EM + "DarkRed", pos=[0, 1.12, 0], radius=0.22, height=0.18)] +
      [barrel("Barrel%d" % i, [0.55 * __import__("math").sin(i * 0.785398), 0.6, 0.55 * __import__("math").cos(i * 0.785398)],
              [90, i * 45, 0], length=0.3, radius=0.07) for i in range(8)],
      health=30, collider={"type": "SphereShape", "fields": {"center": [0, 0.6, 0], "radius": 0.58}},
      barHeight=1.7, shadow=0.62,
      extra_components=shooter("RoundBurstLauncher", {"bulletViewPrefab": ORB, "bulletSpeed": 4.5, "bulletDamage": 5,
                                                      "barrelCount": 8, "offsetAngle": 22.5}, 0.6, 2, 2.4,
                               pivot="Core"),
      extra_children=[{"name": "Core", "position": [0, 0.6, 0]}])

TRIPLESHOOTER = enemy("TripleShooter",
      "A red-orange gunner with a three-way spread (TripleLauncher).",
      gunner_body(EM + "OrangeBody"),
      [mesh("Head", "Box", EM + "DarkRed", pos=[0, 1.2, 0], size=[0.55, 0.35, 0.45]), *eyes(1.22, 0.24),
       barrel("BarrelL", [-0.22, 0.75, 0.42], [90, -20, 0], length=0.5),
       barrel("BarrelC", [0, 0.75, 0.45], [90, 0, 0], length=0.55),
       barrel("BarrelR", [0.22, 0.75, 0.42], [90, 20, 0], length=0.5)],
      health=26, collider=capsule(1.5, 0.44), barHeight=1.9,
      extra_components=shooter("TripleLauncher", {"bulletViewPrefab": ORB, "bulletSpeed": 5.5, "bulletDamage": 5,
                                                  "steepAngleBetweenBullet": 18}, 0.4, 2, 2.0),
      extra_children=MUZZLE)

SWEEPER = enemy("Sweeper",
      "A squat magenta turret with a rotating crown of barrels: its ring of orbs sweeps from side\n"
      "to side and back, so the gaps between the orbs wander (AmplitudeRotateRoundBurstLauncher).",
      mesh("Body", "Cylinder", EM + "MagentaBody", pos=[0, 0.5, 0], radius=0.55, height=1.0),
      [*eyes(0.78, 0.5, spread=0.18), mesh("Crown", "Cylinder", EM + "DarkPurple", pos=[0, 1.1, 0], radius=0.45, height=0.2),
       mesh("Cap", "Sphere", EM + "Eye", pos=[0, 1.3, 0], shadows=False, radius=0.16)] +
      [barrel("Barrel%d" % i, [0.45 * __import__("math").sin(i * 1.047198), 1.1, 0.45 * __import__("math").cos(i * 1.047198)],
              [90, i * 60, 0], length=0.35, radius=0.07) for i in range(6)],
      health=32, collider=capsule(1.4, 0.58), barHeight=1.85, shadow=0.65,
      extra_components=shooter("AmplitudeRotateRoundBurstLauncher",
                               {"bulletViewPrefab": ORB, "bulletSpeed": 4.5, "bulletDamage": 5, "barrelCount": 6,
                                "offsetAngle": 0, "degreeAmplitude": 50, "duration": 1.6,
                                "curveSpeed": [[0, 0], [0.5, 0.5], [1, 1]]}, 0.35, 4, 2.2, pivot="Core"),
      extra_children=[{"name": "Core", "position": [0, 0.8, 0]}])

CROSSSHOOTER = enemy("CrossShooter",
      "A boxy orange sentry that fires four orbs at once, straight ahead, to both sides and back,\n"
      "in a cross (HorizontalBurstLauncher).",
      mesh("Body", "Box", EM + "OrangeBody", pos=[0, 0.6, 0], size=[0.9, 1.2, 0.9]),
      [*eyes(0.95, 0.46, spread=0.18), mesh("Lid", "Box", EM + "DarkRed", pos=[0, 1.28, 0], size=[1.0, 0.16, 1.0])] +
      [barrel("Barrel%d" % i, [0.5 * __import__("math").sin(i * 1.570796), 0.7, 0.5 * __import__("math").cos(i * 1.570796)],
              [90, i * 90, 0], length=0.3, radius=0.1) for i in range(4)],
      health=30, collider=box([1.0, 1.3, 1.0], 0.65), barHeight=1.9, spawning=True, shadow=0.65,
      extra_components=shooter("HorizontalBurstLauncher", {"bulletViewPrefab": ORB, "bulletSpeed": 5, "bulletDamage": 6,
                                                           "bulletsCount": 4}, 0.45, 3, 2.0, pivot="Core"),
      extra_children=[{"name": "Core", "position": [0, 0.7, 0]}])

TWINSHOOTER = enemy("TwinShooter",
      "A broad dark-red gunner with two barrels side by side that fires orbs in parallel pairs\n"
      "(DoubleBurstLauncher).",
      gunner_body(EM + "DarkRed"),
      [mesh("Head", "Sphere", EM + "RedBody", pos=[0, 1.2, 0], scale=[1.3, 0.9, 1], radius=0.3), *eyes(1.25, 0.26, spread=0.16),
       barrel("BarrelL", [-0.22, 0.75, 0.45], [90, 0, 0]), barrel("BarrelR", [0.22, 0.75, 0.45], [90, 0, 0])],
      health=28, collider=capsule(1.5, 0.44), barHeight=1.9, spawning=True,
      extra_components=shooter("DoubleBurstLauncher", {"bulletViewPrefab": ORB, "bulletSpeed": 6, "bulletDamage": 5,
                                                       "bulletsSplit": 0.45}, 0.3, 3, 1.9),
      extra_children=MUZZLE)

SNIPER = enemy("Sniper",
      "A tall purple marksman that aims each violet orb at the hero (TargetLauncher).",
      mesh("Body", "Capsule", EM + "PurpleBody", pos=[0, 0.8, 0], radius=0.3, height=1.6),
      [mesh("Hood", "Sphere", EM + "DarkPurple", pos=[0, 1.5, 0], scale=[1, 1.2, 1], radius=0.26),
       mesh("Eye", "Sphere", EM + "EyePurple", pos=[0, 1.5, 0.22], shadows=False, radius=0.08),
       barrel("Rifle", [0.25, 1.0, 0.45], [90, 0, 0], length=1.0, radius=0.06)],
      health=18, collider=capsule(1.6, 0.32), barHeight=2.15, spawning=True, shadow=0.4,
      extra_components=shooter("TargetLauncher", {"bulletViewPrefab": ORB_PURPLE, "bulletSpeed": 7.5, "bulletDamage": 9},
                               0.2, 1, 2.2),
      extra_children=[{"name": "Muzzle", "position": [0.25, 1.0, 1.0]}])

MORTAR = enemy("Mortar",
      "A squat dark-red mortar that lobs shells onto the hero's ground, each marked by a landing\n"
      "circle (BallisticsLauncher).",
      mesh("Body", "Box", EM + "RedBody", pos=[0, 0.4, 0], size=[1.0, 0.7, 1.0]),
      [mesh("Tube", "Cylinder", EM + "Metal", pos=[0, 0.95, 0.12], rot=[30, 0, 0], radius=0.18, height=0.8),
       mesh("Rim", "Cylinder", EM + "Charcoal", pos=[0, 1.28, 0.32], rot=[30, 0, 0], radius=0.22, height=0.08),
       *eyes(0.5, 0.51, spread=0.22),
       mesh("TreadL", "Box", EM + "Charcoal", pos=[-0.55, 0.15, 0], size=[0.18, 0.3, 1.1]),
       mesh("TreadR", "Box", EM + "Charcoal", pos=[0.55, 0.15, 0], size=[0.18, 0.3, 1.1])],
      health=34, collider=box([1.2, 0.9, 1.1], 0.45), barHeight=1.85, shadow=0.75,
      extra_components=shooter("BallisticsLauncher", {"bulletViewPrefab": "Prefabs/Bullets/EnemyShellView", "bulletSpeed": 1,
                                                      "bulletDamage": 12, "radiusDamage": 1.2, "radiusPhysics": 1.0,
                                                      "maskForDamage": ["Character"],
                                                      "bulletConfig": "Prefabs/Enemies/Configs/MortarShell"}, 0.5, 1, 3.0),
      extra_children=[{"name": "Muzzle", "position": [0, 1.35, 0.35]}])

enemy("Tower",
      "An enemy tower: a stacked purple and red spire with a glowing orb that sprays orbs in a\n"
      "ring. Chapters must bring it down; its node stays after its death (a chapter reads its\n"
      "health) while the death animation sinks it away.",
      mesh("Body", "Cylinder", EM + "PurpleBody", pos=[0, 1.0, 0], radius=0.55, height=2.0),
      [mesh("Base", "Cylinder", EM + "DarkPurple", pos=[0, 0.15, 0], radius=0.8, height=0.3),
       mesh("Ring", "Cylinder", EM + "DarkRed", pos=[0, 1.7, 0], radius=0.65, height=0.18),
       mesh("Top", "Cylinder", EM + "DarkPurple", pos=[0, 2.15, 0], radius=0.4, height=0.3),
       mesh("Orb", "Sphere", EM + "Eye", pos=[0, 2.6, 0], shadows=False, radius=0.28),
       mesh("SpikeL", "Capsule", EM + "Horn", pos=[-0.45, 2.3, 0], rot=[0, 0, 30], radius=0.06, height=0.5),
       mesh("SpikeR", "Capsule", EM + "Horn", pos=[0.45, 2.3, 0], rot=[0, 0, -30], radius=0.06, height=0.5)],
      health=90, collider=capsule(2.8, 0.62), barHeight=3.25, keep=True, shadow=0.9, bounceWithDelay=True,
      extra_components=shooter("RoundBurstLauncher", {"bulletViewPrefab": ORB, "bulletSpeed": 4, "bulletDamage": 6,
                                                      "barrelCount": 10, "offsetAngle": 0}, 0.7, 3, 2.6, pivot="Core"),
      extra_children=[{"name": "Core", "position": [0, 1.0, 0]}])

enemy("Nest",
      "A spawner: a pulsing magenta dome that hatches an imp in front of itself every few\n"
      "seconds while it is active (EnemySpawner). A tower of sorts: it does not move.",
      mesh("Body", "Sphere", EM + "MagentaBody", pos=[0, 0.2, 0], scale=[1.3, 0.85, 1.3], radius=0.7),
      [mesh("Lip", "Cylinder", EM + "DarkPurple", pos=[0, 0.05, 0], radius=0.95, height=0.12),
       mesh("Mouth", "Sphere", EM + "Charcoal", pos=[0, 0.35, 0.72], scale=[1.4, 0.8, 0.5], radius=0.18),
       mesh("Pustule1", "Sphere", EM + "Eye", pos=[-0.35, 0.7, 0.2], shadows=False, radius=0.1),
       mesh("Pustule2", "Sphere", EM + "Eye", pos=[0.3, 0.72, -0.1], shadows=False, radius=0.12),
       mesh("Pustule3", "Sphere", EM + "Eye", pos=[0.05, 0.78, 0.35], shadows=False, radius=0.08)],
      health=50, collider=box([1.7, 1.0, 1.7], 0.4), barHeight=1.6, keep=True, shadow=1.0, bounceWithDelay=True,
      extra_components=[{"type": "EnemySpawner", "fields": {"spawnEnemyPrefab": "Prefabs/Enemies/Imp", "spawnAfterSeconds": 3.5,
                                                            "spawnXZPosition": "SpawnPoint", "enemyOwner": "."}}],
      extra_children=[{"name": "SpawnPoint", "position": [0, 0, -1.6]}])


def plate(name, pos, size, rot=None):
    node = {"name": name, "layer": "Debris", "position": pos,
            "components": [{"type": "MeshView", "fields": {"mesh": {"type": "Box", "size": size}, "material": EM + "Crate"}},
                           {"type": "BoxShape", "fields": {"size": size}},
                           {"type": "Body", "fields": {"mass": 0.4, "kinematic": True, "useGravity": True, "drag": 0.2}}]}
    if rot is not None:
        node["rotation"] = rot
    return node


BRUTE = enemy("Brute",
      "An armoured orange brute in crate plates. When it dies the plates fly apart with a physics\n"
      "explosion (Exploder); they lie on the Debris layer, which only the blast touches.",
      mesh("Body", "Sphere", EM + "OrangeBody", pos=[0, 0.7, 0], radius=0.5),
      [*eyes(0.85, 0.44, spread=0.16), mesh("Jaw", "Box", EM + "Charcoal", pos=[0, 0.52, 0.4], size=[0.4, 0.1, 0.12])],
      health=40, collider=box([1.3, 1.4, 1.3], 0.7), barHeight=1.95, walker=True, shadow=0.75, destroyingTime=2.5,
      extra_components=[{"type": "DirectMotionComponent", "fields": {"speed": 0.6}},
                        {"type": "Exploder", "fields": {"enemy": ".", "centerExplosion": "Core", "radius": 2.5, "power": 5,
                                                        "upward": 1.2, "layerMask": ["Debris"]}}],
      extra_children=[{"name": "Core", "position": [0, 0.4, 0]},
                      {"name": "Armour", "children": [
                          plate("PlateFront", [0, 0.7, 0.58], [0.9, 0.9, 0.1]),
                          plate("PlateBack", [0, 0.7, -0.58], [0.9, 0.9, 0.1]),
                          plate("PlateLeft", [-0.58, 0.7, 0], [0.1, 0.9, 0.9]),
                          plate("PlateRight", [0.58, 0.7, 0], [0.1, 0.9, 0.9]),
                          plate("PlateTop", [0, 1.22, 0], [0.8, 0.1, 0.8]),
                          plate("Pauldron", [0.45, 1.15, 0], [0.35, 0.2, 0.5], rot=[0, 0, -20])]}])

enemy("Kamikaze",
      "A detonator: a spiked yellow-orange bomb on legs with a lit fuse that runs at the hero\n"
      "and explodes when shot down or when it reaches the hero's line\n"
      "(EnemyDetonatorOnDiedComponent).",
      mesh("Body", "Sphere", EM + "YellowBody", pos=[0, 0.55, 0], radius=0.42),
      [*eyes(0.65, 0.38, spread=0.14),
       mesh("Band", "Cylinder", EM + "DarkRed", pos=[0, 0.55, 0], radius=0.44, height=0.12),
       mesh("Fuse", "Cylinder", EM + "Charcoal", pos=[0, 1.05, 0], radius=0.04, height=0.2),
       mesh("Spark", "Sphere", EM + "Fuse", pos=[0, 1.18, 0], shadows=False, radius=0.08)] +
      [mesh("Spike%d" % i, "Capsule", EM + "Horn", pos=p, rot=r, radius=0.05, height=0.28)
       for i, (p, r) in enumerate([([0.42, 0.6, 0], [0, 0, 90]), ([-0.42, 0.6, 0], [0, 0, 90]),
                                   ([0, 0.6, -0.42], [90, 0, 0]), ([0, 0.95, 0], [0, 0, 0])])],
      health=10, collider={"type": "SphereShape", "fields": {"center": [0, 0.55, 0], "radius": 0.45}},
      barHeight=1.45, spawning=True, walker=True, shadow=0.45, destroyingTime=0.6,
      extra_components=[{"type": "DirectMotionComponent", "fields": {"speed": 1.6}},
                        {"type": "EnemyDetonatorOnDiedComponent",
                         "fields": {"explosionParticle": "Explosion", "radius": 1.8, "entity": ".", "damage": 15,
                                    "layerMask": ["Character"], "delayForExplosionParticle": 0.15}}],
      extra_children=[{"template": "Prefabs/Effects/Explosion", "name": "Explosion", "position": [0, 0.55, 0]}])

WARLOCK = enemy("Warlock",
      "A sudden damager: a hooded purple caster with a floating orb that, every few seconds,\n"
      "raises its arms and calls a delayed strike down near the hero (CharacterSuddenDamager).",
      mesh("Body", "Cylinder", EM + "PurpleBody", pos=[0, 0.6, 0], radius=0.4, height=1.2),
      [mesh("Robe", "Cylinder", EM + "DarkPurple", pos=[0, 0.15, 0], radius=0.5, height=0.3),
       mesh("Hood", "Sphere", EM + "DarkPurple", pos=[0, 1.35, 0], scale=[1, 1.15, 1], radius=0.3),
       *eyes(1.35, 0.26, spread=0.1, mat=EM + "EyePurple", size=0.06),
       mesh("Staff", "Cylinder", EM + "Charcoal", pos=[0.5, 0.9, 0.1], radius=0.04, height=1.8),
       mesh("Orb", "Sphere", EM + "EyePurple", pos=[0.5, 1.9, 0.1], shadows=False, radius=0.16)],
      health=22, collider=capsule(1.7, 0.45), barHeight=2.1, spawning=True,
      extra_components=[{"type": "CharacterSuddenDamager",
                         "fields": {"enemy": ".", "randomSpawnRadius": 1.2, "tootalSpawnCount": -1, "delayBeforeSpawn": 2.8,
                                    "explosionDelay": 1.4, "damage": 12, "maskDamage": ["Character"], "radiusDamage": 1.3,
                                    "radiusPhysics": 1.1, "delayDamagerComponentPrefab": "Prefabs/Enemies/Abilities/Strike",
                                    "animationController": ".", "summonTime": 0.35, "maximumRadiusCircle": 2.6,
                                    "selectRoundDamagePrefab": "Prefabs/Effects/StrikeCircle",
                                    "durationScalingSelectCircle": 0.6, "durationFadingTransparent": 0.3,
                                    "percentOnStartTransparent": 0.75}}])

# Veterans ---------------------------------------------------------------------------------------
# The later levels' harder kinds: the same bodies and roles, crowned in gold so that a player
# tells them from the plain ones at a glance, with more health and quicker, harder-hitting fire.


def crown(y, radius):
    spikes = [mesh("Spike%d" % i, "Capsule", EM + "Gold",
                   pos=[round(radius * math.sin(i * 2.0944), 3), y + 0.14, round(radius * math.cos(i * 2.0944), 3)],
                   rot=[round(18 * math.cos(i * 2.0944), 1), 0, round(-18 * math.sin(i * 2.0944), 1)],
                   shadows=False, radius=0.045, height=0.26) for i in range(3)]
    return {"name": "Crown", "children": [mesh("Band", "Cylinder", EM + "Gold", pos=[0, y, 0], radius=radius, height=0.08)] + spikes}


def veteran(base, name, comment, health, crownY, crownRadius=0.22, launcher=None, controller=None, fields=None):
    data = copy.deepcopy(base)
    data["name"] = name
    for component in data["components"]:
        kind, values = component["type"], component.get("fields", {})
        if kind == "Enemy":
            values["health"] = health
        elif kind == "ShootController" and controller:
            values.update(controller)
        elif launcher and "bulletSpeed" in values:
            values.update(launcher)
        elif fields and kind in fields:
            values.update(fields[kind])
    model = next(child for child in data["children"] if child["name"] == "Model")
    pivot = next(child for child in model["children"] if child["name"] == "Pivot")
    pivot["children"].append(crown(crownY, crownRadius))
    write("Prefabs/Enemies/" + name, comment, data)


veteran(GRUNT, "GruntVeteran", "A veteran walker: a gold-crowned grunt that marches faster and takes more hits.",
        26, 1.3, crownRadius=0.2, fields={"DirectMotionComponent": {"speed": 1.25}})
veteran(TWINSHOOTER, "TwinShooterVeteran",
        "A veteran twin gunner: gold-crowned, tougher, with quicker and harder-hitting paired orbs.",
        32, 1.52, launcher={"bulletSpeed": 7.5, "bulletDamage": 12}, controller={"ammoCount": 4, "rechargingTime": 1.4})
veteran(CROSSSHOOTER, "CrossShooterVeteran",
        "A veteran cross sentry: gold-crowned, tougher, firing its crosses faster and harder.",
        36, 1.4, crownRadius=0.3, launcher={"bulletSpeed": 6.5, "bulletDamage": 12},
        controller={"ammoCount": 4, "rechargingTime": 1.5})
veteran(SWEEPER, "SweeperVeteran",
        "A veteran sweeper: gold-crowned, tougher, its ring of orbs quicker and harder-hitting.",
        38, 1.45, crownRadius=0.3, launcher={"bulletSpeed": 5.5, "bulletDamage": 11},
        controller={"ammoCount": 5, "rechargingTime": 1.7})
veteran(SNIPER, "SniperVeteran",
        "A veteran marksman: gold-crowned, tougher, aiming faster violet orbs that hit harder, two at a time.",
        22, 1.8, crownRadius=0.18, launcher={"bulletSpeed": 9.5, "bulletDamage": 15},
        controller={"ammoCount": 2, "rechargingTime": 1.7})
veteran(MORTAR, "MortarVeteran",
        "A veteran mortar: gold-crowned, tougher, lobbing two shells a volley that hit harder.",
        38, 1.42, crownRadius=0.26, launcher={"bulletDamage": 20, "radiusDamage": 1.4},
        controller={"ammoCount": 2, "rechargingTime": 2.4})
veteran(BRUTE, "BruteVeteran", "A veteran brute: gold-crowned, its plates barely dented by the first volleys.",
        50, 1.35, crownRadius=0.24, fields={"DirectMotionComponent": {"speed": 0.8}})
veteran(WARLOCK, "WarlockVeteran",
        "A veteran warlock: gold-crowned, tougher, calling its strikes sooner and harder.",
        26, 1.68, crownRadius=0.2, fields={"CharacterSuddenDamager": {"delayBeforeSpawn": 2.4, "damage": 20}})
veteran(TRIPLESHOOTER, "TripleShooterVeteran",
        "A veteran spread gunner: gold-crowned, tougher, its three-way spread quicker and harder-hitting.",
        30, 1.42, launcher={"bulletSpeed": 7, "bulletDamage": 12, "steepAngleBetweenBullet": 15},
        controller={"ammoCount": 3, "rechargingTime": 1.5})
veteran(ROUNDSHOOTER, "RoundShooterVeteran",
        "A veteran ring shooter: gold-crowned, tougher, spraying its rings quicker and harder.",
        36, 1.3, crownRadius=0.26, launcher={"bulletSpeed": 5.5, "bulletDamage": 11},
        controller={"ammoCount": 3, "rechargingTime": 1.9})

write("Prefabs/Enemies/Abilities/Strike",
      "The warlock's delayed strike: the bomb falls over the countdown onto the marked spot and\n"
      "bursts in purple sparks there.",
      {"$type": "Template", "name": "Strike",
       "components": [{"type": "DelayDamagerComponent",
                       "fields": {"bombPrefab": "Prefabs/Effects/StrikeBomb", "hitParticle": "Prefabs/Effects/StrikeHit"}}]})
print("done")
