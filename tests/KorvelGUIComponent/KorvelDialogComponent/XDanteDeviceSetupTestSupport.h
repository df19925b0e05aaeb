#pragma once

#include "KorvelJuceHeader.h"
#include "XConsoleDialogTestSupport.h"
#include "XDeviceSetupScreenHost.h"
#include "KorvelDataModel/XDanteRoutingSupport.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "support/GuiTestSupport.h"

#include <memory>

/*  The Dante setup pages as a user meets them: on Dante units whose real Dante proxy is fed
    through its update operations (as a Dante monitoring component would), with a registry entry
    that records the Dante commands it is given and answers them as the test says, and a detail
    device mapped to that entry as the dialog builds one. Message boxes are answered and recorded
    by the fixture's responder. */
namespace XDanteSetupTest
{
    // Dante units report addresses with the first number in the least significant byte.
    inline unsigned int xdanteAddress (const String& dotted)
    {
        unsigned char bytes[4] {};
        XUtility::XconvertStringToIPAddress (dotted, bytes);
        return (unsigned int) bytes[0] | ((unsigned int) bytes[1] << 8) | ((unsigned int) bytes[2] << 16)
               | ((unsigned int) bytes[3] << 24);
    }

    struct XInterfaceSpec
    {
        String address, mask, gateway;
        bool dhcp = false;
        int txUtil = 0, txErrors = 0, rxUtil = 0, rxErrors = 0;
    };

    /*  One Dante unit: its proxy fed with an identity, versions and interfaces; its entry records
        the commands; `detail` is the live detail device mapped to it. */
    struct XDanteUnit
    {
        XDanteUnit (int64 id, const String& name, unsigned int capability, std::vector<XInterfaceSpec> interfaces)
            : unit (id, name, 2, 2)
        {
            auto& proxy = *unit.proxy;
            proxy.XdeviceIdentityUpdate (name, "Audinate", 1, "Brooklyn", 2, "1.2");
            proxy.XdeviceVersionUpdate ("DIO-2", "4.1.0", "3.2.1", capability);
            const int count = (int) interfaces.size();
            for (int i = 0; i < count; ++i)
            {
                const auto& port = interfaces[(size_t) i];
                const unsigned char mac[6] { 0x00, 0x1D, 0xC1, 0x10, 0x20, (unsigned char) (0x30 + i) };
                proxy.XdeviceInterfaceUpdate (count, i, mac, xdanteAddress (port.address));
                proxy.XdeviceInterfaceDetailUpdate (i, xdanteAddress (port.mask), xdanteAddress (port.gateway), 0, port.dhcp);
                proxy.XdeviceIfstatUpdate (i, ((uint64) (uint32) port.txUtil << 32) | (uint32) port.txErrors,
                                           ((uint64) (uint32) port.rxUtil << 32) | (uint32) port.rxErrors, 0);
            }
            if (count == 0)
                proxy.XdeviceInterfaceUpdate (0, 0, nullptr, 0);
            GuiTestSupport::pumpPosted();
            detail = xmakeDetail();
        }

        ~XDanteUnit()
        {
            detail.reset();
            GuiTestSupport::pumpPosted();
        }

        std::unique_ptr<XDanteConnectionDetailDevice> xmakeDetail() const
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, nullptr, unit.entry.get()));
            std::unique_ptr<XDanteConnectionDetailDevice> device (dynamic_cast<XDanteConnectionDetailDevice*> (made.get()));
            if (device != nullptr)
                made.release();
            return device;
        }

        korveltest::RecordingDanteEntry& xentry()    { return *unit.entry; }
        XDanteDeviceProxy& xproxy()                  { return *unit.proxy; }

        XDanteRouting::XUnit unit;
        std::unique_ptr<XDanteConnectionDetailDevice> detail;
    };

    inline String xlabel (int id)            { return XLabelText::XgetLabel (id); }
    inline String xmessage (XLiteralID id)   { return XLiteral::XgetString (id); }

    class XDanteSetupFixture : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_TRUE (tables.loaded);
        }

        // The message boxes shown since the last call, as "<kind> <text>".
        StringArray xboxes()
        {
            StringArray shown;
            for (int i = 0; i < responder.texts.size(); ++i)
                shown.add (String ((int) responder.kinds[(size_t) i]) + " " + responder.texts[i]);
            responder.texts.clear();
            responder.kinds.clear();
            return shown;
        }

        XDanteRouting::XEmbeddedTables tables;
    };
}
