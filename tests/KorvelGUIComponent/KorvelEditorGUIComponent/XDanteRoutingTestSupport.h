#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XDanteRoutingSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteDetailConnectionEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteOverviewEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteStripEditors.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteDetailGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteIOLabelGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteOverviewGUIComponent.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailLink.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include "KorvelID/XLogCapture.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

/*  The four Dante routing editors in one window on the Xvfb display, over one connection-detail
    container whose devices stand for Dante units with recording registry entries (their answer to
    a command is switchable). The editors are made on demand, each at its own place in the window,
    so a test only meets the editors it asks for. */
namespace XDanteRoutingTest
{
    constexpr int C_windowX = 40, C_windowY = 40, C_windowWidth = 1200, C_windowHeight = 760;

    // Records every message box and answers it with OK.
    class XBoxRecorder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override
        {
            texts.add (text);
            return true;
        }
        StringArray texts;
    };

    // An opaque black host, so that translucent routing colours have a known ground.
    class XHostWindow : public Component
    {
    public:
        void paint (Graphics& g) override    { g.fillAll (Colours::black); }
    };

    inline Colour xoverBlack (Colour colour)    { return Colours::black.overlaidWith (colour); }

    // Whether two colours differ by at most `tolerance` in each of red, green and blue.
    inline bool xnear (uint32 actual, Colour expected, int tolerance = 3)
    {
        const Colour a (actual);
        return std::abs (a.getRed() - expected.getRed()) <= tolerance && std::abs (a.getGreen() - expected.getGreen()) <= tolerance
               && std::abs (a.getBlue() - expected.getBlue()) <= tolerance;
    }

    class XRoutingFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            ASSERT_TRUE (tables.loaded);
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&boxes);
            window.setOpaque (true);
            window.setBounds (C_windowX, C_windowY, C_windowWidth, C_windowHeight);
            window.addToDesktop (0);
            window.setVisible (true);
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            overview.reset();
            receivers.reset();
            transmitters.reset();
            matrix.reset();
            container.reset();
            units.clear();
            window.removeFromDesktop();
            XObjectPropertyPanel::XclearInstance();
            XComponentSelectionPanel::XclearInstance();
            XMessageBox::XsetResponder (nullptr);
            GuiTestSupport::pumpMessages (10);
        }

        // A unit with Dante name `name` and its device, added to the container.
        XDanteRouting::XUnit& xunit (const String& name, int inputs, int outputs)
        {
            units.push_back (std::make_unique<XDanteRouting::XUnit> (0x001DC1000000ll + (int64) units.size() + 1, name, inputs, outputs));
            auto& unit = *units.back();
            for (int i = 0; i < jmin (outputs, 128); ++i)
            {
                unit.xnameTransmit (i, name + "-t" + String (i + 1));
                unit.proxy->XdeviceDanteTransmitChannelNameChanged (i, name + "-t" + String (i + 1), {});
            }
            return unit;
        }

        // Receive channel `channel` of the unit subscribed as `connection`, in its tables and as
        // its proxy reports it (the channel getters ask the proxy, the strips read the tables).
        static void xsubscribe (XDanteRouting::XUnit& unit, int channel, const String& connection)
        {
            unit.xsubscribe (channel, connection);
            unit.proxy->XdeviceDanteReceiveChannelConnectionChanged (channel, connection);
        }

        static void xrate (XDanteRouting::XUnit& unit, unsigned long long rate)
        {
            unit.proxy->XdeviceSamplingRateUpdate (rate, {});
        }

        XDanteConnectionDetailDevice* xadd (XDanteRouting::XUnit& unit)
        {
            auto* device = unit.xaddDevice (*container);
            GuiTestSupport::pumpMessages (10);
            return device;
        }

        // A device for a unit entry of the test's own (not one of the fixture's units), with
        // `channels` channels each way, added to the container; null when none was made. The
        // caller removes it from the container before the entry goes.
        XDanteConnectionDetailDevice* xaddDeviceFor (XPhysicalDevice& entry, int channels)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, container.get(), &entry));
            auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (made.get());
            if (device == nullptr)
                return nullptr;
            device->XsetNumOfDanteInputOutput (-1, channels, channels);
            container->XaddChild (made.release());
            GuiTestSupport::pumpMessages (10);
            return device;
        }

        template <typename Editor>
        Editor& xeditor (std::unique_ptr<Editor>& editor, int x, int y)
        {
            if (editor == nullptr)
            {
                editor = std::make_unique<Editor> (container.get());
                editor->setTopLeftPosition (x, y);
                window.addAndMakeVisible (editor.get());
            }
            return *editor;
        }

        XDanteDetailConnectionEditor& xmatrix()        { return xeditor (matrix, 0, 0); }
        XDanteHorTransmitterEditor& xtransmitters()    { return xeditor (transmitters, 0, 0); }
        XDanteVerReceiverEditor& xreceivers()          { return xeditor (receivers, 0, 0); }
        XDanteOverviewEditor& xoverview()              { return xeditor (overview, 0, 0); }

        // The editor's view of a device, of the given class.
        template <typename View>
        static View* xviewOf (XSelectableDisplay& editor, XDanteConnectionDetailDevice* device)
        {
            for (auto* object : editor.XgetAllChildrenArray())
                if (auto* view = dynamic_cast<View*> (object))
                    if (view->XgetDataModel() == static_cast<XComponent*> (device))
                        return view;
            return nullptr;
        }

        template <typename View>
        static XGUISystemDanteConnectionDetailIO* xpoint (View* view, bool output, int channel)
        {
            if (view == nullptr)
                return nullptr;
            return dynamic_cast<XGUISystemDanteConnectionDetailIO*> (output ? view->XgetOutputGUIPointObject (channel)
                                                                            : view->XgetInputGUIPointObject (channel));
        }

        // The matrix crossing of `receiver`'s receive row and `transmitter`'s transmit column, in
        // editor coordinates (its top-left pixel).
        static Point<int> xcrossing (XDVDanteDetailGUIComponent& receiver, int row, XDVDanteDetailGUIComponent& transmitter, int column)
        {
            return { transmitter.XgetIOStartX() + 13 * column, receiver.XgetIOStartY() + 13 * row };
        }

        Image xsnapshotWindow()    { return GuiTestSupport::snapshot (window); }

        XDanteRouting::XEmbeddedTables tables;
        XBoxRecorder boxes;
        XHostWindow window;
        std::vector<std::unique_ptr<XDanteRouting::XUnit>> units;
        // Made after the units: its devices leave the units' entries before the entries go.
        std::unique_ptr<XDanteConnectionDetailContainer> container = std::make_unique<XDanteConnectionDetailContainer>();
        std::unique_ptr<XDanteDetailConnectionEditor> matrix;
        std::unique_ptr<XDanteHorTransmitterEditor> transmitters;
        std::unique_ptr<XDanteVerReceiverEditor> receivers;
        std::unique_ptr<XDanteOverviewEditor> overview;
    };
}
