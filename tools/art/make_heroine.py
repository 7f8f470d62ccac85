#!/usr/bin/env python3
"""Builds the heroine's and the plane's game assets from the art.

Reads assets/art/heroine_rig.json and writes
  assets/prefabs/heroine.json              the cut-out figure as objects
  assets/anim/heroine/*.clip.json          one clip per animator state
  assets/anim/heroine/heroine.controller.json
  assets/prefabs/plane.json, assets/anim/plane/*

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
    return {
        "root": {
            "name": "Plane",
            "components": [
                {"type": "SpriteRenderer", "sprite": "plane", "sortingOrder": 90},
                {"type": "Animator", "controller": PLANE_CONTROLLER},
            ],
        }
    }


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
    for rel, text in sorted(outputs(rig).items()):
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
    if args.check and stale:
        print("make_heroine: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
