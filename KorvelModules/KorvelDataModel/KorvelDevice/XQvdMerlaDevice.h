#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"

/*  The Merla wall plate: a Vawen wall controller in every respect. Its own class keeps its
    object ID (701026) in the element's DEF_ID, so a project read again makes a Merla device. */
class XQvdMerlaDevice : public XVawenDevice
{
public:
    explicit XQvdMerlaDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XQvdMerlaDevice() override;

    static const String C_allowedXMLNode[1];       // "VAWEN_PANEL"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XQvdMerlaDevice)
};
