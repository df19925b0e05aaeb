#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteOverviewGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XUtility.h"

// Named: the library's unity batches put this beside other files' helpers.
namespace XDVDanteOverviewPaint
{
    bool xisTransparent (Colour colour)
    {
        return colour == Colours::transparentBlack || colour == Colours::transparentWhite;
    }
}

XDVDanteOverviewGUIComponent::XDVDanteOverviewGUIComponent (XComponent* model)
    : XDanteConnectionDetailDeviceGUIComponent (model)
{
    inputArrangement = C_arrangementNone;
    outputArrangement = C_arrangementNone;
    if (auto* device = xgetDetailDevice())
        device->XaddDanteDetailListener (this);
}

XDVDanteOverviewGUIComponent::~XDVDanteOverviewGUIComponent()
{
    if (auto* device = xgetDetailDevice())
        device->XremoveDanteDetailListener (this);
}

void XDVDanteOverviewGUIComponent::XobjectInitialize()
{
    XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
    baseColour = XGUIConstant::C_danteOverviewDeviceColour;
}

void XDVDanteOverviewGUIComponent::XsetHighlight (bool on)
{
    highlighted = on;
    repaint();
}

void XDVDanteOverviewGUIComponent::XdanteDeviceDetailUpdatedHandler()
{
    repaint();
}

//==============================================================================
bool XDVDanteOverviewGUIComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    menu->addItem (C_itemDanteSetup, XLabelText::XgetLabel (C_labelDanteSetup), true, false);
    return true;
}

void XDVDanteOverviewGUIComponent::XperformPopupAction (int itemID)
{
    auto* device = xgetDetailDevice();
    if (itemID != C_itemDanteSetup || device == nullptr)
        return;

    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupDanteDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_labelDanteSetup), true, true, 0);
}

//==============================================================================
void XDVDanteOverviewGUIComponent::paint (Graphics& g)
{
    if (! XDVDanteOverviewPaint::xisTransparent (baseColour))
        g.setColour (baseColour);

    auto* device = xgetDetailDevice();
    if (device == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    const float fw = (float) w, fh = (float) h;
    g.fillRoundedRectangle (0.0f, 0.0f, fw, fh, 5.0f);

    if (! XDVDanteOverviewPaint::xisTransparent (borderColour))
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (1.0f, 1.0f, fw - 1.0f, fh - 1.0f, 5.0f, 1.0f);
    }

    // The name box.
    g.setColour (XGUIConstant::C_danteOverviewNameBackgroundColour);
    g.fillRoundedRectangle (3.0f, 2.0f, fw - 6.0f, 30.0f, 5.0f);
    g.setColour (Colours::grey);
    g.drawRoundedRectangle (3.0f, 2.0f, fw - 6.0f, 30.0f, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_danteNameTextColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.drawFittedText (device->XgetDanteDeviceNameDescription(), 3, 4, w - 6, 30, Justification::centredTop, 2);

    const auto text = [&g] (const String& s, int x, int y, int width, Justification placement)
    {
        g.drawText (s, x, y, width, 15, placement, true);
    };

    g.setColour (Colours::lightgrey);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    text (XLabelText::XgetLabel (C_labelLink), 3, 49, 60, Justification::centredRight);
    text (XLabelText::XgetLabel (C_labelIPAddress), 3, 64, 60, Justification::centredRight);
    text (XLabelText::XgetLabel (C_labelClock), 3, 79, 60, Justification::centredRight);

    const int interfaces = device->XgetDanteNumOfInterface();
    const int column = (w - 71) / jmax (interfaces, 1);
    bool sync = false;
    for (int k = 0; k < interfaces; ++k)
    {
        const int x = C_columnLeft + k * column;
        g.setColour (Colours::grey);
        text (XLabelText::XgetLabel (k == 0 ? C_labelPrimary : C_labelSecondary), x, 32, column, Justification::centredLeft);

        const bool online = device->XgetDanteInterfaceOnline (k);
        const Image& port = online ? XGUIConstant::C_interfaceOnImageData : XGUIConstant::C_interfaceOffImageData;
        if (port.isValid())
            g.drawImage (port, x, 49, XGUIConstant::C_interfaceImageWidth, XGUIConstant::C_interfaceImageHeight,
                         0, 0, port.getWidth(), port.getHeight());
        g.setColour (Colours::white);
        if (online)
            text (String (device->XgetDanteInterfaceSpeed (k)) + "Mbps", x + 30, 49, column, Justification::centredLeft);

        const auto address = device->XgetDanteDeviceIp (k);
        text (address ? XUtility::XconvertIpAddressToString (address->data()) : String(), x, 64, column, Justification::centredLeft);
        text (device->XgetDanteDeviceClockStateName (k), x, 79, column, Justification::centredLeft);

        if (device->XgetDanteDeviceClockState (k) == C_clockStateSync)
            sync = true;
    }

    g.setColour (Colours::white);
    text (sync ? String ("SYNC") : device->XgetDanteDeviceClockServoStateName(), 83, 94, 55, Justification::centredLeft);

    if (device->XgetDanteDeviceClockPreferredMaster())
    {
        const Image& ready = XGUIConstant::C_readyIconImageData;
        if (ready.isValid())
            g.drawImage (ready, 138, 94, XGUIConstant::C_readyIconImageWidth, XGUIConstant::C_readyIconImageHeight,
                         0, 0, ready.getWidth(), ready.getHeight());
        text (XLabelText::XgetLabel (C_labelPreferredMaster), C_columnLeft + XGUIConstant::C_readyIconImageWidth + 75, 94, 100,
              Justification::centredLeft);
    }

    const bool locked = sync || device->XgetDanteDeviceClockServoState() == C_servoStateLocked;
    g.setColour (locked ? Colours::lime : Colours::yellow);
    g.fillRoundedRectangle ((float) C_lampX, (float) C_lampY, (float) C_lampSize, (float) C_lampSize, 5.0f);

    if (XisSelected())
    {
        g.setColour (Colours::red);
        g.drawRoundedRectangle (0.0f, 0.0f, fw, fh, 5.0f, 4.0f);
    }

    if (auto* mark = XGUIConstant::C_danteOverviewIOPath)
    {
        g.setColour (highlighted ? XGUIConstant::C_danteOverviewIOHighlightColour : XGUIConstant::C_danteOverviewIOColour);
        g.fillPath (*mark);
    }

    if (dropAbove || dropBelow)
    {
        g.setColour (Colours::red);
        g.fillRoundedRectangle (2.0f, dropAbove ? 2.0f : fh - 12.0f, fw - 4.0f, 10.0f, 5.0f);
    }
}

//==============================================================================
void XDVDanteOverviewGUIComponent::mouseDrag (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    XDragAndDropData::Ptr payload (new XDragAndDropData (XDragAndDropData::C_dragDanteDevice));
    payload->XsetDataObjectPtr (this);
    startDragging (var (payload.get()), this, ScaledImage(), true);
}

void XDVDanteOverviewGUIComponent::xsetDropMarks (bool above, bool below)
{
    dropAbove = above;
    dropBelow = below;
    repaint();
}

bool XDVDanteOverviewGUIComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* payload = XDragAndDropData::XgetFromDescription (details.description, XDragAndDropData::C_dragDanteDevice);
    if (payload == nullptr || payload->XgetDataObjectPtr() == this)
        return false;

    const bool above = details.localPosition.y < getHeight() / 2;
    xsetDropMarks (above, ! above);
    return true;
}

void XDVDanteOverviewGUIComponent::itemDragExit (const SourceDetails&)
{
    xsetDropMarks (false, false);
}

void XDVDanteOverviewGUIComponent::itemDropped (const SourceDetails& details)
{
    auto* payload = XDragAndDropData::XgetFromDescription (details.description, XDragAndDropData::C_dragDanteDevice);
    auto* display = dynamic_cast<XSelectableDisplay*> (XgetParent());
    auto* dragged = payload != nullptr ? static_cast<XDVDanteOverviewGUIComponent*> (payload->XgetDataObjectPtr()) : nullptr;
    if (dragged == nullptr || display == nullptr)
    {
        xsetDropMarks (false, false);
        return;
    }

    // The orders live in the device models, which every editor of the container follows.
    const int own = XgetDataModel() != nullptr ? XgetDataModel()->XgetDisplayOrder() : XgetDisplayOrder();
    const int order = details.localPosition.y < getHeight() / 2 ? own : own + 1;
    xsetDropMarks (false, false);
    display->XinsertDateModelChildDisplayOrder (dragged, order);
    display->XreArrangeDataModelChildDisplayOrder();
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentParentContainerRepaintRequestHandler(); });
}
