#pragma once

#include "KorvelJuceHeader.h"

#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUICardConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorDSPDeviceGUIComponent.h"

/*  What a selectable display needs of the schematic and system views: the IO point and link
    views that it selects, the blocks whose link views it reconnects after building, and the
    module and device cards that keep presets. A display tells the kinds apart with
    dynamic_cast, as it does for every other view. */
