"""The pieces of screen-space UI data the scene and prefab generators share: rect transforms,
images, texts, objects and rounded-box sprites. Each generator keeps its own sprite table and
passes it in, so its sprite names stay its own."""

import json
import os

WHITE = "#FFFFFFFF"


def rounded(sprites, prefix, w, h, r):
    """A rounded box sprite of this element's aspect, so its corners stay round when stretched."""
    name = "%s_%dx%d_%d" % (prefix, w, h, r)
    sprites[name] = {"shape": "RoundedBox", "size": [w / 100.0, h / 100.0], "cornerRadius": r / 100.0}
    return "sprites/ui/" + name


def write_sprites(folder, prefix, sprites):
    """Writes the generator's sprite table into folder and deletes the files of its prefix that
    no element uses any more."""
    for name in os.listdir(folder):
        if name.startswith(prefix + "_") and name[:-len(".sprite.json")] not in sprites:
            os.remove(os.path.join(folder, name))
    for name, shape in sorted(sprites.items()):
        with open(os.path.join(folder, name + ".sprite.json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(shape) + "\n")


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def image(color, sprite=None, raycast=True):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def text(s, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False, "wrap": False}}


def obj(name, comps, children=None, active=True, tag=None, oid=None):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if oid:
        o["id"] = oid
    return o
