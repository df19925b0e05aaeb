#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"

void XEditorPanel::XeditDSPParameterRequest (unsigned short, XDSPModuleComponent*) {}
void XEditorPanel::XeditAWDSPParameterRequest (unsigned short, XAWDSPModuleComponent*) {}
void XEditorPanel::XeditSimpleDSPDeviceParameterRequest (unsigned short, XBaseDevice*, const String&, XDSPModuleComponent*) {}
void XEditorPanel::XeditDSPMicPreParameterRequest (unsigned short, const String&, XDSPModuleComponent*, XDSPModuleComponent*,
                                                   XDSPModuleComponent*) {}
void XEditorPanel::XeditSystemMIPsRequest (unsigned short, XDSPModuleComponent*, XDSPModuleComponent*) {}
void XEditorPanel::XeditCTLParameterRequest (unsigned short, XCTLModuleComponent*) {}
void XEditorPanel::XeditDeviceControlContainerRequest (unsigned short, XBaseDevice*) {}

XControlPanel* XEditorPanel::XcreateChildControlPanel (unsigned short, int, int, const String&, Array<XCompilableComponent*>&, String&)
{
    return nullptr;
}

XControlPanel* XEditorPanel::XcreateChildSimpleDSPDeviceControlPanel (unsigned short, int, int, const String&,
                                                                      Array<XCompilableComponent*>&, XBaseDevice*, String&)
{
    return nullptr;
}

XMultiPageControlPanel* XEditorPanel::XcreateChildDeviceControlPanel (unsigned short, int, int, const String&, XBaseDevice*)
{
    return nullptr;
}

void XEditorPanel::XpageChangeRequestHandler (const String&) {}
void XEditorPanel::XpageLogoutRequestHandler() {}
void XEditorPanel::XpanelLogoutRequestHandler() {}
