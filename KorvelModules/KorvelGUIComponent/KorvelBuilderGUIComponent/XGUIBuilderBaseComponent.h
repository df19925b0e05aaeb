#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderComponentListener.h"

/*  The base of the protocol builder's widgets. Each widget edits one description of the protocol
    in place (never owning it) and tells its registered listeners, in registration order, of the
    changes its owner has to follow. It is itself a listener with empty callbacks, so that a
    widget can listen to its own child widgets and answer only what it needs.

    Listeners are not owned; each is registered at most once. Message thread only. */
class XGUIBuilderBaseComponent : public XGUIBuilderComponentListener,
                                 public Component
{
public:
    XGUIBuilderBaseComponent() = default;
    ~XGUIBuilderBaseComponent() override = default;

    void XguiBuilderComponentResized() override {}
    void XguiBuilderComponentNameChanged() override {}
    void XguiBuilderParameterIDDefaultValueChanged() override {}
    void XguiBuilderMessageCheckSumStatusChanged() override {}

    // Lays the widget out again, which recomputes its size.
    virtual void XupdateObjectWidthHeight();

    // A listener already registered, or null, is not added.
    void XaddComponentListener (XGUIBuilderComponentListener* listener);
    void XremoveComponentListener (XGUIBuilderComponentListener* listener);

protected:
    // Places the children and sets the widget's own size.
    virtual void xreLayoutScreenObject() = 0;

    void xinvokeObjectResizedCallback();
    void xinvokeObjectNameChangedCallback();
    void xinvokeObjectDefaultValueChangedCallback();
    void xinvokeMessageCheckSumChangedCallback();

private:
    XGUIBuilderComponentListenerList listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderBaseComponent)
};
