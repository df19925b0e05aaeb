"""The device catalogue: device-model families, the maker's device models (Taldor device table)
and the devices of other makers (3rd-party device table).

Every device definition names its family by BOOT_ID; the family's row in the device-model table
gives the proxy class, the network-view tile and the expected firmware. The families are built
from the device rows, so the two tables always agree."""

from .xmlgen import E

KORVEL = "Korvel"

# Proxy classes and view tiles of the object factory.
PROXY = {"base": 300000, "cabrelon": 300001, "cab_dsp": 300002, "cab_mini": 300003,
         "cab_touch": 300004, "cab_pc": 300005, "dante": 300006, "taldor_dsp": 300007,
         "cab_sm": 300008, "taldor_ctl": 300009, "ip232": 300010, "palvet": 300011,
         "vawen": 300012, "qvd_io": 300013, "wan": 300014, "merla": 300015, "bellaforte": 300016}
TILE = {"base": 410000, "cabrelon": 410001, "cab_dsp": 410002, "cab_mini": 410003,
        "cab_touch": 410004, "cab_pc": 410005, "cab_sm": 410006, "dante": 410007,
        "taldor_dsp": 410008, "taldor_ctl": 410009, "ip232": 410010, "vawen": 410011,
        "qvd_io": 410012, "bellaforte": 410013}

# Option cards offered in the slots of the configurable Taldor processors.
TALDOR_SLOT_CARDS = ("CARD_ANALOG_IN_2 CARD_ANALOG_OUT_2 CARD_AES_EBU_IN_2 CARD_AES_EBU_OUT_2 "
                     "CARD_USB_AUDIO_IN_2 CARD_USB_AUDIO_OUT_2 CARD_LOGIC_IN_4 CARD_CONTROL_IN_4 "
                     "CARD_LOGIC_OUT_4 CARD_RELAY_OUT_4")
TALDOR_DANTE_CARDS = "CARD_DANTE_N64x64_48K CARD_DANTE_N32x32_96K"

# Board object IDs by board type of the two Taldor processor board families (type 0 is no card).
def taldor_boards(second):
    boards = {1: 600117, 2: 600118, 3: 600119, 4: 600120, 5: 600121, 6: 600105,
              11: 600119, 12: 600130, 13: 600130, 14: 600131, 15: 600132, 16: 600132,
              17: 600133, 18: 600139}
    boards.update({0: 0, 9: 0})
    boards.update({7: 600109, 8: 600127, 10: 600129} if second else {7: 0, 8: 0, 10: 0})
    return boards


class Family:
    """One row of the device-model table."""

    def __init__(self, ident, name, desc, boot, proxy, tile, cpu_fw="", analog_fw="255:255",
                 panel_fw="255:255", boards=None, cat1="HIDDEN"):
        self.ident, self.name, self.desc, self.boot = ident, name, desc, boot
        self.proxy, self.tile = proxy, tile
        self.cpu_fw, self.analog_fw, self.panel_fw = cpu_fw, analog_fw, panel_fw
        self.boards, self.cat1 = boards, cat1
        self.models = []


FAMILIES = []


def family(*args, **kwargs):
    fam = Family(*args, **kwargs)
    FAMILIES.append(fam)
    return fam


# Cabrelon-family lines: 240000 + n carries the boot ID 0x20nn (nn the two decimal digits of n).
def cab_family(n, name, desc, kind, cpu_fw="4_6_0", analog_fw="255:255"):
    return family(240000 + n, name, desc, int("20%02d" % n, 16), PROXY[kind], TILE[kind],
                  cpu_fw=cpu_fw, analog_fw=analog_fw)


F = {}
_cab_lines = [
    # n, key, name, description, proxy kind, analog firmware
    (0, "cab_legacy", "CABRELON_LEGACY_DSP", "Cabrelon Legacy DSP Processor", "cab_dsp", "1_0_0"),
    (1, "cab_pc", "CABRELON_PC_PANEL", "Cabrelon PC Panel", "cab_pc", None),
    (2, "cab_touch", "CABRELON_TOUCH_PANEL", "Cabrelon Touch Panel", "cab_touch", None),
    (3, "cab_mini", "CABRELON_MINI_PANEL", "Cabrelon Wall Panel", "cab_mini", None),
    (4, "cab_sm", "CABRELON_SITE_MANAGER", "Cabrelon Site Manager", "cab_sm", None),
    (5, "cab_dante", "CABRELON_DANTE_DSP", "Cabrelon Dante DSP Processor", "cab_dsp", "1_4_0"),
    (6, "cab_aec", "CABRELON_AEC_DSP", "Cabrelon AEC DSP Processor", "cab_dsp", "1_4_0"),
    (7, "cab_net", "CABRELON_NETWORK_DSP", "Cabrelon Network DSP Processor", "cab_dsp", "1_4_0"),
    (8, "jov_dsp", "JOV_DSP", "Jov DSP Processor", "cab_dsp", "1_2_0"),
    (9, "jov_pc", "JOV_PC_PANEL", "Jov PC Panel", "cab_pc", None),
    (10, "jov_touch", "JOV_TOUCH_PANEL", "Jov Touch Panel", "cab_touch", None),
    (11, "jov_mini", "JOV_MINI_PANEL", "Jov Wall Panel", "cab_mini", None),
    (12, "jov_sm", "JOV_SITE_MANAGER", "Jov Site Manager", "cab_sm", None),
    (13, "jov_aec", "JOV_AEC_DSP", "Jov AEC DSP Processor", "cab_dsp", "1_2_0"),
    (14, "jov_dante", "JOV_DANTE_DSP", "Jov Dante DSP Processor", "cab_dsp", "1_2_0"),
    (15, "grey_dsp1", "GREYFORD_DSP_A", "Greyford DSP Processor Series A", "cab_dsp", "1_2_0"),
    (16, "grey_dsp2", "GREYFORD_DSP_B", "Greyford DSP Processor Series B", "cab_dsp", "1_4_0"),
    (17, "grey_dsp3", "GREYFORD_SPEAKER_DSP", "Greyford Loudspeaker Processor", "cab_dsp", "1_4_0"),
    (18, "grey_pc", "GREYFORD_PC_PANEL", "Greyford PC Panel", "cab_pc", None),
    (19, "grey_touch", "GREYFORD_TOUCH_PANEL", "Greyford Touch Panel", "cab_touch", None),
    (20, "grey_mini", "GREYFORD_MINI_PANEL", "Greyford Wall Panel", "cab_mini", None),
    (21, "cab_dsp", "CABRELON_DSP", "Cabrelon DSP Processor", "cab_dsp", "1_4_0"),
    (22, "quil_dsp1", "QUILLER_DSP_A", "Quiller DSP Processor Series A", "cab_dsp", "1_2_0"),
    (23, "quil_dsp2", "QUILLER_DSP_B", "Quiller DSP Processor Series B", "cab_dsp", "1_4_0"),
    (24, "quil_dsp3", "QUILLER_DSP_C", "Quiller DSP Processor Series C", "cab_dsp", "1_4_0"),
    (25, "quil_pc", "QUILLER_PC_PANEL", "Quiller PC Panel", "cab_pc", None),
    (26, "quil_touch", "QUILLER_TOUCH_PANEL", "Quiller Touch Panel", "cab_touch", None),
    (27, "quil_mini", "QUILLER_MINI_PANEL", "Quiller Wall Panel", "cab_mini", None),
    (28, "wub_dsp", "WUB_DSP", "WUB DSP Processor", "cab_dsp", "1_4_0"),
    (29, "wub_pc", "WUB_PC_PANEL", "WUB PC Panel", "cab_pc", None),
    (30, "wub_touch", "WUB_TOUCH_PANEL", "WUB Touch Panel", "cab_touch", None),
    (31, "wub_mini", "WUB_MINI_PANEL", "WUB Wall Panel", "cab_mini", None),
    (32, "tol_dsp", "TOLBRAE_DSP", "Tolbrae DSP Processor", "cab_dsp", "1_4_0"),
    (33, "tol_pc", "TOLBRAE_PC_PANEL", "Tolbrae PC Panel", "cab_pc", None),
    (34, "tol_touch", "TOLBRAE_TOUCH_PANEL", "Tolbrae Touch Panel", "cab_touch", None),
    (35, "tol_mini", "TOLBRAE_MINI_PANEL", "Tolbrae Wall Panel", "cab_mini", None),
    (36, "bren_dsp", "BRENAUDIO_DSP", "Brenaudio DSP Processor", "cab_dsp", "1_4_0"),
    (37, "pelma_dsp", "PELMA_DSP", "Pelma DSP Processor", "cab_dsp", "1_4_0"),
    (38, "han_dsp", "HANVEL_DSP", "Hanvel DSP Processor", "cab_dsp", "1_4_0"),
    (39, "han_pc", "HANVEL_PC_PANEL", "Hanvel PC Panel", "cab_pc", None),
    (40, "han_touch", "HANVEL_TOUCH_PANEL", "Hanvel Touch Panel", "cab_touch", None),
    (41, "han_mini", "HANVEL_MINI_PANEL", "Hanvel Wall Panel", "cab_mini", None),
    (42, "ozk_pc", "OZKPANEL_PC", "Panel PC Application", "cab_pc", None),
]
for n, key, name, desc, kind, analog in _cab_lines:
    F[key] = cab_family(n, name, desc, kind, analog_fw=analog or "255:255")

# The Taldor line: processors, controllers, wall controllers and wall plates.
F["taldor1"] = family(243000, "TALDOR_DSP_GEN1", "Taldor DSP Processor (first board)", 0x5020,
                      PROXY["taldor_dsp"], 400007, cpu_fw="4_6_0", analog_fw="6_0_0",
                      boards=taldor_boards(False))
F["taldor2"] = family(243001, "TALDOR_DSP_GEN2", "Taldor DSP Processor (second board)", 0x5021,
                      PROXY["taldor_dsp"], 400007, cpu_fw="4_6_0", analog_fw="4_1_0",
                      boards=taldor_boards(True))
F["qvd_bt"] = family(243002, "QVD-IO-BT", "Bluetooth Wall Plate", 0x6121, PROXY["qvd_io"],
                     TILE["qvd_io"], cpu_fw="1_2_0", analog_fw="1_0_0")
F["qvd_usb"] = family(243003, "QVD-IO-USB", "USB Wall Plate", 0x6122, PROXY["qvd_io"],
                      TILE["qvd_io"], cpu_fw="1_2_0", analog_fw="1_0_0")
F["qvd_xlr"] = family(243004, "QVD-IO-XLR", "XLR Wall Plate", 0x6123, PROXY["qvd_io"],
                      TILE["qvd_io"], cpu_fw="1_2_0")
F["delfa"] = family(243005, "DELFA_AMP_MODEL", "Delfa Amplifier", 0x6124, PROXY["qvd_io"],
                    TILE["qvd_io"], cpu_fw="1_1_0")
F["merla"] = family(243006, "QVD-MERLA", "Merla Wall Controller", 0x6120, PROXY["merla"],
                    TILE["vawen"], cpu_fw="1_3_0", analog_fw="1_0_0")
F["vawen_b"] = family(243007, "VAWEN_B", "Vawen Control (second board)", 0x6024, PROXY["vawen"],
                      TILE["vawen"], cpu_fw="2_0_0")
_taldor_misc = [
    (243008, "TALDOR_WAN", "Taldor Remote Site Gateway", 0x3008, "wan", "base"),
    (243009, "TALDOR_PAGER", "Taldor Paging Station", 0x3009, "taldor_ctl", "taldor_ctl"),
    (243010, "TALDOR_REMOTE_8", "Taldor Remote Control 8 Keys", 0x3010, "taldor_ctl", "taldor_ctl"),
    (243011, "TALDOR_REMOTE_16", "Taldor Remote Control 16 Keys", 0x3011, "taldor_ctl", "taldor_ctl"),
    (243012, "TALDOR_WALL_DIAL", "Taldor Wall Dial", 0x3012, "taldor_ctl", "taldor_ctl"),
    (243013, "TALDOR_WALL_KEY", "Taldor Wall Key Pad", 0x3013, "taldor_ctl", "taldor_ctl"),
    (243014, "TALDOR_AMP_2", "Taldor 2-Channel Amplifier", 0x3014, "taldor_dsp", "taldor_dsp"),
    (243015, "TALDOR_AMP_4", "Taldor 4-Channel Amplifier", 0x3015, "taldor_dsp", "taldor_dsp"),
    (243016, "TALDOR_AMP_8", "Taldor 8-Channel Amplifier", 0x3016, "taldor_dsp", "taldor_dsp"),
    (243017, "TALDOR_MIC_STATION", "Taldor Microphone Station", 0x3017, "taldor_ctl", "taldor_ctl"),
]
for ident, name, desc, boot, proxy, tile in _taldor_misc:
    F[name] = family(ident, name, desc, boot, PROXY[proxy], TILE[tile], cpu_fw="4_6_0")
F["taldor_ctl"] = family(243018, "TALDOR_CONTROL", "Taldor Control", 0x3018, PROXY["taldor_ctl"],
                         TILE["taldor_ctl"], cpu_fw="4_5_0")
F["taldor_ctl_s"] = family(243019, "TALDOR_CONTROL_S", "Taldor Control (compact)", 0x3019,
                           PROXY["taldor_ctl"], TILE["taldor_ctl"], cpu_fw="4_5_0")
F["palvet_s"] = family(243020, "PALVET_S", "Palvet Control (compact)", 0x3020, PROXY["palvet"],
                       TILE["taldor_ctl"], cpu_fw="4_5_0")
F["palvet"] = family(243021, "PALVET", "Palvet Control", 0x3021, 300011, 400005, cpu_fw="4_5_0")
F["vawen"] = family(243022, "VAWEN", "Vawen Control", 0x3022, 300012, 400013, cpu_fw="2_0_0")
F["vawen_k"] = family(243023, "VAWEN_K", "Vawen Key Control", 0x3023, PROXY["vawen"],
                      TILE["vawen"], cpu_fw="2_0_0")

# Generic, Dante, adapter and Bellaforte families.
_generic = [
    (245000, "GENERIC_MODEL", "Generic Device", 0x4000, "base", "base"),
    (245001, "THIRD_PARTY_MODEL", "3rd Party Device", 0x4002, "base", "base"),
    (245002, "IP232_MODEL", "IP to Serial Adapter", 0x4010, "ip232", "ip232"),
    (245003, "BELLAFORTE_MODEL", "Bellaforte DSP", 0x4020, "bellaforte", "bellaforte"),
    (245004, "BELLAFORTE_FIXED_MODEL", "Bellaforte Fixed DSP", 0x4021, "bellaforte", "bellaforte"),
    (245005, "YOQ_DANTE_MODEL", "Yoq Dante IO Box", 0x4005, "dante", "dante"),
    (245006, "DANTE_CONNECTION_MODEL", "Dante Connection Device", 0x4006, "dante", "dante"),
    (245007, "GENERIC_CABRELON_MODEL", "Generic Cabrelon Device", 0x4007, "cabrelon", "cabrelon"),
    (245008, "GENERIC_TALDOR_MODEL", "Generic Taldor Processor", 0x4008, "taldor_dsp", "taldor_dsp"),
    (245009, "GENERIC_CONTROL_MODEL", "Generic Control Device", 0x4009, "taldor_ctl", "taldor_ctl"),
]
for ident, name, desc, boot, proxy, tile in _generic:
    F[name] = family(ident, name, desc, boot, PROXY[proxy], TILE[tile])
F["dante"] = family(245010, "GENERIC_DANTE_MODEL", "Generic Dante Device", 0x4001, 300006, 400006)

# Kinds of physical-device entry: ID, name and boot ID only.
PHYSICAL = [("PHYSICAL_GENERIC_DEVICE", "Generic Physical Device"),
            ("PHYSICAL_CABRELON_DEVICE", "Cabrelon Physical Device"),
            ("PHYSICAL_CABRELON_DSP_DEVICE", "Cabrelon DSP Physical Device"),
            ("PHYSICAL_CABRELON_MINI_DEVICE", "Cabrelon Mini Panel Physical Device"),
            ("PHYSICAL_CABRELON_TOUCH_DEVICE", "Cabrelon Touch Panel Physical Device"),
            ("PHYSICAL_CABRELON_PC_DEVICE", "Cabrelon PC Panel Physical Device"),
            ("PHYSICAL_CABRELON_SM_DEVICE", "Cabrelon Site Manager Physical Device"),
            ("PHYSICAL_DANTE_DEVICE", "Physical Dante Device"),
            ("PHYSICAL_TALDOR_DSP_DEVICE", "Taldor DSP Physical Device"),
            ("PHYSICAL_TALDOR_CONTROL_DEVICE", "Taldor Control Physical Device"),
            ("PHYSICAL_IP232_DEVICE", "IP232 Physical Device"),
            ("PHYSICAL_PALVET_DEVICE", "Palvet Physical Device")]


# ---------------------------------------------------------------------------------------------
# The maker's device models (Taldor device table, IDs 700000 to 702103)

class Device:
    def __init__(self, ident, name, desc, fam, image, cat1=KORVEL, cat2="", oem="", attrs=None,
                 hidden=False, manufacturer=KORVEL, display=None, region=""):
        self.ident, self.name, self.desc, self.fam = ident, name, desc, fam
        self.image, self.cat1, self.cat2, self.oem = image, cat1, cat2, oem
        self.attrs = list(attrs or [])
        self.hidden, self.manufacturer, self.region = hidden, manufacturer, region
        self.display = display if display is not None else ident % 100000
        if fam is not None and name not in fam.models:
            fam.models.append(name)


DEVICES = []


def device(*args, **kwargs):
    dev = Device(*args, **kwargs)
    DEVICES.append(dev)
    return dev


FLAGS_PROCESSOR = ["CHECK_SCHEMATIC", "CHECK_CLOCK", "NEED_INIT", "CLEAR_DATA", "EXPORT_DSG",
                   "IMPORT_DSG", "FLASH", "MUTE", "FWUPGRADE", "SET_NET", "NET_TEST", "SET_NAME",
                   "SET_PASS", "REMOTE_RST"]


def flags(names):
    return [(name, "TRUE") for name in names]


def cabrelon_dsp_attrs(ins, outs, hw_panel, child, fw="Cabrelon_img", net=0, logic=(4, 2),
                       processor="CABRELON_469", dante=False, fixed=False):
    attrs = [("BOOT_ID", None), ("PROCESSOR", processor),
             ("MASTER_IO_CARD", "CARD_CABRELON_MASTER_%dx%d" % (ins, outs)),
             ("PHYSICAL_MODEL", None), ("BASE_NAME", None), ("CHILD", child),
             ("NUM_IN", ins), ("NUM_OUT", outs), ("NUM_NET_IN", net), ("NUM_NET_OUT", net),
             ("NUM_LOG_IN", logic[0]), ("NUM_LOG_OUT", logic[1]),
             ("MAX_HW_MIC_PRE_CHNL", ins), ("MAX_HW_LOGIC_OUT_CHNL", logic[1]),
             ("MAX_HW_CHNL", ins), ("HW_PANEL_NAME", hw_panel), ("MAX_SYS_CHNL", outs),
             ("SYS_PANEL_NAME", "Cabrelon_SYS"), ("MAX_CPU_CHNL", 0),
             ("CPU_PANEL_NAME", "Cabrelon_CPU"), ("DSP_D_TYPE", 0), ("FWTYPE", fw),
             ("EXCLUDE_PROJECT_TYPE", "(Taldor)")]
    attrs += flags(FLAGS_PROCESSOR)
    if dante:
        attrs.append(("DANTE", "TRUE"))
    if fixed:
        attrs.append(("FIXED_ARCHI", "TRUE"))
    return attrs


def panel_attrs(kind, child=""):
    fw = {"pc": "Cabrelon_zip", "touch": "Android_zip", "mini": "Cabrelon_img", "sm": "Cabrelon_zip"}[kind]
    attrs = [("BOOT_ID", None), ("PROCESSOR", ""), ("MASTER_IO_CARD", "CARD_CABRELON_PANEL"),
             ("CHILD", child), ("FWTYPE", fw), ("EXCLUDE_PROJECT_TYPE", "(Taldor)"),
             ("DEVICE_CHILD_DRAG_TYPE", "KorvelControlNoneItem")]
    attrs += flags({"pc": ["SET_NAME", "FLASH"],
                    "touch": ["CHECK_TOUCH", "FLASH", "FWUPGRADE", "SET_NET", "NET_TEST", "SET_NAME",
                              "REMOTE_RST"],
                    "mini": ["CHECK_MINI", "FLASH", "FWUPGRADE", "SET_NAME"],
                    "sm": ["CHECK_CLOCK", "FLASH", "FWUPGRADE", "SET_NET", "NET_TEST", "SET_NAME",
                           "SET_PASS", "REMOTE_RST", "SCHEDULER"]}[kind])
    return attrs


# Schematic templates: the four of the Cabrelon family, the Taldor 1U frame and nine model ones.
SCHEMATICS = {
    "CabrelonSchematic_xml": ("Cabrelon", 0, 8, 8, 4, 2, 0),
    "CabrelonNoLogicSchematic_xml": ("Cabrelon", 0, 8, 8, 0, 0, 0),
    "CabrelonNetworkSchematic_xml": ("Cabrelon", 0, 8, 8, 4, 2, 16),
    "CabrelonNetworkNoLogicSchematic_xml": ("Cabrelon", 0, 8, 8, 0, 0, 16),
    "Taldor_1U_Schematic_xml": ("Taldor 1U", 1, 16, 16, 8, 8, 64),
    "Taldor_2U_Schematic_xml": ("Taldor 2U", 1, 32, 32, 16, 16, 64),
    "Taldor_3U_Schematic_xml": ("Taldor 3U", 1, 64, 64, 32, 32, 64),
    "Morvik_Schematic_xml": ("Morvik", 1, 16, 16, 8, 8, 32),
    "Qelt_Schematic_xml": ("Qelt", 1, 8, 8, 4, 4, 16),
    "Pelvo_Schematic_xml": ("Pelvo", 1, 16, 16, 8, 8, 32),
    "KorvelIO_Schematic_xml": ("Korvel IO", 1, 32, 32, 0, 0, 64),
    "CabrelonAEC_Schematic_xml": ("Cabrelon AEC", 0, 8, 8, 4, 2, 0),
    "Jov_Schematic_xml": ("Jov", 0, 16, 16, 4, 2, 0),
    "Hanvel_Schematic_xml": ("Hanvel", 0, 16, 16, 4, 2, 16),
}

# The fixed schematics of the wall plates and the amplifier: resource name -> (title, model,
# hardware module ID and name, hardware channels).
WALL_PLATE_SCHEMATICS = {
    "QvdIO_USB_Schematic_xml": ("USB Wall Plate", "QVD-IO-USB", 65519, "USB Audio", 2),
    "QvdIO_BT_Schematic_xml": ("Bluetooth Wall Plate", "QVD-IO-BT", 65528, "Bluetooth", 2),
    "QvdIO_XLR_Schematic_xml": ("XLR Wall Plate", "QVD-IO-XLR", 65516, "Hardware", 2),
    "Delfa_AMP_Schematic_xml": ("Delfa Amplifier", "DELFA-AMP", 65529, "Amplifier", 4),
}

# Mini-panel templates: resource name -> (model line, number of buttons, has dial, picture).
MINI_PANELS = {
    "MiniPanel_CAB_W4_xml": ("Cabrelon W4", 4, False, "device_cab_mini_png"),
    "MiniPanel_CAB_W6_xml": ("Cabrelon W6", 6, False, "device_cab_mini_png"),
    "MiniPanel_CAB_W8_xml": ("Cabrelon W8", 8, False, "device_cab_mini_png"),
    "MiniPanel_CAB_WV_xml": ("Cabrelon WV", 2, True, "device_cab_mini_png"),
    "MiniPanel_CAB_WS_xml": ("Cabrelon WS", 4, True, "device_cab_mini_png"),
    "MiniPanel_JOV_W4_xml": ("Jov W4", 4, False, "device_jov_mini_png"),
    "MiniPanel_JOV_W8_xml": ("Jov W8", 8, True, "device_jov_mini_png"),
    "MiniPanel_GREYFORD_W4_xml": ("Greyford W4", 4, True, "device_greyford_mini_png"),
    "MiniPanel_QUILLER_W6_xml": ("Quiller W6", 6, True, "device_quiller_mini_png"),
    "MiniPanel_WUB_W4_xml": ("WUB W4", 4, True, "device_wub_panel_png"),
    "MiniPanel_TOLBRAE_W4_xml": ("Tolbrae W4", 4, True, "device_tolbrae_panel_png"),
    "MiniPanel_HANVEL_W6_xml": ("Hanvel W6", 6, True, "device_hanvel_mini_png"),
}

_IO_CONFIGS = [(8, 8), (4, 8), (8, 4), (4, 4), (8, 16), (16, 8), (16, 16), (12, 8), (8, 12), (2, 2)]


def dsp_series(ids, prefix, desc_line, fam, image, cat1, cat2, oem, child_logic, child_nologic,
               variants=("", "L", "E", "X"), net=0, dante=False, processor="CABRELON_469",
               display_base=0):
    """A run of Cabrelon-family processors with the IO sizes of the line."""
    combos = [(ios, v) for v in variants for ios in _IO_CONFIGS]
    for k, ident in enumerate(ids):
        (ins, outs), variant = combos[k % len(combos)]
        name = "%s-%d%d%s" % (prefix, ins, outs, variant)
        if k >= len(combos):
            name += "-%d" % (k // len(combos) + 1)
        no_logic = variant == "L"
        hw = "Cabrelon_16DHW" if ins > 8 else "Cabrelon_8HW"
        child = child_nologic if no_logic else child_logic
        desc = "%s %s %dx%d%s" % (desc_line, name, ins, outs,
                                  {"": "", "L": " (no logic)", "E": " (expanded memory)",
                                   "X": " (extended IO)", "D": " Dante", "A": " AEC"}.get(variant, ""))
        attrs = cabrelon_dsp_attrs(ins, outs, hw, child, net=net,
                                   logic=(0, 0) if no_logic else (4, 2), dante=dante,
                                   processor="CABRELON_489" if variant in ("E", "X") else processor)
        device(ident, name, desc, fam, image, cat1, cat2, oem, attrs,
               display=display_base + k)


def panel_series(ids, prefix, desc_line, fam, kind, image, cat1, cat2, oem, names=None, children=None):
    for k, ident in enumerate(ids):
        name = names[k] if names else "%s-%s%d" % (prefix, kind.upper(), k + 1)
        child = children[k] if children else ""
        device(ident, name, "%s %s" % (desc_line, name), fam, image, cat1, cat2, oem,
               panel_attrs(kind, child))


def rng(a, b):
    return list(range(a, b + 1))


# 7000xx: Cabrelon processors, Dante and AEC variants, Yoq Dante IO boxes, the site manager.
dsp_series(rng(700000, 700039), "CAB", "Cabrelon", F["cab_dsp"], "device_cab_dsp_png", KORVEL,
           "CABRELON", "Korvel Hanvel", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml")
dsp_series(rng(700050, 700056), "CAB", "Cabrelon Dante", F["cab_dante"], "device_cab_dsp_dante_png",
           KORVEL, "CABRELON", "Korvel Hanvel", "CabrelonNetworkSchematic_xml",
           "CabrelonNetworkNoLogicSchematic_xml", variants=("D",), net=16, dante=True)
for ident, name, desc, image in ((700057, "YOQ-4I", "Yoq 4 Input Dante IO Box", "device_yoq_png"),
                                 (700058, "YOQ-4O", "Yoq 4 Output Dante IO Box", "device_yoq_out_png"),
                                 (700059, "YOQ-XLR", "Yoq XLR Dante IO Box", "device_yoq_xlr_png")):
    device(ident, name, desc, F["YOQ_DANTE_MODEL"], image, KORVEL, "YOQ", "Korvel Hanvel",
           [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"), ("DANTE", "TRUE"),
            ("CTL_MAP", "TRUE"), ("CTL_PCOL", 2000000), ("CHILD", "GenericDante.xml"),
            ("NUM_NET_IN", 4), ("NUM_NET_OUT", 4), ("FWTYPE", "Cabrelon_zip")]
           + flags(["FWUPGRADE", "SET_NAME", "FLASH"]))
panel_series([700070], "CAB", "Cabrelon Site Manager", F["cab_sm"], "sm", "device_sitemanager_png",
             KORVEL, "CONTROL", "Korvel Hanvel", names=["CAB-SM"])
dsp_series(rng(700071, 700081), "CAB", "Cabrelon AEC", F["cab_aec"], "device_cab_dsp_aec_png", KORVEL,
           "CABRELON", "Korvel Hanvel", "CabrelonAEC_Schematic_xml", "CabrelonAEC_Schematic_xml",
           variants=("A",))

# 7001xx: Cabrelon panels, the Jov line and two compact Taldor controllers.
panel_series(rng(700100, 700103), "CAB", "Cabrelon PC Panel", F["cab_pc"], "pc", "device_cab_pc_png",
             KORVEL, "CONTROL", "Korvel Hanvel")
panel_series([700104], "CAB", "Cabrelon Touch Panel", F["cab_touch"], "touch", "device_cab_touch_png",
             KORVEL, "CONTROL", "Korvel Hanvel")
panel_series(rng(700110, 700114), "CAB", "Cabrelon Wall Panel", F["cab_mini"], "mini",
             "device_cab_mini_png", KORVEL, "CONTROL", "Korvel Hanvel",
             names=["CAB-W4", "CAB-W6", "CAB-W8", "CAB-WV", "CAB-WS"],
             children=["MiniPanel_CAB_W4_xml", "MiniPanel_CAB_W6_xml", "MiniPanel_CAB_W8_xml",
                       "MiniPanel_CAB_WV_xml", "MiniPanel_CAB_WS_xml"])
dsp_series(rng(700150, 700163), "JOV", "Jov", F["jov_dsp"], "device_jov_dsp_png", KORVEL, "JOV",
           "Korvel Hanvel", "Jov_Schematic_xml", "Jov_Schematic_xml", variants=("", "L"))
panel_series([700164], "JOV", "Jov Site Manager", F["jov_sm"], "sm", "device_sitemanager_png", KORVEL,
             "CONTROL", "Korvel Hanvel", names=["JOV-SM"])


def taldor_control_attrs(series=None, extra=()):
    attrs = [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_TALDOR_MASTER"),
             ("DEVICE_CHILD_DRAG_TYPE", "KorvelControlNoneItem"), ("FWTYPE", "Taldor_xfw"),
             ("CHILD", "")]
    if series:
        attrs.insert(0, ("SERIES_MODEL", series))
    return attrs + flags(["CHECK_TOUCH", "CONF_MAP", "FWUPGRADE", "SET_NAME", "REMOTE_RST", "FLASH",
                          "SET_NET", "NET_TEST", "TALDOR_CTL"]) + list(extra)


for ident, name, inch in ((700165, "PALVET12", 12), (700166, "PALVET17", 17)):
    device(ident, name, "Palvet %d\" Touch Controller" % inch, F["taldor_ctl"], "device_palvet_large_png",
           KORVEL, "CONTROL", "Korvel Hanvel",
           taldor_control_attrs(extra=[("PHYSICAL_MODEL", name), ("BASE_NAME", "PALVET")]))
panel_series(rng(700170, 700171), "JOV", "Jov PC Panel", F["jov_pc"], "pc", "device_jov_pc_png",
             KORVEL, "CONTROL", "Korvel Hanvel")
panel_series([700172], "JOV", "Jov Touch Panel", F["jov_touch"], "touch", "device_jov_touch_png",
             KORVEL, "CONTROL", "Korvel Hanvel")
panel_series(rng(700173, 700177), "JOV", "Jov Wall Panel", F["jov_mini"], "mini",
             "device_jov_mini_png", KORVEL, "CONTROL", "Korvel Hanvel",
             names=["JOV-W4", "JOV-W4B", "JOV-W8", "JOV-W8B", "JOV-W8D"],
             children=["MiniPanel_JOV_W4_xml", "MiniPanel_JOV_W4_xml", "MiniPanel_JOV_W8_xml",
                       "MiniPanel_JOV_W8_xml", "MiniPanel_JOV_W8_xml"])

# 7002xx: the Greyford line of the Orrin edition.
panel_series(rng(700200, 700201), "GF", "Greyford PC Panel", F["grey_pc"], "pc",
             "device_greyford_pc_png", "Orrin Sound", "CONTROL", "Orrin")
dsp_series(rng(700202, 700209), "GF", "Greyford", F["grey_dsp1"], "device_greyford_dsp_png",
           "Orrin Sound", "AUDIO_PROCESSOR", "Orrin", "CabrelonSchematic_xml",
           "CabrelonNoLogicSchematic_xml", variants=("", "L"))
panel_series([700210], "GF", "Greyford Wall Panel", F["grey_mini"], "mini", "device_greyford_mini_png",
             "Orrin Sound", "CONTROL", "Orrin", names=["GF-W4"], children=["MiniPanel_GREYFORD_W4_xml"])
panel_series([700211], "GF", "Greyford Touch Panel", F["grey_touch"], "touch",
             "device_greyford_touch_png", "Orrin Sound", "CONTROL", "Orrin")
dsp_series(rng(700250, 700264), "GFN", "Greyford Network", F["grey_dsp2"], "device_greyford_dsp_png",
           "Orrin Sound", "AUDIO_PROCESSOR", "Orrin", "CabrelonNetworkSchematic_xml",
           "CabrelonNetworkNoLogicSchematic_xml", variants=("", "L"), net=16, dante=True)
dsp_series(rng(700270, 700271), "GFS", "Greyford Loudspeaker", F["grey_dsp3"],
           "device_greyford_speaker_png", "Orrin Sound", "SPEAKER", "Orrin", "CabrelonSchematic_xml",
           "CabrelonSchematic_xml", variants=("",))

# 7003xx: the Quiller edition.
dsp_series([700300], "QL", "Quiller", F["quil_dsp1"], "device_quiller_dsp_png", "Quiller",
           "AUDIO_PROCESSOR", "Quiller", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml")
panel_series(rng(700301, 700302), "QL", "Quiller PC Panel", F["quil_pc"], "pc", "device_quiller_pc_png",
             "Quiller", "CONTROL", "Quiller")
panel_series([700303], "QL", "Quiller Touch Panel", F["quil_touch"], "touch", "device_quiller_pc_png",
             "Quiller", "CONTROL", "Quiller")
panel_series(rng(700350, 700351), "QLN", "Quiller PC Panel", F["quil_pc"], "pc", "device_quiller_pc_png",
             "Quiller", "CONTROL", "Quiller")
dsp_series(rng(700352, 700360), "QLN", "Quiller Network", F["quil_dsp2"], "device_quiller_dsp_png",
           "Quiller", "AUDIO_PROCESSOR", "Quiller", "CabrelonNetworkSchematic_xml",
           "CabrelonNetworkNoLogicSchematic_xml", net=16, dante=True)
panel_series([700361], "QLN", "Quiller Touch Panel", F["quil_touch"], "touch", "device_quiller_pc_png",
             "Quiller", "CONTROL", "Quiller")
panel_series(rng(700362, 700366), "QL", "Quiller Wall Panel", F["quil_mini"], "mini",
             "device_quiller_mini_png", "Quiller", "CONTROL", "Quiller",
             names=["QL-W6", "QL-W6B", "QL-W6D", "QL-W6S", "QL-W6N"],
             children=["MiniPanel_QUILLER_W6_xml"] * 5)
dsp_series(rng(700367, 700381), "QLX", "Quiller", F["quil_dsp3"], "device_quiller_dsp_png", "Quiller",
           "AUDIO_PROCESSOR", "Quiller", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml",
           variants=("", "L"))

# 7004xx: the WUB and Tolbrae editions.
panel_series(rng(700400, 700401), "WUB", "WUB PC Panel", F["wub_pc"], "pc", "device_wub_panel_png",
             "WUB", "CONTROL", "WUB")
dsp_series(rng(700402, 700407), "WUB", "WUB", F["wub_dsp"], "device_wub_dsp_png", "WUB",
           "AUDIO_PROCESSOR", "WUB", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml")
panel_series([700408], "WUB", "WUB Wall Panel", F["wub_mini"], "mini", "device_wub_panel_png", "WUB",
             "CONTROL", "WUB", names=["WUB-W4"], children=["MiniPanel_WUB_W4_xml"])
panel_series([700409], "WUB", "WUB Touch Panel", F["wub_touch"], "touch", "device_wub_panel_png", "WUB",
             "CONTROL", "WUB")
panel_series(rng(700450, 700451), "TB", "Tolbrae PC Panel", F["tol_pc"], "pc",
             "device_tolbrae_panel_png", "Tolbrae", "CONTROL", "Tolbrae")
panel_series([700452], "TB", "Tolbrae Touch Panel", F["tol_touch"], "touch", "device_tolbrae_panel_png",
             "Tolbrae", "CONTROL", "Tolbrae")
dsp_series(rng(700453, 700479), "TB", "Tolbrae", F["tol_dsp"], "device_tolbrae_dsp_png", "Tolbrae",
           "AUDIO_PROCESSOR", "Tolbrae", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml",
           variants=("", "L", "E"))
panel_series([700480], "TB", "Tolbrae Wall Panel", F["tol_mini"], "mini", "device_tolbrae_panel_png",
             "Tolbrae", "CONTROL", "Tolbrae", names=["TB-W4"], children=["MiniPanel_TOLBRAE_W4_xml"])
dsp_series([700481], "TBD", "Tolbrae Dante", F["tol_dsp"], "device_tolbrae_dsp_png", "Tolbrae",
           "AUDIO_PROCESSOR", "Tolbrae", "CabrelonNetworkSchematic_xml",
           "CabrelonNetworkNoLogicSchematic_xml", variants=("D",), net=16, dante=True)

# 7005xx: one processor each of the Brenaudio and Pelma editions.
dsp_series([700500], "BA", "Brenaudio", F["bren_dsp"], "device_brenaudio_png", "Brenaudio",
           "AUDIO_PROCESSOR", "Brenaudio", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml")
dsp_series([700550], "PM", "Pelma", F["pelma_dsp"], "device_pelma_png", "Pelma", "AUDIO_PROCESSOR",
           "Pelma", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml")

# 7006xx: the maker's line for China.
panel_series(rng(700600, 700601), "HV", "Hanvel PC Panel", F["han_pc"], "pc", "device_hanvel_pc_png",
             KORVEL, "CONTROL", "Hanvel")
dsp_series(rng(700610, 700630), "HV", "Hanvel", F["han_dsp"], "device_hanvel_dsp_png", KORVEL,
           "CABRELON", "Hanvel", "Hanvel_Schematic_xml", "Hanvel_Schematic_xml", net=16)
panel_series(rng(700640, 700641), "HV", "Hanvel Wall Panel", F["han_mini"], "mini",
             "device_hanvel_mini_png", KORVEL, "CONTROL", "Hanvel", names=["HV-W6", "HV-W6B"],
             children=["MiniPanel_HANVEL_W6_xml"] * 2)
panel_series([700642], "HV", "Hanvel Touch Panel", F["han_touch"], "touch", "device_hanvel_touch_png",
             KORVEL, "CONTROL", "Hanvel")


def taldor_dsp_attrs(ins, outs, net, logic, child, processor, fixed_cards=None, slots=0, extra=()):
    attrs = [("BOOT_ID", None), ("PROCESSOR", processor), ("MASTER_IO_CARD", "CARD_TALDOR_MASTER"),
             ("CHILD", child), ("DSP_D_TYPE", 1), ("FWTYPE", "Taldor_xfw"),
             ("NUM_IN", ins), ("NUM_OUT", outs), ("NUM_NET_IN", net), ("NUM_NET_OUT", net),
             ("NUM_LOG_IN", logic[0]), ("NUM_LOG_OUT", logic[1]),
             ("MAX_HW_MIC_PRE_CHNL", ins), ("MAX_HW_LOGIC_OUT_CHNL", 64),
             ("MAX_HW_CHNL", 96), ("HW_PANEL_NAME", "Cabrelon_16DHW"), ("MAX_SYS_CHNL", 1),
             ("SYS_PANEL_NAME", "Cabrelon_SYS"), ("MAX_CPU_CHNL", 64), ("CPU_PANEL_NAME", "Cabrelon_CPU"),
             ("MAX_PHANTOM", min(ins, 8)), ("EXCLUDE_PROJECT_TYPE", "(Cabrelon)")]
    if slots:
        attrs += [("IOCARD_CONFIGURABLE", "TRUE"), ("IOCARD_MAX", slots),
                  ("MAX_ANALOG_IN", ins), ("MAX_ANALOG_OUT", outs)]
        attrs += [("SLOT_TYPE_%d" % n, TALDOR_SLOT_CARDS) for n in range(slots)]
    if fixed_cards:
        attrs += [("IOCARD_%d" % n, card) for n, card in enumerate(fixed_cards)]
        attrs.append(("IOCARD_HARDCODE", " ".join(["600117"] * len(fixed_cards)
                                                   + ["999999"] * (24 - len(fixed_cards)))))
    attrs += [("DANTE_OPTION_AVAILABLE", "TRUE"), ("DANTE_TYPE", TALDOR_DANTE_CARDS),
              ("DANTE_DEFAULT_TYPE", TALDOR_DANTE_CARDS),
              ("NETWORK_GPIO_AVAILABLE", "TRUE"), ("NETWORK_LOGIC_TYPE", "CARD_NETWORK_LOGIC_64x64"),
              ("NETWORK_VOLTAGE_TYPE", "CARD_NETWORK_VOLTAGE_64x64")]
    attrs += flags(["CHECK_SCHEMATIC", "CHECK_CLOCK", "NEED_INIT", "CONF_MAP", "SCHEDULER", "CONTROLLER",
                    "PRESET_TRIGGER", "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE", "EXPORT_DSG",
                    "IMPORT_DSG", "CLEAR_DATA", "SET_NAME", "SET_PASS", "REMOTE_RST", "MUTE", "FLASH",
                    "SET_NET", "NET_TEST", "DANTE", "PEBAR_RECOVERY"])
    return attrs + list(extra)


def taldor_dsp(ident, name, desc, fam, image, cat2, ins, outs, child, processor, slots=0,
               fixed=None, net=64, logic=(8, 8)):
    cards = None if slots or fixed is None else ["CARD_ANALOG_IN_2"] * fixed
    device(ident, name, desc, fam, image, KORVEL, cat2, "Korvel Hanvel",
           taldor_dsp_attrs(ins, outs, net, logic, child, processor, fixed_cards=cards, slots=slots,
                            extra=[("PHYSICAL_MODEL", name), ("BASE_NAME", name.split("-")[0])]))


# 7007xx to 7021xx: the Taldor line.
taldor_dsp(700700, "MORVIK-1", "Morvik Processor", F["taldor1"], "device_morvik_png", "Morvik", 16, 16,
           "Morvik_Schematic_xml", "TALDOR_21489", fixed=4)
panel_series([701000], "OZK", "Panel PC Application", F["ozk_pc"], "pc", "device_ozkpanel_pc_png",
             KORVEL, "CONTROL", "", names=["OZKPANEL-PC"])
taldor_dsp(701001, "TALDOR_DSP", "Taldor Generic DSP Processor", F["GENERIC_TALDOR_MODEL"],
           "device_taldor_png", "TALDOR", 16, 16, "Taldor_1U_Schematic_xml", "TALDOR_21489", fixed=4)
device(701002, "GENERIC_DANTE", "Dante Enabled Device", F["dante"], "device_dante_png", "OTHERS",
       "DANTE_INTERFACE", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"),
                               ("DANTE", "TRUE"), ("CHILD", "GenericDante.xml")])
# The Taldor control model has no IO of its own, so it names no master card.
device(701003, "TALDOR_CONTROL", "Taldor Control", F["taldor_ctl"], "device_taldor_control_png", KORVEL,
       "CONTROL", "Korvel Hanvel",
       [("SERIES_MODEL", "PALVET5 PALVET8 PALVET12 PALVET17 PALVETAPP TALDOR_CONTROL"),
        ("BOOT_ID", None), ("EXCLUDE_PROJECT_TYPE", "(Taldor)"),
        ("DEVICE_CHILD_DRAG_TYPE", "KorvelControlNoneItem"), ("CHILD", "")]
       + flags(["CHECK_TOUCH", "CONF_MAP", "SET_NAME", "FLASH", "NET_TEST", "TALDOR_CTL"]))
device(701004, "GENERIC_DEVICE", "User Defined Device", F["GENERIC_MODEL"], "device_generic_png",
       "USER_DEFINED", "OTHERS", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"),
                                      ("CHILD", ""), ("CTL_MAP", "TRUE")])
device(701005, "THIRD_PARTY_DEVICE", "3rd Party Device", F["THIRD_PARTY_MODEL"], "device_tool_png",
       "USER_DEFINED", "OTHERS", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_3RD_1"), ("CHILD", "")])
device(701006, "NET-232", "IP to RS232 Adapter", F["IP232_MODEL"], "device_ip232_png", KORVEL,
       "NETWORK", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"), ("CHILD", ""),
                       ("CTL_MAP", "TRUE"), ("SET_NET", "TRUE"), ("SET_NAME", "TRUE")])
device(701007, "NET-485", "IP to RS485 Adapter", F["IP232_MODEL"], "device_net485_png", KORVEL,
       "NETWORK", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"), ("CHILD", ""),
                       ("CTL_MAP", "TRUE"), ("SET_NET", "TRUE"), ("SET_NAME", "TRUE")])
for ident, size in zip(rng(701008, 701011), (8, 12, 16, 24)):
    taldor_dsp(ident, "TALDOR-T%d" % size, "Taldor T%d Processor" % size, F["taldor1"],
               "device_taldor_t_png", "TALDOR", size, size, "Taldor_1U_Schematic_xml" if size <= 16
               else "Taldor_2U_Schematic_xml", "TALDOR_21489", fixed=size // 2)
device(701012, "PALVET", "Palvet Controller", F["palvet"], "device_palvet_png", KORVEL, "CONTROL",
       "Korvel Hanvel",
       taldor_control_attrs("PALVET50 PALVET55 PALVET80 PALVETAPP TALDOR_CONTROL",
                            [("PHYSICAL_MODEL", "PALVET"), ("BASE_NAME", "PALVET")]))
for ident, name, desc, image in ((701013, "PALVET50", "Palvet 5\" Controller", "device_palvet_small_png"),
                                 (701014, "PALVET55", "Palvet 5.5\" Controller", "device_palvet_small_png"),
                                 (701015, "PALVET80", "Palvet 8\" Controller", "device_palvet_large_png")):
    device(ident, name, desc, F["palvet"], image, KORVEL, "CONTROL", "Korvel Hanvel",
           taldor_control_attrs(extra=[("PHYSICAL_MODEL", name), ("BASE_NAME", "PALVET")]))
for ident, size in zip(rng(701016, 701020), (8, 16, 32, 64, 96)):
    if ident == 701018:
        device(701018, "TALDOR-X32", "Taldor X32 Configurable Processor", F["taldor2"],
               "device_taldor_x_png", KORVEL, "TALDOR", "Korvel Hanvel",
               [("BOOT_ID", None), ("PROCESSOR", "TALDOR_21569"), ("IOCARD_CONFIGURABLE", "TRUE"),
                ("IOCARD_MAX", 16), ("MASTER_IO_CARD", "CARD_TALDOR_MASTER"),
                ("DANTE_OPTION_AVAILABLE", "TRUE"), ("DANTE_TYPE", TALDOR_DANTE_CARDS),
                ("DANTE_DEFAULT_TYPE", "CARD_DANTE_N64x64_48K CARD_DANTE_N32x32_96K")]
               + [("SLOT_TYPE_%d" % n, TALDOR_SLOT_CARDS) for n in range(16)]
               + [("NETWORK_GPIO_AVAILABLE", "TRUE"), ("NETWORK_LOGIC_TYPE", "CARD_NETWORK_LOGIC_64x64"),
                  ("NETWORK_VOLTAGE_TYPE", "CARD_NETWORK_VOLTAGE_64x64"), ("DSP_D_TYPE", 1),
                  ("FWTYPE", "Taldor_xfw"), ("NUM_IN", 32), ("NUM_OUT", 32), ("NUM_NET_IN", 64),
                  ("NUM_NET_OUT", 64), ("NUM_LOG_IN", 4), ("NUM_LOG_OUT", 2),
                  ("MAX_HW_MIC_PRE_CHNL", 32), ("MAX_HW_LOGIC_OUT_CHNL", 64), ("MAX_HW_CHNL", 96),
                  ("HW_PANEL_NAME", "Cabrelon_16DHW"), ("MAX_SYS_CHNL", 1),
                  ("SYS_PANEL_NAME", "Cabrelon_SYS"), ("MAX_CPU_CHNL", 64),
                  ("CPU_PANEL_NAME", "Cabrelon_CPU"), ("MAX_ANALOG_IN", 32), ("MAX_ANALOG_OUT", 32),
                  ("MAX_PHANTOM", 8), ("EXCLUDE_PROJECT_TYPE", "(Cabrelon)"),
                  ("CHILD", "Taldor_2U_Schematic_xml"), ("PHYSICAL_MODEL", "TALDOR-X32"),
                  ("BASE_NAME", "TALDOR")]
               + flags(["CHECK_SCHEMATIC", "CHECK_CLOCK", "NEED_INIT", "CONF_MAP", "SCHEDULER",
                        "CONTROLLER", "PRESET_TRIGGER", "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE",
                        "EXPORT_DSG", "IMPORT_DSG", "CLEAR_DATA", "SET_NAME", "SET_PASS", "REMOTE_RST",
                        "MUTE", "FLASH", "SET_NET", "NET_TEST", "DANTE"]))
    else:
        taldor_dsp(ident, "TALDOR-X%d" % size, "Taldor X%d Configurable Processor" % size, F["taldor2"],
                   "device_taldor_x_png", "TALDOR", size, size,
                   "Taldor_1U_Schematic_xml" if size <= 16 else "Taldor_3U_Schematic_xml",
                   "TALDOR_21569", slots=min(24, max(4, size // 4)))
device(701021, "VAWEN", "Vawen Wall Controller", F["vawen"], "device_vawen_png", KORVEL, "CONTROL",
       "Korvel Hanvel",
       [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_TALDOR_MASTER"), ("CHILD", "Panel_Vawen_xml"),
        ("FWTYPE", "Taldor_xfw"), ("DEVICE_CHILD_DRAG_TYPE", "KorvelControlNoneItem"),
        ("PHYSICAL_MODEL", "VAWEN"), ("BASE_NAME", "VAWEN")]
       + flags(["CONF_MAP", "FWUPGRADE", "SET_NAME", "REMOTE_RST", "FLASH", "SET_NET", "NET_TEST",
                "TALDOR_CTL"]))
taldor_dsp(701022, "QELT-8", "Qelt 8 Channel Processor", F["taldor2"], "device_qelt_png", "KORVEL_QELT",
           8, 8, "Qelt_Schematic_xml", "TALDOR_21569", fixed=4, net=16, logic=(4, 4))


def wall_plate(ident, name, desc, fam, image, child, mic_pre, hw_channels):
    """A wall plate or amplifier: a fixed schematic whose hardware module has `hw_channels`
    channels, `mic_pre` of them with a microphone preamplifier."""
    device(ident, name, desc, fam, image, KORVEL, "KORVEL_IO", "Korvel Hanvel",
           [("BOOT_ID", None), ("PROCESSOR", "TALDOR_WALLPLATE"), ("MASTER_IO_CARD", "CARD_TALDOR_MASTER"),
            ("CHILD", child), ("DSP_D_TYPE", 1), ("FWTYPE", "Taldor_xfw"), ("NUM_IN", 2),
            ("NUM_OUT", 2), ("NUM_NET_IN", 2), ("NUM_NET_OUT", 2), ("MAX_HW_MIC_PRE_CHNL", mic_pre),
            ("MAX_HW_LOGIC_OUT_CHNL", 0), ("MAX_HW_CHNL", hw_channels), ("MAX_SYS_CHNL", 2),
            ("MAX_CPU_CHNL", 0), ("FIXED_ARCHI", "TRUE"), ("FIXED_MODS", "TRUE"), ("PHYSICAL_MODEL", name),
            ("BASE_NAME", "QVD")]
           + flags(["CHECK_CLOCK", "FWUPGRADE", "FPFWUPGRADE", "SET_NAME", "SET_NET", "NET_TEST", "FLASH",
                    "REMOTE_RST", "DANTE"]))


wall_plate(701023, "QVD-IO-USB", "USB Dante Wall Plate", F["qvd_usb"], "device_kwo_usb_png",
           "QvdIO_USB_Schematic_xml", 0, 2)
taldor_dsp(701024, "PELVO-16", "Pelvo 16 Channel Processor", F["taldor2"], "device_pelvo_png",
           "KORVEL_QELT", 16, 16, "Pelvo_Schematic_xml", "TALDOR_21569", fixed=8, net=32)
wall_plate(701025, "QVD-IO-BT", "Bluetooth Dante Wall Plate", F["qvd_bt"], "device_kwo_bt_png",
           "QvdIO_BT_Schematic_xml", 0, 2)
device(701026, "QVD-MERLA", "Merla Wall Controller", F["merla"], "device_merla_png", KORVEL, "CONTROL",
       "Korvel Hanvel",
       [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_TALDOR_MASTER"), ("CHILD", "Panel_Vawen_xml"),
        ("FWTYPE", "Taldor_xfw"), ("DEVICE_CHILD_DRAG_TYPE", "KorvelControlNoneItem"),
        ("PHYSICAL_MODEL", "QVD-MERLA"), ("BASE_NAME", "QVD")]
       + flags(["CONF_MAP", "FWUPGRADE", "SET_NAME", "REMOTE_RST", "FLASH", "SET_NET", "NET_TEST",
                "TALDOR_CTL", "DANTE"]))
taldor_dsp(701027, "MORVIK-2", "Morvik 2 Processor", F["taldor2"], "device_morvik_png", "Morvik", 32, 32,
           "Morvik_Schematic_xml", "TALDOR_21569", slots=8)
wall_plate(701028, "QVD-IO-XLR", "XLR Dante Wall Plate", F["qvd_xlr"], "device_kwo_xlr_png",
           "QvdIO_XLR_Schematic_xml", 2, 2)
device(701029, "PALVETAPP", "Palvet Controller Application", F["palvet"], "device_palvet_app_png",
       KORVEL, "CONTROL", "Korvel Hanvel",
       taldor_control_attrs(extra=[("PHYSICAL_MODEL", "PALVETAPP"), ("BASE_NAME", "PALVET")]))
wall_plate(701030, "DELFA-AMP", "Delfa Dante Amplifier", F["delfa"], "device_delfa_png",
           "Delfa_AMP_Schematic_xml", 0, 4)
for ident, name, inch in ((701031, "PALVET5", 5), (701032, "PALVET8", 8)):
    device(ident, name, "Palvet %d\" Touch Controller" % inch, F["taldor_ctl"], "device_palvet_small_png",
           KORVEL, "CONTROL", "Korvel Hanvel",
           taldor_control_attrs(extra=[("PHYSICAL_MODEL", name), ("BASE_NAME", "PALVET")]))
for ident, size in zip(rng(701033, 701035), (8, 16, 32)):
    taldor_dsp(ident, "KORVEL-IO%d" % size, "Korvel IO Frame %d" % size, F["taldor1"],
               "device_korvel_io_png", "KORVEL_IO", size, size, "KorvelIO_Schematic_xml", "TALDOR_21489",
               fixed=size // 8, logic=(0, 0))
device(701036, "IR-NET", "IP to Infrared Adapter", F["GENERIC_MODEL"], "device_ir_png", KORVEL,
       "NETWORK", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"), ("CHILD", ""),
                       ("CTL_MAP", "TRUE")])
for ident, name, desc, fam in ((701500, "BELLAFORTE_DSP", "Bellaforte DSP", F["BELLAFORTE_MODEL"]),
                               (701501, "BELLAFORTE_1", "Bellaforte Fixed 1", F["BELLAFORTE_FIXED_MODEL"])):
    device(ident, name, desc, fam, "device_bellaforte_png", "HIDDEN", "AUDIO_PROCESSOR", "",
           [("BOOT_ID", None), ("PROCESSOR", "BELLAFORTE"), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"),
            ("CHILD", "Bellaforte_1_Schematic_xml"), ("NUM_IN", 8), ("NUM_OUT", 8)]
           + ([("FIXED_ARCHI", "TRUE")] if ident == 701501 else []))
device(702000, "DANTE_CONNECTION_DETAIL", "Dante Connection Device", F["DANTE_CONNECTION_MODEL"],
       "device_dante_png", "HIDDEN", "", "", [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"),
                                              ("DANTE", "TRUE")])
for ident, size in zip(rng(702100, 702103), (8, 16, 32, 64)):
    taldor_dsp(ident, "MORVIK-%d" % size, "Morvik %d Channel Processor" % size, F["taldor1"],
               "device_morvik_png", "Morvik", size, size, "Morvik_Schematic_xml", "TALDOR_21489",
               fixed=min(8, size // 4))


# ---------------------------------------------------------------------------------------------
# Devices of other makers (3rd-party device table)

MAKERS = [  # key, manufacturer name, icon, kinds offered
    ("ashley", "Ashley", "device_ashley_png", ["AMPLIFIER", "AUDIO_PROCESSOR"]),
    ("atterotech", "Atterotech", "device_atterotech_png", ["DANTE_INTERFACE", "NETWORK_ENDPOINT"]),
    ("audiotechnica", "Audio-Technica", "device_audiotechnica_png", ["MIC", "CONFERENCING"]),
    ("bose", "Bose", "device_bose_png", ["AMPLIFIER", "SPEAKER"]),
    ("danley", "Danley", "device_danley_png", ["SPEAKER"]),
    ("gss", "GSS", "device_gss_png", ["AMPLIFIER", "NETWORK_ENDPOINT"]),
    ("karray", "K-Array", "device_karray_png", ["SPEAKER", "AMPLIFIER"]),
    ("lectrosonics", "Lectrosonics", "device_lectrosonics_png", ["MIC", "AUDIO_PROCESSOR"]),
    ("nec", "NEC", "device_nec_png", ["VIDEO_PROCESSOR", "MEDIA_CENTER"]),
    ("next", "NEXT", "device_next_png", ["SPEAKER", "AMPLIFIER"]),
    ("powersoft", "Powersoft", "device_powersoft_png", ["AMPLIFIER"]),
    ("rdl", "RDL", "device_rdl_png", ["DANTE_INTERFACE", "NETWORK_ENDPOINT"]),
    ("stewartaudio", "Stewart Audio", "device_stewartaudio_png", ["AMPLIFIER"]),
    ("tascam", "Tascam", "device_tascam_png", ["MEDIA_CENTER", "MIXING_DEVICE"]),
    ("vieta", "Vieta", "device_vieta_png", ["SPEAKER", "CONFERENCING"]),
    ("yamaha", "Yamaha", "device_yamaha_png", ["MIXING_DEVICE", "AMPLIFIER", "DANTE_INTERFACE"]),
    ("yorkville", "Yorkville", "device_yorkville_png", ["SPEAKER", "AMPLIFIER"]),
    ("wub", "WUB", "device_wub_png", ["DANTE_INTERFACE", "AMPLIFIER"]),
    ("quiller", "Quiller", "device_quiller_png", ["DANTE_INTERFACE", "SPECIAL_PURPOSE"]),
]
KIND_TEXT = {"AMPLIFIER": ("AMP", "Dante Amplifier"), "AUDIO_PROCESSOR": ("DSP", "Dante Audio Processor"),
             "DANTE_INTERFACE": ("IO", "Dante Interface"), "NETWORK_ENDPOINT": ("EP", "Dante Endpoint"),
             "MIC": ("MIC", "Dante Microphone"), "CONFERENCING": ("CONF", "Dante Conferencing Unit"),
             "SPEAKER": ("SPK", "Dante Powered Loudspeaker"), "VIDEO_PROCESSOR": ("VID", "Video Processor"),
             "MEDIA_CENTER": ("MEDIA", "Media Player"), "MIXING_DEVICE": ("MIX", "Dante Mixing Console"),
             "SPECIAL_PURPOSE": ("SP", "Dante Special Purpose Unit")}
CHANNELS = [2, 4, 8, 16, 32, 64]

# Generic-protocol devices: name, description, protocol definition, template file, category.
PROTOCOL_DEVICES = [
    ("GENERIC_RS232_PROJECTOR", "Serial Controlled Projector", 2000001, "ControlNotAvailable.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_RS232_DISPLAY", "Serial Controlled Display", 2000002, "ControlNotAvailable.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_TCP_DISPLAY", "Network Controlled Display", 2000003, "ControlNotAvailable.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_VIDEO_SWITCHER", "Video Matrix Switcher", 2000004, "ControlNotAvailable.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_PJLINK", "PJLink Projector", 2000017, "PJLink.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_CAMERA_PTZ", "PTZ Camera", 2000005, "ControlNotAvailable.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_MEDIA_PLAYER", "Network Media Player", 2000006, "ControlNotAvailable.xml", "MEDIA_CENTER"),
    ("GENERIC_TUNER", "Network Radio Tuner", 2000007, "ControlNotAvailable.xml", "MEDIA_CENTER"),
    ("GENERIC_BLURAY", "Disc Player", 2000008, "ControlNotAvailable.xml", "MEDIA_CENTER"),
    ("GENERIC_LIGHTING", "Lighting Controller", 2000009, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_SHADE", "Motorised Shade Controller", 2000010, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_RELAY_BOX", "Network Relay Box", 2000011, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_HVAC", "HVAC Controller", 2000012, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_SCREEN_LIFT", "Projection Screen Lift", 2000013, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_MATRIX_AUDIO", "Audio Matrix Switcher", 2000014, "ControlNotAvailable.xml", "AUDIO_PROCESSOR"),
    ("GENERIC_AMP_SERIAL", "Serial Controlled Amplifier", 2000015, "ControlNotAvailable.xml", "AMPLIFIER"),
    ("GENERIC_CONF_CODEC", "Video Conference Codec", 2000016, "ControlNotAvailable.xml", "CONFERENCING"),
    ("GENERIC_KVM_SWITCH", "KVM Switch", 2000018, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_PDU", "Network Power Distribution Unit", 2000019, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_DOOR_SENSOR", "Door Contact Sensor", 2000020, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_OCCUPANCY", "Occupancy Sensor", 2000021, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_TV_IP", "IP Television", 2000022, "ControlNotAvailable.xml", "VIDEO_PROCESSOR"),
    ("GENERIC_STREAM_ENCODER", "Streaming Encoder", 2000023, "ControlNotAvailable.xml", "MEDIA_CENTER"),
    ("GENERIC_PAGING_GATEWAY", "Paging Gateway", 2000024, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_CLOCK_SYSTEM", "Master Clock System", 2000025, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_IR_BLASTER", "IR Control Gateway", 2000026, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
    ("GENERIC_DMX_GATEWAY", "DMX Lighting Gateway", 2000027, "ControlNotAvailable.xml", "SPECIAL_PURPOSE"),
]


def third_party_rows():
    rows = []
    for n in range(1, 7):
        size = CHANNELS[n - 1] if n < 6 else 64
        name = "TALDOR-D%d" % (n * 8)
        rows.append(Device(900000 + n, name, "Taldor D%d Dante Processor" % (n * 8), F["dante"],
                           "device_korvel_png", KORVEL, "DANTE_INTERFACE", "Korvel Hanvel",
                           [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"), ("DANTE", "TRUE"),
                            ("CTL_MAP", "TRUE"), ("CTL_PCOL", 2000000), ("CHILD", "GenericDante.xml"),
                            ("NUM_NET_IN", size), ("NUM_NET_OUT", size)]))
    dante_ids = [950000 + 2 * k for k in range(153)]
    dante_ids += [1000001 + 30 * k for k in range(59)] + [1001803]
    counters = {}
    for k, ident in enumerate(dante_ids):
        key, maker, icon, kinds = MAKERS[k % len(MAKERS)]
        kind = kinds[(k // len(MAKERS)) % len(kinds)]
        counters[(key, kind)] = counters.get((key, kind), 0) + 1
        serial = counters[(key, kind)]
        channels = CHANNELS[(k // 3) % len(CHANNELS)]
        short, text = KIND_TEXT[kind]
        name = "%s_%s_%02d" % (key.upper(), short, serial)
        desc = "%s %d-Channel %s %d" % (maker, channels, text, serial)
        controlled = kind in ("AMPLIFIER", "AUDIO_PROCESSOR", "MIXING_DEVICE") and serial % 2 == 1
        attrs = [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_CUSTOM_MASTER"), ("DANTE", "TRUE"),
                 ("CHILD", "GenericDante.xml" if controlled else "ControlNotAvailable.xml"),
                 ("NUM_NET_IN", channels), ("NUM_NET_OUT", channels)]
        if controlled:
            attrs += [("CTL_MAP", "TRUE"), ("CTL_PCOL", 2000100 + k)]
        rows.append(Device(ident, name, desc, F["dante"], icon, maker, kind, "", attrs,
                           manufacturer=maker, display=k))
    protocol_ids = [1003100 + 50 * k for k in range(27)]
    for k, ident in enumerate(protocol_ids):
        name, desc, pcol, child, kind = PROTOCOL_DEVICES[k] if k < len(PROTOCOL_DEVICES) else \
            ("GENERIC_CONTROL_%02d" % k, "Generic Controlled Device %d" % k, 2000028 + k,
             "ControlNotAvailable.xml", "SPECIAL_PURPOSE")
        rows.append(Device(ident, name, desc, F["dante"], "device_generic_png", "USER_DEFINED", kind, "",
                           [("BOOT_ID", None), ("MASTER_IO_CARD", "CARD_3RD_1"), ("CTL_MAP", "TRUE"),
                            ("CTL_PCOL", pcol), ("CHILD", child)],
                           manufacturer="Generic", display=k))
    return rows


THIRD_PARTY = third_party_rows()


# ---------------------------------------------------------------------------------------------
# Elements

def device_element(dev):
    el = E("DEFINITION", [("ID", dev.ident), ("NAME", dev.name), ("DESC", dev.desc),
                          ("CAT1", dev.cat1), ("CAT2", dev.cat2)])
    if dev.hidden:
        el.set("HIDDEN", "TRUE")
    el.set("MANUFACTURER", dev.manufacturer)
    el.set("OEM", dev.oem)
    el.set("REGION", dev.region)
    el.set("IMAGE", dev.image)
    el.set("DRAG_CUR", "cursor_korvel.cur")
    el.set("DRAG_TYPE", "KorvelSystemDeviceTreeItem")
    el.set("DISPLAY_ORDER", dev.display)
    for key, value in dev.attrs:
        if key == "BOOT_ID":
            value = "0x%04X" % dev.fam.boot
        el.set(key, value)
    return el


# Model types that the families list whatever devices refer to them.
MODEL_TYPES = {243021: ["PALVET50", "PALVET55", "PALVET80", "PALVETAPP"], 245010: ["DANTE"]}


def family_element(fam):
    el = E("DEFINITION", [("ID", fam.ident), ("NAME", fam.name), ("DESC", fam.desc), ("CAT1", fam.cat1),
                          ("MANUFACTURER", KORVEL), ("CPU_FW", fam.cpu_fw), ("ANALOG_FW", fam.analog_fw),
                          ("PANEL_FW", fam.panel_fw), ("BOOT_ID", "0x%04X" % fam.boot),
                          ("PROXY_ID", fam.proxy), ("NV_GUI", fam.tile)])
    for n, model in enumerate(MODEL_TYPES.get(fam.ident, fam.models)[:16]):
        el.set("T_%d" % (n + 1), model)
    if fam.boards:
        for board_type in range(19):
            el.set("IO_BOARD_T_%d" % board_type, fam.boards[board_type])
    return el


def physical_elements():
    return [E("DEFINITION", [("ID", 320000 + n), ("NAME", name), ("DESC", desc),
                             ("BOOT_ID", "0x60%02d" % n)])
            for n, (name, desc) in enumerate(PHYSICAL)]


def device_model_table():
    rows = [family_element(fam) for fam in sorted(FAMILIES, key=lambda f: f.ident)]
    rows += physical_elements()
    return rows


def taldor_device_table():
    return [device_element(dev) for dev in sorted(DEVICES, key=lambda d: d.ident)]


def third_party_device_table():
    return [device_element(dev) for dev in THIRD_PARTY]
