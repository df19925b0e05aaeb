"""The fixed XML documents: default identity, default settings, schematic and mini-panel templates."""

from .xmlgen import E, common_document
from .devices import SCHEMATICS, MINI_PANELS, WALL_PLATE_SCHEMATICS


def system_device():
    device = E("DEVICE", [("ID", 128), ("NAME", "PalvetAPP"), ("MODEL_NAME", "PALVETAPP"), ("VIRTUAL", "FALSE"),
                          ("IP", "192.168.1.128"), ("MAC", "00:00:00:00:00:80"), ("GATEWAY", "0.0.0.0"),
                          ("SUBNET_MASK", "0.0.0.0"), ("DHCP", "FALSE"), ("ACTIVE_PRESET", 0),
                          ("PRESET_CHANGED", "FALSE")]
               + [("PRESET%d" % n, "") for n in range(9)])
    return common_document(4, [device])


def settings():
    # The built-in defaults, as a save of them writes them; the header names the older layout.
    element = E("SYSTEM_SETTINGS", [("LANGUAGE", 0), ("REGION", 1), ("DISPLAY_STARTUP", "TRUE"),
                                    ("LAST_USED_IP", ""), ("LAST_USED_MAC", ""),
                                    ("CONSOLE_EDITING_SIMPLIFY_COUNT", 0), ("OFFLINE_TORANCE", 3),
                                    ("FULL_PARAM_READ", "TRUE"), ("DSP_PERIODIC_READ", 0),
                                    ("DSP_3RD_PARTY_PERIODIC_READ", 5)])
    return common_document(7, [element])


def component(def_id, comp_id, x, y, w, h, name, extra=(), order=None):
    # A fixed module carries its component ID as its display order; it stands alone in its wrapper.
    order = comp_id if order is None else order
    return E("COMPONENT", [("DEF_ID", def_id), ("COMP_ID", comp_id), ("DISPLAY_ORDER", order), ("X", x),
                           ("Y", y), ("WIDTH", w), ("HEIGHT", h), ("NAME", name)] + list(extra))


def add_points(schematic_element, points):
    """Adds the schematic's IO points in their display orders 0 .. n-1: a loaded child keeps the order of
    the file, and the editor builds its views walking the orders from 0 until the first one no child has."""
    for order, (def_id, comp_id, x, y, w, h, name, extra) in enumerate(points):
        schematic_element.add(component(def_id, comp_id, x, y, w, h, name, extra, order))


# The layout of the fixed schematics. The points stand in two columns, inputs on the left and
# outputs on the right, one row of a kind below the other with a gap between them, each as high
# as its view draws it (a network point's pins lie 10 px apart, the others' 20). A new Taldor
# processor puts its card modules beside them (XSchematicContainer's card placement): the input
# cards down from (10, 40), the output cards down from 150 px in from the right edge of the canvas
# the points give it, 10 px apart; the points leave the room for the input cards. A canvas is its
# blocks' extent and the title block's 300 x 200 px below and right of them, as the program sizes it.
POINT_WIDTH = 120
FIRST_ROW_Y = 80
ROW_GAP = 40
WORK_AREA_WIDTH = 1240   # between the two columns of points, for the DSP modules
CARD_WIDTH = 100
CARD_COLUMN_X = 10
CARD_COLUMN_TOP = 40
CARD_GAP = 10
CARD_COLUMN_GAP = 50     # between the input cards and the input points
OUTPUT_CARD_INSET = 150
TITLE_BLOCK = (300, 200)

# The cards a new Taldor processor puts into its schematic, in each column's order, by their
# points: the network logic and network control pairs of 64 points and the logic trigger output
# card of 8. A card of these fixed slots is as wide as its title and slot label need in the
# program's font (XDSPPhysicalIOCardComponent::XgetWidthForTitleAndLabel, DejaVu Sans): the network
# cards 120 px ("Network Voltage" on the title strip), the action-trigger card 150 px ("Action
# Trigger Module"); the input ones still leave a gap before the input points.
TALDOR_INPUT_CARDS = (64, 64)
TALDOR_OUTPUT_CARDS = (64, 64, 8)
NETWORK_CARD_WIDTH = 120
ACTION_TRIGGER_CARD_WIDTH = 150
TALDOR_OUTPUT_CARD_WIDTHS = (NETWORK_CARD_WIDTH, NETWORK_CARD_WIDTH, ACTION_TRIGGER_CARD_WIDTH)


def snap_up(value):
    return (value + 9) // 10 * 10


def point_height(channels, network=False):
    return snap_up(45 + 10 * channels) if network else 40 + 20 * channels


def card_column_bottom(points_per_card):
    return CARD_COLUMN_TOP + sum(snap_up(10 * points + 45) for points in points_per_card) \
        + CARD_GAP * (len(points_per_card) - 1)


def schematic_layout(taldor, rows):
    """Positions of the points of each row (input height, output height) as (input x, output x,
    row y) rows, and the canvas width and height."""
    left = CARD_COLUMN_X + CARD_WIDTH + CARD_COLUMN_GAP if taldor else 40
    right = left + POINT_WIDTH + WORK_AREA_WIDTH
    placed, y, bottom = [], FIRST_ROW_Y, 0
    for in_height, out_height in rows:
        placed.append((left, right, y))
        bottom = y + max(in_height, out_height)
        y = bottom + ROW_GAP
    extent_x = right + POINT_WIDTH
    if taldor:
        extent_x += TITLE_BLOCK[0] - OUTPUT_CARD_INSET + max(TALDOR_OUTPUT_CARD_WIDTHS)
        bottom = max(bottom, card_column_bottom(TALDOR_INPUT_CARDS), card_column_bottom(TALDOR_OUTPUT_CARDS))
    return placed, extent_x + TITLE_BLOCK[0], bottom + TITLE_BLOCK[1]


def schematic(resource):
    model, dsp_type, ins, outs, logic_in, logic_out, network = SCHEMATICS[resource]
    taldor = dsp_type == 1
    comp = 10
    inputs, outputs = (116, 117) if taldor else (3, 4)
    # Each row: input and output definition, component IDs, names and channel counts.
    rows = [((inputs, outputs), comp, ("Input", "Output"), (ins, outs), False)]
    if logic_in:
        rows.append(((118, 119) if taldor else (73, 74), comp + 2, ("Logic Input", "Logic Output"),
                     (logic_in, logic_out), False))
    if network:
        rows.append(((63, 64), comp + 4, ("Network Input", "Network Output"), (network, network), True))
    heights = [(point_height(counts[0], net), point_height(counts[1], net)) for _, _, _, counts, net in rows]
    placed, width, height = schematic_layout(taldor, heights)

    el = E("SCHEMATIC", [("DEF_ID", 130005), ("COMP_ID", 1), ("DISPLAY_ORDER", 0), ("WIDTH", width),
                         ("HEIGHT", height), ("COMP_COLOR", "black"), ("BORDER_COLOR", "darkslategrey"),
                         ("TEXT_COLOR", "white"), ("CONTAINER_WIDTH", width), ("CONTAINER_HEIGHT", height),
                         ("NAME", "%s Schematic" % model), ("DSP_TYPE", dsp_type), ("NUM_DSP_CORE", 2 if taldor else 1),
                         ("SAMPLING_RATE", 0), ("MIPS", 0)]
           + [("Memory%d" % n, 0) for n in range(1, 8)]
           + [("AUDIO_IO_BUFFER", 0), ("LOGIC_IO_BUFFER", 0), ("MODEL", model)])
    points = []
    for (defs, first_id, names, counts, _), (in_h, out_h), (left, right, y) in zip(rows, heights, placed):
        points.append((defs[0], first_id, left, y, POINT_WIDTH, in_h, names[0], [("NUM_IN", counts[0])]))
        points.append((defs[1], first_id + 1, right, y, POINT_WIDTH, out_h, names[1], [("NUM_IN", counts[1])]))
    add_points(el, points)
    fixed = [("CPU_COMP", 65517 if taldor else 65499, 1, "CPU"),
             ("HW_COMP", 65516 if taldor else (65501 if ins > 8 else 65500), 2, "Hardware"),
             ("SYS_COMP", 65504 if taldor else 65502, 3, "System")]
    if taldor:
        fixed.append(("SYS_COMP_CORE2", 65518, 4, "System Core 2"))
    for tag, def_id, comp_id, name in fixed:
        el.add(E(tag, children=[component(def_id, comp_id, 0, 0, 0, 0, name,
                                          [("NUM_IN", max(ins, outs))] if tag != "CPU_COMP" else [])]))
    return common_document(1, [el])


WALL_PLATE_COMMENT = ("The fixed schematic of a wall plate: its two inputs and outputs, two Dante channels each way,\n"
                      "     and the fixed modules the unit runs (its hardware module, the CPU and the system).")


def wall_plate_schematic(resource):
    title, model, hw_id, hw_name, hw_channels = WALL_PLATE_SCHEMATICS[resource]
    el = E("SCHEMATIC", [("DEF_ID", 130005), ("COMP_ID", 1), ("DISPLAY_ORDER", 0), ("WIDTH", 800),
                         ("HEIGHT", 600), ("COMP_COLOR", "black"), ("BORDER_COLOR", "darkslategrey"),
                         ("TEXT_COLOR", "white"), ("CONTAINER_WIDTH", 800), ("CONTAINER_HEIGHT", 600),
                         ("NAME", "%s Schematic" % title), ("DSP_TYPE", 1), ("NUM_DSP_CORE", 1),
                         ("SAMPLING_RATE", 0), ("MIPS", 0)]
           + [("Memory%d" % n, 0) for n in range(1, 8)]
           + [("AUDIO_IO_BUFFER", 0), ("LOGIC_IO_BUFFER", 0), ("MODEL", model)])
    add_points(el, [(def_id, comp_id, x, y, 120, 120, name, [("NUM_IN", 2)])
                    for def_id, comp_id, x, y, name in ((116, 10, 40, 80, "Input"), (117, 11, 600, 80, "Output"),
                                                        (63, 14, 40, 320, "Network Input"),
                                                        (64, 15, 600, 320, "Network Output"))])
    for tag, def_id, comp_id, name, extra in (("CPU_COMP", 65517, 1, "CPU", []),
                                              ("HW_COMP", hw_id, 2, hw_name, [("NUM_IN", hw_channels)]),
                                              ("SYS_COMP", 65504, 3, "System", [("NUM_IN", 2)])):
        el.add(E(tag, children=[component(def_id, comp_id, 0, 0, 0, 0, name, extra)]))
    return common_document(1, [el], comment=WALL_PLATE_COMMENT)


def mini_panel(resource):
    model, buttons, dial, picture = MINI_PANELS[resource]
    el = E("MINI_PANEL", [("DEF_ID", 210000), ("DEF_NAME", "GENERIC_MINI_PANEL"), ("WIDTH", 400), ("HEIGHT", 400),
                          ("CONTAINER_WIDTH", 400), ("CONTAINER_HEIGHT", 400), ("NAME", "%s Panel" % model)])
    el.add(E("COMPONENT", [("DEF_ID", 112101), ("DEF_NAME", "Image"), ("COMP_ID", 1), ("X", 0), ("Y", 0),
                           ("WIDTH", 400), ("HEIGHT", 400), ("IMAGE", picture), ("SYS", "TRUE"),
                           ("READONLY", "TRUE"), ("NON_EDITABLE", "TRUE")]))
    columns = 2
    for n in range(buttons):
        x = 60 + (n % columns) * 160
        y = 60 + (n // columns) * 70
        el.add(E("COMPONENT", [("DEF_ID", 113000), ("DEF_NAME", "MiniButton"), ("COMP_ID", 2 + n), ("X", x),
                               ("Y", y), ("WIDTH", 120), ("HEIGHT", 50), ("MINI_LABEL", "Button %d" % (n + 1)),
                               ("CONTROLLER_ID", n), ("NON_EDITABLE", "TRUE")]))
    if dial:
        el.add(E("COMPONENT", [("DEF_ID", 113001), ("DEF_NAME", "MiniDial"), ("COMP_ID", 2 + buttons),
                               ("X", 150), ("Y", 300), ("WIDTH", 100), ("HEIGHT", 80), ("MINI_LABEL", "Dial"),
                               ("CONTROLLER_ID", buttons), ("NON_EDITABLE", "TRUE")]))
    return common_document(6, [el])


def documents():
    """Resource file name -> text of every fixed XML document."""
    docs = {"SystemDevice.xml": system_device(), "Settings.xml": settings()}
    for resource in SCHEMATICS:
        docs[resource[:-4] + ".xml"] = schematic(resource)
    for resource in WALL_PLATE_SCHEMATICS:
        docs[resource[:-4] + ".xml"] = wall_plate_schematic(resource)
    for resource in MINI_PANELS:
        docs[resource[:-4] + ".xml"] = mini_panel(resource)
    return docs
