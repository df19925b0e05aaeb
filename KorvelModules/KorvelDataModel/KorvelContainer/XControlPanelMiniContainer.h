#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

class XCabrelonMiniPanelConfig;

/*  The face of a Cabrelon mini wall panel: the panel's picture with its mini buttons and dial,
    each bound to processor parameters. Compiling the page turns its mini controls into the
    panel's table of 64-byte records that is sent to the panel. A new mini-panel device takes its
    page from the embedded default panel of its model. */
class XControlPanelMiniContainer : public XControlPanelContainer
{
public:
    XControlPanelMiniContainer();
    ~XControlPanelMiniContainer() override = default;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // The page base's rows without the password: a mini panel has no password.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;

    // Added virtual operation: fills `config` with the records of the page's mini controls, in
    // child order, after binding each to the compile's devices (maps keyed by project device
    // ID). Records met once the table is full are left out: the status then becomes a warning
    // and the message says how many records. False with status 2 and a message line when there is no
    // table or a control's records cannot be written.
    virtual bool XcompileMiniPanel (XDeviceIDMap& devicePhysicalIDs, XDeviceIDMap& allDevicePhysicalIDs,
                                    XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                    XCabrelonMiniPanelConfig* config, KorvelResultStatus& status, String& message);

    // The page file of the page alone (XML type 6).
    bool XloadPanelXML (const String& path);
    bool XloadPanelXML (const File& file);
    bool XsavePanelXML (const String& path);
    bool XsavePanelXML (const File& file);

    static const String C_allowedXMLNode[1];    // "COMPONENT"
    static const XPanelKindValues C_kindValues;

private:
    JUCE_LEAK_DETECTOR (XControlPanelMiniContainer)
};
