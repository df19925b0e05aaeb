/*
 * Supplies the controller's screens with their pictures, their listener calls and the spacing of
 * their rows. The two height calculations share one scheme: derive a unit gap from the height left
 * over, use wide spacing from 15 up, spacing in proportion from 7 up, and fixed tight spacing
 * below that. They leave their result in the three layout fields, which the next calculation
 * overwrites.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"
#include "BinaryData.h"

PalvetBaseScreen::PalvetBaseScreen()
    : logoImage (XgetEmbeddedImage ("KorvelLogo_png")),
      backgroundImage (XgetEmbeddedImage ("PalvetBackground_png")),
      alertImage (XgetEmbeddedImage ("Alert_png")),
      refreshImage (XgetEmbeddedImage ("Refresh_png")),
      helpImage (XgetEmbeddedImage ("PalvetHelp_png"))
{
}

PalvetBaseScreen::~PalvetBaseScreen() = default;

Image PalvetBaseScreen::XgetEmbeddedImage (const char* resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    // The cache hands out one shared image for the same embedded data, so several screens do not
    // each decode it.
    return ImageCache::getFromMemory (data, size);
}

void PalvetBaseScreen::XaddScreenListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        screenListeners.add (listener);
}

void PalvetBaseScreen::XremoveScreenListener (XDialogScreenListener* listener)
{
    screenListeners.remove (listener);
}

void PalvetBaseScreen::xsendScreenAction (KorvelDialogScreenAction action)
{
    screenListeners.call ([action] (XDialogScreenListener& listener) { listener.XdialogScreenActionHandler (action); });
}

void PalvetBaseScreen::xrepositionScreenElement (int, int, int&)
{
}

int PalvetBaseScreen::xdetermineScreenHeight (int rows, int height)
{
    const int n = jmax (1, rows);
    // Three rows in 480 give (480 - 20 - 195) / 11 = 24, so the wide spacing applies: 300 pixels
    // used and a top margin of 90. Five rows give 7 and a top margin of 32. Six give 3, so the
    // tight spacing returns 527, more than the height.
    const int f = (height - 20 - 65 * n) / (4 * n - 1);

    if (f >= 15)
    {
        captionGap = 15;
        rowGap = 30;
        const int used = n * 80 + (n - 1) * 30;
        topMargin = (height - used) / 2;
        return height;
    }
    if (f >= 7)
    {
        captionGap = f;
        rowGap = 2 * f;
        const int used = n * (f + 65) + (n - 1) * 2 * f;
        topMargin = (height - used) / 2;
        return height;
    }
    // The rows do not fit: the tightest spacing, and the screen grows past the height given.
    captionGap = 7;
    rowGap = 15;
    topMargin = 10;
    return n * 72 + (n - 1) * 15 + 20;
}

int PalvetBaseScreen::xlayoutScreenHeight (int height, int reserve, int shortRows, int tallRows, int extra, int& bottom)
{
    int a = jmax (0, shortRows);
    const int b = jmax (0, tallRows);
    if (a + b == 0)
        a = 1;
    const int n = a + b;
    // Each row counts its own row gap here, so a row takes three units and a fourth goes to the
    // margins. Two short rows and a tall one in 480 with 60 reserved give 190 / 12 = 15; they use
    // 345, the top margin is 29, `bottom` is 104 and the result is 375.
    const int f = (height - 20 - reserve - extra - (40 * a + 55 * b + 25 * n)) / (4 * n);

    if (f >= 7)
    {
        int used = 0;
        if (f >= 15)
        {
            captionGap = 15;
            rowGap = 30;
            used = a * (30 + 40 + 25 + 15) + b * (30 + 55 + 25 + 15) + extra;
        }
        else
        {
            captionGap = f;
            rowGap = 2 * f;
            used = a * (2 * f + 65 + f) + b * (2 * f + 80 + f) + extra * f / 7;
        }
        // The free height is shared 0.8 above and 1.2 below, so the rows sit a little high.
        const int half = (height - used - reserve) / 2;
        topMargin = (int) (half * 0.8);
        bottom = (int) (reserve + half * 1.2);
        return (int) ((height - reserve) - half * 1.2);
    }

    captionGap = 7;
    rowGap = 15;
    topMargin = 10;
    bottom = reserve + 10;
    return a * 87 + b * 102 + 20;
}
