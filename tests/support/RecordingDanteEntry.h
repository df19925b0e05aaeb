#pragma once

// A Dante unit's registry entry that records its Dante commands instead of handing them to its
// proxy, for the tests of the device models that push a Dante configuration or send commands
// to their unit. The queries are the real entry's (answered by its bound Dante proxy) unless a
// test gives the entry channel counts or channel tables of its own. The same recording fits an
// entry of another class (a unit without a Dante side: RecordingEntry<XPhysicalDevice>).

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace korveltest
{
    // The channel tables an entry can hand out in place of its proxy's. `beyond` lies right
    // after each table in memory and holds texts that no caller may ever see: a reader that
    // indexes past a table's 128 entries meets them.
    struct DanteChannelTables
    {
        static constexpr int C_guardEntries = 32;
        static inline const String C_guardText = "past the table";

        struct Guarded
        {
            XPhysicalDevice::XTextChannels channels;
            std::array<String, C_guardEntries> beyond;
            Guarded()    { beyond.fill (C_guardText); }
        };

        Guarded transmitNames, transmitLabels, receiveNames, receiveConnections;
    };

    template <typename Entry>
    class RecordingEntry : public Entry
    {
    public:
        using XTextChannels = XPhysicalDevice::XTextChannels;

        // `proxy`: the entry's bound proxy (null for none); not owned.
        explicit RecordingEntry (XDeviceProxy* proxy) : Entry (proxy) {}

        // Every Dante command in call order, one line each: the operation's name and its
        // arguments (texts in single quotes, flags as true/false).
        std::vector<String> calls;

        // When set, the entry reports these counts and tables instead of its proxy's.
        std::optional<int> inputs, outputs;
        const DanteChannelTables* tables = nullptr;

        std::vector<String> take()    { return std::exchange (calls, {}); }

        //==============================================================================
        int XgetDanteNumOfInput() const override     { return inputs ? *inputs : Entry::XgetDanteNumOfInput(); }
        int XgetDanteNumOfOutput() const override    { return outputs ? *outputs : Entry::XgetDanteNumOfOutput(); }

        const XTextChannels* XgetDanteTransmitChannelNames() const override
        {
            return tables != nullptr ? &tables->transmitNames.channels : Entry::XgetDanteTransmitChannelNames();
        }
        const XTextChannels* XgetDanteTransmitChannelLabels() const override
        {
            return tables != nullptr ? &tables->transmitLabels.channels : Entry::XgetDanteTransmitChannelLabels();
        }
        const XTextChannels* XgetDanteReceiveChannelNames() const override
        {
            return tables != nullptr ? &tables->receiveNames.channels : Entry::XgetDanteReceiveChannelNames();
        }
        const XTextChannels* XgetDanteReceiveConnectionNames() const override
        {
            return tables != nullptr ? &tables->receiveConnections.channels : Entry::XgetDanteReceiveConnectionNames();
        }

        //==============================================================================
        void XenableDanteIfstatPeriodicQuery (bool on) override            { note ("XenableDanteIfstatPeriodicQuery", on); }
        bool XcleanupAndDisconnectDevice() override                         { return note ("XcleanupAndDisconnectDevice"); }
        bool XsendDeviceSoftReset() override                                { return note ("XsendDeviceSoftReset"); }
        bool XsendDeviceIdentify() override                                 { return note ("XsendDeviceIdentify"); }
        bool XsendDeviceIfstatQuery() override                              { return note ("XsendDeviceIfstatQuery"); }
        bool XsendDeviceIfstatClearError() override                         { return note ("XsendDeviceIfstatClearError"); }
        bool XconfigDeviceClockingPerferredMaster (bool on) override        { return note ("XconfigDeviceClockingPerferredMaster", on); }
        bool XconfigDeviceClockingSlaveOnly (bool on) override              { return note ("XconfigDeviceClockingSlaveOnly", on); }
        bool XconfigDeviceSamplingRate (unsigned long long rate) override   { return note ("XconfigDeviceSamplingRate", rate); }
        bool XconfigDeviceEncodingFormat (unsigned long long encoding) override { return note ("XconfigDeviceEncodingFormat", encoding); }
        bool XconfigDeviceInterfaceDynamic (int interface) override         { return note ("XconfigDeviceInterfaceDynamic", interface); }
        bool XconfigDeviceInterfaceStatic (int interface, int address, int mask, int gateway, int dns) override
        {
            return note ("XconfigDeviceInterfaceStatic", interface, address, mask, gateway, dns);
        }
        bool XconfigDeviceUnicastPerformance (unsigned long long latency, unsigned long long framesPerPacket) override
        {
            return note ("XconfigDeviceUnicastPerformance", latency, framesPerPacket);
        }
        bool XconfigConnectDeviceReceiveChannel (unsigned int channel, const String& transmitterChannel,
                                                 const String& transmitterDevice) override
        {
            return note ("XconfigConnectDeviceReceiveChannel", channel, transmitterChannel, transmitterDevice);
        }
        bool XconfigClearDeviceReceiveChannel (unsigned int channel) override   { return note ("XconfigClearDeviceReceiveChannel", channel); }
        bool XconfigSetDeviceReceiveChannelName (unsigned int channel, const String& name) override
        {
            return note ("XconfigSetDeviceReceiveChannelName", channel, name);
        }
        bool XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const String& label) override
        {
            return note ("XconfigSetDeviceTransmitChannelLabel", channel, label);
        }
        bool XconfigSetDeviceReceiveChannelMute (unsigned int channel, bool muted) override
        {
            return note ("XconfigSetDeviceReceiveChannelMute", channel, muted);
        }
        bool XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool muted) override
        {
            return note ("XconfigSetDeviceTransmitChannelMute", channel, muted);
        }
        bool XconfigSetDeviceTransmitChannelEnable (unsigned int channel, bool enabled) override
        {
            return note ("XconfigSetDeviceTransmitChannelEnable", channel, enabled);
        }
        bool XconfigSetDeviceName (const String& name) override            { return note ("XconfigSetDeviceName", name); }

        //==============================================================================
        // A Dante unit's record with the channel counts and its name; a proxy made from it
        // answers the entry's queries.
        static std::unique_ptr<XDanteDeviceID> record (int64 deviceID, const String& name, int inputs, int outputs)
        {
            auto unit = std::make_unique<XDanteDeviceID>();
            unit->XsetDeviceID (deviceID);
            unit->XsetDeviceName (name);
            unit->XsetDanteNumOfInterface (1);
            unit->XsetDanteNumOfInput (inputs);
            unit->XsetDanteNumOfOutput (outputs);
            return unit;
        }

    private:
        static String text (bool value)                 { return value ? "true" : "false"; }
        static String text (const String& value)        { return "'" + value + "'"; }
        static String text (unsigned long long value)   { return String ((uint64) value); }
        static String text (unsigned int value)         { return String (value); }
        static String text (int value)                  { return String (value); }

        template <typename... Arguments>
        bool note (const char* operation, const Arguments&... arguments)
        {
            String line (operation);
            ((line << " " << text (arguments)), ...);
            calls.push_back (line);
            return answer;
        }

    public:
        // What every recorded command answers: whether the unit took it.
        bool answer = true;
    };

    using RecordingDanteEntry = RecordingEntry<XDantePhysicalDevice>;
}
