#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

XConsoleDeviceIPMappingScreen::XConsoleDeviceIPMappingScreen()
{
    XConsoleDialogLayout::XsetupFieldLabel (ipCaption, XLabelText::XgetLabel (429));
    XConsoleDialogLayout::XsetupEditor (ipEditor);
    ipEditor.addListener (this);
    addAndMakeVisible (ipCaption);
    addAndMakeVisible (ipEditor);
    setSize (C_initialWidth, C_initialHeight);
}

XConsoleDeviceIPMappingScreen::~XConsoleDeviceIPMappingScreen()
{
    ipEditor.removeListener (this);
    for (auto* editor : valueEditors)
        editor->removeListener (this);
}

void XConsoleDeviceIPMappingScreen::XactivateScreen (const String& ipAddress, XDeviceGenericParameterID* attributes,
                                                     Array<XGenericParameterIDDescription*>* descriptionList)
{
    descriptions = descriptionList;
    ipAddressText = ipAddress;
    callerAttributes = attributes;
    // Without the caller's attributes nothing of an earlier use may show up in the rows.
    if (attributes != nullptr)
        workingAttributes.XcopyFromDeviceIDObject (attributes);
    else
        workingAttributes.XclearData();

    rowCount = descriptions != nullptr ? descriptions->size() : 0;
    xrebuildRows();
    xreloadValueToScreen();

    hasParameters = rowCount > 0;
    const int height = hasParameters ? C_secondGroupTop + C_rowPitch * rowCount + 30 : C_firstGroupTop + 55;
    setSize (getWidth(), height);
}

void XConsoleDeviceIPMappingScreen::XdeActivateScreen()
{
    descriptions = nullptr;
    callerAttributes = nullptr;
}

void XConsoleDeviceIPMappingScreen::XcommitPendingEdits()
{
    if (ipEditor.getText() != ipAddressText)
        xcommit (ipEditor);
    for (int i = 0; i < rowCount; ++i)
        if (valueEditors[i]->getText()
            != XConsoleAttributeText::XformatAttribute (workingAttributes.XgetDeviceAttributes(), (unsigned int) i, rowTypes[i]))
            xcommit (*valueEditors[i]);
}

void XConsoleDeviceIPMappingScreen::xrebuildRows()
{
    rowTypes.clearQuick();
    for (int i = 0; i < rowCount; ++i)
    {
        const auto* description = descriptions->getUnchecked (i);
        const int type = description != nullptr ? (int) description->XgetDataType() : (int) KorvelGenericParamTypeUnknown;
        rowTypes.add (type);

        if (i >= nameLabels.size())
        {
            auto* name = nameLabels.add (new Label());
            auto* typeLabel = typeLabels.add (new Label());
            auto* editor = valueEditors.add (new XTextEditor());
            XConsoleDialogLayout::XsetupFieldLabel (*name, {});
            XConsoleDialogLayout::XsetupFieldLabel (*typeLabel, {});
            XConsoleDialogLayout::XsetupEditor (*editor);
            editor->addListener (this);
            addAndMakeVisible (name);
            addAndMakeVisible (typeLabel);
            addAndMakeVisible (editor);
        }
        nameLabels[i]->setText ((description != nullptr ? description->XgetName() : String()) + " :", dontSendNotification);
        typeLabels[i]->setText (XConsoleAttributeText::XgetTypeName (type), dontSendNotification);
    }

    // Rows beyond the descriptions go.
    while (valueEditors.size() > rowCount)
    {
        valueEditors.getLast()->removeListener (this);
        valueEditors.removeLast();
        typeLabels.removeLast();
        nameLabels.removeLast();
    }
    resized();
    repaint();
}

void XConsoleDeviceIPMappingScreen::xreloadValueToScreen()
{
    ipEditor.setText (ipAddressText, false);
    for (int i = 0; i < rowCount; ++i)
        valueEditors[i]->setText (XConsoleAttributeText::XformatAttribute (workingAttributes.XgetDeviceAttributes(),
                                                                           (unsigned int) i, rowTypes[i]),
                                  false);
}

void XConsoleDeviceIPMappingScreen::xcommit (TextEditor& editor)
{
    const auto text = editor.getText();
    bool refusedAddress = false;

    if (&editor == &ipEditor)
    {
        if (text.isNotEmpty())
        {
            if (XConsoleAttributeText::XisAcceptedIPAddress (text))
                ipAddressText = text;
            else
                refusedAddress = true;
        }
    }
    else if (descriptions != nullptr)
    {
        const int row = valueEditors.indexOf (dynamic_cast<XTextEditor*> (&editor));
        // A text that is no value of the row's type, or a row whose attribute is missing or of
        // another type, leaves the working set as it was.
        if (row >= 0 && row < rowCount)
            XConsoleAttributeText::XparseAttribute (workingAttributes, (unsigned int) row, rowTypes[row], text,
                                                   KorvelByteTextWholeTokens);
    }

    // The stored values before the warning: the box takes the focus, and the editor's focus
    // loss then finds the stored text instead of warning twice.
    xreloadValueToScreen();
    if (refusedAddress)
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (53));
}

void XConsoleDeviceIPMappingScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    xcommit (editor);
}

void XConsoleDeviceIPMappingScreen::textEditorFocusLost (TextEditor& editor)
{
    xcommit (editor);
}

void XConsoleDeviceIPMappingScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xreloadValueToScreen();
}

void XConsoleDeviceIPMappingScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    XConsoleDialogLayout::XpaintGroup (g, getWidth(), C_firstGroupTop, 55, XLabelText::XgetLabel (641), 500);
    if (hasParameters)
        XConsoleDialogLayout::XpaintGroup (g, getWidth(), C_secondGroupTop, C_rowPitch * rowCount + 30,
                                           XLabelText::XgetLabel (656), 400);
}

void XConsoleDeviceIPMappingScreen::resized()
{
    const int w = getWidth();
    ipCaption.setBounds (70, 30, 100, 20);
    ipEditor.setBounds (175, 30, w - 245, 20);
    for (int i = 0; i < valueEditors.size(); ++i)
    {
        const int y = 95 + C_rowPitch * i;
        nameLabels[i]->setBounds (70, y, 100, 20);
        typeLabels[i]->setBounds (175, y, 150, 20);
        valueEditors[i]->setBounds (345, y, w - 415, 20);
    }
}
