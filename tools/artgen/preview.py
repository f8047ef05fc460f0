#!/usr/bin/env python3
# A preview of a map description composed from the built pictures in the map window's drawing order
# (terrain or building with its owner's colour, bridge, river overlay, territory tint, mines, the top
# troop of each hex), for judging the pictures at each zoom while drawing them. It is not the program's
# map window: hover marks, fog, night, joins, shores and labels are left out.
#   preview.py <bin folder> <map.txt> <data/master> <out.ppm> <d: 16, 32 or 48> <col> <row> <columns> <rows>
#   convert out.ppm out.png
import colorsys, struct, sys, os, re

BIN, MAP, MASTER, OUT = sys.argv[1:5]
D, C0, R0, COLS, ROWS = map(int, sys.argv[5:10])
KEY = (255, 0, 255)

def read_bmp(path):
    b = open(path, 'rb').read()
    off, = struct.unpack_from('<I', b, 10)
    w, h, _, bits = struct.unpack_from('<iiHH', b, 18)
    pal = []
    if bits == 8:
        n = (off - 54) // 4
        pal = [(b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]) for i in range(n)]
    stride = ((w * bits + 31) // 32) * 4
    rows = []
    for y in range(abs(h)):
        src = off + (abs(h) - 1 - y) * stride if h > 0 else off + y * stride
        if bits == 24:
            rows.append([(b[src + 3 * x + 2], b[src + 3 * x + 1], b[src + 3 * x]) for x in range(w)])
        else:
            rows.append([pal[b[src + x]] for x in range(w)])
    return rows

cache = {}
def sheet(name):
    if name not in cache:
        cache[name] = read_bmp(os.path.join(BIN, *name.split('/')))
    return cache[name]

def rotate(c, angle):
    if c == KEY: return c
    h, s, v = colorsys.rgb_to_hsv(*(x / 255 for x in c))
    if s < 0.08: return c
    r, g, b = colorsys.hsv_to_rgb((h + angle / 360) % 1, s, v)
    return (round(r * 255), round(g * 255), round(b * 255))

def cell(name, cx, cy, d, angle=None):
    rows = sheet(name)
    out = [row[cx * d:(cx + 1) * d] for row in rows[cy * d:(cy + 1) * d]]
    if angle is not None:
        out = [[rotate(p, angle) for p in row] for row in out]
    return out

W, H = COLS * D + D // 2, ROWS * 3 * D // 4 + D // 4
canvas = [[(22, 28, 38)] * W for _ in range(H)]
def blit(tile, x, y):
    for j, row in enumerate(tile):
        if 0 <= y + j < H:
            line = canvas[y + j]
            for i, p in enumerate(row):
                if p != KEY and 0 <= x + i < W:
                    line[x + i] = p

# master data
land = [l for l in open(os.path.join(MASTER, 'land.csv'), encoding='utf-8') if not l.startswith('#') and l.strip()]
picture = [int(l.split(',')[97]) for l in land]
angles = {}
for l in open(os.path.join(MASTER, 'colors.csv'), encoding='utf-8'):
    if l.strip() and not l.startswith('#'):
        f = [int(x) for x in l.split(',')[:2]]
        angles[f[0]] = f[1]
marks = {}
for l in open(os.path.join(MASTER, 'weapon.csv'), encoding='utf-8'):
    if l.strip() and not l.startswith('#'):
        f = [x.strip() for x in l.split(',')]
        marks[int(f[0])] = (int(f[-6]), int(f[-4]))  # type icon 32, mini icon 32

# map
text = open(MAP, encoding='utf-8').read().split('\n')
terrain, territory, hexes, troops = [], [], {}, []
section, cur = None, None
for line in text:
    line = line.split('#')[0].strip() if not line.startswith('name') else line.strip()
    if not line: continue
    if line.startswith('['):
        section = line
        m = re.match(r'\[hex (\d+) (\d+)\]', line)
        if m: cur = hexes.setdefault((int(m[1]), int(m[2])), {})
        if line.startswith('[troop'):
            country = int(line.split()[1]); troops.append({'country': country})
        continue
    if section == '[terrain]': terrain.append([int(x) for x in line.split()])
    elif section == '[territory]': territory.append(line.split())
    elif section.startswith('[hex'): k, *v = line.split(); cur[k] = v
    elif section.startswith('[troop'):
        k, *v = line.split()
        if k == 'weapon': troops[-1]['weapon'] = int(v[0])
        if k == 'at': troops[-1]['at'] = (int(v[0]), int(v[1]))
        if k == 'housed': troops[-1]['housed'] = True

s = str(D)
for row in range(R0, R0 + ROWS):
    for col in range(C0, C0 + COLS):
        x, y = D * (col - C0) + (D // 2) * (row & 1), (row - R0) * 3 * D // 4
        t = terrain[row][col]; h = hexes.get((col, row), {})
        ov = int(h['overlay'][0]) if 'overlay' in h else 0
        if 'building-owner' in h:
            owner = h['building-owner'][0]
            blit(cell(f'bmp/land{s}_build.bmp', picture[t], 0, D), x, y)
            if owner != '-':
                blit(cell(f'bmp/land{s}_build.bmp', picture[t], 1, D, angles[4 + int(owner)]), x, y)
            if t == 49 and 'interval' in h:   # a bridge building: the deck along its link
                link = int(h['interval'][0]) - 1
                blit(cell(f'bmp/bridge{s}.bmp', link, 0, D), x, y)
                if owner != '-':
                    blit(cell(f'bmp/bridge{s}.bmp', link, 1, D, angles[4 + int(owner)]), x, y)
        else:
            blit(cell(f'bmp/land{s}_base.bmp', picture[t], 1, D), x, y)
            if ov & 63:
                blit(cell(f'bmp/road_{s}.bmp', ov & 63, 1 + (ov >> 6) + 4, D), x, y)
            terr = territory[row][col]
            if terr != '-':
                blit(cell(f'bmp/road_{s}.bmp', int(terr) + 1, 4, D), x, y)
        if 'mines' in h:
            mx = {16: 160, 32: 96, 48: 0}[D] + D * (int(h['mines'][0]) - 1)
            rows_ = sheet('bmp/jirai.bmp')
            blit([r[mx:mx + D] for r in rows_[0:D]], x, y)
seen = set()
for tr in troops:
    if 'at' not in tr or tr.get('housed') or tr['at'] in seen: continue
    col, row = tr['at']
    if not (C0 <= col < C0 + COLS and R0 <= row < R0 + ROWS): continue
    seen.add(tr['at'])
    x, y = D * (col - C0) + (D // 2) * (row & 1), (row - R0) * 3 * D // 4
    icon, mini = marks[tr['weapon']]
    angle = angles[4 + tr['country']]
    if D == 16:
        blit(cell('bmp/unit16.bmp', icon // 16, icon % 16, 16, angle), x, y)
    else:
        blit(cell(f'munit/unit01_{1 if D == 32 else 2}.bmp', mini - 101, 0, D, angle), x, y)

with open(OUT, 'wb') as f:
    f.write(b'P6 %d %d 255\n' % (W, H))
    f.write(bytes(v for row in canvas for p in row for v in p))
