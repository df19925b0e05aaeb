#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLModuleComponent.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIEditRequest.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLFeedbackModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryIOModuleComponent.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLabelText.h"

//==============================================================================
XGUICTLModuleComponent::XGUICTLModuleComponent (XComponent* model)
    : XGUIModuleConnectivityComponent (model)
{
    xsetSizeLimits (C_minimumWidth, C_minimumHeight, C_maximumWidth, C_maximumHeight);
}

void XGUICTLModuleComponent::XobjectInitialize()
{
    XGUIModuleConnectivityComponent::XobjectInitialize();
    borderColour = Colours::black;
    baseColour = XGUIConstant::C_ctlModuleDefaultBaseColour;
}

void XGUICTLModuleComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
}

bool XGUICTLModuleComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (! XGUIModuleConnectivityComponent::XupdatePropertyAttributes (id, value))
        return false;

    const int property = (int) id;
    if (property == C_inputCountProperty || property == C_outputCountProperty || property == C_bandCountProperty)
    {
        // An open editor window shows the old points: the double-click request opens it anew.
        bool opened = false;
        xcallEditListeners ([this, &opened] (XGUIComponentListener& listener)
                            { listener.XguiComponentCheckChildEditorOpenedHandler (this, opened); });
        if (opened)
            xcallEditListeners ([this] (XGUIComponentListener& listener) { listener.XguiComponentDoubleClickRequestHandler (this); });
    }
    return true;
}

bool XGUICTLModuleComponent::XallowDelete()    { return true; }
bool XGUICTLModuleComponent::XallowCopy()      { return true; }

bool XGUICTLModuleComponent::XpreparePopup (PopupMenu* menu)
{
    XGUIModuleConnectivityComponent::XpreparePopup (menu);
    if (menu != nullptr && XisSupportDragAndDrop())
    {
        menu->addSeparator();
        menu->addItem (XGUIEditRequest::C_popupCopy, XLabelText::XgetLabel (XGUIEditRequest::C_labelCopy), XallowCopy());
        menu->addItem (XGUIEditRequest::C_popupDelete, XLabelText::XgetLabel (XGUIEditRequest::C_labelDelete), XallowDelete());
    }
    return true;
}

void XGUICTLModuleComponent::XperformPopupAction (int id)
{
    // A control-logic block offers Copy and Delete only; the order items are not its own.
    if (id == XGUIEditRequest::C_popupDelete || id == XGUIEditRequest::C_popupCopy)
        xcallEditListeners (XGUIEditRequest::XrequestOf (id));
    else
        XGUIModuleConnectivityComponent::XperformPopupAction (id);
}

void XGUICTLModuleComponent::xpaintModule (Graphics& g)
{
    // Checked from the narrowest kind: IO and feedback blocks are control-logic blocks too.
    auto* model = XgetDataModel();
    if (dynamic_cast<XCTLIOModuleComponent*> (model) != nullptr)
        baseColour = XGUIConstant::C_controlAllowDropColour;
    else if (dynamic_cast<XCTLFeedbackModuleComponent*> (model) != nullptr)
        baseColour = XGUIConstant::C_ctlModuleInputOutputBaseColour;
    else if (dynamic_cast<XCTLModuleComponent*> (model) != nullptr)
        baseColour = XGUIConstant::C_ctlModuleDefaultBaseColour;

    XGUIModuleConnectivityComponent::paint (g);
}

void XGUICTLModuleComponent::paint (Graphics& g)
{
    xpaintModule (g);
}

//==============================================================================
void XGUICTLFeedbackModuleComponent::paint (Graphics& g)
{
    xpaintModule (g);

    const float middle = (float) getWidth() / 2.0f;
    g.setColour (Colours::grey);
    g.drawLine (middle, (float) C_barTop, middle, (float) (getHeight() - C_barBottomMargin), C_barThickness);
}

//==============================================================================
XGUICTLIOModuleComponent::XGUICTLIOModuleComponent (XComponent* model)
    : XGUICTLModuleComponent (model)
{
    xsetSizeLimits (C_minimumWidth, C_minimumHeight, XGUICTLModuleComponent::C_maximumWidth, XGUICTLModuleComponent::C_maximumHeight);
}

void XGUICTLIOModuleComponent::XobjectInitialize()
{
    XGUICTLModuleComponent::XobjectInitialize();
}

void XGUICTLIOModuleComponent::XobtainDataFromModel()
{
    XGUICTLModuleComponent::XobtainDataFromModel();
}

bool XGUICTLIOModuleComponent::XallowDelete()    { return true; }
bool XGUICTLIOModuleComponent::XallowCopy()      { return false; }

void XGUICTLIOModuleComponent::paint (Graphics& g)
{
    xpaintModule (g);

    const int w = getWidth();
    const int h = getHeight();
    auto* model = XgetDataModel();

    int kindLabel = 0;
    if (dynamic_cast<XCTLLogicIOModuleComponent*> (model) != nullptr)
        kindLabel = C_labelLogic;
    else if (dynamic_cast<XCTLNumericIOModuleComponent*> (model) != nullptr)
        kindLabel = C_labelNumeric;
    else if (dynamic_cast<XCTLBinaryIOModuleComponent*> (model) != nullptr)
        kindLabel = C_labelBinary;

    g.setColour (Colours::white);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    if (kindLabel != 0)
        g.drawFittedText (XLabelText::XgetLabel (kindLabel), 0, C_kindLabelTop, w, C_kindLabelHeight, Justification::centred, 1);

    g.setColour (Colours::lightgrey);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    if (auto* block = dynamic_cast<XCTLModuleComponent*> (model))
        g.drawFittedText (block->XgetDSPParameterDescriptionName(), 0, C_descriptionTop, w, h - C_descriptionTop,
                          Justification::centred, C_descriptionLines);
}

XControlBaseComponent* XGUICTLIOModuleComponent::xdroppedControl (XDragAndDropData* data) const
{
    auto* block = dynamic_cast<XCTLIOModuleComponent*> (XgetDataModel());
    if (block == nullptr || block->XhasDSPParameter())
        return nullptr;

    if (data == nullptr || data->XgetDragType() != C_dragTypeViews)
        return nullptr;

    const auto* views = static_cast<const Array<XBaseObject*>*> (data->XgetDataObjectPtr());
    if (views == nullptr || views->size() != 1)
        return nullptr;

    auto* view = dynamic_cast<XGUIControlComponent*> (views->getFirst());
    auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->XgetDataModel()) : nullptr;
    if (control == nullptr || control->XgetNumberOfDSPParameters() != 1 || control->XgetFirstControlParamID() == nullptr)
        return nullptr;

    return control;
}

bool XGUICTLIOModuleComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = xdroppedControl (data);
    return control != nullptr && dynamic_cast<XCTLIOModuleComponent*> (XgetDataModel())->XcheckDSPRange (control);
}

bool XGUICTLIOModuleComponent::xperformDrop (XDragAndDropData* data)
{
    auto* control = xdroppedControl (data);
    if (control == nullptr)
        return false;

    auto* block = dynamic_cast<XCTLIOModuleComponent*> (XgetDataModel());
    if (! block->XupdateDSPRange (control) || ! block->XaddDSPParameter (control->XgetFirstControlParamID()))
        return false;

    auto* bound = block->XgetDSPParameterID();
    if (bound == nullptr)
        return false;

    bound->XsetParameterDescriptionName (control->XgetFirstControlParamDescriptionName());

    xcallEditListeners ([] (XGUIComponentListener& listener) { listener.XguiStartSelectRequestHandler(); });
    xcallEditListeners ([this] (XGUIComponentListener& listener) { listener.XguiComponentSingleSelectRequestHandler (this); });
    xcallEditListeners ([] (XGUIComponentListener& listener) { listener.XguiEndSelectRequestHandler(); });
    repaint();
    return true;
}
