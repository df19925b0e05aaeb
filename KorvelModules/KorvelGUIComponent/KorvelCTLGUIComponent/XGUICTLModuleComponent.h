#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"

class XDragAndDropData;
class XControlBaseComponent;

/*  The block of a control-logic module in the control-logic schematic: a module block whose fill
    tells the block's kind (IO blocks green, feedback blocks light blue, every other block grey),
    chosen again at every paint from the model's class, so that a model that changes under the
    view is always drawn as what it is. It offers Copy and Delete where the display edits, and
    re-opens the module's editor window after a change of its point counts, so that the editor
    shows the new points. */
class XGUICTLModuleComponent : public XGUIModuleConnectivityComponent
{
public:
    explicit XGUICTLModuleComponent (XComponent* model);
    ~XGUICTLModuleComponent() override = default;

    void XobjectInitialize() override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    //==============================================================================
    // Added operations, in slot order: whether the popup's Delete and Copy items are enabled.
    virtual bool XallowDelete();
    virtual bool XallowCopy();

    // The properties whose change rebuilds the module's points: "# of Input", "# of Output" and
    // "# of Bands".
    static constexpr int C_inputCountProperty = 10;
    static constexpr int C_outputCountProperty = 11;
    static constexpr int C_bandCountProperty = 12;

    static constexpr int C_minimumWidth = 100;
    static constexpr int C_minimumHeight = 50;
    static constexpr int C_maximumWidth = 300;
    static constexpr int C_maximumHeight = 400;

protected:
    // The fill by the model's kind, then the block with its name and point labels.
    void xpaintModule (Graphics& g);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLModuleComponent)
};

//==============================================================================
/*  A feedback block: the module block with a grey bar down its middle, the value carried from
    the end of one pass to the next. */
class XGUICTLFeedbackModuleComponent : public XGUICTLModuleComponent
{
public:
    using XGUICTLModuleComponent::XGUICTLModuleComponent;
    ~XGUICTLFeedbackModuleComponent() override = default;

    void paint (Graphics& g) override;

    static constexpr float C_barThickness = 10.0f;
    static constexpr int C_barTop = 20;
    static constexpr int C_barBottomMargin = 3;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLFeedbackModuleComponent)
};

//==============================================================================
/*  An IO block, which bridges one device parameter into the logic: the kind label ("Logic",
    "Numeric", "Binary") and the bound parameter's description below it. A block is bound by
    dropping one control view onto it, when the block takes the control's range (a logic block
    only a two-state control). It may be deleted but not copied: a copy would bind the same
    parameter twice. */
class XGUICTLIOModuleComponent : public XGUICTLModuleComponent
{
public:
    explicit XGUICTLIOModuleComponent (XComponent* model);
    ~XGUICTLIOModuleComponent() override = default;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    bool XallowDelete() override;
    bool XallowCopy() override;

    // Whether a drag of exactly one control view, whose control is bound to one device
    // parameter that this unbound block takes, may be dropped here; and the drop itself, which
    // copies the control's ranges, binds the parameter with its description and makes the block
    // the single selection. False (nothing changed) when any test fails.
    bool xcheckDropOkay (XDragAndDropData* data);
    bool xperformDrop (XDragAndDropData* data);

    static constexpr int C_minimumWidth = 120;
    static constexpr int C_minimumHeight = 100;

    static constexpr int C_labelLogic = 331;
    static constexpr int C_labelNumeric = 133;
    static constexpr int C_labelBinary = 137;

    static constexpr int C_kindLabelTop = 20;
    static constexpr int C_kindLabelHeight = 15;
    static constexpr int C_descriptionTop = 30;
    static constexpr int C_descriptionLines = 3;
    static constexpr int C_dragTypeViews = 7;

private:
    // Tests 1 to 4 of a drop: the control of the one dragged control view, or null.
    XControlBaseComponent* xdroppedControl (XDragAndDropData* data) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLIOModuleComponent)
};
