/*
 * Sets up a device's matrix view and keeps a notice label on top of it. Instantiating the children
 * makes the label, painting places it from the device's channel counts, and un-instantiating or
 * destruction removes it. Drags end here without reaching the base class.
 */
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteDetailGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelUtility/XLabelText.h"

XDVDanteDetailGUIComponent::XDVDanteDetailGUIComponent (XComponent* model)
    : XDanteConnectionDetailDeviceGUIComponent (model)
{
    inputArrangement = C_arrangementBands;
    outputArrangement = C_arrangementBands;
    ioStartX = 10;
    ioStartY = 10;
    guiIOBehavior = KorvelGUIIOBehaviorGridBand;
    xsetSizeLimits (50, 50, 300, 400);
    // Clicks between the stripes reach the views below.
    setInterceptsMouseClicks (false, true);
}

XDVDanteDetailGUIComponent::~XDVDanteDetailGUIComponent()
{
    xremoveNotice();
}

void XDVDanteDetailGUIComponent::XobjectInitialize()
{
    XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
    // Set after the base call, so these maxima stand whatever that call leaves in them.
    maximumWidth = C_unboundedSize;
    maximumHeight = C_unboundedSize;
}

void XDVDanteDetailGUIComponent::XinstantiateGUIChildObject()
{
    if (notice == nullptr)
    {
        notice = std::make_unique<Label> (String(), String());
        notice->setColour (Label::backgroundColourId, Colours::darkgrey);
        notice->setColour (Label::textColourId, Colours::grey);
        notice->setFont (Font (C_noticeFontHeight, Font::plain));
        notice->setJustificationType (Justification::centred);
        notice->setText (XLabelText::XgetLabel (C_noticeLabel), dontSendNotification);
        addAndMakeVisible (notice.get());
    }

    XDanteConnectionDetailDeviceGUIComponent::XinstantiateGUIChildObject();
    // Brought forward last, since children added by the base call would otherwise lie above the
    // notice; false leaves the keyboard focus where it is.
    notice->toFront (false);
}

void XDVDanteDetailGUIComponent::xremoveNotice()
{
    if (notice == nullptr)
        return;
    removeChildComponent (notice.get());
    notice.reset();
}

void XDVDanteDetailGUIComponent::XunInstantiateGUIChildObject()
{
    xremoveNotice();
    XDanteConnectionDetailDeviceGUIComponent::XunInstantiateGUIChildObject();
}

void XDVDanteDetailGUIComponent::paint (Graphics&)
{
    // Four outputs and two inputs at a 13-pixel pitch give a notice of 52 by 26. JUCE ignores
    // unchanged bounds, so painting again does not move or resize it.
    if (xgetDetailDevice() != nullptr && notice != nullptr)
        notice->setBounds (ioStartX, ioStartY, C_channelPitch * XgetDanteNumOfOutput(), C_channelPitch * XgetDanteNumOfInput());
}

void XDVDanteDetailGUIComponent::mouseDrag (const MouseEvent&) {}
