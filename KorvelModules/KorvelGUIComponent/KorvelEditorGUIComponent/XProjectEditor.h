#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"

class XBaseDevice;
class XPhysicalDevice;
class XProjectContainer;
class XProjectPresetContainer;

/*  The editor of a project's system view: a document editor that decides what may be dropped or
    pasted into the project and prepares each new device or system component, opens the device
    option dialog for a newly placed configurable device, and forwards going online and offline,
    preset activation and the document's minimum size to the project. The project's change
    messages reach the editor's own component part (XComponent's change handling) and so
    whoever listens to the editor. Message thread only. */
class XProjectEditor : public XDocumentEditor
{
public:
    explicit XProjectEditor (XBaseContainer* container);
    ~XProjectEditor() override;

    XProjectPresetContainer* XgetProjectPreset();
    void XsetEditingProjectMinimumSize (int width, int height);

    bool XprojectGoOnlinePreProcessingCheck (Array<XBaseDevice*>& devices, Array<String>& names, Array<bool>& mappedFlags,
                                             Array<String>& unitNames, Array<bool>& onlineFlags, Array<bool>& selectionFlags,
                                             Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                             Array<bool>& backupFlags, String& backupMessage, bool& backupAllowed,
                                             String& message, KorvelResultStatus& status);
    bool XprojectGoOnline (Array<XPhysicalDevice*>& physicalDevices, Array<XBaseDevice*>& devices, Array<bool>& reachFlags,
                           Array<bool>& selectionFlags, Array<KorvelDSPNetlistModifiedType>& modifiedTypes,
                           Array<bool>& loadFlags, bool& pushOption, String& message);
    bool XprojectGoOnlineSuccessPostProcessing (KorvelResultStatus& status, String& message);
    bool XprojectGoOffline (KorvelResultStatus& status, String& message);
    bool XprojectGoOfflineSuccessPostProcessing (bool retrieve, KorvelResultStatus& status, String& message);
    bool XprojectActivatePreset (bool online, unsigned short presetID);

    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;

    static constexpr int C_noProjectMessage = 14;
    static constexpr int C_cardDialogTitleLabel = 674;
    // The device option dialog, and the device dialog whose end also refreshes the property panel.
    static constexpr int C_cardDialogID = 2;
    static constexpr int C_deviceDialogID = 3;

private:
    XProjectContainer* xgetProject() const noexcept;
    // Message 14 on a line of its own; status 2 when given.
    static void xnoProject (String& message, KorvelResultStatus* status);

    // Set while the option dialog of a device dropped here is up: the editor listens to it and
    // closes it when it goes first.
    bool cardDialogShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectEditor)
};
