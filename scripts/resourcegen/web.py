"""The pictures of the site master's web control pages: the dial buttons and knob, the slider
thumbs, the meter segment masks, the toggle switch and the stand-in of an image without a picture.

The page style sheets show them at these sizes (styles/X*.css); the meter masks are tiles that
the style sheets repeat along the meter."""

from .icons import SHADE, WHITE, arrow
from .raster import Canvas, png_bytes

FACE, RIM, MARK, GRIP = 0xFF37474F, 0xFF90A4AE, 0xFFFFB300, 0xFFCFD8DC
ON, OFF, GAP = 0xFF43A047, 0xFF546E7A, 0xFF000000


def key(c, label):
    """A square key of the up/down dials with a label of digits and X."""
    c.round_rect(1, 1, 26, 26, 5, FACE)
    c.frame(1, 1, 26, 26, 1.5, RIM, 5)
    c.centred_text(14, 14, label, WHITE, 1.6 if len(label) < 3 else 1.2)


def step_key(c, direction):
    c.round_rect(1, 1, 26, 26, 5, FACE)
    c.frame(1, 1, 26, 26, 1.5, RIM, 5)
    arrow(c, 14, 14, 14, direction, WHITE)


def knob(c):
    """The round dial's knob, mark at twelve o'clock: the page turns the whole picture."""
    c.circle(32, 32, 30, SHADE)
    c.circle(32, 32, 28, FACE)
    c.ring(32, 32, 28, 2, RIM)
    c.line(32, 8, 32, 22, 4, MARK)


def thumb(c, w, h, across):
    """A slider thumb with grip lines across its travel."""
    c.round_rect(0, 0, w, h, 3, RIM)
    c.round_rect(1.5, 1.5, w - 3, h - 3, 2, FACE)
    for i in (-1, 0, 1):
        if across == "horizontal":
            c.line(4, h / 2.0 + i * 4, w - 4, h / 2.0 + i * 4, 1, GRIP)
        else:
            c.line(w / 2.0 + i * 4, 4, w / 2.0 + i * 4, h - 4, 1, GRIP)


def toggle(c, on):
    c.round_rect(0, 4, 48, 16, 8, ON if on else OFF)
    c.circle(36 if on else 12, 12, 10, WHITE)
    c.ring(36 if on else 12, 12, 10, 1, SHADE)


def picture_stand_in(c):
    c.rect(0, 0, 32, 32, 0xFF455A64)
    c.frame(0, 0, 32, 32, 2, RIM)
    c.line(4, 4, 28, 28, 2, RIM)
    c.line(28, 4, 4, 28, 2, RIM)


# File name -> (width, height, drawing, supersampling)
WEB_IMAGES = {
    "Dial10X.png": (28, 28, lambda c: key(c, "10X"), 4),
    "Dial1X.png": (28, 28, lambda c: key(c, "1X"), 4),
    "Dial5X.png": (28, 28, lambda c: key(c, "5X"), 4),
    "DialDown.png": (28, 28, lambda c: step_key(c, "down"), 4),
    "DialUp.png": (28, 28, lambda c: step_key(c, "up"), 4),
    # One segment of the meter and the gap after it: the mask is black where the gaps are.
    "HMeterMask.png": (6, 8, lambda c: c.rect(4, 0, 2, 8, GAP), 1),
    "HorizontalThumb.png": (16, 28, lambda c: thumb(c, 16, 28, "vertical"), 4),
    "Image.png": (32, 32, picture_stand_in, 4),
    "RotateThumb.png": (64, 64, knob, 4),
    "ToggleButtonOff.png": (48, 24, lambda c: toggle(c, False), 4),
    "ToggleButtonOn.png": (48, 24, lambda c: toggle(c, True), 4),
    "VerticalThumb.png": (28, 16, lambda c: thumb(c, 28, 16, "horizontal"), 4),
    "VMeterMask.png": (8, 6, lambda c: c.rect(0, 4, 8, 2, GAP), 1),
}


def render_web_image(name):
    width, height, draw, ss = WEB_IMAGES[name]
    canvas = Canvas(width, height, ss)
    draw(canvas)
    return png_bytes(width, height, canvas.pixels())
