#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelID/XDSPKorvelSchematic.h"

#include <functional>
#include <optional>

class XSchematicContainer;

/*  The export the DSP processor entries share: a schematic document made from what a processor
    reported (its read-back schematic bytes), with the processor's current values and the values
    of its presets, without card modules, saved to a file the user chose. Each family supplies
    how its preset image is walked; the steps, their order and their log lines are common.

    Everything runs on the calling thread (the message thread), with counted references to the
    proxy's snapshot of the read-back images, which a later image work of the proxy replaces but
    never changes; nothing goes to the network but the current-value reads of the container. */
class XPhysicalDeviceSchematicExport
{
public:
    // What a processor entry hands over once its proxy's copies are in hand.
    struct XSource
    {
        const unsigned char* schematic = nullptr;
        unsigned int length = 0;
        // Keeps the bytes `schematic` points at alive for as long as the source.
        XDSPKorvelSchematic::Ptr schematicImage;
        // Stores the preset values into the loaded container.
        std::function<void (XSchematicContainer&)> storePresets;
    };

    // `logPrefix` names the entry's operation in the level-1 log lines of a failure. Without a
    // fitting proxy (`proxyFits` false) or a container the export fails at once; `obtainSource`
    // gives the read-back images, or none when the processor reported no usable ones.
    static bool Xexport (const String& logPrefix, bool proxyFits, int64 deviceID, const File& file,
                         const std::function<std::optional<XSource>()>& obtainSource);

    // The export from a processor proxy's read-back copies (`Netlist` and `Preset` are its
    // family's image classes): none without a netlist, schematic and preset, else the schematic
    // bytes, with `store (netlist, preset, container)` storing the preset values.
    template <typename Netlist, typename Preset, typename Proxy, typename Store>
    static bool XexportFromProxy (const String& logPrefix, Proxy* proxy, int64 deviceID, const File& file, Store store)
    {
        return Xexport (logPrefix, proxy != nullptr, deviceID, file, [proxy, store]
        {
            typename Netlist::Ptr netlist;
            XDSPKorvelSchematic::Ptr schematic;
            typename Preset::Ptr preset;
            proxy->XobtainDeviceSchematicAndPresetData (netlist, schematic, preset);

            std::optional<XSource> source;
            if (netlist == nullptr || schematic == nullptr || preset == nullptr)
                return source;

            source.emplace();
            source->schematic = schematic->XgetSchematicBuffer (source->length);
            source->schematicImage = schematic;
            source->storePresets = [netlist, preset, store] (XSchematicContainer& container) { store (*netlist, *preset, container); };
            return source;
        });
    }

    // The container comes from the object factory; tests may hand out their own (null: the
    // factory again). Production code never sets it.
    using XContainerMaker = std::function<XSchematicContainer*()>;
    static void XsetContainerMakerForTests (XContainerMaker maker);
};
