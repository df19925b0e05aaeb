#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonListener.h"

class XDrawingPageButtonComponent;

/*  The view of a page button: a text button (type 1, the label or else the target page's name
    on the body colour) or a picture (type 2, on a transparent background). Placed, selected and
    moved like any drawing element while the page is edited; in run-time mode a plain touch
    presses it and its release, wherever the touch ends, asks the listeners to show the target
    page. The log-out buttons share the look and ask for a log-out instead. */
class XGUIDrawingPageButtonComponent : public XGUIDrawingComponent
{
public:
    explicit XGUIDrawingPageButtonComponent (XComponent* model);
    ~XGUIDrawingPageButtonComponent() override = default;

    // A listener is held once; not owned.
    void XaddPageChangeListener (XGUIDrawingPageButtonListener* listener);
    void XremovePageChangeListener (XGUIDrawingPageButtonListener* listener);

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    bool XisPressed() const noexcept          { return pressed; }
    int XgetPageButtonType() const noexcept   { return pageButtonType; }
    const Image& XgetImage() const noexcept   { return image; }

protected:
    void xcontrolMouseDown (const MouseEvent& event) override;
    void xcontrolMouseUp (const MouseEvent& event) override;

    // Calls every listener.
    void xcallPageButtonListeners (const std::function<void (XGUIDrawingPageButtonListener&)>& call);

    bool pressed = false;

private:
    XDrawingPageButtonComponent* xgetPageButtonModel() const noexcept;
    void xprepareImage (XDrawingPageButtonComponent& button);

    Array<XGUIDrawingPageButtonListener*> listeners;
    int pageButtonType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingPageButtonComponent)
};

// A page log-out button: its release asks to log out of the current page.
class XGUIDrawingPageLogoutButtonComponent : public XGUIDrawingPageButtonComponent
{
public:
    using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;

protected:
    void xcontrolMouseUp (const MouseEvent& event) override;
};

// A panel log-out button: its release asks to log out of the whole panel.
class XGUIDrawingPanelLogoutButtonComponent : public XGUIDrawingPageButtonComponent
{
public:
    using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;

protected:
    void xcontrolMouseUp (const MouseEvent& event) override;
};
