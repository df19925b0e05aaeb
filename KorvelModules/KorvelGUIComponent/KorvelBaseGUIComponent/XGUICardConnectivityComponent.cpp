#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUICardConnectivityComponent.h"

XGUICardConnectivityComponent::XGUICardConnectivityComponent (XComponent* model) : XGUIConnectivityComponent (model) {}
XGUICardConnectivityComponent::~XGUICardConnectivityComponent() = default;

void XGUICardConnectivityComponent::XobjectInitialize()                   { XGUIConnectivityComponent::XobjectInitialize(); }
bool XGUICardConnectivityComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value) { return XGUIConnectivityComponent::XupdatePropertyAttributes (id, value); }
void XGUICardConnectivityComponent::XinstantiateGUIChildObject()          { XGUIConnectivityComponent::XinstantiateGUIChildObject(); }
void XGUICardConnectivityComponent::XunInstantiateGUIChildObject()        { XGUIConnectivityComponent::XunInstantiateGUIChildObject(); }
void XGUICardConnectivityComponent::XstartMoveResize()                    { XGUIConnectivityComponent::XstartMoveResize(); }
void XGUICardConnectivityComponent::XendMoveResize()                      { XGUIConnectivityComponent::XendMoveResize(); }
void XGUICardConnectivityComponent::paint (Graphics& g)                   { XGUIConnectivityComponent::paint (g); }
void XGUICardConnectivityComponent::resized()                             { XGUIConnectivityComponent::resized(); }
void XGUICardConnectivityComponent::xreConstructSlotLabels()              {}
void XGUICardConnectivityComponent::xclearIOCardSlotLabels()              {}
bool XGUICardConnectivityComponent::xreConstructIOPoints (KorvelIOBehavior side, int count, Array<XGUIIO*>& points,
                                                          Array<XGUIIO*>& kept, bool& changed)
{
    return XGUIConnectivityComponent::xreConstructIOPoints (side, count, points, kept, changed);
}
void XGUICardConnectivityComponent::xemitSlotLabel (bool, int, int, int, int) {}
void XGUICardConnectivityComponent::xbuildSideSlotLabels (bool, int)      {}
