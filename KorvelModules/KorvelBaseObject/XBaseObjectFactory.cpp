/*
 * Turns a numeric object ID into a new object: modules, IO points, links, containers, devices,
 * proxies, editors and views alike. XcreateObject looks the ID up through xfindRow, calls the
 * maker stored in the row, then stamps the result with its ID, parent and view ID and sets up
 * container checks. XcreateGUIObject later feeds the stamped view ID back into XcreateObject, with
 * the model itself as creation data. The look-up runs on a sorted list of ranges parsed from the
 * table's text at first use. A test maker, shared by the whole process, can supply objects for
 * listed or unknown IDs.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPIN_CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPOUTCComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPActionTriggerCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelDSP/XDSPFeedbackModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIO.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelDataModel/KorvelBaseComponent/XDeviceIOCard.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicGateComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicTimingComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericIOModuleComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCANControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlVawenControlComponent.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/VawenPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelLuaContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextBoxComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBUDPComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLConverterComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLFeedbackStorageComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericFlowComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryDataComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryFlowComponents.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextEditorComponent.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetUpdateComponent.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelDataModel/KorvelDevice/X3rdPartyDevice.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageLogoutButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPanelLogoutButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"
#include "KorvelDataModel/KorvelDevice/XQvdMerlaDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XBellaforteDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteLuaDevice.h"
#include "KorvelGUIComponent/KorvelAWDSPGUIComponent/XGUIAWDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLIO.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLLink.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLModuleComponent.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPIO.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPLink.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCANControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextEditorComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMeterComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMiniControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetUpdateComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlVawenComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorControlDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorDSPDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XVawenDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVCabrelonDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVPlainDeviceTiles.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorControlDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingEllipseComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingImageComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLabelComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLineComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingRectangleComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingWebBrowserComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlSchematicEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XMiniControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XProjectEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XPlainDeviceCards.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XBellaforteDSPDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemIO.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemLink.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailLink.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteDetailGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteIOLabelGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteOverviewGUIComponent.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelDataModel/KorvelCTL/XCTLULUA___CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLUIComponents.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/XDSP3rdPartyProxy.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/XDSPBellaforteProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include <algorithm>
#include <vector>

/*  The object-ID table: which class each object ID makes, what its constructor takes, which
    view the new object records and which checkers a new container gets. Saved files, device
    definitions and model objects name classes only by these numbers, so a number must always
    make the class given here.

    A row whose class is not built yet has no maker: the factory then logs "Not Yet Implemented"
    and makes nothing. Each class that is built fills its row's maker (the class named in the
    row's comment; creation data is passed on typed as that class's constructor parameter). */

namespace
{
    using XObjectCreator = XBaseObject* (*) (const void* creationData);

    // Short name for the no-object ID, used in the view column of the rows. An object made from
    // such a row has no view: XcreateGUIObject compares guiObjectID with this value and returns
    // null before any look-up.
    constexpr KorvelObjectID C_none = XBaseObject::C_noObjectID;

    // Tells apart the reasons for which a row may have no maker. XcreateObject decides whether to
    // build by testing create and not the kind, so a row of the second or third kind must also
    // hold a null create. The kind itself steers two things: the extra log line for processor
    // definitions, and whether the test maker may stand in for the row.
    enum XRowKind
    {
        XRowMakes,                 // makes its class once the class is built
        // The ID is still a known one: 230001, for example, is found by xfindRow, so neither the
        // unknown-ID message is logged nor the test maker asked. XcreateObject ends with null
        // because the row's create is null.
        XRowMakesNothing,          // an ID that stands for no class
        // Asking for such an ID, 610005 for instance, logs its own error first and then returns
        // null like other rows without a maker.
        XRowProcessorDefinition    // a processor definition, never instantiated
    };

    // One row of the table, filled by position in braces, so the order of these fields must match
    // the order of the values in each row. A row may cover many scattered ranges; what it says
    // holds for each ID in them. XcreateObject copies guiObjectID and the two flags out of the row
    // once the maker has run.
    struct XObjectIDRow
    {
        // Parsed by xgetSortedRanges, with a comma between entries and the first dash of an entry
        // between its bounds. A list split over two literals needs the comma at the end of the
        // first one, because adjacent literals are joined as they stand. Without it, "103-105"
        // followed by "107-114" would become "103-105107-114" and be read as the range 103 to
        // 105107.
        const char* ids;           // inclusive ranges and single IDs, as "1-2, 5-36, 39"
        // Called with the creation data exactly as XcreateObject received it. Which type that
        // pointer must have depends on the maker template chosen here, so changing the template of
        // a row changes what its callers have to pass.
        XObjectCreator create;     // null while the class is not built
        // Object ID of the view, itself looked up in this same table when XcreateGUIObject runs,
        // so it must belong to a row that makes a view. Example: ID 3 carries 500001, whose row
        // makes an XGUIDSPIOModuleComponent. The rows of the views carry C_none, which ends the
        // chain there.
        KorvelObjectID guiObjectID;
        // First argument for XinitContainerChecker. It matters when the object made is an
        // XBaseContainer; for other objects the value is read and dropped. Row 130014 sets it
        // without uniqueIDs, row 130001 sets both.
        bool uniqueNames;
        // Second argument for XinitContainerChecker, under the same condition as uniqueNames. The
        // rows for 130001 and 130005 are the ones that set it.
        bool uniqueIDs;
        // Must agree with create: XcreateObject would still run a maker found in a row marked as
        // making nothing, because it does not test for that kind.
        XRowKind kind;
    };

    // Maker for a class that is built without creation data. The parameter has no name because it
    // is ignored, yet it has to be there so that the function fits XObjectCreator and can sit in
    // the same column as the other makers. The class must be a complete type with a default
    // constructor and must convert to XBaseObject, which is why its header is included above.
    template <typename ObjectClass>
    XBaseObject* xmake (const void*)
    {
        // The constructor runs before XcreateObject assigns objectID, parent and guiObjectID, so
        // it can't rely on the values given there. Work that needs the ID or the parent belongs in
        // XobjectInitialize, which is called after those two are set.
        return new ObjectClass();
    }

    // A class whose constructor takes the creation data, typed as its parameter.
    template <typename ObjectClass, typename DataClass>
    XBaseObject* xmakeWith (const void* creationData)
    {
        // A cast from a void pointer adjusts no address. The caller must therefore have held a
        // pointer of exactly DataClass type when it was turned into creation data: an XDeviceID
        // for the proxies from 300000 on, an XIOBoardDefinition for the IO cards from 600000 on. A
        // pointer to another type would compile just as well and be misread here. Null stays null
        // and reaches the constructor.
        return new ObjectClass (static_cast<const DataClass*> (creationData));
    }

    // A class whose constructor binds to the object given as creation data (it registers with
    // it), so the object is passed on itself rather than as a read-only source.
    template <typename ObjectClass, typename DataClass>
    XBaseObject* xmakeBoundTo (const void* creationData)
    {
        // The inner cast restores the type, the outer one removes the const that the shared maker
        // signature adds. Since the constructor gets a writable pointer, the caller must not pass
        // an object that was defined const. The physical devices from 320000 on expect an
        // XDeviceProxy here, the device models from 700000 on an XPhysicalDevice, so the same
        // template needs different data depending on the row.
        return new ObjectClass (const_cast<DataClass*> (static_cast<const DataClass*> (creationData)));
    }

    // A view: the creation data is the model object it shows (XcreateGUIObject passes the
    // object itself). The model is reached through its object root, since a view binds to the
    // model's component part, which need not lie at the same address.
    template <typename ViewClass>
    XBaseObject* xmakeView (const void* creationData)
    {
        // The type named here must be the one the pointer had before it became void.
        // XcreateGUIObject passes its this pointer, an XBaseObject, which matches. A caller
        // holding an XComponent has to convert it to XBaseObject first, or the address may be off.
        auto* object = const_cast<XBaseObject*> (static_cast<const XBaseObject*> (creationData));
        // The run-time cast finds the component part wherever it lies in the object. If the object
        // has no such part, or the creation data was null, the result is null and the view's
        // constructor is called with null. This template makes no check of its own.
        return new ViewClass (dynamic_cast<XComponent*> (object));
    }

    // A display of a container: the creation data is the container, passed as its object root
    // (the container part need not lie at the same address).
    template <typename DisplayClass>
    XBaseObject* xmakeDisplay (const void* creationData)
    {
        // Same rule as for the views: the caller converts the container to XBaseObject before
        // handing it over, because this cast takes the address as it is.
        auto* object = const_cast<XBaseObject*> (static_cast<const XBaseObject*> (creationData));
        // An object that is not an XBaseContainer gives null here, and the display is still
        // constructed, with null as its container. The editors from 220000 on and the display
        // 215000 are made this way.
        return new DisplayClass (dynamic_cast<XBaseContainer*> (object));
    }

    constexpr XObjectCreator C_notBuilt = nullptr;

    // Rows in ascending order of object ID; the class made by each row is given in its comment.
    const XObjectIDRow C_objectIDTable[] = {
        // DSP modules
        { "0", nullptr, C_none, false, false, XRowMakesNothing },
        { "1-2, 5-36, 39, 41-42, 51, 53-60, 62, 65-66, 68, 70-71, 75-77, 79, 86-87, 89, 92-97, 99-100, 103-105, "
          "107-114, 120, 124-125, 144, 149-150, 157, 512-523, 525-535, 1001-1006",
          &xmake<XDSPCompilableComponent>, 500000, false, false, XRowMakes },
        { "3-4, 116-117", &xmake<XDSPAudioIOModuleComponent>, 500001, false, false, XRowMakes },
        { "63-64", &xmake<XDSPNetworkIOModuleComponent>, 500001, false, false, XRowMakes },
        { "73-74, 118-119, 121", &xmake<XDSPLogicIOModuleComponent>, 500001, false, false, XRowMakes },
        { "122-123", &xmake<XDSPControlIOModuleComponent>, 500001, false, false, XRowMakes },
        { "137-138", &xmake<XDSPCompilableComponent>, 500002, false, false, XRowMakes },
        { "2057, 2068, 2155", &xmake<XAWDSPModuleComponent>, 500008, false, false, XRowMakes }, // XAWDSPModuleComponent

        // Feedback module, further DSP blocks, IO cards and trigger blocks
        { "64000", &xmake<XDSPFeedbackModuleComponent>, 500007, false, false, XRowMakes },
        { "65499-65504, 65516, 65518-65519, 65528-65531", &xmake<XDSPCompilableComponent>, 500000, false, false, XRowMakes },
        { "65505", &xmake<XDSPRelayPhysicalOutputCardComponent>, 500002, false, false, XRowMakes },                    // XDSPRelayPhysicalOutputCardComponent
        { "65506-65507", &xmake<XDSPSerialPhysicalIOCardComponent>, 500002, false, false, XRowMakes },              // XDSPSerialPhysicalIOCardComponent
        { "65508-65509", &xmake<XDSPNetworkControlPhysicalIOCardComponent>, 500002, false, false, XRowMakes },              // XDSPNetworkControlPhysicalIOCardComponent
        { "65510-65511", &xmake<XDSPNetworkLogicPhysicalIOCardComponent>, 500002, false, false, XRowMakes },              // XDSPNetworkLogicPhysicalIOCardComponent
        { "65512-65515, 65526-65527", &xmake<XDSPAudioPhysicalIOCardComponent>, 500002, false, false, XRowMakes }, // XDSPAudioPhysicalIOCardComponent
        { "65517", &xmake<XDSPActionTriggerCompilableComponent>, 500000, false, false, XRowMakes },
        { "65520", &xmake<XDSPTriggerActionIOCardComponent>, 500003, false, false, XRowMakes },                    // XDSPTriggerActionIOCardComponent
        { "65521", &xmake<XDSPControlPhysicalIOCardComponent>, 500002, false, false, XRowMakes },                    // XDSPControlPhysicalIOCardComponent
        { "65522-65523", &xmake<XDSPLogicPhysicalIOCardComponent>, 500002, false, false, XRowMakes },              // XDSPLogicPhysicalIOCardComponent
        { "65524-65525", &xmake<XDSPNetworkPhysicalIOCardComponent>, 500002, false, false, XRowMakes },              // XDSPNetworkPhysicalIOCardComponent

        // System components and drawing elements
        { "65532-65534, 66000, 70000-70009, 70012-70014, 70018-70020, 75000-75014, 76000-76029, 77000-77004, 78000",
          &xmake<XSystemComponent>, 501000, false, false, XRowMakes },               // XSystemComponent
        { "70010", &xmake<XDrawingLabelComponent>, 501304, false, false, XRowMakes }, // XDrawingLabelComponent
        { "70011", &xmake<XDrawingRectangleComponent>, 501311, false, false, XRowMakes }, // XDrawingRectangleComponent
        { "70015", &xmake<XDrawingImageComponent>, 501305, false, false, XRowMakes }, // XDrawingImageComponent
        { "70016", &xmake<XDrawingLineComponent>, 501314, false, false, XRowMakes }, // XDrawingLineComponent
        { "70017", &xmake<XDrawingEllipseComponent>, 501315, false, false, XRowMakes }, // XDrawingEllipseComponent

        // Project presets, schedules and 3rd-party control lists
        { "78100", &xmake<XProjectPresetContainer>, C_none, false, false, XRowMakes }, // XProjectPresetContainer
        { "78101", &xmake<XProjectPreset>, C_none, false, false, XRowMakes },        // XProjectPreset
        { "78102", &xmake<XProjectScheduleContainer>, C_none, true, false, XRowMakes }, // XProjectScheduleContainer
        { "78103", &xmake<XProjectScheduleComponent>, C_none, false, false, XRowMakes }, // XProjectScheduleComponent
        { "78104", &xmake<XProjectThirdPartyControlContainer>, C_none, true, false, XRowMakes }, // XProjectThirdPartyControlContainer
        { "78105", &xmake<XProjectThirdPartyControlComponent>, C_none, false, false, XRowMakes }, // XProjectThirdPartyControlComponent

        // IO point and link bases
        { "80000", &xmake<XIO>, 500100, false, false, XRowMakes },                   // XIO
        { "80001", &xmake<XCompilableIO>, 500101, false, false, XRowMakes },         // XCompilableIO
        { "80002", &xmake<XSystemIO>, 501101, false, false, XRowMakes },             // XSystemIO
        { "80003", &xmake<XCompilableIO>, 500150, false, false, XRowMakes },         // XCompilableIO
        { "90000", &xmake<XLink>, 500200, false, false, XRowMakes },                 // XLink
        { "90001", &xmake<XCompilableLink>, 500201, false, false, XRowMakes },       // XCompilableLink
        { "90002", &xmake<XSystemLink>, 501201, false, false, XRowMakes },           // XSystemLink
        { "90003", &xmake<XCompilableLink>, 500250, false, false, XRowMakes },       // XCompilableLink

        // Control-panel controls and drawing elements
        { "112000-112002, 112009, 112011, 112013-112014, 112021, 115001, 116001",
          &xmake<XControlDialComponent>, 501301, false, false, XRowMakes },          // XControlDialComponent
        { "112003-112004, 112007-112008, 113002, 115002, 116002",
          &xmake<XControlMeterComponent>, 501302, false, false, XRowMakes },                             // XControlMeterComponent
        { "112005, 112017-112020, 115000, 116000", &xmake<XControlButtonComponent>, 501303, false, false, XRowMakes }, // XControlButtonComponent
        { "112006, 115003, 116003", &xmake<XControlLedComponent>, 501306, false, false, XRowMakes },   // XControlLedComponent
        { "112010", &xmake<XControlGraphComponent>, 501309, false, false, XRowMakes }, // XControlGraphComponent
        { "112012", &xmake<XControlPresetButtonComponent>, 501308, false, false, XRowMakes }, // XControlPresetButtonComponent
        { "112015", &xmake<XControlPresetUpdateComponent>, 501310, false, false, XRowMakes }, // XControlPresetUpdateComponent
        { "112016", &xmake<XDrawingPageButtonComponent>, 501307, false, false, XRowMakes }, // XDrawingPageButtonComponent
        { "112022", &xmake<XDrawingPageLogoutButtonComponent>, 501323, false, false, XRowMakes }, // XDrawingPageLogoutButtonComponent
        { "112023", &xmake<XDrawingPanelLogoutButtonComponent>, 501324, false, false, XRowMakes }, // XDrawingPanelLogoutButtonComponent
        { "112100", &xmake<XDrawingLabelComponent>, 501304, false, false, XRowMakes }, // XDrawingLabelComponent
        { "112101", &xmake<XDrawingImageComponent>, 501305, false, false, XRowMakes }, // XDrawingImageComponent
        { "112102", &xmake<XDrawingRectangleComponent>, 501311, false, false, XRowMakes }, // XDrawingRectangleComponent
        { "112103", &xmake<XDrawingLineComponent>, 501314, false, false, XRowMakes }, // XDrawingLineComponent
        { "112104", &xmake<XDrawingEllipseComponent>, 501315, false, false, XRowMakes }, // XDrawingEllipseComponent
        { "112105", &xmake<XDrawingWebBrowserComponent>, 501316, false, false, XRowMakes }, // XDrawingWebBrowserComponent
        { "113000", &xmake<XControlMiniButtonComponent>, 501312, false, false, XRowMakes }, // XControlMiniButtonComponent
        { "113001", &xmake<XControlMiniDialComponent>, 501313, false, false, XRowMakes }, // XControlMiniDialComponent
        { "113003", &xmake<XControlVawenControlComponent>, 501319, false, false, XRowMakes }, // XControlVawenControlComponent
        { "113004", &xmake<XControlCANButtonComponent>, 501320, false, false, XRowMakes }, // XControlCANButtonComponent
        { "113005", &xmake<XControlCANDialComponent>, 501321, false, false, XRowMakes }, // XControlCANDialComponent
        { "114000", &xmake<XProjectThirdPartyControlComponent>, C_none, false, false, XRowMakes }, // XProjectThirdPartyControlComponent
        { "114001", &xmake<XProjectScheduleComponent>, C_none, false, false, XRowMakes }, // XProjectScheduleComponent
        { "116004", &xmake<XControlTextBoxComponent>, 501317, false, false, XRowMakes }, // XControlTextBoxComponent
        { "116005", &xmake<XControlCTLTextBoxComponent>, 501318, false, false, XRowMakes }, // XControlCTLTextBoxComponent
        { "116006", &xmake<XControlCTLTextEditorComponent>, 501322, false, false, XRowMakes }, // XControlCTLTextEditorComponent

        // Containers, console devices, mini-panel containers and the control display
        { "120000, 130000, 130002, 130006, 130011, 130018", nullptr, C_none, false, false, XRowMakesNothing },
        { "130001", &xmake<XProjectContainer>, C_none, true, true, XRowMakes },       // XProjectContainer
        { "130003, 130007, 130010, 130019", &xmake<XControlPanelPCContainer>, C_none, false, false, XRowMakes }, // XControlPanelPCContainer
        { "130004, 130008, 210000-210005", &xmake<XControlPanelMiniContainer>, C_none, false, false, XRowMakes }, // XControlPanelMiniContainer
        { "130005", &xmake<XSchematicContainer>, C_none, true, true, XRowMakes },     // XSchematicContainer
        { "130009, 130013", &xmake<XControlPanelTouchContainer>, C_none, false, false, XRowMakes },           // XControlPanelTouchContainer
        { "130012", &xmakeBoundTo<XCabrelonTouchDevice, XPhysicalDevice>, 400004, true, false, XRowMakes }, // XCabrelonTouchDevice (physical device)
        { "130014", &xmake<XProjectWebServerContainer>, C_none, true, false, XRowMakes }, // XProjectWebServerContainer
        { "130015", &xmake<XControlPanelWebContainer>, C_none, false, false, XRowMakes }, // XControlPanelWebContainer
        { "130016", &xmake<XProjectThirdPartyControlContainer>, C_none, true, false, XRowMakes }, // XProjectThirdPartyControlContainer
        { "130017", &xmake<XProjectScheduleContainer>, C_none, true, false, XRowMakes }, // XProjectScheduleContainer
        { "130020", &xmake<XTaldorControlPanelContainer>, C_none, false, false, XRowMakes },                   // XTaldorControlPanelContainer
        { "130021", &xmake<XExpandableControlPanelContainer>, C_none, false, false, XRowMakes }, // XExpandableControlPanelContainer
        { "130022", &xmake<XControlSchematicContainer>, C_none, false, false, XRowMakes }, // XControlSchematicContainer
        { "130023", &xmake<VawenPanelContainer>, C_none, false, false, XRowMakes },                   // VawenPanelContainer
        { "130024", &xmake<XControlPanelCANContainer>, C_none, false, false, XRowMakes }, // XControlPanelCANContainer
        { "130025", &xmake<XCANControllerContainer>, C_none, false, false, XRowMakes }, // XCANControllerContainer
        { "130026", &xmake<XLuaDriverContainer>, C_none, false, false, XRowMakes },  // XLuaDriverContainer
        { "130027", &xmake<XControlPanelLuaContainer>, C_none, false, false, XRowMakes }, // XControlPanelLuaContainer
        { "200000-200238", &xmakeBoundTo<XOzkConsoleDevice, XPhysicalDevice>, 400001, true, false, XRowMakes }, // XOzkConsoleDevice (physical device)
        { "215000", &xmakeDisplay<XControlDisplay>, C_none, false, false, XRowMakes }, // XControlDisplay (container)

        // Editors (each constructed with the container it edits)
        { "220000", &xmakeDisplay<XProjectEditor>, C_none, false, false, XRowMakes },                   // XProjectEditor
        { "220001", &xmakeDisplay<XSchematicEditor>, C_none, false, false, XRowMakes },                   // XSchematicEditor
        { "220002-220004, 220006-220013", &xmakeDisplay<XControlPanelEditor>, C_none, false, false, XRowMakes }, // XControlPanelEditor
        { "220005, 220019", &xmakeDisplay<XMiniControlPanelEditor>, C_none, false, false, XRowMakes },           // XMiniControlPanelEditor
        { "220014", &xmakeDisplay<XSM3rdPartyControlEditor>, C_none, false, false, XRowMakes },           // XSM3rdPartyControlEditor
        { "220015", &xmakeDisplay<XSchedulerEditor>, C_none, false, false, XRowMakes },                   // XSchedulerEditor
        { "220016", nullptr, C_none, false, false, XRowMakesNothing },
        { "220017", &xmakeDisplay<XControlSchematicEditor>, C_none, false, false, XRowMakes },                   // XControlSchematicEditor
        { "220018", &xmakeDisplay<VawenControlPanelEditor>, C_none, false, false, XRowMakes },                   // VawenControlPanelEditor
        { "220020", &xmakeDisplay<XLuaDriverScriptEditor>, C_none, false, false, XRowMakes }, // XLuaDriverScriptEditor
        { "220021", &xmakeDisplay<XLuaDriverEditor>, C_none, false, false, XRowMakes },       // XLuaDriverEditor

        // Module presets, control lists, editing attributes and definition-only IDs
        { "230000", &xmake<XModulePreset>, C_none, false, false, XRowMakes },        // XModulePreset
        { "230001-230002, 240000-240040, 243000-243020, 245000-245001, 245010", nullptr, C_none, false, false, XRowMakesNothing },
        { "230003", &xmake<XDSP3rdPartyControlList>, C_none, false, false, XRowMakes }, // XDSP3rdPartyControlList
        { "231000", &xmake<XComponentEditingAttributes>, C_none, false, false, XRowMakes },
        { "231001", &xmake<XContainerEditingAttributes>, C_none, false, false, XRowMakes },
        { "231002", &xmake<XDSPComponentEditingAttributes>, C_none, false, false, XRowMakes },

        // IO points and links
        { "280000", &xmake<XLocalAudioIO>, 500102, false, false, XRowMakes },        // XLocalAudioIO
        { "280001", &xmake<XLocalLogicIO>, 500103, false, false, XRowMakes },        // XLocalLogicIO
        { "280002", &xmake<XSystemNetworkAudioIO>, 501105, false, false, XRowMakes }, // XSystemNetworkAudioIO
        { "280003", &xmake<XSystemNetworkLogicIO>, 501106, false, false, XRowMakes }, // XSystemNetworkLogicIO
        { "280004", &xmake<XSystemAudioIO>, 501102, false, false, XRowMakes },       // XSystemAudioIO
        { "280005", &xmake<XSystemLogicIO>, 501103, false, false, XRowMakes },       // XSystemLogicIO
        { "280006", &xmake<XLocalControlIO>, 500104, false, false, XRowMakes },      // XLocalControlIO
        { "280007", &xmake<XSystemNetworkControlIO>, 501107, false, false, XRowMakes }, // XSystemNetworkControlIO
        { "280008", &xmake<XSystemControlIO>, 501104, false, false, XRowMakes },     // XSystemControlIO
        { "280009", &xmake<XSystemEthernetIO>, 501111, false, false, XRowMakes },    // XSystemEthernetIO
        { "280010", &xmake<XSystemRS232IO>, 501108, false, false, XRowMakes },       // XSystemRS232IO
        { "280011", &xmake<XSystemRS485IO>, 501109, false, false, XRowMakes },       // XSystemRS485IO
        { "280012", &xmake<XSystemPotIO>, 501110, false, false, XRowMakes },         // XSystemPotIO
        { "280013", &xmake<XSystemDanteConnectionDetailIO>, 501112, false, false, XRowMakes }, // XSystemDanteConnectionDetailIO
        { "280014", &xmake<XDSPPhysicalAudioIO>, 501113, false, false, XRowMakes },                   // XDSPPhysicalAudioIO
        { "280015", &xmake<XDSPPhysicalLogicIO>, 501114, false, false, XRowMakes },                   // XDSPPhysicalLogicIO
        { "280016", &xmake<XDSPPhysicalControlIO>, 501115, false, false, XRowMakes },                   // XDSPPhysicalControlIO
        { "280017", &xmake<XCtlLogicIO>, 500151, false, false, XRowMakes },          // XCtlLogicIO
        { "280018", &xmake<XCtlNumericIO>, 500152, false, false, XRowMakes },        // XCtlNumericIO
        { "280019", &xmake<XCtlByteStreamIO>, 500153, false, false, XRowMakes },     // XCtlByteStreamIO
        { "280020", &xmake<XSystemUSBIO>, 501116, false, false, XRowMakes },         // XSystemUSBIO
        { "290000", &xmake<XLocalAudioLink>, 500202, false, false, XRowMakes },      // XLocalAudioLink
        { "290001", &xmake<XLocalLogicLink>, 500203, false, false, XRowMakes },      // XLocalLogicLink
        { "290002", &xmake<XSystemNetworkAudioLink>, 501205, false, false, XRowMakes }, // XSystemNetworkAudioLink
        { "290003", &xmake<XSystemNetworkLogicLink>, 501206, false, false, XRowMakes }, // XSystemNetworkLogicLink
        { "290004", &xmake<XSystemAudioLink>, 501202, false, false, XRowMakes },     // XSystemAudioLink
        { "290005", &xmake<XSystemLogicLink>, 501203, false, false, XRowMakes },     // XSystemLogicLink
        { "290006", &xmake<XLocalControlLink>, 500204, false, false, XRowMakes },    // XLocalControlLink
        { "290007", &xmake<XSystemNetworkControlLink>, 501207, false, false, XRowMakes }, // XSystemNetworkControlLink
        { "290008", &xmake<XSystemControlLink>, 501204, false, false, XRowMakes },   // XSystemControlLink
        { "290009", &xmake<XSystemEthernetLink>, 501211, false, false, XRowMakes },  // XSystemEthernetLink
        { "290010", &xmake<XSystemRS232Link>, 501208, false, false, XRowMakes },     // XSystemRS232Link
        { "290011", &xmake<XSystemRS485Link>, 501209, false, false, XRowMakes },     // XSystemRS485Link
        { "290012", &xmake<XSystemPotLink>, 501210, false, false, XRowMakes },       // XSystemPotLink
        { "290013", &xmake<XSystemDanteConnectionDetailLink>, 501212, false, false, XRowMakes }, // XSystemDanteConnectionDetailLink
        { "290014", &xmake<XCtlLogicLink>, 500251, false, false, XRowMakes },        // XCtlLogicLink
        { "290015", &xmake<XCtlNumericLink>, 500252, false, false, XRowMakes },      // XCtlNumericLink
        { "290016", &xmake<XCtlByteStreamLink>, 500253, false, false, XRowMakes },   // XCtlByteStreamLink
        { "290017", &xmake<XSystemUSBLink>, 501213, false, false, XRowMakes },       // XSystemUSBLink

        // Device proxies (device identity), DSP parameter proxies and physical devices (device proxy)
        { "300000", &xmakeWith<XDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XDeviceProxy
        { "300001", &xmakeWith<XCabrelonDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XCabrelonDeviceProxy
        { "300002", &xmakeWith<XCabrelonDSPDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XCabrelonDSPDeviceProxy
        { "300003", &xmakeWith<XCabrelonMiniDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XCabrelonMiniDeviceProxy
        { "300004", &xmakeWith<XCabrelonTouchDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XCabrelonTouchDeviceProxy
        { "300005", &xmakeWith<XCabrelonPCDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XCabrelonPCDeviceProxy
        { "300006", &xmakeWith<XDanteDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XDanteDeviceProxy
        { "300007", &xmakeWith<XTaldorDSPDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XTaldorDSPDeviceProxy
        { "300008", &xmakeWith<XCabrelonSMDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XCabrelonSMDeviceProxy
        { "300009", &xmakeWith<XTaldorControlDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XTaldorControlDeviceProxy
        { "300010", &xmakeWith<XIP232DeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XIP232DeviceProxy
        { "300011", &xmakeWith<XPalvetDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XPalvetDeviceProxy
        { "300012", &xmakeWith<XVawenDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XVawenDeviceProxy
        { "300013", &xmakeWith<XTaldorQvdIODeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XTaldorQvdIODeviceProxy
        { "300014", &xmakeWith<XTaldorWanDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XTaldorWanDeviceProxy
        { "300015", &xmakeWith<XQvdMerlaDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XQvdMerlaDeviceProxy
        { "300016", &xmakeWith<XBellaforteDSPDeviceProxy, XDeviceID>, C_none, false, false, XRowMakes }, // XBellaforteDSPDeviceProxy
        { "310000", nullptr, C_none, false, false, XRowMakesNothing },
        { "310001", &xmake<XDSPKorvelProxy>, C_none, false, false, XRowMakes },       // XDSPKorvelProxy
        { "310002", &xmake<XDSP3rdPartyProxy>, C_none, false, false, XRowMakes },     // XDSP3rdPartyProxy
        { "310003", &xmake<XDSPGenericProxy>, C_none, false, false, XRowMakes },      // XDSPGenericProxy
        { "310004", &xmake<XDSPBellaforteProxy>, C_none, false, false, XRowMakes },   // XDSPBellaforteProxy
        { "320000", &xmakeBoundTo<XPhysicalDevice, XDeviceProxy>, 400000, false, false, XRowMakes }, // XPhysicalDevice
        { "320001", &xmakeBoundTo<XCabrelonPhysicalDevice, XDeviceProxy>, 400001, false, false, XRowMakes }, // XCabrelonPhysicalDevice
        { "320002", &xmakeBoundTo<XCabrelonDSPPhysicalDevice, XDeviceProxy>, 400002, false, false, XRowMakes }, // XCabrelonDSPPhysicalDevice
        { "320003", &xmakeBoundTo<XCabrelonMiniPhysicalDevice, XDeviceProxy>, 400003, false, false, XRowMakes }, // XCabrelonMiniPhysicalDevice
        { "320004", &xmakeBoundTo<XCabrelonTouchPhysicalDevice, XDeviceProxy>, 400004, false, false, XRowMakes }, // XCabrelonTouchPhysicalDevice
        { "320005", &xmakeBoundTo<XCabrelonPCPhysicalDevice, XDeviceProxy>, 400005, false, false, XRowMakes }, // XCabrelonPCPhysicalDevice
        { "320006", &xmakeBoundTo<XCabrelonSMPhysicalDevice, XDeviceProxy>, 400005, false, false, XRowMakes }, // XCabrelonSMPhysicalDevice
        { "320007", &xmakeBoundTo<XDantePhysicalDevice, XDeviceProxy>, 400007, false, false, XRowMakes },                   // XDantePhysicalDevice
        { "320008", &xmakeBoundTo<XTaldorDSPPhysicalDevice, XDeviceProxy>, 400008, false, false, XRowMakes },                   // XTaldorDSPPhysicalDevice
        { "320009", &xmakeBoundTo<XTaldorControlPhysicalDevice, XDeviceProxy>, 400009, false, false, XRowMakes },                   // XTaldorControlPhysicalDevice
        { "320010", &xmakeBoundTo<XIP232PhysicalDevice, XDeviceProxy>, 400011, false, false, XRowMakes },                   // XIP232PhysicalDevice
        { "320011", &xmakeBoundTo<XPalvetPhysicalDevice, XDeviceProxy>, 400009, false, false, XRowMakes },                   // XPalvetPhysicalDevice
        { "320012", &xmakeBoundTo<XVawenPhysicalDevice, XDeviceProxy>, 400013, false, false, XRowMakes },                   // XVawenPhysicalDevice
        { "320013", &xmakeBoundTo<XTaldorQvdIOPhysicalDevice, XDeviceProxy>, 400014, false, false, XRowMakes },                   // XTaldorQvdIOPhysicalDevice
        { "320014", &xmakeBoundTo<XQvdMerlaPhysicalDevice, XDeviceProxy>, 400013, false, false, XRowMakes },                   // XQvdMerlaPhysicalDevice
        { "320015", &xmakeBoundTo<XBellaforteDSPPhysicalDevice, XDeviceProxy>, 400015, false, false, XRowMakes },                   // XBellaforteDSPPhysicalDevice

        // Device views of the system, network and Dante views (model object)
        { "400000", &xmakeView<XDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XDeviceGUIComponent
        { "400001", &xmakeView<XCabrelonDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XCabrelonDeviceGUIComponent
        { "400002", &xmakeView<XCabrelonDSPDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XCabrelonDSPDeviceGUIComponent
        { "400003", &xmakeView<XCabrelonMiniDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XCabrelonMiniDeviceGUIComponent
        { "400004", &xmakeView<XCabrelonTouchDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XCabrelonTouchDeviceGUIComponent
        { "400005", &xmakeView<XCabrelonPCDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XCabrelonPCDeviceGUIComponent
        { "400006", &xmakeView<XCabrelonSMDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XCabrelonSMDeviceGUIComponent
        { "400007", &xmakeView<XDanteDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XDanteDeviceGUIComponent
        { "400008, 400014", &xmakeView<XTaldorDSPDeviceGUIComponent>, C_none, false, false, XRowMakes }, // XTaldorDSPDeviceGUIComponent
        { "400009", &xmakeView<XTaldorControlDeviceGUIComponent>, C_none, false, false, XRowMakes }, // XTaldorControlDeviceGUIComponent
        { "400010", &xmakeView<X3rdPartyDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // X3rdPartyDeviceGUIComponent
        { "400011", &xmakeView<XIP232DeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XIP232DeviceGUIComponent
        { "400012", &xmakeView<XGenericDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XGenericDeviceGUIComponent
        { "400013", &xmakeView<XVawenDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XVawenDeviceGUIComponent
        { "400015", &xmakeView<XBellaforteDSPDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XBellaforteDSPDeviceGUIComponent
        { "410000", &xmakeView<XNVDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVDeviceGUIComponent
        { "410001", &xmakeView<XNVCabrelonDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVCabrelonDeviceGUIComponent
        { "410002", &xmakeView<XNVCabrelonDSPDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVCabrelonDSPDeviceGUIComponent
        { "410003", &xmakeView<XNVCabrelonMiniDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVCabrelonMiniDeviceGUIComponent
        { "410004", &xmakeView<XNVCabrelonTouchDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVCabrelonTouchDeviceGUIComponent
        { "410005", &xmakeView<XNVCabrelonPCDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVCabrelonPCDeviceGUIComponent
        { "410006", &xmakeView<XNVCabrelonSMDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVCabrelonSMDeviceGUIComponent
        { "410007", &xmakeView<XNVDanteDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVDanteDeviceGUIComponent
        { "410008", &xmakeView<XNVTaldorDSPDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVTaldorDSPDeviceGUIComponent
        { "410009", &xmakeView<XNVTaldorControlDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVTaldorControlDeviceGUIComponent
        { "410010", &xmakeView<XNVIP232DeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVIP232DeviceGUIComponent
        { "410011", &xmakeView<XNVVawenDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVVawenDeviceGUIComponent
        { "410012", &xmakeView<XNVTaldorQvdIODeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVTaldorQvdIODeviceGUIComponent
        { "410013", &xmakeView<XNVBellaforteDSPDeviceGUIComponent>, C_none, false, false, XRowMakes },                   // XNVBellaforteDSPDeviceGUIComponent
        // Dante routing views (model: the connection-detail device)
        { "420000", &xmakeView<XDVDanteOverviewGUIComponent>, C_none, false, false, XRowMakes }, // XDVDanteOverviewGUIComponent
        { "420001", &xmakeView<XDVDanteDetailGUIComponent>, C_none, false, false, XRowMakes }, // XDVDanteDetailGUIComponent
        { "420002", &xmakeView<XDVDanteHorTransmitterGUIComponent>, C_none, false, false, XRowMakes }, // XDVDanteHorTransmitterGUIComponent
        { "420003", &xmakeView<XDVDanteVerReceiverGUIComponent>, C_none, false, false, XRowMakes }, // XDVDanteVerReceiverGUIComponent

        // Views of modules, points, links, system components and controls (model object, IO point or link)
        { "500000", &xmakeView<XGUIDSPModuleComponent>, C_none, false, false, XRowMakes },                   // XGUIDSPModuleComponent
        { "500001", &xmakeView<XGUIDSPIOModuleComponent>, C_none, false, false, XRowMakes },                   // XGUIDSPIOModuleComponent
        { "500002-500003", &xmakeView<XGUIDSPPhysicalIOCardComponent>, C_none, false, false, XRowMakes },            // XGUIDSPPhysicalIOCardComponent
        { "500004", &xmakeView<XGUICTLModuleComponent>, C_none, false, false, XRowMakes },    // XGUICTLModuleComponent
        { "500005", &xmakeView<XGUICTLIOModuleComponent>, C_none, false, false, XRowMakes },  // XGUICTLIOModuleComponent
        { "500006", &xmakeView<XGUICTLFeedbackModuleComponent>, C_none, false, false, XRowMakes }, // XGUICTLFeedbackModuleComponent
        { "500007", &xmakeView<XGUIDSPFeedbackModuleComponent>, C_none, false, false, XRowMakes },                   // XGUIDSPFeedbackModuleComponent
        { "500008", &xmakeView<XGUIAWDSPModuleComponent>, C_none, false, false, XRowMakes },                   // XGUIAWDSPModuleComponent
        { "500100", &xmakeView<XGUIIO>, C_none, false, false, XRowMakes },           // XGUIIO (model object)
        { "500101", &xmakeView<XGUIDSPIO>, C_none, false, false, XRowMakes },                   // XGUIDSPIO (IO point)
        { "500102", &xmakeView<XGUIDSPLocalAudioIO>, C_none, false, false, XRowMakes },                   // XGUIDSPLocalAudioIO
        { "500103", &xmakeView<XGUIDSPLocalLogicIO>, C_none, false, false, XRowMakes },                   // XGUIDSPLocalLogicIO
        { "500104", &xmakeView<XGUIDSPLocalControlIO>, C_none, false, false, XRowMakes },                   // XGUIDSPLocalControlIO
        { "500150", &xmakeView<XGUICTLIO>, C_none, false, false, XRowMakes },                 // XGUICTLIO
        { "500151", &xmakeView<XGUICTLLogicIO>, C_none, false, false, XRowMakes },            // XGUICTLLogicIO
        { "500152", &xmakeView<XGUICTLNumericIO>, C_none, false, false, XRowMakes },          // XGUICTLNumericIO
        { "500153", &xmakeView<XGUICTLByteStreamIO>, C_none, false, false, XRowMakes },       // XGUICTLByteStreamIO
        { "500200", &xmakeView<XGUILink>, C_none, false, false, XRowMakes },         // XGUILink (model object)
        { "500201", &xmakeView<XGUIDSPLink>, C_none, false, false, XRowMakes },                   // XGUIDSPLink (link)
        { "500202", &xmakeView<XGUIDSPLocalAudioLink>, C_none, false, false, XRowMakes },                   // XGUIDSPLocalAudioLink
        { "500203", &xmakeView<XGUIDSPLocalLogicLink>, C_none, false, false, XRowMakes },                   // XGUIDSPLocalLogicLink
        { "500204", &xmakeView<XGUIDSPLocalControlLink>, C_none, false, false, XRowMakes },                   // XGUIDSPLocalControlLink
        { "500250", &xmakeView<XGUICTLLink>, C_none, false, false, XRowMakes },               // XGUICTLLink
        { "500251", &xmakeView<XGUICTLLogicLink>, C_none, false, false, XRowMakes },          // XGUICTLLogicLink
        { "500252", &xmakeView<XGUICTLNumericLink>, C_none, false, false, XRowMakes },        // XGUICTLNumericLink
        { "500253", &xmakeView<XGUICTLByteStreamLink>, C_none, false, false, XRowMakes },     // XGUICTLByteStreamLink
        { "501000", &xmakeView<XGUISystemComponent>, C_none, false, false, XRowMakes },       // XGUISystemComponent (model object)
        { "501101", &xmakeView<XGUISystemIO>, C_none, false, false, XRowMakes },              // XGUISystemIO (IO point)
        { "501102", &xmakeView<XGUISystemAudioIO>, C_none, false, false, XRowMakes },         // XGUISystemAudioIO
        { "501103", &xmakeView<XGUISystemLogicIO>, C_none, false, false, XRowMakes },         // XGUISystemLogicIO
        { "501104", &xmakeView<XGUISystemControlIO>, C_none, false, false, XRowMakes },       // XGUISystemControlIO
        { "501105", &xmakeView<XGUISystemNetworkAudioIO>, C_none, false, false, XRowMakes },  // XGUISystemNetworkAudioIO
        { "501106", &xmakeView<XGUISystemNetworkLogicIO>, C_none, false, false, XRowMakes },  // XGUISystemNetworkLogicIO
        { "501107", &xmakeView<XGUISystemNetworkControlIO>, C_none, false, false, XRowMakes }, // XGUISystemNetworkControlIO
        { "501108", &xmakeView<XGUISystemRS232IO>, C_none, false, false, XRowMakes },         // XGUISystemRS232IO
        { "501109", &xmakeView<XGUISystemRS485IO>, C_none, false, false, XRowMakes },         // XGUISystemRS485IO
        { "501110", &xmakeView<XGUISystemPotIO>, C_none, false, false, XRowMakes },           // XGUISystemPotIO
        { "501111", &xmakeView<XGUISystemEthernetIO>, C_none, false, false, XRowMakes },      // XGUISystemEthernetIO
        { "501112", &xmakeView<XGUISystemDanteConnectionDetailIO>, C_none, false, false, XRowMakes }, // XGUISystemDanteConnectionDetailIO
        { "501113", &xmakeView<XGUIDSPPhysicalAudioIO>, C_none, false, false, XRowMakes },                   // XGUIDSPPhysicalAudioIO
        { "501114", &xmakeView<XGUIDSPPhysicalLogicIO>, C_none, false, false, XRowMakes },                   // XGUIDSPPhysicalLogicIO
        { "501115", &xmakeView<XGUIDSPPhysicalControlIO>, C_none, false, false, XRowMakes },                   // XGUIDSPPhysicalControlIO
        { "501116", &xmakeView<XGUISystemUSBIO>, C_none, false, false, XRowMakes },           // XGUISystemUSBIO
        { "501201-501204, 501208-501211, 501213", &xmakeView<XGUISystemLink>, C_none, false, false, XRowMakes }, // XGUISystemLink (link)
        { "501205-501207", &xmakeView<XGUISystemNetworkLink>, C_none, false, false, XRowMakes }, // XGUISystemNetworkLink
        { "501212", &xmakeView<XGUISystemDanteConnectionDetailLink>, C_none, false, false, XRowMakes }, // XGUISystemDanteConnectionDetailLink
        { "501301", &xmakeView<XGUIControlDialComponent>, C_none, false, false, XRowMakes },     // XGUIControlDialComponent
        { "501302", &xmakeView<XGUIControlMeterComponent>, C_none, false, false, XRowMakes },    // XGUIControlMeterComponent
        { "501303", &xmakeView<XGUIControlButtonComponent>, C_none, false, false, XRowMakes },   // XGUIControlButtonComponent
        { "501304", &xmakeView<XGUIDrawingLabelComponent>, C_none, false, false, XRowMakes },    // XGUIDrawingLabelComponent
        { "501305", &xmakeView<XGUIDrawingImageComponent>, C_none, false, false, XRowMakes },    // XGUIDrawingImageComponent
        { "501306", &xmakeView<XGUIControlLedComponent>, C_none, false, false, XRowMakes },      // XGUIControlLedComponent
        { "501307", &xmakeView<XGUIDrawingPageButtonComponent>, C_none, false, false, XRowMakes }, // XGUIDrawingPageButtonComponent
        { "501308", &xmakeView<XGUIControlPresetButtonComponent>, C_none, false, false, XRowMakes }, // XGUIControlPresetButtonComponent
        { "501309", &xmakeView<XGUIControlGraphComponent>, C_none, false, false, XRowMakes },    // XGUIControlGraphComponent
        { "501310", &xmakeView<XGUIControlPresetUpdateComponent>, C_none, false, false, XRowMakes }, // XGUIControlPresetUpdateComponent
        { "501311", &xmakeView<XGUIDrawingRectangleComponent>, C_none, false, false, XRowMakes }, // XGUIDrawingRectangleComponent
        { "501312", &xmakeView<XGUIControlMiniButtonComponent>, C_none, false, false, XRowMakes }, // XGUIControlMiniButtonComponent
        { "501313", &xmakeView<XGUIControlMiniDialComponent>, C_none, false, false, XRowMakes }, // XGUIControlMiniDialComponent
        { "501314", &xmakeView<XGUIDrawingLineComponent>, C_none, false, false, XRowMakes },     // XGUIDrawingLineComponent
        { "501315", &xmakeView<XGUIDrawingEllipseComponent>, C_none, false, false, XRowMakes },  // XGUIDrawingEllipseComponent
        { "501316", &xmakeView<XGUIDrawingWebBrowserComponent>, C_none, false, false, XRowMakes }, // XGUIDrawingWebBrowserComponent
        { "501317", &xmakeView<XGUIControlTextBoxComponent>, C_none, false, false, XRowMakes },  // XGUIControlTextBoxComponent
        { "501318", &xmakeView<XGUIControlCTLTextBoxComponent>, C_none, false, false, XRowMakes }, // XGUIControlCTLTextBoxComponent
        { "501319", &xmakeView<XGUIControlVawenComponent>, C_none, false, false, XRowMakes },    // XGUIControlVawenComponent
        { "501320", &xmakeView<XGUIControlCANButtonComponent>, C_none, false, false, XRowMakes }, // XGUIControlCANButtonComponent
        { "501321", &xmakeView<XGUIControlCANDialComponent>, C_none, false, false, XRowMakes },  // XGUIControlCANDialComponent
        { "501322", &xmakeView<XGUIControlCTLTextEditorComponent>, C_none, false, false, XRowMakes }, // XGUIControlCTLTextEditorComponent
        { "501323", &xmakeView<XGUIDrawingPageLogoutButtonComponent>, C_none, false, false, XRowMakes }, // XGUIDrawingPageLogoutButtonComponent
        { "501324", &xmakeView<XGUIDrawingPanelLogoutButtonComponent>, C_none, false, false, XRowMakes }, // XGUIDrawingPanelLogoutButtonComponent

        // IO cards (board definition) and processor definitions
        { "600000-600034, 600100-600142, 601000-601097", &xmakeWith<XDeviceIOCard, XIOBoardDefinition>, C_none, false, false,
          XRowMakes },                                                               // XDeviceIOCard
        { "610000-610017", nullptr, C_none, false, false, XRowProcessorDefinition },

        // Device models (physical device)
        { "700000-700039, 700050-700056, 700071-700081, 700150-700163, 700202-700209, 700250-700264, 700270-700271, "
          "700300, 700352-700360, 700367-700381, 700402-700407, 700453-700479, 700481, 700500, 700550, 700610-700630",
          &xmakeBoundTo<XCabrelonDSPDevice, XPhysicalDevice>, 400002, false, false, XRowMakes }, // XCabrelonDSPDevice
        { "700057-700059, 701002", &xmakeBoundTo<XDanteDevice, XPhysicalDevice>, 400007, false, false, XRowMakes }, // XDanteDevice
        { "700070, 700164", &xmakeBoundTo<XCabrelonSMDevice, XPhysicalDevice>, 400006, false, false, XRowMakes }, // XCabrelonSMDevice
        { "700100-700103, 700170-700171, 700200-700201, 700301-700302, 700350-700351, 700400-700401, 700450-700451, "
          "700600-700601, 701000",
          &xmakeBoundTo<XCabrelonPCDevice, XPhysicalDevice>, 400005, true, false, XRowMakes }, // XCabrelonPCDevice
        { "700104, 700172, 700211, 700303, 700361, 700409, 700452, 700642",
          &xmakeBoundTo<XCabrelonTouchDevice, XPhysicalDevice>, 400004, true, false, XRowMakes }, // XCabrelonTouchDevice
        { "700110-700114, 700173-700177, 700210, 700362-700366, 700408, 700480, 700640-700641",
          &xmakeBoundTo<XCabrelonMiniDevice, XPhysicalDevice>, 400003, false, false, XRowMakes }, // XCabrelonMiniDevice
        { "700165-700166, 701003, 701012-701015, 701029, 701031-701032",
          &xmakeBoundTo<XTaldorControlDevice, XPhysicalDevice>, 400009, true, false, XRowMakes }, // XTaldorControlDevice
        { "700700, 701001, 702100-702103", &xmakeBoundTo<XTaldorDSPDevice, XPhysicalDevice>, 400008, false, false,
          XRowMakes },                                                               // XTaldorDSPDevice
        { "701004, 701006-701007, 701036", &xmakeBoundTo<XGenericDevice, XPhysicalDevice>, 400012, false, false,
          XRowMakes },                                                               // XGenericDevice
        { "701005", &xmakeBoundTo<X3rdPartyDevice, XPhysicalDevice>, 400010, false, false, XRowMakes }, // X3rdPartyDevice
        { "701008-701011, 701016-701020, 701022, 701024, 701027, 701033-701035",
          &xmakeBoundTo<XTaldorDSPDevice, XPhysicalDevice>, 400008, true, false, XRowMakes }, // XTaldorDSPDevice
        { "701021", &xmakeBoundTo<XVawenDevice, XPhysicalDevice>, 400013, true, false, XRowMakes }, // XVawenDevice
        { "701023, 701025, 701028, 701030", &xmakeBoundTo<XTaldorQvdIODevice, XPhysicalDevice>, 400014, true, false,
          XRowMakes },                                                               // XTaldorQvdIODevice
        { "701026", &xmakeBoundTo<XQvdMerlaDevice, XPhysicalDevice>, 400013, true, false, XRowMakes }, // XQvdMerlaDevice
        { "701500-701501", &xmakeBoundTo<XBellaforteDSPDevice, XPhysicalDevice>, 400015, false, false,
          XRowMakes },                                                               // XBellaforteDSPDevice
        { "702000", &xmakeBoundTo<XDanteConnectionDetailDevice, XPhysicalDevice>, 420001, false, false, XRowMakes }, // XDanteConnectionDetailDevice

        // Control-logic blocks
        { "800000", &xmake<XCTLLogicIOModuleComponent>, 500005, false, false, XRowMakes }, // XCTLLogicIOModuleComponent
        { "800001", &xmake<XCTLNumericIOModuleComponent>, 500005, false, false, XRowMakes }, // XCTLNumericIOModuleComponent
        { "800002", &xmake<XCTLBTCPIN_CComponent>, 500004, false, false, XRowMakes },   // XCTLBTCPIN_CComponent
        { "800003", &xmake<XCTLBUDPIN_CComponent>, 500004, false, false, XRowMakes },    // XCTLBUDPIN_CComponent
        { "800004", &xmake<XCTLBTCPOUTCComponent>, 500004, false, false, XRowMakes },   // XCTLBTCPOUTCComponent
        { "800005", &xmake<XCTLBUDPOUTCComponent>, 500004, false, false, XRowMakes },    // XCTLBUDPOUTCComponent
        { "800006", &xmake<XCTLBinaryIOModuleComponent>, 500005, false, false, XRowMakes }, // XCTLBinaryIOModuleComponent
        { "800007", &xmake<XCTLBUDPIO_CComponent>, 500004, false, false, XRowMakes },    // XCTLBUDPIO_CComponent
        { "800100", &xmake<XCTLAND____CComponent>, 500004, false, false, XRowMakes },   // XCTLAND____CComponent
        { "800101", &xmake<XCTLOR_____CComponent>, 500004, false, false, XRowMakes },   // XCTLOR_____CComponent
        { "800102", &xmake<XCTLNOT____CComponent>, 500004, false, false, XRowMakes },   // XCTLNOT____CComponent
        { "800103", &xmake<XCTLXOR____CComponent>, 500004, false, false, XRowMakes },   // XCTLXOR____CComponent
        { "800104", &xmake<XCTLLDELAY_CComponent>, 500004, false, false, XRowMakes },   // XCTLLDELAY_CComponent
        { "800105", &xmake<XCTLLTIMER_CComponent>, 500004, false, false, XRowMakes },   // XCTLLTIMER_CComponent
        { "800106", &xmake<XCTLLTRIG__CComponent>, 500004, false, false, XRowMakes },   // XCTLLTRIG__CComponent
        { "800107", &xmake<XCTLLFLICK_CComponent>, 500004, false, false, XRowMakes },   // XCTLLFLICK_CComponent
        { "800108", &xmake<XCTLLFLIPF_CComponent>, 500004, false, false, XRowMakes },   // XCTLLFLIPF_CComponent
        { "800300", &xmake<XCTLNCONST_CComponent>, 500004, false, false, XRowMakes }, // XCTLNCONST_CComponent
        { "800301", &xmake<XCTLNRCONV_CComponent>, 500004, false, false, XRowMakes }, // XCTLNRCONV_CComponent
        { "800302", &xmake<XCTLNIF____CComponent>, 500004, false, false, XRowMakes }, // XCTLNIF____CComponent
        { "800303", &xmake<XCTLNDELAY_CComponent>, 500004, false, false, XRowMakes },    // XCTLNDELAY_CComponent
        { "800304", &xmake<XCTLNADD___CComponent>, 500004, false, false, XRowMakes }, // XCTLNADD___CComponent
        { "800305", &xmake<XCTLNSUB___CComponent>, 500004, false, false, XRowMakes }, // XCTLNSUB___CComponent
        { "800306", &xmake<XCTLNMULT__CComponent>, 500004, false, false, XRowMakes }, // XCTLNMULT__CComponent
        { "800307", &xmake<XCTLNDIV___CComponent>, 500004, false, false, XRowMakes }, // XCTLNDIV___CComponent
        { "800309", &xmake<XCTLNINC___CComponent>, 500004, false, false, XRowMakes }, // XCTLNINC___CComponent
        { "800311", &xmake<XCTLNBUFFERCComponent>, 500004, false, false, XRowMakes },    // XCTLNBUFFERCComponent
        { "800312", &xmake<XCTLNINSEL_CComponent>, 500004, false, false, XRowMakes },    // XCTLNINSEL_CComponent
        { "800313", &xmake<XCTLNOUTSELCComponent>, 500004, false, false, XRowMakes },    // XCTLNOUTSELCComponent
        { "800314", &xmake<XCTLNQUEUE_CComponent>, 500004, false, false, XRowMakes },    // XCTLNQUEUE_CComponent
        { "800400", &xmake<XCTLBCONST_CComponent>, 500004, false, false, XRowMakes }, // XCTLBCONST_CComponent
        { "800401", &xmake<XCTLBEXTRA_CComponent>, 500004, false, false, XRowMakes }, // XCTLBEXTRA_CComponent
        { "800402", &xmake<XCTLBCOMB__CComponent>, 500004, false, false, XRowMakes }, // XCTLBCOMB__CComponent
        { "800403", &xmake<XCTLBIF____CComponent>, 500004, false, false, XRowMakes }, // XCTLBIF____CComponent
        { "800404", &xmake<XCTLBDELAY_CComponent>, 500004, false, false, XRowMakes }, // XCTLBDELAY_CComponent
        { "800405", &xmake<XCTLBBUFFERCComponent>, 500004, false, false, XRowMakes }, // XCTLBBUFFERCComponent
        { "800406", &xmake<XCTLBINSEL_CComponent>, 500004, false, false, XRowMakes }, // XCTLBINSEL_CComponent
        { "800407", &xmake<XCTLBOUTSELCComponent>, 500004, false, false, XRowMakes }, // XCTLBOUTSELCComponent
        { "800408", &xmake<XCTLBEXVAR_CComponent>, 500004, false, false, XRowMakes }, // XCTLBEXVAR_CComponent
        { "800409", &xmake<XCTLBQUEUE_CComponent>, 500004, false, false, XRowMakes }, // XCTLBQUEUE_CComponent
        { "800501", &xmake<XCTLLTON___CComponent>, 500004, false, false, XRowMakes },   // XCTLLTON___CComponent
        { "800502", &xmake<XCTLLTOB___CComponent>, 500004, false, false, XRowMakes },   // XCTLLTOB___CComponent
        { "800503", &xmake<XCTLNTOL___CComponent>, 500004, false, false, XRowMakes },   // XCTLNTOL___CComponent
        { "800504", &xmake<XCTLNTOB___CComponent>, 500004, false, false, XRowMakes },   // XCTLNTOB___CComponent
        { "800505", &xmake<XCTLNTOBS__CComponent>, 500004, false, false, XRowMakes },   // XCTLNTOBS__CComponent
        { "800506", &xmake<XCTLBTOL___CComponent>, 500004, false, false, XRowMakes },   // XCTLBTOL___CComponent
        { "800507", &xmake<XCTLBTON___CComponent>, 500004, false, false, XRowMakes },   // XCTLBTON___CComponent
        { "800508", &xmake<XCTLBSTON__CComponent>, 500004, false, false, XRowMakes },   // XCTLBSTON__CComponent
        { "800600", &xmake<XCTLLFB____CComponent>, 500006, false, false, XRowMakes },    // XCTLLFB____CComponent
        { "800601", &xmake<XCTLNFB____CComponent>, 500006, false, false, XRowMakes },    // XCTLNFB____CComponent
        { "800602", &xmake<XCTLBFB____CComponent>, 500006, false, false, XRowMakes },    // XCTLBFB____CComponent
        { "800603", &xmake<XCTLLSTORE_CComponent>, 500004, false, false, XRowMakes },    // XCTLLSTORE_CComponent
        { "800604", &xmake<XCTLNSTORE_CComponent>, 500004, false, false, XRowMakes },    // XCTLNSTORE_CComponent
        { "800605", &xmake<XCTLBSTORE_CComponent>, 500004, false, false, XRowMakes },    // XCTLBSTORE_CComponent
        { "800700", &xmake<XCTLUIBTN__CComponent>, 500004, false, false, XRowMakes }, // XCTLUIBTN__CComponent
        { "800701", &xmake<XCTLUISLID_CComponent>, 500004, false, false, XRowMakes }, // XCTLUISLID_CComponent
        { "800702", &xmake<XCTLUIMBTN_CComponent>, 500004, false, false, XRowMakes }, // XCTLUIMBTN_CComponent
        { "800703", &xmake<XCTLUIRBTN_CComponent>, 500004, false, false, XRowMakes }, // XCTLUIRBTN_CComponent
        { "800800", &xmake<XCTLULUA___CComponent>, 500004, false, false, XRowMakes }, // XCTLULUA___CComponent

        // Dante devices (physical device)
        { "900001-900006, 950000-1999999", &xmakeBoundTo<XDanteDevice, XPhysicalDevice>, 400007, false, false, XRowMakes }, // XDanteDevice
        { "2000000-3999999", nullptr, C_none, false, false, XRowMakesNothing },      // definition-only IDs
        { "4000000-5999999", &xmakeBoundTo<XDanteLuaDevice, XPhysicalDevice>, 400007, false, false, XRowMakes }, // XDanteLuaDevice
    };

    // One inclusive range of IDs and the row it belongs to.
    struct XObjectIDRowRange
    {
        // Lowest ID of the range, and the key by which the list is sorted and searched.
        KorvelObjectID first;
        // Highest ID, itself part of the range. For a single ID it equals first, so "39" becomes
        // 39 to 39 and needs no special case in the look-up.
        KorvelObjectID last;
        // Points into C_objectIDTable, which lives as long as the program, so the pointer needs no
        // owner and stays valid. Several ranges may share one row: "73-74, 118-119, 121" gives
        // three entries with the same pointer.
        const XObjectIDRow* row;
    };

    // The table's ranges sorted by their first ID, built once at first use. The unit tests
    // check that they are disjoint; a table that is not still makes objects (a look-up takes
    // the range that starts last at or before the ID) and says so in the log.
    const std::vector<XObjectIDRowRange>& xgetSortedRanges()
    {
        // The lambda is called on the spot to fill the static, so parsing, sorting and checking
        // happen during the first call alone. The language makes other threads that arrive
        // meanwhile wait until the list is complete, and as it is const afterwards it can be read
        // without a lock.
        static const std::vector<XObjectIDRowRange> ranges = []
        {
            // Filled in table order first and sorted further down. The ranges of one row are
            // usually not neighbours in the final list.
            std::vector<XObjectIDRowRange> list;
            // The row must be taken by reference. Its address is stored in each range below, and
            // the address of a loop copy would be invalid as soon as the next row is reached.
            for (const auto& row : C_objectIDTable)
            {
                // Splits at commas alone; the empty last argument means that no character is
                // treated as a quote. "1-2, 5-36, 39" gives the three tokens "1-2", " 5-36" and "
                // 39".
                for (const auto& token : StringArray::fromTokens (row.ids, ",", ""))
                {
                    // Takes off the blank left after each comma, so that positions in the text
                    // count from the first digit.
                    const String range = token.trim();
                    // Position of the first dash, or -1 when the token is a single ID. For "5-36"
                    // it is 1, for "39" it is -1.
                    const int dash = range.indexOfChar ('-');
                    // With a dash, the text before it is the lower bound; without one, the whole
                    // token is. A dash at position 0 is not taken as a separator, since no lower
                    // bound would stand before it. "5-36" gives 5 and "39" gives 39.
                    const int first = (dash > 0 ? range.substring (0, dash) : range).getIntValue();
                    // The text after the dash, so "5-36" gives 36. For a single ID the bound is
                    // copied from first. Nothing here checks that it is not below first;
                    // XfindObjectIDRangeFault does that for the complete list.
                    const int last = dash > 0 ? range.substring (dash + 1).getIntValue() : first;
                    // Each token becomes an entry of its own that refers back to the shared row.
                    list.push_back ({ first, last, &row });
                }
            }

            // The binary search in xfindRow needs ascending first IDs, and the order of the rows
            // can't provide it because their ranges interleave: the row that starts with "1-2,
            // 5-36" surrounds the row with "3-4". Only first is compared, so two ranges starting
            // at the same ID would end up in no fixed order.
            std::sort (list.begin(), list.end(), [] (const XObjectIDRowRange& a, const XObjectIDRowRange& b) { return a.first < b.first; });

            // XfindObjectIDRangeFault takes the public range type, which knows nothing of rows, so
            // the bounds are copied without the row pointers.
            std::vector<XBaseObject::XObjectIDRange> bare;
            // Copying starts after the sort and keeps the order. The check relies on that order,
            // and an index it returns is then valid for both lists.
            for (const auto& range : list)
                bare.push_back ({ range.first, range.last });

            // Returns an index into bare, or -1 when the ranges are in order. It stops at the
            // first fault, so a table with several of them reports one per program run.
            const int fault = XBaseObject::XfindObjectIDRangeFault (bare);
            // A fault is logged and nothing more: the list is used as it is. Index 0 is a valid
            // fault position, which is why the test is for zero or above.
            if (fault >= 0)
                XLogger::Xlog (XLogLevelError, "XBaseObject->XcreateObject: object-ID table rows overlap or are empty at "
                                                   + String (bare[(size_t) fault].first) + "-" + String (bare[(size_t) fault].last));
            return list;
        }();

        // Handing out a reference avoids copying the list for every object that is made. The
        // static is not changed after it is built, so the reference stays good for the callers.
        return ranges;
    }

    // Finds the row whose ranges contain the ID, or returns null when the ID lies in a gap or
    // outside the table. A row found this way says that the ID is known, not that it can be made:
    // its create may be null. The row belongs to the table and must not be deleted.
    const XObjectIDRow* xfindRow (KorvelObjectID id)
    {
        // The first look-up of the program triggers the parsing of the table here; later ones go
        // straight to the search.
        const auto& ranges = xgetSortedRanges();
        // Finds the first range that starts above the ID, so the range before it is the last one
        // that starts at or below the ID. For ID 64 this is the range 65-66, and the one before it
        // is 63-64. The comparison takes the ID first and the range second, as upper_bound
        // requires.
        auto after = std::upper_bound (ranges.begin(), ranges.end(), id,
                                       [] (KorvelObjectID value, const XObjectIDRowRange& range) { return value < range.first; });
        // No range starts at or below the ID, so there is no earlier entry to look at. Stepping
        // back from the beginning would leave the list. The lowest range starts at 0, so negative
        // IDs end here.
        if (after == ranges.begin())
            return nullptr;

        // With disjoint ranges this is the only one that can contain the ID: earlier ranges end
        // before this one starts, and later ones start above the ID.
        const auto& candidate = *(after - 1);
        // The start is known to fit, so the upper bound alone decides. ID 64 is within 63-64 and
        // gives that row. ID 40 lands on the single-ID range 39, is above its end and gives null,
        // because 40 lies in the gap before 41-42. An ID equal to last still belongs to the range.
        return id <= candidate.last ? candidate.row : nullptr;
    }

    // Gives access to the one test maker of the process, which is empty until XsetTestObjectMaker
    // stores one. Callers get a reference, so the same function serves for setting and for
    // reading.
    XBaseObject::XObjectMaker& xtestObjectMaker()
    {
        // A static inside the function is constructed at the first call, so it is ready even if
        // that call comes while other global objects are still being set up.
        static XBaseObject::XObjectMaker maker;
        // Callers test the maker before they call it; while it is empty, XcreateObject works from
        // the table alone.
        return maker;
    }

    // The rows without a class that the test maker stands in for.
    std::vector<KorvelObjectID>& xtestStandInIDs()
    {
        // Starts empty, so setting a maker without a list leaves the rows of the table in charge.
        // The list is consulted after a maker has been found, and its order has no meaning since
        // it is searched from front to back.
        static std::vector<KorvelObjectID> ids;
        return ids;
    }
}

// Gives the bounds of all ranges in the table, in ascending order of their first ID. Ranges whose
// rows make nothing are included, so an ID found in this list may still yield null from
// XcreateObject.
std::vector<XBaseObject::XObjectIDRange> XBaseObject::XgetObjectIDRanges()
{
    // A new list for each call: the caller may change it without touching the one used for
    // look-ups.
    std::vector<XObjectIDRange> list;
    // Leaves out the row pointer, which refers to a type private to this source. The result has
    // the form that XfindObjectIDRangeFault takes, and it is already sorted as that check demands.
    for (const auto& range : xgetSortedRanges())
        list.push_back ({ range.first, range.last });
    return list;
}

// Returns the index of the first range that is empty or overlaps the one before it, or -1 if there
// is none. The ranges must already be sorted by first ID. An empty list has no fault. When two
// ranges overlap, the index is that of the later one, so 1-2 followed by 2-5 gives 1.
int XBaseObject::XfindObjectIDRangeFault (const std::vector<XObjectIDRange>& sortedRanges) noexcept
{
    // Comparing neighbours is enough. If each range is non-empty and starts above the end of the
    // one before, the ends rise along the list as well, so ranges further apart can't meet either.
    for (size_t index = 0; index < sortedRanges.size(); ++index)
    {
        // The upper bound is below the lower one, as in 5-3, so the range holds no ID. This has to
        // be tested before the comparison with the previous range, which assumes proper bounds. A
        // single ID such as 39 to 39 passes.
        if (sortedRanges[index].last < sortedRanges[index].first)
            return (int) index;
        // The first range has no predecessor, hence the test for index above 0, which also keeps
        // index - 1 from wrapping round. Both bounds are inclusive, so sharing one ID is already
        // an overlap: 2 after 1-2 is a fault, while 3-4 after 1-2 passes because 3 is above 2. Two
        // ranges with the same start are caught here too.
        if (index > 0 && sortedRanges[index].first <= sortedRanges[index - 1].last)
            return (int) index;
    }
    // An index can't be negative, so -1 is free to mean that no fault was found.
    return -1;
}

// Installs the maker for tests together with the IDs of table rows it replaces, in place of those
// set before. The setting lasts until the next call and affects each later XcreateObject in the
// process, so a test that sets it should clear it with an empty maker. No lock is taken here or in
// XcreateObject, so it must not be called while another thread is making objects.
void XBaseObject::XsetTestObjectMaker (XObjectMaker maker, std::vector<KorvelObjectID> standInIDs)
{
    // Both parameters arrive by value and are moved on, so whatever the maker has captured is kept
    // alive by the static from now on.
    xtestObjectMaker() = std::move (maker);
    // Replaces the former list as a whole and does not add to it. IDs that are not in the table
    // need no entry, since the maker is asked for those in any case.
    xtestStandInIDs() = std::move (standInIDs);
}

// Makes the object for an ID and prepares it for use, or logs an error and returns null, so
// callers must check the result. The new object is returned as a plain pointer and the caller
// takes charge of it. The creation data is passed on unchecked, and its type must be the one the
// row's maker casts to. The steps after the maker apply equally to objects from the table and from
// the test maker.
XBaseObject* XBaseObject::XcreateObject (KorvelObjectID id, const XBaseObject* parentObject, const void* creationData)
{
    // Stays null on each path that makes nothing; the one check further down covers them all.
    XBaseObject* object = nullptr;
    // Without a row or a test maker to say otherwise, the object counts as having no view.
    KorvelObjectID guiID = C_noObjectID;
    // Both default to off, so a container gets these checks when they are asked for explicitly.
    bool uniqueNames = false, uniqueIDs = false;

    // A row means that the ID is known. What the row lets happen is decided in the branch, and it
    // may still end without an object.
    if (const auto* row = xfindRow (id))
    {
        // This only writes the message and does not return. The row has no maker and its kind
        // shuts out the test maker, so the code falls through to the common null check, which adds
        // its own log line.
        if (row->kind == XRowProcessorDefinition)
            XLogger::Xlog (XLogLevelError, "XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID " + String (id));

        if (auto& maker = xtestObjectMaker(); maker && row->kind == XRowMakes
            && std::find (xtestStandInIDs().begin(), xtestStandInIDs().end(), id) != xtestStandInIDs().end())
        {
            // The row's view ID and flags are not applied on this path. The defaults from above
            // are handed to the maker along with the ID and the creation data. If it returns null,
            // the row's own maker is not tried as a second choice.
            object = maker (id, creationData, guiID, uniqueNames, uniqueIDs);
        }
        else if (row->create != nullptr)
        {
            // Runs the constructor through the function stored in the row. The maker takes neither
            // the ID nor the parent, so one class serving many IDs, such as XSystemComponent,
            // can't tell from its constructor arguments which one it was made for.
            object = row->create (creationData);
            // Kept in a local for now and written into the object after XobjectInitialize has run.
            guiID = row->guiObjectID;
            // The flags travel in locals too, since it is not known yet whether the object is a
            // container at all.
            uniqueNames = row->uniqueNames;
            // For ID 130001 both flags are now true; for 130014 this one stays false.
            uniqueIDs = row->uniqueIDs;
        }
    }
    else
    {
        if (auto& maker = xtestObjectMaker())
            object = maker (id, creationData, guiID, uniqueNames, uniqueIDs);

        // Reached with null when no test maker is set or when it declined the ID. The message is
        // held back if the test maker did supply an object, because the ID was then known to it.
        if (object == nullptr)
            XLogger::Xlog (XLogLevelError, "XBaseObject->XcreateObject: Unknown object ID " + String (id));
    }

    // Common end for all paths without an object: an unknown ID, a processor definition, a row
    // without a maker, or a test maker that returned null. Nothing below may run with a null
    // pointer.
    if (object == nullptr)
    {
        // For unknown IDs and processor definitions this is the second line in the log, after the
        // more specific one. Standing alone, it means that the table knows the ID but its row has
        // no maker, or that the test maker gave nothing for a listed ID.
        XLogger::Xlog (XLogLevelError, "XBaseObject->XcreateObject: Not Yet Implemented object ID " + String (id));
        // No object exists at this point, so there is nothing to release.
        return nullptr;
    }

    // The ID asked for is stored, not one taken from the row. This keeps apart objects of the same
    // class: 700057 and 900001 both make an XDanteDevice, and objectID is what tells them apart.
    object->objectID = id;
    // The parent comes in as const but is stored as a writable pointer, so an object that was
    // defined const must not be passed. This sets the link upwards and nothing else; the new
    // object is not entered in the parent here. Null is stored as it is.
    object->parent = const_cast<XBaseObject*> (parentObject);
    // Called after the constructor has finished and once objectID and parent are set, so that the
    // initialisation can use both. Moving it up would let it run with the values the constructor
    // left.
    object->XobjectInitialize();
    // Written after XobjectInitialize, so a value set in there is replaced by the one from the row
    // or the test maker. For the same reason XobjectInitialize can't yet read the view ID meant
    // for this object.
    object->guiObjectID = guiID;

    // The type of the object decides and not its row: whatever proves to be an XBaseContainer at
    // run time gets its checks set up, with both flags false if the row asks for none. This
    // includes containers from the test maker. For other objects the flags have no effect. The
    // call comes last, on an object that has its ID, parent and view ID.
    if (auto* container = dynamic_cast<XBaseContainer*> (object))
        container->XinitContainerChecker (uniqueNames, uniqueIDs);

    // Nothing here keeps a reference to the object, so the caller has to store it or delete it.
    return object;
}

// Makes the view that belongs to this object, with viewParent as the parent of the view and not of
// the model. It returns null if the object has no view, if the view can't be made, or if the ID
// leads to something that is not a view. The view is new at each call and is not remembered here;
// the caller takes charge of it.
XBaseObject* XBaseObject::XcreateGUIObject (const XBaseObject* viewParent)
{
    // Having no view is a normal state, for a project or an editor for example. Returning here
    // keeps the no-object ID out of XcreateObject, where it would be treated as a request for an
    // object.
    if (guiObjectID == C_noObjectID)
        return nullptr;

    // The this pointer goes in as an XBaseObject, the type xmakeView casts it back to. The view
    // gets its constructor argument from it, so the model has to be fully made by now. Holding the
    // result in a unique_ptr means that it is deleted on the early return below.
    std::unique_ptr<XBaseObject> view (XcreateObject (guiObjectID, viewParent, this));
    // One test covers two cases, since casting a null pointer gives null again: nothing was made,
    // or the object made is not an XGUIComponent. In the second case the unique_ptr deletes the
    // object when the function returns.
    if (dynamic_cast<XGUIComponent*> (view.get()) == nullptr)
        return nullptr;

    // Gives up ownership so that the view outlives this function; returning the result of get
    // would hand out a pointer to a deleted object.
    return view.release();
}
