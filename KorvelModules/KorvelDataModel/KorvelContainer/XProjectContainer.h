#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"

class XProjectPresetContainer;

/*  The project document. This is the part that the object model reads (to find the project of
    a component, to fill the title block of a drawing, to name presets); the project's own
    subsystem completes the class. */
class XProjectContainer : public XDocumentContainer
{
public:
    ~XProjectContainer() override = default;

    virtual const String& XgetProjectCompanyName() = 0;
    virtual const String& XgetProjectCompanyAddress() = 0;
    virtual const String& XgetProjectAuthor() = 0;

    // The name of a DSP or console device's module with that component ID, and of one of its
    // parameters; empty text for any other device or a module or parameter it lacks.
    virtual String XgetProjectDeviceModuleName (unsigned short deviceID, unsigned short moduleID) = 0;
    virtual String XgetProjectDeviceModuleParamName (unsigned short deviceID, unsigned short moduleID,
                                                     unsigned char parameter) = 0;
    // The component ID of the Taldor DSP device that has the option on (0 the scheduler, 1 the
    // project controller), or 0 when none has.
    virtual unsigned short XgetProjectOptionMasterDevicePermID (int option) = 0;

    // The project's preset list.
    virtual XProjectPresetContainer* XgetProjectPresetContainer() = 0;

protected:
    XProjectContainer() = default;
};
