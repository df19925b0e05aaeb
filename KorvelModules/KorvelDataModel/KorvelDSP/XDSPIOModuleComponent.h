#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"

/*  The block at the edge of a DSP schematic that stands for the device's physical inputs or
    outputs of one kind. Beside being an ordinary compiled block it knows which kind of IO it
    stands for (fixed by its class), whether it is the input or the output side (from its
    definition), how many of its channels the device backs with physical IO (set by the
    schematic, never saved), the rules a label of its points must pass, and it hands a rename
    of its points to the device side. The user can neither delete nor copy it. */
class XDSPIOModuleComponent : public XDSPCompilableComponent
{
public:
    ~XDSPIOModuleComponent() override = default;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;

    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* point, XComponent* origin, String& label,
                                                      String& message) override;
    // Always true: the device side decides what it does with the label.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* origin,
                                                                 String& label) override;

    int XgetPhysicalInputConnection() override     { return numberOfPhysicalInputs; }
    int XgetPhysicalOutputConnection() override    { return numberOfPhysicalOutputs; }

    //==============================================================================
    KorvelIOType XgetIOType() const noexcept    { return ioType; }
    // Output (1) for a definition that is a signal source, input (0) for any other DSP module
    // definition, C_noBehaviour without one.
    KorvelIOBehavior XgetIOBehaviour();

    void XgetNumberOfPhysicalIO (int& inputs, int& outputs) const noexcept
    {
        inputs = numberOfPhysicalInputs;
        outputs = numberOfPhysicalOutputs;
    }
    int XgetNumberOfPhysicalInput() const noexcept     { return numberOfPhysicalInputs; }
    int XgetNumberOfPhysicalOutput() const noexcept    { return numberOfPhysicalOutputs; }

    // Each setter tells the module's views.
    void XsetNumberOfPhysicalIO (int inputs, int outputs);
    void XsetNumberOfPhysicalInput (int inputs);
    void XsetNumberOfPhysicalOutput (int outputs);

    // Set the label of one point and tell the views; an index outside the points changes nothing.
    void XsetInputPointLabel (int index, String& label);
    void XsetOutputPointLabel (int index, String& label);

    static constexpr KorvelIOBehavior C_noBehaviour = static_cast<KorvelIOBehavior> (99);

    // The drawing of the active physical channels.
    static const String C_activePhysicalIOText;              // "Active Physical IO"
    static constexpr unsigned int C_activeTextColour = 0x00EE33u;
    static constexpr unsigned int C_activeBarColour = 0x6F6F6Fu;
    static constexpr uint32 C_activeLabelColour = 0xFF00EE33u;

protected:
    explicit XDSPIOModuleComponent (KorvelIOType type) : ioType (type) {}

private:
    // The points of the input or the output list, up to its count.
    int xcount (bool inputs) const noexcept;
    XIO* xpoint (bool inputs, int index) const noexcept;
    void xsetPointLabel (XIO* point, String& label);

    const KorvelIOType ioType;
    int numberOfPhysicalInputs = 0;
    int numberOfPhysicalOutputs = 0;

    JUCE_LEAK_DETECTOR (XDSPIOModuleComponent)
};

// Analog and card audio of the processor (definitions 3, 4, 116, 117).
class XDSPAudioIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPAudioIOModuleComponent() : XDSPIOModuleComponent (KorvelIOTypeSystemAudio) {}
};

// GPIO logic (definitions 73, 74, 118, 119 and the action trigger 121).
class XDSPLogicIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPLogicIOModuleComponent() : XDSPIOModuleComponent (KorvelIOTypeSystemLogic) {}
};

// GPIO voltage control (definitions 122, 123).
class XDSPControlIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPControlIOModuleComponent() : XDSPIOModuleComponent (KorvelIOTypeSystemControl) {}
};

// Network (Dante) audio (definitions 63, 64).
class XDSPNetworkIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPNetworkIOModuleComponent() : XDSPIOModuleComponent (KorvelIOTypeNetworkAudio) {}
};
