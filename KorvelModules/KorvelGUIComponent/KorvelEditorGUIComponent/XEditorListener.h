#pragma once

#include "KorvelJuceHeader.h"

class XAWDSPModuleComponent;
class XBaseContainer;
class XBaseDevice;
class XCTLModuleComponent;
class XDSPModuleComponent;

// How the container of an edit request is reached: on its own, or through the device that holds
// it (a processor's CAN controller, a controller inside its processor). The host keys its child
// panels by this kind and the component ID.
enum KorvelContainerComponentType : int
{
    KorvelContainerComponentOwn = 0,
    KorvelContainerComponentHeldByDevice = 1
};

/*  The host of an editor (its editor panel) hears here what the editor asks of it: open or close
    the editors and panels of the objects in it, and that its drawing changed size or a drag moves
    over it. The first argument of each request is the component ID of the object concerned.
    An editor calls every registered listener, the one registered last first. Message thread only. */
class XEditorListener
{
public:
    virtual ~XEditorListener() = default;

    // Open (or bring forward) an editor panel for the container; `flag` is free for the host.
    virtual void XeditContainerRequest (unsigned short componentID, KorvelContainerComponentType kind,
                                        XBaseContainer* container, int flag) = 0;
    virtual void XdestroyContainerEditorRequest (unsigned short componentID, XBaseContainer* container) = 0;
    virtual void XeditDSPParameterRequest (unsigned short componentID, XDSPModuleComponent* module) = 0;
    virtual void XeditAWDSPParameterRequest (unsigned short componentID, XAWDSPModuleComponent* module) = 0;
    virtual void XeditSimpleDSPDeviceParameterRequest (unsigned short componentID, XBaseDevice* device,
                                                       const String& name, XDSPModuleComponent* module) = 0;
    virtual void XeditDSPMicPreParameterRequest (unsigned short componentID, const String& name, XDSPModuleComponent* first,
                                                 XDSPModuleComponent* second, XDSPModuleComponent* third) = 0;
    virtual void XeditSystemMIPsRequest (unsigned short componentID, XDSPModuleComponent* system,
                                         XDSPModuleComponent* secondCore) = 0;
    virtual void XdestroyDSPCTLParameterEditorRequest (unsigned short componentID) = 0;
    // Sets `opened` when the parameter editor of that module is open.
    virtual void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short componentID, bool& opened) = 0;
    virtual void XeditCTLParameterRequest (unsigned short componentID, XCTLModuleComponent* module) = 0;
    virtual void XeditDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device) = 0;
    virtual void XdestroyDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device) = 0;
    // Close everything opened for a component that is being removed.
    virtual void XeditComponentRemoveRequest (unsigned short componentID) = 0;
    virtual void XeditorResized (int width, int height) = 0;
    // A dragged item is over the editor at this point (editor coordinates); the host scrolls.
    virtual void XeditorDragAndDropMousePosition (int x, int y) = 0;
};

// The list editors (schedules, 3rd-party controls) hear from their tables that a table's size
// changed. Message thread only.
class XEditorListResizedListener
{
public:
    virtual ~XEditorListResizedListener() = default;

    virtual void XlistResized (int width, int height) = 0;
};
