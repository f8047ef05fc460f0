#!/usr/bin/env python3
# Writes medium.txt, the 64 x 64 map of four island countries, to standard output:
#   python3 data/maps/medium.py > data/maps/medium.txt
# The output is committed; the build reads medium.txt. Edit this script, not the output.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hexmap import walk, join, overlay, link_kind, RIVER, DEEP_RIVER, FROZEN_RIVER, print_grids, terrain_pictures, unit_sizes, weapon_names  # noqa: E402

W = H = 64
NAMES = ['北西国', '北東国', '南西国', '南東国']
# Land of each country: columns and rows of its island (inclusive), a channel of sea between them.
ISLANDS = [(4, 28, 4, 28), (35, 59, 4, 28), (4, 28, 35, 59), (35, 59, 35, 59)]

def natural(c, r):
    h = (c * 7 + r * 13 + (c * r) % 11) % 23
    return {0: 4, 1: 4, 2: 6, 3: 4, 4: 7, 5: 22, 6: 2, 7: 3, 8: 6}.get(h, 1)

terrain = [[30] * W for _ in range(H)]
owner = [['-'] * W for _ in range(H)]
for country, (c0, c1, r0, r1) in enumerate(ISLANDS):
    for r in range(r0 - 2, r1 + 3):
        for c in range(c0 - 2, c1 + 3):
            terrain[r][c] = 29
    for r in range(r0 - 1, r1 + 2):
        for c in range(c0 - 1, c1 + 2):
            terrain[r][c] = 28
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            terrain[r][c] = natural(c, r)
            owner[r][c] = str(country)

# Causeways across the channels join the islands by land, so that capture troops reach every island
# on foot as well as by sea: north-west to north-east and south-west to south-east about rows 16 and 47,
# north-west to south-west and north-east to south-east about columns 16 and 47. Each is seven hexes
# wide: on a narrower one the two sides' troops stand nose to nose and neither gets past.
CAUSEWAY_HALF_WIDTH = 3
ACROSS = range(-CAUSEWAY_HALF_WIDTH, CAUSEWAY_HALF_WIDTH + 1)
CAUSEWAYS = [(c, line + d) for line in (16, 47) for c in range(29, 35) for d in ACROSS] + \
            [(line + d, r) for line in (16, 47) for r in range(29, 35) for d in ACROSS]
for (c, r) in CAUSEWAYS:
    terrain[r][c] = 1

roads = {}   # (col, row) -> set of directions with a road
def lay_road(a, b):
    join(roads, walk(a, b))

buildings = []   # (col, row, terrain, country)
troops = []      # (country, weapon, col, row, name, housed)
places = []
for country, (c0, c1, r0, r1) in enumerate(ISLANDS):
    cx, cy = (c0 + c1) // 2, (r0 + r1) // 2
    # The port faces the channel in the middle of the map.
    px = c1 if c0 < 32 else c0
    py = r1 if r0 < 32 else r0
    sx = px + (2 if c0 < 32 else -2)
    sy = py + (2 if r0 < 32 else -2)
    own = [(cx, cy, 31), (cx - 6, cy - 6, 33), (cx + 6, cy + 6, 33), (cx - 7, cy + 6, 34),
           (cx + 5, cy - 7, 35), (cx - 3, cy + 2, 37), (cx + 2, cy - 3, 38), (px, py, 39), (cx + 3, cy + 3, 41),
           (cx - 6, cy + 1, 33), (cx + 6, cy - 1, 37)]
    # The last two: a city and an army base more, so that troops standing on some production buildings
    # leave others free to produce in.
    for (c, r, t) in own:
        terrain[r][c] = t
        buildings.append((c, r, country))
    places += [(NAMES[country][:-1] + '都', cx, cy), (NAMES[country][:-1] + '港', px, py)]
    # Roads join the capital to the two cities; the port still waits for its road.
    lay_road((cx, cy), (cx - 6, cy - 6))
    lay_road((cx, cy), (cx + 6, cy + 6))
    troops += [
        (country, 6, cx, cy, '司令部', False),
        (country, 1, cx - 1, cy, None, False),
        (country, 1, cx + 1, cy, None, False),
        (country, 12, cx - 3, cy + 2, None, False),
        (country, 11, cx - 2, cy + 2, None, False),
        (country, 15, cx + 1, cy + 1, None, False),
        (country, 21, cx - 1, cy - 1, None, False),
        (country, 7, cx, cy + 1, None, False),
        (country, 50, cx + 5, cy - 7, None, True),
        (country, 53, cx + 5, cy - 7, None, True),
        (country, 63, cx + 2, cy - 3, None, True),
        (country, 93, sx, sy, None, False),
        (country, 104, sx + (1 if c0 < 32 else -1), sy, None, False),
    ]

# Rivers on three islands, each from a spring to the coast, so that every river kind and a bridge meet a
# real map: (spring, the road hex it is bridged at or None, a hex it passes, the sea it runs to, kind).
# The north-west island keeps its ground as the map tool's tests know it.
RIVERS = [((56, 5), None, (59, 10), (62, 10), FROZEN_RIVER),
          ((16, 40), (12, 44), (4, 44), (1, 44), RIVER),
          ((54, 51), (49, 51), (44, 58), (44, 62), DEEP_RIVER)]
occupied = {(c, r) for (c, r, _) in buildings} | {(c, r) for (_, _, c, r, _, _) in troops}
overlays = {}   # (col, row) -> overlay word
bridges = []    # (col, row, link kind, country)
for (spring, bridge, mouth, sea, kind) in RIVERS:
    path = walk(spring, bridge) + walk(bridge, mouth)[1:] if bridge else walk(spring, mouth)
    for hex in walk(mouth, sea)[1:]:
        path.append(hex)
        if terrain[hex[1]][hex[0]] in (28, 29, 30):
            break
    flow = {}
    join(flow, path)
    for hex in path[:-1]:
        assert hex not in occupied, f'the river at {hex} meets a building or a troop'
        if hex == bridge:
            c, r = hex
            bridges.append((c, r, link_kind(roads[hex]), int(owner[r][c])))
            terrain[r][c] = 49
        else:
            assert hex not in roads, f'the river at {hex} crosses a road without a bridge'
            overlays[hex] = overlay(flow[hex], kind)
for (c, r, link, country) in bridges:
    buildings.append((c, r, country))

# A launch site on each island, firing the tactical ballistic missile (4000; the site stores id + 1).
LAUNCH_SITES = [(23, 14, 0), (54, 13, 1), (9, 52, 2), (41, 44, 3)]
for (c, r, country) in LAUNCH_SITES:
    assert (c, r) not in occupied and (c, r) not in roads and (c, r) not in overlays
    terrain[r][c] = 44
    buildings.append((c, r, country))

# Mines: land mines on the beaches before the north-east island's port, known to their owner; sea
# mines in the channels between the islands, known to nobody.
MINES = [(36, 27, 1, 3, 1 << 1), (37, 28, 1, 2, 1 << 1), (31, 22, 2, 3, 0), (32, 40, 2, 3, 0), (22, 31, 2, 2, 0)]

print('# 四島の海: the medium map. Four island countries around a central sea, each with land, sea and air')
print('# forces. Generated by medium.py; edit the script and run it again.')
print('[map]')
print('name 四島の海')
print('comment 海を挟んだ四つの島国が二つの同盟に分かれて争う中規模の地図。\\n陸・海・空の全兵力を使う。')
print(f'size {W} {H}')
print('income 1\nday-night 1\ndifficulty 3\nturn-limit 120\n')
# Production on (生産), so that the countries build up their forces. A country wins when its alliance
# holds every capital (the capitals are the mission targets); no troop carries a condition mark, so
# the troop condition stays off (with nothing to destroy it would be met at the first check).
print('[rules]\npreset 0\noption 33 1\n')
for country, name in enumerate(NAMES):
    print(f'[country {country}]')
    print(f'name {name}')
    print('control ' + ('person' if country == 0 else 'computer'))
    # Every country puts offence first: a country that defends first never sets out to take the others'
    # capitals.
    print('stance 0')
    # Two alliances across the diagonals, north-west with south-east and north-east with south-west, so
    # that each island borders both enemies and an alliance wins by holding the four capitals.
    print(f'alliance {country} {3 - country}')
    print(f'production {country}')
    print('funds 8000\nfunds-cap 200000\ntroop-limit 200\ncomposition 0 30 50 20\nvictory 1 0 0 0 0\n')
print_grids(terrain, owner)
road_hexes = [hex for hex in sorted(roads) if hex not in {(c, r) for (c, r, _) in buildings}]
links = {(c, r): link for (c, r, link, _) in bridges}
missiles = {(c, r) for (c, r, _) in LAUNCH_SITES}
PICTURES = terrain_pictures()
for (c, r, country) in buildings:
    print(f'[hex {c} {r}]\nbuilding-owner {country}\nvariant {PICTURES[terrain[r][c]]}')
    if (c, r) in roads:
        print('road ' + ' '.join(str(d) for d in sorted(roads[(c, r)])))
    if (c, r) in links:
        print(f'interval {links[(c, r)] + 1}')
    if (c, r) in missiles:
        print('missile 4001 3\ninterval 2')
for (c, r) in road_hexes:
    print(f'[hex {c} {r}]\nroad ' + ' '.join(str(d) for d in sorted(roads[(c, r)])))
for (c, r) in sorted(overlays):
    print(f'[hex {c} {r}]\noverlay {overlays[(c, r)]}')
for (c, r, kind, count, known) in MINES:
    print(f'[hex {c} {r}]\nmines {kind} {count} {known}')
print()
for number, (name, c, r) in enumerate(places, 1):
    print(f'[place {number}]\nname {name}\nat {c} {r}' + ('\ntarget 1' if name.endswith('都') else ''))
print()
UNIT_SIZES = unit_sizes()
WEAPON_NAMES = weapon_names()
slots = [0] * 4
for (country, weapon, c, r, name, housed) in troops:
    print(f'[troop {country} {slots[country]}]\nweapon {weapon}\nmembers {UNIT_SIZES[weapon]}\nat {c} {r}')
    print(f'name {NAMES[country][:-1]}{name}' if name else f'name {WEAPON_NAMES[weapon]}')
    if housed:
        print('housed')
    slots[country] += 1
