"""The wardrobe panel of the menu (GUI_/GUIWardrobe): a preview of the player's fighter drawn
with the fighter's own sprites, the colour sets and the accessories of tools/looks.py as tiles
with their prices. tools/make_menu_scene.py puts it into the menu scene; this module also writes
the preview's limb sprites (capsules turned as the prefab's limbs are)."""
import looks  # beside this script
import make_fighter_prefab as fighter
from ui_parts import image, obj, rect, text

PATH = "GUI_/GUIWardrobe"
BOX = PATH + "/Box"
INK = "#FFFFFFFF"
DIM = "#B9C3DCFF"
PANEL = "#232C45F2"
CARD = "#2E3A5CFF"
STAGE = "#1A2136FF"
GOLD = "#FFC935FF"
SECOND = "#3D4C78FF"
SHORT = "#D9463BE0"
WORN = "#F28C28FF"
S = 60        # preview pixels per metre
ICON_S = 42   # tile icons

# The fighter's sprite of each straight limb, and its size (the capsules of the turned ones).
STRAIGHT = {"head": ("sprites/fighter/stick_head", (1.2, 1.2)), "neck": ("sprites/fighter/stick_neck", (0.3, 0.62)),
            "top": ("sprites/fighter/stick_torso", (0.52, 1.5)), "bot": ("sprites/fighter/stick_torso", (0.52, 1.5))}
TURNED = {"arm": (0.3, 1.74), "fore": (0.3, 1.74), "thigh": (0.32, 1.98), "shin": (0.32, 1.98)}
LIMB_ORDER = {"head": 1}


def ui_rect(centre, size, scale, offset=(0, 0)):
    return rect(pos=(round(offset[0] + centre[0] * scale, 1), round(offset[1] + centre[1] * scale, 1)),
                size=(round(size[0] * scale, 1), round(size[1] * scale, 1)))


def turned_sprite(kind, angle):
    w, length = TURNED[kind]
    name = "preview_%s_%d" % (kind, angle)
    pts = looks.stadium(length, w, angle)
    looks.write_sprite(name, looks.poly(pts, "#FFFFFFFF"), "The wardrobe preview's %s, turned %d degrees." % (kind, angle))
    spr = looks.poly(pts, "#FFFFFFFF")
    return "sprites/looks/" + name, tuple(spr["size"])


def accessory_parts(acc_index, limb_centre, scale, offset, behind):
    """The accessory's parts drawn behind (or in front of) its limb, as one object."""
    name, limb, _, parts = looks.ACCESSORIES[acc_index]
    kids = []
    for part, spr, pos, order in parts:
        if (order < LIMB_ORDER.get(limb, 0)) != behind:
            continue
        c, size = looks.part_box(spr, pos)
        kids.append(obj(part, [ui_rect((limb_centre[0] + c[0], limb_centre[1] + c[1]), size, scale, offset),
                               image("#FFFFFFFF", looks.part_sprite(name, part), False)]))
    return kids


def preview():
    offset = (0, round(2.43 * S - 10))
    centres = {l["id"]: l for l in fighter.limbs()}
    body, front, back, fields = [], [], [], {"body": [], "acc": [], "index": []}
    for l in fighter.limbs():
        kind = l["id"].replace("Left", "").replace("Right", "")
        if kind in STRAIGHT:
            spr, size = STRAIGHT[kind]
        else:
            spr, size = turned_sprite(kind, int(l["a"]))
        body.append(obj("Limb_" + l["id"], [ui_rect(l["c"], size, S, offset), image("#1E6BFFFF", spr, False)]))
        fields["body"].append({"path": BOX + "/Stage/Figure/Limb_" + l["id"], "component": "Image"})
        if l["id"] == "head":
            body.append(obj("Eye", [ui_rect((0.22, 1.15 + 0.12), (0.26, 0.26), S, offset),
                                    image("#FFFFFFFF", "sprites/fighter/stick_eye", False)]))
    for i, (name, limb, _, _) in enumerate(looks.ACCESSORIES):
        c = centres["head" if limb == "head" else "top"]["c"]
        for behind, group, tag in ((True, back, "Back"), (False, front, "Front")):
            kids = accessory_parts(i, c, S, offset, behind)
            if not kids:
                continue
            oname = "%s%s" % (looks.key(name), tag)
            group.append(obj(oname, [rect(size=(0, 0))], kids))
            fields["acc"].append({"path": BOX + "/Stage/Figure/" + oname})
            fields["index"].append(i)
    figure = obj("Figure", [rect(size=(0, 0))], back + body + front)
    stage = obj("Stage", [rect(pos=(-480, -30), size=(440, 640)), image(STAGE, "sprites/ui/card", False)], [
        figure, obj("Floor", [rect(pos=(0, -292), size=(380, 14)), image("#2A3558FF", "sprites/ui/button", False)])])
    return stage, fields


def price_tag(price):
    return obj("Price", [rect(pos=(0, -48), size=(170, 44))], [
        obj("Coin", [rect(pos=(-52, 0), size=(34, 34)), image(GOLD, "sprites/ui/circle", False)]),
        obj("Value", [rect(pos=(18, 0), size=(110, 44)), text(str(price), 34, GOLD, "MiddleLeft")])])


def tile(path, name, kind, index, price, icon):
    full = BOX + "/" + path
    return obj(path.split("/")[-1], [
        rect(pos=TILE_POS[path], size=(200, 140)), image(CARD, "sprites/ui/card"), {"type": "Button"},
        {"type": "MenuButton"},
        {"type": "WardrobeItem", "fields": {
            "kind": kind, "index": index, "price": price, "nameUI": name,
            "btn": {"path": full, "component": "Button"}, "face": {"path": full, "component": "Image"},
            "priceTag": {"path": full + "/Price"}, "txtState": {"path": full + "/State", "component": "Text"},
            "coinbz": {"path": full + "/CoinBZ"}, "colorFace": CARD, "colorWorn": WORN}}], [
        obj("Icon", [rect(pos=(0, 8 if kind == "accessory" else 18), size=(0, 0))], icon),
        price_tag(price),
        obj("State", [rect(pos=(0, -48), size=(190, 44)), text("OWNED", 30, INK)]),
        obj("CoinBZ", [rect(size=(200, 140)), image(SHORT, "sprites/ui/card", False)], [
            obj("Text", [rect(size=(190, 130)), text("Not enough\ncoins", 30, INK)])], active=False)])


TILE_POS = {}


def grid(prefix, item, count, top):
    cols = 4
    out = []
    for i in range(count):
        path = "%s/%s%d" % (prefix, item, i)
        TILE_POS[path] = ((i % cols - 1.5) * 215 + 0, top - (i // cols) * 155)
        out.append(path)
    return out


def colour_icon(colour):
    return [obj("Swatch", [rect(size=(74, 74)), image(colour, "sprites/fighter/stick_head", False)]),
            obj("Eye", [rect(pos=(13, 7), size=(16, 16)), image("#FFFFFFFF", "sprites/fighter/stick_eye", False)])]


def accessory_icon(index):
    """A small head (or torso) wearing the accessory; index None: a bare head."""
    limb = "head" if index is None else looks.ACCESSORIES[index][1]
    base = (0, -0.5) if limb == "head" else (0, 0.1)
    if limb == "head":
        bare = [obj("Head", [ui_rect(base, (1.2, 1.2), ICON_S), image("#8C94ABFF", "sprites/fighter/stick_head", False)]),
                obj("Eye", [ui_rect((base[0] + 0.22, base[1] + 0.12), (0.26, 0.26), ICON_S),
                            image("#FFFFFFFF", "sprites/fighter/stick_eye", False)])]
    else:
        bare = [obj("Torso", [ui_rect(base, (0.52, 1.5), ICON_S), image("#8C94ABFF", "sprites/fighter/stick_torso", False)])]
    if index is None:
        return bare
    return (accessory_parts(index, base, ICON_S, (0, 0), True) + bare +
            accessory_parts(index, base, ICON_S, (0, 0), False))


def panel():
    stage, fields = preview()
    colour_paths = grid("Colours", "Colour", len(looks.COLOURS), 200)
    acc_paths = grid("Accessories", "Accessory", len(looks.ACCESSORIES) + 1, -150)
    colour_tiles = [tile(p, n, "colour", i, price, colour_icon(c))
                    for i, (p, (n, c, price)) in enumerate(zip(colour_paths, looks.COLOURS))]
    acc_tiles = [tile(acc_paths[0], "No accessory", "accessory", looks.NONE, 0, accessory_icon(None))]
    acc_tiles += [tile(p, n, "accessory", i, price, accessory_icon(i))
                  for i, (p, (n, _, price, _)) in enumerate(zip(acc_paths[1:], looks.ACCESSORIES))]
    # The bare tile is always owned: no price.
    acc_tiles[0]["children"] = [c for c in acc_tiles[0]["children"] if c["name"] != "Price"]
    del acc_tiles[0]["components"][-1]["fields"]["priceTag"]
    for t, (n, *_rest) in zip(acc_tiles[1:], looks.ACCESSORIES):
        t["children"].append(obj("Name", [rect(pos=(0, 54), size=(200, 30)), text(n.upper(), 22, INK)]))
    acc_tiles[0]["children"].append(obj("Name", [rect(pos=(0, 54), size=(200, 30)), text("NONE", 22, INK)]))
    comp = {"type": "WardrobePanel", "fields": {
        "titlePanel": {"path": "GUI_/GUIStart"},
        "txtCoin": {"path": BOX + "/Coins/Value", "component": "Text"},
        "txtNote": {"path": BOX + "/Note", "component": "Text"},
        "colours": [c for _, c, _ in looks.COLOURS],
        "previewBody": fields["body"], "previewAccessories": fields["acc"],
        "previewAccessoryIndex": fields["index"], "accessoryCount": len(looks.ACCESSORIES)}}
    box = obj("Box", [rect(size=(1560, 900)), image(PANEL, "sprites/ui/panel")], [
        obj("Heading", [rect(pos=(0, 380), size=(900, 110)), text("WARDROBE", 76, INK)]),
        obj("Coins", [rect(pos=(560, 380), size=(300, 90)), image("#00000055", "sprites/ui/button", False)], [
            obj("Coin", [rect(pos=(-100, 0), size=(56, 56)), image(GOLD, "sprites/ui/circle", False)]),
            obj("Value", [rect(pos=(30, 0), size=(180, 80)), text("0", 48, GOLD, "MiddleLeft")])]),
        stage,
        obj("ColoursLabel", [rect(pos=(220, 305), size=(860, 50)), text("COLOURS", 40, DIM, "MiddleLeft")]),
        obj("Colours", [rect(pos=(220, 0), size=(0, 0))], colour_tiles),
        obj("AccessoriesLabel", [rect(pos=(220, -55), size=(860, 50)), text("ACCESSORIES", 40, DIM, "MiddleLeft")]),
        obj("Accessories", [rect(pos=(220, 0), size=(0, 0))], acc_tiles),
        obj("Note", [rect(pos=(220, -412), size=(860, 56)), text("", 36, INK)]),
    ])
    shade = obj("Shade", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), image("#0A0E1AC0", "sprites/ui/rect")])
    back = obj("btnBack", [rect((0, 1), (0, 1), (0.5, 0.5), (90, -90), (120, 120)), image(SECOND, "sprites/ui/button_square"),
                           {"type": "Button", "fields": {"cancel": True}},
                           {"type": "MenuButton", "fields": {"call": "WardrobePanel.close", "target": {"path": PATH}}}], [
        obj("Arrow", [rect(size=(70, 70)), image(INK, "sprites/ui/arrow_left", False)])])
    return obj("GUIWardrobe", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), comp], [shade, box, back])
