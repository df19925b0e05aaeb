"""The console device models (the Cabrelon device table, IDs 200000 to 200238): one class of
device that takes the shape its compile type names, in runs of models of each compile type.

The DSP processor models stand for a Cabrelon 469 processor: their MIPS, memory and IO figures
are that processor's (the processor table's units, in which the DSP modules price themselves),
so that a console's empty default schematic takes the share a Cabrelon processor's does."""

from .xmlgen import E

CONSOLE_TABLE_TIME = "12/17/2026 3:00:00 PM"

# The Cabrelon 469 processor's resources (processor table): MIPS, data, program and external
# memory (memory kinds 1, 3 and 7), audio, network and logic IO.
PROCESSOR = "CABRELON_469"
MIPS = 1200000
DATA_MEMORY, PROGRAM_MEMORY, EXTERNAL_MEMORY = 98304, 65536, 2097152
AUDIO_IO, NETWORK_IO, LOGIC_IO = 32, 32, 16

# compile type, name stem, description stem, count, image
RUNS = [
    ("CABRELON_DSP", "DSP", "DSP processor", 60, "device_cabrelon_png"),
    ("CABRELON_TOUCH", "TOUCH", "touch panel", 30, "device_default_png"),
    ("CABRELON_MINI", "MINI", "mini panel", 40, "device_cab_mini_png"),
    ("CABRELON_PC", "PC", "PC panel", 30, "device_ozkpanel_pc_png"),
    ("CABRELON_SITE_MANAGER", "SM", "site manager", 20, "device_sitemanager_png"),
    ("TALDOR_CONTROL", "CTL", "controller", 30, "device_taldor_control_png"),
    ("TALDOR_DSP", "TDSP", "Taldor processor", 20, "device_taldor_png"),
    ("CONSOLE", "GEN", "generic device", 9, "device_default_png"),
]

MINI_PANELS = ["MiniPanel_CAB_W4_xml", "MiniPanel_CAB_W6_xml", "MiniPanel_CAB_W8_xml", "MiniPanel_CAB_WS_xml",
               "MiniPanel_CAB_WV_xml"]


def dsp_processor(k):
    """The k-th DSP processor model's attributes and IO element: inputs 4 to 16 and outputs 4, 8, 8
    or 16 in turn, every other model with logic IO, the second and third run of sixteen with 8 or
    16 Dante channels."""
    ins = (4, 8, 12, 16)[k % 4]
    outs = (4, 8, 8, 16)[(k // 4) % 4]
    net = (0, 8, 16, 0)[k // 16]
    logic = (4, 2) if k % 2 == 0 else (0, 0)
    child = "Cabrelon%s%sSchematic_xml" % ("Network" if net else "", "" if logic[0] else "NoLogic")
    attrs = [("PROCESSOR", PROCESSOR), ("CHILD", child), ("NUM_IN", ins), ("NUM_OUT", outs), ("NUM_NET_IN", net),
             ("NUM_NET_OUT", net), ("NUM_LOG_IN", logic[0]), ("NUM_LOG_OUT", logic[1]), ("MAX_IO", AUDIO_IO),
             ("MAX_NETWORK_IO", NETWORK_IO), ("MAX_LOGIC_IO", LOGIC_IO), ("MAX_HW_CHNL", max(ins, outs)),
             ("HW_PANEL_NAME", "Cabrelon_8HW"), ("MAX_SYS_CHNL", 8), ("SYS_PANEL_NAME", "Cabrelon_SYS"),
             ("MAX_CPU_CHNL", 0), ("CPU_PANEL_NAME", "Cabrelon_CPU"), ("MAX_MIPS", MIPS), ("MAX_DM", DATA_MEMORY),
             ("MAX_PM", PROGRAM_MEMORY), ("MAX_EM", EXTERNAL_MEMORY), ("DSP_D_TYPE", 0),
             ("DANTE", "TRUE" if net else "FALSE"), ("CHECK_SCHEMATIC", "TRUE"), ("EXPORT_DSG", "TRUE"),
             ("IMPORT_DSG", "TRUE"), ("FLASH", "TRUE")]
    io = [("G_0_T_4_IN", ins), ("G_0_T_4_OUT", outs)]
    if net:
        io += [("G_0_T_2_IN", net), ("G_0_T_2_OUT", net)]
    if logic[0]:
        io += [("G_0_T_5_IN", logic[0]), ("G_0_T_5_OUT", logic[1])]
    return attrs, [E("IO", io)]


def console_table():
    rows = []
    ident = 200000
    for compile_type, stem, desc, count, image in RUNS:
        for k in range(count):
            attrs = [("ID", ident), ("NAME", "OZK-%s-%02d" % (stem, k + 1)), ("DESC", "console %s %d" % (desc, k + 1)),
                     ("CAT1", "Korvel"), ("CAT2", "CONSOLE"), ("MANUFACTURER", "Korvel"), ("OEM", "Korvel"),
                     ("REGION", ""), ("IMAGE", image), ("DRAG_CUR", "cursor_korvel.cur"),
                     ("DRAG_TYPE", "KorvelSystemDeviceTreeItem"), ("DISPLAY_ORDER", ident - 200000),
                     ("COMPILE_TYPE", compile_type)]
            children = []
            if compile_type == "CABRELON_DSP":
                extra, children = dsp_processor(k)
                attrs += extra
            elif compile_type == "CABRELON_MINI":
                attrs.append(("CHILD", MINI_PANELS[k % len(MINI_PANELS)]))
            elif compile_type == "TALDOR_DSP":
                attrs += [("PROCESSOR", PROCESSOR), ("NUM_IN", 8), ("NUM_OUT", 8), ("DSP_D_TYPE", 1)]
            rows.append(E("DEFINITION", attrs, children))
            ident += 1
    return rows
