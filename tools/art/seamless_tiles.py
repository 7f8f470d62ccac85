#!/usr/bin/env python3
"""Makes a background tile of circles and rounded rects wrap exactly.

The sky layers are 1080 x 1920 tiles laid edge to edge, so whatever crosses
an edge of the tile must come back, identical, at the opposite edge, or the
strip shows a hard cut where two tiles meet. The clouds were drawn with
near copies at the edges; this keeps one cloud of each pair that meets
across an edge and writes its exact copy on the other side.

A cloud is a run of shapes that starts with the rim colour (its first fill).
Run again on a tile that wraps already: it changes nothing.

    tools/art/seamless_tiles.py assets/art/sky_clouds_near.svg assets/art/sky_clouds_far.svg
"""
import re
import sys

W, H = 1080, 1920
SHAPE = re.compile(r'<(circle|rect)\s([^>]*?)/>')
ATTR = re.compile(r'([a-z]+)="([^"]*)"')


def parse(text):
    shapes = []
    for m in SHAPE.finditer(text):
        a = dict(ATTR.findall(m.group(2)))
        shapes.append((m.group(1), a))
    return shapes


def bbox(kind, a):
    if kind == 'circle':
        x, y, r = float(a['cx']), float(a['cy']), float(a['r'])
        return x - r, y - r, x + r, y + r
    x, y = float(a['x']), float(a['y'])
    return x, y, x + float(a['width']), y + float(a['height'])


def shifted(kind, a, dx, dy):
    b = dict(a)
    kx, ky = ('cx', 'cy') if kind == 'circle' else ('x', 'y')
    b[kx] = fmt(float(a[kx]) + dx)
    b[ky] = fmt(float(a[ky]) + dy)
    return kind, b


def fmt(v):
    return str(int(v)) if v == int(v) else repr(v)


def write(kind, a):
    order = ['cx', 'cy', 'r'] if kind == 'circle' else ['x', 'y', 'width', 'height', 'rx']
    keys = [k for k in order if k in a] + [k for k in a if k not in order]
    return '<%s %s/>' % (kind, ' '.join('%s="%s"' % (k, a[k]) for k in keys))


def groups(shapes):
    rim = shapes[0][1].get('fill')
    out = []
    for kind, a in shapes:
        if not out or (a.get('fill') == rim and out[-1][-1][1].get('fill') != rim):
            out.append([])
        out[-1].append((kind, a))
    return out


def box_of(group):
    bs = [bbox(k, a) for k, a in group]
    return min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs)


def overlaps(p, q):
    return p[0] < q[2] and q[0] < p[2] and p[1] < q[3] and q[1] < p[3]


def key(group):
    return tuple((k, tuple(sorted(a.items()))) for k, a in group)


def make_seamless(text):
    head = text[:text.index('<', text.index('<svg') + 1)]
    tail = text[text.rindex('</svg>'):]
    gs = groups(parse(text))
    # Copies of a group across each edge it crosses (corners too).
    def offsets(box):
        xs = [0] + ([W] if box[0] < 0 else []) + ([-W] if box[2] > W else [])
        ys = [0] + ([H] if box[1] < 0 else []) + ([-H] if box[3] > H else [])
        return [(dx, dy) for dx in xs for dy in ys if (dx, dy) != (0, 0)]
    kept = []
    dropped = set()
    for i, g in enumerate(gs):
        if i in dropped:
            continue
        kept.append(g)
        for dx, dy in offsets(box_of(g)):
            copy = [shifted(k, a, dx, dy) for k, a in g]
            cb = box_of(copy)
            # A near copy drawn by hand where the exact one goes makes way.
            for j in range(i + 1, len(gs)):
                if j not in dropped and overlaps(cb, box_of(gs[j])) and key(gs[j]) != key(copy):
                    dropped.add(j)
    result = []
    seen = set()
    for g in kept:
        for dx, dy in [(0, 0)] + offsets(box_of(g)):
            copy = [shifted(k, a, dx, dy) for k, a in g] if (dx, dy) != (0, 0) else g
            if key(copy) in seen:
                continue
            seen.add(key(copy))
            result.append(copy)
    body = ''.join(write(k, a) for g in result for k, a in g)
    return head + body + '\n' + tail


def main(paths):
    for p in paths:
        text = open(p).read()
        new = make_seamless(text)
        if new != text:
            open(p, 'w').write(new)
            print('wrapped', p)


if __name__ == '__main__':
    main(sys.argv[1:])
