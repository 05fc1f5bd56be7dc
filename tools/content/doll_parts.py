#!/usr/bin/env python3
"""Writes the "Parts" section of every doll in assets/data/Dolls.json.

Each torn-off part gets its resting place on the table, its sewing place (the
part drawn a little away from its wound), the camera's target, two rows of
sew points along the wound with its sewing rule, the needle's rows and the
thread lines. Places come from the doll art's layout.json
(assets/sprites/dolls/<Key>/layout.json: "attached", "seam",
"detachedRotation" per part) when it exists, else from the stand-in layout
below, which follows the same contract. Deterministic; standard library only.

Usage: tools/content/doll_parts.py [--check]   (--check: exit 1 when stale)
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DOLLS = os.path.join(ROOT, "assets", "data", "Dolls.json")

# Every doll picture is drawn on one scale: design pixels, y up, from the
# canvas centre.
STAND_IN = {
    "Head": {"attached": [0, 420], "seam": [[-80, 300], [80, 300]], "detachedRotation": -14},
    "LeftArm": {"attached": [-230, 130], "seam": [[-150, 300], [-150, 110]], "detachedRotation": 22},
    "RightArm": {"attached": [230, 130], "seam": [[150, 300], [150, 110]], "detachedRotation": -22},
    "LeftLeg": {"attached": [-85, -400], "seam": [[-165, -170], [-5, -170]], "detachedRotation": 12},
    "RightLeg": {"attached": [85, -400], "seam": [[5, -170], [165, -170]], "detachedRotation": -12},
    "LeftHead": {"attached": [-115, 420], "seam": [[-210, 300], [210, 300]], "detachedRotation": 0},
    "RightHead": {"attached": [115, 420], "seam": [[-210, 300], [210, 300]], "detachedRotation": 0},
}

# Where each part lies on the table, beside the doll (doll-picture pixels).
TABLE = {
    "Head": [-1000, 330],
    "LeftArm": [-1050, -330],
    "RightArm": [1050, -330],
    "LeftLeg": [-1500, -80],
    "RightLeg": [1500, -80],
    "LeftHead": [-110, 0],
    "RightHead": [110, 0],
}
TWIN_BODY_DETACHED = [1150, 330]

# The rule of each part, doll by doll: every rule appears across the cast.
RULES = {
    "AlteredMimic": {"RightArm": "normal", "LeftArm": "normal", "Head": "partner"},
    "MissingMarionette": {"Head": "normal", "LeftLeg": "partner", "RightLeg": "random"},
    "SuicideDoll": {"LeftArm": "partner", "RightLeg": "normal", "RightArm": "random", "Head": "normal"},
    "SilentDoll": {"Head": "random", "RightArm": "normal", "LeftLeg": "partner", "LeftArm": "normal"},
    "WaxDoll": {"LeftLeg": "normal", "RightArm": "random", "Head": "partner", "RightLeg": "normal",
                "LeftArm": "random"},
    "CarpenterDoll": {"RightArm": "partner", "Head": "normal", "LeftArm": "random", "LeftLeg": "partner",
                      "RightLeg": "normal"},
    "SiameseTwins": {"LeftLeg": "normal", "RightArm": "partner", "LeftArm": "random", "RightLeg": "normal",
                     "LeftHead": "partner", "RightHead": "partner"},
    "Tutorial": {"Head": "normal"},
}

GAP = 70.0          # the part lies this far from its wound while sewn (px)
ROW_INSET = 22.0    # each row sits this far from its edge of the wound (px)
MIN_SPACING = 0.36  # world units between points of a row, so a press between them misses
CAMERA_SIZE = 1.55  # orthographic half-height while sewing (world units)
NUMBER_OFFSET = 0.17


def r1(v):
    return round(float(v), 1)


def layout_of(key):
    path = os.path.join(ROOT, "assets", "sprites", "dolls", key, "layout.json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return {p["name"]: p for p in data.get("parts", [])}


def sewing_for(name, rule, seam, attached, scale, points_per_row):
    (x1, y1), (x2, y2) = seam
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    length = math.hypot(x2 - x1, y2 - y1) or 1.0
    dx, dy = (x2 - x1) / length, (y2 - y1) / length
    nx, ny = -dy, dx
    # The normal points from the body towards the part.
    if (attached[0] - mx) * nx + (attached[1] - my) * ny < 0:
        nx, ny = -nx, -ny
    spacing = max(length / (points_per_row - 1) * 0.8, MIN_SPACING * 100 / scale)
    points = []
    for j in range(points_per_row):
        t = (j - (points_per_row - 1) / 2) * spacing
        bx, by = mx + dx * t, my + dy * t
        row1 = [bx - nx * ROW_INSET, by - ny * ROW_INSET]
        row2 = [bx + nx * (GAP + ROW_INSET), by + ny * (GAP + ROW_INSET)]
        for k, (place, side) in enumerate(((row1, -1), (row2, 1))):
            pid = 2 * j + k
            points.append({
                "Id": pid,
                "PartnerId": pid ^ 1,
                "Pos": [r1(place[0]), r1(place[1])],
                "Number": str(pid + 1),
                "NumberPos": [round(side * nx * NUMBER_OFFSET, 3), round(side * ny * NUMBER_OFFSET, 3)],
            })
    rows = [points[0]["Pos"], points[-2]["Pos"], points[1]["Pos"], points[-1]["Pos"]]
    sewing = {
        "CheckType": rule,
        "NeedleScale": 0.55,
        "LineWidth": 0.035,
        "LineOffset": 0.03,
        "NeedleRows": rows,
        "Lines": len(points) - 1,
        "Points": points,
    }
    centre = [mx + nx * GAP / 2, my + ny * GAP / 2]
    return sewing, centre, [nx * GAP, ny * GAP]


def parts_for(doll):
    key = doll["Key"]
    scale = doll.get("DollSpriteSizeMultiplier", 0.42)
    art = layout_of(key)
    order = doll["DollPartOrder"]
    rules = RULES[key]
    big = len(order) >= 5 or doll["DollId"] >= 3
    parts = [{
        "Name": "Torso",
        "Partner": True,
        "Sprite": f"Sprite/dolls/{key}/Body",
        "Attached": [0.0, 0.0],
        "AttachedOrder": 1,
    }]
    if key == "Tutorial":
        # The tutorial offers only the head, the part at index 4; the others
        # stay on the doll.
        for stub in ("LeftArmStitched", "RightArmStitched", "LegsStitched"):
            parts.append({"Name": stub, "Partner": True, "Attached": [0.0, 0.0], "AttachedOrder": 1})
    twins = [n for n in order if n in ("LeftHead", "RightHead")]
    for name in order:
        place = dict(STAND_IN[name])
        place.update({k: v for k, v in art.get(name, {}).items() if k in ("attached", "seam", "detachedRotation")})
        attached = place["attached"]
        per_row = 3 if big else 2
        if name in twins:
            per_row = 3
        sewing, centre, gap = sewing_for(name, rules[name], place["seam"], attached, scale, per_row)
        part = {
            "Name": name,
            "Type": "SiamesePart" if name in twins else "normal",
            "PartnerName": (twins[1] if name == twins[0] else twins[0]) if name in twins else "Torso",
            "Sprite": f"Sprite/dolls/{key}/{name}",
            "Attached": [r1(attached[0]), r1(attached[1])],
            "Detached": [r1(TABLE[name][0]), r1(TABLE[name][1])],
            "DetachedRotation": r1(place["detachedRotation"]),
            "Attaching": [r1(attached[0] + gap[0]), r1(attached[1] + gap[1])],
            "PartnerAttaching": [0.0, 0.0],
            "CameraPosition": [r1(centre[0]), r1(centre[1])],
            "CameraSize": CAMERA_SIZE,
            "AttachedOrder": 2,
            "DetachedOrder": 3,
        }
        if name in twins:
            other = twins[1] if name == twins[0] else twins[0]
            oplace = dict(STAND_IN[other])
            oplace.update({k: v for k, v in art.get(other, {}).items() if k == "attached"})
            part["PartnerAttaching"] = [r1(oplace["attached"][0] + gap[0]), r1(oplace["attached"][1] + gap[1])]
            if name == twins[0]:
                part["MovesBody"] = True
                part["BodyAttached"] = [0.0, 0.0]
                part["BodyDetached"] = [float(TWIN_BODY_DETACHED[0]), float(TWIN_BODY_DETACHED[1])]
        part["Sewing"] = sewing
        parts.append(part)
    if key == "Tutorial":
        parts.append({"Name": "FeetStitched", "Partner": True, "Attached": [0.0, 0.0], "AttachedOrder": 1})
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
    for doll in data["Dolls"]:
        doll["Parts"] = parts_for(doll)
    if "TutorialDoll" in data:
        data["TutorialDoll"]["Parts"] = parts_for(data["TutorialDoll"])
    after = dump(data) + "\n"
    if "--check" in sys.argv:
        sys.exit(0 if after == before else 1)
    with open(DOLLS, "w", encoding="utf-8") as f:
        f.write(after)


if __name__ == "__main__":
    main()
