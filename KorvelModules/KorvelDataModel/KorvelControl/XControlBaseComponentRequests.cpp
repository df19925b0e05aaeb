#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDSPKorvelParameterID.h"

/*  What the designer asks of a control bound to a schematic module: its presets and 3rd-party
    configurations, the texts it shows for 3rd-party control, and the control's tooltip. */

void XControlBaseComponent::xupdateToolTips()
{
    // A tooltip names the parameter as the project calls it; a control outside a project (every
    // control of the controller's own pages) has none.
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    if (toolTips.isNotEmpty() || controlType != C_controlTypeOwnProcessor || project == nullptr || parameterList.size() != 1)
        return;

    auto* address = dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]);
    if (address == nullptr)
        return;

    const int channel = address->XgetDSPChannelID();
    const int aux = address->XgetDSPAuxID();
    const String name = project->XgetProjectDeviceModuleParamName (address->XgetDeviceProjectPermID(), address->XgetModulePermID(),
                                                                   address->XgetDSPParamID());
    if (useAux && channel != 255 && aux != 255)
        toolTips = "In " + String (channel + 1) + " Out " + String (aux + 1) + " " + name;
    else if (channel != 255)
        toolTips = "Ch " + String (channel + 1) + " " + name;
    else if (aux != 255 && (XIsControlPerFrequencyChannel() || XIsControlPerOutputChannel()))
        toolTips = "Band " + String (aux + 1) + " " + name;
    else
        toolTips = name;
}
