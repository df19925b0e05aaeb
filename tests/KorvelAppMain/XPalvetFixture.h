#pragma once

// The root component as its tests meet it: the host's interfaces and the message boxes in the
// test's hands, a fresh data folder past the first-run about, the panel file written by the test,
// and every start-up event run by the test itself (the real timer is pushed an hour away).

#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/GuiTestSupport.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace korveltest::palvet
{
    // The host's interfaces as the test gives them.
    class XFixedInterfaces : public XNetworkInterfaceProvider
    {
    public:
        Array<IPAddress> ips;
        Array<MACAddress> macs;
        Array<IPAddress> XgetIPv4Addresses() override     { return ips; }
        Array<MACAddress> XgetMacAddresses() override     { return macs; }
    };

    // Answers every box and keeps its text; a test may act inside a box, as a nested loop would.
    class XRecordingBoxes : public XMessageBoxResponder
    {
    public:
        StringArray texts, withdrawn;
        std::function<void (const String&)> inside;
        int depth = 0, deepest = 0;

        void XmessageBoxWithdrawn (KorvelMessageBoxKind, const String& text) override    { withdrawn.add (text); }

        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override
        {
            texts.add (text);
            deepest = jmax (deepest, ++depth);
            if (inside)
                inside (text);
            --depth;
            return true;
        }
    };

    // A page of the panel file with its controls.
    inline String xpage (int order, const String& name, const String& attributes = {}, const String& children = {})
    {
        return "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" + String (order + 10) + "\" NAME=\"" + name
             + "\" DISPLAY_ORDER=\"" + String (order) + "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\"" + attributes
             + ">" + children + "</TALDOR_PANEL>";
    }

    inline String xpanel (const String& deviceAttributes, const String& pages)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"TaldorConsole\">"
               "</KORVEL_HEADER><TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Lobby\"" + deviceAttributes + ">"
             + pages + "</TALDOR_CONTROL_DEVICE></KORVEL>";
    }

    class XPalvetFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (ports.isHeld());
            savedSettings = XPalvet::C_settings;
            // The tests run every event themselves; the real timer never comes first.
            XPalvet::C_settings.startupDelayMs = 3600000;
            XPalvet::C_settings.addressRetryMs = 3600000;
            XPalvet::C_settings.servicesDelayMs = 3600000;
            XPalvet::C_settings.housekeepingDefaultMs = 3600000;
            XPalvet::C_settings.identifyBlinkMs = 3600000;
            XPalvet::C_settings.requestDelayMs = 3600000;
            XPalvet::C_settings.clearDataDelayMs = 3600000;
            XPalvet::C_settings.quitDelayMs = 3600000;
            XPalvet::C_settings.serviceStopWaitMs = 5000;
            XPalvet::C_settings.releaseProcessResources = false;
            XPalvet::XsetQuitRequestHandler ([this] { ++quits; });

            interfaces = std::make_shared<XFixedInterfaces>();
            interfaces->ips.add (IPAddress ("10.77.0.1"));
            interfaces->macs.add (MACAddress ("02-00-00-00-00-01"));
            XNetworkInterfaceProvider::XsetInstance (interfaces);
            XMessageBox::XsetResponder (&boxes);

            XSystemSetting::XsingletonInitialization();
            // The root turns the live browser on for the whole process, as the controller does.
            // A test process is no JUCE application: a browser made there forks the test process
            // itself as its child, which never ends cleanly, and its tear-down then waits for
            // ever. The flag goes back when the test ends, so that later views in the same
            // process show their placeholder.
            savedLiveBrowser = XSystemSetting::XgetInstance()->liveBrowserEnabled;
            dataFolder().deleteRecursively();
            // Past the first-run about, unless a test wants it.
            writeSettings ("EULA_VERSIOIN=\"1\"");
        }

        void TearDown() override
        {
            root.reset();
            XMessageBox::XsetResponder (nullptr);
            XNetworkInterfaceProvider::XclearInstance();
            XPalvet::XsetQuitRequestHandler ({});
            XPalvet::C_settings = savedSettings;
            XSystemSetting::XgetInstance()->liveBrowserEnabled = savedLiveBrowser;
        }

        static File dataFolder()
        {
            return XSystemSetting::XgetApplicationSupportFolder().getChildFile ("TaldorControl");
        }

        static void writeSettings (const String& attributes)
        {
            dataFolder().createDirectory();
            dataFolder().getChildFile ("Settings.xml")
                .replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"0\"></KORVEL_HEADER>"
                                  "<SYSTEM_SETTINGS " + attributes + "/></KORVEL>");
        }

        static void writePanel (const String& text)
        {
            dataFolder().getChildFile (XPalvet::C_panelFileName).replaceWithText (text);
        }

        void makeRoot()
        {
            root = std::make_unique<XPalvet>();
            root->setVisible (true);
        }

        // The root past start-up with the panel loaded, as event 2 leaves it (without services).
        void makeLoadedRoot (const String& panel)
        {
            makeRoot();
            root->timerCallback();   // event 1: the menu bar, definitions and own identity
            ASSERT_EQ (root->XgetTimerEvent(), 2);
            writePanel (panel);
            ASSERT_TRUE (root->XloadControlPanelFromConfig());
        }

        bool pageOnShow (int page) const
        {
            auto* display = root->XgetPageDisplay (page);
            return root->XgetCurrentPage() == page && display != nullptr && display->getParentComponent() == root.get()
                && display->isVisible();
        }

        int shownPages() const
        {
            int count = 0;
            for (int i = 0; i < root->XgetNumberOfPages(); ++i)
                count += root->XgetPageDisplay (i)->getParentComponent() == root.get() ? 1 : 0;
            return count;
        }

        // The user types into the password dialog and presses OK, or CANCEL.
        void answerPassword (const String& text, bool ok = true)
        {
            auto* screen = PalvetPasswordDialog::C_passwordScreen;
            ASSERT_NE (screen, nullptr);
            screen->XgetPasswordField().setText (text, false);
            (ok ? screen->XgetOkButton() : screen->XgetCancelButton()).triggerClick();
            GuiTestSupport::pumpMessages (30);
        }

        String passwordMessage() const
        {
            return PalvetPasswordDialog::C_passwordScreen->XgetMessageLabel().getText();
        }

        bool dialogIs (Component* expected, int dialogID) const
        {
            auto* base = dynamic_cast<XBaseDialog*> (root->XgetCurrentDialog());
            return root->XgetCurrentDialog() == expected && base != nullptr && base->XgetDialogID() == dialogID;
        }

        korveltest::FixedPortsLock ports;
        XPalvetSettings savedSettings;
        bool savedLiveBrowser = false;
        std::shared_ptr<XFixedInterfaces> interfaces;
        XRecordingBoxes boxes;
        std::unique_ptr<XPalvet> root;
        int quits = 0;
    };
}
