#pragma once

#include "KorvelJuceHeader.h"

// Learns of presses and releases on a clickable label. Both operations do nothing by default.
class XClickableLabelListener
{
public:
    virtual ~XClickableLabelListener() = default;

    virtual void XclickableLabelMouseUp (const MouseEvent& event)      { ignoreUnused (event); }
    virtual void XclickableLabelMouseDown (const MouseEvent& event)    { ignoreUnused (event); }
};

/*  A label that reports presses and releases to its listeners instead of handling them itself,
    so a single click never starts editing; a label set to edit on double click still does. */
class XClickableLabel : public Label
{
public:
    XClickableLabel();
    explicit XClickableLabel (bool multiLineEditing);
    ~XClickableLabel() override = default;

    // A listener is added once.
    void XaddClickListener (XClickableLabelListener* listener);
    void XremoveClickListener (XClickableLabelListener* listener);

    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;

protected:
    TextEditor* createEditorComponent() override;

private:
    bool multiLine = false;
    ListenerList<XClickableLabelListener> clickListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XClickableLabel)
};
