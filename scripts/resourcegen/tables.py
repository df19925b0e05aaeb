"""The smaller definition tables: panel controls, 3rd-party and generic controls, containers and
system components."""

from .xmlgen import E

# ---------------------------------------------------------------------------------------------
# Panel controls (IDs 112000 to 114001 and 120000)

# ID, NAME, DESC, CAT1, TEMPLATE, IMAGE, drag cursor, Taldor only
CONTROLS = [
    (112000, "Dial", "Dial", "HIDDEN", "ControlDialTemplate", "control_dial.png", "cursor_dial.cur", False),
    (112001, "VerticalSlider", "Vertical Slider", "SLIDERS", "ControlVerticalSliderTemplate",
     "control_vslider.png", "cursor_slider.cur", False),
    (112002, "HorizontalSlider", "Horizontal Slider", "SLIDERS", "ControlHorizontalSliderTemplate",
     "control_hslider.png", "cursor_slider.cur", False),
    (112003, "VerticalMeter", "Vertical Meter", "METERS", "ControlVerticalMeterTemplate", "control_vmeter.png",
     "cursor_meter.cur", False),
    (112004, "HorizontalMeter", "Horizontal Meter", "METERS", "ControlHorizontalMeterTemplate",
     "control_hmeter.png", "cursor_meter.cur", False),
    (112005, "ToggleButton", "Toggle Button", "TOGGLES", "ControlToggleButtonTemplate", "control_toggle.png",
     "cursor_button.cur", False),
    (112006, "Led", "LED", "METERS", "ControlLedTemplate", "control_led.png", "cursor_meter.cur", False),
    (112007, "VerticalPeakMeter", "Vertical Peak Meter", "METERS", "ControlVerticalPeakMeterTemplate",
     "control_vmeter.png", "cursor_meter.cur", False),
    (112008, "HorizontalPeakMeter", "Horizontal Peak Meter", "METERS", "ControlHorizontalPeakMeterTemplate",
     "control_hmeter.png", "cursor_meter.cur", False),
    (112009, "TextDial", "Text Dial", "DIALS", "ControlTextDialTemplate", "control_textdial.png",
     "cursor_dial.cur", False),
    (112010, "Graph", "Response Graph", "CONTROLS", "ControlGraphTemplate", "control_graph.png",
     "cursor_korvel.cur", True),
    (112011, "OptionDial", "Option Box", "DIALS", "ControlOptionDialTemplate", "control_option.png",
     "cursor_dial.cur", False),
    (112012, "PresetButton", "Preset Button", "HIDDEN", "ControlPresetButtonTemplate", "control_preset.png",
     "cursor_button.cur", False),
    (112013, "UpDownDial", "Up/Down Dial", "DIALS", "ControlUpDownDialTemplate", "control_updown.png",
     "cursor_dial.cur", False),
    (112014, "UpDownScaleDial", "Up/Down Scale Dial", "DIALS", "ControlUpDownScaleDialTemplate",
     "control_updown.png", "cursor_dial.cur", False),
    (112015, "PresetUpdateButton", "Preset Update Button", "TOGGLES", "ControlPresetUpdateTemplate",
     "control_preset.png", "cursor_button.cur", True),
    (112016, "PageButton", "Control Page Button", "CONTROLS", "ControlPageButtonTemplate", "control_page.png",
     "cursor_button.cur", False),
    (112017, "ActionButton", "Action Button", "TOGGLES", "ControlActionButtonTemplate", "control_action.png",
     "cursor_button.cur", False),
    (112018, "ToggleRoundButton", "Round Toggle Button", "TOGGLES", "ControlToggleRoundButtonTemplate",
     "control_toggle_round.png", "cursor_button.cur", False),
    (112019, "ToggleColorButton", "Colour Toggle Button", "TOGGLES", "ControlToggleColorButtonTemplate",
     "control_toggle_color.png", "cursor_button.cur", False),
    (112020, "ActionRoundButton", "Round Action Button", "TOGGLES", "ControlActionRoundButtonTemplate",
     "control_action_round.png", "cursor_button.cur", False),
    (112021, "CompactDial", "Compact Dial", "DIALS", "ControlCompactDialTemplate", "control_dial.png",
     "cursor_dial.cur", False),
    (112022, "PageLogoutButton", "Control Page Logout Button", "CONTROLS", "ControlPageLogoutButtonTemplate",
     "control_logout.png", "cursor_button.cur", True),
    (112023, "PanelLogoutButton", "Panel Access Logout Button", "CONTROLS", "ControlPanelLogoutButtonTemplate",
     "control_logout.png", "cursor_button.cur", True),
    (112100, "Label", "Label", "DRAWING_ELEMENTS", "SystemLabelTemplate", "control_label.png",
     "cursor_korvel.cur", False),
    (112101, "Image", "Image", "IMAGE_ELEMENTS", "SystemImageTemplate", "control_image.png",
     "cursor_korvel.cur", False),
    (112102, "Rectangle", "Rectangle", "DRAWING_ELEMENTS", "SystemRectangleTemplate", "control_rectangle.png",
     "cursor_korvel.cur", False),
    (112103, "Line", "Line", "DRAWING_ELEMENTS", "SystemLineTemplate", "control_line.png", "cursor_korvel.cur",
     False),
    (112104, "Ellispe", "Ellispe", "DRAWING_ELEMENTS", "SystemEllipseTemplate", "control_ellipse.png",
     "cursor_korvel.cur", False),
    (112105, "WebBrowser", "Embedded Web Browser", "DRAWING_ELEMENTS", "SystemWebBrowserTemplate",
     "control_web.png", "cursor_korvel.cur", True),
    (113000, "MiniButton", "Wall Panel Control Button", "HIDDEN", "ControlMiniButtonTemplate", "control_toggle.png",
     "cursor_button.cur", False),
    (113001, "MiniDial", "Wall Panel Control Dial", "HIDDEN", "ControlMiniDialTemplate", "control_dial.png",
     "cursor_dial.cur", False),
    (113002, "VerticalTargetMeter", "Mini Panel Target Meter", "HIDDEN", "ControlVerticalTargetMeterTemplate",
     "control_vmeter.png", "cursor_meter.cur", False),
    (113003, "VawenControl", "Vawen Panel Control", "HIDDEN", "ControlVawenTemplate", "control_vawen.png",
     "cursor_button.cur", True),
    (113004, "CANButton", "CAN Panel Control Button", "HIDDEN", "ControlCANButtonTemplate", "control_toggle.png",
     "cursor_button.cur", False),
    (113005, "CANDial", "CAN Panel Control Dial", "HIDDEN", "ControlCANDialTemplate", "control_dial.png",
     "cursor_dial.cur", False),
    (114000, "ThirdPartyControlData", "3rd Party Control Data", "HIDDEN", "", "", "cursor_korvel.cur", False),
    (114001, "ScheduleEntry", "Schedule Entry", "HIDDEN", "", "", "cursor_korvel.cur", False),
    (120000, "GENERIC_CONTROL", "Generic Control", "HIDDEN", "", "", "cursor_korvel.cur", False),
]

THIRD_PARTY_CONTROLS = [
    (115000, "3rdPartyButton", "3rd Party Control Button", "ControlActionButtonTemplate", "control_action.png"),
    (115001, "3rdPartySlider", "3rd Party Control Slider", "ControlVerticalSliderTemplate", "control_vslider.png"),
    (115002, "3rdPartyMeter", "3rd Party Control Meter", "ControlVerticalMeterTemplate", "control_vmeter.png"),
    (115003, "3rdPartyLED", "3rd Party Control LED", "ControlLedTemplate", "control_led.png"),
]

GENERIC_CONTROLS = [
    (116000, "GenericPartyButton", "Generic Control Button", "ControlActionButtonTemplate", "control_action.png"),
    (116001, "GenericSlider", "Generic Control Slider", "ControlVerticalSliderTemplate", "control_vslider.png"),
    (116002, "GenericMeter", "Generic Control Meter", "ControlVerticalMeterTemplate", "control_vmeter.png"),
    (116003, "GenericLED", "Generic Control LED", "ControlLedTemplate", "control_led.png"),
    (116004, "GenericTextBox", "Generic Control Text Box", "ControlTextBoxTemplate", "control_label.png"),
    (116005, "CTLTextBox", "Controller Text Box", "ControlCTLTextBoxTemplate", "control_label.png"),
    (116006, "CTLTextEditor", "Controller Text Editor", "ControlCTLTextEditorTemplate", "control_label.png"),
]


def control_table():
    rows = []
    for order, (ident, name, desc, cat1, template, image, cursor, taldor) in enumerate(CONTROLS):
        el = E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", cat1),
                              ("MANUFACTURER", "Korvel"), ("IMAGE", image), ("DRAG_CUR", cursor),
                              ("DRAG_TYPE", "KorvelControlTreeItem"), ("DISPLAY_ORDER", 1001 + order),
                              ("TEMPLATE", template)])
        if taldor:
            el.set("TALDOR_ONLY", "TRUE")
        rows.append(el)
    return rows


def third_party_control_table():
    return [E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", "3RD_PARTY_CONTROL"),
                             ("MANUFACTURER", "Korvel"), ("IMAGE", image), ("DRAG_CUR", "cursor_button.cur"),
                             ("DRAG_TYPE", "KorvelControlTreeItem"), ("DISPLAY_ORDER", 4001 + n),
                             ("TEMPLATE", template), ("TALDOR_ONLY", "TRUE")])
            for n, (ident, name, desc, template, image) in enumerate(THIRD_PARTY_CONTROLS)]


def generic_control_table():
    return [E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", "Lua Driver Control"),
                             ("MANUFACTURER", "Korvel"), ("IMAGE", image), ("DRAG_CUR", "cursor_button.cur"),
                             ("DRAG_TYPE", "KorvelControlTreeItem"), ("DISPLAY_ORDER", 5001 + n),
                             ("TEMPLATE", template)])
            for n, (ident, name, desc, template, image) in enumerate(GENERIC_CONTROLS)]


# ---------------------------------------------------------------------------------------------
# Containers (IDs 78100 to 231002)

CONTAINERS = [
    (78100, "SYSTEM_PRESET_LIST", "System Preset Container", 1, {"DRAG_TYPE": "None"}),
    (78101, "SYSTEM_PRESET_DATA", "System Preset Data", 1, {"DRAG_TYPE": "None"}),
    (78102, "SYSTEM_SCHEDULE_LIST", "System Schedule Container", 1, {"DRAG_TYPE": "None"}),
    (78103, "SYSTEM_SCHEDULE_DATA", "System Schedule Data", 1, {"DRAG_TYPE": "None"}),
    (78104, "SYSTEM_THIRD_PARTY_CONTROL_LIST", "System Third Party Control Container", 1, {"DRAG_TYPE": "None"}),
    (78105, "SYSTEM_THIRD_PARTY_CONTROL_DATA", "System Third Party Control Data", 1, {"DRAG_TYPE": "None"}),
    (130000, "GENERIC_CONTAINER", "Generic Container", 1000, {}),
    (130001, "PROJECT", "Project", 1001, {}),
    (130002, "CABRELON_DEVICE", "Cabrelon Device", 1002, {}),
    (130003, "PC_DEVICE", "PC Device", 1003, {}),
    (130004, "MINI_DEVICE", "Mini Device", 1004, {}),
    (130005, "DSP_SCHEMATIC", "DSP Schematic", 1005, {}),
    (130006, "USER_SCHEMATIC", "User Defined Schematic", 1006, {}),
    (130007, "PC_PANEL", "PC Panel", 1007, {}),
    (130008, "MINI_PANEL", "Wall Panel", 1008, {}),
    (130009, "CONTROL_PANEL", "Console Control Panel", 1009, {}),
    (130010, "CUSTOM_PAGE", "Customized Control", 1010,
     {"CAT1": "PANEL", "DRAG_TYPE": "KorvelOzkConsoleCustomPageTreeItem", "OEM": "ALL"}),
    (130011, "PANEL_APPLICATION", "Panel Application", 1011, {"DRAG_TYPE": "None", "OEM": "ALL"}),
    (130012, "TOUCH_DEVICE", "Touch Device", 1012, {}),
    (130013, "TOUCH_PANEL", "Touch Panel", 1013, {}),
    (130014, "WEB_SERVER", "Web Server", 1014, {}),
    (130015, "WEB_PANEL", "Web Panel", 1015, {}),
    (130016, "THIRD_PARTY_CONTROL", "Third Party Control", 1016, {}),
    (130017, "SCHEDULER", "System Scheduler", 1017, {}),
    (130018, "SITE_MASTER_DEVICE", "Site Master Device", 1018, {}),
    (130019, "TALDOR_CONTROL_DEVICE", "Taldor Control Device", 1019, {}),
    (130020, "TALDOR_CONTROL_PANEL", "Control Panel", 1020, {}),
    (130021, "TALDOR_EXPANABLE_PANEL", "Expandable Panel", 1021, {}),
    (130022, "CTL_SCHEMATIC", "Controller Design", 1022, {}),
    (130023, "VAWEN_PANEL", "Vawen Panel", 1023, {}),
    (130024, "CAN_PANEL", "CAN Panel", 1024, {}),
    (130025, "CAN_CONTROLLER", "CAN Controller", 1025, {}),
    (130026, "LUA_DRIVER", "Lua Driver", 1026, {}),
    (130027, "LUA_DRIVER_CONTROL_PANEL", "Lua Driver Control Panel", 1027, {}),
    (215000, "CONTROL_DISPLAY", "Display Control Panel", 1, {"DRAG_TYPE": "None"}),
    (230000, "DSP_PRESET", "DSP Preset Data Set", 1, {"DRAG_TYPE": "None"}),
    (230001, "DEVICE_SIGNATURE", "Device Signature", 2, {"DRAG_TYPE": "None"}),
    (230002, "IMAGE_SIGNATURE", "Image Signature", 3, {"DRAG_TYPE": "None"}),
    (230003, "3RD_PARTY_CONTROL_LIST", "3rd Party Control List", 4, {"DRAG_TYPE": "None"}),
    (231000, "EDITING_ATTR", "Editing Attributes", 4, {"DRAG_TYPE": "None"}),
    (231001, "CONTAINER_EDITING_ATTR", "Container Editing Attributes", 5, {"DRAG_TYPE": "None"}),
    (231002, "DSP_EDITING_ATTR", "DSP Editing Attributes", 5, {"DRAG_TYPE": "None"}),
]


def container_table():
    rows = []
    for ident, name, desc, order, extra in CONTAINERS:
        el = E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc),
                              ("CAT1", extra.get("CAT1", "HIDDEN")), ("MANUFACTURER", "Korvel")])
        if "OEM" in extra:
            el.set("OEM", extra["OEM"])
        el.set("IMAGE", "")
        el.set("DRAG_CUR", "cursor_korvel.cur")
        el.set("DRAG_TYPE", extra.get("DRAG_TYPE", "KorvelGenericTreeItem"))
        el.set("DISPLAY_ORDER", order)
        rows.append(el)
    return rows


# ---------------------------------------------------------------------------------------------
# System components (IDs 70000 to 78000)

def groups(prefix, entries):
    if not entries:
        return []
    if isinstance(entries, tuple):
        first, last = entries
        return [("%s_%d" % (prefix, n), "TRUE") for n in range(first, last + 1)]
    return [("%s_%d" % (prefix, n), "TRUE") for n in entries]


def points(*dims):
    attrs = []
    for key, count, labels in dims:
        attrs.append((key, count))
        attrs += [("%s_%d" % (key, i), text) for i, text in enumerate(labels)]
    return attrs


# ID, NAME, DESC, DISPLAY_ORDER, CAT1, CAT2, IMAGE, IO attributes (None: no IO child), extra
SYSTEM = [
    (70000, "SYSTEM_GENERIC", "Generic System Component", 3, "HIDDEN", "", "", None, []),
    (70001, "SYSTEM_SPEAKER", "Speaker", 11, "HIDDEN", "", "Speaker_Symbol_png",
     points(("G_0_T_4_IN", 1, ["Input"]), ("G_0_T_4_OUT", 0, [])) + groups("IN", [1]), []),
    (70002, "SYSTEM_AMPLIFIER", "Amplifier", 4, "HIDDEN", "", "Amplifier_Symbol_png",
     points(("G_1_T_4_IN", 1, ["Input"]), ("G_1_T_4_OUT", 1, ["Output"])) + groups("IN", (1, 16)), []),
    (70003, "SYSTEM_CD", "CD Player", 5, "HIDDEN", "", "Audio_Symbol_png",
     points(("G_0_T_4_OUT", 2, ["Left", "Right"])) + groups("OUT", [1]), []),
    (70004, "SYSTEM_MIC", "Mic", 10, "HIDDEN", "", "Mic_Symbol_png",
     points(("G_0_T_4_OUT", 1, ["Output"])) + groups("OUT", [1]), []),
    (70005, "SYSTEM_AUDIO_SOURCE", "Audio Source", 2, "HIDDEN", "", "Audio_Symbol_png",
     points(("G_2_T_4_OUT", 1, ["Audio"])) + groups("OUT", (1, 8)), []),
    (70006, "SYSTEM_LOGIC_SOURCE", "Logic Source", 8, "HIDDEN", "", "Logic_Symbol_png",
     points(("G_2_T_5_OUT", 1, ["Out"])) + groups("OUT", (1, 8)), []),
    (70007, "SYSTEM_LOGIC_DEST", "Logic Element", 9, "HIDDEN", "", "Logic_Symbol_png",
     points(("G_1_T_5_IN", 1, []), ("G_1_T_5_OUT", 0, ["Out"])) + groups("IN", (1, 2)), []),
    (70008, "SYSTEM_AUDIO_GENERIC", "Audio Component", 3, "HIDDEN", "", "Audio_Symbol_png",
     points(("G_1_T_4_IN", 1, ["Audio"]), ("G_2_T_4_OUT", 1, ["Audio"])) + groups("IN", (1, 16))
     + groups("OUT", (1, 16)), []),
    (70009, "SYSTEM_AUDIO_DEST", "Audio Destination", 1, "HIDDEN", "", "Audio_Symbol_png",
     points(("G_1_T_4_IN", 1, ["Audio"])) + groups("IN", (1, 8)), []),
    (70010, "SYSTEM_LABEL", "Label", 300, "DRAWING_ELEMENTS", "", "", [], []),
    (70011, "SYSTEM_RECTANGLE", "Rectangle", 301, "DRAWING_ELEMENTS", "", "", [], []),
    (70012, "SYSTEM_PROJECT_DATA", "System Project Data", 303, "HIDDEN", "", "", [],
     [("LIMITED_OBJ", "TRUE"), ("TOTAL_LIMIT", 1)]),
    (70013, "SYSTEM_DANTE_TRANSMITTER", "Dante Virtual Transmitter", 6, "HIDDEN", "", "Dante_Symbol_png",
     points(("G_1_T_2_OUT", 1, ["Channel"])) + groups("IN", (1, 16)), []),
    (70014, "SYSTEM_DANTE_RECEIVER", "Dante Virtual Receiver", 7, "HIDDEN", "", "Dante_Symbol_png",
     points(("G_1_T_2_IN", 1, ["Channel"])) + groups("IN", (1, 16)), []),
    (70015, "SYSTEM_IMAGE", "Image", 302, "IMAGE_ELEMENTS", "", "", [], []),
    (70016, "SYSTEM_LINE", "Line", 304, "DRAWING_ELEMENTS", "", "", [], []),
    (70017, "SYSTEM_ELLIPSE", "Ellipse", 305, "DRAWING_ELEMENTS", "", "", [], []),
    (70018, "SYSTEM_LOGIC_COMPONENT", "Logic Component", 10, "HIDDEN", "", "Logic_Symbol_png",
     points(("G_2_T_5_IN", 1, ["In"]), ("G_2_T_5_OUT", 1, ["Out"])) + groups("IN", (1, 16))
     + groups("OUT", (1, 16)), []),
    (70019, "SYSTEM_DANTE_IO_TRANSMITTER", "Dante IO Transmitter", 8, "HIDDEN", "", "Dante_Symbol_png",
     points(("G_1_T_2_OUT", 1, ["Dante Ch."]), ("G_1_T_4_IN", 1, ["Audio In"])) + groups("IN", (1, 16)), []),
    (70020, "SYSTEM_DANTE_IO_RECEIVER", "Dante IO Receiver", 9, "HIDDEN", "", "Dante_Symbol_png",
     points(("G_1_T_2_IN", 1, ["Dante Ch."]), ("G_1_T_4_OUT", 1, ["Audio Out"])) + groups("IN", (1, 16)), []),
    (78000, "SYSTEM_ETHERNET_SWITCH", "Ethernet Switch", 2005, "OTHERS", "NETWORK", "Network_Symbol_png",
     points(("G_1_T_9_INOUT", 1, ["Ethernet"])) + groups("IN", [4, 8, 12, 16, 24, 32]), []),
]

# The partner range: amplifiers, loudspeakers and accessories of the Orrin edition.
AMP_POWERS = [120, 250, 350, 500, 650, 800, 1000, 1300, 1600, 2000, 2500, 3000, 3500, 4000, 5000]
AMP_CHANNELS = [1, 2, 2, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4]
SPEAKER_KINDS = [("Ceiling Speaker", 4), ("Wall Speaker", 5), ("Column Speaker", 6), ("Pendant Speaker", 5),
                 ("Horn Speaker", 8), ("Subwoofer", 12), ("Two-Way Cabinet", 10), ("Three-Way Cabinet", 12),
                 ("Line Array Element", 8), ("Stage Monitor", 12)]
ACCESSORIES = [("Volume Controller", ("G_0_T_4_IN", "G_0_T_4_OUT")), ("Line Transformer", ("G_0_T_4_IN", "G_0_T_4_OUT")),
               ("Speaker Selector", ("G_0_T_4_IN", "G_2_T_4_OUT")), ("Paging Microphone", (None, "G_0_T_4_OUT")),
               ("Priority Relay", ("G_0_T_4_IN", "G_0_T_4_OUT"))]


def partner_rows():
    rows = []
    for n in range(15):
        ch = AMP_CHANNELS[n]
        rows.append((75000 + n, "ORRIN_AMP_%d_%dW" % (ch, AMP_POWERS[n]),
                     "Greyford %d x %dW Amplifier" % (ch, AMP_POWERS[n]), 100 + n, "Orrin Sound", "AMPLIFIER",
                     "Amplifier_Symbol_png",
                     points(("G_0_T_4_IN", ch, ["Input %d" % (i + 1) for i in range(ch)]),
                            ("G_0_T_4_OUT", ch, ["Output %d" % (i + 1) for i in range(ch)])), []))
    for n in range(30):
        kind, size = SPEAKER_KINDS[n % len(SPEAKER_KINDS)]
        size += 2 * (n // len(SPEAKER_KINDS))
        rows.append((76000 + n, "ORRIN_SPK_%02d" % (n + 1), "Greyford %d\" %s" % (size, kind), 200 + n,
                     "Orrin Sound", "SPEAKER", "Speaker_Symbol_png", points(("G_0_T_4_IN", 1, ["Input"])), []))
    for n, (desc, (inp, out)) in enumerate(ACCESSORIES):
        dims = []
        if inp:
            dims.append((inp, 1, ["Input"]))
        dims.append((out, 1, ["Output"]))
        extra_groups = groups("OUT", (1, 8)) if out.startswith("G_2") else []
        rows.append((77000 + n, "ORRIN_ACC_%02d" % (n + 1), "Greyford %s" % desc, 300 + n, "Orrin Sound", "OTHERS",
                     "", points(*dims) + extra_groups, []))
    return rows


def system_table():
    rows = []
    for ident, name, desc, order, cat1, cat2, image, io_attrs, extra in SYSTEM + partner_rows():
        partner = ident >= 75000 and ident < 78000
        el = E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", cat1)])
        if cat2:
            el.set("CAT2", cat2)
        el.set("MANUFACTURER", "Orrin" if partner else "")
        if partner:
            el.set("OEM", "Orrin")
        el.set("IMAGE", image)
        el.set("DRAG_CUR", "cursor_korvel.cur")
        el.set("DRAG_TYPE", "KorvelSystemDeviceTreeItem")
        el.set("DISPLAY_ORDER", order)
        for key, value in extra:
            el.set(key, value)
        if io_attrs is not None:
            el.add(E("IO", io_attrs))
        rows.append(el)
    return rows
