"""Icons sewn in thread: each draws centred on (cx, cy) within a square of `size`."""

import math

from svgkit import BONE, BRASS, INK, NEAR_BLACK, RED, RED2, f, fill, poly, stroke, thread_line


def _p(cx, cy, size, pts):
    return [(cx + x * size, cy + y * size) for x, y in pts]


def pause(s, cx, cy, size, col):
    w, h = size * 0.25, size * 0.66
    for dx in (-0.19, 0.19):
        x = cx + dx * size - w / 2
        d = f"M{f(x)} {f(cy-h/2)} h{f(w)} v{f(h)} h{f(-w)} Z"
        s.add(fill(d, col, outline=NEAR_BLACK, width=5))
        s.add(stroke(f"M{f(x+w/2)} {f(cy-h/2+9)} V{f(cy+h/2-9)}", NEAR_BLACK, 2.5, dash="8 8", opacity=0.7))


def clue(s, cx, cy, size, col):
    k = size
    d = (f"M{f(cx-0.24*k)} {f(cy-0.16*k)} C{f(cx-0.24*k)} {f(cy-0.46*k)} {f(cx+0.26*k)} {f(cy-0.46*k)} "
         f"{f(cx+0.26*k)} {f(cy-0.17*k)} C{f(cx+0.26*k)} {f(cy+0.02*k)} {f(cx)} {f(cy+0.02*k)} {f(cx)} {f(cy+0.2*k)}")
    s.add(thread_line(d, width=0.13 * k, color=col))
    s.add(stroke(d, NEAR_BLACK, 0.03 * k, dash=f"{f(0.07*k)} {f(0.06*k)}", opacity=0.7))
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy+0.37*k)}" r="{f(0.085*k)}" fill="{col}" '
          f'stroke="{NEAR_BLACK}" stroke-width="4"/>')


def needle(s, cx, cy, size, col, thread=RED2, angle=-45):
    """A sewing needle with a loop of thread through its eye."""
    k = size
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)  # along the needle, towards the eye
    vx, vy = -uy, ux
    L = 0.5 * k
    tip = (cx - ux * L, cy - uy * L)
    eye = (cx + ux * L * 0.8, cy + uy * L * 0.8)
    top = (cx + ux * L, cy + uy * L)
    wd = 0.075 * k
    body = [tip, (eye[0] + vx * wd, eye[1] + vy * wd),
            (top[0] + vx * wd * 0.6, top[1] + vy * wd * 0.6),
            (top[0] - vx * wd * 0.6, top[1] - vy * wd * 0.6),
            (eye[0] - vx * wd, eye[1] - vy * wd)]
    s.add(fill(poly(body), col, outline=NEAR_BLACK, width=5))
    s.add(f'<ellipse cx="{f(eye[0])}" cy="{f(eye[1])}" rx="{f(wd*0.45)}" ry="{f(wd*1.3)}" '
          f'transform="rotate({f(angle+90)} {f(eye[0])} {f(eye[1])})" fill="{NEAR_BLACK}"/>')
    # the thread loops out of the eye and trails down
    t = (f"M{f(eye[0])} {f(eye[1])} C{f(eye[0]+0.22*k)} {f(eye[1]+0.02*k)} {f(cx+0.36*k)} {f(cy+0.1*k)} "
         f"{f(cx+0.24*k)} {f(cy+0.3*k)} C{f(cx+0.14*k)} {f(cy+0.44*k)} {f(cx-0.06*k)} {f(cy+0.38*k)} "
         f"{f(cx-0.02*k)} {f(cy+0.26*k)}")
    s.add(stroke(t, NEAR_BLACK, 0.045 * k + 5))
    s.add(stroke(t, thread, 0.045 * k))


def arrow_back(s, cx, cy, size, col):
    k = size
    shaft = f"M{f(cx+0.34*k)} {f(cy)} H{f(cx-0.2*k)}"
    head = poly(_p(cx, cy, k, [(-0.38, 0), (-0.08, -0.28), (-0.08, 0.28)]))
    s.add(thread_line(shaft, 0.14 * k, col))
    s.add(fill(head, col, outline=NEAR_BLACK, width=5))
    s.add(stroke(shaft, NEAR_BLACK, 3, dash="9 7", opacity=0.8))


def play(s, cx, cy, size, col):
    tri = poly(_p(cx, cy, size, [(-0.26, -0.36), (0.36, 0), (-0.26, 0.36)]))
    s.add(fill(tri, col, outline=NEAR_BLACK, width=5))
    inner = poly(_p(cx, cy, size, [(-0.16, -0.2), (0.19, 0), (-0.16, 0.2)]))
    s.add(stroke(inner, NEAR_BLACK, 3, dash="8 6", opacity=0.8))


def gallery(s, cx, cy, size, col):
    """Three small doll heads on a shelf."""
    k = size
    s.add(thread_line(f"M{f(cx-0.44*k)} {f(cy+0.3*k)} H{f(cx+0.44*k)}", 0.08 * k, col))
    for i, dx in enumerate((-0.28, 0, 0.28)):
        hx, hy, r = cx + dx * k, cy + (0.02 if i != 1 else -0.06) * k, (0.14 if i != 1 else 0.17) * k
        s.add(f'<path d="M{f(hx-r*0.9)} {f(cy+0.27*k)} Q{f(hx)} {f(hy+r*0.6)} {f(hx+r*0.9)} {f(cy+0.27*k)} Z" '
              f'fill="{col}" stroke="{NEAR_BLACK}" stroke-width="4"/>')
        s.add(f'<circle cx="{f(hx)}" cy="{f(hy)}" r="{f(r)}" fill="{col}" stroke="{NEAR_BLACK}" stroke-width="4"/>')
        for ex in (-0.4, 0.4):
            s.add(f'<circle cx="{f(hx+ex*r)}" cy="{f(hy-0.05*r)}" r="{f(0.2*r)}" fill="{NEAR_BLACK}"/>')


def gear(s, cx, cy, size, col):
    k = size
    pts = []
    n = 8
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4)
        r = 0.42 if (i % 4) in (0, 1) else 0.31
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    s.add(fill(poly(pts), col, outline=NEAR_BLACK, width=5))
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(0.15*k)}" fill="{NEAR_BLACK}"/>')
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(0.23*k)}" fill="none" stroke="{NEAR_BLACK}" '
          f'stroke-width="3" stroke-dasharray="7 6"/>')


def lock(s, cx, cy, size, col):
    k = size
    shackle = (f"M{f(cx-0.2*k)} {f(cy-0.02*k)} V{f(cy-0.2*k)} A{f(0.2*k)} {f(0.2*k)} 0 0 1 "
               f"{f(cx+0.2*k)} {f(cy-0.2*k)} V{f(cy-0.02*k)}")
    s.add(stroke(shackle, NEAR_BLACK, 0.11 * k + 7))
    s.add(stroke(shackle, col, 0.11 * k))
    s.add(fill(f"M{f(cx-0.34*k)} {f(cy-0.04*k)} h{f(0.68*k)} v{f(0.5*k)} h{f(-0.68*k)} Z", col,
               outline=NEAR_BLACK, width=5))
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy+0.16*k)}" r="{f(0.07*k)}" fill="{NEAR_BLACK}"/>')
    s.add(f'<path d="M{f(cx)} {f(cy+0.18*k)} V{f(cy+0.34*k)}" stroke="{NEAR_BLACK}" stroke-width="{f(0.06*k)}" '
          f'stroke-linecap="round"/>')
    s.add(f'<rect x="{f(cx-0.27*k)}" y="{f(cy+0.03*k)}" width="{f(0.54*k)}" height="{f(0.36*k)}" fill="none" '
          f'stroke="{NEAR_BLACK}" stroke-width="3" stroke-dasharray="7 6" stroke-opacity="0.7"/>')


def person(s, cx, cy, size, col):
    k = size
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy-0.17*k)}" r="{f(0.17*k)}" fill="{col}" stroke="{NEAR_BLACK}" stroke-width="5"/>')
    s.add(fill(f"M{f(cx-0.34*k)} {f(cy+0.38*k)} C{f(cx-0.34*k)} {f(cy+0.02*k)} {f(cx+0.34*k)} {f(cy+0.02*k)} "
               f"{f(cx+0.34*k)} {f(cy+0.38*k)} Z", col, outline=NEAR_BLACK, width=5))
    # button eyes: it is a doll's account
    for ex in (-0.06, 0.06):
        s.add(f'<circle cx="{f(cx+ex*k)}" cy="{f(cy-0.18*k)}" r="{f(0.03*k)}" fill="{NEAR_BLACK}"/>')


def heart(s, cx, cy, size, col=RED2):
    k = size
    d = (f"M{f(cx)} {f(cy+0.38*k)} C{f(cx-0.5*k)} {f(cy+0.02*k)} {f(cx-0.42*k)} {f(cy-0.42*k)} "
         f"{f(cx)} {f(cy-0.18*k)} C{f(cx+0.42*k)} {f(cy-0.42*k)} {f(cx+0.5*k)} {f(cy+0.02*k)} {f(cx)} {f(cy+0.38*k)} Z")
    s.add(fill(d, col, outline=NEAR_BLACK, width=5))
    # sewn back together down the middle
    s.add(stroke(f"M{f(cx-0.02*k)} {f(cy-0.14*k)} L{f(cx+0.05*k)} {f(cy+0.04*k)} L{f(cx-0.03*k)} {f(cy+0.3*k)}",
                 NEAR_BLACK, 6))
    for t in (-0.06, 0.06, 0.18):
        s.add(stroke(f"M{f(cx-0.08*k)} {f(cy+t*k)} h{f(0.16*k)}", BONE, 4))


def retry(s, cx, cy, size, col):
    k = size
    r = 0.3 * k
    a0, a1 = math.radians(-60), math.radians(230)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    arc = f"M{f(x0)} {f(y0)} A{f(r)} {f(r)} 0 1 1 {f(x1)} {f(y1)}"
    s.add(thread_line(arc, 0.12 * k, col))
    s.add(stroke(arc, NEAR_BLACK, 3, dash="9 7", opacity=0.8))
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    head = poly([(x1 + tx * 0.2 * k, y1 + ty * 0.2 * k), (x1 + nx * 0.15 * k, y1 + ny * 0.15 * k),
                 (x1 - nx * 0.15 * k, y1 - ny * 0.15 * k)])
    s.add(fill(head, col, outline=NEAR_BLACK, width=5))


def house(s, cx, cy, size, col):
    k = size
    d = poly(_p(cx, cy, k, [(-0.4, -0.02), (0, -0.4), (0.4, -0.02), (0.3, -0.02), (0.3, 0.36), (-0.3, 0.36),
                            (-0.3, -0.02)]))
    s.add(fill(d, col, outline=NEAR_BLACK, width=5))
    s.add(fill(f"M{f(cx-0.09*k)} {f(cy+0.36*k)} v{f(-0.24*k)} h{f(0.18*k)} v{f(0.24*k)} Z", NEAR_BLACK))
    s.add(stroke(poly(_p(cx, cy, k, [(-0.22, 0.02), (0, -0.24), (0.22, 0.02)]), close=False), NEAR_BLACK, 3,
                 dash="8 6", opacity=0.8))


def brass_button(s, cx, cy, r, thread=BONE):
    """A four-holed sewing button in brass, cross-stitched on: a merit point."""
    g = s.radial([(0, "#f0d58a"), (0.5, BRASS), (1, "#5e4518")], cx="38%", cy="34%", r="75%")
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{g}" stroke="{INK}" stroke-width="4"/>')
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.78)}" fill="none" stroke="#4a3510" stroke-width="3"/>')
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.86)}" fill="none" stroke="#fff1c4" stroke-opacity="0.35" '
          f'stroke-width="2"/>')
    h = r * 0.28
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        s.add(f'<circle cx="{f(cx+dx*h)}" cy="{f(cy+dy*h)}" r="{f(r*0.11)}" fill="#2a1c08"/>')
    sq = f"M{f(cx-h)} {f(cy-h)} H{f(cx+h)} V{f(cy+h)} H{f(cx-h)} Z"
    s.add(stroke(sq, NEAR_BLACK, r * 0.12 + 3))
    s.add(stroke(sq, thread, r * 0.12))
