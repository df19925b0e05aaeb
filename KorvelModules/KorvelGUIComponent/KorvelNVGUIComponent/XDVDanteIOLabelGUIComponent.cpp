/*
 * Shows a device's name and channel texts beside its pins, through a shared part and two strips
 * that differ in direction. Instantiation goes through xmakeLabels, which makes the two labels,
 * calls the strip's own xfillLabels and then the base class. Later model data comes in through
 * XobtainDataFromModel, which fills the same labels again, while resized places them. Filling and
 * placing both check for missing labels, so either may run before instantiation.
 */
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteIOLabelGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"

XDVDanteIOLabelGUIComponent::XDVDanteIOLabelGUIComponent (XComponent* model)
    : XDanteConnectionDetailDeviceGUIComponent (model)
{
    setInterceptsMouseClicks (false, true);
}

XDVDanteIOLabelGUIComponent::~XDVDanteIOLabelGUIComponent()
{
    // This body runs before the members are destroyed, so the labels go while the text arrays
    // still exist.
    xremoveLabels();
}

int XDVDanteIOLabelGUIComponent::XreadableCount (const XTextChannels* table, int count) noexcept
{
    // With 128 entries a count of 200 gives 128 and a count of -1 gives 0.
    return table == nullptr ? 0 : jlimit (0, C_maxLabels, count);
}

int XDVDanteIOLabelGUIComponent::XcopyTexts (const XTextChannels* table, int count, XTexts& into)
{
    const int readable = XreadableCount (table, count);
    // Runs over the whole array, not just the readable part, so a shorter list leaves no texts of
    // an earlier, longer one behind.
    for (int i = 0; i < C_maxLabels; ++i)
        into[(size_t) i] = i < readable ? (*table)[(size_t) i] : String();
    return readable;
}

void XDVDanteIOLabelGUIComponent::XobjectInitialize()
{
    // Cleared before the base call, so that the base initialisation already finds it false.
    showImage = false;
    XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
}

void XDVDanteIOLabelGUIComponent::xremoveLabels()
{
    // Each label leaves the child list before it is deleted. The null checks let the destructor
    // call this again after an un-instantiation.
    if (nameLabel != nullptr)
        removeChildComponent (nameLabel.get());
    if (channelList != nullptr)
        removeChildComponent (channelList.get());
    nameLabel.reset();
    channelList.reset();
}

void XDVDanteIOLabelGUIComponent::XunInstantiateGUIChildObject()
{
    xremoveLabels();
    XDanteConnectionDetailDeviceGUIComponent::XunInstantiateGUIChildObject();
}

void XDVDanteIOLabelGUIComponent::paint (Graphics& g)
{
    // Either fully transparent constant means no frame; both are tested because they differ in
    // their colour components and so do not compare equal.
    if (borderColour == Colours::transparentBlack || borderColour == Colours::transparentWhite)
        return;
    g.setColour (borderColour);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, 5.0f, 1.0f);
}

void XDVDanteIOLabelGUIComponent::mouseDrag (const MouseEvent&) {}

void XDVDanteIOLabelGUIComponent::xmakeLabels (KorvelLabelDirection nameDirection, KorvelLabelDirection listDirection,
                                               KorvelLabelJustification listJustification)
{
    // Without a device the base class's children are not made either, as its call comes at the
    // end.
    if (xgetDetailDevice() == nullptr)
        return;

    if (nameLabel == nullptr)
    {
        nameLabel = std::make_unique<XRotatableLabel> (XGUIConstant::C_danteNameBackgroundColour, XGUIConstant::C_danteNameTextColour);
        nameLabel->XsetDirection (nameDirection, 0);
        nameLabel->XsetIndividualItemHeight (C_nameHeight);
        nameLabel->XsetFont (C_nameFontHeight);
        nameLabel->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (nameLabel.get());
    }
    if (channelList == nullptr)
    {
        channelList = std::make_unique<XRotatableLabelList> (XGUIConstant::C_danteIOLabelBackgroundColour, XGUIConstant::C_danteIOLabelTextColour);
        channelList->XsetDirection (listDirection, listJustification);
        // One channel pitch per text keeps each line level with its pin.
        channelList->XsetIndividualItemHeight (C_channelPitch);
        channelList->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (channelList.get());
    }
    // Filled on every call, also when both labels already existed, so instantiating again
    // refreshes the texts.
    xfillLabels();

    XDanteConnectionDetailDeviceGUIComponent::XinstantiateGUIChildObject();
}

//==============================================================================
XDVDanteHorTransmitterGUIComponent::XDVDanteHorTransmitterGUIComponent (XComponent* model)
    : XDVDanteIOLabelGUIComponent (model)
{
    inputArrangement = C_arrangementNone;
    outputArrangement = C_arrangementBottomRow;
    ioStartX = 10;
    ioStartY = C_pinInset;
    guiIOBehavior = KorvelGUIIOBehaviorTallPoint;
    xsetSizeLimits (50, 50, 600, 600);
}

void XDVDanteHorTransmitterGUIComponent::xfillLabels()
{
    auto* device = xgetDetailDevice();
    if (device == nullptr || nameLabel == nullptr || channelList == nullptr)
        return;

    nameLabel->XsetLabelText (device->XgetDanteDeviceNameDescription());
    const int count = device->XgetDanteNumOfOutput();
    const int shown = XcopyTexts (device->XgetDanteTransmitChannelNames(), count, itemTexts);
    // Both copies use the same count, so the numbers differ only when one of the two tables is
    // missing. With four channels and no label table, labelled is 0 and shown is 4: no overrides
    // are passed and the names remain.
    const int labelled = XcopyTexts (device->XgetDanteTransmitChannelLabels(), count, overrideTexts);
    channelList->XsetLabelListText (itemTexts.data(), shown);
    channelList->XsetLabelOverrideListText (labelled == shown ? overrideTexts.data() : nullptr, shown);
    nameLabel->repaint();
    channelList->repaint();
}

void XDVDanteHorTransmitterGUIComponent::XinstantiateGUIChildObject()
{
    if (xgetDetailDevice() == nullptr)
        return;
    // The name lies flat and the list is turned, the reverse of the receiver strip.
    xmakeLabels (0, 1, 1);
}

void XDVDanteHorTransmitterGUIComponent::XobtainDataFromModel()
{
    xfillLabels();
    XDVDanteIOLabelGUIComponent::XobtainDataFromModel();
}

void XDVDanteHorTransmitterGUIComponent::resized()
{
    XDVDanteIOLabelGUIComponent::resized();
    if (xgetDetailDevice() == nullptr)
        return;

    if (nameLabel != nullptr)
        nameLabel->setBounds (1, 1, getWidth() - 2, C_nameHeight - 1);
    // The list is turned, so its width comes from the strip's height: 200 high leaves 200 - 20 -
    // 30 - 3 = 147 for the texts, between the name and the pins. Its height is the pitch times the
    // outputs, with a negative count held to 0.
    if (channelList != nullptr)
        channelList->setBounds (-C_nameHeight, 10, getHeight() - C_pinLength - C_nameHeight - C_pinInset,
                                C_channelPitch * jmax (0, XgetDanteNumOfOutput()));
}

//==============================================================================
XDVDanteVerReceiverGUIComponent::XDVDanteVerReceiverGUIComponent (XComponent* model)
    : XDVDanteIOLabelGUIComponent (model)
{
    inputArrangement = C_arrangementRightColumn;
    outputArrangement = C_arrangementNone;
    ioStartX = C_pinInset;
    ioStartY = 10;
    guiIOBehavior = KorvelGUIIOBehaviorWidePoint;
    xsetSizeLimits (50, 50, 600, 600);
}

void XDVDanteVerReceiverGUIComponent::xfillLabels()
{
    auto* device = xgetDetailDevice();
    if (device == nullptr || nameLabel == nullptr || channelList == nullptr)
        return;

    nameLabel->XsetLabelText (device->XgetDanteDeviceNameDescription());
    // Only names are read here; overrideTexts stays empty in this strip.
    const int shown = XcopyTexts (device->XgetDanteReceiveChannelNames(), device->XgetDanteNumOfInput(), itemTexts);
    channelList->XsetLabelListText (itemTexts.data(), shown);
    nameLabel->repaint();
    channelList->repaint();
}

void XDVDanteVerReceiverGUIComponent::XinstantiateGUIChildObject()
{
    if (xgetDetailDevice() == nullptr)
        return;
    xmakeLabels (1, 0, 2);
}

void XDVDanteVerReceiverGUIComponent::XobtainDataFromModel()
{
    // Filled before the base call, and without effect until the labels have been made.
    xfillLabels();
    XDVDanteIOLabelGUIComponent::XobtainDataFromModel();
}

void XDVDanteVerReceiverGUIComponent::resized()
{
    XDVDanteIOLabelGUIComponent::resized();
    if (xgetDetailDevice() == nullptr)
        return;

    // The name is turned here, so its length follows the strip's height: 300 high gives a label
    // 298 long and 29 thick.
    if (nameLabel != nullptr)
        nameLabel->setBounds (-1, 1, getHeight() - 2, C_nameHeight - 1);
    // Starts right of the name's 30 pixels. A strip 200 wide gives a list 147 wide that ends at
    // 177, leaving 20 for the pins and 3 for their inset.
    if (channelList != nullptr)
        channelList->setBounds (C_nameHeight, 10, getWidth() - C_pinLength - C_nameHeight - C_pinInset,
                                C_channelPitch * jmax (0, XgetDanteNumOfInput()));
}
