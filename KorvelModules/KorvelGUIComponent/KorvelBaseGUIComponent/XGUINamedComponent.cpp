/*
 * Adds a name strip and an optional icon on top of the sizable view's painting, and forwards the
 * name to and from the model. Both name methods and paint look the model up by dynamic cast on
 * each call, so a model of another kind is treated like none. Painting works downwards through
 * paintCursor: small icon, strip, then large icon, each step leaving the cursor where the next
 * content may start.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUINamedComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    constexpr int C_namedSmallIconLimit = 15;   // icons up to this height sit above the name strip
    constexpr int C_namedStripSize = 15;
    constexpr float C_namedStripCorner = 5.0f;
}

XGUINamedComponent::XGUINamedComponent (XComponent* model)
    : XGUISizableComponent (model)
{
}

String XGUINamedComponent::XgetComponentName()
{
    if (auto* model = dynamic_cast<XNamedComponent*> (XgetDataModel()))
        return model->XgetComponentName();

    XLogger::Xlog (XLogLevelError, "XGUINamedComponent::XgetComponentName : Null data model");
    return {};
}

void XGUINamedComponent::XsetName (const String& newName)
{
    if (auto* model = dynamic_cast<XNamedComponent*> (XgetDataModel()))
        model->XsetName (newName);
    else
        XLogger::Xlog (XLogLevelError, "XGUINamedComponent->XsetName : Null data model");
}

// Centres an icon that fits with more than 2 pixels to spare, else scales it to the view's width
// less one pixel per side. An icon 40 by 32 in a view 30 wide is drawn 28 wide and 32 * 28 / 40 =
// 22 high. The image width is a divisor, so callers must pass only a non-empty image.
void XGUINamedComponent::xdrawIcon (Graphics& g, int top)
{
    const int w = getWidth();
    const int iconWidth = image.getWidth();
    const int iconHeight = image.getHeight();

    if (w > iconWidth + 2)
        g.drawImage (image, (w - iconWidth) / 2, top, iconWidth, iconHeight, 0, 0, iconWidth, iconHeight);
    else
        g.drawImage (image, 1, top, w - 2, iconHeight * (w - 2) / iconWidth, 0, 0, iconWidth, iconHeight);
}

void XGUINamedComponent::paint (Graphics& g)
{
    // The base paint has to run first: it draws the background and puts paintCursor back to 0.
    XGUISizableComponent::paint (g);

    auto* model = dynamic_cast<XNamedComponent*> (XgetDataModel());
    if (model == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const bool hasIcon = ! moving && image.isValid() && image.getWidth() > 0;

    if (hasIcon && image.getHeight() <= C_namedSmallIconLimit)
    {
        xdrawIcon (g, 3);
        // A 12 pixel icon moves the cursor from 0 to 15, so a top strip covers y 15 to 30.
        paintCursor += image.getHeight() + 3;
    }
    else
    {
        paintCursor += 2;
    }

    Rectangle<int> strip;
    switch (namePosition)
    {
        case C_nameTop:     strip = { 3, paintCursor, w - 6, C_namedStripSize }; break;
        case C_nameLeft:    strip = { 3, 3, C_namedStripSize, h - 6 }; break;
        case C_nameRight:   strip = { w - 18, 3, C_namedStripSize, h - 6 }; break;
        default:            break;
    }

    // C_nameNone leaves the rectangle empty, as does a view too narrow or too low for its strip.
    if (! strip.isEmpty())
    {
        g.setColour (bodyColour);
        g.fillRoundedRectangle (strip.toFloat(), C_namedStripCorner);
        g.setColour (textColour);
        g.setFont ((float) model->XgetComponentFontSize());
        g.drawText (model->XgetComponentName(), strip, Justification::centred, true);

        if (namePosition == C_nameTop)
            paintCursor += C_namedStripSize;
    }

    if (hasIcon && image.getHeight() > C_namedSmallIconLimit)
    {
        xdrawIcon (g, 18);
        paintCursor += image.getHeight() + 3;
    }
}
