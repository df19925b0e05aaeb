#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "DeviceElementKinds.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdio>
#include <memory>

// Writes the Cabrelon seeds of the device_element fuzz target: the elements the real device
// classes write, so that the seeds follow the classes rather than a hand-made copy of them.
//
//   korvel_device_element_seeds <folder>
//
// - "cabrelon-processor-mapped": the Dante-capable processor mapped to a unit, with its default
//   schematic (a preset stored, a 3rd-party control name set), point labels and Dante names;
// - "console-type-<n>": the first console model of each compile type with the default children
//   its class makes for it, under the element's own DEF_ID;
// - malformed ones made from those texts: mapped IDs that are no ID, counts far past the point
//   bound, children the device does not know or of the wrong kind, and an element of one shape
//   given (by a selector byte, DeviceElementKinds.h) to a console of another shape.
// The ordinary suite writes them into the build folder and replays them; the committed copies in
// corpus/device_element are refreshed by running this program on that folder.
namespace
{
    constexpr int64 C_unitID = 512;
    constexpr KorvelObjectID C_danteCard = 600020;   // CARD_DANTE_N64x64_48K

    // The processor as a project holds it once mapped: the mapping is what the element carries.
    class SeedProcessor : public XCabrelonDSPDevice
    {
    public:
        SeedProcessor()
        {
            XreMapObjectID (DeviceElementKinds::C_danteProcessorModel);
            XobjectInitialize();
        }

        void mapTo (int64 deviceID)    { xsetMappedDeviceID (deviceID); }
    };

    bool xwriteSeed (const File& folder, const String& name, const String& text, int selector = -1)
    {
        MemoryOutputStream bytes;
        if (selector >= 0)
            bytes.writeByte ((char) selector);
        bytes << text;
        const File file = folder.getChildFile (name);
        if (! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return false;
        }
        return true;
    }

    // The points a placed device gets from its model, labels on the first ones of each side, and
    // a Dante name on every network-audio point.
    void xlabelPoints (XConnectivityComponent& device)
    {
        device.XreConstructIOPointsFromDefinition();
        int dante = 0;
        for (int side = 0; side < 2; ++side)
        {
            const int count = side == 0 ? device.XgetNumberOfInputConnection() : device.XgetNumberOfOutputConnection();
            for (int index = 0; index < count; ++index)
            {
                auto* point = side == 0 ? device.XgetInputPoint (index) : device.XgetOutputPoint (index);
                if (point == nullptr)
                    continue;
                if (point->XgetIOIDPtr().XgetPointType() == 2)
                    point->XsetPointLabel ((side == 0 ? "Stage Rx " : "FOH Tx ") + String (++dante));
                else if (index < 2)
                    point->XsetPointLabel ((side == 0 ? "Mic & Line " : "Zone <") + String (index + 1) + (side == 0 ? "" : ">"));
            }
        }
    }

    String xprocessorText()
    {
        SeedProcessor processor;
        processor.XsetName ("Hall \"A\" DSP");
        if (processor.XcreateDefaultChild() == nullptr)
            return {};
        processor.mapTo (C_unitID);
        processor.XsetControlDeviceID ("10.0.0.7");
        // The Dante interface as a card in its slot: its channels are the network-audio points.
        processor.XupdateDanteSlotFromCardID (C_danteCard);
        xlabelPoints (processor);

        // A stored preset and a 3rd-party control name on the schematic's first DSP module.
        processor.XsetCurrentValueToPreset (1);
        if (auto* schematic = processor.XgetSchematic())
            for (auto* child : schematic->XgetAllChildrenArray())
                if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
                {
                    processor.Xset3rdPartyControlConfig (0, module->XgetComponentID(), "Lobby Level");
                    break;
                }
        return xwriteObjectText (processor, "device-seed", true);
    }

    String xconsoleText (int compileType)
    {
        const KorvelObjectID id = DeviceElementKinds::xconsoleModelOfType (compileType);
        std::unique_ptr<XBaseObject> object (id != 0 ? XBaseObject::XcreateObject (id, nullptr, nullptr) : nullptr);
        auto* console = dynamic_cast<XOzkConsoleDevice*> (object.get());
        if (console == nullptr)
            return {};
        console->XcreateDefaultChild();
        xlabelPoints (*console);
        return xwriteObjectText (*console, "device-seed", true);
    }

    // The text with the first occurrence of the pattern (a regular part of what the class wrote)
    // replaced; empty when the class no longer writes it, so that a stale seed is not written.
    String xreplaced (const String& text, const String& pattern, const String& replacement)
    {
        const int at = text.indexOf (pattern);
        if (at < 0)
            return {};
        return text.substring (0, at) + replacement + text.substring (at + pattern.length());
    }

    // The text with an attribute of the element's own opening tag set to the value (the value
    // as a file would hold it, escapes and all): replaced where the class wrote it, else added.
    String xwithRootAttribute (const String& text, const String& name, const String& value)
    {
        const int tagEnd = text.indexOfChar ('>');
        const int at = text.indexOf (" " + name + "=\"");
        if (tagEnd < 0)
            return {};
        if (at < 0 || at > tagEnd)
        {
            const int nameEnd = text.indexOfChar (text.indexOfChar ('<'), ' ');
            return nameEnd < 0 ? String() : text.substring (0, nameEnd) + " " + name + "=\"" + value + "\"" + text.substring (nameEnd);
        }
        const int valueStart = at + name.length() + 3;
        const int valueEnd = text.indexOfChar (valueStart, '"');
        return text.substring (0, valueStart) + value + text.substring (valueEnd);
    }

    // The first child element of that tag in the text, whole; empty when there is none.
    String xchildElement (const String& text, const String& tag)
    {
        const int start = text.indexOf ("\n<" + tag + " ");
        const int end = start < 0 ? -1 : text.indexOf (start, "\n</" + tag + ">");
        return end < 0 ? String() : text.substring (start, end + tag.length() + 4);
    }

    // The text with extra children placed just before the element's closing tag.
    String xwithChildren (const String& text, const String& tag, const String& children)
    {
        return xreplaced (text, "\n</" + tag + ">", children + "\n</" + tag + ">");
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }

    const File folder (File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;
    xloadDefinitionsOnce();

    StringArray made;
    bool ok = true;
    auto seed = [&] (const String& name, const String& text, int selector = -1)
    {
        if (text.isEmpty())
        {
            std::fprintf (stderr, "no text for %s\n", name.toRawUTF8());
            ok = false;
            return;
        }
        ok = xwriteSeed (folder, name, text, selector) && ok;
        made.add (name);
    };

    const String processorTag = XCabrelonDSPDevice::C_cabrelonDeviceTag;
    const String consoleTag = XOzkConsoleDevice::C_consoleDeviceTag;
    const String processor = xprocessorText();
    seed ("cabrelon-processor-mapped", processor);

    const String mappedTag = XBaseDevice::C_mappedDeviceIDTag;
    seed ("cabrelon-processor-mapped-id-negative", xwithRootAttribute (processor, mappedTag, "-512"));
    seed ("cabrelon-processor-mapped-id-text", xwithRootAttribute (processor, mappedTag, "0x200 units"));
    seed ("cabrelon-processor-mapped-id-overflow", xwithRootAttribute (processor, mappedTag, "99999999999999999999999"));
    seed ("cabrelon-processor-control-ip-malformed",
          xwithRootAttribute (processor, XBaseDevice::C_mappedControlIPTag, "&quot;10.0.0.300.1&lt;"));
    seed ("cabrelon-processor-huge-counts",
          xwithRootAttribute (xwithRootAttribute (processor, "NUM_IN_IO", "2147483647"), "NUM_OUT_IO", "100000"));
    seed ("cabrelon-processor-huge-dante-count", xwithRootAttribute (processor, "DANTE_NUM_PTS", "1000000"));
    // Tags the processor does not read are passed over; a SCHEMATIC of another kind or of no
    // kind refuses the element.
    seed ("cabrelon-processor-unknown-children",
          xwithChildren (processor, processorTag,
                         "\n<UNKNOWN_PART DEF_ID=\"130005\"/>\n<TOUCH_PANEL DEF_ID=\"130013\" NAME=\"Page 1\"></TOUCH_PANEL>"));
    seed ("cabrelon-processor-schematic-of-no-kind", xwithChildren (processor, processorTag, "\n<SCHEMATIC DEF_ID=\"999999\"></SCHEMATIC>"));
    seed ("cabrelon-processor-second-schematic-wrong-kind",
          xwithChildren (processor, processorTag, "\n<SCHEMATIC DEF_ID=\"130013\" NAME=\"Page 1\"></SCHEMATIC>"));

    StringArray consoles;
    for (int type = 0; type <= DeviceElementKinds::C_consoleSelectorLast; ++type)
    {
        consoles.add (xconsoleText (type));
        seed ("console-type-" + String (type), consoles[type]);
    }

    // Shapes crossed: the DSP console's element (its schematic) read by a site manager, a touch
    // panel and the processor; a touch console's page read by a DSP console; a mini console's
    // page by a console of no shape; the processor's element by a DSP console.
    seed ("console-dsp-element-as-type-5", consoles[1], 5);
    seed ("console-dsp-element-as-type-2", consoles[1], 2);
    seed ("console-touch-element-as-type-1", consoles[2], 1);
    seed ("console-mini-element-as-type-0", consoles[3], 0);
    seed ("cabrelon-processor-element-as-type-1", processor, 1);
    seed ("console-dsp-element-as-processor", consoles[1], DeviceElementKinds::C_processorSelector);

    seed ("console-dsp-mapped-id-text", xwithRootAttribute (consoles[1], mappedTag, "12ab"));
    seed ("console-dsp-mapped-id-zero", xwithRootAttribute (consoles[1], mappedTag, "0"));
    seed ("console-dsp-huge-counts",
          xwithRootAttribute (xwithRootAttribute (consoles[1], "NUM_IN_IO", "100000"), "NUM_OUT_IO", "2147483647"));
    seed ("console-dsp-count-below-points", xwithRootAttribute (consoles[1], "NUM_IN_IO", "1"));
    seed ("console-controller-unknown-children",
          xwithChildren (consoles[6], consoleTag, "\n<NOT_A_CHILD DEF_ID=\"130020\"/>\n<EDITOR DEF_ID=\"220001\"/>"));
    seed ("console-controller-unbuilt-children",
          xwithChildren (consoles[6], consoleTag, "\n<WEB_SERVER DEF_ID=\"130014\"/>\n<SCHEDULER DEF_ID=\"280013\"/>"));
    seed ("console-dsp-second-schematic", xwithChildren (consoles[1], consoleTag, xchildElement (consoles[1], "SCHEMATIC")));

    XDSPProxyManager::XclearInstance();
    std::printf ("wrote %d seeds into %s\n", made.size(), folder.getFullPathName().toRawUTF8());
    return ok ? 0 : 1;
}
