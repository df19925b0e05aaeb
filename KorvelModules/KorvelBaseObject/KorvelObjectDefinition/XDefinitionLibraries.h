#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XContainerDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XEditorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIODefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLinkDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XMiniPanelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"

// A library whose tables hold definitions of one class; `libraryName` names it in log lines.
template <class Definition>
class XKindDefinitionLibrary : public XObjectDefinitionLibrary
{
protected:
    explicit XKindDefinitionLibrary (const char* name) noexcept : libraryName (name) {}

    bool xloadComponentDefinition (XmlElement* element) override
    {
        return xloadNewDefinition (new Definition(), element, libraryName);
    }

    const char* const libraryName;
};

#define KORVEL_KIND_LIBRARY(LibraryClass, DefinitionClass)                                    \
    class LibraryClass : public XKindDefinitionLibrary<DefinitionClass>                       \
    {                                                                                         \
    public:                                                                                   \
        LibraryClass() : XKindDefinitionLibrary<DefinitionClass> (#LibraryClass) {}           \
        ~LibraryClass() override = default;                                                   \
    private:                                                                                  \
        JUCE_LEAK_DETECTOR (LibraryClass)                                                     \
    };

KORVEL_KIND_LIBRARY (XIODefinitionLibrary, XIODefinition)
KORVEL_KIND_LIBRARY (XLinkDefinitionLibrary, XLinkDefinition)
KORVEL_KIND_LIBRARY (XDeviceProcessorDefinitionLibrary, XDeviceProcessorDefinition)
KORVEL_KIND_LIBRARY (XIOBoardDefinitionLibrary, XIOBoardDefinition)
KORVEL_KIND_LIBRARY (XControlDefinitionLibrary, XControlDefinition)
KORVEL_KIND_LIBRARY (XContainerDefinitionLibrary, XContainerDefinition)
KORVEL_KIND_LIBRARY (XEditorDefinitionLibrary, XEditorDefinition)
KORVEL_KIND_LIBRARY (XMiniPanelDefinitionLibrary, XMiniPanelDefinition)
KORVEL_KIND_LIBRARY (XAWDSPDefinitionLibrary, XAWDSPModuleDefinition)
KORVEL_KIND_LIBRARY (XDSPDefinitionLibrary, XDSPModuleDefinition)
KORVEL_KIND_LIBRARY (XCTLDefinitionLibrary, XDSPModuleDefinition)
KORVEL_KIND_LIBRARY (XSystemComponentDefinitionLibrary, XSystemComponentDefinition)
KORVEL_KIND_LIBRARY (XCabrelonDeviceDefinitionLibrary, XCabrelonDeviceDefinition)

#undef KORVEL_KIND_LIBRARY

//==============================================================================
// The device models, filed by boot ID as well.
class XDeviceModelDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDeviceModelDefinitionLibrary() = default;
    ~XDeviceModelDefinitionLibrary() override = default;

    // The model filed under the boot ID, or null.
    XDeviceModelDefinition::Ptr XgetDeviceModelDefinition (uint16 bootID) const    { return bootIDMap[static_cast<int16> (bootID)]; }

    void XcleanupLibraries() override;

protected:
    bool xloadComponentDefinition (XmlElement* element) override;

private:
    HashMap<int16, XDeviceModelDefinition::Ptr> bootIDMap { 101 };

    JUCE_LEAK_DETECTOR (XDeviceModelDefinitionLibrary)
};

//==============================================================================
// The maker's device models and the devices of other makers, and the device definitions of
// installed Lua drivers.
class XTaldorDeviceDefinitionLibrary : public XKindDefinitionLibrary<XTaldorDeviceDefinition>
{
public:
    XTaldorDeviceDefinitionLibrary() : XKindDefinitionLibrary<XTaldorDeviceDefinition> ("XTaldorDeviceDefinitionLibrary") {}
    ~XTaldorDeviceDefinitionLibrary() override = default;

    // Re-reads the definition with the element's ID (a new definition takes the place of the
    // filed one, which is retired), or installs a new one. False for a missing ID or a refused
    // definition (the filed one then stays).
    bool XreloadComponentDefinition (XmlElement* element);

    // Installs or re-reads (as above) the device definitions of one Lua-driver file (header type 15):
    // every DEFINITION of every DRIVER_DEF of every LIBRARY. False when the file is missing,
    // of another type or does not parse, or when a definition fails (the others still load).
    bool XreInstallLuaDriverDeviceXML (const String& fileFullPath);

private:
    JUCE_LEAK_DETECTOR (XTaldorDeviceDefinitionLibrary)
};
