#pragma once

#include "KorvelJuceHeader.h"

/*  The shared look of every screen: the colours of views, panels, dialogs, editors, IO points and
    links, the outlines of the IO-point pins, the small status and port images, and one custom
    mouse cursor. All class-wide and read directly by the views and dialogs. The root component
    builds them once at start-up (XinitializeConstant), before any view is made, and frees them at
    shut-down (XcleanupConstant). Before initialisation every colour is transparent black, every
    image empty, every size 0 and every pointer null, so a view painted earlier draws nothing
    visible. Message thread only; nothing is written between initialisation and clean-up. */
class XGUIConstant
{
public:
    XGUIConstant() = delete;

    // Builds every member. Runs once, on the message thread.
    static void XinitializeConstant();
    // Frees the outlines and the cursor and empties the images (sizes and colours stay). A second
    // call does nothing.
    static void XcleanupConstant();

    //==============================================================================
    // Colours (0xAARRGGBB).
    // Main canvas and network view
    static Colour C_taldorMainCanvasColour;
    static Colour C_networkViewBackgroundColour;
    static Colour C_networkViewDeviceColour;
    // Dante views
    static Colour C_danteViewBackgroundColour;
    static Colour C_danteViewOverviewPanelColour;
    static Colour C_danteViewDevicePanelColour;
    static Colour C_danteViewDetailPanelColour;
    static Colour C_danteViewDeviceColour;
    static Colour C_danteViewConnectionDetailIOColour;
    static Colour C_danteViewTitleBackgroundColour;
    static Colour C_danteViewTitleTextColour;
    static Colour C_danteViewTransmitLabelBackgroundColour;
    static Colour C_danteViewReceiveLabelBackgroundColour;
    static Colour C_danteViewTransmitLabelTextColour;
    static Colour C_danteViewReceiveLabelTextColour;
    static Colour C_danteOverviewNameBackgroundColour;
    static Colour C_danteNameBackgroundColour;
    static Colour C_danteNameTextColour;
    static Colour C_danteIOLabelTextColour;
    static Colour C_danteIOLabelBackgroundColour;
    // Object-selection panel
    static Colour C_objectSelectionBackgroundColour;
    static Colour C_objectSelectionTopLevelTextColour;
    static Colour C_objectSelectionCategoryTextColour;
    static Colour C_objectSelectionTextColour;
    static Colour C_objectSelectionTextDisabledColour;
    static Colour C_objectSelectionTitleBackgroundColour;
    static Colour C_objectSelectionDisabledBackgroundColour;
    static Colour C_objectSelectionTitleTextColour;
    // Property panel
    static Colour C_propertyPanelBackgroundColour;
    static Colour C_propertyPanelGroupBoxColour;
    static Colour C_propertyPanelGroupTextColour;
    static Colour C_propertyPanelTextColour;
    static Colour C_propertyPanelTitleBackgroundColour;
    static Colour C_propertyPanelDisabledBackgroundColour;
    static Colour C_propertyPanelTitleTextColour;
    // Dialog screens
    static Colour C_dialogScreenBackgroundColour;
    static Colour C_dialogScreenGroupBoxColour;
    static Colour C_dialogScreenGroupTextColour;
    static Colour C_dialogScreenTextColour;
    static Colour C_dialogScreenLabelColour;
    static Colour C_dialogEditorBackgroundColour;
    static Colour C_dialogEditorDisabledBackgroundColour;
    static Colour C_panelBorderColour;
    // Defaults of the sizable views
    static Colour C_componentDefaultBaseColour;
    static Colour C_componentDefaultBodyColour;
    static Colour C_componentDefaultTextColour;
    static Colour C_componentDefaultBorderColour;
    static Colour C_componentDefaultGradientSideColour;
    // Controls and meters
    static Colour C_controlOffLineColour;
    static Colour C_controlEditingColour;
    static Colour C_controlSelectedColour;
    static Colour C_controlAllowDropColour;
    static Colour C_controlMiniHasDataColour;
    static Colour C_controlMiniNoDataColour;
    static Colour C_controlToggleButtonCenterColour;
    static Colour C_controlToggleButtonEdgeColour;
    static Colour C_controlButtonOffCoverColour;
    static Colour C_controlButtonPressedCoverColour;
    static Colour C_controlButtonPressedCoverColour2x;
    static Colour C_controlButtonPressedCoverColour4x;
    static Colour C_componentMeterLedOnColour;
    static Colour C_componentMeterLedOffColour;
    static Colour C_componentMeterLedPeakColour;
    // Module and device blocks
    static Colour C_systemModuleDefualtBaseColour;
    static Colour C_dspModuleDefaultBaseColour;
    static Colour C_dspModuleDisabledBaseColour;
    static Colour C_dspModulePhysicalIOCardColour;
    static Colour C_dspModuleAnalogInputCardColour;
    static Colour C_dspModuleAnalogOutputCardColour;
    static Colour C_dspModuleLogicInputCardColour;
    static Colour C_dspModuleLogicOutputCardColour;
    static Colour C_dspModuleDanteCardColour;
    static Colour C_dspModuleActionTriggerCardColour;
    static Colour C_dspModuleAesEbuICardColour;
    static Colour C_dspModuleBackgroundMessageColour;
    static Colour C_dspModuleUSBCardColour;
    static Colour C_dspModuleSerialCardColour;
    static Colour C_dspModulePhysicalIOLabelColour;
    static Colour C_ctlModuleDefaultBaseColour;
    static Colour C_ctlModuleInputOutputBaseColour;
    static Colour C_deviceDefaultBaseColour;
    static Colour C_deviceMappableBaseColour;
    // Project and editors
    static Colour C_projectGoingOnlineColour;
    static Colour C_projectGoingOnlineTextColour;
    static Colour C_editorColour;
    static Colour C_editorBackColour;
    static Colour C_editorProjectTitleBarColour;
    static Colour C_editorProjectOnlineTitleBarColour;
    static Colour C_editorTitleBarColour;
    static Colour C_editorOnlineTitleBarColour;
    static Colour C_editorProjectColour;
    static Colour C_editorSchematicColour;
    static Colour C_editorControlPanelColour;
    static Colour C_editorDanteDetailColour;
    static Colour C_fieldEnabledColour;
    static Colour C_fieldDisabledColour;
    // IO points and links
    static Colour C_localIOColour;
    static Colour C_ctlIOColour;
    static Colour C_ethernetIOColour;
    static Colour C_networkIOColour;
    static Colour C_systemIOColour;
    static Colour C_physicalIOColour;
    static Colour C_danteConnectionIOColour;
    static Colour C_localIOConnectedColour;
    static Colour C_ethernetIOConnectedColour;
    static Colour C_networkIOConnectedColour;
    static Colour C_networkLinkColour;
    static Colour C_systemIOConnectedColour;
    static Colour C_systemLinkColour;
    static Colour C_physicalIOConnectedColour;
    static Colour C_datneConnectionIOConnectedColour;
    static Colour C_localLinkColour;
    static Colour C_ctlLinkColour;
    static Colour C_highlightedIOColour;
    static Colour C_allowDropIOColour;
    static Colour C_highlightedLinkColour;
    static Colour C_danteConnectionLinkInProgressColour;
    static Colour C_danteConnectionLinkColour;
    static Colour C_danteConnectionIOHighlightColour;
    // Dante overview
    static Colour C_danteOverviewDeviceColour;
    static Colour C_danteOverviewCurrentLinkColour;
    static Colour C_danteOverviewLinkColour;
    static Colour C_danteOverviewIOHighlightColour;
    static Colour C_danteOverviewIOColour;
    // 3rd-party control strings
    static Colour C_3rdPartyStartByteColour;
    static Colour C_3rdPartyCheckSumColour;
    static Colour C_3rdPartyDataColour;
    //==============================================================================
    // Pin and marker outlines (owned; null until built). Readers never change them.
    static Path* C_audioInputPath;
    static Path* C_audioOutputPath;
    static Path* C_audioInputOutputPath;
    static Path* C_logicInputPath;
    static Path* C_logicOutputPath;
    static Path* C_logicInputOutputPath;
    static Path* C_controlInputPath;
    static Path* C_controlOutputPath;
    static Path* C_controlInputOutputPath;
    static Path* C_percentageInputPath;
    static Path* C_percentageOutputPath;
    static Path* C_percentageInputOutputPath;
    static Path* C_numericInputPath;
    static Path* C_numericOutputPath;
    static Path* C_numericInputOutputPath;
    static Path* C_byteStreamInputPath;
    static Path* C_byteStreamOutputPath;
    static Path* C_byteStreamInputOutputPath;
    static Path* C_danteOverviewIOPath;
    static Path* C_danteDetailReceivePath;
    static Path* C_danteDetailTransmitPath;
    static Path* C_physicalInputPath;
    static Path* C_physicalOutputPath;
    //==============================================================================
    // Images from the embedded resources (empty when the resource is missing), and the sizes of
    // those that have one (0 when missing). The network-port pair serves both port images.
    static Image C_interfaceOnImageData;            // "NetworkPortOn_png"
    static Image C_interfaceOffImageData;           // "NetworkPortOff_png"
    static Image C_interfaceIOImageData;            // "NetworkInterface_png"
    static Image C_rs232IOImageData;                // "RS232_png"
    static Image C_rs485IOImageData;                // "RS485_png"
    static Image C_potIOImageData;                  // "Pot_png"
    static Image C_usbIOImageData;                  // "Usb_png"
    static Image C_deviceBusyImageData;             // "PleaseWait_png"
    static Image C_deviceWarningImageData;          // "Warning_png"
    static Image C_deviceStopImageData;             // "Stop_png"
    static Image C_readyImageData;                  // "Ready_png"
    static Image C_readyIconImageData;              // "ReadyIcon_png"
    static Image C_deviceMuteImageData;             // "MuteIcon_png"
    static Image C_deviceClockOKImageData;          // "ClockOkIcon_png"
    static Image C_deviceClockErrorImageData;       // "ClockWarningIcon_png"
    static Image C_modifiedImageData;               // "ModifiedIcon_png"
    static Image C_lockImageData;                   // "LockIcon_png"
    static Image C_unlockImageData;                 // "UnlockIcon_png"
    static Image C_warningIconImageData;            // "WarningIcon_png"
    static Image C_errorIconImageData;              // "ErrorIcon_png"
    static Image C_danteLogoImageData;              // "device_dante_png"
    static Image C_danteIconImageData;              // "DanteIcon_png"
    static Image C_editorTileImageData;             // "Tile_png"
    static Image C_editorTileBlackImageData;        // "TransparentTileBlack_png"
    static Image C_customStopCursorImageData;          // "StopCursor_png"

    static int C_interfaceImageWidth, C_interfaceImageHeight;
    static int C_interfaceIOImageWidth, C_interfaceIOImageHeight;
    static int C_rs232IOImageWidth, C_rs232IOImageHeight;
    static int C_rs485IOImageWidth, C_rs485IOImageHeight;
    static int C_potIOImageWidth, C_potIOImageHeight;
    static int C_usbIOImageWidth, C_usbIOImageHeight;
    static int C_deviceBusyImageWidth, C_deviceBusyImageHeight;
    static int C_deviceWarningImageWidth, C_deviceWarningImageHeight;
    static int C_deviceStopImageWidth, C_deviceStopImageHeight;
    static int C_readyImageWidth, C_readyImageHeight;
    static int C_readyIconImageWidth, C_readyIconImageHeight;
    static int C_deviceMuteImageWidth, C_deviceMuteImageHeight;
    static int C_deviceClockOKImageWidth, C_deviceClockOKImageHeight;
    static int C_deviceClockErrorImageWidth, C_deviceClockErrorImageHeight;
    static int C_modifiedImageWidth, C_modifiedImageHeight;
    static int C_lockImageWidth, C_lockImageHeight;
    static int C_unlockImageWidth, C_unlockImageHeight;
    static int C_warningIconImageWidth, C_warningIconImageHeight;
    static int C_errorIconImageWidth, C_errorIconImageHeight;
    static int C_danteLogoImageWidth, C_danteLogoImageHeight;
    static int C_danteIconImageWidth, C_danteIconImageHeight;
    static int C_editorTileImageWidth, C_editorTileImageHeight;
    static int C_editorTileBlackImageWidth, C_editorTileBlackImageHeight;
    // The stop cursor made from C_customStopCursorImageData, hot spot (10, 10) (owned; null until built).
    static MouseCursor* C_customStopCursorPtr;
    // The standard cursors the views show (thumbs, selected views, IO points, links), held from
    // initialisation to clean-up (owned; null until built). The framework keeps a standard cursor
    // only while something holds it and loads it from the cursor theme again afterwards, which
    // costs milliseconds: without these every first selection after an empty one paid that.
    static Array<MouseCursor>* C_heldStandardCursorsPtr;
};
