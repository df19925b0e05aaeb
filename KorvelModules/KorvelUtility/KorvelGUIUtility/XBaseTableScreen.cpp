#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

bool XBaseTableScreen::XupdateStringValue (int, int, String&)
{
    return false;
}

bool XBaseTableScreen::XupdateComboBoxValue (int, int, int)
{
    return false;
}

bool XBaseTableScreen::XperformAction (int, int, KorvelTableAction)
{
    return false;
}

//==============================================================================
XBaseTableComponent::XBaseTableComponent (int cellRow, int cellColumn, XBaseTableScreen* screen)
    : owner (screen), row (cellRow), column (cellColumn)
{
}

void XBaseTableComponent::paint (Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (Colours::grey);
    g.drawLine (0.0f, h, w, h);
    g.drawLine (w, 0.0f, w, h);
}

void XBaseTableComponent::resized()
{
    if (auto* widget = XgetUIComponent())
        widget->setBounds (getLocalBounds().reduced (C_widgetInset));
}
