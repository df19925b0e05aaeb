/*
 * Holds the colours, pin outlines, pictures and cursors that the GUI draws with as static members
 * of one class, and fills and releases them in two calls. Until the first call the members are
 * blank: transparent, null, empty or zero. XinitializeConstant clears what an earlier call left,
 * then builds the outlines, assigns the colours, decodes the embedded pictures and makes the
 * cursors last, because one of them is cut from a picture. XcleanupConstant frees outlines, images
 * and cursors but leaves colours and sizes as they are. No outline pointer may be kept across
 * either call, since both delete the old objects.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "BinaryData.h"

// A default Colour is transparent black, and these hold that value until XinitializeConstant
// assigns the real ones. A static object in another source file that copies one of them in its own
// initialiser therefore gets the transparent value. The later assignments are plain overwrites, so
// repeating the initialisation gives the same colours again.
Colour XGUIConstant::C_taldorMainCanvasColour;
Colour XGUIConstant::C_networkViewBackgroundColour;
Colour XGUIConstant::C_networkViewDeviceColour;
Colour XGUIConstant::C_danteViewBackgroundColour;
Colour XGUIConstant::C_danteViewOverviewPanelColour;
Colour XGUIConstant::C_danteViewDevicePanelColour;
Colour XGUIConstant::C_danteViewDetailPanelColour;
Colour XGUIConstant::C_danteViewDeviceColour;
Colour XGUIConstant::C_danteViewConnectionDetailIOColour;
Colour XGUIConstant::C_danteViewTitleBackgroundColour;
Colour XGUIConstant::C_danteViewTitleTextColour;
Colour XGUIConstant::C_danteViewTransmitLabelBackgroundColour;
Colour XGUIConstant::C_danteViewReceiveLabelBackgroundColour;
Colour XGUIConstant::C_danteViewTransmitLabelTextColour;
Colour XGUIConstant::C_danteViewReceiveLabelTextColour;
Colour XGUIConstant::C_danteOverviewNameBackgroundColour;
Colour XGUIConstant::C_danteNameBackgroundColour;
Colour XGUIConstant::C_danteNameTextColour;
Colour XGUIConstant::C_danteIOLabelTextColour;
Colour XGUIConstant::C_danteIOLabelBackgroundColour;
Colour XGUIConstant::C_objectSelectionBackgroundColour;
Colour XGUIConstant::C_objectSelectionTopLevelTextColour;
Colour XGUIConstant::C_objectSelectionCategoryTextColour;
Colour XGUIConstant::C_objectSelectionTextColour;
Colour XGUIConstant::C_objectSelectionTextDisabledColour;
Colour XGUIConstant::C_objectSelectionTitleBackgroundColour;
Colour XGUIConstant::C_objectSelectionDisabledBackgroundColour;
Colour XGUIConstant::C_objectSelectionTitleTextColour;
Colour XGUIConstant::C_propertyPanelBackgroundColour;
Colour XGUIConstant::C_propertyPanelGroupBoxColour;
Colour XGUIConstant::C_propertyPanelGroupTextColour;
Colour XGUIConstant::C_propertyPanelTextColour;
Colour XGUIConstant::C_propertyPanelTitleBackgroundColour;
Colour XGUIConstant::C_propertyPanelDisabledBackgroundColour;
Colour XGUIConstant::C_propertyPanelTitleTextColour;
Colour XGUIConstant::C_dialogScreenBackgroundColour;
Colour XGUIConstant::C_dialogScreenGroupBoxColour;
Colour XGUIConstant::C_dialogScreenGroupTextColour;
Colour XGUIConstant::C_dialogScreenTextColour;
Colour XGUIConstant::C_dialogScreenLabelColour;
Colour XGUIConstant::C_dialogEditorBackgroundColour;
Colour XGUIConstant::C_dialogEditorDisabledBackgroundColour;
Colour XGUIConstant::C_panelBorderColour;
Colour XGUIConstant::C_componentDefaultBaseColour;
Colour XGUIConstant::C_componentDefaultBodyColour;
Colour XGUIConstant::C_componentDefaultTextColour;
Colour XGUIConstant::C_componentDefaultBorderColour;
Colour XGUIConstant::C_componentDefaultGradientSideColour;
Colour XGUIConstant::C_controlOffLineColour;
Colour XGUIConstant::C_controlEditingColour;
Colour XGUIConstant::C_controlSelectedColour;
Colour XGUIConstant::C_controlAllowDropColour;
Colour XGUIConstant::C_controlMiniHasDataColour;
Colour XGUIConstant::C_controlMiniNoDataColour;
Colour XGUIConstant::C_controlToggleButtonCenterColour;
Colour XGUIConstant::C_controlToggleButtonEdgeColour;
Colour XGUIConstant::C_controlButtonOffCoverColour;
Colour XGUIConstant::C_controlButtonPressedCoverColour;
Colour XGUIConstant::C_controlButtonPressedCoverColour2x;
Colour XGUIConstant::C_controlButtonPressedCoverColour4x;
Colour XGUIConstant::C_componentMeterLedOnColour;
Colour XGUIConstant::C_componentMeterLedOffColour;
Colour XGUIConstant::C_componentMeterLedPeakColour;
Colour XGUIConstant::C_systemModuleDefualtBaseColour;
Colour XGUIConstant::C_dspModuleDefaultBaseColour;
Colour XGUIConstant::C_dspModuleDisabledBaseColour;
Colour XGUIConstant::C_dspModulePhysicalIOCardColour;
Colour XGUIConstant::C_dspModuleAnalogInputCardColour;
Colour XGUIConstant::C_dspModuleAnalogOutputCardColour;
Colour XGUIConstant::C_dspModuleLogicInputCardColour;
Colour XGUIConstant::C_dspModuleLogicOutputCardColour;
Colour XGUIConstant::C_dspModuleDanteCardColour;
Colour XGUIConstant::C_dspModuleActionTriggerCardColour;
Colour XGUIConstant::C_dspModuleAesEbuICardColour;
Colour XGUIConstant::C_dspModuleBackgroundMessageColour;
Colour XGUIConstant::C_dspModuleUSBCardColour;
Colour XGUIConstant::C_dspModuleSerialCardColour;
Colour XGUIConstant::C_dspModulePhysicalIOLabelColour;
Colour XGUIConstant::C_ctlModuleDefaultBaseColour;
Colour XGUIConstant::C_ctlModuleInputOutputBaseColour;
Colour XGUIConstant::C_deviceDefaultBaseColour;
Colour XGUIConstant::C_deviceMappableBaseColour;
Colour XGUIConstant::C_projectGoingOnlineColour;
Colour XGUIConstant::C_projectGoingOnlineTextColour;
Colour XGUIConstant::C_editorColour;
Colour XGUIConstant::C_editorBackColour;
Colour XGUIConstant::C_editorProjectTitleBarColour;
Colour XGUIConstant::C_editorProjectOnlineTitleBarColour;
Colour XGUIConstant::C_editorTitleBarColour;
Colour XGUIConstant::C_editorOnlineTitleBarColour;
Colour XGUIConstant::C_editorProjectColour;
Colour XGUIConstant::C_editorSchematicColour;
Colour XGUIConstant::C_editorControlPanelColour;
Colour XGUIConstant::C_editorDanteDetailColour;
Colour XGUIConstant::C_fieldEnabledColour;
Colour XGUIConstant::C_fieldDisabledColour;
Colour XGUIConstant::C_localIOColour;
Colour XGUIConstant::C_ctlIOColour;
Colour XGUIConstant::C_ethernetIOColour;
Colour XGUIConstant::C_networkIOColour;
Colour XGUIConstant::C_systemIOColour;
Colour XGUIConstant::C_physicalIOColour;
Colour XGUIConstant::C_danteConnectionIOColour;
Colour XGUIConstant::C_localIOConnectedColour;
Colour XGUIConstant::C_ethernetIOConnectedColour;
Colour XGUIConstant::C_networkIOConnectedColour;
Colour XGUIConstant::C_networkLinkColour;
Colour XGUIConstant::C_systemIOConnectedColour;
Colour XGUIConstant::C_systemLinkColour;
Colour XGUIConstant::C_physicalIOConnectedColour;
Colour XGUIConstant::C_datneConnectionIOConnectedColour;
Colour XGUIConstant::C_localLinkColour;
Colour XGUIConstant::C_ctlLinkColour;
Colour XGUIConstant::C_highlightedIOColour;
Colour XGUIConstant::C_allowDropIOColour;
Colour XGUIConstant::C_highlightedLinkColour;
Colour XGUIConstant::C_danteConnectionLinkInProgressColour;
Colour XGUIConstant::C_danteConnectionLinkColour;
Colour XGUIConstant::C_danteConnectionIOHighlightColour;
Colour XGUIConstant::C_danteOverviewDeviceColour;
Colour XGUIConstant::C_danteOverviewCurrentLinkColour;
Colour XGUIConstant::C_danteOverviewLinkColour;
Colour XGUIConstant::C_danteOverviewIOHighlightColour;
Colour XGUIConstant::C_danteOverviewIOColour;
Colour XGUIConstant::C_3rdPartyStartByteColour;
Colour XGUIConstant::C_3rdPartyCheckSumColour;
Colour XGUIConstant::C_3rdPartyDataColour;

// Owned by this class: XinitializeConstant allocates each outline, XcleanupConstant deletes it and
// puts the pointer back to null. Besides its declaration, a new outline needs this definition, a
// line in the initialisation and an entry in the list of XcleanupConstant; without that entry the
// old object would leak whenever the initialisation runs again.
Path* XGUIConstant::C_audioInputPath = nullptr;
Path* XGUIConstant::C_audioOutputPath = nullptr;
Path* XGUIConstant::C_audioInputOutputPath = nullptr;
Path* XGUIConstant::C_logicInputPath = nullptr;
Path* XGUIConstant::C_logicOutputPath = nullptr;
Path* XGUIConstant::C_logicInputOutputPath = nullptr;
Path* XGUIConstant::C_controlInputPath = nullptr;
Path* XGUIConstant::C_controlOutputPath = nullptr;
Path* XGUIConstant::C_controlInputOutputPath = nullptr;
Path* XGUIConstant::C_percentageInputPath = nullptr;
Path* XGUIConstant::C_percentageOutputPath = nullptr;
Path* XGUIConstant::C_percentageInputOutputPath = nullptr;
Path* XGUIConstant::C_numericInputPath = nullptr;
Path* XGUIConstant::C_numericOutputPath = nullptr;
Path* XGUIConstant::C_numericInputOutputPath = nullptr;
Path* XGUIConstant::C_byteStreamInputPath = nullptr;
Path* XGUIConstant::C_byteStreamOutputPath = nullptr;
Path* XGUIConstant::C_byteStreamInputOutputPath = nullptr;
// Built at fixed coordinates, whereas the pin outlines sit at the origin of their cell. The
// corners (257, 50), (267, 40) and (267, 60) make a triangle 10 wide and 20 high with its tip at
// the left, so drawing it elsewhere takes a translation that allows for this offset.
Path* XGUIConstant::C_danteOverviewIOPath = nullptr;
Path* XGUIConstant::C_danteDetailReceivePath = nullptr;
Path* XGUIConstant::C_danteDetailTransmitPath = nullptr;
Path* XGUIConstant::C_physicalInputPath = nullptr;
Path* XGUIConstant::C_physicalOutputPath = nullptr;

// An Image is a reference-counted handle: a view that copies one shares the pixels and keeps them
// alive after XcleanupConstant has emptied the static. A picture that could not be loaded leaves
// its image empty, which isValid tells.
Image XGUIConstant::C_interfaceOnImageData;
Image XGUIConstant::C_interfaceOffImageData;
Image XGUIConstant::C_interfaceIOImageData;
Image XGUIConstant::C_rs232IOImageData;
Image XGUIConstant::C_rs485IOImageData;
Image XGUIConstant::C_potIOImageData;
Image XGUIConstant::C_usbIOImageData;
Image XGUIConstant::C_deviceBusyImageData;
Image XGUIConstant::C_deviceWarningImageData;
Image XGUIConstant::C_deviceStopImageData;
Image XGUIConstant::C_readyImageData;
Image XGUIConstant::C_readyIconImageData;
Image XGUIConstant::C_deviceMuteImageData;
Image XGUIConstant::C_deviceClockOKImageData;
Image XGUIConstant::C_deviceClockErrorImageData;
Image XGUIConstant::C_modifiedImageData;
Image XGUIConstant::C_lockImageData;
Image XGUIConstant::C_unlockImageData;
Image XGUIConstant::C_warningIconImageData;
Image XGUIConstant::C_errorIconImageData;
Image XGUIConstant::C_danteLogoImageData;
Image XGUIConstant::C_danteIconImageData;
Image XGUIConstant::C_editorTileImageData;
Image XGUIConstant::C_editorTileBlackImageData;
Image XGUIConstant::C_customStopCursorImageData;
// Sizes in pixels, written by xloadImage only after a picture was decoded. XcleanupConstant does
// not set them back to zero, so a size above zero says that a picture was loaded at some time, not
// that its image is still held; the image's isValid answers that.
int XGUIConstant::C_interfaceImageWidth = 0;
int XGUIConstant::C_interfaceImageHeight = 0;
int XGUIConstant::C_interfaceIOImageWidth = 0;
int XGUIConstant::C_interfaceIOImageHeight = 0;
int XGUIConstant::C_rs232IOImageWidth = 0;
int XGUIConstant::C_rs232IOImageHeight = 0;
int XGUIConstant::C_rs485IOImageWidth = 0;
int XGUIConstant::C_rs485IOImageHeight = 0;
int XGUIConstant::C_potIOImageWidth = 0;
int XGUIConstant::C_potIOImageHeight = 0;
int XGUIConstant::C_usbIOImageWidth = 0;
int XGUIConstant::C_usbIOImageHeight = 0;
int XGUIConstant::C_deviceBusyImageWidth = 0;
int XGUIConstant::C_deviceBusyImageHeight = 0;
int XGUIConstant::C_deviceWarningImageWidth = 0;
int XGUIConstant::C_deviceWarningImageHeight = 0;
int XGUIConstant::C_deviceStopImageWidth = 0;
int XGUIConstant::C_deviceStopImageHeight = 0;
int XGUIConstant::C_readyImageWidth = 0;
int XGUIConstant::C_readyImageHeight = 0;
int XGUIConstant::C_readyIconImageWidth = 0;
int XGUIConstant::C_readyIconImageHeight = 0;
int XGUIConstant::C_deviceMuteImageWidth = 0;
int XGUIConstant::C_deviceMuteImageHeight = 0;
int XGUIConstant::C_deviceClockOKImageWidth = 0;
int XGUIConstant::C_deviceClockOKImageHeight = 0;
int XGUIConstant::C_deviceClockErrorImageWidth = 0;
int XGUIConstant::C_deviceClockErrorImageHeight = 0;
int XGUIConstant::C_modifiedImageWidth = 0;
int XGUIConstant::C_modifiedImageHeight = 0;
int XGUIConstant::C_lockImageWidth = 0;
int XGUIConstant::C_lockImageHeight = 0;
int XGUIConstant::C_unlockImageWidth = 0;
int XGUIConstant::C_unlockImageHeight = 0;
int XGUIConstant::C_warningIconImageWidth = 0;
int XGUIConstant::C_warningIconImageHeight = 0;
int XGUIConstant::C_errorIconImageWidth = 0;
int XGUIConstant::C_errorIconImageHeight = 0;
int XGUIConstant::C_danteLogoImageWidth = 0;
int XGUIConstant::C_danteLogoImageHeight = 0;
int XGUIConstant::C_danteIconImageWidth = 0;
int XGUIConstant::C_danteIconImageHeight = 0;
int XGUIConstant::C_editorTileImageWidth = 0;
int XGUIConstant::C_editorTileImageHeight = 0;
int XGUIConstant::C_editorTileBlackImageWidth = 0;
int XGUIConstant::C_editorTileBlackImageHeight = 0;
// Held by pointer so that the cursor lives only between the two calls. A static MouseCursor object
// would be built before the program starts up JUCE and destroyed after JUCE has shut down.
MouseCursor* XGUIConstant::C_customStopCursorPtr = nullptr;
Array<MouseCursor>* XGUIConstant::C_heldStandardCursorsPtr = nullptr;

namespace
{
    // A resource of the embedded set decoded through the image cache; empty when the set does
    // not hold it. The size goes to the pair when one is given and the image is not empty.
    void xloadImage (Image& target, const char* resourceName, int* width, int* height)
    {
        int size = 0;
        // An unknown name returns null, and the target then keeps what it had. XcleanupConstant
        // has emptied it by then, so a missing picture shows up as an empty image, without an
        // error message. The cache can hand back an image it decoded earlier from the same memory,
        // so a second initialisation need not decode everything again.
        if (const char* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
            target = ImageCache::getFromMemory (data, size);

        // Data that cannot be decoded gives an empty image too, so the check looks at the result
        // and not at the resource pointer. The size is written as a pair: with either pointer
        // null, neither value is stored.
        if (target.isValid() && width != nullptr && height != nullptr)
        {
            *width = target.getWidth();
            *height = target.getHeight();
        }
    }

    // Makes a closed polygon through the corners in the order given and hands ownership to the
    // caller. The first corner is not repeated at the end, because closing the path adds that
    // edge: (0, 0), (15, 4), (0, 8) gives two lines and one closing edge, a triangle. An empty
    // list gives an empty path, not null.
    Path* xmakePath (std::initializer_list<Point<float>> corners)
    {
        auto* path = new Path();
        bool first = true;
        for (auto corner : corners)
        {
            // The first corner has to open the sub-path. If lineTo came first, JUCE would start
            // the outline at (0, 0) by itself and so add a corner that is not in the list.
            if (first)
                path->startNewSubPath (corner);
            else
                path->lineTo (corner);
            first = false;
        }
        // A fill looks the same with or without this, but a stroke would lack the edge from the
        // last corner to the first and the join between them.
        path->closeSubPath();
        return path;
    }

    // Allocates a new ellipse on each call, filling the 15 by 8 cell with its centre at (7.5, 4).
    // The members that use it need separate objects: XcleanupConstant deletes every outline
    // pointer on its own, so a shared object would be deleted twice.
    Path* xmakeEllipse()
    {
        auto* path = new Path();
        path->addEllipse (0.0f, 0.0f, 15.0f, 8.0f);
        return path;
    }

    // Takes the pointer by reference so that the null lands in the static member itself. Deleting
    // null does nothing, which lets the cleanup run before anything was built.
    void xdeletePath (Path*& path)
    {
        delete path;
        path = nullptr;
    }

    // Lets go of this one reference. The pixels are freed when the image cache and any copies held
    // elsewhere have let go as well.
    void xemptyImage (Image& image)
    {
        if (image.isValid())
            image = Image();
    }
}

// Call it once JUCE's GUI is running, as it creates cursors, and before a view reads any of the
// members. Two steps depend on order: the cleanup has to come before the assignments that
// overwrite the pointers, and the stop picture has to be loaded before the cursor made from it.
// Nothing here locks, so no other thread may read the members while it runs.
void XGUIConstant::XinitializeConstant()
{
    // Built anew when called again (each GUI test does), without leaking the earlier outlines.
    XcleanupConstant();

    // 1. The pin outlines, in a 15 by 8 cell unless stated otherwise.
    C_audioInputPath = new Path();
    C_audioInputPath->startNewSubPath (0.0f, 0.0f);
    C_audioInputPath->lineTo (11.25f, 0.0f);
    // The control point (15, 4) pulls the curve without lying on it. Halfway along, x is 0.25 x
    // 11.25 + 0.5 x 15 + 0.25 x 11.25 = 13.125, so the rounded end stops short of the cell's right
    // edge.
    C_audioInputPath->quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
    C_audioInputPath->lineTo (0.0f, 8.0f);
    C_audioInputPath->closeSubPath();

    // The input outline mirrored about x = 7.5: the flat side is at x = 15 and the curve starts at
    // 15 - 11.25 = 3.75. Its rounded end reaches x = 1.875, not 0. A change to one of the two
    // shapes needs the mirrored change in the other.
    C_audioOutputPath = new Path();
    C_audioOutputPath->startNewSubPath (15.0f, 0.0f);
    C_audioOutputPath->lineTo (15.0f, 8.0f);
    C_audioOutputPath->lineTo (3.75f, 8.0f);
    C_audioOutputPath->quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
    C_audioOutputPath->closeSubPath();

    C_audioInputOutputPath = new Path();
    // Both ends are curved here, so the outline starts in the middle of the straight top edge, and
    // the closing line runs from (3.75, 0) back to this point.
    C_audioInputOutputPath->startNewSubPath (7.5f, 0.0f);
    C_audioInputOutputPath->lineTo (11.25f, 0.0f);
    C_audioInputOutputPath->quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
    C_audioInputOutputPath->lineTo (3.75f, 8.0f);
    C_audioInputOutputPath->quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
    C_audioInputOutputPath->closeSubPath();

    // The tip is at the right, (15, 4); the output form on the next line has its tip at the left,
    // (0, 4).
    C_logicInputPath = xmakePath ({ { 0.0f, 0.0f }, { 15.0f, 4.0f }, { 0.0f, 8.0f } });
    C_logicOutputPath = xmakePath ({ { 0.0f, 4.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f } });
    // A diamond 8 high, like the other two logic pins. The shared diamond list further down is 10
    // high and would make this pin taller than its partners.
    C_logicInputOutputPath = xmakePath ({ { 0.0f, 4.0f }, { 7.5f, 0.0f }, { 15.0f, 4.0f }, { 7.5f, 8.0f } });

    // Input and output have the same ellipse for the control and percentage kinds, so the outline
    // alone does not tell the direction of such a pin; only the combined form differs.
    C_controlInputPath = xmakeEllipse();
    C_controlOutputPath = xmakeEllipse();
    C_percentageInputPath = xmakeEllipse();
    C_percentageOutputPath = xmakeEllipse();

    // Diamonds in a 15 by 10 cell.
    const std::initializer_list<Point<float>> diamond { { 7.5f, 0.0f }, { 0.0f, 5.0f }, { 7.5f, 10.0f }, { 15.0f, 5.0f } };
    // The named list keeps its corner array alive until the function ends, so it can be passed
    // several times, and each call builds a Path of its own from it.
    C_controlInputOutputPath = xmakePath (diamond);
    C_percentageInputOutputPath = xmakePath (diamond);
    C_numericInputOutputPath = xmakePath (diamond);

    // These two taper and are 9 high, not 8: the input's left edge runs from y = 0 to 9 and its
    // right edge from 2 to 7, the output's the other way round. With the diamonds at 10, pin
    // heights differ by kind, so take the height from the path's bounds instead of assuming 8.
    C_numericInputPath = xmakePath ({ { 0.0f, 0.0f }, { 15.0f, 2.0f }, { 15.0f, 7.0f }, { 0.0f, 9.0f } });
    C_numericOutputPath = xmakePath ({ { 0.0f, 2.0f }, { 15.0f, 0.0f }, { 15.0f, 9.0f }, { 0.0f, 7.0f } });

    const std::initializer_list<Point<float>> rectangle { { 0.0f, 0.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f }, { 0.0f, 8.0f } };
    // Five members get the same box, so neither direction nor kind can be read from the shape.
    // They are still five objects, each deleted by itself in XcleanupConstant.
    C_byteStreamInputPath = xmakePath (rectangle);
    C_byteStreamOutputPath = xmakePath (rectangle);
    C_byteStreamInputOutputPath = xmakePath (rectangle);
    C_physicalInputPath = xmakePath (rectangle);
    C_physicalOutputPath = xmakePath (rectangle);

    // The arrows of the Dante detail view: 40/3 and 20/3 as single-precision values.
    C_danteDetailTransmitPath = xmakePath ({ { 12.0f, 0.0f }, { 12.0f, 40.0f / 3.0f }, { 6.0f, 20.0f },
                                             { 0.0f, 40.0f / 3.0f }, { 0.0f, 0.0f } });
    // The transmit arrow given a quarter turn. That one is 12 wide and 20 high with its tip at the
    // bottom, (6, 20), as y grows downwards; this one is 20 wide and 12 high with its tip at the
    // left, (0, 6), and its head begins at x = 20/3, about 6.67.
    C_danteDetailReceivePath = xmakePath ({ { 20.0f, 0.0f }, { 20.0f, 12.0f }, { 20.0f / 3.0f, 12.0f },
                                            { 0.0f, 6.0f }, { 20.0f / 3.0f, 0.0f } });

    // 2. The colours.
    // Main canvas and network view
    C_taldorMainCanvasColour = Colour (0xffcbcbcbu);
    // Colours are written as alpha, red, green, blue, one byte each, with ff as opaque: here red
    // bf, green c6, blue cd. The same value is repeated for the Dante, object-selection, property
    // and dialog backgrounds below. Each is an independent copy, so a new shade for all of them
    // has to be entered in every place.
    C_networkViewBackgroundColour = Colour (0xffbfc6cdu);
    C_networkViewDeviceColour = Colour (0xff57578eu);
    // Dante views
    C_danteViewBackgroundColour = Colour (0xffbfc6cdu);
    C_danteViewOverviewPanelColour = Colour (0xffbfc6cdu);
    C_danteViewDevicePanelColour = Colour (0xffbfc6cdu);
    C_danteViewDetailPanelColour = Colour (0xffbfc6cdu);
    C_danteViewDeviceColour = Colour (0xff57578eu);
    // The alpha byte 66 is 102, which is what XcolourWithAlpha gives for an alpha of 0.4: 0.4 x
    // 255.996 = 102.4, cut to 102. The other translucent colours here fit the same rule: b3 for
    // 0.7, 99 for 0.6, 7f for 0.5 and 4c for 0.3.
    C_danteViewConnectionDetailIOColour = Colour (0x6684a0e8u);
    C_danteViewTitleBackgroundColour = Colour (0xff828282u);
    C_danteViewTitleTextColour = Colour (0xffd2d2d2u);
    C_danteViewTransmitLabelBackgroundColour = Colour (0xffa2a2a2u);
    C_danteViewReceiveLabelBackgroundColour = Colour (0xffa2a2a2u);
    C_danteViewTransmitLabelTextColour = Colour (0xffe2e2e2u);
    C_danteViewReceiveLabelTextColour = Colour (0xffe2e2e2u);
    C_danteOverviewNameBackgroundColour = Colour (0xff404040u);
    C_danteNameBackgroundColour = Colour (0xff606060u);
    C_danteNameTextColour = Colour (0xffffffffu);
    C_danteIOLabelTextColour = Colour (0xffffffffu);
    C_danteIOLabelBackgroundColour = Colour (0xff999999u);
    // Object-selection panel
    C_objectSelectionBackgroundColour = Colour (0xffbfc6cdu);
    C_objectSelectionTopLevelTextColour = Colour (0xff262626u);
    C_objectSelectionCategoryTextColour = Colour (0xff262626u);
    C_objectSelectionTextColour = Colour (0xff323232u);
    C_objectSelectionTextDisabledColour = Colour (0xff121212u);
    C_objectSelectionTitleBackgroundColour = Colour (0xff828282u);
    // Black at alpha 0.6: painted over something it leaves about 40 percent of the brightness, so
    // the content below stays readable but dimmed. It only works when drawn after that content.
    C_objectSelectionDisabledBackgroundColour = Colour (0x99000000u);
    C_objectSelectionTitleTextColour = Colour (0xffd2d2d2u);
    // Property panel
    C_propertyPanelBackgroundColour = Colour (0xffbfc6cdu);
    C_propertyPanelGroupBoxColour = Colour (0xffddddddu);
    C_propertyPanelGroupTextColour = Colour (0xff323232u);
    C_propertyPanelTextColour = Colour (0xff4d4d4du);
    C_propertyPanelTitleBackgroundColour = Colour (0xff828282u);
    C_propertyPanelDisabledBackgroundColour = Colour (0x99000000u);
    C_propertyPanelTitleTextColour = Colour (0xffd2d2d2u);
    // Dialog screens
    C_dialogScreenBackgroundColour = Colour (0xffbfc6cdu);
    C_dialogScreenGroupBoxColour = Colour (0xffddddddu);
    C_dialogScreenGroupTextColour = Colour (0xff5d5d5du);
    C_dialogScreenTextColour = Colour (0xff323232u);
    C_dialogScreenLabelColour = Colour (0xff494949u);
    C_dialogEditorBackgroundColour = Colour (0xffeeeeeeu);
    // Opaque, while the disabled colours of the selection and property panels are translucent
    // black. Filling with this one replaces what is beneath, so it has to be painted before the
    // text and not over it.
    C_dialogEditorDisabledBackgroundColour = Colour (0xff9a9a9au);
    C_panelBorderColour = Colour (0xff868686u);
    // Defaults of the sizable views
    C_componentDefaultBaseColour = Colour (0x00000000u);
    // The body is opaque, while the base colour above has alpha 0: a fill with that base leaves
    // whatever lies behind it unchanged.
    C_componentDefaultBodyColour = Colour (0xff000000u);
    C_componentDefaultTextColour = Colour (0xffffffffu);
    C_componentDefaultBorderColour = Colour (0xff2f4f4fu);
    C_componentDefaultGradientSideColour = Colour (0xff000000u);
    // Controls and meters
    C_controlOffLineColour = Colour (0xb3ffffffu);
    // Alpha 0, so a fill with this colour changes nothing on the screen.
    C_controlEditingColour = Colour (0x00000000u);
    // This and the next three colours are translucent, so they can be laid over a finished control
    // and still let it show. With an alpha of ff they would hide it.
    C_controlSelectedColour = Colour (0x4cffa500u);
    C_controlAllowDropColour = Colour (0xb3008000u);
    C_controlMiniHasDataColour = Colour (0x7f008000u);
    C_controlMiniNoDataColour = Colour (0x4cffc0cbu);
    C_controlToggleButtonCenterColour = Colour (0xffff0000u);
    C_controlToggleButtonEdgeColour = Colour (0xff630000u);
    C_controlButtonOffCoverColour = Colour (0x7f000000u);
    C_controlButtonPressedCoverColour = Colour (0x66ffc0cbu);
    // The 2x and 4x covers are the same pure red and differ in alpha alone, 4c against 7f, about
    // 0.3 against 0.5. Neither shares its hue with the plain pressed cover, which is pink.
    C_controlButtonPressedCoverColour2x = Colour (0x4cff0000u);
    C_controlButtonPressedCoverColour4x = Colour (0x7fff0000u);
    C_componentMeterLedOnColour = Colour (0xff00a0dcu);
    C_componentMeterLedOffColour = Colour (0xff003232u);
    C_componentMeterLedPeakColour = Colour (0xffff0000u);
    // Module and device blocks
    C_systemModuleDefualtBaseColour = Colour (0xff808080u);
    C_dspModuleDefaultBaseColour = Colour (0xff555555u);
    // The one colour of the module and device group that is not opaque: at alpha b3, about 30
    // percent of the background shows through the block.
    C_dspModuleDisabledBaseColour = Colour (0xb35a0a0au);
    C_dspModulePhysicalIOCardColour = Colour (0xff6060ffu);
    C_dspModuleAnalogInputCardColour = Colour (0xff60a060u);
    C_dspModuleAnalogOutputCardColour = Colour (0xff8273ffu);
    C_dspModuleLogicInputCardColour = Colour (0xffe0a050u);
    C_dspModuleLogicOutputCardColour = Colour (0xffd06a3eu);
    C_dspModuleDanteCardColour = Colour (0xffc0c0ffu);
    // Equal to the Dante card's colour, and 808080 also serves more than one kind of block in this
    // group. A colour therefore cannot be used to find out which kind of card a block is.
    C_dspModuleActionTriggerCardColour = Colour (0xffc0c0ffu);
    C_dspModuleAesEbuICardColour = Colour (0xff808080u);
    C_dspModuleBackgroundMessageColour = Colour (0xff808080u);
    C_dspModuleUSBCardColour = Colour (0xffc0c0c0u);
    C_dspModuleSerialCardColour = Colour (0xffe4cd05u);
    C_dspModulePhysicalIOLabelColour = Colour (0xff00ee33u);
    C_ctlModuleDefaultBaseColour = Colour (0xff8a8a8au);
    C_ctlModuleInputOutputBaseColour = Colour (0xffa0a0ffu);
    C_deviceDefaultBaseColour = Colour (0xffc0c0c0u);
    C_deviceMappableBaseColour = Colour (0xffa0a0a0u);
    // Project and editors
    C_projectGoingOnlineColour = Colour (0x99000000u);
    C_projectGoingOnlineTextColour = Colour (0xff33ff33u);
    C_editorColour = Colour (0xffeaeaeau);
    C_editorBackColour = Colour (0xffcdcdcdu);
    C_editorProjectTitleBarColour = Colour (0xffa0a0a0u);
    // Equal to the line above, so a project's title bar keeps its grey when it goes online. An
    // editor's title bar does change, from 606060 to the red d06060.
    C_editorProjectOnlineTitleBarColour = Colour (0xffa0a0a0u);
    C_editorTitleBarColour = Colour (0xff606060u);
    C_editorOnlineTitleBarColour = Colour (0xffd06060u);
    C_editorProjectColour = Colour (0xffcacacau);
    C_editorSchematicColour = Colour (0xffcacacau);
    C_editorControlPanelColour = Colour (0xffcacacau);
    C_editorDanteDetailColour = Colour (0xffcacacau);
    C_fieldEnabledColour = Colour (0xffedededu);
    C_fieldDisabledColour = Colour (0xffaaaaaau);
    // IO points and links
    C_localIOColour = Colour (0x66ffc0cbu);
    // The local, Ethernet, network, system and physical points keep their red, green and blue when
    // connected and only go from alpha 66 to ff: 0x662020a0 becomes 0xff2020a0. Change both values
    // of such a pair together. Control points have no connected colour in this set, and the Dante
    // connection points change hue as well, from orange to green.
    C_ctlIOColour = Colour (0x66ffc0cbu);
    C_ethernetIOColour = Colour (0x66ffc0cbu);
    C_networkIOColour = Colour (0x66202020u);
    C_systemIOColour = Colour (0x662020a0u);
    C_physicalIOColour = Colour (0x66009000u);
    C_danteConnectionIOColour = Colour (0x66ffa500u);
    C_localIOConnectedColour = Colour (0xffffc0cbu);
    C_ethernetIOConnectedColour = Colour (0xffffc0cbu);
    C_networkIOConnectedColour = Colour (0xff202020u);
    // The same value as a connected network point, and the system link matches its points in the
    // same way, so line and end points look like one piece. Local and control links are dark blue
    // against pink points.
    C_networkLinkColour = Colour (0xff202020u);
    C_systemIOConnectedColour = Colour (0xff2020a0u);
    C_systemLinkColour = Colour (0xff2020a0u);
    C_physicalIOConnectedColour = Colour (0xff009000u);
    C_datneConnectionIOConnectedColour = Colour (0xff4ab436u);
    C_localLinkColour = Colour (0xff00008bu);
    C_ctlLinkColour = Colour (0xff00008bu);
    C_highlightedIOColour = Colour (0xffc6802fu);
    C_allowDropIOColour = Colour (0xffff0000u);
    C_highlightedLinkColour = Colour (0xffffa500u);
    C_danteConnectionLinkInProgressColour = Colour (0x66ff0000u);
    C_danteConnectionLinkColour = Colour (0xff00ff00u);
    C_danteConnectionIOHighlightColour = Colour (0xff1187d4u);

    // 3. The Dante overview's marker, at fixed coordinates.
    C_danteOverviewIOPath = xmakePath ({ { 257.0f, 50.0f }, { 267.0f, 40.0f }, { 267.0f, 60.0f } });

    // Dante overview
    C_danteOverviewDeviceColour = Colour (0xff57578eu);
    // Opaque red, to stand out from the other overview links; those share their green, 008000,
    // with the highlighted points.
    C_danteOverviewCurrentLinkColour = Colour (0xffff0000u);
    C_danteOverviewLinkColour = Colour (0xff008000u);
    C_danteOverviewIOHighlightColour = Colour (0xff008000u);
    C_danteOverviewIOColour = Colour (0xff000000u);
    // 3rd-party control strings
    C_3rdPartyStartByteColour = Colour (0xff87a7ffu);
    C_3rdPartyCheckSumColour = Colour (0xff3757ffu);
    C_3rdPartyDataColour = Colour (0xff37ffffu);
    // 4. and 5. The images and their sizes.
    xloadImage (C_interfaceOnImageData, "NetworkPortOn_png", &C_interfaceImageWidth, &C_interfaceImageHeight);
    // No size is taken here: C_interfaceImageWidth and C_interfaceImageHeight are measured from
    // the On picture alone. An Off picture of another size would not change them, so the two files
    // should be kept equal in size.
    xloadImage (C_interfaceOffImageData, "NetworkPortOff_png", nullptr, nullptr);
    // The name is the embedded file's name with its dot turned into an underscore, as JUCE's
    // resource builder writes it, and upper and lower case count. Since it is only a string,
    // renaming a picture file does not break the build but leaves the image empty at run time.
    xloadImage (C_interfaceIOImageData, "NetworkInterface_png", &C_interfaceIOImageWidth, &C_interfaceIOImageHeight);
    xloadImage (C_rs232IOImageData, "RS232_png", &C_rs232IOImageWidth, &C_rs232IOImageHeight);
    xloadImage (C_rs485IOImageData, "RS485_png", &C_rs485IOImageWidth, &C_rs485IOImageHeight);
    xloadImage (C_potIOImageData, "Pot_png", &C_potIOImageWidth, &C_potIOImageHeight);
    xloadImage (C_usbIOImageData, "Usb_png", &C_usbIOImageWidth, &C_usbIOImageHeight);
    xloadImage (C_deviceBusyImageData, "PleaseWait_png", &C_deviceBusyImageWidth, &C_deviceBusyImageHeight);
    xloadImage (C_deviceWarningImageData, "Warning_png", &C_deviceWarningImageWidth, &C_deviceWarningImageHeight);
    xloadImage (C_deviceStopImageData, "Stop_png", &C_deviceStopImageWidth, &C_deviceStopImageHeight);
    xloadImage (C_readyImageData, "Ready_png", &C_readyImageWidth, &C_readyImageHeight);
    xloadImage (C_readyIconImageData, "ReadyIcon_png", &C_readyIconImageWidth, &C_readyIconImageHeight);
    xloadImage (C_deviceMuteImageData, "MuteIcon_png", &C_deviceMuteImageWidth, &C_deviceMuteImageHeight);
    xloadImage (C_deviceClockOKImageData, "ClockOkIcon_png", &C_deviceClockOKImageWidth, &C_deviceClockOKImageHeight);
    xloadImage (C_deviceClockErrorImageData, "ClockWarningIcon_png", &C_deviceClockErrorImageWidth, &C_deviceClockErrorImageHeight);
    xloadImage (C_modifiedImageData, "ModifiedIcon_png", &C_modifiedImageWidth, &C_modifiedImageHeight);
    xloadImage (C_lockImageData, "LockIcon_png", &C_lockImageWidth, &C_lockImageHeight);
    xloadImage (C_unlockImageData, "UnlockIcon_png", &C_unlockImageWidth, &C_unlockImageHeight);
    xloadImage (C_warningIconImageData, "WarningIcon_png", &C_warningIconImageWidth, &C_warningIconImageHeight);
    xloadImage (C_errorIconImageData, "ErrorIcon_png", &C_errorIconImageWidth, &C_errorIconImageHeight);
    xloadImage (C_danteLogoImageData, "device_dante_png", &C_danteLogoImageWidth, &C_danteLogoImageHeight);
    xloadImage (C_danteIconImageData, "DanteIcon_png", &C_danteIconImageWidth, &C_danteIconImageHeight);
    xloadImage (C_editorTileImageData, "Tile_png", &C_editorTileImageWidth, &C_editorTileImageHeight);
    xloadImage (C_editorTileBlackImageData, "TransparentTileBlack_png", &C_editorTileBlackImageWidth, &C_editorTileBlackImageHeight);
    // 6. The cursor.
    xloadImage (C_customStopCursorImageData, "StopCursor_png", nullptr, nullptr);
    // The hot spot is pixel (10, 10), counted from the top left corner of the picture. It has to
    // lie inside the picture, so a replacement must be at least 11 by 11 pixels.
    C_customStopCursorPtr = new MouseCursor (C_customStopCursorImageData, 10, 10);
    C_heldStandardCursorsPtr = new Array<MouseCursor>();
    // JUCE shares one native handle among the MouseCursor objects of a standard type and frees it
    // with the last of them. Keeping one object of each of these nine types here holds the handles
    // while no component is using them, so they are not destroyed and made again as the pointer
    // moves about.
    for (auto type : { MouseCursor::PointingHandCursor, MouseCursor::CopyingCursor, MouseCursor::UpDownLeftRightResizeCursor,
                       MouseCursor::TopLeftCornerResizeCursor, MouseCursor::TopRightCornerResizeCursor,
                       MouseCursor::BottomLeftCornerResizeCursor, MouseCursor::BottomRightCornerResizeCursor,
                       MouseCursor::LeftRightResizeCursor, MouseCursor::UpDownResizeCursor })
        C_heldStandardCursorsPtr->add (MouseCursor (type));
}

// Can run before the first initialisation and twice in a row, because null pointers and empty
// images are accepted. At shutdown, call it while JUCE is still running, since the cursors give
// back native handles, and after the last view that draws with the outlines has gone. Colours and
// sizes keep their values.
void XGUIConstant::XcleanupConstant()
{
    // The list holds the addresses of the pointers, not the pointers, so that xdeletePath can null
    // the members themselves. It names all the outline members; one left out would keep its old
    // object when XinitializeConstant assigns the next.
    for (auto* path : { &C_audioInputPath, &C_audioOutputPath, &C_audioInputOutputPath,
                        &C_logicInputPath, &C_logicOutputPath, &C_logicInputOutputPath,
                        &C_controlInputPath, &C_controlOutputPath, &C_controlInputOutputPath,
                        &C_percentageInputPath, &C_percentageOutputPath, &C_percentageInputOutputPath,
                        &C_numericInputPath, &C_numericOutputPath, &C_numericInputOutputPath,
                        &C_byteStreamInputPath, &C_byteStreamOutputPath, &C_byteStreamInputOutputPath,
                        &C_danteOverviewIOPath, &C_danteDetailReceivePath, &C_danteDetailTransmitPath,
                        &C_physicalInputPath, &C_physicalOutputPath })
        xdeletePath (*path);

    // An image left out of this list would keep its pixels until the program's statics are
    // destroyed, and after a failed reload it would still show the earlier picture, because
    // xloadImage leaves its target alone in that case.
    for (auto* image : { &C_interfaceOnImageData, &C_interfaceOffImageData, &C_interfaceIOImageData,
                         &C_rs232IOImageData, &C_rs485IOImageData, &C_potIOImageData, &C_usbIOImageData,
                         &C_deviceBusyImageData, &C_deviceWarningImageData, &C_deviceStopImageData,
                         &C_readyImageData, &C_readyIconImageData, &C_deviceMuteImageData,
                         &C_deviceClockOKImageData, &C_deviceClockErrorImageData, &C_modifiedImageData,
                         &C_lockImageData, &C_unlockImageData, &C_warningIconImageData, &C_errorIconImageData,
                         &C_danteLogoImageData, &C_danteIconImageData, &C_editorTileImageData,
                         &C_editorTileBlackImageData, &C_customStopCursorImageData })
        xemptyImage (*image);

    // Both pointers go back to null after the delete, so a second cleanup, or the one at the start
    // of the next initialisation, does not delete them again.
    delete C_customStopCursorPtr;
    C_customStopCursorPtr = nullptr;
    delete C_heldStandardCursorsPtr;
    C_heldStandardCursorsPtr = nullptr;
}
