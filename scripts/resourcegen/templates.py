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


def schematic(resource):
    model, dsp_type, ins, outs, logic_in, logic_out, network = SCHEMATICS[resource]
    taldor = dsp_type == 1
    el = E("SCHEMATIC", [("DEF_ID", 130005), ("COMP_ID", 1), ("DISPLAY_ORDER", 0), ("WIDTH", 1600),
                         ("HEIGHT", 1200), ("COMP_COLOR", "black"), ("BORDER_COLOR", "darkslategrey"),
                         ("TEXT_COLOR", "white"), ("CONTAINER_WIDTH", 1600), ("CONTAINER_HEIGHT", 1200),
                         ("NAME", "%s Schematic" % model), ("DSP_TYPE", dsp_type), ("NUM_DSP_CORE", 2 if taldor else 1),
                         ("SAMPLING_RATE", 0), ("MIPS", 0)]
           + [("Memory%d" % n, 0) for n in range(1, 8)]
           + [("AUDIO_IO_BUFFER", 0), ("LOGIC_IO_BUFFER", 0), ("MODEL", model)])
    comp = 10
    inputs, outputs = (116, 117) if taldor else (3, 4)
    points = [(inputs, comp, 40, 80, 120, 40 + 20 * ins, "Input", [("NUM_IN", ins)]),
              (outputs, comp + 1, 1400, 80, 120, 40 + 20 * outs, "Output", [("NUM_IN", outs)])]
    if logic_in:
        points.append((118 if taldor else 73, comp + 2, 40, 600, 120, 40 + 20 * logic_in, "Logic Input",
                       [("NUM_IN", logic_in)]))
        points.append((119 if taldor else 74, comp + 3, 1400, 600, 120, 40 + 20 * logic_out, "Logic Output",
                       [("NUM_IN", logic_out)]))
    if network:
        points.append((63, comp + 4, 40, 900, 120, 40 + 10 * network, "Network Input", [("NUM_IN", network)]))
        points.append((64, comp + 5, 1400, 900, 120, 40 + 10 * network, "Network Output", [("NUM_IN", network)]))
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
