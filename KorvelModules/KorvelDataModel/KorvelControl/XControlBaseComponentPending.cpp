#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/XLogger.h"

/*  The property rows and the web export of the control base come with their own work; until
    then a control publishes and writes what its component bases do, and says so. */

bool XControlBaseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    return XDragableComponent::XloadPropertyAttributes (list, editing, arranging);
}

bool XControlBaseComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XDragableComponent::XupdatePropertyAttributes (id, value);
}

bool XControlBaseComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                               HashMap<int, HashMap<int, int>*>& parameterPages, int& pageIndex, int& objectCounter)
{
    XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XgenerateWebFiles: the control's parameters are not exported yet");
    return XDragableComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectCounter);
}

bool XControlBaseComponent::XgenerateWebConfigFiles (FileOutputStream* config, HashMap<int, HashMap<int, int>*>& parameterPages)
{
    return XDragableComponent::XgenerateWebConfigFiles (config, parameterPages);
}
