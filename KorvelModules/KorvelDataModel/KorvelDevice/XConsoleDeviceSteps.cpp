/*
 * Gives a console device its first child documents, chosen by the compile type of its model. The
 * one public function switches on that type and hands over to a helper that makes a template
 * document, a named page or the three site manager lists. The helpers keep new children in unique
 * pointers until they are filled and only then add them to the console, so a failed creation or
 * template load logs an error and leaves the console's children as they were.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelUtility/XLogger.h"
#include <memory>

namespace
{
    const String C_logPrefix ("XOzkConsoleDevice::XcreateDefaultChild: ");

    std::unique_ptr<XBaseObject> xmake (KorvelObjectID id, XBaseContainer& console)
    {
        // The console is a container and an object through its other base.
        return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (id, dynamic_cast<const XBaseObject*> (&console), nullptr));
    }

    XBaseObject* xfail (const char* what)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + "Error creating child " + what);
        return nullptr;
    }

    XBaseObject* xadd (XBaseContainer& console, std::unique_ptr<XBaseObject> child)
    {
        auto* added = child.release();
        console.XaddChild (added);
        return added;
    }

    // A document loaded from the embedded template the model names.
    XBaseObject* xmakeFromTemplate (XBaseContainer& console, const XCabrelonDeviceDefinition& definition, KorvelObjectID id,
                                    const char* what)
    {
        auto child = xmake (id, console);
        // Casting a null child gives null too, so one test covers both a failed creation and a
        // child that is no container. It has to come first in the condition, because the load is
        // called through this pointer.
        auto* container = dynamic_cast<XBaseContainer*> (child.get());
        const String& resource = definition.XgetChildContainerTemplate();
        if (container == nullptr || resource.isEmpty() || ! container->XloadContainerXMLFromResource (resource.toRawUTF8()))
            return xfail (what);
        return xadd (console, std::move (child));
    }

    // A first page under the devices' default page name.
    XBaseObject* xmakeNamedPage (XBaseContainer& console, KorvelObjectID id, const char* what)
    {
        auto child = xmake (id, console);
        if (child == nullptr)
            return xfail (what);
        // A child that is no named component is still added, only without the name.
        if (auto* named = dynamic_cast<XNamedComponent*> (child.get()))
            named->XsetName (XBaseDevice::C_deviceDefaultScreenName);
        return xadd (console, std::move (child));
    }

    // The site manager's three lists, all or none; the web server starts with its own first page.
    XBaseObject* xmakeSiteManager (XBaseContainer& console)
    {
        auto webServer = xmake (XConsoleDeviceSteps::C_webServerObjectID, console);
        auto thirdParty = xmake (XConsoleDeviceSteps::C_thirdPartyControlObjectID, console);
        auto schedule = xmake (XConsoleDeviceSteps::C_scheduleObjectID, console);
        auto* webContainer = dynamic_cast<XBaseContainer*> (webServer.get());
        if (webContainer == nullptr || thirdParty == nullptr || schedule == nullptr)
            return xfail ("web panel");   // what was made goes with the unique pointers

        // All three lists exist by now, so the page is never made for a web server that is then
        // thrown away.
        webContainer->XcreateDefaultChild();
        auto* added = xadd (console, std::move (webServer));
        xadd (console, std::move (thirdParty));
        xadd (console, std::move (schedule));
        return added;
    }
}

XBaseObject* XConsoleDeviceSteps::XcreateDefaultChild (XBaseContainer& console, const XCabrelonDeviceDefinition* definition)
{
    // A null definition reads as C_compileTypeNone and falls to the default, so the two template
    // cases can dereference it without a test of their own.
    switch (XgetCompileType (definition))
    {
        case C_compileTypeDSP:           return xmakeFromTemplate (console, *definition, C_schematicObjectID, "schematic");
        case C_compileTypeTouch:         return xmakeNamedPage (console, C_touchPanelObjectID, "touch panel");
        case C_compileTypeMini:          return xmakeFromTemplate (console, *definition, C_miniPanelObjectID, "mini panel");
        case C_compileTypePC:            return xmakeNamedPage (console, C_pcPanelObjectID, "PC panel");
        case C_compileTypeSiteManager:   return xmakeSiteManager (console);
        case C_compileTypeTaldorControl: return xmakeNamedPage (console, C_controllerPageObjectID, "touch panel");
        // Types 0 and 7 and unknown numbers end here without a log line, so null alone does not
        // tell a console that starts empty from a failure.
        default:                         return nullptr;
    }
}
