#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelUtility/XLogger.h"

class XDSPCompilableComponent;

/*  An IO option card fitted in one of a Taldor processor's slots, shown in the schematic as a
    block of its own. Its points are the card's hardware channels; wires join them to the
    hardware side of the processor's IO modules. A card has no processing: it tells which slot it
    sits in and how many channels it has, which processor IO buffer each of its points is, the
    index of each point among the device's points of its kind (so labels pass between the card
    and the device), and it resets its channels in the schematic's system modules when it leaves
    its slot.

    The kinds differ only in figures: IO type, names, and how slot and point make a buffer, a
    channel offset and a reset. Each kind hands its figures to this class; a card without them
    (never made by the factory) leaves the numbering of its points to a subclass. */
class XDSPPhysicalIOCardComponent : public XDSPModuleComponent
{
public:
    ~XDSPPhysicalIOCardComponent() override = default;

    // How a kind turns slot and point into its numbers.
    enum XSlotRule
    {
        XSlotTimesPoints,   // slot - 1 times the points per card
        XSlotTimesFour,     // 4 times slot - 1 (buffers); slot - 1 (channel offset)
        XSlotNotUsed        // the card is alone of its kind: 0
    };

    // Which channels of the system modules a card gives back when it leaves its slot.
    enum XResetRule
    {
        XResetNothing,
        XResetAudioInputs,   // input cards: hardware and system module
        XResetLogicOutputs,  // output cards: hardware module
        XResetTriggers       // CPU module, channels 0 to 63
    };

    struct XKind
    {
        const char* className;
        KorvelIOType ioType;
        const char* inputTypeName;
        const char* outputTypeName;
        const char* slotName;       // the component name; followed by the slot number when numbered
        bool nameWithSlot;
        XSlotRule bufferRule;
        XSlotRule channelRule;
        XResetRule resetRule;
    };

    static const String C_slotNumberTag;       // " Slot=\""
    static const String C_pointsPerCardTag;    // " PointsPerCard=\""
    static const String C_typeOrderTag;        // " TypeOrder=\""
    static const String C_nameOverrideTag;     // " NameOverride=\""

    // Bounds of the figures a schematic file gives: no processor has more slots or cards of one
    // kind, and a point list holds at most 256 points.
    static constexpr int C_maxSlotNumber = 255;
    static constexpr int C_maxTypeOrder = 255;
    static constexpr int C_maxPointsPerCard = 256;
    // The last channel of a system module that belongs to a single card (255 names the module).
    static constexpr int C_maxSystemChannel = 254;
    static constexpr int C_triggerChannelCount = 64;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XallowDelete() override     { return false; }
    bool XallowCopy() override       { return false; }
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component, XComponent* origin, String& label,
                                                      String& message) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* component, XComponent* origin,
                                                                 String& label) override;
    int XgetModuleChannelOffset() override;
    XDSPPhysicalIOCardComponent* XasPhysicalIOCard() noexcept override    { return this; }

    //==============================================================================
    // Stores the slot; a changed number of points per card becomes the number of input groups
    // and rebuilds the points, one per channel (a number above 256 is refused and logged). Then
    // the card takes its name for the slot.
    virtual void XsetCardSlotNumber (unsigned int slot, unsigned int pointsPerCard);
    // Gives the card's channels in the system modules their defaults again.
    virtual void XresetSystemModuleParameters();
    // The processor IO buffer of one of the card's points; 0xFFFF (logged) for a point the card
    // does not have or a number past 16 bits, which is no buffer.
    virtual uint16 XgetIOBufferForPhysicalPoint (int pointIndex);

    //==============================================================================
    static bool XisObjectAnInputCard (KorvelObjectID id) noexcept;
    virtual bool XisInputCard()                             { return inputCard; }
    KorvelIOType XgetIOType() const noexcept                { return ioType; }
    // 1 when the card's module definition is a source, 0 when not, 99 without one.
    virtual int XgetIOBehaviour();

    // Stores the first processor buffer of the card's kind, which the schematic sets before a
    // compile or a validation; false (logged) when a point of the card would then be past 16
    // bits, so that the compile stops rather than write a buffer of another card.
    bool XsetInOutIOBufferOffset (uint16 offset);
    uint16 XgetInOutIOBufferOffset() const noexcept         { return ioBufferOffset; }
    void XsetCardOrderNumberOfThisType (unsigned int order) noexcept    { typeOrder = order; }

    virtual int XgetCardSlotNumber()                        { return (int) slotNumber; }
    unsigned int XgetCardOrderNumberOfThisType() const noexcept    { return typeOrder; }
    unsigned int XgetNumberOfPointsPerCard() const noexcept { return pointsPerCard; }
    const String& XgetCardTypeName() const noexcept         { return typeName; }
    const String& XgetCardNameOverride() const noexcept     { return nameOverride; }

    //==============================================================================
    // The name its view draws large across the card, white and centred: the override, the name
    // of a fixed slot, or "S" and the slot number; with its font height.
    struct XSlotLabel
    {
        String text;
        float fontHeight = 0.0f;
    };
    XSlotLabel XgetSlotLabel();

    static constexpr int C_danteSlot = 31;
    static constexpr int C_actionTriggerSlot = 32;
    static constexpr int C_networkLogicSlot = 33;
    static constexpr int C_networkVoltageSlot = 34;
    static constexpr float C_largeSlotFont = 50.0f;
    static constexpr float C_namedSlotFont = 30.0f;
    static constexpr float C_networkSlotFont = 20.0f;
    // The slot label's place in the view: from the left edge (inputs) or past the points
    // (outputs), C_labelY down, the view's size less the margins.
    static constexpr int C_inputLabelX = 5;
    static constexpr int C_outputLabelX = 25;
    static constexpr int C_labelY = 20;
    static constexpr int C_labelWidthMargin = 30;
    static constexpr int C_labelHeightMargin = 25;

    // True for the slots of the cards a processor places itself (Dante, action trigger, network
    // logic and network voltage), whose names are drawn in words.
    static bool XisFixedSlot (int slot) noexcept    { return slot >= C_danteSlot && slot <= C_networkVoltageSlot; }

    // The least width, from `minimum` up in steps of the 10 px grid, at which a card of this
    // height shows its title (its name at its font size) on one line and its slot label in whole
    // words, a word a line at the most, within the lines its height gives; the widest step when
    // none does.
    int XgetWidthForTitleAndLabel (int height, int minimum);
    static constexpr int C_widestCard = 400;

    // The label of an existing point below the count; the point's views are told. Else nothing.
    void XsetInputPointLabel (int index, String& label);
    void XsetOutputPointLabel (int index, String& label);

    void XsetSystemModules (XDSPCompilableComponent* hardware, XDSPCompilableComponent* system, XDSPCompilableComponent* cpu) noexcept;
    void XgetSystemModules (XDSPCompilableComponent*& hardware, XDSPCompilableComponent*& system,
                            XDSPCompilableComponent*& cpu) const noexcept;

    // Null for a card that has no kind.
    const XKind* XgetKind() const noexcept                  { return kind; }

protected:
    XDSPPhysicalIOCardComponent() = default;
    explicit XDSPPhysicalIOCardComponent (const XKind& kindOfCard) noexcept;

    void xsetTypeName (const String& name)                  { typeName = name; }
    // The name the card takes in its slot.
    virtual String xgetSlotName();
    // Takes the name, or the next free one in the schematic that holds the card already.
    void xtakeName (const String& wanted);
    // The first channel of the card in the system modules and the device's points of its kind.
    int64 xgetFirstChannel() const noexcept;
    // The card's point of that behaviour and index, or null.
    XIO* xgetPoint (int behaviour, int index) const;
    // Resets channels [first, first + count) of the module, those a single card can own.
    static void xresetChannels (XDSPCompilableComponent* module, int64 first, int64 count);

private:
    const XKind* kind = nullptr;
    KorvelIOType ioType = KorvelIOTypeLocalAudio;
    unsigned int slotNumber = 0;
    uint16 ioBufferOffset = 0;
    unsigned int typeOrder = 0;
    unsigned int pointsPerCard = 0;
    String typeName;
    String nameOverride;
    bool inputCard = false;
    XDSPCompilableComponent* hardwareModule = nullptr;   // not owned
    XDSPCompilableComponent* systemModule = nullptr;     // not owned
    XDSPCompilableComponent* cpuModule = nullptr;        // not owned

    // The buffer of point p, wide, so that a number past 16 bits can be told; -1 without a kind.
    int64 xgetWideBuffer (int64 pointIndex) const noexcept;
    bool xusesSlotMinusOne() const noexcept;
    void xsetPointLabel (int behaviour, int index, String& label);

    JUCE_LEAK_DETECTOR (XDSPPhysicalIOCardComponent)
};

//==============================================================================
// The audio cards: analog, AES/EBU or USB by their definition.
class XDSPAudioPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPAudioPhysicalIOCardComponent();
    void XobjectInitialize() override;
    // 0 analog, 1 AES/EBU, 2 USB.
    virtual int XgetAudioCardType()    { return audioCardType; }

protected:
    String xgetSlotName() override;

private:
    int audioCardType = 0;
};

class XDSPControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent       { public: XDSPControlPhysicalIOCardComponent(); };
class XDSPSerialPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent        { public: XDSPSerialPhysicalIOCardComponent(); };
class XDSPLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent         { public: XDSPLogicPhysicalIOCardComponent(); };
class XDSPRelayPhysicalOutputCardComponent : public XDSPPhysicalIOCardComponent     { public: XDSPRelayPhysicalOutputCardComponent(); };
class XDSPNetworkPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent       { public: XDSPNetworkPhysicalIOCardComponent(); };
class XDSPNetworkLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent  { public: XDSPNetworkLogicPhysicalIOCardComponent(); };
class XDSPNetworkControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent { public: XDSPNetworkControlPhysicalIOCardComponent(); };

// The processor's trigger outputs (2 to 64 of them): its labels stay its own, and the triggers
// it no longer has are reset in the CPU module.
class XDSPTriggerActionIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPTriggerActionIOCardComponent();
    bool XreConstructIOPointsFromDefinition() override;
    bool XtriggerConnectivityComponentCheckLabelName (bool, XComponent*, XComponent*, String&, String&) override    { return true; }
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, String&) override   { return true; }
};
