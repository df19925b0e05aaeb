#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"

class XBaseContainer;
class XBaseObject;

/*  What a console device is and which documents it starts with, decided by the compile type of
    its model's definition: one console class stands for every shape the models name. */
namespace XConsoleDeviceSteps
{
    // The compile types of a console model; any other text of the definition reads as none.
    enum XCompileType : int
    {
        C_compileTypeNone = 0,
        C_compileTypeDSP = 1,
        C_compileTypeTouch = 2,
        C_compileTypeMini = 3,
        C_compileTypePC = 4,
        C_compileTypeSiteManager = 5,
        C_compileTypeTaldorControl = 6,
        C_compileTypeTaldorDSP = 7
    };

    // The children the factory makes for each shape.
    constexpr KorvelObjectID C_schematicObjectID = 130005;
    constexpr KorvelObjectID C_touchPanelObjectID = 130013;
    constexpr KorvelObjectID C_miniPanelObjectID = 130008;
    constexpr KorvelObjectID C_pcPanelObjectID = 130007;
    constexpr KorvelObjectID C_webServerObjectID = 130014;
    constexpr KorvelObjectID C_thirdPartyControlObjectID = 130016;
    constexpr KorvelObjectID C_scheduleObjectID = 130017;
    constexpr KorvelObjectID C_controllerPageObjectID = 130020;

    // The definition's compile type; none without a definition.
    inline int XgetCompileType (const XCabrelonDeviceDefinition* definition) noexcept
    {
        return definition != nullptr ? definition->XgetCompileType() : C_compileTypeNone;
    }

    // Makes the console's first documents for its compile type and adds them to `console`: a
    // schematic or mini panel from the definition's template, a page named "Page 1", or the
    // site manager's web server, 3rd-party control and schedule lists in that order. Answers the
    // child made (the web server for a site manager); null for the types that start empty and on
    // failure, which is logged and adds nothing. The caller brings a new schematic's model limits
    // up to date.
    XBaseObject* XcreateDefaultChild (XBaseContainer& console, const XCabrelonDeviceDefinition* definition);
}
