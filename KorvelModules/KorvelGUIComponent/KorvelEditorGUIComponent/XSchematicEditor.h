#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"

class XDSPModuleComponent;
class XSchematicContainer;

/*  The editor of one processor's DSP schematic: a document editor that checks every dropped or
    pasted module against the device model, its processor, the sampling rate, the instance limits
    and the exclusive partners; refuses to add or delete modules of a fixed-architecture device;
    asks before a sampling-rate change that invalidates the device's IO cards and re-validates the
    modules after it. The cards go only once the schematic has taken the new rate, and a rate
    code outside the three known ones is refused before anything is asked. Message thread only. */
class XSchematicEditor : public XDocumentEditor
{
public:
    explicit XSchematicEditor (XBaseContainer* container);
    ~XSchematicEditor() override;

    void XsetEditingDeviceModelName (const String& model, const String& processor);
    const String& XgetEditingDeviceModelName() const noexcept        { return deviceModelName; }
    const String& XgetEditingDeviceProcessorName() const noexcept    { return deviceProcessorName; }
    // Asks the host for the microphone-preamplifier editor of the schematic.
    void XeditMicPreParameters();
    // Asks the host for the processing-load view of the schematic.
    void XeditSystemMIPs();
    void XregenerateProjectMissingPresetEntry();

    void XguiComponentDeleteRequestHandler() override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // The instance limit of a limited module: per-core limit × cores; the total limit when that
    // is 0 or when the total is smaller (a total of 0 is none).
    static unsigned int XinstanceLimit (unsigned int perCore, unsigned int cores, unsigned int total) noexcept;

    static constexpr int C_samplingRateRow = 43;
    static constexpr int C_firstCardSlotRow = 114;
    static constexpr int C_lastCardSlotRow = 137;
    static constexpr int C_moduleTypeMessage = 122;
    static constexpr int C_notForModelMessage = 123;
    static constexpr int C_placedAnywayMessage = 124;
    static constexpr int C_limitReachedMessage = 164;
    static constexpr int C_forThisDesignMessage = 165;
    static constexpr int C_notForRateMessage = 373;
    static constexpr int C_fixedArchitectureMessage = 381;
    static constexpr const char* C_exclusiveText = " cannot co-exists with module type ";

protected:
    String deviceModelName;
    String deviceProcessorName;

private:
    XSchematicContainer* xgetSchematic() const noexcept;
    bool xisFixedArchitecture() const;
    // The checks of a module before it is placed; false when it is refused.
    bool xcheckModule (XDSPModuleComponent& module, XSchematicContainer& schematic);
    static String xquoted (const String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSchematicEditor)
};
