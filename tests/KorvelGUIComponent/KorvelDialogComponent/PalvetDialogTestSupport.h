#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

/*  The controller's full-screen dialogs as the root component shows them: a child filling a
    black window of the touch screen's size on the display, answering through its dialog-button
    listeners. */
namespace PalvetDialogTest
{
    // The touch looks the settings hold at start-up, made for a test when the settings have none
    // and taken away again afterwards (after the dialogs that use them are gone).
    class ScopedTouchLooks
    {
    public:
        ScopedTouchLooks()
        {
            auto* settings = XSystemSetting::XgetInstance();
            if (settings->panelLookAndFeel == nullptr)
            {
                made = true;
                settings->panelLookAndFeel = std::make_unique<PalvetLookAndFeel>();
                settings->smallLabelLookAndFeel = std::make_unique<PalvetSmallLabelLookAndFeel>();
                settings->mediumLabelLookAndFeel = std::make_unique<PalvetMediumLabelLookAndFeel>();
                settings->largeLabelLookAndFeel = std::make_unique<PalvetLargeLabelLookAndFeel>();
            }
        }

        ~ScopedTouchLooks()
        {
            if (! made)
                return;
            auto* settings = XSystemSetting::XgetInstance();
            settings->panelLookAndFeel.reset();
            settings->smallLabelLookAndFeel.reset();
            settings->mediumLabelLookAndFeel.reset();
            settings->largeLabelLookAndFeel.reset();
        }

    private:
        bool made = false;
    };

    class RecordingButtonListener : public XDialogButtonListener
    {
    public:
        void XdialogButtonPressedHandler (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }

        std::vector<std::pair<int, int>> calls;
    };

    // The root's stand-in: a black window on the display, the dialog filling it.
    class HostWindow : public Component
    {
    public:
        void paint (Graphics& g) override    { g.fillAll (Colours::black); }
        void resized() override
        {
            for (auto* child : getChildren())
                child->setBounds (getLocalBounds());
        }
    };

    class DialogFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            looks = std::make_unique<ScopedTouchLooks>();
        }

        void TearDown() override
        {
            if (host != nullptr)
            {
                host->removeAllChildren();
                host.reset();
            }
            GuiTestSupport::pumpMessages (10);
            clearDialogs();
            looks.reset();
        }

        // Deletes the singletons the test made; each test clears its own.
        virtual void clearDialogs() = 0;

        // Shows the dialog filling a window of the size on the display.
        void show (Component& dialog, int width, int height)
        {
            host = std::make_unique<HostWindow>();
            host->setBounds (10, 10, width, height);
            host->addAndMakeVisible (dialog);
            dialog.setBounds (host->getLocalBounds());
            host->addToDesktop (ComponentPeer::windowIsTemporary);
            host->setVisible (true);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return host->isShowing(); }));
            GuiTestSupport::pumpMessages (50);
        }

        std::unique_ptr<ScopedTouchLooks> looks;
        std::unique_ptr<HostWindow> host;
        RecordingButtonListener listener;
    };

    // How many pixels of the area of the image have exactly this colour.
    inline int countPixels (const Image& image, Rectangle<int> area, uint32 colour)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getARGB() == colour)
                    ++count;
        return count;
    }

    // A component's bounds relative to an ancestor.
    inline Rectangle<int> boundsIn (Component& ancestor, Component& child)
    {
        return ancestor.getLocalArea (&child, child.getLocalBounds());
    }

    // Records every (dialog ID, result) a dialog reports.
    class XResults : public XDialogButtonListener
    {
    public:
        void XdialogButtonPressedHandler (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> calls;
    };

    // Records every (dialog ID, result) that the modal windows report, as an opener hears them.
    class XModalResults : public XModalDialogResultListener
    {
    public:
        void XmodalDialogResultCallback (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }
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
}

