#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

void XControlTextBoxComponent::XobjectInitialize()
{
    XControlBaseComponent::XobjectInitialize();

    // Not online until its proxies report.
    deviceOnline = false;
    XsetComponentSize (100, 30);
}

void XControlTextBoxComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    if (dynamic_cast<XControlTextBoxComponent*> (target) == nullptr)
        XLogger::Xlog (XLogLevelError, "XControlTextBoxComponent::XobjectClone: Invalid object type!");
}

bool XControlTextBoxComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                                  XWebControlMap& parameterPages, int& pageIndex, int& objectIndex)
{
    // The entry holds the control base's members alone; the HTML block is the LED's.
    return XControlKindSupport::xappendWebEntryHead (script, objectIndex)
        && XControlBaseComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectIndex)
        && XXMLUtility::XappendText (script, "\n};\n")
        && XControlLedComponent::XappendLedWebBlock (html, "<!-- Text Box -->", XgetComponentID(), nonControllable);
}
