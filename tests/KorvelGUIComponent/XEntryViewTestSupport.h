#pragma once

#include "KorvelJuceHeader.h"
#include "XControlViewTestSupport.h"
#include "KorvelDataModel/XDSPTestDefinitions.h"
#include "KorvelDataModel/XModuleValueTestSupport.h"
#include "KorvelDataModel/XRecordingValueProxy.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include <memory>
#include <vector>

/*  Views of the panel items, preset buttons and text entries on the test page. Their controls are
    bound to parameters of one module definition of the tests' own, so that they take every kind
    of value; online they hand each value to a proxy that records it, offline to a module that
    holds it. */
namespace XEntryViewTest
{
    constexpr KorvelObjectID C_entryModuleID = 6200777;
    const String C_entryModuleName ("ENTRYTEST");

    // Parameters by the mini control type of the panel items: 1 dial, 2 button, 3 both, 4 none,
    // 5 a second dial; 6 a text value.
    const char* const C_entryModuleDefinition =
        "<DEFINITION ID=\"6200777\" NAME=\"ENTRYTEST\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"LEVEL\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"1\" MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"MUTE\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" MINI_CONTROL_TYPE=\"MINI_CONTROL_BUTTON\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"SELECT\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"8\" D_STEP=\"1\" MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL_BUTTON\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"PLAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"TRIM\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"1\" MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"TEXT\" VT=\"3\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"65535\" D_STEP=\"1\"/>"
        "</DEFINITION>";

    constexpr long long C_device = 0x001C2B000077ll;

    // The address element of parameter `parameter` of the test module on a processor of the
    // family (0 Cabrelon, 1 Taldor) that is device `device` of the project.
    inline String xaddress (int parameter, int family = 1, int device = 7)
    {
        return "<DSP_CONTROL DSP_TYPE=\"" + String (family) + "\" MN=\"" + C_entryModuleName + "\" MID=\"3\" DEVICE_PERM_ID=\""
               + String (device) + "\" MT=\"2\" C=\"255\" A=\"0\" P=\"" + String (parameter) + "\"/>";
    }

    // A control of the row whose device state the test sets and whose first proxy it reads.
    template <typename Control>
    class XEntryModel : public XControlViewTest::XSwitchable<Control>
    {
    public:
        explicit XEntryModel (KorvelObjectID id) : XControlViewTest::XSwitchable<Control> (id) {}

        XControlBaseTest::XRecordingProxy* xfirstProxy() const
        {
            return this->proxyList.isEmpty() ? nullptr : dynamic_cast<XControlBaseTest::XRecordingProxy*> (this->proxyList[0]);
        }
    };

    class XEntryViewFixture : public XControlViewTest::XControlViewFixture
    {
    protected:
        void SetUp() override
        {
            XControlViewTest::XControlViewFixture::SetUp();
            XDSPTest::xinstallDSPDefinition (C_entryModuleDefinition);
            XControlBaseTest::xinstallRecordingProxyMaker (proxies, proxiesAsked, refusedProxy);
        }

        void TearDown() override
        {
            // Views and controls let their proxies go before the manager deletes them.
            views.clear();
            models.clear();
            offlineModule.reset();
            XDSPProxyManager::XclearInstance();
            XDSPProxyManager::XsetTestProxyMaker ({});
            XDSPTest::xremoveDSPDefinition (C_entryModuleID);
            XControlViewTest::XControlViewFixture::TearDown();
        }

        // A control of the row read from the attributes and children, placed at (10, 10) with
        // the size and kept for the test; its value goes nowhere until it is connected.
        template <typename Control>
        XEntryModel<Control>& xentry (KorvelObjectID id, const String& attributes, const String& children = {}, int w = 120, int h = 40)
        {
            auto control = std::make_unique<XEntryModel<Control>> (id);
            xload (*control, id, attributes, children);
            control->XsetComponentSizeAndPosition (10, 10, w, h);
            return xkeep (std::move (control));
        }

        // Online, with its device online, through recording proxies; returns the proxy of the
        // first address with nothing recorded yet (controls of one parameter share it).
        template <typename Control>
        XControlBaseTest::XRecordingProxy* xconnect (XEntryModel<Control>& control)
        {
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            control.xsetOnline (true);
            auto* proxy = control.xfirstProxy();
            if (proxy != nullptr)
                proxy->writes.clear();
            return proxy;
        }

        // Offline on a module of the test definition that holds the values.
        XCompilableComponent& xgoOffline (XControlBaseComponent& control)
        {
            if (offlineModule == nullptr)
            {
                offlineModule = std::make_unique<XModuleValueTest::XTestModule>();
                offlineModule->XreMapObjectID (C_entryModuleID);
                offlineModule->XobjectInitialize();
                EXPECT_TRUE (offlineModule->XsetAuxCountForTest (1));
            }
            control.XconnectOfflineDataValueMode (offlineModule.get());
            return *offlineModule;
        }

        std::vector<XControlBaseTest::XRecordingProxy*> proxies;
        int proxiesAsked = 0;
        int refusedProxy = 0;
        std::unique_ptr<XModuleValueTest::XTestModule> offlineModule;
    };
}
