#pragma once

#include "KorvelJuceHeader.h"
#include "XCardTestSupport.h"
#include "../support/RecordingDanteEntry.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XDanteConnectionDetailContainer.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include <memory>
#include <utility>

/*  Dante units for the routing model (no test framework: the benchmark uses them too): the
    program's embedded definition tables, units whose channel tables are the caller's own, each
    with the connection-detail device the routing container holds for it, and a recorder of the
    subscription text a channel point shows. */
namespace XDanteRouting
{
    constexpr KorvelObjectID C_detailDeviceID = 702000;

    // The embedded definition tables (device models and IO boards) while an instance lives.
    using XEmbeddedTables = XCardTest::XEmbeddedDefinitions;

    /*  One Dante unit on the network: its record (Dante name and channel counts), its Dante proxy
        and its registry entry, which hands out the unit's channel tables from `tables` (filled by
        the caller) and records the Dante commands it is given. */
    struct XUnit
    {
        XUnit (int64 id, const String& name, int inputs, int outputs)
            : record (korveltest::RecordingDanteEntry::record (id, name, inputs, outputs)),
              proxy (std::make_unique<XDanteDeviceProxy> (record.get())),
              entry (std::make_unique<korveltest::RecordingDanteEntry> (proxy.get()))
        {
            entry->tables = &tables;
        }

        // Receive channel `channel` subscribed as `connection` ("channel@device").
        void xsubscribe (int channel, const String& connection)    { tables.receiveConnections.channels[(size_t) channel] = connection; }
        void xnameTransmit (int channel, const String& name, const String& label = {})
        {
            tables.transmitNames.channels[(size_t) channel] = name;
            tables.transmitLabels.channels[(size_t) channel] = label;
        }

        // A connection-detail device for the unit, made by the factory inside `container`, with
        // one channel point per channel the unit reports; not yet added.
        std::unique_ptr<XDanteConnectionDetailDevice> xmakeDevice (XDanteConnectionDetailContainer& container) const
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_detailDeviceID, &container, entry.get()));
            std::unique_ptr<XDanteConnectionDetailDevice> device (dynamic_cast<XDanteConnectionDetailDevice*> (made.get()));
            if (device == nullptr)
                return nullptr;

            made.release();
            device->XsetNumOfDanteInputOutput (-1, entry->XgetDanteNumOfInput(), entry->XgetDanteNumOfOutput());
            return device;
        }

        // The same device added to the container, which owns it from then on.
        XDanteConnectionDetailDevice* xaddDevice (XDanteConnectionDetailContainer& container) const
        {
            auto device = xmakeDevice (container);
            if (device == nullptr)
                return nullptr;

            container.XaddChild (device.get());
            return device.release();
        }

        korveltest::DanteChannelTables tables;
        std::unique_ptr<XDanteDeviceID> record;
        std::unique_ptr<XDanteDeviceProxy> proxy;
        std::unique_ptr<korveltest::RecordingDanteEntry> entry;
    };

    // What a channel point tells its views about its subscription text, one entry a call.
    class XSubscriptionTextRecorder : public XIOListener
    {
    public:
        void XIONewOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override {}
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override {}
        void XIOOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override {}
        void XIOClearDanteConnectionName() override                    { calls.add ("clear"); }
        void XIOAddDanteConnectionName (const String& text) override   { calls.add ("add " + text); }

        StringArray take()    { return std::exchange (calls, {}); }

        StringArray calls;
    };
}
