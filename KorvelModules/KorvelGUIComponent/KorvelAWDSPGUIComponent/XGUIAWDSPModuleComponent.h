#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUINamedComponent.h"

/*  The block of a module of a Bellaforte processor's own DSP design, read back from the device.
    The module takes part in no wiring of this program, so the block has no IO points: it shows
    the module's name, its type and its channel count, and a double click opens the module's
    parameter panel (the editor's business). */
class XGUIAWDSPModuleComponent : public XGUINamedComponent
{
public:
    explicit XGUIAWDSPModuleComponent (XComponent* model);
    ~XGUIAWDSPModuleComponent() override;

    void XobjectInitialize() override;
    // The sizable view's read; then the module's type name and its channel count (1 when the
    // module holds none).
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    const String& XgetModuleTypeName() const noexcept    { return moduleTypeName; }
    int XgetShownChannelCount() const noexcept           { return channelCount; }

    static constexpr int C_minimumWidth = 100;
    static constexpr int C_minimumHeight = 50;
    static constexpr int C_maximumWidth = 300;
    static constexpr int C_maximumHeight = 400;
    // The text sits below the name strip, in at most this many lines.
    static constexpr int C_textTop = 15;
    static constexpr int C_textLines = 5;

private:
    String moduleTypeName;
    int channelCount = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIAWDSPModuleComponent)
};
