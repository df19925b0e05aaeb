#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelID/XUniqueName.h"
#include <limits>
#include <memory>

class XComponent;
class XDSP3rdPartyConfigData;
class XDSPKorvelSchematic;
class XIO;
class XModuleValue;
class XPhysicalDevice;

/*  Steps that every DSP processor device kind takes the same way on its schematic children,
    its design file and the lines of its compile and push messages. */
namespace XDSPDeviceSteps
{
    // Message rows of the compile and push.
    constexpr XLiteralID C_deviceQuoteLiteral = 12;
    constexpr XLiteralID C_notMappedLiteral = 15;
    constexpr XLiteralID C_loadNetlistErrorLiteral = 67;
    constexpr XLiteralID C_noCompiledDataLiteral = 68;
    constexpr XLiteralID C_noDesignLiteral = 69;
    constexpr XLiteralID C_saveDesignErrorLiteral = 70;
    constexpr XLiteralID C_internalErrorLiteral = 71;
    constexpr XLiteralID C_unsupportedModulesLiteral = 125;
    constexpr XLiteralID C_removeModulesLiteral = 126;
    // Message rows of a design import.
    constexpr XLiteralID C_designNotLoadedLiteral = 140;   // "Error loading design from file. Please retry."
    constexpr XLiteralID C_designNotReadLiteral = 260;     // "Error Loading in design for device. Please retry."
    constexpr XLiteralID C_designUnsuitableLiteral = 261;  // "The device design is NOT suitable for this type of device. ..."

    // The row's text, the name and a line end.
    inline void XappendLine (String& message, XLiteralID literal, const String& name)
    {
        message << XLiteral::XgetString (literal) << name << "\n";
    }

    // The "Device "<name>" is NOT mapped ..." line.
    inline void XappendNotMapped (String& message, const String& name)
    {
        message << XLiteral::XgetString (C_deviceQuoteLiteral) << name << XLiteral::XgetString (C_notMappedLiteral) << "\n";
    }

    // The first schematic among the children, or null.
    inline XSchematicContainer* XfirstSchematic (const Array<XBaseObject*>& children)
    {
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                return schematic;
        return nullptr;
    }

    // Every child of the device that is a schematic, in child order.
    inline Array<XSchematicContainer*> XschematicsOf (XBaseContainer& device)
    {
        Array<XSchematicContainer*> schematics;
        for (auto* child : device.XgetAllChildrenArray())
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                schematics.add (schematic);
        return schematics;
    }

    // Runs the step on every schematic and stops at the first that fails.
    template <typename Step>
    bool XonEverySchematic (XBaseContainer& device, Step step)
    {
        for (auto* schematic : XschematicsOf (device))
            if (! step (*schematic))
                return false;
        return true;
    }

    // A new schematic made by the factory under the device; null when the factory makes none.
    inline std::unique_ptr<XSchematicContainer> XcreateSchematic (XBaseObject* parent)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, parent, nullptr));
        std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (object.get()));
        if (schematic != nullptr)
            object.release();
        return schematic;
    }

    // Reads a whole working file into a buffer that `makeBuffer` gives for its length; false
    // when the file cannot be opened, the buffer cannot be had or the file is not read whole
    // (a short read must never leave a zero-filled tail to be hashed and loaded).
    template <typename MakeBuffer>
    bool XreadWholeFile (const File& file, MakeBuffer&& makeBuffer)
    {
        FileInputStream stream (file);
        if (! stream.openedOk())
            return false;

        const int64 length = stream.getTotalLength();
        if (length <= 0 || length > (int64) std::numeric_limits<int>::max())
            return false;

        auto* buffer = makeBuffer ((unsigned int) length);
        return buffer != nullptr && stream.read (buffer, (int) length) == (int) length;
    }

    // The compile's schematic image: the compiled schematic saved into its working file (made
    // anew, the owner's only), read back whole into the image and hashed; the file is gone
    // afterwards. A save that fails gives message 70 and one that leaves no file logs
    // `missingFileLog` and gives "DSP0001"; an unreadable file gives message 68. Each sets the
    // status to error and returns false.
    bool XwriteSchematicImage (XSchematicContainer& schematic, const File& workingFile, XDSPKorvelSchematic& image,
                               const String& deviceName, const char* missingFileLog, KorvelResultStatus& status, String& message);

    //==============================================================================
    // The design operations every DSP processor device answers the same way through its
    // schematic children. A device that is a processor only in some shapes asks its shape first.

    // Child 0 when it is a schematic (the device's own design); null otherwise.
    XSchematicContainer* XfrontSchematic (XBaseContainer& device);

    // The name of the schematic's child with that component ID; empty without a schematic.
    String XgetModuleName (XSchematicContainer* schematic, uint16 moduleID);
    // A parameter's name and range of the schematic's DSP module with that component ID; empty
    // text and false when there is no schematic or the child is no DSP module.
    String XgetModuleParamName (XSchematicContainer* schematic, uint16 moduleID, uint8 parameterID);
    bool XgetModuleParameterRange (XSchematicContainer* schematic, uint16 moduleID, uint8 parameterID, double& minimum,
                                   double& maximum, int& minimumRaw, int& maximumRaw, String& unit);

    // Online: the mapped unit recalls the preset when it is a Cabrelon DSP unit (its answer),
    // true for any other or no unit. Offline: every schematic applies the preset; true.
    bool XactivatePreset (XBaseContainer& device, XPhysicalDevice* mappedUnit, bool online, uint16 preset);
    // True when any schematic defines the preset, or any 3rd-party configuration.
    bool XanyHasPreset (XBaseContainer& device, uint16 preset);
    bool XanyHas3rdPartyConfig (XBaseContainer& device);
    // Every schematic in turn; false at the first that fails.
    bool XstoreCurrentValuesInPreset (XBaseContainer& device, uint16 preset);
    bool XcopyPreset (XBaseContainer& device, uint16 sourcePreset, uint16 targetPreset);
    bool XremovePreset (XBaseContainer& device, uint16 preset);
    // Every schematic appends its values of the preset under the device's name.
    void XfillPresetList (XBaseContainer& device, Array<XModuleValue*>& list, uint16 preset, const String& deviceName);
    // While the mapped unit is an online Cabrelon DSP unit every schematic takes its current
    // values from it (false at the first failure); true otherwise, with nothing read.
    bool XreadCurrentValuesFromUnit (XBaseContainer& device, XPhysicalDevice* mappedUnit, uint64 mappedDeviceID);

    // Asks the project that holds the device to add the preset entries its modules define; nothing
    // outside a project.
    void XregenerateProjectPresetEntries (XComponent& device);

    // Replaces the device's children with the schematic read from a design file. `allowed` false
    // (no design can be had for the device) gives message 140; an unreadable file 260; a design
    // of another DSP type than `expectedType` 261; each keeps the children as they were. On
    // success `prepare` brings the new schematic up to the device's model, then the project adds
    // missing preset entries; the message is untouched.
    template <typename Device, typename Prepare>
    bool XimportDesign (Device& device, bool allowed, const File& file, int expectedType, String& message, Prepare&& prepare)
    {
        auto schematic = allowed ? XcreateSchematic (&device) : nullptr;
        if (schematic == nullptr)
        {
            message = XLiteral::XgetString (C_designNotLoadedLiteral);
            return false;
        }
        if (! schematic->XloadSchematicXML (file))
        {
            message = XLiteral::XgetString (C_designNotReadLiteral);
            return false;
        }
        if ((int) schematic->XgetDSPDeviceType() != expectedType)
        {
            message = XLiteral::XgetString (C_designUnsuitableLiteral);
            return false;
        }

        for (auto* child : Array<XBaseObject*> (device.XgetAllChildrenArray()))
            device.XremoveChild (child);
        device.XaddChild (schematic.release());
        prepare();
        XregenerateProjectPresetEntries (device);
        return true;
    }

    // The device point that a point of the schematic's IO module stands for: by its index in the
    // device's input or output list, or, by ordinal, the index-th device point of the same type
    // and direction. Null when there is none or the point has another direction.
    XIO* XfindPointNamedByModule (const Array<XIO*>& inputs, const Array<XIO*>& outputs, XIO* modulePoint, bool byOrdinal);

    // Gives a device point's new label to its point on the schematic's IO module: the point's
    // ordinal among the device points of its type and direction names the module point.
    void XsendPointLabelToModule (const Array<XIO*>& inputs, const Array<XIO*>& outputs, XIO* devicePoint,
                                  XSchematicContainer& schematic, const String& label);

    /*  The names of a processor's 3rd-party control configurations (refused again in any letter
        case) and their count, kept in step with its schematics' entries. */
    class XThirdPartyRegistry
    {
    public:
        // Made again from the schematics, as after a load.
        void Xrebuild (XBaseContainer& device);
        // Every schematic adds its number of entries to `count`.
        static void XaddCounts (XBaseContainer& device, unsigned int& count);
        // The names emptied, then every schematic's entry names registered.
        void XregenerateNames (XBaseContainer& device);
        bool XisNameFree (const String& name) const    { return ! names.XisNameUsed (name); }
        unsigned int XgetCount() const noexcept        { return count; }
        // Every schematic appends its entries with one running entry number over all of them.
        static void XfillList (XBaseContainer& device, Array<XDSP3rdPartyConfigData*>& list, unsigned short deviceComponentID,
                               const String& deviceName);
        // Every schematic in turn, with the names and count (which it updates); false at the first failure.
        bool Xset (XBaseContainer& device, int index, uint16 moduleID, const String& name);
        bool Xremove (XBaseContainer& device, int index, uint16 moduleID);

    private:
        XUniqueName names;
        unsigned int count = 0;
    };
}
