#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"

/*  The editor of one processor's DSP schematic: a document editor that checks every dropped or
    pasted module against the device model, its processor, the sampling rate, the instance limits
    and the exclusive partners; refuses to add or delete modules of a fixed-architecture device;
    asks before a sampling-rate change that invalidates the device's IO cards and re-validates the
    modules after it. Message thread only. */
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

protected:
    String deviceModelName;
    String deviceProcessorName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSchematicEditor)
};
