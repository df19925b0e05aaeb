"""The embedded images: one drawing per resource name, in the sizes the user interface shows them."""

import math

from .raster import Canvas

DARK, MID, LIGHT, WHITE, BLACK = 0xFF263238, 0xFF78909C, 0xFFECEFF1, 0xFFFFFFFF, 0xFF000000
BLUE, GREEN, RED, ORANGE, YELLOW = 0xFF1E88E5, 0xFF43A047, 0xFFE53935, 0xFFFB8C00, 0xFFFDD835
TEAL, PURPLE, SHADE = 0xFF00897B, 0xFF8E24AA, 0x66000000

UI = ["Refresh_png", "PalvetHelp_png", "Alert_png", "Done_png", "NetworkConfigIcon_png", "LockIcon_png",
      "AboutIcon_png", "ConfigIcon_png", "ExitIcon_png", "ScreensIcon_png", "LogoWhiteOnBlack_png",
      "KorvelLogo_png", "PalvetBackground_png", "DeviceResource_png", "StopCursor_png", "RS232_png",
      "RS485_png", "Pot_png", "Usb_png", "WebBack_png", "WebForward_png", "WebHome_png", "WebRefresh_png",
      "ReadyIcon_png", "RightArrowIcon_png", "LeftArrowIcon_png", "ClockOkIcon_png", "ClockWarningIcon_png",
      "CloseButton_png", "DanteIcon_png", "ModifiedIcon_png", "MaximizeButton_png", "MinimizeButton_png",
      "MuteButton_png", "MuteIcon_png", "NetworkInterface_png", "NetworkPortOff_png", "NetworkPortOn_png",
      "PinButton_png", "PinnedButton_png", "PrintButton_png", "RefreshButton_png", "ResumeButton_png",
      "SaveButton_png", "TileButton_png", "TileResumeButton_png", "UnmuteButton_png", "UnmuteIcon_png",
      "NotApply_png", "Transparent_png", "Warning_png", "Stop_png", "Tile_png", "TransparentTileBlack_png",
      "Error_png", "Lock_png", "PleaseWait_png", "Ready_png", "Unlock_png", "BlankImage_png",
      "WarningIcon_png", "ErrorIcon_png", "UnlockIcon_png"]
PANEL_PICTURES = ["TC_Bose_Logo_png", "TP_Mute_png", "TP_NECProjector_png", "TP_NextTrack_png",
                  "TP_PauseDisabled_png", "TP_PauseEnabled_png", "TP_PlayDisabled_png", "TP_PlayEnabled_png",
                  "TP_Power_png", "TP_PowerOff_png", "TP_PowerOn_png", "TP_Powersoft_Logo_png",
                  "TP_PreviousTrack_png", "TP_StopDisabled_png", "TP_StopEnabled_png", "TP_TascamDevice_png",
                  "TP_VolumeDown_png", "TP_VolumeUp_png", "TP_ZoomIn_png", "TP_ZoomOut_png"]
SYMBOLS = ["Speaker_Symbol_png", "Logic_Symbol_png", "Mic_Symbol_png", "Network_Symbol_png", "Dante_Symbol_png",
           "Amplifier_Symbol_png", "Audio_Symbol_png"]
MAKER_ICONS = ["device_ashley_png", "device_atterotech_png", "device_audiotechnica_png", "device_bose_png",
               "device_danley_png", "device_gss_png", "device_karray_png", "device_lectrosonics_png",
               "device_nec_png", "device_next_png", "device_powersoft_png", "device_rdl_png",
               "device_stewartaudio_png", "device_tascam_png", "device_vieta_png", "device_yamaha_png",
               "device_yorkville_png", "device_wub_png", "device_quiller_png"]
FAMILY_ICONS = ["device_korvel_png", "device_generic_png", "device_default_png", "device_ip232_png",
                "device_dante_png", "device_tool_png", "device_sitemanager_png", "device_taldor_png",
                "device_taldor_control_png", "device_cabrelon_png", "device_ozkpanel_pc_png", "device_yoq_png",
                "device_yoq_xlr_png", "device_jov_png"]
# The model lines of the maker and of the partner editions, and the partner's loudspeakers.
MODEL_ICONS = ["device_cab_dsp_png", "device_cab_dsp_dante_png", "device_cab_dsp_aec_png", "device_cab_pc_png",
               "device_cab_touch_png", "device_cab_mini_png", "device_cab_sm_png", "device_jov_dsp_png",
               "device_jov_pc_png", "device_jov_touch_png", "device_jov_mini_png", "device_yoq_out_png",
               "device_taldor_t_png", "device_taldor_x_png", "device_morvik_png", "device_qelt_png",
               "device_pelvo_png", "device_korvel_io_png", "device_palvet_png", "device_palvet_small_png",
               "device_palvet_large_png", "device_palvet_app_png", "device_vawen_png", "device_merla_png",
               "device_kwo_xlr_png", "device_kwo_usb_png", "device_kwo_bt_png", "device_delfa_png",
               "device_net485_png", "device_ir_png", "device_bellaforte_png", "device_hanvel_dsp_png",
               "device_hanvel_pc_png", "device_hanvel_touch_png", "device_hanvel_mini_png",
               "device_greyford_dsp_png", "device_greyford_pc_png", "device_greyford_touch_png",
               "device_greyford_mini_png", "device_quiller_dsp_png", "device_quiller_pc_png",
               "device_quiller_mini_png", "device_wub_dsp_png", "device_wub_panel_png", "device_tolbrae_dsp_png",
               "device_tolbrae_panel_png", "device_brenaudio_png", "device_pelma_png",
               "device_greyford_speaker_png", "device_greyford_amp_png"]
ALL_IMAGES = UI + PANEL_PICTURES + SYMBOLS + MAKER_ICONS + FAMILY_ICONS + MODEL_ICONS


def file_name(resource):
    """Resource name -> source file name ("Refresh_png" -> "Refresh.png")."""
    stem, ext = resource.rsplit("_", 1)
    return stem + "." + ext


# ---------------------------------------------------------------------------------------------
# Shared shapes

def arrow(c, cx, cy, size, direction, col):
    """A filled arrow head pointing left, right, up or down."""
    s = size / 2.0
    pts = {"right": [(cx - s * 0.6, cy - s), (cx + s * 0.8, cy), (cx - s * 0.6, cy + s)],
           "left": [(cx + s * 0.6, cy - s), (cx - s * 0.8, cy), (cx + s * 0.6, cy + s)],
           "up": [(cx - s, cy + s * 0.6), (cx, cy - s * 0.8), (cx + s, cy + s * 0.6)],
           "down": [(cx - s, cy - s * 0.6), (cx, cy + s * 0.8), (cx + s, cy - s * 0.6)]}[direction]
    c.polygon(pts, col)


def refresh(c, w, h, col, t=None):
    r = min(w, h) * 0.32
    t = t or max(1.5, r * 0.28)
    c.ring(w / 2.0, h / 2.0, r, t, col, start=20, end=300)
    ax = w / 2.0 + r * math.cos(math.radians(300))
    ay = h / 2.0 + r * math.sin(math.radians(300))
    c.polygon([(ax - t * 1.6, ay - t * 0.2), (ax + t * 1.2, ay - t * 1.6), (ax + t * 0.9, ay + t * 1.5)], col)


def check(c, x, y, s, col, t):
    c.polyline([(x, y + s * 0.55), (x + s * 0.38, y + s * 0.9), (x + s, y + s * 0.1)], t, col)


def cross(c, cx, cy, s, col, t):
    c.line(cx - s, cy - s, cx + s, cy + s, t, col)
    c.line(cx - s, cy + s, cx + s, cy - s, t, col)


def padlock(c, w, h, body, shackle, open_=False):
    bw, bh = w * 0.62, h * 0.42
    bx, by = (w - bw) / 2.0, h * 0.48
    r = bw * 0.3
    t = w * 0.09
    if open_:
        c.ring(bx + bw * 0.8, by - 0.02 * h, r, t, shackle, start=180, end=360)
        c.line(bx + bw * 0.8 - r, by - 0.02 * h, bx + bw * 0.8 - r, by + 0.05 * h, t, shackle)
    else:
        c.ring(w / 2.0, by, r, t, shackle, start=180, end=360)
        c.line(w / 2.0 - r, by, w / 2.0 - r, by + 0.05 * h, t, shackle)
        c.line(w / 2.0 + r, by, w / 2.0 + r, by + 0.05 * h, t, shackle)
    c.round_rect(bx, by, bw, bh, w * 0.06, body)
    c.circle(w / 2.0, by + bh * 0.42, w * 0.06, DARK)
    c.rect(w / 2.0 - w * 0.02, by + bh * 0.42, w * 0.04, bh * 0.32, DARK)


def speaker(c, x, y, s, col, waves=0, mute=False):
    c.rect(x, y + s * 0.32, s * 0.22, s * 0.36, col)
    c.polygon([(x + s * 0.2, y + s * 0.32), (x + s * 0.5, y + s * 0.1), (x + s * 0.5, y + s * 0.9),
               (x + s * 0.2, y + s * 0.68)], col)
    for n in range(waves):
        c.ring(x + s * 0.5, y + s * 0.5, s * (0.18 + 0.15 * n), max(1.0, s * 0.07), col, start=-45, end=45)
    if mute:
        cross(c, x + s * 0.78, y + s * 0.5, s * 0.13, RED, max(1.0, s * 0.08))


def clock(c, s, face, hands):
    c.circle(s / 2.0, s / 2.0, s * 0.45, face)
    c.circle(s / 2.0, s / 2.0, s * 0.36, WHITE)
    c.line(s / 2.0, s / 2.0, s / 2.0, s * 0.22, s * 0.07, hands)
    c.line(s / 2.0, s / 2.0, s * 0.7, s / 2.0, s * 0.07, hands)


def gear(c, cx, cy, r, col, hole):
    for n in range(8):
        a = math.radians(n * 45)
        c.line(cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6, cx + math.cos(a) * r,
               cy + math.sin(a) * r, r * 0.32, col)
    c.circle(cx, cy, r * 0.72, col)
    c.circle(cx, cy, r * 0.3, hole)


def triangle_sign(c, w, h, fill, mark):
    c.polygon([(w / 2.0, h * 0.08), (w * 0.95, h * 0.9), (w * 0.05, h * 0.9)], fill)
    c.round_rect(w / 2.0 - w * 0.05, h * 0.32, w * 0.1, h * 0.32, w * 0.04, mark)
    c.circle(w / 2.0, h * 0.76, w * 0.06, mark)


def stop_sign(c, w, h, fill):
    r = min(w, h) * 0.46
    pts = [(w / 2.0 + r * math.cos(math.radians(22.5 + 45 * n)), h / 2.0 + r * math.sin(math.radians(22.5 + 45 * n)))
           for n in range(8)]
    c.polygon(pts, fill)
    c.rect(w * 0.24, h * 0.43, w * 0.52, h * 0.14, WHITE)


def window_button(c, w, h, glyph):
    c.round_rect(1, 1, w - 2, h - 2, 3, MID)
    glyph(c)


def play(c, w, h, col):
    c.polygon([(w * 0.36, h * 0.25), (w * 0.75, h * 0.5), (w * 0.36, h * 0.75)], col)


def pause(c, w, h, col):
    c.rect(w * 0.32, h * 0.25, w * 0.12, h * 0.5, col)
    c.rect(w * 0.56, h * 0.25, w * 0.12, h * 0.5, col)


def power(c, w, h, col):
    c.ring(w / 2.0, h * 0.54, w * 0.24, w * 0.08, col, start=-60, end=240)
    c.line(w / 2.0, h * 0.22, w / 2.0, h * 0.5, w * 0.08, col)


def button_face(c, w, h, fill):
    c.circle(w / 2.0, h / 2.0, w * 0.46, fill)
    c.ring(w / 2.0, h / 2.0, w * 0.46, w * 0.04, SHADE)


def logo_text(c, w, h, text, fg, bg=None):
    if bg is not None:
        c.round_rect(0, 0, w, h, h * 0.15, bg)
    scale = min((w * 0.86) / Canvas.text_width(text), (h * 0.6) / 7.0)
    c.centred_text(w / 2.0, h / 2.0, text, fg, scale)


# ---------------------------------------------------------------------------------------------
# Device icons: a front panel in the colour of the line, with what the device is.

LINE_COLOURS = {"cab": 0xFF37474F, "jov": 0xFF4E342E, "yoq": 0xFF1B5E20, "taldor": 0xFF0D47A1,
                "morvik": 0xFF1A237E, "qelt": 0xFF006064, "pelvo": 0xFF004D40, "korvel": 0xFF263238,
                "palvet": 0xFF212121, "vawen": 0xFF311B92, "merla": 0xFF4A148C, "kwo": 0xFF3E2723,
                "delfa": 0xFF263238, "hanvel": 0xFFB71C1C, "greyford": 0xFF2E7D32, "quiller": 0xFF5D4037,
                "wub": 0xFF283593, "tolbrae": 0xFF00695C, "brenaudio": 0xFF6A1B9A, "pelma": 0xFFAD1457,
                "bellaforte": 0xFF880E4F, "generic": 0xFF546E7A, "default": 0xFF90A4AE}


def rack(c, w, h, body, label, leds=3):
    c.round_rect(0.5, h * 0.2, w - 1, h * 0.6, 2, body)
    c.rect(2, h * 0.2 + 1, 2, h * 0.6 - 2, 0x33FFFFFF)
    c.rect(w - 4, h * 0.2 + 1, 2, h * 0.6 - 2, 0x33FFFFFF)
    scale = min(1.0, (w * 0.6) / max(1.0, Canvas.text_width(label)))
    c.text(7, h / 2.0 - 3.5 * scale, label, WHITE, scale)
    for n in range(leds):
        c.circle(w - 9 - n * 5, h / 2.0, 1.4, [GREEN, YELLOW, BLUE][n % 3])


def panel(c, w, h, body, label, screen=True):
    c.round_rect(w * 0.2, 1, w * 0.6, h - 2, 3, body)
    if screen:
        c.rect(w * 0.25, 4, w * 0.5, h * 0.55, 0xFF4FC3F7)
    scale = min(1.0, (w * 0.52) / max(1.0, Canvas.text_width(label)))
    c.centred_text(w / 2.0, h * 0.8, label, WHITE, scale)


def wallplate(c, w, h, body, label, keys=4):
    c.round_rect(w * 0.3, 1, w * 0.4, h - 2, 2, body)
    for n in range(keys):
        c.rect(w * 0.36, 4 + n * (h - 14) / keys, w * 0.28, (h - 14) / keys - 2, LIGHT)
    scale = min(1.0, (w * 0.36) / max(1.0, Canvas.text_width(label)))
    c.centred_text(w / 2.0, h - 5, label, WHITE, scale)


def speaker_box(c, w, h, body, label):
    c.round_rect(w * 0.3, 1, w * 0.4, h - 2, 2, body)
    c.circle(w / 2.0, h * 0.35, h * 0.18, DARK)
    c.circle(w / 2.0, h * 0.35, h * 0.07, MID)
    c.circle(w / 2.0, h * 0.72, h * 0.1, DARK)
    scale = min(1.0, (w * 0.36) / max(1.0, Canvas.text_width(label)))
    c.centred_text(w / 2.0, h - 4, label, WHITE, scale * 0.8)


DEVICE_DRAWINGS = {
    # name: (shape, line colour key, label)
    "device_korvel_png": ("rack", "korvel", "KORVEL"), "device_generic_png": ("rack", "generic", "GENERIC"),
    "device_default_png": ("rack", "default", "DEVICE"), "device_ip232_png": ("box", "generic", "RS232"),
    "device_tool_png": ("tool", "generic", ""), "device_sitemanager_png": ("rack", "cab", "SITE"),
    "device_taldor_png": ("rack", "taldor", "TALDOR"), "device_taldor_control_png": ("panel", "palvet", "TALDOR"),
    "device_cabrelon_png": ("rack", "cab", "CABRELON"), "device_ozkpanel_pc_png": ("pc", "generic", "PC"),
    "device_yoq_png": ("box", "yoq", "YOQ IN"), "device_yoq_xlr_png": ("box", "yoq", "YOQ XLR"),
    "device_jov_png": ("rack", "jov", "JOV"),
    "device_cab_dsp_png": ("rack", "cab", "CAB"), "device_cab_dsp_dante_png": ("rack", "cab", "CAB D"),
    "device_cab_dsp_aec_png": ("rack", "cab", "CAB AEC"), "device_cab_pc_png": ("pc", "cab", "CAB"),
    "device_cab_touch_png": ("panel", "cab", "CAB"), "device_cab_mini_png": ("wall", "cab", "CAB"),
    "device_cab_sm_png": ("rack", "cab", "CAB SM"), "device_jov_dsp_png": ("rack", "jov", "JOV"),
    "device_jov_pc_png": ("pc", "jov", "JOV"), "device_jov_touch_png": ("panel", "jov", "JOV"),
    "device_jov_mini_png": ("wall", "jov", "JOV"), "device_yoq_out_png": ("box", "yoq", "YOQ OUT"),
    "device_taldor_t_png": ("rack", "taldor", "TALDOR T"), "device_taldor_x_png": ("rack", "taldor", "TALDOR X"),
    "device_morvik_png": ("rack", "morvik", "MORVIK"), "device_qelt_png": ("rack", "qelt", "QELT"),
    "device_pelvo_png": ("rack", "pelvo", "PELVO"), "device_korvel_io_png": ("rack", "korvel", "IO"),
    "device_palvet_png": ("panel", "palvet", "PALVET"), "device_palvet_small_png": ("panel", "palvet", "P5"),
    "device_palvet_large_png": ("panel", "palvet", "P12"), "device_palvet_app_png": ("pc", "palvet", "APP"),
    "device_vawen_png": ("wall", "vawen", "VAWEN"), "device_merla_png": ("wall", "merla", "MERLA"),
    "device_kwo_xlr_png": ("wall", "kwo", "XLR"), "device_kwo_usb_png": ("wall", "kwo", "USB"),
    "device_kwo_bt_png": ("wall", "kwo", "BT"), "device_delfa_png": ("rack", "delfa", "DELFA"),
    "device_net485_png": ("box", "generic", "RS485"), "device_ir_png": ("box", "generic", "IR"),
    "device_bellaforte_png": ("rack", "bellaforte", "BELLA"), "device_hanvel_dsp_png": ("rack", "hanvel", "HANVEL"),
    "device_hanvel_pc_png": ("pc", "hanvel", "HV"), "device_hanvel_touch_png": ("panel", "hanvel", "HV"),
    "device_hanvel_mini_png": ("wall", "hanvel", "HV"), "device_greyford_dsp_png": ("rack", "greyford", "GREYFORD"),
    "device_greyford_pc_png": ("pc", "greyford", "GF"), "device_greyford_touch_png": ("panel", "greyford", "GF"),
    "device_greyford_mini_png": ("wall", "greyford", "GF"), "device_quiller_dsp_png": ("rack", "quiller", "QUILLER"),
    "device_quiller_pc_png": ("pc", "quiller", "QL"), "device_quiller_mini_png": ("wall", "quiller", "QL"),
    "device_wub_dsp_png": ("rack", "wub", "WUB"), "device_wub_panel_png": ("panel", "wub", "WUB"),
    "device_tolbrae_dsp_png": ("rack", "tolbrae", "TOLBRAE"), "device_tolbrae_panel_png": ("panel", "tolbrae", "TB"),
    "device_brenaudio_png": ("rack", "brenaudio", "BRENAUDIO"), "device_pelma_png": ("rack", "pelma", "PELMA"),
    "device_greyford_speaker_png": ("speaker", "greyford", "GF"), "device_greyford_amp_png": ("rack", "greyford", "AMP"),
}
for maker in MAKER_ICONS:
    label = maker[len("device_"):-len("_png")].upper()
    DEVICE_DRAWINGS[maker] = ("maker", "generic", {"AUDIOTECHNICA": "AUDIO-T", "STEWARTAUDIO": "STEWART",
                                                   "LECTROSONICS": "LECTRO", "ATTEROTECH": "ATTERO",
                                                   "YORKVILLE": "YORKVL", "POWERSOFT": "PWRSOFT"}.get(label, label))


def draw_device(c, w, h, name):
    shape, line, label = DEVICE_DRAWINGS[name]
    body = LINE_COLOURS[line]
    if shape == "rack":
        rack(c, w, h, body, label)
    elif shape == "panel":
        panel(c, w, h, body, label)
    elif shape == "pc":
        c.round_rect(w * 0.15, 2, w * 0.7, h * 0.62, 2, body)
        c.rect(w * 0.19, 4, w * 0.62, h * 0.5, 0xFF4FC3F7)
        c.rect(w * 0.45, h * 0.64, w * 0.1, h * 0.14, body)
        c.rect(w * 0.32, h * 0.78, w * 0.36, h * 0.08, body)
        c.centred_text(w / 2.0, h * 0.33, label, WHITE, min(1.0, w * 0.5 / Canvas.text_width(label)))
    elif shape == "wall":
        wallplate(c, w, h, body, label)
    elif shape == "box":
        c.round_rect(w * 0.1, h * 0.25, w * 0.8, h * 0.5, 3, body)
        for n in range(2):
            c.circle(w * 0.18 + n * w * 0.08, h * 0.5, 1.8, LIGHT)
        scale = min(1.0, (w * 0.5) / Canvas.text_width(label))
        c.centred_text(w * 0.6, h / 2.0, label, WHITE, scale)
    elif shape == "speaker":
        speaker_box(c, w, h, body, label)
    elif shape == "tool":
        c.line(w * 0.3, h * 0.8, w * 0.62, h * 0.3, 4, MID)
        c.ring(w * 0.66, h * 0.26, 5, 3, MID, start=-150, end=150)
    elif shape == "maker":
        c.round_rect(1, h * 0.15, w - 2, h * 0.7, 4, WHITE)
        c.frame(1, h * 0.15, w - 2, h * 0.7, 1.5, DARK, 4)
        scale = min(1.2, (w - 10) / Canvas.text_width(label))
        c.centred_text(w / 2.0, h / 2.0, label, DARK, scale)


# ---------------------------------------------------------------------------------------------
# Drawings by resource name: (width, height, draw function, supersampling)

def _d(w, h, fn, ss=4):
    return (w, h, fn, ss)


def _symbol(fn):
    return _d(32, 32, fn)


DRAWINGS = {
    "Refresh_png": _d(32, 32, lambda c: refresh(c, 32, 32, BLUE)),
    "PalvetHelp_png": _d(64, 64, lambda c: (c.circle(32, 32, 29, BLUE), c.centred_text(32, 33, "?", WHITE, 6))),
    "Alert_png": _d(64, 64, lambda c: triangle_sign(c, 64, 64, ORANGE, WHITE)),
    "Done_png": _d(32, 32, lambda c: (c.circle(16, 16, 14, GREEN), check(c, 8, 9, 16, WHITE, 3))),
    "NetworkConfigIcon_png": _d(64, 64, lambda c: (
        c.round_rect(18, 6, 28, 18, 3, LIGHT), c.round_rect(4, 40, 22, 16, 3, LIGHT),
        c.round_rect(38, 40, 22, 16, 3, LIGHT), c.line(32, 24, 32, 33, 3, LIGHT), c.line(15, 33, 49, 33, 3, LIGHT),
        c.line(15, 33, 15, 40, 3, LIGHT), c.line(49, 33, 49, 40, 3, LIGHT))),
    "LockIcon_png": _d(110, 110, lambda c: padlock(c, 110, 110, YELLOW, MID), 2),
    "AboutIcon_png": _d(64, 64, lambda c: (c.circle(32, 32, 29, LIGHT), c.centred_text(32, 33, "i", DARK, 6))),
    "ConfigIcon_png": _d(64, 64, lambda c: gear(c, 32, 32, 26, LIGHT, DARK)),
    "ExitIcon_png": _d(64, 64, lambda c: power(c, 64, 64, LIGHT)),
    "ScreensIcon_png": _d(64, 64, lambda c: (
        c.round_rect(4, 6, 36, 26, 3, LIGHT), c.round_rect(24, 26, 36, 26, 3, MID),
        c.rect(27, 29, 30, 20, 0xFF4FC3F7))),
    "LogoWhiteOnBlack_png": _d(160, 48, lambda c: logo_text(c, 160, 48, "PALVET", WHITE, BLACK), 2),
    "KorvelLogo_png": _d(160, 48, lambda c: (c.circle(24, 24, 18, RED), c.centred_text(24, 24, "K", WHITE, 3),
                                              c.text(50, 14, "KORVEL", DARK, 3)), 2),
    "DeviceResource_png": _d(32, 32, lambda c: (
        c.round_rect(7, 7, 18, 18, 2, DARK), [c.rect(9 + 5 * n, 3, 2, 4, MID) for n in range(3)],
        [c.rect(9 + 5 * n, 25, 2, 4, MID) for n in range(3)], c.rect(11, 11, 10, 10, GREEN))),
    "StopCursor_png": _d(20, 20, lambda c: (c.circle(10, 10, 9, RED), c.line(4, 16, 16, 4, 2.5, WHITE))),
    "RS232_png": _d(10, 8, lambda c: (c.polygon([(0, 0), (10, 0), (8, 8), (2, 8)], BLUE),
                                      [c.rect(2 + 2 * n, 3, 1, 1, WHITE) for n in range(3)])),
    "RS485_png": _d(10, 8, lambda c: (c.polygon([(0, 0), (10, 0), (8, 8), (2, 8)], TEAL),
                                      [c.rect(2 + 2 * n, 3, 1, 1, WHITE) for n in range(3)])),
    "Pot_png": _d(10, 8, lambda c: (c.circle(5, 4, 3.8, ORANGE), c.line(5, 4, 7.5, 1.5, 1.2, WHITE))),
    "Usb_png": _d(10, 8, lambda c: (c.rect(0, 1, 10, 6, MID), c.rect(2, 3, 6, 2, DARK))),
    "WebBack_png": _d(32, 32, lambda c: (c.circle(16, 16, 14, BLUE), arrow(c, 14, 16, 14, "left", WHITE),
                                         c.rect(16, 13.5, 8, 5, WHITE))),
    "WebForward_png": _d(32, 32, lambda c: (c.circle(16, 16, 14, BLUE), arrow(c, 18, 16, 14, "right", WHITE),
                                            c.rect(8, 13.5, 8, 5, WHITE))),
    "WebHome_png": _d(32, 32, lambda c: (c.circle(16, 16, 14, BLUE),
                                         c.polygon([(16, 6), (25, 15), (7, 15)], WHITE), c.rect(10, 15, 12, 9, WHITE),
                                         c.rect(14.5, 18, 3, 6, BLUE))),
    "WebRefresh_png": _d(32, 32, lambda c: (c.circle(16, 16, 14, BLUE), refresh(c, 32, 32, WHITE, 2.5))),
    "ReadyIcon_png": _d(15, 15, lambda c: (c.circle(7.5, 7.5, 7, GREEN), c.circle(7.5, 7.5, 3, 0xFFA5D6A7))),
    "RightArrowIcon_png": _d(20, 20, lambda c: arrow(c, 11, 10, 14, "right", MID)),
    "LeftArrowIcon_png": _d(20, 20, lambda c: arrow(c, 9, 10, 14, "left", MID)),
    "ClockOkIcon_png": _d(30, 30, lambda c: clock(c, 30, GREEN, DARK)),
    "ClockWarningIcon_png": _d(30, 30, lambda c: clock(c, 30, ORANGE, RED)),
    "CloseButton_png": _d(20, 20, lambda c: window_button(c, 20, 20, lambda c: cross(c, 10, 10, 4.5, WHITE, 2))),
    "DanteIcon_png": _d(20, 20, lambda c: (c.round_rect(1, 1, 18, 18, 4, RED), c.centred_text(10, 10, "D", WHITE, 2))),
    "ModifiedIcon_png": _d(30, 30, lambda c: (c.circle(15, 15, 13, ORANGE),
                                              c.line(9, 21, 20, 10, 4, WHITE), c.polygon([(7, 23), (8, 18), (12, 22)], WHITE))),
    "MaximizeButton_png": _d(20, 20, lambda c: window_button(c, 20, 20, lambda c: c.frame(5, 5, 10, 10, 2, WHITE))),
    "MinimizeButton_png": _d(20, 20, lambda c: window_button(c, 20, 20, lambda c: c.rect(5, 12, 10, 2.5, WHITE))),
    "MuteButton_png": _d(32, 32, lambda c: (button_face(c, 32, 32, RED), speaker(c, 5, 6, 20, WHITE, mute=False),
                                            cross(c, 24, 16, 3.5, WHITE, 2))),
    "MuteIcon_png": _d(30, 30, lambda c: speaker(c, 2, 3, 24, DARK, mute=True)),
    "NetworkInterface_png": _d(10, 8, lambda c: (c.rect(0, 1, 10, 7, GREEN), c.rect(3, 0, 4, 2, GREEN),
                                                 c.rect(2, 3, 6, 3, DARK))),
    "NetworkPortOff_png": _d(20, 15, lambda c: (c.rect(1, 2, 18, 12, MID), c.rect(5, 0, 10, 3, MID),
                                                c.rect(4, 6, 12, 6, DARK))),
    "NetworkPortOn_png": _d(20, 15, lambda c: (c.rect(1, 2, 18, 12, GREEN), c.rect(5, 0, 10, 3, GREEN),
                                               c.rect(4, 6, 12, 6, DARK), c.rect(5, 7, 2, 2, YELLOW))),
    "PinButton_png": _d(20, 20, lambda c: (c.circle(12, 7, 4.5, RED), c.line(12, 7, 5, 16, 2, MID))),
    "PinnedButton_png": _d(20, 20, lambda c: (c.circle(10, 7, 4.5, RED), c.line(10, 7, 10, 18, 2, MID))),
    "PrintButton_png": _d(20, 20, lambda c: (c.rect(5, 2, 10, 6, WHITE), c.frame(5, 2, 10, 6, 1, DARK),
                                             c.round_rect(2, 8, 16, 7, 2, MID), c.rect(5, 13, 10, 5, WHITE),
                                             c.frame(5, 13, 10, 5, 1, DARK))),
    "RefreshButton_png": _d(20, 20, lambda c: refresh(c, 20, 20, BLUE)),
    "ResumeButton_png": _d(20, 20, lambda c: play(c, 20, 20, GREEN)),
    "SaveButton_png": _d(20, 20, lambda c: (c.round_rect(2, 2, 16, 16, 2, BLUE), c.rect(5, 2, 10, 6, WHITE),
                                            c.rect(5, 11, 10, 7, LIGHT))),
    "TileButton_png": _d(20, 20, lambda c: [c.rect(2 + 9 * (n % 2), 2 + 9 * (n // 2), 7, 7, MID) for n in range(4)]),
    "TileResumeButton_png": _d(20, 20, lambda c: (c.rect(2, 2, 16, 16, MID), c.rect(4, 4, 12, 3, LIGHT))),
    "UnmuteButton_png": _d(32, 32, lambda c: (button_face(c, 32, 32, GREEN), speaker(c, 5, 6, 20, WHITE, waves=2))),
    "UnmuteIcon_png": _d(30, 30, lambda c: speaker(c, 2, 3, 24, DARK, waves=2)),
    "NotApply_png": _d(32, 32, lambda c: (c.ring(16, 16, 12, 4, RED), c.line(8, 24, 24, 8, 4, RED))),
    "Transparent_png": _d(8, 8, lambda c: None),
    "Warning_png": _d(50, 50, lambda c: triangle_sign(c, 50, 50, YELLOW, DARK)),
    # The status icons of the network-view tiles: the size of the other icons of the tile's icon row,
    # the open padlock the size of the closed one it replaces.
    "WarningIcon_png": _d(30, 30, lambda c: triangle_sign(c, 30, 30, ORANGE, WHITE)),
    "ErrorIcon_png": _d(30, 30, lambda c: (c.circle(15, 15, 14, RED), cross(c, 15, 15, 6, WHITE, 3.5))),
    "UnlockIcon_png": _d(110, 110, lambda c: padlock(c, 110, 110, GREEN, MID, open_=True), 2),
    "Stop_png": _d(100, 100, lambda c: stop_sign(c, 100, 100, RED), 2),
    "Tile_png": _d(50, 50, lambda c: (c.rect(0, 0, 50, 50, WHITE), c.rect(0, 0, 50, 1, 0xFFCFD8DC),
                                      c.rect(0, 0, 1, 50, 0xFFCFD8DC), c.rect(24.5, 0, 1, 50, 0xFFECEFF1),
                                      c.rect(0, 24.5, 50, 1, 0xFFECEFF1)), 1),
    "TransparentTileBlack_png": _d(50, 50, lambda c: (c.rect(0, 0, 50, 1, 0x66000000), c.rect(0, 0, 1, 50, 0x66000000),
                                                      c.rect(24.5, 0, 1, 50, 0x33000000),
                                                      c.rect(0, 24.5, 50, 1, 0x33000000)), 1),
    "Error_png": _d(50, 50, lambda c: (c.circle(25, 25, 23, RED), cross(c, 25, 25, 10, WHITE, 6))),
    "Lock_png": _d(50, 50, lambda c: padlock(c, 50, 50, YELLOW, MID)),
    "PleaseWait_png": _d(100, 100, lambda c: (
        c.polygon([(25, 10), (75, 10), (52, 50), (75, 90), (25, 90), (48, 50)], 0xFFB0BEC5),
        c.polygon([(33, 18), (67, 18), (50, 44)], ORANGE), c.polygon([(50, 62), (67, 82), (33, 82)], ORANGE),
        c.rect(20, 6, 60, 6, DARK), c.rect(20, 88, 60, 6, DARK)), 2),
    "Ready_png": _d(100, 100, lambda c: (c.circle(50, 50, 46, GREEN), check(c, 25, 28, 50, WHITE, 10)), 2),
    "Unlock_png": _d(50, 50, lambda c: padlock(c, 50, 50, GREEN, MID, open_=True)),
    "BlankImage_png": _d(64, 64, lambda c: (c.rect(0, 0, 64, 64, LIGHT), c.frame(0, 0, 64, 64, 2, MID),
                                            c.line(2, 2, 62, 62, 2, MID), c.line(2, 62, 62, 2, 2, MID)), 2),
    # Panel pictures for other makers' devices.
    "TC_Bose_Logo_png": _d(96, 48, lambda c: logo_text(c, 96, 48, "BOSE", WHITE, BLACK), 2),
    "TP_Mute_png": _d(48, 48, lambda c: (button_face(c, 48, 48, RED), speaker(c, 8, 11, 26, WHITE),
                                      cross(c, 34, 24, 4, WHITE, 2.5))),
    "TP_NECProjector_png": _d(96, 48, lambda c: (
        c.round_rect(8, 12, 80, 28, 4, LIGHT), c.frame(8, 12, 80, 28, 2, MID), c.circle(26, 26, 9, DARK),
        c.circle(26, 26, 5, 0xFF4FC3F7), c.text(46, 22, "NEC", DARK, 1.6)), 2),
    "TP_NextTrack_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), arrow(c, 21, 24, 16, "right", WHITE),
                                              arrow(c, 29, 24, 16, "right", WHITE), c.rect(33, 16, 3, 16, WHITE))),
    "TP_PauseDisabled_png": _d(48, 48, lambda c: (button_face(c, 48, 48, 0xFFB0BEC5), pause(c, 48, 48, 0xFFECEFF1))),
    "TP_PauseEnabled_png": _d(48, 48, lambda c: (button_face(c, 48, 48, BLUE), pause(c, 48, 48, WHITE))),
    "TP_PlayDisabled_png": _d(48, 48, lambda c: (button_face(c, 48, 48, 0xFFB0BEC5), play(c, 48, 48, 0xFFECEFF1))),
    "TP_PlayEnabled_png": _d(48, 48, lambda c: (button_face(c, 48, 48, GREEN), play(c, 48, 48, WHITE))),
    "TP_Power_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), power(c, 48, 48, WHITE))),
    "TP_PowerOff_png": _d(48, 48, lambda c: (button_face(c, 48, 48, RED), power(c, 48, 48, WHITE))),
    "TP_PowerOn_png": _d(48, 48, lambda c: (button_face(c, 48, 48, GREEN), power(c, 48, 48, WHITE))),
    "TP_Powersoft_Logo_png": _d(96, 48, lambda c: logo_text(c, 96, 48, "POWERSOFT", WHITE, DARK), 2),
    "TP_PreviousTrack_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), arrow(c, 27, 24, 16, "left", WHITE),
                                                  arrow(c, 19, 24, 16, "left", WHITE), c.rect(12, 16, 3, 16, WHITE))),
    "TP_StopDisabled_png": _d(48, 48, lambda c: (button_face(c, 48, 48, 0xFFB0BEC5), c.rect(16, 16, 16, 16, 0xFFECEFF1))),
    "TP_StopEnabled_png": _d(48, 48, lambda c: (button_face(c, 48, 48, RED), c.rect(16, 16, 16, 16, WHITE))),
    "TP_TascamDevice_png": _d(96, 48, lambda c: (rack(c, 96, 48, DARK, "TASCAM", 2), c.rect(58, 20, 22, 8, 0xFF4FC3F7)), 2),
    "TP_VolumeDown_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), speaker(c, 8, 12, 22, WHITE),
                                               c.rect(30, 22.5, 10, 3, WHITE))),
    "TP_VolumeUp_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), speaker(c, 8, 12, 22, WHITE),
                                             c.rect(30, 22.5, 10, 3, WHITE), c.rect(33.5, 19, 3, 10, WHITE))),
    "TP_ZoomIn_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), c.ring(21, 21, 9, 3, WHITE),
                                           c.line(28, 28, 36, 36, 4, WHITE), c.rect(16, 19.5, 10, 3, WHITE),
                                           c.rect(19.5, 16, 3, 10, WHITE))),
    "TP_ZoomOut_png": _d(48, 48, lambda c: (button_face(c, 48, 48, MID), c.ring(21, 21, 9, 3, WHITE),
                                            c.line(28, 28, 36, 36, 4, WHITE), c.rect(16, 19.5, 10, 3, WHITE))),
    # Symbols of the system view.
    "Speaker_Symbol_png": _symbol(lambda c: speaker(c, 3, 4, 24, DARK, waves=2)),
    "Logic_Symbol_png": _symbol(lambda c: (c.polygon([(6, 6), (16, 6), (16, 26), (6, 26)], DARK),
                                           c.ellipse(16, 16, 10, 10, DARK),
                                           c.line(0, 11, 6, 11, 2, DARK), c.line(0, 21, 6, 21, 2, DARK),
                                           c.line(26, 16, 32, 16, 2, DARK))),
    "Mic_Symbol_png": _symbol(lambda c: (c.round_rect(11, 2, 10, 17, 5, DARK), c.ring(16, 13, 9, 2, DARK, 0, 180),
                                         c.line(16, 22, 16, 28, 2, DARK), c.line(10, 29, 22, 29, 2, DARK))),
    "Network_Symbol_png": _symbol(lambda c: (c.round_rect(2, 10, 28, 12, 2, DARK),
                                             [c.rect(5 + 6 * n, 14, 4, 4, GREEN) for n in range(4)])),
    "Dante_Symbol_png": _symbol(lambda c: (c.round_rect(2, 2, 28, 28, 6, RED), c.centred_text(16, 16, "D", WHITE, 3))),
    "Amplifier_Symbol_png": _symbol(lambda c: (c.polygon([(6, 4), (28, 16), (6, 28)], DARK),
                                               c.line(0, 16, 6, 16, 2, DARK), c.line(28, 16, 32, 16, 2, DARK))),
    "Audio_Symbol_png": _symbol(lambda c: c.polyline([(2, 16), (6, 16), (9, 6), (13, 26), (17, 8), (21, 24),
                                                      (25, 12), (27, 16), (30, 16)], 2, DARK)),
}


def background(c):
    c.vertical_gradient(0xFF1C2833, 0xFF000000)


DRAWINGS["PalvetBackground_png"] = _d(800, 480, background, 1)
for name in MAKER_ICONS + FAMILY_ICONS + MODEL_ICONS:
    if name == "device_dante_png":
        DRAWINGS[name] = _d(52, 15, lambda c: (c.round_rect(0, 0, 52, 15, 3, RED),
                                               c.centred_text(26, 7.5, "DANTE", WHITE, 1.4)))
    else:
        DRAWINGS[name] = _d(64, 32, (lambda n: lambda c: draw_device(c, 64, 32, n))(name))


def render(name):
    from .raster import png_bytes
    width, height, fn, ss = DRAWINGS[name]
    canvas = Canvas(width, height, ss)
    fn(canvas)
    return png_bytes(width, height, canvas.pixels())
