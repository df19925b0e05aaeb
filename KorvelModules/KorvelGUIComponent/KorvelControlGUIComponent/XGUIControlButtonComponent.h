#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include <memory>

class XControlButtonComponent;

/*  The view of a button control: one of thirteen kinds (plain, colour, round, image and custom;
    each an action, toggle or momentary button). In run-time mode a touch becomes a value: an
    action button sends its target value on release, a toggle flips between the minimum and the
    maximum on release, a momentary button sends its on value at the touch and its off value
    after release, held at least the minimum hold time and, with a repeat time, pulsing while
    held. The pulse runs on a message-thread timer that reads the time from XGUIClock.

    A momentary button whose on value stands when the view is hidden, taken off its page or
    deleted sends the off value first and stops its timer, so no device is left switched on by a
    view that can no longer be released. */
class XGUIControlButtonComponent : public XGUIControlComponent,
                                   public Timer
{
public:
    explicit XGUIControlButtonComponent (XComponent* model);
    ~XGUIControlButtonComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void paint (Graphics& g) override;
    // The momentary timer.
    void timerCallback() override;

    int XgetButtonType() const noexcept           { return buttonType; }
    bool XisPressed() const noexcept              { return pressed; }
    Colour XgetOffColour() const noexcept         { return offColour; }
    int XgetMinimumHoldTime() const noexcept      { return minimumHoldTime; }
    int XgetRepeatTime() const noexcept           { return repeatTime; }
    int64 XgetReleaseTime() const noexcept        { return releaseTime; }
    int64 XgetNextOnTime() const noexcept         { return nextOnTime; }
    int64 XgetNextOffTime() const noexcept        { return nextOffTime; }
    const Image& XgetOffImage() const noexcept    { return image; }
    const Image& XgetOnImage() const noexcept     { return onImage; }

    // Kinds by behaviour.
    static bool XisActionType (int type) noexcept;
    static bool XisToggleType (int type) noexcept;
    static bool XisMomentaryType (int type) noexcept;

protected:
    void xcontrolMouseDown (const MouseEvent& event) override;
    void xcontrolMouseUp (const MouseEvent& event) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    class XShowingWatcher;

    XControlButtonComponent* xgetButtonModel() const noexcept;
    bool xisOffState (XControlButtonComponent& button) const;
    static int xonValue (XControlButtonComponent& button);
    static int xoffValue (XControlButtonComponent& button);
    static int64 xnow();
    void xstartTimerFor (int64 milliseconds);
    // Sets the next off and on times of the repeat cycle from `now` and starts the timer.
    void xscheduleRepeat (int64 now);
    void xprepareImages (XControlButtonComponent& button);
    void xupdateCursor();
    // Ends a momentary hold whose view can no longer be released: the off value (when the on
    // value stands) and no timer.
    void xendMomentaryHold();
    void xendMomentaryHoldIfHidden();
    void xlogUnknownType (const char* operation) const;

    int buttonType = 0;
    bool pressed = false;
    Image onImage;
    int onImageWidth = 0;
    int onImageHeight = 0;
    int minimumHoldTime = 50;
    int repeatTime = 0;
    Colour offColour;
    int64 releaseTime = 0;
    int64 nextOnTime = 0;
    int64 nextOffTime = 0;
    std::unique_ptr<XShowingWatcher> showingWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlButtonComponent)
};
