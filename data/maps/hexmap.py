import os

# Hex helpers shared by the map generators (medium.py, simple.py): steps and distances as the program
# numbers them, roads, rivers with their overlay words, and bridges where a river meets a road.

# Directions: 0 W, 1 SW, 2 SE, 3 E, 4 NE, 5 NW; odd rows are shifted right.
def step(c, r, d):
    s = c + (r & 1)
    return [(c - 1, r), (s - 1, r + 1), (s, r + 1), (c + 1, r), (s, r - 1), (s - 1, r - 1)][d]

def distance(a, b):
    def cube(c, r):
        x = c - (r - (r & 1)) // 2
        return x, r, -x - r
    (ax, ay, az), (bx, by, bz) = cube(*a), cube(*b)
    return max(abs(ax - bx), abs(ay - by), abs(az - bz))

def walk(a, b):
    """The hexes from a to b, both included, each step the one that gets nearest to b."""
    path = [a]
    while a != b:
        a = step(*a, min(range(6), key=lambda d: distance(step(*a, d), b)))
        path.append(a)
    return path

def direction(a, b):
    return next(d for d in range(6) if step(*a, d) == b)

def join(links, path):
    """Adds to links (hex -> set of directions) the joins along the path."""
    for a, b in zip(path, path[1:]):
        d = direction(a, b)
        links.setdefault(a, set()).add(d)
        links.setdefault(b, set()).add((d + 3) % 6)

def mask(directions):
    return sum(1 << d for d in directions)

# Overlay word of a river over another terrain: the directions it runs to, and its kind in bits 6..7.
RIVER, DEEP_RIVER, FROZEN_RIVER = 0, 1, 2
def overlay(directions, kind):
    return mask(directions) | kind << 6

# Bridge links: the masks of link kinds 0..8 (SW-NE, SE-NW, W-E, SW-NW, W-NE, E-NW, SE-NE, SW-E, W-SE).
LINK_MASKS = [18, 36, 9, 34, 17, 40, 20, 10, 5]
def link_kind(directions):
    return LINK_MASKS.index(mask(directions))

def print_grids(terrain, owner):
    """The [terrain] and [territory] sections."""
    print('[terrain]')
    for row in terrain:
        print(' '.join(f'{t:2d}' for t in row))
    print('\n[territory]')
    for row in owner:
        print(' '.join(row))
    print()

def terrain_pictures():
    """Each terrain id's picture number (絵, column 98 of land.csv). A building hex stores it as its
    variant: the map draws a building from the building sheet's column the hex names."""
    pictures = []
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'master', 'land.csv')
    with open(path, encoding='utf-8') as csv:
        for line in csv:
            if line.strip() and not line.startswith('#'):
                pictures.append(int(line.split(',')[97]))
    return pictures

def weapon_rows():
    """The fields of each weapon row of weapon.csv."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'master', 'weapon.csv')
    with open(path, encoding='utf-8') as csv:
        for line in csv:
            if line.strip() and not line.startswith('#'):
                yield [f.strip() for f in line.split(',')]

def unit_sizes():
    """Each weapon's unit size (編成, column 7 of weapon.csv): troops start at full strength."""
    return {int(fields[0]): int(fields[7]) for fields in weapon_rows()}

def weapon_names():
    """Each weapon's name (column 1 of weapon.csv): a troop is named after its weapon, as production
    names the troops it makes."""
    return {int(fields[0]): fields[1] for fields in weapon_rows()}
