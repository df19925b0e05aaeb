#pragma once

#include "KorvelJuceHeader.h"
#include "XConsoleDialogTestSupport.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "support/FakeTaldorPeers.h"
#include "support/TestWaits.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/*  The device setup dialogs as their openers show them, on registry entries of real Taldor
    processor proxies that talk to a fake Taldor device over real sockets: what a screen asks the
    device for is read back from the frames the fake received. Message boxes (string inputs
    included) and file choosers are answered by scripted responders. */
namespace XDeviceSetupTest
{
    // A Taldor processor proxy whose file reports the test sets: the real proxy learns them only
    // from a going-online check in the designer's mode.
    class XReportingTaldorDSPProxy : public XTaldorDSPDeviceProxy
    {
    public:
        using XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy;

        void XsetReportedFiles (bool logFile, bool diagnosticResult, bool projectBackup)
        {
            hasLogFile = logFile;
            hasDiagnosticResult = diagnosticResult;
            hasProjectBackupFile = projectBackup;
        }
    };

    // What a device of a test reports.
    struct XDeviceTraits
    {
        String name = "Rack 1";
        String model = "TEST-DSP";
        String serial = "SN-0042";
        String password;                // the password the device has ("" none)
        String enteredPassword;         // the password logged in with
        bool online = true;
        bool logFile = true, diagnosticResult = true, projectBackup = true;
        bool supportsPassword = true, supportsReset = true;
    };

    // Answers every box with `answer`, and each string input with the next scripted text (Cancel
    // when none is left); keeps every text it was shown. `onBox` runs while the box is up, before
    // the answer: what the box's nested loop could have done then.
    class XScriptedBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            kinds.push_back (kind);
            texts.add (text);
            if (onBox)
                onBox (kind, text);
            return answer;
        }

        bool XrespondToStringInput (const String& title, const String& message, String& value, bool password) override
        {
            kinds.push_back (KorvelMessageBoxStringInput);
            texts.add (title + ": " + message);
            masked.push_back (password);
            if (onBox)
                onBox (KorvelMessageBoxStringInput, texts[texts.size() - 1]);
            if (inputs.empty())
                return false;
            value = inputs.front();
            inputs.pop_front();
            return true;
        }

        bool answer = true;
        std::deque<String> inputs;
        std::vector<KorvelMessageBoxKind> kinds;
        std::vector<bool> masked;
        StringArray texts;
        std::function<void (KorvelMessageBoxKind, const String&)> onBox;
    };

    class XDeviceSetupFixture : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            XMessageBox::XsetResponder (&boxes);
            fake = std::make_unique<korveltest::FakeTaldorDevice> (korveltest::localTaldorDeviceSettings());
            ASSERT_TRUE (fake->isListening());
            running = std::make_unique<korveltest::taldordevice::RunningService> (control, korveltest::taldordevice::ServiceOptions { false, false });
            ASSERT_TRUE (running->started);
        }

        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            XMessageBox::XsetResponder (nullptr);
            xclearDialogs();
            // The fixture's own shut-down, as the program's: the service and the proxies' workers
            // are waited for here, once nothing is shown.
            const XMessageThreadCheck::XAllowedWait shutDown ("the device setup fixture's shut-down");
            // The registry deletes its entries before the proxies they are bound to; a proxy goes
            // only once no worker runs a command of it.
            XPhysicalDeviceManager::XclearInstance();
            for (auto& proxy : proxies)
                EXPECT_TRUE (korveltest::waitUntil ([&proxy] { return ! proxy->XisPinned(); }, korveltest::C_faultWaitMs));
            proxies.clear();
            running.reset();
            fake.reset();
        }

        // Deletes the dialogs the test made.
        virtual void xclearDialogs() {}

        // A registry entry of a Taldor processor reached at the fake device.
        XTaldorDSPPhysicalDevice& xaddDevice (const XDeviceTraits& traits = {})
        {
            XTaldorDeviceID record;
            unsigned char mac[6] = { 0x00, 0x1C, 0x2B, 0x3A, 0x49, (unsigned char) (0x10 + proxies.size()) };
            unsigned char ip[4] = { 127, 0, 0, 1 };
            record.XsetDeviceMac (mac);
            record.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record.XsetDeviceIP (ip);
            record.XsetDeviceName (traits.name);
            record.XsetDeviceModelName (traits.model);
            record.XsetDeviceSerialNumber (traits.serial);
            record.XsetDeviceVersion ("4.2.0");
            record.XsetDeviceMainBoardVersion ("6.1");
            record.XsetDevicePassword (traits.password);
            record.XsetDeviceLocalPassword (traits.enteredPassword);
            record.XsetControlPort ((unsigned int) fake->controlPort());
            record.XsetUpdatePort ((unsigned int) fake->updatePort());

            auto proxy = std::make_unique<XReportingTaldorDSPProxy> (&record);
            proxy->XobjectInitialize();
            definitions.push_back (xdefinition (traits));
            proxy->XsetDeviceDefinitionCache (definitions.back().get());
            proxy->XsetReportedFiles (traits.logFile, traits.diagnosticResult, traits.projectBackup);
            proxy->XsetProxyOnlineStatus (traits.online);

            const auto registry = XPhysicalDeviceManager::XgetInstance();
            registry->XproxyAddedHandler (proxy.get());
            auto* entry = dynamic_cast<XTaldorDSPPhysicalDevice*> (registry->XgetDevice ((int64) record.XgetDeviceID()));
            EXPECT_NE (entry, nullptr) << "the registry made no processor entry";
            proxies.push_back (std::move (proxy));
            return *entry;
        }

        XReportingTaldorDSPProxy& xproxyOf (XPhysicalDevice& entry)
        {
            return *dynamic_cast<XReportingTaldorDSPProxy*> (entry.XgetDeviceProxy());
        }

        // The registry lets go of the device as when its proxy is removed: the entry is deleted.
        void xremoveDevice (XPhysicalDevice& entry)
        {
            XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (entry.XgetDeviceProxy());
            GuiTestSupport::pumpPosted();
        }

        // The "SetStr" writes the fake received, as "<target>=<value>", in order.
        std::vector<std::string> xsetStrings() const
        {
            std::vector<std::string> found;
            for (const auto& frame : fake->frames())
                if (! frame.datagram && frame.command == "SetStr")
                    for (const auto& segment : korveltest::TaldorWire::segmentsOf (frame.bytes, korveltest::TaldorWire::Kind::string))
                        found.push_back (segment.target + "=" + segment.value);
            return found;
        }

        // Waits (bounded) until the fake has received `count` "SetStr" writes.
        bool xwaitForSetStrings (size_t count) const
        {
            return korveltest::waitUntil ([this, count] { return xsetStrings().size() >= count; }, korveltest::C_faultWaitMs);
        }

        static XTaldorDeviceDefinition::Ptr xdefinition (const XDeviceTraits& traits)
        {
            XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
            const String flags = String (traits.supportsPassword ? " SET_PASS=\"TRUE\"" : "") + (traits.supportsReset ? " REMOTE_RST=\"TRUE\"" : "");
            made->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"707100\" NAME=\"" + traits.model + "\" DESC=\"Test processor\" BOOT_ID=\"0x7001\""
                                                     + flags + "/>").get());
            return made;
        }

        XScriptedBoxes boxes;
        korveltest::taldordevice::RecordingControlListener control;
        std::unique_ptr<korveltest::FakeTaldorDevice> fake;
        std::unique_ptr<korveltest::taldordevice::RunningService> running;
        std::vector<XTaldorDeviceDefinition::Ptr> definitions;
        std::vector<std::unique_ptr<XReportingTaldorDSPProxy>> proxies;
    };
}
