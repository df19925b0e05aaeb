/*
 * Runs the base initialisation first and sets opaque white afterwards, so white wins over whatever
 * label colour the base leaves.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"

XGUIModuleConnectivityComponent::XGUIModuleConnectivityComponent (XComponent* model) : XGUIConnectivityComponent (model) {}
XGUIModuleConnectivityComponent::~XGUIModuleConnectivityComponent() = default;

void XGUIModuleConnectivityComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    labelColour = Colour (0xFFFFFFFF);
}
