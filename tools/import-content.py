#!/usr/bin/env python3
"""import-content.py - the drawing and writing half of tools/import-content.

Reads the packages tools/import-content unpacked into WORK (WORK/root/<package>/,
their versions in WORK/versions.txt and the Natural Earth outlines that
tools/import-content.R wrote to WORK/outlines.txt), then crops and encodes the
photographs, draws the world map and cuts it into tiles (tools/tile-map),
and writes Pictures/, Csv/, Map/, Fonts/, licenses/, ATTRIBUTION.md and the
photo credits (tools/make-photo-credits) into ASSETS. What it reads and why
is told in tools/import-content.

Usage: tools/import-content.py WORK ASSETS (needs python3-pil, python3-cairo
and jpegtran; tools/import-content installs them and runs this).
"""
import io, json, math, os, re, shutil, struct, subprocess, sys, zlib
import cairo
from PIL import Image, ImageChops, ImageCms, ImageFilter, ImageOps

WORK, ASSETS = sys.argv[1], sys.argv[2]
TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(WORK, 'root')
VERSIONS = dict(l.split(' ', 1) for l in open(os.path.join(WORK, 'versions.txt')).read().splitlines() if l)

# ---------------------------------------------------------------- regions
# name, English title, Korean title, marker longitude/latitude, ad stage.
# Markers sit on the region's own ground; the wonders journey sits just north
# of Rio de Janeiro (one of its photographs), where no other marker is near,
# and Europe on the lower Danube at Galati, inland of its delta. A marker in
# the water of the drawn map stops the run (see the map section).
REGIONS = [
    ('NorthAmerica',      'North America',          '북아메리카',     -98.0,  39.0, 5),
    ('WondersOfTheWorld', 'Wonders of the World',   '세계의 불가사의', -43.2, -22.2, 4),
    ('France',            'France',                 '프랑스',          2.5,  46.6, 5),
    ('Germany',           'Germany',                '독일',           13.4,  52.5, 6),
    ('Africa',            'Africa',                 '아프리카',        21.0,   2.0, 4),
    ('Europe',            'Europe',                 '유럽',           28.1,  45.4, 5),
    ('India',             'India',                  '인도',           78.5,  22.0, 6),
    ('Asia',              'Asia',                   '아시아',         104.0,  35.0, 4),
]

# ---------------------------------------------------------------- photos
# (region, stage, source, crop box (x, y, w, h) in source pixels, subject)
# source is 'archive:path' inside a gcompris .rcc archive, 'lomiri:file' or
# 'palapeli:file'. A box wider than tall gives a 1080 x 810 picture, a taller
# one 810 x 1080; every box is exactly 4:3 or 3:4.
PHOTOS = [
    # North America: monuments of the United States, its wildlife, and a
    # polar bear from Churchill, Manitoba.
    ('NorthAmerica', 1, 'explore_monuments:usa/statueofLiberty.webp', (0, 0, 768, 1024), 'Statue of Liberty, New York'),
    ('NorthAmerica', 2, 'explore_monuments:usa/mountRushmore.webp', (0, 0, 1024, 768), 'Mount Rushmore, South Dakota'),
    ('NorthAmerica', 3, 'explore_world_animals:animals/bison.webp', (0, 0, 1024, 768), 'American bison'),
    ('NorthAmerica', 4, 'palapeli:cincinnati-bridge.jpg', (16, 0, 1270, 953), 'Roebling Suspension Bridge, Cincinnati'),
    ('NorthAmerica', 5, 'explore_world_animals:animals/polar_bear.webp', (0, 0, 1024, 768), 'Polar bear, Churchill, Manitoba'),
    ('NorthAmerica', 6, 'explore_monuments:usa/canyondeChelly.webp', (51, 0, 922, 692), 'Canyon de Chelly, Arizona'),
    ('NorthAmerica', 7, 'explore_world_animals:animals/moose.webp', (57, 0, 910, 683), 'Moose'),
    ('NorthAmerica', 8, 'explore_monuments:usa/castillodeSanMarcos.webp', (95, 0, 834, 626), 'Castillo de San Marcos, Florida'),
    ('NorthAmerica', 9, 'erase:pika.webp', (240, 0, 1440, 1080), 'American pika'),
    ('NorthAmerica', 10, 'explore_monuments:usa/navajo.webp', (0, 0, 1024, 768), 'Betatakin cliff dwellings, Navajo National Monument'),
    ('NorthAmerica', 11, 'explore_monuments:usa/fortSumter.webp', (64, 0, 896, 672), 'Fort Sumter, South Carolina'),
    ('NorthAmerica', 12, 'explore_monuments:usa/georgeWashingtonBirthplace.webp', (68, 0, 888, 666), 'George Washington Birthplace, Virginia'),

    # The new seven wonders and the Great Pyramid, each at its real place.
    ('WondersOfTheWorld', 1, 'explore_monuments:wonders/tajMahal.webp', (63, 0, 897, 673), 'Taj Mahal, Agra, India'),
    ('WondersOfTheWorld', 2, 'explore_monuments:egypt/greatPyramidOfGiza.webp', (55, 0, 913, 685), 'Great Pyramid of Giza, Egypt'),
    ('WondersOfTheWorld', 3, 'explore_monuments:wonders/colosseum.webp', (68, 0, 888, 666), 'Colosseum, Rome, Italy'),
    ('WondersOfTheWorld', 4, 'explore_monuments:wonders/christTheRedeemer.webp', (55, 0, 913, 685), 'Christ the Redeemer, Rio de Janeiro, Brazil'),
    ('WondersOfTheWorld', 5, 'explore_monuments:wonders/machuPicchu.webp', (128, 0, 768, 576), 'Machu Picchu, Peru'),
    ('WondersOfTheWorld', 6, 'explore_monuments:wonders/petra.webp', (32, 0, 960, 720), 'Petra, Jordan'),
    ('WondersOfTheWorld', 7, 'explore_monuments:wonders/greatWallofChina.webp', (1, 0, 1021, 766), 'Great Wall of China'),
    ('WondersOfTheWorld', 8, 'explore_monuments:wonders/chichenItza.webp', (185, 0, 727, 545), 'El Castillo, Chichen Itza, Mexico'),

    ('France', 1, 'explore_monuments:france/eiffelTower.webp', (0, 0, 1024, 768), 'Eiffel Tower, Paris'),
    ('France', 2, 'explore_monuments:france/montStMichel.webp', (256, 0, 768, 576), 'Mont-Saint-Michel, Normandy'),
    ('France', 3, 'explore_monuments:france/chateaudeChenonceau.webp', (0, 0, 1024, 768), 'Chateau de Chenonceau, Loire Valley'),
    ('France', 4, 'explore_monuments:france/arlesAmphitheater.webp', (0, 0, 1024, 768), 'Roman amphitheatre, Arles'),
    ('France', 5, 'explore_monuments:france/pontduGard.webp', (116, 0, 908, 681), 'Pont du Gard'),
    ('France', 6, 'explore_monuments:france/chateaudeChambord.webp', (0, 0, 1024, 768), 'Chateau de Chambord, Loire Valley'),
    ('France', 7, 'explore_monuments:france/citedeCarcassonne.webp', (0, 0, 1024, 768), 'Cite de Carcassonne'),
    ('France', 8, 'explore_monuments:france/palaisdesPapes.webp', (0, 0, 1024, 768), 'Palais des Papes, Avignon'),
    ('France', 9, 'explore_monuments:france/rocamadour.webp', (80, 0, 909, 682), 'Rocamadour'),
    ('France', 10, 'explore_monuments:france/reimsCathedral.webp', (0, 0, 1024, 768), 'Reims Cathedral'),

    ('Germany', 1, 'explore_monuments:germany/neuschwansteinCastle.webp', (57, 0, 910, 683), 'Neuschwanstein Castle, Bavaria'),
    ('Germany', 2, 'explore_monuments:germany/brandenburgGate.webp', (0, 0, 1024, 768), 'Brandenburg Gate, Berlin'),
    ('Germany', 3, 'erase:gosling.webp', (240, 0, 1440, 1080), 'Greylag gosling, Wagbachniederung'),
    ('Germany', 4, 'explore_monuments:germany/berlinCathedral.webp', (57, 0, 910, 683), 'Berlin Cathedral'),
    ('Germany', 5, 'erase:alpaca.webp', (40, 0, 1440, 1080), 'Alpacas in Duelmen'),
    ('Germany', 6, 'explore_monuments:germany/schwerinPalace.webp', (90, 0, 910, 683), 'Schwerin Palace'),
    ('Germany', 7, 'erase:heron.webp', (0, 0, 1440, 1080), 'Purple heron, Wagbachniederung'),
    ('Germany', 8, 'explore_monuments:germany/wormsCathedral.webp', (0, 0, 888, 666), 'Worms Cathedral'),
    ('Germany', 9, 'explore_monuments:germany/aulaPalatina.webp', (40, 0, 909, 682), 'Aula Palatina, Trier'),
    ('Germany', 10, 'explore_monuments:germany/trierImperialBaths.webp', (77, 0, 758, 569), 'Imperial Baths, Trier'),

    ('Africa', 1, 'erase:giraffe.webp', (480, 0, 1440, 1080), 'Giraffe'),
    ('Africa', 2, 'erase:meerkats.webp', (384, 0, 1440, 1080), 'Meerkats, Tswalu, South Africa'),
    ('Africa', 3, 'erase:cheetah.webp', (470, 0, 1440, 1080), 'Cheetah'),
    ('Africa', 4, 'erase:gorilla.webp', (200, 0, 1440, 1080), 'Mountain gorilla'),
    ('Africa', 5, 'explore_monuments:egypt/redPyramid.webp', (0, 0, 1024, 768), 'Red Pyramid, Dahshur, Egypt'),
    ('Africa', 6, 'explore_world_animals:animals/lemur.webp', (57, 0, 910, 683), 'Ring-tailed lemurs'),
    ('Africa', 7, 'explore_monuments:egypt/bentPyramid.webp', (0, 0, 1024, 768), 'Bent Pyramid, Dahshur, Egypt'),
    ('Africa', 8, 'explore_world_music:music/africa.webp', (100, 0, 857, 643), 'Bata drums'),

    # Europe: mountains and wildlife from Spain to the Danube delta.
    ('Europe', 1, 'lomiri:picosdeeuropa_by_Aitzol_Berasategi.jpg', (0, 0, 3264, 2448), 'Picos de Europa, Spain'),
    ('Europe', 2, 'erase:goat.webp', (280, 0, 1440, 1080), 'Valais Blackneck goat, Belalp, Switzerland'),
    ('Europe', 3, 'erase:chamaeleon.webp', (100, 0, 1440, 1080), 'Mediterranean chameleon, Samos, Greece'),
    ('Europe', 4, 'erase:squirrel.webp', (120, 0, 1440, 1080), 'Red squirrel, Oleksandriia park, Ukraine'),
    ('Europe', 5, 'lomiri:aitzgorri_by_Aitzol_Berasategi.jpg', (173, 0, 2741, 2056), 'Aitzgorri, Basque Country, Spain'),
    ('Europe', 6, 'erase:spoonbills.webp', (215, 0, 1440, 1080), 'Spoonbills in the Danube delta'),
    ('Europe', 7, 'erase:caterpillar.webp', (0, 0, 1440, 1080), 'Swallowtail caterpillar, Keila, Estonia'),
    ('Europe', 8, 'explore_world_animals:animals/hedgehog.webp', (24, 0, 975, 731), 'Northern white-breasted hedgehog'),

    ('India', 1, 'explore_monuments:india/hawaMahal.webp', (0, 0, 1024, 768), 'Hawa Mahal, Jaipur'),
    ('India', 2, 'explore_monuments:india/goldenTemple.webp', (0, 0, 1024, 768), 'Golden Temple, Amritsar'),
    ('India', 3, 'explore_monuments:india/gatewayofIndia.webp', (0, 0, 1024, 768), 'Gateway of India, Mumbai'),
    ('India', 4, 'erase:horse.webp', (0, 0, 1440, 1080), 'Zanskari horse in Ladakh'),
    ('India', 5, 'explore_monuments:india/qutubMinar.webp', (0, 0, 768, 1024), 'Qutub Minar, Delhi'),
    ('India', 6, 'explore_monuments:india/charminar.webp', (0, 0, 768, 1024), 'Charminar, Hyderabad'),
    ('India', 7, 'erase:macaque.webp', (480, 0, 1440, 1080), 'Bonnet macaques, Anaimalai Hills'),
    ('India', 8, 'explore_monuments:india/mysorePalace.webp', (127, 0, 770, 578), 'Mysore Palace'),
    ('India', 9, 'explore_monuments:india/konarkSunTemple.webp', (0, 0, 1024, 768), 'Konark Sun Temple'),
    ('India', 10, 'explore_monuments:india/greatStupa.webp', (57, 0, 910, 683), 'Great Stupa, Sanchi'),
    ('India', 11, 'explore_monuments:india/rangGhar.webp', (0, 0, 1024, 768), 'Rang Ghar, Sivasagar, Assam'),
    ('India', 12, 'explore_monuments:india/ajantaCave.webp', (0, 0, 1024, 768), 'Ajanta Caves'),

    # Asia east of India: animals from their home ranges and taiko in Japan.
    ('Asia', 1, 'explore_world_animals:animals/panda.webp', (58, 0, 908, 681), 'Giant panda'),
    ('Asia', 2, 'erase:red_panda.webp', (240, 0, 1440, 1080), 'Red panda'),
    ('Asia', 3, 'erase:rhinoceros.webp', (285, 0, 1440, 1080), 'Greater one-horned rhinoceros'),
    ('Asia', 4, 'explore_world_music:music/japan.webp', (57, 0, 910, 683), 'Taiko drummers, Japan'),
    ('Asia', 5, 'erase:gibbon.webp', (240, 0, 1440, 1080), 'Lar gibbon, Kaeng Krachan, Thailand'),
    ('Asia', 6, 'erase:calf.webp', (212, 0, 1440, 1080), 'Calf on Don Det, Laos'),
    ('Asia', 7, 'erase:long_nosed_monkey.webp', (40, 0, 1440, 1080), 'Proboscis monkey with her baby'),
    ('Asia', 8, 'explore_world_animals:animals/dragon.webp', (57, 0, 909, 682), 'Komodo dragon'),
]

# The explore_monuments README lists the Aula Palatina photograph under a
# misspelt file name; its source link (Trier Konstantinbasilika) confirms it.
CREDIT_ALIASES = {
    'explore_monuments:germany/aulaPalatina.webp': 'germany/audaPalatina.webp',
}

ALLOWED_LICENCES = {'public-domain', 'CC0-1.0', 'CC-BY-3.0', 'CC-BY-4.0', 'CC-BY-SA-4.0'}
LICENCE_INFO = {
    'public-domain': ('Public domain', None, None),
    'CC0-1.0': ('CC0 1.0', 'https://creativecommons.org/publicdomain/zero/1.0/', 'CC0-1.0.txt'),
    'CC-BY-3.0': ('CC BY 3.0', 'https://creativecommons.org/licenses/by/3.0/', 'CC-BY-3.0.txt'),
    'CC-BY-4.0': ('CC BY 4.0', 'https://creativecommons.org/licenses/by/4.0/', 'CC-BY-4.0.txt'),
    'CC-BY-SA-4.0': ('CC BY-SA 4.0', 'https://creativecommons.org/licenses/by-sa/4.0/', 'CC-BY-SA-4.0.txt'),
    'OFL-1.1': ('SIL OFL 1.1', 'https://openfontlicense.org/', 'OFL-1.1.txt'),
}

# Grid per stage for a region of n stages: (Column, Row, ExceptCount) for a
# landscape photo. Grids grow from 3 x 3 to 6 x 6; the preset blocks make the
# first stages gentle and thin out as the grids grow.
PROGRESSIONS = {
    8:  [(3, 3, 4), (3, 3, 3), (4, 3, 3), (4, 4, 3), (5, 4, 2), (5, 5, 1), (6, 5, 1), (6, 6, 0)],
    9:  [(3, 3, 4), (3, 3, 3), (4, 3, 3), (4, 3, 2), (4, 4, 2), (5, 4, 2), (5, 5, 1), (6, 5, 1), (6, 6, 0)],
    10: [(3, 3, 4), (3, 3, 3), (4, 3, 3), (4, 3, 2), (4, 4, 2), (5, 4, 2), (5, 4, 1), (5, 5, 1), (6, 5, 1), (6, 6, 0)],
    11: [(3, 3, 4), (3, 3, 3), (4, 3, 3), (4, 3, 2), (4, 4, 2), (4, 4, 2), (5, 4, 1), (5, 4, 1), (5, 5, 1), (6, 5, 1), (6, 6, 0)],
    12: [(3, 3, 4), (3, 3, 3), (4, 3, 3), (4, 3, 2), (4, 4, 2), (4, 4, 2), (5, 4, 2), (5, 4, 1), (5, 5, 1), (6, 5, 1), (6, 5, 0), (6, 6, 0)],
}

LONG_SIDE, SHORT_SIDE = 1080, 810
MAX_PHOTO_BYTES = 300_000
# The map screen zooms the 1800 x 900 map units up to three times, so the
# picture has three pixels per map unit to stay sharp at the closest zoom.
MAP_SIZE = (5400, 2700)
MAP_UNITS = (1800, 900)
MAP_TILE = 600      # pixels; a multiple of 8 for the lossless cut

def fail(msg):
    sys.exit('import-content: ' + msg)

# ---------------------------------------------------------------- readers
def read_rcc(blob):
    """Qt resource archive: a tree of nodes, a name table and a data table."""
    if blob[:4] != b'qres':
        raise ValueError('not a Qt resource archive')
    version, tree, data, names = struct.unpack('>IIII', blob[4:20])
    node_size = 22 if version >= 2 else 14
    out = {}
    def name_at(off):
        n, = struct.unpack('>H', blob[names + off:names + off + 2])
        return blob[names + off + 6:names + off + 6 + 2 * n].decode('utf-16-be')
    def walk(index, prefix, depth):
        if depth > 64:
            raise ValueError('resource tree too deep')
        base = tree + index * node_size
        name_off, flags = struct.unpack('>IH', blob[base:base + 6])
        name = name_at(name_off) if index else ''
        path = prefix + '/' + name if prefix else name
        if flags & 2:
            count, first = struct.unpack('>II', blob[base + 6:base + 14])
            for child in range(first, first + count):
                walk(child, path, depth + 1)
        else:
            off, = struct.unpack('>I', blob[base + 10:base + 14])
            size, = struct.unpack('>I', blob[data + off:data + off + 4])
            payload = blob[data + off + 4:data + off + 4 + size]
            if flags & 1:
                payload = zlib.decompress(payload[4:])
            elif flags & 4:
                raise ValueError('zstd-compressed entries are not supported')
            out[path] = payload
    walk(0, '', 0)
    return out

_rcc_cache = {}
def rcc_resources(archive):
    """Files under the activity's resource/ folder, keyed by path below it."""
    if archive not in _rcc_cache:
        path = os.path.join(ROOT, 'gcompris-qt-data', 'usr/share/gcompris-qt/rcc', archive + '.rcc')
        files = read_rcc(open(path, 'rb').read())
        marker = '/%s/resource/' % archive
        _rcc_cache[archive] = {k.split(marker, 1)[1]: v for k, v in files.items() if marker in k}
    return _rcc_cache[archive]

def parse_gcompris_readme(text):
    """Blocks of 'Copyright:/License:/Source:/Files:' lines, files one per line or inline."""
    entries = {}
    for block in re.split(r'\n\s*\n', text):
        fields, files, key = {}, [], None
        for line in block.splitlines():
            m = re.match(r'^(Copyright|License|Source|Files|Comments):\s*(.*)$', line)
            if m:
                key, value = m.group(1), m.group(2).strip()
                if key == 'Files':
                    files += value.split()
                else:
                    fields[key] = value
            elif key == 'Files' and line.strip():
                files.append(line.strip())
        for f in files:
            entries[f] = fields
    return entries

def deb5_paragraphs(text):
    return [p for p in re.split(r'\n\s*\n', text) if p.strip()]

def deb5_field(par, name):
    m = re.search(r'^%s:[ \t]*(.*(?:\n[ \t]+.*)*)' % re.escape(name), par, re.M)
    return m.group(1) if m else None

def deb5_licence_text(copyright_text, name):
    """Full text of a stand-alone 'License: NAME' paragraph of a copyright file."""
    for par in deb5_paragraphs(copyright_text):
        first = par.lstrip('\n').splitlines()[0]
        if first.strip() == 'License: ' + name:
            body = par.lstrip('\n').splitlines()[1:]
            return '\n'.join('' if l.strip() == '.' else l[1:] for l in body).strip() + '\n'
    fail('no licence text %s in copyright file' % name)

def norm_licence(s):
    t = s.strip().replace(' ', '-').upper()
    if t in ('PUBLIC-DOMAIN',):
        return 'public-domain'
    return t

def credit_for(source):
    kind, path = source.split(':', 1)
    if kind == 'lomiri':
        text = open(os.path.join(ROOT, 'lomiri-wallpapers-16.04', 'usr/share/doc/lomiri-wallpapers-16.04/copyright')).read()
        for par in deb5_paragraphs(text):
            files = (deb5_field(par, 'Files') or '').split()
            if any(os.path.basename(f) == path for f in files):
                return dict(author=' '.join(deb5_field(par, 'Copyright').split()),
                            licence=norm_licence(deb5_field(par, 'License').splitlines()[0]),
                            origin=None, package='lomiri-wallpapers-16.04',
                            where='/usr/share/backgrounds/' + path)
        fail('no credit for ' + source)
    if kind == 'palapeli':
        desktop = os.path.join(ROOT, 'palapeli-data', 'usr/share/palapeli/collection',
                               os.path.splitext(path)[0] + '.desktop')
        info = dict(re.findall(r'^([A-Za-z-]+)=(.*)$', open(desktop, encoding='utf-8').read(), re.M))
        return dict(author=info['X-KDE-PluginInfo-Author'].strip(),
                    licence=norm_licence(info['X-KDE-PluginInfo-License']),
                    origin=info.get('X-KDE-PluginInfo-Website') or None, package='palapeli-data',
                    where='/usr/share/palapeli/collection/' + path)
    files = rcc_resources(kind)
    key = CREDIT_ALIASES.get(source, path)
    folder = os.path.dirname(path)
    while True:
        readme = (folder + '/README') if folder else 'README'
        if readme in files:
            entries = parse_gcompris_readme(files[readme].decode('utf-8'))
            rel = key[len(folder) + 1:] if folder else key
            if rel in entries:
                e = entries[rel]
                return dict(author=e['Copyright'], licence=norm_licence(e['License']),
                            origin=e.get('Source'), package='gcompris-qt-data',
                            where='%s.rcc: %s' % (kind, path))
        if not folder:
            fail('no credit for ' + source)
        folder = os.path.dirname(folder)

def source_bytes(source):
    kind, path = source.split(':', 1)
    if kind == 'lomiri':
        return open(os.path.join(ROOT, 'lomiri-wallpapers-16.04', 'usr/share/backgrounds', path), 'rb').read()
    if kind == 'palapeli':
        return open(os.path.join(ROOT, 'palapeli-data', 'usr/share/palapeli/collection', path), 'rb').read()
    return rcc_resources(kind)[path]

SRGB = ImageCms.createProfile('sRGB')

def load_rgb(blob):
    im = Image.open(io.BytesIO(blob))
    im = ImageOps.exif_transpose(im)
    icc = im.info.get('icc_profile')
    if icc:
        src = ImageCms.ImageCmsProfile(io.BytesIO(icc))
        im = ImageCms.profileToProfile(im.convert('RGB'), src, SRGB, outputMode='RGB')
    return im.convert('RGB')

def jpeg_bytes(im, quality, subsampling=2):
    buf = io.BytesIO()
    # Fixed encoder settings and no metadata, so a rebuild is byte-identical.
    im.save(buf, 'JPEG', quality=quality, optimize=True, progressive=False, subsampling=subsampling)
    return buf.getvalue()

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)

# ---------------------------------------------------------------- checks
names = [r[0] for r in REGIONS]
for name in names:
    if not re.fullmatch(r'[A-Z][A-Za-z]*', name):
        fail('region name %r must be ASCII letters in UpperCamelCase' % name)
if len(set(n.lower() for n in names)) != len(names):
    fail('region names must differ in more than letter case')
by_region = {n: sorted((p for p in PHOTOS if p[0] == n), key=lambda p: p[1]) for n in names}
seen_sources = set()
for p in PHOTOS:
    if p[0] not in by_region:
        fail('photo for unknown region %s' % p[0])
    if p[2] in seen_sources:
        fail('photo used twice: ' + p[2])
    seen_sources.add(p[2])
for name, ad_stage in ((r[0], r[5]) for r in REGIONS):
    stages = [p[1] for p in by_region[name]]
    if stages != list(range(1, len(stages) + 1)):
        fail('%s: stages must be numbered 1..n without gaps' % name)
    if len(stages) not in PROGRESSIONS:
        fail('%s: %d stages, a region has 8 to 12' % (name, len(stages)))
    if not 2 <= ad_stage <= len(stages):
        fail('%s: ad stage %d out of range' % (name, ad_stage))

# ---------------------------------------------------------------- clean
for sub in ('Pictures', 'Csv', 'Map', 'Fonts', 'licenses'):
    shutil.rmtree(os.path.join(ASSETS, sub), ignore_errors=True)

# ---------------------------------------------------------------- photos
credits = []
for region, stage, source, box, subject in PHOTOS:
    credit = credit_for(source)
    if credit['licence'] not in ALLOWED_LICENCES:
        fail('%s has licence %s, which this game does not ship' % (source, credit['licence']))
    im = load_rgb(source_bytes(source))
    x, y, w, h = box
    if x < 0 or y < 0 or x + w > im.width or y + h > im.height:
        fail('%s: crop box %r outside the %dx%d picture' % (source, box, im.width, im.height))
    landscape = w > h
    ratio = (w / h) / (4 / 3) if landscape else (h / w) / (4 / 3)
    if abs(ratio - 1) > 0.005:
        fail('%s: crop box %r is not 4:3 or 3:4' % (source, box))
    size = (LONG_SIDE, SHORT_SIDE) if landscape else (SHORT_SIDE, LONG_SIDE)
    if max(w, h) < 0.65 * LONG_SIDE:
        fail('%s: crop box %r too small for %dx%d' % (source, box, *size))
    out = im.crop((x, y, x + w, y + h)).resize(size, Image.LANCZOS)
    for quality in (85, 82, 80, 77, 75):
        data = jpeg_bytes(out, quality)
        if len(data) < MAX_PHOTO_BYTES:
            break
    else:
        fail('%s: does not fit in %d bytes' % (source, MAX_PHOTO_BYTES))
    rel = 'Pictures/%s/%s_%03d.jpg' % (region, region, stage)
    write(os.path.join(ASSETS, rel), data)
    credit.update(file=rel, subject=subject, landscape=landscape, quality=quality)
    credits.append(credit)
    print('%-36s %4dx%-4d q%d %6d bytes  %s' % (rel, size[0], size[1], quality, len(data), source))

# ---------------------------------------------------------------- stage tables
regions_json = []
# The regions' titles are texts of the game's text tables from this line on,
# in this order, so that every label on the map follows the language.
FIRST_REGION_TEXT_ID = 61
for index, (name, title, title_ko, lon, lat, ad_stage) in enumerate(REGIONS):
    photos = by_region[name]
    lines = ['StageNum,StageType,Column,Row,ExceptCount']
    for (col, row, preset), p in zip(PROGRESSIONS[len(photos)], photos):
        landscape = p[3][2] > p[3][3]
        if not landscape:
            col, row = row, col  # keep blocks close to square on a portrait photo
        preset = min(preset, int(0.7 * col * row))
        lines.append('%d,%d,%d,%d,%d' % (p[1], 1 if p[1] == ad_stage else 0, col, row, preset))
    write(os.path.join(ASSETS, 'Csv', name.lower() + '.csv'), ('\n'.join(lines) + '\n').encode('ascii'))
    regions_json.append({
        'name': name, 'title': title, 'titleKo': title_ko, 'textId': FIRST_REGION_TEXT_ID + index,
        'x': round(lon / 180 * MAP_UNITS[0] / 2, 1), 'y': round(lat / 90 * MAP_UNITS[1] / 2, 1),
        'stages': len(photos),
    })

# ---------------------------------------------------------------- map
# A flat, friendly world map in the equirectangular frame the markers use:
# pastel countries with thin white borders and a blue coastline on a sea
# that lightens towards the shore. No graticule: its straight light lines fall
# every 450 pixels, three of them on tile edges, and the player reads them
# as seams between the tiles when the map is zoomed in.
MAP_PALETTE = ['#F6D77F', '#AEDB7E', '#F6B58E', '#8FD6A6', '#F0C49C', '#D6E68A', '#F9C7A0']
MAP_ICE = '#F2F7FA'
MAP_ICE_LANDS = {'Antarctica', 'Greenland'}
SEA_DEEP, SEA_SHALLOW, SEA_SHORE, LAKE = '#6EC1E8', '#8FD3F2', '#C4EDFB', '#93D4F1'
COAST, COAST_ALPHA = '#3F95C4', 0.75
BORDER_WIDTH, COAST_WIDTH = 2.0, 2.0   # pixels; still there at the 1:3 whole-map view
# Lakes smaller than this (square degrees of ground) would be specks of a
# few pixels. The Caspian Sea is already sea in the country outlines and the
# Aral Sea's shore in the data bank is the one from before it dried up, so a
# lake holding one of these points is left out.
MIN_LAKE_AREA = 0.25
LEFT_OUT_LAKES = [(51.0, 42.0), (60.0, 45.0)]

def read_outlines(path):
    """Countries (name, colour index, rings) and coastline pieces as lon/lat lists."""
    countries, coast = [], []
    for n, line in enumerate(open(path, encoding='utf-8'), 1):
        kind, _, rest = line.rstrip('\n').partition('\t')
        try:
            if kind == 'C':
                name, colour = rest.split('\t')
                countries.append(dict(name=name, colour=int(colour), rings=[]))
                continue
            points = [tuple(map(float, p.split(','))) for p in rest.split(' ')]
            if kind == 'R' and countries:
                countries[-1]['rings'].append(points)
            elif kind == 'L':
                coast.append(points)
            else:
                raise ValueError('unknown line')
        except ValueError as e:
            fail('%s line %d: %s' % (path, n, e))
    if not countries or not coast:
        fail('%s has no countries or no coastline' % path)
    return countries, coast

def read_pnt(path):
    """Polygons of a Micro World Data Bank .PNT file: little-endian 16-bit
    (header, latitude, longitude) triples in arc minutes; a header of 1000 or
    more starts a new polygon."""
    data = open(path, 'rb').read()
    values = struct.unpack('<%dh' % (len(data) // 2), data)
    if len(data) % 6 or not values or values[0] < 1000:
        fail(path + ' is not a polygon file of the data bank')
    polygons = []
    for i in range(0, len(values), 3):
        head, lat, lon = values[i:i + 3]
        if head >= 1000:
            polygons.append([])
        polygons[-1].append((lon / 60, lat / 60))
    return [p for p in polygons if len(p) > 2]

def ground_area(ring):
    twice = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:] + ring[:1]))
    return abs(twice) / 2 * math.cos(math.radians(sum(p[1] for p in ring) / len(ring)))

def map_px(lon, lat):
    return (lon + 180) / 360 * MAP_SIZE[0], (90 - lat) / 180 * MAP_SIZE[1]

def ring_path(ctx, ring):
    ctx.move_to(*map_px(*ring[0]))
    for p in ring[1:]:
        ctx.line_to(*map_px(*p))
    ctx.close_path()

def border_path(ctx, ring):
    """A ring's outline without the pieces on the frame: the data is cut along
    the 180th meridian and Antarctica closes along the pole's line."""
    def on_frame(a, b):
        return (abs(a[0]) > 179.99 and abs(b[0]) > 179.99 and a[0] * b[0] > 0) or (a[1] < -89.9 and b[1] < -89.9)
    pen = False
    for a, b in zip(ring, ring[1:] + ring[:1]):
        if on_frame(a, b):
            pen = False
            continue
        if not pen:
            ctx.move_to(*map_px(*a))
            pen = True
        ctx.line_to(*map_px(*b))

def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))

def paint_countries(ctx, countries):
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    for c in countries:
        colour = MAP_ICE if c['name'] in MAP_ICE_LANDS else MAP_PALETTE[(c['colour'] - 1) % len(MAP_PALETTE)]
        ctx.set_source_rgb(*(v / 255 for v in rgb(colour)))
        for ring in c['rings']:
            ring_path(ctx, ring)
        ctx.fill()

def draw_world_map(countries, coast, lakes, islands):
    """The map picture and its land mask (255 on land, 0 on water)."""
    w, h = MAP_SIZE
    mask = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    ctx = cairo.Context(mask)
    for c in countries:
        for ring in c['rings']:
            ring_path(ctx, ring)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for lake in lakes:
        ring_path(ctx, lake)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    for island in islands:
        ring_path(ctx, island)
    ctx.fill()
    mask.flush()
    land = Image.frombuffer('L', (w, h), bytes(mask.get_data()), 'raw', 'L', mask.get_stride(), 1)

    # The sea lightens over a few hundred kilometres towards a coast and
    # glows right along it. The wide blur runs on a quarter-size copy.
    wide = land.resize((w // 4, h // 4), Image.BILINEAR).filter(ImageFilter.GaussianBlur(18)).resize((w, h), Image.BILINEAR)
    near = land.filter(ImageFilter.GaussianBlur(7))
    sea = Image.composite(Image.new('RGB', (w, h), rgb(SEA_SHALLOW)), Image.new('RGB', (w, h), rgb(SEA_DEEP)),
                          wide.point(lambda v: min(255, v * 3)))
    sea = Image.composite(Image.new('RGB', (w, h), rgb(SEA_SHORE)), sea, near.point(lambda v: min(255, v * 8 // 5)))

    pixels = bytearray(sea.convert('RGBA').tobytes('raw', 'BGRA'))
    surface = cairo.ImageSurface.create_for_data(pixels, cairo.FORMAT_ARGB32, w, h, w * 4)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    paint_countries(ctx, countries)
    # Every country's outline in white: a shared border is drawn twice on the
    # same place, and the coastline below covers the outer ones.
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.set_line_width(BORDER_WIDTH)
    for c in countries:
        for ring in c['rings']:
            border_path(ctx, ring)
    ctx.stroke()
    ctx.set_source_rgb(*(v / 255 for v in rgb(LAKE)))
    for lake in lakes:
        ring_path(ctx, lake)
    ctx.fill()
    ctx.save()   # islands in lakes get their country's colour back
    for island in islands:
        ring_path(ctx, island)
    ctx.clip()
    paint_countries(ctx, countries)
    ctx.restore()
    ctx.set_source_rgba(*(v / 255 for v in rgb(COAST)), COAST_ALPHA * 0.7)
    ctx.set_line_width(COAST_WIDTH * 0.7)
    for ring in lakes + islands:
        ring_path(ctx, ring)
    ctx.stroke()
    ctx.set_source_rgba(*(v / 255 for v in rgb(COAST)), COAST_ALPHA)
    ctx.set_line_width(COAST_WIDTH)
    for piece in coast:
        ctx.move_to(*map_px(*piece[0]))
        for p in piece[1:]:
            ctx.line_to(*map_px(*p))
    ctx.stroke()
    surface.flush()
    world = Image.frombuffer('RGBA', (w, h), bytes(surface.get_data()), 'raw', 'BGRA', w * 4, 1).convert('RGB')

    # A soft shade of each land's own colour just inside the coast.
    inside = ImageChops.multiply(ImageChops.invert(land).filter(ImageFilter.GaussianBlur(10)), land)
    world = Image.composite(ImageChops.multiply(world, world), world, inside.point(lambda v: min(255, v * 2) // 10))
    return world, land

def holds_any(ring, points):
    ctx = cairo.Context(cairo.ImageSurface(cairo.FORMAT_A8, 1, 1))
    ring_path(ctx, ring)
    return any(ctx.in_fill(*map_px(*p)) for p in points)

countries, coast = read_outlines(os.path.join(WORK, 'outlines.txt'))
mwdb = os.path.join(ROOT, 'marble-qt-data', 'usr/share/marble/data/mwdbii')
lakes = [l for l in read_pnt(os.path.join(mwdb, 'PLAKE.PNT'))
         if ground_area(l) >= MIN_LAKE_AREA and not holds_any(l, LEFT_OUT_LAKES)]
# An island counts only while its lake is on the map.
islands = [i for i in read_pnt(os.path.join(mwdb, 'PLAKEISLAND.PNT')) if any(holds_any(l, i[:1]) for l in lakes)]
world, land = draw_world_map(countries, coast, lakes, islands)
for name, _, _, lon, lat, _ in REGIONS:
    x, y = map_px(lon, lat)
    if land.getpixel((int(x), int(y))) < 128:
        fail('the %s marker at %.1f, %.1f is in the water on the map' % (name, lon, lat))
# 4:4:4 keeps the thin coloured lines crisp when the map is zoomed in.
# The whole picture stays in the work folder; the game gets its tiles.
map_jpeg = jpeg_bytes(world, 88, subsampling=0)
write(os.path.join(WORK, 'worldmap.jpg'), map_jpeg)
print('%-36s %4dx%-4d q88 %7d bytes  %d countries, %d lakes' % (
    'worldmap.jpg', MAP_SIZE[0], MAP_SIZE[1], len(map_jpeg), len(countries), len(lakes)))
tiles = subprocess.run([os.path.join(TOOLS_DIR, 'tile-map'), os.path.join(WORK, 'worldmap.jpg'),
                        os.path.join(ASSETS, 'Map'), str(MAP_TILE)], check=True, capture_output=True, text=True)
columns, rows = (int(v) for v in tiles.stdout.split())
if os.path.exists(os.path.join(ASSETS, 'Map', 'worldmap.jpg')):   # the whole picture of older trees
    os.remove(os.path.join(ASSETS, 'Map', 'worldmap.jpg'))
print('%-36s %d x %d tiles of %d pixels' % ('Map/worldmap_rR_cC.jpg', columns, rows, MAP_TILE))
doc = {'picture': 'Map/worldmap', 'width': MAP_UNITS[0], 'height': MAP_UNITS[1],
       'pixels': list(MAP_SIZE), 'tile': MAP_TILE, 'columns': columns, 'rows': rows, 'regions': regions_json}
write(os.path.join(ASSETS, 'Map', 'regions.json'),
      (json.dumps(doc, ensure_ascii=False, indent=2) + '\n').encode('utf-8'))

# ---------------------------------------------------------------- fonts
fonts_dir = os.path.join(ROOT, 'fonts-nanum', 'usr/share/fonts/truetype/nanum')
for f in ('NanumSquareRoundR.ttf', 'NanumSquareRoundB.ttf'):
    write(os.path.join(ASSETS, 'Fonts', f), open(os.path.join(fonts_dir, f), 'rb').read())

# ---------------------------------------------------------------- licences
def copyright_of(pkg):
    return open(os.path.join(ROOT, pkg, 'usr/share/doc', pkg, 'copyright'), encoding='utf-8').read()

nanum = copyright_of('fonts-nanum')
ofl = None
for par in deb5_paragraphs(nanum):
    if (deb5_field(par, 'Files') or '').strip() == '*':
        body = par.split('\nLicense: OFL-1.1\n', 1)[1].splitlines()
        ofl = '\n'.join('' if l.strip() == '.' else l[1:] for l in body).strip() + '\n'
if not ofl or 'SIL OPEN FONT LICENSE' not in ofl:
    fail('no OFL text in the fonts-nanum copyright file')
# The map's two sources, credited from their packages' own files.
def files_paragraph(copyright_text, path):
    for par in deb5_paragraphs(copyright_text):
        if path in (deb5_field(par, 'Files') or '').split():
            return par
    fail('no copyright paragraph for ' + path)

def words(s):
    return ' '.join(s.split())

cc0_text = open('/usr/share/common-licenses/CC0-1.0', encoding='utf-8').read()
ne_copyright = copyright_of('r-cran-rnaturalearthdata')
ne_par = files_paragraph(ne_copyright, '*')
ne_licence = norm_licence(deb5_field(ne_par, 'License'))
if ne_licence == 'CC0':
    # The package says CC0; its text is the CC0 1.0 Universal legal code.
    if words(deb5_licence_text(ne_copyright, 'CC0')) not in words(cc0_text):
        fail('the CC0 text of r-cran-rnaturalearthdata is not CC0 1.0')
    ne_licence = 'CC0-1.0'
ne_description = open(os.path.join(ROOT, 'r-cran-rnaturalearthdata',
                                   'usr/lib/R/site-library/rnaturalearthdata/DESCRIPTION'), encoding='utf-8').read()
ne_upstream = re.search(r'<(https?://[^>]+)>', deb5_field(ne_description, 'Description') or '')
mwdb_par = files_paragraph(copyright_of('marble-qt-data'), 'data/mwdbii/MWDBPOLY.TXT')
mwdb_licence = deb5_field(mwdb_par, 'License').split('\n', 1)
map_credits = [
    dict(author='Natural Earth country outlines and coastline at 1:50m, as R data: Copyright ' +
                words(deb5_field(ne_par, 'Copyright')),
         licence=ne_licence, package='r-cran-rnaturalearthdata',
         where='/usr/lib/R/site-library/rnaturalearthdata/data/Rdata.rdb: countries50, coastline50' +
               (' (upstream: <%s>)' % ne_upstream.group(1) if ne_upstream else '')),
    dict(author='Lakes of the Micro World Data Bank II: "%s"' % words(mwdb_licence[1] if len(mwdb_licence) > 1 else ''),
         licence=norm_licence(mwdb_licence[0]), package='marble-qt-data',
         where='/usr/share/marble/data/mwdbii/PLAKE.PNT, PLAKEISLAND.PNT'),
]
for c in map_credits:
    if c['licence'] not in ('public-domain', 'CC0-1.0'):
        fail('the map data from %s has licence %s, not a public-domain one' % (c['package'], c['licence']))

texts = {
    'OFL-1.1.txt': ofl,
    'CC-BY-4.0.txt': deb5_licence_text(copyright_of('lomiri-wallpapers-16.04'), 'CC-BY-4.0'),
    'CC-BY-3.0.txt': deb5_licence_text(copyright_of('gcompris-qt-data'), 'CC-BY-3.0'),
    'CC-BY-SA-4.0.txt': deb5_licence_text(copyright_of('gcompris-qt-data'), 'CC-BY-SA-4.0'),
    'CC0-1.0.txt': cc0_text,
}
used = {c['licence'] for c in credits + map_credits} | {'OFL-1.1'}
for lic in sorted(used):
    fname = LICENCE_INFO[lic][2]
    if fname:
        write(os.path.join(ASSETS, 'licenses', fname), texts[fname].encode('utf-8'))

# ---------------------------------------------------------------- attribution
def lic_cell(lic):
    label, url, fname = LICENCE_INFO[lic]
    if not fname:
        return label
    return '[%s](licenses/%s)' % (label, fname)

def md(s):
    return s.replace('|', '\\|')

out = []
out.append('# Attribution\n')
out.append('Globelle ships photographs, a map picture and fonts made by other people. '
           'Each of them is listed below with its author, its licence and the Debian package '
           '(and version) it was taken from. `tools/import-content` rebuilds all of them and '
           'writes this file; do not edit it by hand. File names are relative to assets/.\n')
out.append('All photographs were cropped, scaled to 1080 x 810 (or 810 x 1080) pixels and '
           're-encoded as JPEG by `tools/import-content`; the gcompris-qt-data pictures had '
           'already been cropped and sharpened for GCompris (see the README inside each '
           '`.rcc` archive). Our changed versions are shared under the same licence as the '
           'original photograph.\n')
out.append('The world map is drawn by `tools/import-content` from the map data listed under '
           '"Map and fonts"; both sources are free of conditions, and so is the drawing.\n')
out.append('## Licences\n')
for lic in ['public-domain', 'CC0-1.0', 'CC-BY-3.0', 'CC-BY-4.0', 'CC-BY-SA-4.0', 'OFL-1.1']:
    if lic not in used:
        continue
    label, url, fname = LICENCE_INFO[lic]
    if lic == 'public-domain':
        out.append('- Public domain: no conditions; the authors are named as a courtesy.')
    else:
        out.append('- %s: full text in [licenses/%s](licenses/%s), also at <%s>.' % (label, fname, fname, url))
out.append('')
out.append('## Photographs\n')
out.append('| File | Subject | Author | Licence | Source package | Original |')
out.append('| --- | --- | --- | --- | --- | --- |')
for c in credits:
    origin = c['where'] + (' (upstream: <%s>)' % c['origin'] if c['origin'] else '')
    out.append('| %s | %s | %s | %s | %s %s | %s |' % (
        c['file'], md(c['subject']), md(c['author']), lic_cell(c['licence']),
        c['package'], VERSIONS[c['package']], md(origin)))
out.append('')
out.append('## Map and fonts\n')
out.append('| File | Author | Licence | Source package | Original |')
out.append('| --- | --- | --- | --- | --- |')
for c in map_credits:
    out.append('| Map/worldmap_rR_cC.jpg | %s; drawn at %dx%d by `tools/import-content` | %s | %s %s | %s |' % (
        md(c['author']), MAP_SIZE[0], MAP_SIZE[1], lic_cell(c['licence']), c['package'],
        VERSIONS[c['package']], md(c['where'])))
for f in ('NanumSquareRoundR.ttf', 'NanumSquareRoundB.ttf'):
    out.append('| Fonts/%s | Copyright (c) 2010, NAVER Corporation, unmodified | %s | fonts-nanum %s | /usr/share/fonts/truetype/nanum/%s |'
               % (f, lic_cell('OFL-1.1'), VERSIONS['fonts-nanum'], f))
out.append('')
out.append("## The project's own work\n")
out.append('Made for Globelle by its developers and not taken from anyone else: the stage '
           'tables in `Csv/`, `Map/regions.json`, the text tables in `lang/`, every picture in '
           '`UI/` (SVG drawn by `tools/make-ui-svg`; the title lettering is traced from '
           'NanumSquareRound Bold, which the OFL allows for artwork) and every sound in '
           '`Sounds/` (synthesised by `tools/make-sounds`).\n')
for sub in ('UI', 'Sounds'):
    folder = os.path.join(ASSETS, sub)
    files = sorted(f for f in os.listdir(folder) if not f.endswith('.md')) if os.path.isdir(folder) else []
    if files:
        out.append('- %s/: %s' % (sub, ', '.join(files)))
out.append('')
write(os.path.join(ASSETS, 'ATTRIBUTION.md'), '\n'.join(out).encode('utf-8'))
print('== %d photographs in %d regions' % (len(PHOTOS), len(REGIONS)))
# The credits the game shows with each photograph, read from the page just written.
subprocess.run([os.path.join(TOOLS_DIR, 'make-photo-credits'), ASSETS], check=True)
