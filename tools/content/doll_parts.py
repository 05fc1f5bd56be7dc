#!/usr/bin/env python3
"""Writes the "Parts" and "Figure" sections of every doll in assets/data/Dolls.json.

Each torn-off part gets its resting place on the table, its sewing place (the
part drawn a little away from its wound), the camera's target, two rows of
sew points along the wound with its sewing rule, the needle's rows and the
thread lines; the siamese twins share one sewing of both necks, given on the
first twin of the part order. Places come from the doll art's layout.json
(assets/sprites/dolls/<Key>/layout.json: "attached", "seam",
"detachedRotation" per part) when it exists, else from the stand-in layout
below, which follows the same contract. "Figure" is the drawn doll's box on
its canvas (the art's "figure"; the whole canvas without one), so the game
can tell how tall the doll stands on the table. Deterministic; standard
library only.

Usage: tools/content/doll_parts.py [--check] [--layouts DIR]
  --check: exit 1 when the file is not what this would write
  --layouts DIR: read <DIR>/<Key>/layout.json instead of the art folder
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DOLLS = os.path.join(ROOT, "assets", "data", "Dolls.json")
LAYOUTS = os.path.join(ROOT, "assets", "sprites", "dolls")

# The stand-in layout follows the art contract on the art's own scale
# (design pixels of a 640x800 doll picture, y up, from its centre).
STAND_IN = {
    "Head": {"attached": [0, 195], "seam": [[-27.6, 70], [27.6, 70]], "detachedRotation": 12, "size": [278, 316]},
    "LeftArm": {"attached": [-87, -60], "seam": [[-70, 56], [-70, 12]], "detachedRotation": -28, "size": [92, 274]},
    "RightArm": {"attached": [88, -60], "seam": [[70, 56], [70, 12]], "detachedRotation": 24, "size": [90, 274]},
    "LeftLeg": {"attached": [-39, -195], "seam": [[-52, -74], [-16, -74]], "detachedRotation": -16,
                "size": [92, 300]},
    "RightLeg": {"attached": [40, -191], "seam": [[16, -74], [52, -74]], "detachedRotation": 18, "size": [92, 308]},
    "LeftHead": {"attached": [-84, 170], "seam": [[-88, 60], [-40, 60]], "detachedRotation": -14,
                 "size": [178, 266]},
    "RightHead": {"attached": [85, 170], "seam": [[40, 60], [88, 60]], "detachedRotation": 16, "size": [176, 264]},
}

# The torn-off parts lie in a row on the table under the doll, left to right
# as on a body, so their buttons line up for the remote, the row centred
# under the doll. ROW_Y is the row's height in screen pixels of the 1920x1080
# frame from its centre (clear of the doll's feet, inside the TV-safe area);
# ROW_GAP the space between two parts' touch targets. The game pads each
# part's button to TOUCH_MIN design pixels on either side (a fingertip), and
# each part takes the room of its padded, tilted button.
ROW_Y, ROW_GAP = -360.0, 12.0
TOUCH_MIN = 120.0
ROW_ORDER = ["LeftLeg", "LeftArm", "Head", "LeftHead", "RightHead", "RightArm", "RightLeg"]

# The rule of each part, doll by doll: every rule appears across the cast.
RULES = {
    "AlteredMimic": {"RightArm": "normal", "LeftArm": "normal", "Head": "partner"},
    "MissingMarionette": {"Head": "normal", "LeftLeg": "partner", "RightLeg": "random"},
    "SuicideDoll": {"LeftArm": "partner", "RightLeg": "normal", "RightArm": "random", "Head": "normal"},
    "SilentDoll": {"RightLeg": "random", "RightArm": "normal", "LeftLeg": "partner", "LeftArm": "normal"},
    "WaxDoll": {"LeftLeg": "normal", "RightArm": "random", "Head": "partner", "RightLeg": "normal",
                "LeftArm": "random"},
    "CarpenterDoll": {"RightArm": "partner", "Head": "normal", "LeftArm": "random", "LeftLeg": "partner",
                      "RightLeg": "normal"},
    "SiameseTwins": {"LeftLeg": "normal", "RightArm": "partner", "LeftArm": "random", "RightLeg": "normal",
                     "LeftHead": "partner", "RightHead": "partner"},
    "Tutorial": {"Head": "normal"},
}

# The wound, in doll-picture pixels: while sewn the part lies GAP away from
# its wound; each row sits INSET inside its edge; points of a row are
# SPACING apart. The needle touches a hole within half a hole's collider
# (POINT_DIAMETER) plus its query radius (NEEDLE_RADIUS); twice that is less
# than SPACING, so between two holes of a row a press misses.
GAP, INSET, SPACING = 28.0, 7.0, 30.0
POINT_DIAMETER, NEEDLE_RADIUS = 10.0, 5.0
NUMBER_OFFSET = 1.3      # the number's distance from its hole, in hole diameters
LINE_WIDTH, LINE_OVERHANG = 3.0, 3.0
CAMERA_HALF_HEIGHT = 90.0


def r1(v):
    return round(float(v), 1)


def layout_of(key, layouts):
    path = os.path.join(layouts, key, "layout.json")
    if not os.path.exists(path):
        return {}, []
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return {p["name"]: p for p in data.get("parts", [])}, data.get("extras", [])


def figure_of(key, layouts):
    """The drawn doll's box, left bottom and right top, in doll-picture
    pixels from the canvas centre (y up)."""
    path = os.path.join(layouts, key, "layout.json")
    data = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    w, h = data.get("size", [640, 800])
    (x0, y0), (x1, y1) = data.get("figure", [[-w / 2, -h / 2], [w / 2, h / 2]])
    return {"Low": [r1(x0), r1(y0)], "High": [r1(x1), r1(y1)]}


def sewing_for(rule, seam, attached, scale, per_row):
    (x1, y1), (x2, y2) = seam
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    length = math.hypot(x2 - x1, y2 - y1) or 1.0
    dx, dy = (x2 - x1) / length, (y2 - y1) / length
    nx, ny = -dy, dx
    # The normal points from the body towards the part.
    if (attached[0] - mx) * nx + (attached[1] - my) * ny < 0:
        nx, ny = -nx, -ny
    world = scale / 100.0
    points = []
    for j in range(per_row):
        t = (j - (per_row - 1) / 2) * SPACING
        bx, by = mx + dx * t, my + dy * t
        rows = ([bx - nx * INSET, by - ny * INSET], [bx + nx * (GAP + INSET), by + ny * (GAP + INSET)])
        for k, place in enumerate(rows):
            pid = 2 * j + k
            side = -1 if k == 0 else 1
            points.append({
                "Id": pid,
                "PartnerId": pid ^ 1,
                "Pos": [r1(place[0]), r1(place[1])],
                "Number": str(pid + 1),
                "NumberPos": [round(side * nx * NUMBER_OFFSET, 2), round(side * ny * NUMBER_OFFSET, 2)],
            })
    sewing = {
        "CheckType": rule,
        "PointScale": round(POINT_DIAMETER * world, 4),
        "NeedleScale": round(NEEDLE_RADIUS * 10 * world, 4),
        "LineWidth": round(LINE_WIDTH * world, 4),
        "LineOffset": round(LINE_OVERHANG * world, 4),
        "NeedleRows": [points[0]["Pos"], points[-2]["Pos"], points[1]["Pos"], points[-1]["Pos"]],
        "Lines": len(points) - 1,
        "Points": points,
    }
    return sewing, [mx + nx * GAP / 2, my + ny * GAP / 2], [nx * GAP, ny * GAP]


def pair_sewing(rule, seams, attached, scale, per_row):
    """The siamese twins' one sewing: both necks' holes in one pair of rows,
    left to right, so either twin picked sews the same wound."""
    columns, centres = [], []
    for seam, at in zip(seams, attached):
        sewing, centre, _ = sewing_for(rule, seam, at, scale, per_row)
        pts = sewing["Points"]
        columns += [(pts[i]["Pos"], pts[i + 1]["Pos"], pts[i]["NumberPos"], pts[i + 1]["NumberPos"])
                    for i in range(0, len(pts), 2)]
        centres.append(centre)
    columns.sort(key=lambda c: c[0][0])
    points = []
    for j, (inner, outer, inner_number, outer_number) in enumerate(columns):
        for k, (pos, number) in enumerate(((inner, inner_number), (outer, outer_number))):
            pid = 2 * j + k
            points.append({"Id": pid, "PartnerId": pid ^ 1, "Pos": pos, "Number": str(pid + 1),
                           "NumberPos": number})
    sewing["NeedleRows"] = [points[0]["Pos"], points[-2]["Pos"], points[1]["Pos"], points[-1]["Pos"]]
    sewing["Lines"] = len(points) - 1
    sewing["Points"] = points
    centre = [sum(c[0] for c in centres) / len(centres), sum(c[1] for c in centres) / len(centres)]
    # The camera shows every hole, with a hole's spacing to spare, on a
    # screen as narrow as a tablet's 4:3.
    reach = max(abs(p["Pos"][0] - centre[0]) for p in points) + SPACING
    size = max(CAMERA_HALF_HEIGHT, reach * 3 / 4) * scale / 100
    return sewing, centre, size


def row_width(place, scale):
    """Screen pixels one lying part takes along the row: the bounding width
    of its tilted, padded button."""
    w, h = (max(side * scale, TOUCH_MIN) for side in place["size"])
    turn = math.radians(place["detachedRotation"])
    return abs(w * math.cos(turn)) + abs(h * math.sin(turn))


def row_places(doll, lying, placed, scale):
    """Doll-picture pixels of each lying part, for a doll resting at
    ActivePos: side by side in the row's order, the row centred under it."""
    widths = [row_width(placed[name], scale) for name in lying]
    total = sum(widths) + ROW_GAP * (len(widths) - 1)
    active = doll["ActivePos"]
    x = active[0] * 100 - total / 2
    places = {}
    for name, width in zip(lying, widths):
        centre = x + width / 2
        places[name] = [r1((centre / 100 - active[0]) / scale * 100), r1((ROW_Y / 100 - active[1]) / scale * 100)]
        x += width + ROW_GAP
    return places


def parts_for(doll, layouts):
    key = doll["Key"]
    scale = doll.get("DollSpriteSizeMultiplier", 1.0)
    art, extras = layout_of(key, layouts)
    order = doll["DollPartOrder"]
    rules = RULES[key]
    per_row = 3 if doll["DollId"] >= 3 and key != "Tutorial" else 2
    camera = CAMERA_HALF_HEIGHT * scale / 100
    parts = [{"Name": "Torso", "Partner": True, "Sprite": f"Sprite/dolls/{key}/Body", "Attached": [0.0, 0.0],
              "AttachedOrder": 1}]
    if key == "Tutorial":
        # The tutorial offers only the head, the part at index 4; the others
        # are stitched on already.
        for stub in ("LeftArmStitched", "RightArmStitched", "LeftLegStitched"):
            parts.append({"Name": stub, "Partner": True, "Attached": [0.0, 0.0], "AttachedOrder": 1})
    twins = [n for n in order if n in ("LeftHead", "RightHead")]
    lying = sorted(order, key=ROW_ORDER.index)
    placed = {}
    for name in order:
        place = dict(STAND_IN[name])
        place.update({k: v for k, v in art.get(name, {}).items()
                      if k in ("attached", "seam", "detachedRotation", "size")})
        placed[name] = place
    rows = row_places(doll, lying, placed, scale)
    for name in order:
        place = placed[name]
        attached = place["attached"]
        sewing, centre, gap = sewing_for(rules[name], place["seam"], attached, scale, per_row)
        twin = name in twins
        other = (twins[1] if name == twins[0] else twins[0]) if twin else None
        part = {
            "Name": name,
            "Type": "SiamesePart" if twin else "normal",
            "PartnerName": other if twin else "Torso",
            "Sprite": f"Sprite/dolls/{key}/{name}",
            "Attached": [r1(attached[0]), r1(attached[1])],
            "Detached": rows[name],
            "DetachedRotation": r1(place["detachedRotation"]),
            "Attaching": [r1(attached[0] + gap[0]), r1(attached[1] + gap[1])],
            "PartnerAttaching": [0.0, 0.0],
            "CameraPosition": [r1(centre[0]), r1(centre[1])],
            "CameraSize": round(camera, 3),
            "AttachedOrder": 2,
            "DetachedOrder": 3,
        }
        if twin:
            # The twins are sewn on together: one sewing of both necks, and
            # the same view of it whichever twin is picked.
            pair, pair_centre, pair_size = pair_sewing(
                rules[twins[0]], [placed[t]["seam"] for t in twins], [placed[t]["attached"] for t in twins],
                scale, per_row)
            part["CameraPosition"] = [r1(pair_centre[0]), r1(pair_centre[1])]
            part["CameraSize"] = round(pair_size, 3)
            # The other twin comes along, as far from its own wound.
            oa = placed[other]["attached"]
            part["PartnerAttaching"] = [r1(oa[0] + gap[0]), r1(oa[1] + gap[1])]
            if name == twins[0]:
                part["MovesBody"] = True
                part["BodyAttached"] = [0.0, 0.0]
                part["BodyDetached"] = [0.0, 0.0]
                join = next((e for e in extras if e.get("name") == "Join"), None)
                if join:
                    part["ExtraSprite"] = join["sprite"]
                    part["ExtraAttached"] = [r1(join["attached"][0]), r1(join["attached"][1])]
        if not twin:
            part["Sewing"] = sewing
        elif name == twins[0]:
            part["Sewing"] = pair
        parts.append(part)
    if key == "Tutorial":
        parts.append({"Name": "RightLegStitched", "Partner": True, "Attached": [0.0, 0.0], "AttachedOrder": 1})
    return parts


def dump(value, indent=0, compact=False):
    """Two-space JSON as the doll file is written: arrays of plain values on
    one line, objects expanded; inside a Parts section short objects and
    arrays stay on one line so a sew point reads as one row."""
    pad = "  " * indent
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if not isinstance(value, (dict, list)):
        return flat
    plain = isinstance(value, list) and all(not isinstance(v, (dict, list)) for v in value)
    if (plain or compact) and len(flat) + len(pad) <= 100:
        return flat
    if isinstance(value, list):
        inner = ",\n".join("  " * (indent + 1) + dump(v, indent + 1, compact) for v in value)
        return "[\n" + inner + "\n" + pad + "]"
    inner = ",\n".join("  " * (indent + 1) + json.dumps(k) + ": " + dump(v, indent + 1, compact or k == "Parts")
                       for k, v in value.items())
    return "{\n" + inner + "\n" + pad + "}"


def main():
    with open(DOLLS, encoding="utf-8") as f:
        before = f.read()
    data = json.loads(before)
    layouts = LAYOUTS
    if "--layouts" in sys.argv:
        layouts = sys.argv[sys.argv.index("--layouts") + 1]
    for doll in data["Dolls"] + ([data["TutorialDoll"]] if "TutorialDoll" in data else []):
        doll["Parts"] = parts_for(doll, layouts)
        doll["Figure"] = figure_of(doll["Key"], layouts)
    after = dump(data) + "\n"
    if "--check" in sys.argv:
        sys.exit(0 if after == before else 1)
    with open(DOLLS, "w", encoding="utf-8") as f:
        f.write(after)


if __name__ == "__main__":
    main()
