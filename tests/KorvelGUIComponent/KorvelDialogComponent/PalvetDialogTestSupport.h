#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogButtonListener.h"
#include "support/GuiTestSupport.h"
#include <utility>
#include <vector>

// What the tests of the controller's full-screen dialogs share.
namespace PalvetDialogTest
{
    // Records every (dialog ID, result) a dialog reports.
    class XResults : public XDialogButtonListener
    {
    public:
        void XdialogButtonPressedHandler (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> calls;
    };

    // Writes the image as a PNG file of that name into the test output folder.
    inline void xsaveScreenshot (const Image& image, const String& name)
    {
        const auto file = GuiTestSupport::outputFolder().getChildFile (name);
        file.deleteFile();
        PNGImageFormat png;
        if (auto stream = file.createOutputStream())
            png.writeImageToStream (image, *stream);
    }

    // How many pixels of the area have exactly the colour.
    inline int xcountPixels (const Image& image, Rectangle<int> area, uint32 colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += GuiTestSupport::pixelAt (image, x, y) == colour ? 1 : 0;
        return count;
    }
}
