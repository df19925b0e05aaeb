"""The designer's own definition tables and the control-page templates of other makers' devices.

The designer's library mode loads, beside the tables the controller shares, the IO point, link,
processor, editor, wall mini-panel, AW module and generic-protocol tables. Their rows follow what
the model asks for: one IO, link and editor row for every object ID the object factory makes of
those kinds, one processor row for every processor the device rows name, one mini-panel row for
every wall mini-panel page ID, and the AW modules the AW device's design data may hold."""

from .dsp import param
from .xmlgen import E, common_document

MANUFACTURER = [("MANUFACTURER", "Korvel"), ("OEM", ""), ("REGION", "")]
DRAG = [("DRAG_CUR", "cursor_korvel.cur"), ("DRAG_TYPE", "None")]


def _plain(ident, name, desc, cat2):
    return E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", "HIDDEN"), ("CAT2", cat2)])


# IO points: the bases 80000 to 80003 and the point kind of each IO type, 280000 + type.
IO_POINTS = [
    (80000, "IO_POINT", "IO Point"),
    (80001, "IO_DSP_POINT", "DSP Module IO Point"),
    (80002, "IO_SYSTEM_POINT", "System IO Point"),
    (80003, "IO_CTL_POINT", "Control Logic IO Point"),
    (280000, "IO_LOCAL_AUDIO", "Local Audio"),
    (280001, "IO_LOCAL_LOGIC", "Local Logic"),
    (280002, "IO_SYSTEM_NETWORK_AUDIO", "Dante"),
    (280003, "IO_SYSTEM_NETWORK_LOGIC", "Net Logic"),
    (280004, "IO_SYSTEM_AUDIO", "System Audio"),
    (280005, "IO_SYSTEM_LOGIC", "System Logic"),
    (280006, "IO_LOCAL_CONTROL", "Local Control"),
    (280007, "IO_SYSTEM_NETWORK_CONTROL", "Net Control"),
    (280008, "IO_SYSTEM_CONTROL", "System Control"),
    (280009, "IO_SYSTEM_ETHERNET", "Network"),
    (280010, "IO_SYSTEM_RS232", "RS232"),
    (280011, "IO_SYSTEM_RS485", "RS485"),
    (280012, "IO_SYSTEM_POT", "POT"),
    (280013, "IO_SYSTEM_DANTE_DETAIL", "Dante Detail"),
    (280014, "IO_HW_AUDIO", "H/W Audio"),
    (280015, "IO_HW_LOGIC", "H/W Logic"),
    (280016, "IO_HW_CONTROL", "H/W Control"),
    (280017, "IO_CTL_LOGIC", "Controller Logic"),
    (280018, "IO_CTL_NUMERIC", "Controller Numeric"),
    (280019, "IO_CTL_BYTE_STREAM", "Controller Byte Stream"),
    (280020, "IO_SYSTEM_USB", "USB"),
]

# Links: the bases 90000 to 90003 and the wire kinds 290000 to 290017.
LINKS = [
    (90000, "LINK", "Link"),
    (90001, "LINK_DSP", "DSP Module Link"),
    (90002, "LINK_SYSTEM", "System Link"),
    (90003, "LINK_CTL", "Control Logic Link"),
    (290000, "LINK_LOCAL_AUDIO", "Local Audio Wire"),
    (290001, "LINK_LOCAL_LOGIC", "Local Logic Wire"),
    (290002, "LINK_SYSTEM_NETWORK_AUDIO", "Dante Cable"),
    (290003, "LINK_SYSTEM_NETWORK_LOGIC", "Net Logic Cable"),
    (290004, "LINK_SYSTEM_AUDIO", "System Audio Cable"),
    (290005, "LINK_SYSTEM_LOGIC", "System Logic Cable"),
    (290006, "LINK_LOCAL_CONTROL", "Local Control Wire"),
    (290007, "LINK_SYSTEM_NETWORK_CONTROL", "Net Control Cable"),
    (290008, "LINK_SYSTEM_CONTROL", "System Control Cable"),
    (290009, "LINK_SYSTEM_ETHERNET", "Ethernet Cable"),
    (290010, "LINK_SYSTEM_RS232", "RS232 Cable"),
    (290011, "LINK_SYSTEM_RS485", "RS485 Cable"),
    (290012, "LINK_SYSTEM_POT", "POT Cable"),
    (290013, "LINK_SYSTEM_DANTE_DETAIL", "Dante Channel Subscription"),
    (290014, "LINK_CTL_LOGIC", "Controller Logic Wire"),
    (290015, "LINK_CTL_NUMERIC", "Controller Numeric Wire"),
    (290016, "LINK_CTL_BYTE_STREAM", "Controller Byte Stream Wire"),
    (290017, "LINK_SYSTEM_USB", "USB Cable"),
]

# Editors: every editor the object factory makes (220016 makes none and has no row).
EDITORS = [
    (220000, "PROJECT_EDITOR", "Project Editor"),
    (220001, "SCHEMATIC_EDITOR", "Schematic Editor"),
    (220002, "CONTROL_PANEL_EDITOR", "Control Panel Editor"),
    (220003, "CONSOLE_PANEL_EDITOR", "Console Panel Editor"),
    (220004, "PC_PANEL_EDITOR", "PC Panel Editor"),
    (220005, "MINI_PANEL_EDITOR", "Wall Panel Editor"),
    (220006, "CUSTOM_PAGE_EDITOR", "Customized Control Editor"),
    (220007, "PANEL_APPLICATION_EDITOR", "Panel Application Editor"),
    (220008, "CONTROLLER_PAGE_EDITOR", "Controller Page Editor"),
    (220009, "DISPLAY_PANEL_EDITOR", "Display Panel Editor"),
    (220010, "EXPANDABLE_PANEL_EDITOR", "Expandable Panel Editor"),
    (220011, "TOUCH_PANEL_EDITOR", "Touch Panel Editor"),
    (220012, "SITE_MASTER_PANEL_EDITOR", "Site Master Panel Editor"),
    (220013, "WEB_PANEL_EDITOR", "Web Panel Editor"),
    (220014, "THIRD_PARTY_CONTROL_EDITOR", "Third Party Control Editor"),
    (220015, "SCHEDULER_EDITOR", "System Scheduler Editor"),
    (220017, "CONTROL_SCHEMATIC_EDITOR", "Controller Design Editor"),
    (220018, "VAWEN_PANEL_EDITOR", "Vawen Panel Editor"),
    (220019, "CAN_PANEL_EDITOR", "CAN Panel Editor"),
    (220020, "LUA_DRIVER_SCRIPT_EDITOR", "Lua Driver Script Editor"),
    (220021, "LUA_DRIVER_EDITOR", "Lua Driver Editor"),
]


def io_table():
    return [_plain(i, n, d, "IO") for i, n, d in IO_POINTS]


def link_table():
    return [_plain(i, n, d, "LINK") for i, n, d in LINKS]


def editor_table():
    return [_plain(i, n, d, "EDITOR") for i, n, d in EDITORS]


# Processors. Memory amounts in the order of the DSP memory kinds: data, data (second bank),
# program, program (second bank), coefficients, look-up tables, delay lines; the DSP module rows
# use kinds 0, 2 and 6. A core's data memory keeps 64 words per audio buffer of the IO limits free.
# The hardware, system and CPU modules are the fixed blocks of the processor's schematic templates,
# with the component IDs the templates give them (CPU 1, hardware 2, system 3).
PROCESSORS = [
    # name, description, cores, MIPS per core, memory, audio IO, network IO, reserved, logic, control,
    # trigger, (hardware, system, CPU module definition), sampling rates
    ("CABRELON_469", "Cabrelon 469 Processor", 1, 1200000,
     (98304, 32768, 65536, 16384, 16384, 8192, 2097152), 32, 32, 8, 16, 0, 0,
     (65500, 65502, 65499), "0"),
    ("CABRELON_489", "Cabrelon 489 Processor", 1, 1500000,
     (131072, 32768, 98304, 16384, 16384, 8192, 4194304), 64, 64, 8, 32, 0, 0,
     (65501, 65502, 65499), "0"),
    ("TALDOR_21489", "Taldor 21489 Processor", 1, 800000,
     (196608, 65536, 131072, 32768, 32768, 16384, 4194304), 128, 128, 16, 64, 64, 64,
     (65516, 65504, 65517), "0 1"),
    ("TALDOR_21569", "Taldor 21569 Processor", 2, 1000000,
     (262144, 65536, 196608, 32768, 32768, 16384, 8388608), 192, 128, 16, 64, 64, 64,
     (65516, 65504, 65517), "0 1 2"),
    ("BELLAFORTE", "Bellaforte Processor", 1, 1000000,
     (131072, 32768, 98304, 16384, 16384, 8192, 4194304), 64, 64, 0, 16, 0, 0,
     (0, 0, 0), "0"),
    ("TALDOR_WALLPLATE", "Taldor Wall Plate Processor", 1, 200000,
     (32768, 8192, 16384, 4096, 4096, 2048, 262144), 8, 8, 0, 4, 4, 0,
     (65516, 65504, 65517), "0"),
]


def processor_table():
    rows = []
    for n, (name, desc, cores, mips, memory, audio, network, reserved, logic, control, trigger, mods,
            rates) in enumerate(PROCESSORS):
        hw, sys_mod, cpu = mods
        rows.append(E("DEFINITION", [
            ("ID", 250000 + n), ("NAME", name), ("DESC", desc), ("CAT1", "HIDDEN"), ("CAT2", "PROCESSOR"),
            ("NUM_OF_DSP_CORE", cores), ("MAX_MIPS", mips), ("MAX_MEM", " ".join(str(m) for m in memory)),
            ("MAX_AUDIO_IO", audio), ("MAX_NETWORK_IO", network), ("MAX_RESERVED_IO", reserved),
            ("MAX_LOGIC_IO", logic), ("MAX_CONTROL_IO", control), ("MAX_TRIGGER_IO", trigger),
            ("HW_MOD_ID", 2 if hw else 0), ("HW_MOD_DEF", hw), ("SYS_MOD_ID", 3 if sys_mod else 0),
            ("SYS_MOD_DEF", sys_mod), ("CPU_MOD_ID", 1 if cpu else 0), ("CPU_MOD_DEF", cpu),
            ("SAMPLE_RATES", rates)]))
    return rows


# Wall mini panels: the page IDs the mini devices make their wall pages under (210000 is the
# generic panel every mini-panel template names), each with the panel's face size.
MINI_PANEL_ROWS = [
    (210000, "GENERIC_MINI_PANEL", "Generic Wall Panel", 400, 400),
    (210001, "MINI_PANEL_W4", "4 Button Wall Panel", 400, 400),
    (210002, "MINI_PANEL_W6", "6 Button Wall Panel", 400, 400),
    (210003, "MINI_PANEL_W8", "8 Button Wall Panel", 400, 400),
    (210004, "MINI_PANEL_WV", "Volume Wall Panel", 400, 400),
    (210005, "MINI_PANEL_WS", "Source Select Wall Panel", 400, 400),
]


def mini_panel_table():
    return [E("DEFINITION", [("ID", i), ("NAME", n), ("DESC", d), ("CAT1", "HIDDEN"), ("CAT2", "MINI_PANEL")]
              + MANUFACTURER + [("IMAGE", "")] + DRAG + [("DISPLAY_ORDER", 1 + k), ("WIDTH", w), ("HEIGHT", h)])
            for k, (i, n, d, w, h) in enumerate(MINI_PANEL_ROWS)]


def _aw_param(ident, name, handle, default, dmin, dmax, step=1, unit="", precision=0, strings=None):
    """A parameter of the DSP parameter form, found by its handle too."""
    _, attrs = param(ident, name, vt=1 if strings else 0, default=str(default), dmin=dmin, dmax=dmax, step=step,
                     unit=unit, precision=precision, strings=strings)
    return E("AW_DSP_PARAMETER", attrs[:2] + [("HANDLE", handle)] + attrs[2:])


def _gain(ident, name, handle, dmin=-1000, dmax=120, default=0):
    return _aw_param(ident, name, handle, default, dmin, dmax, unit="dB", precision=1)


def _onoff(ident, name, handle, texts=("Off", "On"), default=0):
    return _aw_param(ident, name, handle, default, 0, 1, strings=list(texts))


# The AW modules of the Bellaforte processors' designs: the classes their design data names
# (2057 the mixer, 2068 the equaliser, 2155 the gain block), the control whose size is the
# channel count, and the parameters the controls bound to them look up by handle.
AW_MODULES = [
    (2057, "AW_MIXER", "Matrix Mixer", "numInputs", [
        _gain(0, "Input Gain", "inputGain"),
        _onoff(1, "Input Mute", "inputMute", ("Unmute", "Mute")),
        _gain(2, "Crosspoint Level", "crosspointGain", default=-1000),
        _onoff(3, "Crosspoint Mute", "crosspointMute", ("Unmute", "Mute"), default=1),
        _gain(4, "Output Gain", "outputGain"),
        _onoff(5, "Output Mute", "outputMute", ("Unmute", "Mute")),
    ]),
    (2068, "AW_EQUALIZER", "Parametric Equalizer", "numBands", [
        _gain(0, "Band Gain", "gain", dmin=-150, dmax=150),
        _aw_param(1, "Frequency", "frequency", 1000, 20, 20000, unit="Hz"),
        _aw_param(2, "Bandwidth", "Q", 100, 10, 2000, precision=2),
        _onoff(3, "Band Enable", "enable", ("Bypass", "Enabled"), default=1),
        _onoff(4, "Bypass", "bypass", ("Active", "Bypassed")),
    ]),
    (2155, "AW_GAIN", "Gain", "numChannels", [
        _gain(0, "Gain", "gain"),
        _onoff(1, "Mute", "isMuted", ("Unmute", "Mute")),
        _onoff(2, "Polarity", "isInverted", ("Normal", "Inverted")),
    ]),
]


def aw_table():
    rows = []
    for ident, name, desc, channel, params in AW_MODULES:
        rows.append(E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", "HIDDEN"),
                                     ("CAT2", "AW_DSP"), ("CHANNEL_PARAM", channel)], params))
    return rows


def generic_protocol_table():
    """No built-in protocol: the protocols come from the user's custom protocol file."""
    return []


# --- control-page templates of other makers' devices ------------------------------------------

def _label(comp_id, x, y, w, h, text, size=None):
    attrs = [("DEF_ID", 112100), ("COMP_ID", comp_id), ("DISPLAY_ORDER", comp_id), ("X", x), ("Y", y),
             ("WIDTH", w), ("HEIGHT", h), ("NAME", "Label %d" % comp_id), ("LABEL_TEXT", text)]
    return E("COMPONENT", attrs)


def _image(comp_id, x, y, w, h, picture):
    return E("COMPONENT", [("DEF_ID", 112101), ("COMP_ID", comp_id), ("DISPLAY_ORDER", comp_id), ("X", x),
                           ("Y", y), ("WIDTH", w), ("HEIGHT", h), ("NAME", "Image %d" % comp_id),
                           ("IMAGE", picture), ("SYS", "TRUE")])


def _button(comp_id, x, y, w, h, text, picture):
    return E("COMPONENT", [("DEF_ID", 112005), ("COMP_ID", comp_id), ("DISPLAY_ORDER", comp_id), ("X", x),
                           ("Y", y), ("WIDTH", w), ("HEIGHT", h), ("NAME", text), ("BUTTON_TEXT", text),
                           ("BUTTON_ON_TEXT", text), ("BUTTON_IMG_NAME", picture), ("IMG_SYS", "TRUE")])


def _page(name, order, children):
    return E("TALDOR_PANEL", [("DEF_ID", 130020), ("COMP_ID", 10 + order), ("DISPLAY_ORDER", order),
                              ("NAME", name), ("CONTAINER_WIDTH", 800), ("CONTAINER_HEIGHT", 480)], children)


def control_not_available():
    """The page of a device whose control the system does not offer: it says so."""
    return common_document(4, [_page("Control", 0, [
        _image(1, 40, 40, 96, 48, "device_generic_png"),
        _label(2, 160, 40, 600, 48, "Control Not Available"),
        _label(3, 40, 140, 720, 40, "This device has no control page."),
        _label(4, 40, 190, 720, 40, "Its audio is wired in the project; it is controlled on the device itself."),
    ])])


def pjlink():
    """The page of a projector controlled through the PJLink protocol: power, shutter and input."""
    return common_document(4, [_page("Projector", 0, [
        _image(1, 40, 30, 96, 48, "TP_NECProjector_png"),
        _label(2, 160, 30, 600, 48, "PJLink Projector"),
        _button(3, 40, 120, 160, 100, "Power On", "TP_PowerOn_png"),
        _button(4, 240, 120, 160, 100, "Power Off", "TP_PowerOff_png"),
        _button(5, 440, 120, 160, 100, "Picture Mute", "TP_Mute_png"),
        _label(6, 40, 260, 720, 40, "Bind the buttons to the projector's PJLink protocol to control it."),
    ])])


def generic_dante():
    """The page of a Dante device: its identity, and where its channels are routed."""
    return common_document(4, [_page("Dante Device", 0, [
        _image(1, 40, 40, 52, 15, "device_dante_png"),
        _label(2, 120, 30, 640, 40, "Dante Enabled Device"),
        _label(3, 40, 110, 720, 40, "The device's channels are routed in the project's Dante view."),
    ])])


PAGE_TEMPLATES = {"ControlNotAvailable.xml": control_not_available, "PJLink.xml": pjlink,
                  "GenericDante.xml": generic_dante}
