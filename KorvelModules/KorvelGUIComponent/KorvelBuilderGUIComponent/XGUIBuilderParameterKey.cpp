#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderParameterKey.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XMessageBox.h"

XGUIBuilderParameterKey::XGUIBuilderParameterKey (XGenericParameterIDDescription* descriptionIn, bool editableIn)
    : description (descriptionIn), editable (editableIn)
{
    idLabel.setJustificationType (Justification::centred);
    idLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    idLabel.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    idLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (idLabel);

    for (auto* editor : { &nameEditor, &defaultEditor })
    {
        editor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor->setFont (Font (XLookAndFeel::C_fontSizeTitle));
        editor->addListener (this);
        addAndMakeVisible (*editor);
    }

    typeBox.setJustificationType (Justification::centredLeft);
    typeBox.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    for (int type = KorvelGenericParamTypeBinary; type < KorvelGenericParamTypeCount; ++type)
        typeBox.addItem (XDeviceGenericParameterID::C_paramTypeName[type], type + 1);
    typeBox.addListener (this);
    addAndMakeVisible (typeBox);

    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

XGUIBuilderParameterKey::~XGUIBuilderParameterKey()
{
    xcleanup();
}

void XGUIBuilderParameterKey::xcleanup()
{
    description = nullptr;
    editable = false;
}

void XGUIBuilderParameterKey::xreloadUIWithProtocolData()
{
    if (description == nullptr)
        return;

    idLabel.setText (String (description->XgetID() + 1), dontSendNotification);
    nameEditor.setText (description->XgetName(), false);
    typeBox.setSelectedId ((int) description->XgetDataType() + 1, dontSendNotification);
    defaultEditor.setText (description->XgetDefaultValue(), false);
}

void XGUIBuilderParameterKey::xupdateUIEnableState()
{
    const bool named = description != nullptr && description->XgetName().isNotEmpty();
    const bool typed = description != nullptr && description->XgetDataType() != KorvelGenericParamTypeUnknown;

    auto colourFor = [] (bool enabled) { return enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour; };

    nameEditor.setEnabled (editable);
    nameEditor.setColour (TextEditor::backgroundColourId, colourFor (editable));
    typeBox.setEnabled (editable && named);
    typeBox.setColour (ComboBox::backgroundColourId, colourFor (editable && named));
    defaultEditor.setEnabled (editable && named && typed);
    defaultEditor.setColour (TextEditor::backgroundColourId, colourFor (editable && named && typed));
}

void XGUIBuilderParameterKey::xreLayoutScreenObject()
{
    if (description == nullptr)
        return;

    idLabel.setBounds (0, 0, 40, 20);
    nameEditor.setBounds (60, 0, 200, 20);
    typeBox.setBounds (280, 0, 140, 20);
    defaultEditor.setBounds (440, 0, 200, 20);

    if (getWidth() != C_width || getHeight() != C_height)
    {
        setSize (C_width, C_height);
        xinvokeObjectResizedCallback();
    }
}

void XGUIBuilderParameterKey::xacceptTextEditorChange (TextEditor& editor)
{
    if (description == nullptr)
        return;

    if (&editor == &nameEditor)
    {
        description->XsetName (nameEditor.getText());
        xinvokeObjectNameChangedCallback();
        return;
    }

    if (&editor != &defaultEditor)
        return;

    const String text = defaultEditor.getText();
    if (text != description->XgetDefaultValue())
    {
        String message;
        if (description->XvalidateDataValue (text, message))
        {
            description->XsetupDataValue (text);
            xinvokeObjectDefaultValueChangedCallback();
        }
        else
        {
            XMessageBox::XshowWarningMessage (message);
        }
    }
    // A listener may have deleted the row's description meanwhile; the reload checks.
    xreloadUIWithProtocolData();
}

void XGUIBuilderParameterKey::textEditorReturnKeyPressed (TextEditor& editor)
{
    xacceptTextEditorChange (editor);
}

void XGUIBuilderParameterKey::textEditorFocusLost (TextEditor& editor)
{
    xacceptTextEditorChange (editor);
}

void XGUIBuilderParameterKey::textEditorEscapeKeyPressed (TextEditor&)
{
    xreloadUIWithProtocolData();
}

void XGUIBuilderParameterKey::comboBoxChanged (ComboBox* box)
{
    if (description == nullptr || box != &typeBox || typeBox.getSelectedId() <= 0)
        return;

    description->XsetDataType ((KorvelGenericParamType) (typeBox.getSelectedId() - 1));
    String message;
    if (! description->XvalidateDataValue (description->XgetDefaultValue(), message))
    {
        XMessageBox::XshowWarningMessage (message + "\n\nClearing old default value.");
        description->XsetupDataValue (String());
    }
    xreloadUIWithProtocolData();
}
