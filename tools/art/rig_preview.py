#!/usr/bin/env python3
"""Composes the heroine's cut-out rig (assets/art/heroine_rig.json) into flat SVGs.

Lets an artist check every pose without the game, and writes the whole-body
pose sprites pose_0 .. pose_11 that the dance battle's pose effect shows.

  rig_preview.py --pose "Fox Pose 1" --outfit fox -o /tmp/fox1.svg
  rig_preview.py --sheet /tmp/rig_sheet.png      # every pose and outfit, needs rsvg-convert + montage
  rig_preview.py --pose-sprites                  # rewrites assets/art/pose_<i>.svg
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")


# The animator states the game plays on the heroine; each needs a pose.
REQUIRED_POSES = [
    "falling", "falling_fast", "getting_ready", "idle",
    "The Spin Pose 1", "The Spin Pose 2", "The Spin Pose 3 Final",
    "Fox Pose 1", "Fox Pose 2", "Fox Pose 3",
    "Break Dance Pose 1", "Break Dance Pose 2", "Break Dance Pose 3", "Break Dance Pose 4",
    "Break Dance Pose Final",
    "Secret Dance Pose 1", "Secret Dance Pose 2", "Secret Dance Pose 3", "Secret Dance Pose 4",
    "Secret Dance Pose Final",
]
POSE_SPRITE_COUNT = 12


class RigError(Exception):
    pass


def mat_mul(a, b):
    # 2D affine matrices as (a, b, c, d, e, f), the SVG matrix() order.
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def translate(x, y):
    return (1, 0, 0, 1, x, y)


def rotate_ccw(deg):
    # The rig's rotations are counter-clockwise with y up; SVG's y points down,
    # so the same turn on screen is a negative SVG angle.
    r = math.radians(-deg)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)


def apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


class Sprite:
    def __init__(self, name):
        path = os.path.join(ART, name + ".svg")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            raise RigError(f"sprite '{name}': cannot read {path}: {e.strerror}")
        head = re.search(r"<svg\b[^>]*>", text)
        if not head:
            raise RigError(f"{path}: no <svg> root element")
        attrs = dict(re.findall(r'([\w:-]+)="([^"]*)"', head.group(0)))
        try:
            self.width = float(attrs["width"])
            self.height = float(attrs["height"])
        except (KeyError, ValueError):
            raise RigError(f"{path}: root needs numeric width and height")
        pivot = attrs.get("data-pivot")
        if pivot:
            try:
                self.pivot = tuple(float(v) for v in pivot.split())
                assert len(self.pivot) == 2
            except (ValueError, AssertionError):
                raise RigError(f"{path}: data-pivot must be two numbers, got '{pivot}'")
        else:
            self.pivot = (self.width / 2, self.height / 2)
        body = text[head.end():text.rindex("</svg>")]
        # Prefix ids so that several sprites can live in one document.
        body = re.sub(r'id="([^"]+)"', lambda m: f'id="{name}-{m.group(1)}"', body)
        body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{name}-{m.group(1)})", body)
        self.defs = "".join(re.findall(r"<defs>.*?</defs>", body, re.S))
        self.body = re.sub(r"<defs>.*?</defs>", "", body, flags=re.S).strip()


class Rig:
    def __init__(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                self.data = json.load(f)
        except OSError as e:
            raise RigError(f"cannot read {path}: {e.strerror}")
        except json.JSONDecodeError as e:
            raise RigError(f"{path}: line {e.lineno}: {e.msg}")
        self.path = path
        self.ppu = self.data.get("pixels_per_unit", 100)
        self.parts = {p["name"]: p for p in self.data["parts"]}
        self.sprites = {}
        self.check()

    def sprite(self, name):
        if name not in self.sprites:
            self.sprites[name] = Sprite(name)
        return self.sprites[name]

    def check(self):
        where = self.path
        for p in self.data["parts"]:
            if p["parent"] is not None and p["parent"] not in self.parts:
                raise RigError(f"{where}: part '{p['name']}' has unknown parent '{p['parent']}'")
            if p["sprite"]:
                self.sprite(p["sprite"])
        for outfit, slots in self.data["outfits"].items():
            for slot, sprite in slots.items():
                if slot not in self.parts:
                    raise RigError(f"{where}: outfit '{outfit}' fills unknown slot '{slot}'")
                self.sprite(sprite)
        for pose, keys in self.data["poses"].items():
            for part in keys:
                if part not in self.parts:
                    raise RigError(f"{where}: pose '{pose}' moves unknown part '{part}'")
        missing = [p for p in REQUIRED_POSES if p not in self.data["poses"]]
        if missing:
            raise RigError(f"{where}: missing poses: {', '.join(missing)}")
        sprites = self.data["pose_sprites"]
        if len(sprites) != POSE_SPRITE_COUNT:
            raise RigError(f"{where}: pose_sprites lists {len(sprites)} poses, the pose effect needs {POSE_SPRITE_COUNT}")
        for pose in sprites:
            if pose not in self.data["poses"]:
                raise RigError(f"{where}: pose_sprites names unknown pose '{pose}'")
        for state, entry in self.data["states"].items():
            if entry["pose"] not in self.data["poses"]:
                raise RigError(f"{where}: state '{state}' uses unknown pose '{entry['pose']}'")
            if entry["outfit"] is not None and entry["outfit"] not in self.data["outfits"]:
                raise RigError(f"{where}: state '{state}' uses unknown outfit '{entry['outfit']}'")

    def world_matrices(self, pose_name):
        if pose_name not in self.data["poses"]:
            raise RigError(f"{self.path}: no pose '{pose_name}'")
        pose = self.data["poses"][pose_name]
        done = {}

        def world(name):
            if name in done:
                return done[name]
            part = self.parts[name]
            key = pose.get(name, {})
            x, y = key.get("position", part["position"])
            local = mat_mul(translate(x * self.ppu, -y * self.ppu), rotate_ccw(key.get("rotation", 0)))
            m = local if part["parent"] is None else mat_mul(world(part["parent"]), local)
            done[name] = m
            return m

        return {name: world(name) for name in self.parts}

    def compose(self, pose_name, outfit, size=None, margin=8):
        """Flat SVG of one pose; with size, scaled to fit a size x size square."""
        slots = self.data["outfits"].get(outfit, {}) if outfit else {}
        worlds = self.world_matrices(pose_name)
        items = []
        for part in sorted(self.data["parts"], key=lambda p: p["order"]):
            sprite_name = part["sprite"] or slots.get(part["name"])
            if not sprite_name:
                continue
            s = self.sprite(sprite_name)
            m = worlds[part["name"]]
            if part.get("flip_x"):
                m = mat_mul(m, (-1, 0, 0, 1, 0, 0))
            m = mat_mul(m, translate(-s.pivot[0], -s.pivot[1]))
            items.append((s, sprite_name, m))
        xs, ys = [], []
        for s, _, m in items:
            for cx, cy in ((0, 0), (s.width, 0), (0, s.height), (s.width, s.height)):
                px, py = apply(m, cx, cy)
                xs.append(px)
                ys.append(py)
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        if size:
            scale = min((size - 2 * margin) / (x1 - x0), (size - 2 * margin) / (y1 - y0))
            w = h = size
            root = mat_mul(translate(size / 2, size / 2), (scale, 0, 0, scale, 0, 0))
            root = mat_mul(root, translate(-(x0 + x1) / 2, -(y0 + y1) / 2))
        else:
            w, h = math.ceil(x1 - x0 + 2 * margin), math.ceil(y1 - y0 + 2 * margin)
            root = translate(margin - x0, margin - y0)
        defs, seen, body = [], set(), []
        for s, name, m in items:
            if s.defs and name not in seen:
                defs.append(s.defs)
                seen.add(name)
            mm = mat_mul(root, m)
            body.append(f'<g transform="matrix({" ".join(f"{v:.3f}".rstrip("0").rstrip(".") for v in mm)})">{s.body}</g>')
        out = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
        out += "".join(defs) + "\n" + "\n".join(body) + "\n</svg>\n"
        # Squeeze the whitespace the part files carry between elements.
        return re.sub(r">\s+<", "><", out)


def rasterize(svg_path, png_path):
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)


def sheet(rig, out_png):
    outfit_of = {}
    for state, entry in rig.data["states"].items():
        if entry["outfit"]:
            outfit_of.setdefault(entry["pose"], entry["outfit"])
    tiles = []
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(p, outfit_of.get(p, "basic")) for p in rig.data["poses"]]
        # The falling poses once more in every outfit: the look that is on screen most.
        jobs += [("falling", o) for o in rig.data["outfits"] if o != "basic"]
        for i, (pose, outfit) in enumerate(jobs):
            svg = os.path.join(tmp, f"{i:02d}.svg")
            png = os.path.join(tmp, f"{i:02d}.png")
            with open(svg, "w", encoding="utf-8") as f:
                f.write(rig.compose(pose, outfit, size=260))
            rasterize(svg, png)
            tiles += ["-label", f"{pose} ({outfit})", png]
        subprocess.run(["montage", *tiles, "-tile", "6x", "-geometry", "+6+6",
                        "-background", "#9ad8f5", "-pointsize", "14", out_png], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rig", default=os.path.join(ART, "heroine_rig.json"))
    ap.add_argument("--pose")
    ap.add_argument("--outfit", default="basic")
    ap.add_argument("--size", type=int, help="fit into a square of this many pixels")
    ap.add_argument("-o", "--output", help="SVG (or PNG when it ends in .png) of --pose")
    ap.add_argument("--sheet", help="PNG contact sheet of every pose")
    ap.add_argument("--pose-sprites", action="store_true", help="write assets/art/pose_<i>.svg")
    args = ap.parse_args()
    try:
        rig = Rig(args.rig)
        if args.pose:
            svg = rig.compose(args.pose, args.outfit, size=args.size)
            out = args.output or "/dev/stdout"
            if out.endswith(".png"):
                with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
                    f.write(svg)
                rasterize(f.name, out)
                os.unlink(f.name)
            else:
                with open(out, "w", encoding="utf-8") as f:
                    f.write(svg)
        if args.sheet:
            sheet(rig, args.sheet)
        if args.pose_sprites:
            outfit_of = {e["pose"]: e["outfit"] for e in rig.data["states"].values() if e["outfit"]}
            unworn = [p for p in rig.data["pose_sprites"] if p not in outfit_of]
            if unworn:
                raise RigError(f"no state gives an outfit for pose sprite pose(s): {', '.join(unworn)}")
            for i, pose in enumerate(rig.data["pose_sprites"]):
                path = os.path.join(ART, f"pose_{i}.svg")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(rig.compose(pose, outfit_of[pose], size=300))
                print(f"{path}: {pose}")
    except RigError as e:
        sys.exit(f"rig_preview: {e}")
    except KeyError as e:
        sys.exit(f"rig_preview: {args.rig}: a part, pose or state lacks the field {e}")


if __name__ == "__main__":
    main()
