#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageProcessing.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageField.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XGenericFieldDescription.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    enum : int
    {
        C_rowSourceField = 1,
        C_rowSourceHardcode = 2
    };

    void xstyleProcessingLabel (Label& label, Justification justification)
    {
        label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setJustificationType (justification);
        label.setInterceptsMouseClicks (false, false);
    }

    void xstyleProcessingChoice (ComboBox& box)
    {
        box.setJustificationType (Justification::centredLeft);
        box.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    }
}

XGUIBuilderMessageProcessing::XGUIBuilderMessageProcessing (XGenericProxyParamDescription* entryIn, Array<int>* uiParameterIDsIn,
                                                            Array<XGenericParameterIDDescription*>* uiParametersIn,
                                                            Array<int>* fieldNumbersIn,
                                                            Array<XGUIBuilderMessageField*>* fieldWidgetsIn, bool editableIn)
    : entry (entryIn), fieldWidgets (fieldWidgetsIn), fieldNumbers (fieldNumbersIn),
      uiParameters (uiParametersIn), uiParameterIDs (uiParameterIDsIn), editable (editableIn)
{
    xfitToKeyParameters();

    const std::pair<Label*, const char*> captions[] = {
        { &valueFieldCaption, "Data Value Source" }, { &bitMaskCaption, "Value Bit Mask" },
        { &bitShiftCaption, "Value Bit Shift" }, { &createProxyCaption, "Create Proxy" },
        { &parametersHeading, "UI Parameters" }, { &sourceHeading, "Data Source" }, { &fieldsHeading, "Fields" },
        { &typeHeading, "Data Type" }, { &valueHeading, "Hardcode Value" }, { &widthHeading, "Data Width" }
    };
    for (const auto& caption : captions)
    {
        caption.first->setText (caption.second, dontSendNotification);
        xstyleProcessingLabel (*caption.first, caption.first == &parametersHeading ? Justification::centredRight : Justification::centredLeft);
        addAndMakeVisible (*caption.first);
    }

    xstyleProcessingChoice (valueFieldBox);
    valueFieldBox.addListener (this);
    addAndMakeVisible (valueFieldBox);

    for (auto* editor : { &bitMaskEditor, &bitShiftEditor })
    {
        editor->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        editor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor->addListener (this);
        addAndMakeVisible (*editor);
    }

    createProxyToggle.addListener (this);
    addAndMakeVisible (createProxyToggle);

    xreGenerateUIObjectList();
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

XGUIBuilderMessageProcessing::~XGUIBuilderMessageProcessing()
{
    xcleanup();
    entry = nullptr;
    uiParameterIDs = nullptr;
    editable = false;
}

void XGUIBuilderMessageProcessing::xfitToKeyParameters()
{
    const int count = uiParameters != nullptr ? uiParameters->size() : 0;
    if (entry != nullptr)
        entry->XinitializeNewProxyParamDescription (count);
    rowCount = count;
}

void XGUIBuilderMessageProcessing::xcleanup()
{
    nameLabels.clear();
    sourceBoxes.clear();
    fieldBoxes.clear();
    typeLabels.clear();
    valueEditors.clear();
    widthEditors.clear();
}

//==============================================================================
void XGUIBuilderMessageProcessing::XupdateUIParameterList()
{
    xfitToKeyParameters();
    xreGenerateUIObjectList();
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

void XGUIBuilderMessageProcessing::XupdateFieldList()
{
    if (entry != nullptr && fieldNumbers != nullptr)
        entry->XvalidateMaxFieldNumber (*fieldNumbers);
    xreGenerateUIObjectList();
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

void XGUIBuilderMessageProcessing::XrenumberUIParameterIDs (HashMap<int, int>&)
{
    // A hard-coded key is filed under the key's place in the protocol's key list, which is how a
    // received message is read; renumbering gives the keys the IDs 0, 1, 2... in that same order
    // and moves none of them. Passing the places through the map of IDs would file a key under
    // another key's place whenever the old IDs were not already 0, 1, 2...
}

void XGUIBuilderMessageProcessing::XrenumberFieldIDs (HashMap<int, int>& map)
{
    if (entry != nullptr)
        entry->XrenumberFieldNumbers (map);
}

//==============================================================================
void XGUIBuilderMessageProcessing::xfillFieldItems (ComboBox& box) const
{
    if (fieldWidgets == nullptr)
        return;
    for (auto* widget : *fieldWidgets)
        if (widget != nullptr && widget->XgetFieldDataModel() != nullptr)
            box.addItem (widget->XgetUIFieldName(), (int) widget->XgetFieldDataModel()->XgetFieldID() + 1);
}

bool XGUIBuilderMessageProcessing::xisFieldNumber (int number) const
{
    return fieldNumbers != nullptr && fieldNumbers->contains (number);
}

void XGUIBuilderMessageProcessing::xreGenerateUIObjectList()
{
    xcleanup();
    if (entry == nullptr || rowCount <= 0)
        return;

    valueFieldBox.clear (sendNotificationAsync);
    xfillFieldItems (valueFieldBox);

    for (int i = 0; i < rowCount; ++i)
    {
        const auto* parameter = uiParameters != nullptr ? (*uiParameters)[i] : nullptr;
        const String name = parameter != nullptr ? parameter->XgetName() : String();

        auto* nameLabel = nameLabels.add (new Label());
        xstyleProcessingLabel (*nameLabel, Justification::centredRight);
        nameLabel->setText (name, dontSendNotification);

        auto* source = sourceBoxes.add (new ComboBox());
        xstyleProcessingChoice (*source);
        source->addItem ("Unknown", C_unknownID);
        source->addItem ("Message Field", C_rowSourceField);
        source->addItem ("Hardcode Value", C_rowSourceHardcode);
        source->addListener (this);

        auto* fieldBox = fieldBoxes.add (new ComboBox());
        xstyleProcessingChoice (*fieldBox);
        fieldBox->addItem ("Unknown", C_unknownID);
        xfillFieldItems (*fieldBox);
        fieldBox->addListener (this);

        auto* typeLabel = typeLabels.add (new Label());
        xstyleProcessingLabel (*typeLabel, Justification::centredRight);
        typeLabel->setText (name, dontSendNotification);

        auto* valueEditor = valueEditors.add (new XTextEditor());
        valueEditor->setFont (Font (XLookAndFeel::C_fontSizeTitle));
        valueEditor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        valueEditor->addListener (this);

        auto* widthEditor = widthEditors.add (new XTextEditor());
        widthEditor->setFont (Font (XLookAndFeel::C_fontSizeTitle));
        widthEditor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorDisabledBackgroundColour);

        for (Component* control : { (Component*) nameLabel, (Component*) source, (Component*) fieldBox, (Component*) typeLabel,
                                    (Component*) valueEditor, (Component*) widthEditor })
            addAndMakeVisible (control);
    }
}

void XGUIBuilderMessageProcessing::xreloadUIWithProtocolData()
{
    if (entry == nullptr)
        return;

    valueFieldBox.setSelectedId (entry->XgetFieldNumberForValue() + 1, sendNotificationAsync);
    bitMaskEditor.setText (String::formatted ("0x%02x", (int) entry->XgetValueBitMask()), false);
    bitShiftEditor.setText (String::formatted ("0x%02x", (int) entry->XgetValueBitShift()), false);
    createProxyToggle.setToggleState (entry->XgetCreateProxyIfNotFound(), dontSendNotification);

    for (int i = 0; i < rowCount && i < sourceBoxes.size(); ++i)
    {
        const auto* parameter = uiParameters != nullptr ? (*uiParameters)[i] : nullptr;
        nameLabels[i]->setText (parameter != nullptr ? parameter->XgetName() : String(), dontSendNotification);

        const int f = entry->XgetFieldNumberForParam (i);
        String text;
        int width = 0;
        KorvelGenericFieldDataType type = KorvelGenericFieldUnset;
        const bool h = entry->XgetHCInfoForParam (i, text, width, type);

        auto show = [] (ComboBox& box, int id, bool valid)
        {
            box.setSelectedId (id, dontSendNotification);
            box.setColour (ComboBox::backgroundColourId, valid ? XGUIConstant::C_dialogEditorBackgroundColour : Colours::pink);
        };

        if (f >= 0 && xisFieldNumber (f))
        {
            show (*sourceBoxes[i], C_rowSourceField, true);
            show (*fieldBoxes[i], f + 1, true);
        }
        else if (h)
        {
            show (*sourceBoxes[i], C_rowSourceHardcode, true);
            show (*fieldBoxes[i], C_unknownID, false);
            const int paramType = parameter != nullptr ? (int) parameter->XgetDataType() : 0;
            typeLabels[i]->setText (paramType >= 0 && paramType < KorvelGenericParamTypeCount
                                        ? String (XDeviceGenericParameterID::C_paramTypeName[paramType]) : String(),
                                    dontSendNotification);
            valueEditors[i]->setText (text, false);
            widthEditors[i]->setText (String (width), false);
        }
        else
        {
            show (*sourceBoxes[i], C_unknownID, false);
            show (*fieldBoxes[i], C_unknownID, false);
        }
    }
}

void XGUIBuilderMessageProcessing::xupdateUIEnableState()
{
    if (entry == nullptr)
        return;

    for (Component* control : { (Component*) &valueFieldBox, (Component*) &bitMaskEditor, (Component*) &bitShiftEditor,
                                (Component*) &createProxyToggle })
        control->setEnabled (editable);

    const int fieldCount = fieldWidgets != nullptr ? fieldWidgets->size() : 0;
    for (int i = 0; i < sourceBoxes.size(); ++i)
    {
        for (Component* control : { (Component*) sourceBoxes[i], (Component*) fieldBoxes[i], (Component*) typeLabels[i],
                                    (Component*) valueEditors[i], (Component*) widthEditors[i] })
            control->setEnabled (editable);

        const int f = entry->XgetFieldNumberForParam (i);
        String text;
        int width = 0;
        KorvelGenericFieldDataType type = KorvelGenericFieldUnset;
        const bool h = entry->XgetHCInfoForParam (i, text, width, type);
        const bool byField = f >= 0 && f < fieldCount;
        const bool byValue = ! byField && h;

        sourceBoxes[i]->setVisible (true);
        fieldBoxes[i]->setVisible (byField);
        typeLabels[i]->setVisible (byValue);
        valueEditors[i]->setVisible (byValue);
        widthEditors[i]->setVisible (byValue);
    }
}

void XGUIBuilderMessageProcessing::xreLayoutScreenObject()
{
    constexpr int h = 20;
    valueFieldCaption.setBounds (0, 10, 100, h);
    valueFieldBox.setBounds (110, 10, 100, h);
    bitMaskCaption.setBounds (220, 10, 90, h);
    bitMaskEditor.setBounds (320, 10, 100, h);
    bitShiftCaption.setBounds (430, 10, 90, h);
    bitShiftEditor.setBounds (530, 10, 100, h);
    createProxyCaption.setBounds (640, 10, 70, h);
    createProxyToggle.setBounds (720, 10, 30, h);

    parametersHeading.setBounds (0, 40, 100, h);
    sourceHeading.setBounds (120, 40, 100, h);
    fieldsHeading.setBounds (240, 40, 120, h);
    typeHeading.setBounds (380, 40, 100, h);
    valueHeading.setBounds (500, 40, 150, h);
    widthHeading.setBounds (670, 40, 70, h);

    for (int i = 0; i < sourceBoxes.size(); ++i)
    {
        const int y = 65 + 30 * i;
        nameLabels[i]->setBounds (0, y, 100, h);
        sourceBoxes[i]->setBounds (120, y, 100, h);
        fieldBoxes[i]->setBounds (240, y, 120, h);
        typeLabels[i]->setBounds (380, y, 100, h);
        valueEditors[i]->setBounds (500, y, 150, h);
        widthEditors[i]->setBounds (670, y, 70, h);
    }

    const int height = 65 + 30 * rowCount;
    if (getWidth() != C_width || getHeight() != height)
    {
        setSize (C_width, height);
        xinvokeObjectResizedCallback();
    }
}

void XGUIBuilderMessageProcessing::paint (Graphics& g)
{
    const auto panel = Rectangle<float> (0.0f, 3.0f, (float) getWidth(), (float) getHeight() - 6.0f);
    g.setColour (Colours::aliceblue);
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (Colours::darkgrey);
    g.drawRoundedRectangle (Rectangle<float> (1.0f, 4.0f, (float) getWidth() - 2.0f, (float) getHeight() - 8.0f), 5.0f, 1.0f);
}

//==============================================================================
void XGUIBuilderMessageProcessing::comboBoxChanged (ComboBox* box)
{
    if (entry == nullptr || box == nullptr)
        return;

    const int id = box->getSelectedId();
    if (box == &valueFieldBox)
    {
        entry->XsetFieldNumberForValue (id - 1);
        xreloadUIWithProtocolData();
        return;
    }

    const int sourceRow = sourceBoxes.indexOf (box);
    if (sourceRow >= 0)
    {
        if (id == C_rowSourceField)
        {
            entry->XsetFieldNumberForParam (sourceRow, 0);
        }
        else if (id == C_rowSourceHardcode)
        {
            if (const auto* parameter = uiParameters != nullptr ? (*uiParameters)[sourceRow] : nullptr)
                entry->XsetHCInfoForParam (sourceRow, parameter->XgenerateDefaultValueString(),
                                           XGenericProxyParamDescription::XconvertParamDataTypeToFieldDataType (parameter->XgetDataType()));
        }
        else if (id == C_unknownID)
        {
            entry->XclearSettingForParam (sourceRow);
        }
        // The rows are remade by no one here, so the box that called stays alive.
        xreloadUIWithProtocolData();
        xupdateUIEnableState();
        xreLayoutScreenObject();
        return;
    }

    const int fieldRow = fieldBoxes.indexOf (box);
    if (fieldRow >= 0)
    {
        if (id != C_unknownID && xisFieldNumber (id - 1))
            entry->XsetFieldNumberForParam (fieldRow, id - 1);
        xreloadUIWithProtocolData();
    }
}

void XGUIBuilderMessageProcessing::buttonClicked (Button* button)
{
    if (entry == nullptr || button != &createProxyToggle)
        return;
    entry->XsetCreateProxyIfNotFound (createProxyToggle.getToggleState());
    xreloadUIWithProtocolData();
}

XGUIBuilderMessageProcessing::XByteText XGUIBuilderMessageProcessing::xreadByteText (const String& typed, unsigned char& value)
{
    String text = typed;
    const int prefix = text.indexOfIgnoreCase ("0x");
    if (prefix >= 0)
        text = text.substring (0, prefix) + text.substring (prefix + 2);

    // Blanks alone hold no number, as an empty text holds none.
    if (! XUtility::XisHexStringWithSpace (text) || text.trim().isEmpty())
    {
        XMessageBox::XshowWarningMessage ("Value contains non hex data. Proper format shoudl be space separated Hex value \"FF\"");
        return XByteText::notHex;
    }

    // A number of 32 bits holds eight hex digits; more would wrap round to some small value and
    // be stored. The reading is held at the first value past a byte.
    uint32 number = 0;
    int digits = 0;
    for (auto c : text)
    {
        if (CharacterFunctions::isWhitespace (c))
            continue;
        ++digits;
        number = jmin ((uint32) 0x100, number * 16 + (uint32) CharacterFunctions::getHexDigitValue (c));
    }

    if (number > 255 || digits > C_maximumHexDigits)
    {
        XMessageBox::XshowWarningMessage ("Value must be between 0 - 255");
        return XByteText::outOfRange;
    }
    value = (unsigned char) number;
    return XByteText::byte;
}

void XGUIBuilderMessageProcessing::xacceptTextEditorChange (TextEditor& editor)
{
    // An editor that a change of source has just hidden loses its focus: what it still holds is
    // not the user's word and would undo that change.
    if (entry == nullptr || ! editor.isVisible())
        return;

    if (&editor == &bitMaskEditor || &editor == &bitShiftEditor)
    {
        unsigned char value = 0;
        const auto result = xreadByteText (editor.getText(), value);
        // A text that is no hex number stays in the editor to be mended.
        if (result == XByteText::notHex)
            return;
        if (result == XByteText::byte)
        {
            if (&editor == &bitMaskEditor)
                entry->XsetValueBitMask (value);
            else
                entry->XsetValueBitShift (value);
        }
        xreloadUIWithProtocolData();
        return;
    }

    const int row = valueEditors.indexOf (dynamic_cast<XTextEditor*> (&editor));
    if (row < 0)
        return;

    const auto* parameter = uiParameters != nullptr ? (*uiParameters)[row] : nullptr;
    if (parameter == nullptr)
        return;

    String message;
    const String text = editor.getText();
    if (! parameter->XvalidateDataValue (text, message))
    {
        XMessageBox::XshowWarningMessage (message);
        return;
    }
    entry->XsetHCInfoForParam (row, text, XGenericProxyParamDescription::XconvertParamDataTypeToFieldDataType (parameter->XgetDataType()));
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

void XGUIBuilderMessageProcessing::xrollbackTextEditorChagne (TextEditor&)
{
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
}

void XGUIBuilderMessageProcessing::textEditorTextChanged (TextEditor&) {}
void XGUIBuilderMessageProcessing::textEditorReturnKeyPressed (TextEditor& editor)  { xacceptTextEditorChange (editor); }
void XGUIBuilderMessageProcessing::textEditorFocusLost (TextEditor& editor)         { xacceptTextEditorChange (editor); }
void XGUIBuilderMessageProcessing::textEditorEscapeKeyPressed (TextEditor& editor)  { xrollbackTextEditorChagne (editor); }
