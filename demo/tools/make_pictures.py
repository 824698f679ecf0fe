#!/usr/bin/env python3
"""Draws the demo's pictures into a game source tree, the way build-game wants them.

    make_pictures.py OUT_DIR

    pictures/ACAPE_DUSK.png   the cape with its lighthouse at sunset
    pictures/ACAPE_NIGHT.png  the same cape on a stormy night, rain and the lamp's beam
    pictures/ACAPE_DAWN.png   the cape in the calm morning after
    pictures/ATITLE.png       the title: the cape at dusk, the name, two buttons
    pictures/PTITLE.png       the title's parts sheet: the same with the buttons lit
    pictures/ALAMP.png        the lamp room: lens, oil can, window latch, logbook
    pictures/PLAMP.png        its parts sheet: each of those lit, and their caption plates
                              in a row at y 520 (which the picture itself never shows)
    pictures/AROOM.png        the grandfather's room by the stove
    pictures/ACREDITS_SEA.png the end roll's starry sea with the far lighthouse's beam
    pictures/BMINA.png        Mina (200x600) and MMINA.png her mask
    pictures/BGRAMPS.png      her grandfather and MGRAMPS.png his mask
    pictures/sys_tw.png       the message window over its mask, the quick buttons at rest on
                              it; sys_tw1.png the tint mask
    pictures/sys_clickw.png   the click-wait marker: eight 16x30 frames over their masks
    pictures/sys_sw.png       the choice plate beside its mask
    pictures/sys_qbtn.png     the quick buttons' sheet: per button column, the lit button,
                              its mask, the button switched on and its mask
    pictures/SYS_AUTO_BAR.png the auto-speed gauge, 6x70, filled
    pictures/sys_bl_bar.png   the backlog's scroll bar: four 32-pixel columns (normal, arrows
                              lit, arrows pressed, mask of the first); up arrow rows 0-51,
                              down arrow rows 522-567, the track between
    pictures/sys_bl_cur.png   the backlog's cursor over its mask
    pictures/sys_blVR.png     the backlog's voice replay strip (256x19) over its mask, and
    pictures/sys_blVR2.png    the same lit
    pictures/sys_tree.png     the selection tree's plates: four 136x30 strips stacked (plate,
                              mask, lit plate, lit mask)
    pictures/sys_t_chara.png  the lighthouse week's training screen with its five people, over
                              its mask; sys_t_menu.png and sys_t_ok0.png its option plates and
                              confirm button (three looks of 64 rows: picture over mask)
    pictures/sys_day.png      the day panel; sys_daynam.png the seven day names; sys_daybot.png
                              its status button (normal, pressed, lit)
    pictures/sys_para0.png    the parameter panels (sys_para1.png), their bars (sys_pbar.png,
                              sys_pbar2.png) and name marks (sys_pnam.png)
    pictures/sys_status.png   the status overlay; sys_stanam.png the small digits
    pictures/VW_*.png     the picture viewer's pages (gallery, endings, music) and their lit
                          looks, and its plates; sys_vwnum.png its digits; ssd01.png and
                          ssd81.png the music room's track plates
    pictures/ATOWER.png   the lighthouse from its foot, 800x1200: the gallery scrolls it
    pictures/ss_kaiso*.png the recollection screen, its lit look and its sub-list strip
    files/panic.bmp           the panic screen's picture, a plain BMP for the game directory
    animations/, and pictures the moving effects use: see picture_motion.py
    pictures/btl_*.png, num_*.png, sys_bt_hpbar2.png
                              the card battle's frame, cards, faces, portraits and numbers
    pictures/b_chara_0N.png   the five heroines standing (m_chara_0N.png their masks),
    pictures/b_all_z.png      all five together, and b_monster_00.png the storm itself
    pictures/effects_NN_00K.png  the battle's effect animations, frames and _m masks

Everything is drawn with the standard library (lettering from an installed Japanese
TrueType font), and the same run always writes the same bytes. A group of pictures is
only drawn again when the code it is drawn by changed: the hash of those modules is kept
in OUT_DIR/.picture-hashes.json. Outputs no group makes any more are removed.
"""
import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # the source tree holds no generated files

from picture_kit import Canvas, write_bmp, write_png  # noqa: E402

SHARED = ["picture_kit"]


def cape_group(look_name):
    def build():
        import picture_scenes
        return {"ACAPE_" + look_name: picture_scenes.background(getattr(picture_scenes, look_name))}
    return build


def people_group():
    import picture_people
    pictures = {}
    for name, draw in (("MINA", picture_people.mina), ("GRAMPS", picture_people.gramps)):
        pictures["B" + name], pictures["M" + name] = draw()
    return pictures


def rooms(function):
    def build():
        import picture_rooms
        return getattr(picture_rooms, function)()
    return build


def system(function):
    def build():
        import picture_system
        return getattr(picture_system, function)()
    return build


def extras(function):
    def build():
        import picture_extras
        return getattr(picture_extras, function)()
    return build


def quickbar_group():
    import picture_quickbar
    return picture_quickbar.quickbar_group()


def training_group():
    import picture_training
    return picture_training.training_group()


def motion(function):
    def build():
        import picture_motion
        return getattr(picture_motion, function)()
    return build


def battle(function):
    def build():
        import picture_battle
        return getattr(picture_battle, function)()
    return build


def panic_group():
    import picture_system
    return {"files/panic.bmp": picture_system.panic_picture()}


# Group name: (the modules its pictures are drawn by, the function that draws them).
GROUPS = {
    "dusk": (["picture_scenes"], cape_group("DUSK")),
    "night": (["picture_scenes"], cape_group("NIGHT")),
    "dawn": (["picture_scenes"], cape_group("DAWN")),
    "people": (["picture_people"], people_group),
    "title": (["picture_scenes", "picture_rooms"], rooms("title_pictures")),
    "lamp": (["picture_rooms"], rooms("lamp_room_pictures")),
    "room": (["picture_rooms"], lambda: {"AROOM": rooms("grandfather_room")()}),
    "window": (["picture_system", "picture_quickbar"], system("window_group")),
    "quickbar": (["picture_quickbar"], quickbar_group),
    "backlog": (["picture_system"], system("backlog_group")),
    "tree": (["picture_system"], system("tree_group")),
    "panic": (["picture_system"], panic_group),
    "training": (["picture_training"], training_group),
    "beam": (["picture_motion"], motion("beam_animation")),
    "lantern": (["picture_motion"], motion("lantern")),
    "lightning": (["picture_motion"], motion("lightning")),
    "tall cape": (["picture_motion"], motion("tall_cape")),
    "credits": (["picture_credits"], lambda: __import__("picture_credits").credits_sea()),
    "viewer": (["picture_extras", "picture_scenes", "picture_rooms"], extras("viewer_group")),
    "recollection": (["picture_extras", "picture_scenes", "picture_rooms"], extras("recollection_group")),
    "battle": (["picture_battle"], battle("battle_group")),
    "battle effects": (["picture_battle"], battle("effect_group")),
}
FOLDERS = ("pictures", "files", "animations/BEAM")


def source_hash(group, modules):
    digest = hashlib.sha256(group.encode("utf-8"))
    for module in SHARED + modules:
        with open(os.path.join(HERE, module + ".py"), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()


def relative_path(name):
    return name if "/" in name else "pictures/" + name + ".png"


def write(path, item):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".bmp"):
        write_bmp(path + ".tmp", item)
    elif isinstance(item, str):
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(item)
    elif isinstance(item, bytes):
        with open(path + ".tmp", "wb") as f:
            f.write(item)
    elif isinstance(item, Canvas):
        write_png(path + ".tmp", item.width, item.height, item.rows())
    else:
        width, height, rows = item
        write_png(path + ".tmp", width, height, rows)
    os.replace(path + ".tmp", path)


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__.split("\n\n")[1])
    out = argv[1]
    record = os.path.join(out, ".picture-hashes.json")
    try:
        with open(record, encoding="utf-8") as f:
            known = json.load(f)
    except (OSError, ValueError):
        known = {}
    made = {}
    for group, (modules, build) in GROUPS.items():
        key = source_hash(group, modules)
        outputs = known.get(group, {}).get("outputs", [])
        current = known.get(group, {}).get("hash") == key and outputs and \
            all(os.path.isfile(os.path.join(out, o)) for o in outputs)
        if not current:
            outputs = []
            for name, item in build().items():
                write(os.path.join(out, relative_path(name)), item)
                outputs.append(relative_path(name))
        made[group] = {"hash": key, "outputs": sorted(outputs)}
    wanted = {o for entry in made.values() for o in entry["outputs"]}
    for folder in FOLDERS:
        folder_path = os.path.join(out, folder)
        if os.path.isdir(folder_path):
            for name in os.listdir(folder_path):
                if folder + "/" + name not in wanted and os.path.isfile(os.path.join(folder_path, name)):
                    os.remove(os.path.join(folder_path, name))
    with open(record + ".tmp", "w", encoding="utf-8") as f:
        json.dump(made, f, indent=1, sort_keys=True)
    os.replace(record + ".tmp", record)


if __name__ == "__main__":
    main(sys.argv)
