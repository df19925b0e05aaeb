#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"

/*  One module of the DSP design that runs inside a Bellaforte processor. The design is read back
    from the device, not built here, so the module is passive: a named block with a channel
    count and a definition that names its per-channel parameter. No compile takes it in, so its
    side of the IO buffer pools is empty. */
class XAWDSPModuleComponent : public XCompilableComponent
{
public:
    XAWDSPModuleComponent();
    ~XAWDSPModuleComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    // NUM_CH, 1 when absent; a count outside 0 to C_maxChannelCount fails the read (logged).
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The block has no IO points (its definition describes none), so there is nothing to build
    // and the connectivity reader's rebuild after a load succeeds.
    bool XreConstructIOPointsFromDefinition() override    { return true; }

    uint16 XgetNextIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) override;
    void XreleaseIOBuffer (int ioType, uint16 buffer) override;
    uint16 XgetEmptyInputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) override;
    uint16 XgetEmptyOutputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) override;
    XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType type) override;
    XComponentEditingAttributes* XcreateEditingAttributes() override;

    //==============================================================================
    int XgetNumberOfChannel() const noexcept         { return numberOfChannels; }
    void XsetNumberOfChannel (int count) noexcept    { numberOfChannels = count; }
    // The definition's description and its channel parameter; empty without an AW definition.
    String XgetModuleTypeName() const;
    String XgetChannelParameterName() const;

    //==============================================================================
    // The design list a Bellaforte processor reports: a JSON array of modules, each with
    // "mod_name", "classID" (hexadecimal) and a "ctrlList" whose entry named by the module's
    // channel parameter gives the channel count in its "size" (hexadecimal).

    // Whether an object ID names an AW module kind: only these are made from a design list.
    static bool XisAWModuleObjectID (int64 objectID) noexcept;
    // The object ID an entry's "classID" names; false (logged) when it is no hexadecimal number
    // or names no AW module kind, so the factory is never asked for another class.
    static bool XgetDesignEntryObjectID (const var& entry, KorvelObjectID& objectID);
    // Makes the modules of the design list in `bytes`, each named, given its channel count and
    // placed in one column, with `parent` as their parent; the caller adds them to the schematic.
    // A text that does not parse, a list longer than C_maxDesignEntries, an entry naming another
    // class or a channel count outside 0 to C_maxChannelCount fails the whole reading (logged)
    // with no module made; a value that is not a list gives none and succeeds.
    static bool XcreateModulesFromDesignData (const void* bytes, size_t length, const XBaseObject* parent,
                                              OwnedArray<XAWDSPModuleComponent>& modules);

    // Each module of a design gets its own 16-bit component ID in the schematic, which has no
    // more than these to give.
    static constexpr int C_maxDesignEntries = 65535;
    // The design is a list of objects holding lists of objects; deeper text is no design and
    // the JSON reader refuses it.
    static constexpr int C_maxDesignNesting = 16;

    static constexpr KorvelObjectID C_awModuleObjectIDs[] = { 2057, 2068, 2155 };
    static const String C_numChannelTag;   // " NUM_CH=\""

private:
    int numberOfChannels = 1;

    JUCE_LEAK_DETECTOR (XAWDSPModuleComponent)
};
