#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlScreen.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr int C_keyRowStep = 25;
    constexpr int C_keyRowHeight = 20;

    void xsetupGenericList (ComboBox& box)
    {
        box.setJustificationType (Justification::centredLeft);
        box.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        // Black text and arrow, as in the editors beside the lists: the look's own light text is
        // unreadable on the editor background.
        box.setColour (ComboBox::textColourId, Colours::black);
        box.setColour (ComboBox::arrowColourId, Colours::black);
    }
}

XConsoleGenericControlScreen::XConsoleGenericControlScreen()
{
    XConsoleDialogLayout::XsetupFieldLabel (ipLabel, XLabelText::XgetLabel (429));
    XConsoleDialogLayout::XsetupFieldLabel (maxLabel, "Control Value Max");
    XConsoleDialogLayout::XsetupFieldLabel (minLabel, "Control Value Min");
    XConsoleDialogLayout::XsetupFieldLabel (decimalLabel, "Num of decimal");
    XConsoleDialogLayout::XsetupFieldLabel (protocolLabel, XLabelText::XgetLabel (431));
    XConsoleDialogLayout::XsetupFieldLabel (writeLabel, XLabelText::XgetLabel (630));
    XConsoleDialogLayout::XsetupFieldLabel (writeReplyLabel, XLabelText::XgetLabel (631));
    XConsoleDialogLayout::XsetupFieldLabel (readLabel, XLabelText::XgetLabel (632));
    XConsoleDialogLayout::XsetupFieldLabel (readReplyLabel, XLabelText::XgetLabel (633));
    for (auto* label : { &ipLabel, &maxLabel, &minLabel, &decimalLabel, &protocolLabel, &writeLabel, &writeReplyLabel,
                         &readLabel, &readReplyLabel })
        addAndMakeVisible (label);

    for (auto* editor : { &ipEditor, &maxEditor, &minEditor })
    {
        XConsoleDialogLayout::XsetupEditor (*editor);
        editor->addListener (this);
        addAndMakeVisible (editor);
    }

    for (auto* box : { &decimalBox, &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox })
    {
        xsetupGenericList (*box);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    for (int decimals = 0; decimals <= 3; ++decimals)
        decimalBox.addItem (String (decimals), decimals + 1);

    // The protocols of the catalogue as they are now: one defined later is not offered.
    auto* library = XDefinitionLibraryManager::XgetInstance();
    const auto descriptions = library->XgetDefinitionDescriptionList (KorvelDefintionLibraryGenericProtocol);
    const auto ids = library->XgetDefinitionIDList (KorvelDefintionLibraryGenericProtocol);
    protocolBox.addItem (XLabelText::XgetLabel (453), C_noneItemID);
    for (int i = 0; i < jmin (descriptions.size(), ids.size()); ++i)
        if (ids[i] != C_noneItemID && ids[i] != 0)
            protocolBox.addItem (descriptions[i], ids[i]);

    setSize (765, 370);
}

XConsoleGenericControlScreen::~XConsoleGenericControlScreen()
{
    XdeActivateScreen();
    keyDescriptions = nullptr;
    numberOfKeys = 0;
    xreconstructParamKeyFields();
}

//==============================================================================
void XConsoleGenericControlScreen::XactivateScreen (XControlBaseComponent* newControl, XDSPGenericParameterID* id)
{
    control = newControl;
    controlParamID = id;
    if (id != nullptr)
        workingCopy.XcopyFromIDObject (id);

    xloadProtocol (workingCopy.XgetProtocolID(), XLabelText::XgetLabel (453));
    xreconstructParamKeyFields();
    xreconstructComboBox();
    xreloadValueToScreen();
    xsetHeightForKeys();
}

void XConsoleGenericControlScreen::XdeActivateScreen()
{
    controlParamID = nullptr;
}

void XConsoleGenericControlScreen::XacceptScreen()
{
    if (controlParamID != nullptr)
        controlParamID->XcopyFromIDObject (&workingCopy);
    if (control != nullptr)
        control->XsynchronizeGenericParamToControlConfig();
}

//==============================================================================
void XConsoleGenericControlScreen::xloadProtocol (unsigned int protocolID, const String& firstEntry)
{
    heldProtocol = nullptr;
    keyDescriptions = nullptr;
    numberOfKeys = 0;

    Array<int> messageIDs;
    StringArray messageNames;
    if (protocolID != 0)
    {
        auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (protocolID);
        if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition.get()))
        {
            heldProtocol = definition;
            protocol->XgetMessageDescriptionList (messageIDs, messageNames);
            keyDescriptions = &protocol->XgetKeyParamDescription();
            numberOfKeys = keyDescriptions->size();
        }
    }

    for (auto* box : messageBoxes)
    {
        box->clear (dontSendNotification);
        box->addItem (firstEntry, C_noMessageItemID);
        for (int i = 0; i < jmin (messageIDs.size(), messageNames.size()); ++i)
            if (messageIDs[i] != 0 && messageIDs[i] != C_noMessageItemID)
                box->addItem (messageNames[i], messageIDs[i]);
    }
}

int XConsoleGenericControlScreen::xkeyType (int index) const
{
    if (keyDescriptions == nullptr || ! isPositiveAndBelow (index, keyDescriptions->size()))
        return KorvelGenericParamTypeUnknown;
    return (int) keyDescriptions->getUnchecked (index)->XgetDataType();
}

void XConsoleGenericControlScreen::xreconstructParamKeyFields()
{
    const int count = keyDescriptions != nullptr ? numberOfKeys : 0;
    for (int i = 0; i < count; ++i)
    {
        if (i >= keyEditors.size())
        {
            auto* name = keyNameLabels.add (new Label());
            auto* type = keyTypeLabels.add (new Label());
            auto* editor = keyEditors.add (new XTextEditor());
            XConsoleDialogLayout::XsetupFieldLabel (*name, {});
            XConsoleDialogLayout::XsetupFieldLabel (*type, {});
            XConsoleDialogLayout::XsetupEditor (*editor);
            editor->addListener (this);
            addAndMakeVisible (name);
            addAndMakeVisible (type);
            addAndMakeVisible (editor);
        }
        const auto* description = keyDescriptions->getUnchecked (i);
        keyNameLabels[i]->setText (description->XgetName() + " :", dontSendNotification);
        keyTypeLabels[i]->setText (XConsoleAttributeText::XgetTypeName ((int) description->XgetDataType()), dontSendNotification);
    }

    while (keyEditors.size() > count)
    {
        const int last = keyEditors.size() - 1;
        keyEditors[last]->removeListener (this);
        removeChildComponent (keyEditors[last]);
        removeChildComponent (keyNameLabels[last]);
        removeChildComponent (keyTypeLabels[last]);
        keyEditors.removeLast();
        keyNameLabels.removeLast();
        keyTypeLabels.removeLast();
    }

    resized();
    repaint();
}

void XConsoleGenericControlScreen::xreconstructComboBox()
{
    decimalBox.setText (String (workingCopy.XgetNumOfDecimal()), dontSendNotification);
    const auto protocol = workingCopy.XgetProtocolID();
    protocolBox.setSelectedId (protocol == 0 ? C_noneItemID : (int) protocol, dontSendNotification);

    const unsigned int messages[4] { workingCopy.XgetWriteMessageID(), workingCopy.XgetWriteReplyMessageID(),
                                     workingCopy.XgetReadMessageID(), workingCopy.XgetReadReplyMessageID() };
    for (int i = 0; i < 4; ++i)
        messageBoxes[i]->setSelectedId (messages[i] == 0 ? C_noMessageItemID : (int) messages[i], dontSendNotification);
}

void XConsoleGenericControlScreen::xreloadValueToScreen (const TextEditor* committed)
{
    // An editor that has the focus while another one's edit is committed (the focus loss of the
    // one left arrives after the user went on) keeps what the user is typing.
    auto fill = [committed] (TextEditor& editor, const String& text)
    {
        if (committed == nullptr || &editor == committed || ! editor.hasKeyboardFocus (true))
            editor.setText (text, dontSendNotification);
    };

    fill (ipEditor, workingCopy.XgetDeviceIPString());
    fill (maxEditor, workingCopy.XconvertDSPRawToDSPString (workingCopy.XgetDSPMax()));
    fill (minEditor, workingCopy.XconvertDSPRawToDSPString (workingCopy.XgetDSPMin()));
    for (int i = 0; i < keyEditors.size(); ++i)
        fill (*keyEditors[i], XConsoleAttributeText::XformatAttribute (workingCopy.XgetKeyAttributes(), (unsigned int) i, xkeyType (i)));
}

void XConsoleGenericControlScreen::xsetHeightForKeys()
{
    setSize (getWidth(), C_group4Top + C_keyRowStep * numberOfKeys + 30);
}

//==============================================================================
void XConsoleGenericControlScreen::xcommitEdit (TextEditor& editor)
{
    if (controlParamID == nullptr || committing)
        return;

    const ScopedValueSetter<bool> guard (committing, true);
    const String text = editor.getText();
    int warning = 0;

    if (&editor == &ipEditor)
    {
        if (text.isNotEmpty())
        {
            if (XConsoleAttributeText::XisAcceptedIPAddress (text))
                workingCopy.XsetDeviceIPString (text);
            else
                warning = 53;
        }
    }
    else if (&editor == &maxEditor || &editor == &minEditor)
    {
        const bool isMax = &editor == &maxEditor;
        int value = 0;
        if (XConsoleAttributeText::XparseRangeText (text, value))
        {
            bool changed = false;
            const bool accepted = isMax ? workingCopy.XsetDSPMax (value, changed) : workingCopy.XsetDSPMin (value, changed);
            if (! accepted)
                warning = isMax ? 145 : 146;
            else if (changed)
                xreconstructComboBox();
        }
    }
    else
    {
        const int index = keyEditors.indexOf (dynamic_cast<XTextEditor*> (&editor));
        if (index >= 0)
            XConsoleAttributeText::XparseKeyAttribute (workingCopy, (unsigned int) index, xkeyType (index), text,
                                                      KorvelByteTextHexDigitsOfTokens);
    }

    // The editors show what is kept before a warning takes the focus away from them.
    xreloadValueToScreen (&editor);
    if (warning != 0)
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (warning));
}

void XConsoleGenericControlScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    xcommitEdit (editor);
}

void XConsoleGenericControlScreen::textEditorFocusLost (TextEditor& editor)
{
    xcommitEdit (editor);
}

void XConsoleGenericControlScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xreloadValueToScreen();
}

void XConsoleGenericControlScreen::buttonClicked (Button*)
{
    if (controlParamID != nullptr)
        xreloadValueToScreen();
}

void XConsoleGenericControlScreen::comboBoxChanged (ComboBox* box)
{
    if (controlParamID == nullptr || box == nullptr)
        return;

    bool changed = false;
    const int selected = box->getSelectedId();

    if (box == &decimalBox)
    {
        if (selected > 0)
            workingCopy.XsetNumOfDecimal (selected - 1, changed);
    }
    else if (box == &protocolBox)
    {
        if (selected != 0)
        {
            const unsigned int protocol = selected == C_noneItemID ? 0u : (unsigned int) selected;
            workingCopy.XsetProtocolID (protocol, changed);
            if (changed)
            {
                if (protocol == 0)
                {
                    xloadProtocol (0, XLabelText::XgetLabel (60));
                }
                else
                {
                    xloadProtocol (protocol, XLabelText::XgetLabel (453));
                    // The keys start from the protocol's defaults; the message choices stay.
                    if (auto* definition = dynamic_cast<XGenericProtocolDefinition*> (heldProtocol.get()))
                        definition->XinitializeParameterIDData (&workingCopy);
                }
                xreconstructParamKeyFields();
                xsetHeightForKeys();
            }
        }
    }
    else
    {
        const auto setter = box == &writeBox        ? &XDSPGenericParameterID::XsetWriteMessageID
                          : box == &writeReplyBox   ? &XDSPGenericParameterID::XsetWriteReplyMessageID
                          : box == &readBox         ? &XDSPGenericParameterID::XsetReadMessageID
                          : box == &readReplyBox    ? &XDSPGenericParameterID::XsetReadReplyMessageID
                                                    : nullptr;
        if (setter != nullptr && selected != 0)
            (workingCopy.*setter) (selected == C_noMessageItemID ? 0u : (unsigned int) selected, changed);
    }

    xreconstructComboBox();
    xreloadValueToScreen();
}

//==============================================================================
void XConsoleGenericControlScreen::paint (Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    XConsoleDialogLayout::XpaintGroup (g, w, C_group1Top, 55, XLabelText::XgetLabel (634), 400);
    XConsoleDialogLayout::XpaintGroup (g, w, C_group2Top, 80, XLabelText::XgetLabel (428), 400);
    XConsoleDialogLayout::XpaintGroup (g, w, C_group3Top, 155, XLabelText::XgetLabel (635), 400);
    XConsoleDialogLayout::XpaintGroup (g, w, C_group4Top, C_keyRowStep * numberOfKeys + 30, XLabelText::XgetLabel (636), 400);
}

void XConsoleGenericControlScreen::resized()
{
    const int w = getWidth();
    ipLabel.setBounds (70, C_group1Top + 20, 100, C_keyRowHeight);
    ipEditor.setBounds (175, C_group1Top + 20, 200, C_keyRowHeight);
    maxLabel.setBounds (70, C_group2Top + 20, 100, C_keyRowHeight);
    maxEditor.setBounds (175, C_group2Top + 20, 200, C_keyRowHeight);
    minLabel.setBounds (w / 2 + 20, C_group2Top + 20, 100, C_keyRowHeight);
    minEditor.setBounds (w / 2 + 125, C_group2Top + 20, 200, C_keyRowHeight);
    decimalLabel.setBounds (70, C_group2Top + 45, 100, C_keyRowHeight);
    decimalBox.setBounds (175, C_group2Top + 45, 200, C_keyRowHeight);

    Label* listLabels[] { &protocolLabel, &writeLabel, &writeReplyLabel, &readLabel, &readReplyLabel };
    ComboBox* lists[] { &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox };
    for (int k = 0; k < 5; ++k)
    {
        listLabels[k]->setBounds (70, C_group3Top + 20 + C_keyRowStep * k, 100, C_keyRowHeight);
        lists[k]->setBounds (175, C_group3Top + 20 + C_keyRowStep * k, 200, C_keyRowHeight);
    }

    for (int i = 0; i < keyEditors.size(); ++i)
    {
        const int y = C_group4Top + 20 + C_keyRowStep * i;
        keyNameLabels[i]->setBounds (70, y, 100, C_keyRowHeight);
        keyTypeLabels[i]->setBounds (175, y, 150, C_keyRowHeight);
        keyEditors[i]->setBounds (345, y, w - 365, C_keyRowHeight);
    }
}
