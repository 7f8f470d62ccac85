#!/usr/bin/env python3
"""Builds the heroine's and the plane's game assets from the art.

Reads assets/art/heroine_rig.json and writes
  assets/prefabs/heroine.json              the cut-out figure as objects
  assets/anim/heroine/*.clip.json          one clip per animator state
  assets/anim/heroine/heroine.controller.json
  assets/prefabs/plane.json, assets/anim/plane/*

What the heroine's states do (names from the rig's "states", plus the boss
grip's FadeOut/FadeIn):
  Idle*, Falling*, New Record, Lose   loops; falling raises ImSlowAnimation,
                                      fast falling ImfastAnimation, each lap
  Getting Ready*                      1 s crouch and leap, StartGame at its end
  gesture poses ("... Pose 1" etc.)   0.12 s ease in, bounce, then the state
                                      "<pose> Hold" (a transition at its end),
                                      whose lap end raises FinalPoseTrigger
  final poses                         FinalPoseTrigger at once,
                                      EnableYouWinPanel when held
The animator runs on real time: poses are struck while time stands still.

The output is a pure function of the rig: keys are sorted and numbers
rounded, so running it twice gives the same bytes. Run from anywhere:
  python3 tools/art/make_heroine.py [--check]
--check only compares the files on disk with what would be written.
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
RIG_PATH = os.path.join(ASSETS, "art", "heroine_rig.json")

# The heroine draws above the sky, coins, enemies and obstacles (all below
# 100) and below the battle effects; the rig's order is added to this.
SORTING_BASE = 100
# The rig's origin is the hip; the figure is lifted so the object's origin
# sits about mid-body, where the pose effect and the hit box are centred.
BODY_OFFSET = [0.0, -0.3]
COLLIDER_SIZE = [0.7, 1.1]

HEROINE_CONTROLLER = "anim/heroine/heroine.controller.json"
PLANE_CONTROLLER = "anim/plane/plane.controller.json"

# Longest time a dance battle waits for one gesture (the value a death
# restores; the difficulty only lowers it). A pose's hold must outlast it,
# see pose_hold_clip.
GESTURE_TIME_MAX = 1.5

EASE_IN = 0.12  # seconds from the previous look to a pose


class RigError(Exception):
    pass


def r(v, digits=4):
    """Rounded so the output does not depend on float noise."""
    v = round(float(v), digits)
    return 0.0 if v == 0 else v


# ---------------------------------------------------------------- the rig


class Rig:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.parts = {p["name"]: p for p in self.data["parts"]}
        self.order = [p["name"] for p in self.data["parts"]]  # parents come first
        self.check()

    def check(self):
        seen = set()
        for p in self.data["parts"]:
            if p["parent"] is not None and p["parent"] not in seen:
                raise RigError(f"{self.path}: part '{p['name']}' comes before its parent '{p['parent']}'")
            seen.add(p["name"])
        for name, pose in self.data["poses"].items():
            for part in pose:
                if part not in self.parts:
                    raise RigError(f"{self.path}: pose '{name}' names unknown part '{part}'")
        for state, entry in self.data["states"].items():
            if entry["pose"] not in self.data["poses"]:
                raise RigError(f"{self.path}: state '{state}' uses unknown pose '{entry['pose']}'")
            if entry["outfit"] is not None and entry["outfit"] not in self.data["outfits"]:
                raise RigError(f"{self.path}: state '{state}' uses unknown outfit '{entry['outfit']}'")
        for outfit, slots in self.data["outfits"].items():
            for slot in slots:
                if slot not in self.parts or self.parts[slot]["sprite"] is not None:
                    raise RigError(f"{self.path}: outfit '{outfit}' fills '{slot}', which is not a slot")

    def slots(self):
        return [n for n in self.order if self.parts[n]["sprite"] is None]

    def path_of(self, name):
        """Object path below the heroine's root, e.g. Body/torso/head/hair."""
        chain = []
        while name is not None:
            chain.append(name)
            name = self.parts[name]["parent"]
        return "/".join(["Body"] + list(reversed(chain)))

    def look(self, pose_name):
        """Every part's (rotation, position) in a pose; unnamed parts rest."""
        pose = self.data["poses"][pose_name]
        out = {}
        for name in self.order:
            key = pose.get(name, {})
            out[name] = (float(key.get("rotation", 0)), [float(v) for v in key.get("position", self.parts[name]["position"])])
        return out


# ---------------------------------------------------------------- prefab


def part_object(rig, name, children_of, outfit):
    part = rig.parts[name]
    sprite = part["sprite"]
    active = True
    if sprite is None:  # an outfit slot: the basic outfit until a clip says otherwise
        sprite = outfit.get(name)
        active = sprite is not None
    renderer = {"type": "SpriteRenderer", "sortingOrder": SORTING_BASE + part["order"]}
    if sprite is not None:
        renderer["sprite"] = sprite
    if part.get("flip_x"):
        renderer["flipX"] = True
    obj = {"name": name, "position": [r(v) for v in part["position"]], "components": [renderer]}
    if not active:
        obj["active"] = False
    kids = [part_object(rig, c, children_of, outfit) for c in children_of.get(name, [])]
    if kids:
        obj["children"] = kids
    return obj


def heroine_prefab(rig):
    children_of = {}
    roots = []
    for name in rig.order:
        parent = rig.parts[name]["parent"]
        (children_of.setdefault(parent, []) if parent else roots).append(name)
    outfit = rig.data["outfits"]["basic"]
    body = {"name": "Body", "position": BODY_OFFSET, "children": [part_object(rig, n, children_of, outfit) for n in roots]}
    root = {
        "name": "Heroine",
        "tag": "Player",
        "components": [
            # Poses are struck while a dance battle holds the world still
            # (time scale 0), so the whole animator runs on real time.
            {"type": "Animator", "controller": HEROINE_CONTROLLER, "unscaledTime": True},
            {"type": "Rigidbody2D", "gravityScale": 0},
            {"type": "BoxCollider2D", "isTrigger": True, "size": COLLIDER_SIZE},
            {"type": "PlayerScript"},
        ],
        "children": [body],
    }
    return {"root": root}


def plane_prefab():
    # The animator moves the picture, not the object the scene places.
    return {
        "root": {
            "name": "Plane",
            "components": [{"type": "Animator", "controller": PLANE_CONTROLLER}],
            "children": [
                {"name": "Sprite", "components": [{"type": "SpriteRenderer", "sprite": "plane", "sortingOrder": 90}]}
            ],
        }
    }


# ---------------------------------------------------------------- clips


class Clip:
    """Curves keyed per object path and property, and events, in seconds."""

    def __init__(self, length, loop=False):
        self.length = length
        self.loop = loop
        self.curves = {}  # (path, property) -> [[t, v], ...]
        self.events = []

    def key(self, path, prop, t, v):
        keys = self.curves.setdefault((path, prop), [])
        t = r(t)
        if keys and keys[-1][0] > t:
            raise RigError(f"keys out of order on {path} {prop}")
        keys.append([t, v if isinstance(v, (str, bool)) or v is None else r(v, 3)])

    def event(self, t, op, arg=None):
        ev = {"op": op, "time": r(t)}
        if arg is not None:
            ev["arg"] = arg
        self.events.append(ev)

    def to_json(self):
        curves = []
        for (path, prop), keys in self.curves.items():
            # A curve that never changes needs one key.
            if all(k[1] == keys[0][1] for k in keys):
                keys = [[0.0, keys[0][1]]]
            curves.append({"path": path, "property": prop, "keys": keys})
        out = {"length": r(self.length), "curves": curves}
        if self.loop:
            out["loop"] = True
        if self.events:
            out["events"] = sorted(self.events, key=lambda e: e["time"])
        return out


def blend(a, b, f):
    """The look f of the way from a to b."""
    out = {}
    for name in a:
        (ra, pa), (rb, pb) = a[name], b[name]
        out[name] = (ra + (rb - ra) * f, [pa[i] + (pb[i] - pa[i]) * f for i in range(2)])
    return out


def nudged(look, rot=None, torso=(0.0, 0.0)):
    """A look with rotation offsets per part and the figure shifted."""
    out = {}
    for name, (rot0, pos) in look.items():
        out[name] = (rot0 + (rot or {}).get(name, 0.0), list(pos))
    rt, pt = out["torso"]
    out["torso"] = (rt, [pt[0] + torso[0], pt[1] + torso[1]])
    return out


def put_look(rig, clip, t, look):
    for name in rig.order:
        rot, pos = look[name]
        path = rig.path_of(name)
        clip.key(path, "rotation", t, rot)
        if name == "torso":  # only the figure as a whole moves
            clip.key(path, "position.x", t, pos[0])
            clip.key(path, "position.y", t, pos[1])


def put_outfit(rig, clip, outfit):
    """Fills the slots once at the start; None keeps what the run wears."""
    if outfit is None:
        return
    slots = rig.data["outfits"][outfit]
    for slot in rig.slots():
        path = rig.path_of(slot)
        sprite = slots.get(slot)
        clip.key(path, "active", 0, sprite is not None)
        if sprite is not None:
            clip.key(path, "sprite", 0, sprite)


def put_alpha(rig, clip, keys):
    """Opacity of every part: [(t, alpha)]; the boss's grip fades her."""
    for name in rig.order:
        for t, a in keys:
            clip.key(rig.path_of(name), "color.a", t, a)


def sway(look, phase, amp):
    """Arms and legs swing in opposition, the loose bits trail behind."""
    s = math.sin
    rot = {
        "arm_upper_l": amp["arm"] * s(phase),
        "arm_upper_r": -amp["arm"] * s(phase),
        "arm_lower_l": amp["fore"] * s(phase - 0.9),
        "arm_lower_r": -amp["fore"] * s(phase - 0.9),
        "leg_upper_l": amp["leg"] * s(phase + 1.6),
        "leg_upper_r": -amp["leg"] * s(phase + 1.6),
        "leg_lower_l": amp["shin"] * s(phase + 0.8),
        "leg_lower_r": -amp["shin"] * s(phase + 0.8),
        "head": amp["head"] * s(phase - 0.5),
        "hair": amp["hair"] * s(phase - 1.4),
        "cape": amp["loose"] * s(phase - 1.8),
        "tail": amp["loose"] * s(phase - 1.8),
    }
    return nudged(look, rot, (0.0, amp["bob"] * s(2 * phase)))


def looping(rig, length, look, amp, samples):
    clip = Clip(length, loop=True)
    for i in range(samples + 1):
        put_look(rig, clip, length * i / samples, sway(look, 2 * math.pi * i / samples, amp))
    return clip


FALL_SWAY = {"arm": 7, "fore": 9, "leg": 5, "shin": 7, "head": 2, "hair": 6, "loose": 8, "bob": 0.02}
FAST_SWAY = {"arm": 3, "fore": 4, "leg": 2, "shin": 3, "head": 1, "hair": 9, "loose": 10, "bob": 0.01}
IDLE_SWAY = {"arm": 2, "fore": 3, "leg": 0, "shin": 0, "head": 2, "hair": 3, "loose": 3, "bob": 0.012}
CHEER_SWAY = {"arm": 12, "fore": 10, "leg": 6, "shin": 8, "head": 4, "hair": 8, "loose": 8, "bob": 0.06}
SULK_SWAY = {"arm": 5, "fore": 6, "leg": 3, "shin": 4, "head": 5, "hair": 6, "loose": 6, "bob": 0.015}


def strike(rig, clip, start, pose):
    """Ease from start into pose with a small overshoot and bounce back."""
    over = blend(start, pose, 1.12)
    under = blend(start, pose, 0.96)
    put_look(rig, clip, 0, start)
    put_look(rig, clip, EASE_IN, nudged(over, torso=(0, 0.05)))
    put_look(rig, clip, EASE_IN + 0.1, nudged(under, torso=(0, -0.01)))
    put_look(rig, clip, EASE_IN + 0.18, pose)


# Each gesture pose holds this long, then its hold state takes over, so a
# repeated gesture (the same state played again) strikes the pose afresh.
POSE_LENGTH = 0.7
# The hold outlasts the longest wait for the next gesture: a battle that
# goes on has restarted a pose (or been lost) before the hold runs out, so
# the hold's FinalPoseTrigger only lands once the sequence is complete.
HOLD_LENGTH = GESTURE_TIME_MAX + 0.35
FINAL_LENGTH = 0.9

# The look a pose most likely starts from, by the order the battles play
# them in (the first gesture comes straight from the fall).
POSE_FROM = {
    "The Spin Pose 2": "The Spin Pose 1",
    "The Spin Pose 3 Final": "The Spin Pose 2",
    "Fox Pose 2": "Fox Pose 1",
    "Fox Pose 3": "Fox Pose 2",
    "Break Dance Pose 2": "Break Dance Pose 3",
    "Break Dance Pose 1": "Break Dance Pose 2",
    "Break Dance Pose 4": "Break Dance Pose 1",
    "Break Dance Pose Final": "Break Dance Pose 4",
    "Secret Dance Pose Final": "Secret Dance Pose 4",
}
FINAL_POSES = ["The Spin Pose 3 Final", "Fox Pose 3", "Break Dance Pose Final", "Secret Dance Pose Final"]
KINDS = {"idle": "idle", "getting_ready": "ready", "falling": "fall", "falling_fast": "fast",
         "new_record": "cheer", "lose": "sulk"}


def hold_name(state):
    return state + " Hold"


def heroine_clips(rig):
    """State name -> Clip, for every state of the heroine's controller."""
    clips = {}
    fall = rig.look("falling")
    for state, entry in rig.data["states"].items():
        pose_name, outfit = entry["pose"], entry["outfit"]
        look = rig.look(pose_name)
        kind = KINDS.get(pose_name, "final" if state in FINAL_POSES else "pose")
        if kind == "idle":
            clip = looping(rig, 2.4, look, IDLE_SWAY, 6)
        elif kind == "fall":
            clip = looping(rig, 1.2, look, FALL_SWAY, 8)
            clip.event(0, "ImSlowAnimation")
        elif kind == "fast":
            clip = looping(rig, 0.5, look, FAST_SWAY, 6)
            clip.event(0, "ImfastAnimation")
        elif kind == "cheer":
            clip = looping(rig, 0.8, look, CHEER_SWAY, 8)
        elif kind == "sulk":
            clip = looping(rig, 1.6, look, SULK_SWAY, 6)
        elif kind == "ready":
            # Crouch in the doorway, spring out, spread into the fall; the
            # run starts when she is in the air.
            clip = Clip(1.0)
            put_look(rig, clip, 0, rig.look("idle"))
            put_look(rig, clip, 0.3, look)
            put_look(rig, clip, 0.45, nudged(look, torso=(0, -0.06)))
            put_look(rig, clip, 0.7, nudged(blend(look, fall, 0.55), {"torso": -6}, (0, 0.3)))
            put_look(rig, clip, 1.0, fall)
            clip.event(1.0, "StartGame")
        elif kind == "final":
            # Struck when the battle is won: it says so at once (hiding the
            # battle's prompts) and opens the you-won panel once held.
            clip = Clip(FINAL_LENGTH)
            strike(rig, clip, rig.look(POSE_FROM[state]), look)
            put_look(rig, clip, FINAL_LENGTH, look)
            clip.event(0, "FinalPoseTrigger")
            clip.event(FINAL_LENGTH, "EnableYouWinPanel")
        else:
            clip = Clip(POSE_LENGTH)
            start = rig.look(POSE_FROM[state]) if state in POSE_FROM else fall
            strike(rig, clip, start, look)
            put_look(rig, clip, POSE_LENGTH, look)
            hold = looping(rig, HOLD_LENGTH, look, IDLE_SWAY, 6)
            hold.event(HOLD_LENGTH, "FinalPoseTrigger")
            put_outfit(rig, hold, outfit)
            put_alpha(rig, hold, [(0, 1)])
        put_outfit(rig, clip, outfit)
        put_alpha(rig, clip, [(0, 1)])
        clips[state] = clip
        if kind == "pose":
            clips[hold_name(state)] = hold
    # The boss's spark grips her (she dims) and lets go when she escapes.
    for state, alpha in (("FadeOut", [(0, 1), (0.4, 0.35)]), ("FadeIn", [(0, 0.35), (0.4, 1)])):
        clip = Clip(0.4)
        put_look(rig, clip, 0, fall)
        put_alpha(rig, clip, alpha)
        clips[state] = clip
    return clips


def slug(state):
    return "".join(c if c.isalnum() else "_" for c in state.lower()).strip("_")


def controller(clips, default, parameters=None, transitions=None):
    out = {
        "defaultState": default,
        "states": [{"clip": "./" + slug(name) + ".clip.json", "name": name} for name in clips],
    }
    if parameters:
        out["parameters"] = parameters
    if transitions:
        out["transitions"] = transitions
    return out


def plane_clips():
    # Parked beside the menu, bobbing on the air; after the jump it banks
    # round (a flip through scale 0 reads as a turn) and climbs away to the
    # top-left, far enough to leave any screen.
    parked = Clip(2.0, loop=True)
    for i in range(9):
        ph = 2 * math.pi * i / 8
        parked.key("Sprite", "position.y", 2.0 * i / 8, 0.08 * math.sin(ph))
        parked.key("Sprite", "rotation", 2.0 * i / 8, 1.5 * math.sin(ph - 0.6))
    parked.key("Sprite", "position.x", 0, 0)
    parked.key("Sprite", "scale.x", 0, 1)
    away = Clip(1.6)
    for t, x, y, rot, sx in ((0, 0, 0, 0, 1), (0.2, -0.1, 0.1, -4, -1), (0.45, -1.0, 0.6, -12, -1),
                             (1.6, -12.0, 10.0, -16, -1)):
        away.key("Sprite", "position.x", t, x)
        away.key("Sprite", "position.y", t, y)
        away.key("Sprite", "rotation", t, rot)
        away.key("Sprite", "scale.x", t, sx)
    return {"Parked": parked, "Fly Away": away}


# ---------------------------------------------------------------- output


def _scalar(v):
    return json.dumps(v, ensure_ascii=False)


def _dump(v, indent):
    pad = "  " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f'{pad}  {_scalar(k)}: {_dump(v[k], indent + 1)}' for k in sorted(v)]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(_scalar(x) for x in v) + "]"
        if all(isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x) for x in v):
            return "[" + ", ".join(_dump(x, indent) for x in v) + "]"  # keys: [time, value]
        if all(isinstance(x, dict) and all(not isinstance(y, (dict, list)) for y in x.values()) for x in v):
            # keyframes and events: one per line
            rows = ["{" + ", ".join(f"{_scalar(k)}: {_scalar(x[k])}" for k in sorted(x)) + "}" for x in v]
            return "[\n" + ",\n".join(pad + "  " + row for row in rows) + "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + _dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    return _scalar(v)


def dump(obj):
    """Sorted keys, short lists on one line: stable and easy to diff."""
    return _dump(obj, 0) + "\n"


def outputs(rig):
    files = {
        "prefabs/heroine.json": heroine_prefab(rig),
        "prefabs/plane.json": plane_prefab(),
    }
    clips = heroine_clips(rig)
    for name, clip in clips.items():
        files["anim/heroine/" + slug(name) + ".clip.json"] = clip.to_json()
    # A gesture pose hands over to its hold when it has played out.
    holds = [{"atEnd": True, "from": name[: -len(" Hold")], "to": name}
             for name in clips if name.endswith(" Hold")]
    files[HEROINE_CONTROLLER] = controller(clips, "Idle", transitions=holds)
    planes = plane_clips()
    for name, clip in planes.items():
        files["anim/plane/" + slug(name) + ".clip.json"] = clip.to_json()
    # "State" 0 parks the plane, 1 sends it away, from whatever it does.
    files[PLANE_CONTROLLER] = controller(
        planes, "Parked", {"State": 0},
        [{"equals": 1, "from": "*", "parameter": "State", "to": "Fly Away"},
         {"equals": 0, "from": "*", "parameter": "State", "to": "Parked"}])
    return {path: dump(obj) for path, obj in files.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if a written file is out of date")
    args = ap.parse_args()
    try:
        rig = Rig(RIG_PATH)
    except (RigError, KeyError, ValueError) as e:
        print(f"make_heroine: {e}", file=sys.stderr)
        return 1
    stale = []
    files = outputs(rig)
    for rel, text in sorted(files.items()):
        path = os.path.join(ASSETS, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    # Clips of states the rig no longer has would linger unseen.
    for folder in ("anim/heroine", "anim/plane"):
        full = os.path.join(ASSETS, folder)
        for fname in sorted(os.listdir(full)) if os.path.isdir(full) else []:
            rel = folder + "/" + fname
            if fname.endswith(".json") and rel not in files:
                stale.append(rel)
                if not args.check:
                    os.remove(os.path.join(full, fname))
    if args.check and stale:
        print("make_heroine: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
