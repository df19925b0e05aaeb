/*
 * Colours a system cable from the colour name in its model and keeps a small text label beside the
 * cable's start. XobtainDataFromModel only stores the label text and sets the stroke;
 * xupdateCableLabel creates, moves or removes the label itself, and runs after the base class has
 * updated the path or its child objects. The label is owned here but sits on the editor's surface,
 * so it has to be detached separately from the view.
 */
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemLink.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUILinkStroke.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelUtility/XLogger.h"

XGUISystemLink::XGUISystemLink (XComponent* model) : XGUILink (model)
{
    defaultCableColour = XGUIConstant::C_systemLinkColour;
    currentCableColour = defaultCableColour;
    setStrokeFill (currentCableColour);
}

XGUISystemLink::~XGUISystemLink()
{
    xremoveCableLabel();
}

void XGUISystemLink::XobtainDataFromModel()
{
    XGUILink::XobtainDataFromModel();

    auto* cable = dynamic_cast<XSystemLink*> (XgetDataModel());
    if (cable == nullptr)
        return;

    cableLabelText = cable->XgetCableLabel();

    const String& name = cable->XgetCableColourName();
    if (name.isEmpty())
    {
        currentCableColour = defaultCableColour;
    }
    else
    {
        // A name that names no colour (a slip in the property grid or a file) must not hide the
        // cable: it keeps the default colour. A name is known when the look-up ignores its
        // fallback, so two different fallbacks tell a known name from an unknown one.
        const Colour first (0x00000000u), second (0x00ffffffu);
        const Colour named = Colours::findColourForName (name, first);
        // An unknown name returns first and then second, so both tests hold. A known name fails
        // one of them, even if its colour equals the first fallback.
        if (named == first && Colours::findColourForName (name, second) == second)
        {
            XLogger::Xlog (XLogLevelError, "XGUISystemLink::XobtainDataFromModel: Unknown cable colour name:" + name);
            currentCableColour = defaultCableColour;
        }
        else
        {
            currentCableColour = named;
        }
    }
    setStrokeFill (currentCableColour);
}

void XGUISystemLink::XupdatePathPosition()
{
    // The base goes first, because the label is placed from startX, startY and pointsX.
    XGUILink::XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::XinstantiateGUIChildObject()
{
    XGUILink::XinstantiateGUIChildObject();
    xupdateCableLabel();
}

void XGUISystemLink::XsetSelectState (bool selected)
{
    // Only a real change restyles the stroke; a repeated call with the same state reaches just the
    // base class.
    const bool changed = selected != XisSelected();
    XGUILink::XsetSelectState (selected);
    if (changed)
        XGUILinkStroke::XshowSelection (*this, currentCableColour);
}

void XGUISystemLink::XshowLinkLoop (bool shown)
{
    XGUILinkStroke::XshowLoop (*this, shown, currentCableColour);
}

void XGUISystemLink::xremoveCableLabel()
{
    if (cableLabel == nullptr)
        return;

    // The surface does not own the label, so the label is taken off it before being deleted.
    if (auto* parent = cableLabel->getParentComponent())
        parent->removeChildComponent (cableLabel.get());
    cableLabel.reset();
}

void XGUISystemLink::xupdateCableLabel()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());
    auto* surface = editor != nullptr ? editor->XgetEditorDisplayComponent() : nullptr;
    // Without an editor surface an existing label is left as it is.
    if (surface == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUISystemLink->xupdateCableLabel : Null container to show label");
        return;
    }

    if (cableLabelText.isEmpty())
    {
        xremoveCableLabel();
        return;
    }

    if (cableLabel == nullptr)
    {
        cableLabel = std::make_unique<Label>();
        cableLabel->setColour (Label::backgroundColourId, Colours::yellow);
        // The look-and-feel's label text is light: on yellow the label needs dark text.
        cableLabel->setColour (Label::textColourId, Colours::black);
        cableLabel->setJustificationType (Justification::centredLeft);
        cableLabel->setBorderSize (BorderSize<int> (0, C_labelLeftBorder, 0, 0));
        cableLabel->setFont (Font (XLookAndFeel::C_fontSizeSmall, Font::plain));
    }

    // The width is worked out again only for a new text: seven bytes give 7 * 5 + 8 = 43 pixels.
    // Otherwise the label keeps its present width.
    int width = cableLabel->getWidth();
    if (cableLabel->getText() != cableLabelText)
    {
        cableLabel->setText (cableLabelText, dontSendNotification);
        width = (int) cableLabelText.getNumBytesAsUTF8() * C_labelCharacterWidth + C_labelExtraWidth;
    }

    if (cableLabel->getParentComponent() != surface)
    {
        surface->addAndMakeVisible (cableLabel.get());
        cableLabel->toFront (false);
    }

    // The label lies on the side of the first path point. With startX 200 and width 43 it starts
    // at 203, or at 200 - 43 - 3 = 154 if pointsX[0] is 150. The jmax below stops it from starting
    // left of the surface.
    int x = startX + C_labelGap;
    if (numberOfPoints >= 1 && startX >= pointsX[0])
        x = startX - width - C_labelGap;
    cableLabel->setBounds (jmax (0, x), startY, width, C_labelHeight);
}

//==============================================================================
XGUISystemNetworkLink::XGUISystemNetworkLink (XComponent* model) : XGUISystemLink (model)
{
    // The base constructor has already applied the system colour, so both colours and the stroke
    // are set again. An empty or unknown colour name then falls back to the network colour.
    defaultCableColour = XGUIConstant::C_networkLinkColour;
    currentCableColour = defaultCableColour;
    setStrokeFill (currentCableColour);
}
