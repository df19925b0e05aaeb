#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageLogoutButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPanelLogoutButtonComponent.h"

XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent (XComponent* model)
    : XGUIDrawingComponent (model)
{
}

void XGUIDrawingPageButtonComponent::XaddPageChangeListener (XGUIDrawingPageButtonListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XGUIDrawingPageButtonComponent::XremovePageChangeListener (XGUIDrawingPageButtonListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XGUIDrawingPageButtonComponent::xcallPageButtonListeners (const std::function<void (XGUIDrawingPageButtonListener&)>& call)
{
    // A listener may leave (or a page change delete the page) during the call: a copy is walked,
    // and each listener is asked only while it is still in the list.
    const auto copy = listeners;
    const Component::SafePointer<Component> alive (this);
    for (auto* listener : copy)
    {
        if (alive == nullptr)
            return;
        if (listeners.contains (listener))
            call (*listener);
    }
}

XDrawingPageButtonComponent* XGUIDrawingPageButtonComponent::xgetPageButtonModel() const noexcept
{
    return dynamic_cast<XDrawingPageButtonComponent*> (XgetDataModel());
}

void XGUIDrawingPageButtonComponent::xprepareImage (XDrawingPageButtonComponent& button)
{
    String message;
    auto* data = XGUIViewImage::XchooseImageData (button.XhasImageData(), button.XgetImageDataPtr(),
                                                  [&] { return button.XloadImageDataFromImageName (message); });
    if (data != nullptr)
        xsetPictureFromMemory (data->getData(), data->getSize());
    else
        xsetEmbeddedPicture (C_blankImageName);
}

void XGUIDrawingPageButtonComponent::XobjectInitialize()
{
    pressed = false;
    XGUIDrawingComponent::XobjectInitialize();
    pageButtonType = 0;
    if (auto* button = xgetPageButtonModel())
    {
        pageButtonType = (int) button->XgetPageButtonType();
        xprepareImage (*button);
    }
}

void XGUIDrawingPageButtonComponent::XobtainDataFromModel()
{
    XGUIDrawingComponent::XobtainDataFromModel();
    auto* button = xgetPageButtonModel();
    if (button == nullptr)
        return;
    const bool typeChanged = (int) button->XgetPageButtonType() != pageButtonType;
    pageButtonType = (int) button->XgetPageButtonType();
    xprepareImage (*button);
    if (typeChanged)
    {
        resized();
        repaint();
    }
}

void XGUIDrawingPageButtonComponent::xcontrolMouseDown (const MouseEvent&)
{
    pressed = true;
    repaint();
}

void XGUIDrawingPageButtonComponent::xcontrolMouseUp (const MouseEvent&)
{
    pressed = false;
    if (auto* button = xgetPageButtonModel())
    {
        const String pageName = button->XgetPageName();
        const Component::SafePointer<Component> alive (this);
        xcallPageButtonListeners ([&pageName] (XGUIDrawingPageButtonListener& l) { l.XpageButtonPressedHandler (pageName); });
        if (alive == nullptr)
            return;
    }
    repaint();
}

void XGUIDrawingPageLogoutButtonComponent::xcontrolMouseUp (const MouseEvent&)
{
    pressed = false;
    if (dynamic_cast<XDrawingPageLogoutButtonComponent*> (XgetDataModel()) != nullptr)
        xcallPageButtonListeners ([] (XGUIDrawingPageButtonListener& l) { l.XpageLogoutPressedHandler(); });
    repaint();
}

void XGUIDrawingPanelLogoutButtonComponent::xcontrolMouseUp (const MouseEvent&)
{
    pressed = false;
    if (dynamic_cast<XDrawingPanelLogoutButtonComponent*> (XgetDataModel()) != nullptr)
        xcallPageButtonListeners ([] (XGUIDrawingPageButtonListener& l) { l.XpanelLogoutPressedHandler(); });
    repaint();
}

void XGUIDrawingPageButtonComponent::paint (Graphics& g)
{
    baseColour = pageButtonType == KorvelPageButtonTextLabel ? bodyColour : Colours::transparentBlack;
    XGUIDrawingComponent::paint (g);

    auto* button = xgetPageButtonModel();
    if (button == nullptr)
        return;

    if (pageButtonType == KorvelPageButtonTextLabel)
    {
        g.setColour (textColour);
        g.setFont ((float) button->XgetComponentFontSize());
        const String text = button->XgetLabelName().isNotEmpty() ? button->XgetLabelName() : button->XgetPageName();
        g.drawFittedText (text, 0, 0, width, height, Justification::centred, 5);
    }
    else if (pageButtonType == KorvelPageButtonImage && image.isValid())
    {
        g.drawImage (image, 0, 0, width, height, 0, 0, image.getWidth(), image.getHeight());
    }

    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    }
}
