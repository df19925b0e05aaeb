#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include <memory>

class XCTLSequencePass;

class XDSPKorvelNetlist;
class XDeviceGenericParameterID;
class XCTLCompilableComponent;
class XCTLIOModuleComponent;

/*  The project's control-logic schematic: the document in which the designer wires control-logic
    blocks together. It belongs to the project, not to a device; the project compile turns it
    into the project controller's file, which the Taldor processor that carries the controller
    option runs, and that processor's compile writes the blocks' parameters into its netlist.

    It keeps what the last compile found: the highest logic IO buffer handed out and the Lua
    drivers the blocks use. Validation and compile install the process-wide compile environment
    for their length, so they run one at a time, on the message thread. */
class XControlSchematicContainer : public XDocumentContainer
{
public:
    XControlSchematicContainer();
    ~XControlSchematicContainer() override;

    //==============================================================================
    // The container's virtual operations.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    // A block is made a Taldor block (DSP type 1) before it joins.
    void XaddChild (XBaseObject* child) override;
    using XDocumentContainer::XremoveChild;

    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XloadXML (XmlElement* element) override;
    // With the first flag the blocks also write their current values and presets.
    bool XupdateXML (FileOutputStream* stream, bool withValues, bool second, bool third) override;
    // The project ID the blocks report as their device's: the schematic belongs to no device.
    unsigned short XgetAssociatedDeviceProjectID() override;

    //==============================================================================
    // The file.

    // Reads the schematic from a file of the schematic type; a file of any other type (or none)
    // is refused with the user's warning and leaves the container as it was.
    bool XloadControlSchematicXML (const String& path);
    // Reads the schematic from the file's first CTL_SCHEMATIC element. False, logged, for a
    // missing or malformed file or one without that element.
    bool XloadControlSchematicXML (const File& file);
    // Writes the schematic whole under a temporary name beside the target, then renames it over
    // the target; `hash` gets the MD5 hex digest of the file written, or stays empty. False,
    // logged, on failure, which leaves the target as it was.
    bool XsaveControlSchematicXML (const String& path, String& hash, bool withValues);
    bool XsaveControlSchematicXML (const File& file, String& hash, bool withValues);

    //==============================================================================
    // What the last compile recorded.
    int XgetMaxIOBuffer() const noexcept    { return maxIOBuffer; }
    void XclearLocallyInstalledLuaDriverID();
    // Appends the driver unless listed already.
    void XaddLocallyInstalledLuaDriverID (unsigned int driverID);
    // Appends to the caller's list, in this list's order, the drivers it does not hold yet.
    virtual void XgetListOfLocallyInstalledLuaDriverID (Array<KorvelObjectID>& driverIDs);

    //==============================================================================
    // Validation and compile.

    // Orders the blocks on fresh buffer pools; writes nothing. The blocks keep their compile state.
    bool XvalidateSchematic (KorvelResultStatus& status, String& message);
    // Orders and numbers the blocks, binds their addresses to the project's devices (maps keyed
    // by device project ID; the DSP-type map is not read), records the buffers and Lua drivers
    // and writes the schematic with the blocks' values to `fileName`. `hash` gets the file's MD5
    // hex digest, or stays empty on failure.
    bool XcompileSchematic (const String& fileName, XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                            XDeviceGenericParameterMap& genericAttributes, XDeviceDSPTypeMap& dspTypes, String& hash,
                            KorvelResultStatus& status, String& message);

    // Writes every block's parameters into the netlist; the counts run on from the caller's values.
    // The limits classify a block's failure only: blocks that all write succeed whatever the counts.
    virtual bool XgenerateNetlistParam (int& parameterCount, int& meterCount, int parameterLimit, int meterLimit,
                                        XDSPKorvelNetlist* netlist, KorvelResultStatus& status, String& message);
    // Appends every block in ascending compiled dynamic ID.
    void XgenerateSortedProcessingModules (Array<XCTLCompilableComponent*>& list);

    //==============================================================================
    // What the IO blocks use, each collected once.
    virtual void XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs);
    void XdetermineGenericProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                    Array<XDeviceGenericParameterID*>& attributeLists);
    void XdetermineLuaDriverProtocol (Array<KorvelObjectID>& protocolIDs);
    void XdetermineLuaDriverProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                      Array<XDeviceGenericParameterID*>& attributeLists);

    // Fills every block's current values from that physical device; stops at the first failure.
    bool XsetCurrentValueFromPhysicalDevice (uint64 deviceID);
    // Rebinds the IO blocks' generic-protocol addresses to the driver chosen per device project ID.
    void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice);

    //==============================================================================
    static constexpr KorvelObjectID C_controlSchematicContainerObjectID = 130022;
    static constexpr KorvelObjectID C_controlSchematicEditorObjectID = 220017;
    static constexpr unsigned short C_associatedDeviceProjectID = 0xFFFE;
    static constexpr unsigned int C_pasteBit = 0x100;

    static const String C_allowedXMLNode[1];    // "COMPONENT"
    static const String C_elementTag;           // "CTL_SCHEMATIC"
    static const String C_maxIOBufferTag;       // " MAX_IO_BUF=\""
    static const String C_installedDriversTag;  // " INSTALLED_DRIVERS=\""

protected:
    // Orders the blocks level by level and hands out their logic buffers from the installed
    // environment. False (status 2) when a counted block found no place (CTL0002) or no buffer was
    // left for a point (CTL0003).
    bool xpreCompileSchematic (Array<XCTLCompilableComponent*>& sequence, uint16& moduleCount, uint16& pinCount,
                               uint16& spare, uint16& highestBuffer, KorvelResultStatus& status, String& message);
    // Rebuilds the installed Lua driver list from what the IO blocks use.
    void xupdateLuaDriverInstalledList();
    // The initialisation, hop walk, levels and buffers driven step by step on each block (for
    // blocks whose steps are not all the common ones); false only for too many blocks.
    bool xsequenceStepByStep (const Array<XCTLCompilableComponent*>& blocks, Array<XCTLCompilableComponent*>& sequence,
                              uint16& moduleCount, uint16& pinCount, uint16& spare, uint16& highestBuffer, int& sequenced,
                              bool& buffersGiven, KorvelResultStatus& status, String& message);
    // False (logged, status 2, CTL0004) for more blocks than 16 bits count.
    static bool xcheckBlockCount (int64 counted, KorvelResultStatus& status, String& message);

    // Only control-logic blocks and the drawing elements the palette offers beside them: anything
    // else would be written under a tag of its own, or be a module no compile of the logic knows.
    bool xacceptsChildObject (const XBaseObject& child) const override;

private:
    template <typename Visit> void xforEachBlock (Visit&& visit);
    template <typename Visit> void xforEachIOBlock (Visit&& visit);

    int maxIOBuffer = 0;
    Array<unsigned int> installedLuaDriverIDs;
    // The sequencing's tables, kept from one validation or compile to the next for their storage.
    std::unique_ptr<XCTLSequencePass> sequencePass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlSchematicContainer)
};
