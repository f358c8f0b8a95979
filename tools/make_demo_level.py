#!/usr/bin/env python3
"""Writes the demo world's level data (Assets/Resources/Levels/DemoLevel.json): a 30 x 30 island with a
sea around it, a lake, a mountain ridge, grassland and forest biomes, the player's city with tiers 1-3 and
starting constructions, and resource nodes of several kinds. Deterministic: run it again after editing."""
import json
import os
import random

SIZE = 30
FIELD, GRASSLAND, MOUNTAINS, WATER, INNER_WATER = "Field", "Grassland", "Mountains", "Water", "InnerWater"
APPLE_WOOD, STONE, TOPAZ, PINE_WOOD, GREEN_MUSHROOM = "AppleWood", "Stone", "Topaz", "PineWood", "GreenMushroom"
CITY_CENTRE = (9, 10)
# Construction keys of Assets/Resources/Quorvel/ConstructionDataList.json.
SAWMILL, QUARRY, MILL, FORGE = 101, 102, 103, 104
CATALOGUE_KEY = 4242


def hex_distance(a, b):
    # Offset coordinates of a plain grid (odd rows shifted right) to axial, then the hex distance.
    def axial(c):
        return c[0] - (c[1] - (c[1] & 1)) // 2, c[1]
    (aq, ar), (bq, br) = axial(a), axial(b)
    dq, dr = bq - aq, br - ar
    return max(abs(dq), abs(dr), abs(dq + dr))


def main():
    rng = random.Random(30)
    cells = {}
    for y in range(SIZE):
        for x in range(SIZE):
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            record = {"terrain": FIELD}
            if edge < 2 or (edge == 2 and rng.random() < 0.4):
                record["terrain"] = WATER
            elif (x - 22) ** 2 + (y - 21) ** 2 <= 9:
                record["terrain"] = INNER_WATER
            elif (x - y in (7, 8) and 12 <= x <= 26) or (3 <= x <= 5 and 18 <= y <= 24):
                record["terrain"] = MOUNTAINS
            elif y < 9 or (x > 18 and y < 16):
                record["terrain"] = GRASSLAND
                record["biomeId"] = 1 if x < 16 else 2
            cells[(x, y)] = record

    # The player's city: tier by distance from its centre, starting constructions on tier cells.
    starts = {(9, 10): SAWMILL, (10, 11): QUARRY, (8, 12): MILL, (11, 9): FORGE}
    for (x, y), record in cells.items():
        d = hex_distance(CITY_CENTRE, (x, y))
        if d <= 3 and record["terrain"] in (FIELD, GRASSLAND):
            record["cityId"] = 1
            record["tierId"] = 1 if d <= 1 else 2 if d <= 2 else 3
            if (x, y) in starts:
                record["constructionDataKey"] = starts[(x, y)]
        elif 4 <= d <= 5 and record["terrain"] in (FIELD, GRASSLAND):
            record["tierId"] = 3

    # Resource nodes on free walkable cells: wood on grassland, stone by the ridge, gems and mushrooms.
    for (x, y), record in sorted(cells.items()):
        if record["terrain"] not in (FIELD, GRASSLAND) or "cityId" in record or "tierId" in record:
            continue
        roll = rng.random()
        if record["terrain"] == GRASSLAND and roll < 0.25:
            record["resourceType"] = APPLE_WOOD if record.get("biomeId") == 1 else PINE_WOOD
        elif record["terrain"] == FIELD and roll < 0.08:
            record["resourceType"] = STONE
        elif record["terrain"] == FIELD and roll < 0.11:
            record["resourceType"] = TOPAZ
        elif roll > 0.97:
            record["resourceType"] = GREEN_MUSHROOM

    rows = []
    for y in range(SIZE):
        rows.append("      " + ", ".join(json.dumps(cells[(x, y)]) for x in range(SIZE)))
    text = (
        '{\n  "type": "LevelGenerationData",\n  "name": "DemoLevel",\n  "fields": {\n'
        f'    "levelSize": {{"x": {SIZE}, "y": {SIZE}}},\n'
        f'    "constructionDataKey": {CATALOGUE_KEY},\n'
        '    "cellData": [\n' + ",\n".join(rows) + "\n    ],\n"
        '    "biomes": [{"color": {"r": 0.45, "g": 0.8, "b": 0.3, "a": 1}}, {"color": {"r": 0.2, "g": 0.5, "b": 0.25, "a": 1}}],\n'
        '    "biomeMaterials": [{"asset": "World/Materials/Meadow"}, {"asset": "World/Materials/Forest"}]\n'
        "  }\n}\n"
    )
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(root, "Assets", "Resources", "Levels", "DemoLevel.json"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
