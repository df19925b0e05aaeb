#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageField.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XGenericFieldDescription.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XMessageBox.h"

const char* const XGUIBuilderMessageField::C_valueDataTypeName[C_valueDataTypeCount] = {
    "Binary Data", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "double", "float",
    "boolean (True/False)", "boolean (Yes/No)", "boolean (On/off)", "ASCII", "Quoted ASCII", "Double Quoted ASCII",
    "ASCII (Hex Byte)", "ASCII (Double)", "ASCII (int32)"
};

const KorvelGenericFieldDataType XGUIBuilderMessageField::C_valueDataTypeIndex[C_valueDataTypeCount] = {
    KorvelGenericFieldBinary, KorvelGenericFieldUInt8, KorvelGenericFieldUInt16, KorvelGenericFieldUInt32,
    KorvelGenericFieldUInt64, KorvelGenericFieldInt8, KorvelGenericFieldInt16, KorvelGenericFieldInt32,
    KorvelGenericFieldInt64, KorvelGenericFieldDouble, KorvelGenericFieldFloat, KorvelGenericFieldBoolTrueFalse,
    KorvelGenericFieldBoolYesNo, KorvelGenericFieldBoolOnOff, KorvelGenericFieldASCII, KorvelGenericFieldQuotedASCII,
    KorvelGenericFieldDoubleQuotedASCII, KorvelGenericFieldASCIIHexByte, KorvelGenericFieldASCIIDouble,
    KorvelGenericFieldASCIIInt32
};

const char* const XGUIBuilderMessageField::C_checksumDataTypeName[C_checksumDataTypeCount] = { "CheckSum" };
const KorvelGenericFieldDataType XGUIBuilderMessageField::C_checksumDataTypeIndex[C_checksumDataTypeCount] = {
    KorvelGenericFieldCheckSum
};

const char* const XGUIBuilderMessageField::C_hardcodeDataTypeName[C_hardcodeDataTypeCount] = { "Binary Data", "ASCII" };
const KorvelGenericFieldDataType XGUIBuilderMessageField::C_hardcodeDataTypeIndex[C_hardcodeDataTypeCount] = {
    KorvelGenericFieldBinary, KorvelGenericFieldASCII
};

namespace
{
    // The item IDs of the source choices.
    enum : int
    {
        C_fieldSourceUIKey = 1,
        C_fieldSourceDeviceKey = 2,
        C_fieldSourceValue = 3,
        C_fieldSourceHardcode = 4,
        C_fieldSourceProxy = 5,
        C_fieldSourceDynamicUDPPort = 6,
        C_fieldSourceSequenceNumber = 7,
        C_fieldSourceCheckSum = 8,
        C_fieldSourceGeneralData = 9
    };

    bool xisFieldTextKind (int type) noexcept
    {
        return type >= KorvelGenericFieldASCII && type <= KorvelGenericFieldASCIIInt32;
    }

    Colour xfieldStateColour (bool enabled)
    {
        return enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour;
    }

    template <size_t count>
    void xfillTypeChoice (ComboBox& box, const char* const (&names)[count], const KorvelGenericFieldDataType (&types)[count])
    {
        for (size_t i = 0; i < count; ++i)
            box.addItem (names[i], (int) types[i] + 1);
    }
}

XGUIBuilderMessageField::XGUIBuilderMessageField (XGenericFieldDescription* fieldIn, KorvelGenericMessageType directionIn,
                                                  Array<int>* uiParameterIDsIn,
                                                  Array<XGenericParameterIDDescription*>* uiParametersIn,
                                                  Array<int>* deviceParameterIDsIn,
                                                  Array<XGenericParameterIDDescription*>* deviceParametersIn,
                                                  Array<int>* stringLookupTableIDsIn, bool editableIn)
    : field (fieldIn), direction (directionIn),
      uiParameters (uiParametersIn), uiParameterIDs (uiParameterIDsIn),
      deviceParameters (deviceParametersIn), deviceParameterIDs (deviceParameterIDsIn),
      stringLookupTableIDs (stringLookupTableIDsIn), editable (editableIn)
{
    const std::pair<Label*, const char*> captions[] = {
        { &hardcodeCaption, "Hardcoded Value :" }, { &byteOrderCaption, "Little Endian Byte Order :" },
        { &checksumCaption, "Include in ChcekSum :" }, { &formatCaption, "Format String :" },
        { &lookupTableCaption, "String look up table :" }, { &termByteCaption, "Termination Byte :" },
        { &readTermCaption, "Read Term Byte :" }, { &writeTermCaption, "Write Term Byte :" },
        { &parameterCaption, "Parameter :" }, { &nameLabel, "" }
    };
    for (const auto& caption : captions)
    {
        caption.first->setText (caption.second, dontSendNotification);
        caption.first->setJustificationType (caption.first == &nameLabel ? Justification::centred : Justification::centredRight);
        caption.first->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        caption.first->setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        caption.first->setInterceptsMouseClicks (false, false);
        addChildComponent (*caption.first);
    }

    for (auto* box : { &outSourceBox, &inSourceBox, &valueTypeBox, &checksumTypeBox, &hardcodeTypeBox, &widthBox,
                       &lookupTableBox, &termByteBox, &uiParameterBox, &deviceParameterBox })
    {
        box->setJustificationType (Justification::centredLeft);
        box->setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        box->addListener (this);
        addChildComponent (*box);
    }
    outSourceBox.setColour (ComboBox::textColourId, Colours::black);
    inSourceBox.setColour (ComboBox::textColourId, Colours::black);

    for (auto* editor : { &hardcodeValueEditor, &formatEditor })
    {
        editor->setFont (Font (XLookAndFeel::C_fontSizeTitle));
        editor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor->addListener (this);
        addChildComponent (*editor);
    }

    for (auto* toggle : { &byteOrderToggle, &checksumToggle, &readTermToggle, &writeTermToggle })
    {
        toggle->addListener (this);
        addChildComponent (*toggle);
    }

    outSourceBox.addItem ("Hardcode Value", C_fieldSourceHardcode);
    outSourceBox.addSeparator();
    outSourceBox.addItem ("Control Objet Value", C_fieldSourceValue);
    outSourceBox.addSeparator();
    outSourceBox.addItem ("Control Object Parameter", C_fieldSourceUIKey);
    outSourceBox.addItem ("Device Parameter", C_fieldSourceDeviceKey);
    outSourceBox.addSeparator();
    outSourceBox.addItem ("Message Sequence Number", C_fieldSourceSequenceNumber);
    outSourceBox.addItem ("Message Check Sum", C_fieldSourceCheckSum);
    outSourceBox.addSeparator();
    outSourceBox.addItem ("Unknown", C_unknownSourceID);

    inSourceBox.addItem ("Validate Incoming Value", C_fieldSourceHardcode);
    inSourceBox.addSeparator();
    inSourceBox.addItem ("General Data", C_fieldSourceGeneralData);

    xfillTypeChoice (valueTypeBox, C_valueDataTypeName, C_valueDataTypeIndex);
    xfillTypeChoice (checksumTypeBox, C_checksumDataTypeName, C_checksumDataTypeIndex);
    xfillTypeChoice (hardcodeTypeBox, C_hardcodeDataTypeName, C_hardcodeDataTypeIndex);

    widthBox.addItem ("Variable", C_variableWidthID);
    widthBox.addSeparator();
    for (int width = 1; width <= 60; ++width)
        widthBox.addItem (String (width), width);

    for (int byte = 0; byte < 256; ++byte)
        termByteBox.addItem (String::formatted ("0x%02x", byte), byte + 1);

    xupdateUIParameterSelection();
    xupdateDeviceParameterSelection();
    xupdateLookupTableSelection();
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

XGUIBuilderMessageField::~XGUIBuilderMessageField()
{
    xcleanup();
}

void XGUIBuilderMessageField::xcleanup()
{
    field = nullptr;
    uiParameterIDs = nullptr;
    deviceParameterIDs = nullptr;
    editable = false;
}

bool XGUIBuilderMessageField::xhasSource() const noexcept
{
    return field != nullptr
        && (field->XisKey() || field->XisDeviceKey() || field->XisValue() || field->XisDynamicUDPPort()
            || field->XisProxyField() || field->XisSequenceNumber());
}

//==============================================================================
void XGUIBuilderMessageField::XsetUIFieldName (const String& name)
{
    fieldName = name;
    nameLabel.setText (name, dontSendNotification);
}

void XGUIBuilderMessageField::XupdateFieldMessageType (KorvelGenericMessageType newDirection)
{
    direction = newDirection;
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

void XGUIBuilderMessageField::XupdateFieldCheckSumStatus (bool messageHasChecksum)
{
    checkSumStatus = messageHasChecksum;
    if (! messageHasChecksum && field != nullptr)
    {
        field->XsetNeedCheckSum (false);
        checksumToggle.setToggleState (false, dontSendNotification);
    }
    xreLayoutScreenObject();
}

void XGUIBuilderMessageField::XupdateUIParameterList()      { xupdateUIParameterSelection(); }
void XGUIBuilderMessageField::XupdateDeviceParameterList()  { xupdateDeviceParameterSelection(); }
void XGUIBuilderMessageField::XupdateStringLookupTableList() { xupdateLookupTableSelection(); }

void XGUIBuilderMessageField::XrenumberUIParameterIDs (HashMap<int, int>& map)
{
    if (field != nullptr && field->XisKey() && map.contains (field->XgetParameterNumber()))
        field->XsetParameterNumber (map[field->XgetParameterNumber()]);
}

void XGUIBuilderMessageField::XrenumberDeviceParameterIDs (HashMap<int, int>& map)
{
    if (field != nullptr && field->XisDeviceKey() && map.contains (field->XgetParameterNumber()))
        field->XsetParameterNumber (map[field->XgetParameterNumber()]);
}

//==============================================================================
void XGUIBuilderMessageField::xrebuildParameterChoice (ComboBox& box, Array<int>* ids,
                                                       Array<XGenericParameterIDDescription*>* parameters, bool isSource)
{
    if (field == nullptr || ids == nullptr)
        return;

    box.clear (sendNotificationAsync);
    if (parameters != nullptr)
        for (int i = 0; i < ids->size() && i < parameters->size(); ++i)
            if (auto* parameter = parameters->getUnchecked (i))
                box.addItem (parameter->XgetName(), ids->getUnchecked (i) + 1);
    box.addItem ("Unknown", C_noneID);

    xshowParameterSelection (box, ids, isSource);
}

void XGUIBuilderMessageField::xshowParameterSelection (ComboBox& box, const Array<int>* ids, bool isSource)
{
    const bool known = isSource && ids != nullptr && ids->contains (field->XgetParameterNumber());
    box.setSelectedId (known ? field->XgetParameterNumber() + 1 : C_noneID, dontSendNotification);
    box.setColour (ComboBox::backgroundColourId, known ? XGUIConstant::C_dialogEditorBackgroundColour : Colours::pink);
}

void XGUIBuilderMessageField::xupdateUIParameterSelection()
{
    xrebuildParameterChoice (uiParameterBox, uiParameterIDs, uiParameters, field != nullptr && field->XisKey());
}

void XGUIBuilderMessageField::xupdateDeviceParameterSelection()
{
    xrebuildParameterChoice (deviceParameterBox, deviceParameterIDs, deviceParameters, field != nullptr && field->XisDeviceKey());
}

void XGUIBuilderMessageField::xupdateLookupTableSelection()
{
    if (field == nullptr || stringLookupTableIDs == nullptr)
        return;

    lookupTableBox.clear (sendNotificationAsync);
    lookupTableBox.addItem ("None", C_noneID);
    for (int id : *stringLookupTableIDs)
        lookupTableBox.addItem (String (id), id + 1);

    const int table = field->XgetStringLookupTableID();
    lookupTableBox.setSelectedId (table >= 0 && stringLookupTableIDs->contains (table) ? table + 1 : C_noneID,
                                  dontSendNotification);
}

//==============================================================================
void XGUIBuilderMessageField::xreloadUIWithProtocolData()
{
    if (field == nullptr)
        return;

    const int type = field->XgetDataType();
    if (direction == KorvelGenericMessageOutgoing)
    {
        outSourceBox.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        ComboBox* typeChoice = &valueTypeBox;
        int source = C_unknownSourceID;
        if (field->XisKey())                    source = C_fieldSourceUIKey;
        else if (field->XisDeviceKey())         source = C_fieldSourceDeviceKey;
        else if (field->XisValue())             source = C_fieldSourceValue;
        else if (field->XisDynamicUDPPort())    source = C_fieldSourceDynamicUDPPort;
        else if (field->XisProxyField())        source = C_fieldSourceProxy;
        else if (field->XisSequenceNumber())    source = C_fieldSourceSequenceNumber;
        else if (field->XisHardCoded())
        {
            source = C_fieldSourceHardcode;
            hardcodeValueEditor.setText (field->XgetValueString(), false);
            typeChoice = &hardcodeTypeBox;
        }
        else if (type == KorvelGenericFieldCheckSum)
        {
            source = C_fieldSourceCheckSum;
            typeChoice = &checksumTypeBox;
        }
        else
        {
            typeChoice = nullptr;
            outSourceBox.setColour (ComboBox::backgroundColourId, Colours::pink);
        }

        outSourceBox.setSelectedId (source, dontSendNotification);
        if (typeChoice != nullptr)
            typeChoice->setSelectedId (type + 1, dontSendNotification);
    }
    else if (field->XneedValidate())
    {
        inSourceBox.setSelectedId (C_fieldSourceHardcode, dontSendNotification);
        hardcodeValueEditor.setText (field->XgetValueString(), false);
        hardcodeTypeBox.setSelectedId (type + 1, dontSendNotification);
    }
    else
    {
        inSourceBox.setSelectedId (C_fieldSourceGeneralData, dontSendNotification);
        valueTypeBox.setSelectedId (type + 1, dontSendNotification);
    }

    const bool fixed = field->XisFixedWidth() && field->XgetFieldWidth() >= 1;
    widthBox.setSelectedId (fixed ? field->XgetFieldWidth() : C_variableWidthID, dontSendNotification);

    xshowParameterSelection (uiParameterBox, uiParameterIDs, field->XisKey());
    xshowParameterSelection (deviceParameterBox, deviceParameterIDs, field->XisDeviceKey());

    if (xisFieldTextKind (type) && ! field->XisFixedWidth())
    {
        termByteBox.setSelectedId (field->XgetTermByte() + 1, dontSendNotification);
        readTermToggle.setToggleState (field->XisReadTerm(), dontSendNotification);
        writeTermToggle.setToggleState (field->XisWriteTerm(), dontSendNotification);
    }

    byteOrderToggle.setToggleState (field->XisLittleEndian(), dontSendNotification);
    checksumToggle.setToggleState (field->XisCheckSumRequired(), dontSendNotification);
    formatEditor.setText (field->XgetStringFormat(), false);
    const int table = field->XgetStringLookupTableID();
    const bool tableKnown = table >= 0 && stringLookupTableIDs != nullptr && stringLookupTableIDs->contains (table);
    lookupTableBox.setSelectedId (tableKnown ? table + 1 : C_noneID, dontSendNotification);
}

void XGUIBuilderMessageField::xupdateUIEnableState()
{
    if (field == nullptr)
        return;

    const bool e = editable;
    const bool outgoing = direction == KorvelGenericMessageOutgoing;
    const int type = field->XgetDataType();
    const bool source = xhasSource();
    const bool hardCoded = field->XisHardCoded();
    const bool validates = field->XneedValidate();

    outSourceBox.setEnabled (e);
    outSourceBox.setColour (ComboBox::backgroundColourId,
                            ! e ? XGUIConstant::C_fieldDisabledColour
                                : (source || hardCoded || type == KorvelGenericFieldCheckSum) ? XGUIConstant::C_fieldEnabledColour
                                                                                                : Colours::pink);
    inSourceBox.setEnabled (e);
    inSourceBox.setColour (ComboBox::backgroundColourId, xfieldStateColour (e));

    valueTypeBox.setEnabled (false);
    hardcodeTypeBox.setEnabled (false);
    checksumTypeBox.setEnabled (false);
    if ((outgoing && source) || (! outgoing && ! validates))
        valueTypeBox.setEnabled (e);
    else if (hardCoded)
        hardcodeTypeBox.setEnabled (e);
    else if (type == KorvelGenericFieldCheckSum)
        checksumTypeBox.setEnabled (e);

    const bool widthEnabled = e && (type == KorvelGenericFieldBinary || xisFieldTextKind (type)) && (outgoing || ! validates);
    widthBox.setEnabled (widthEnabled);
    widthBox.setColour (ComboBox::backgroundColourId, xfieldStateColour (widthEnabled));

    const bool valueEnabled = e && hardCoded && (! outgoing || ! source);
    hardcodeValueEditor.setEnabled (valueEnabled);
    hardcodeValueEditor.setColour (TextEditor::backgroundColourId, xfieldStateColour (valueEnabled));

    // A choice that names nothing valid keeps its pink while it can be changed.
    auto colourChoice = [e] (ComboBox& box, bool invalid)
    {
        box.setEnabled (e);
        box.setColour (ComboBox::backgroundColourId, e && invalid ? Colours::pink : xfieldStateColour (e));
    };
    const int parameter = field->XgetParameterNumber();
    colourChoice (termByteBox, false);
    colourChoice (uiParameterBox, ! (field->XisKey() && uiParameterIDs != nullptr && uiParameterIDs->contains (parameter)));
    colourChoice (deviceParameterBox,
                  ! (field->XisDeviceKey() && deviceParameterIDs != nullptr && deviceParameterIDs->contains (parameter)));
    colourChoice (lookupTableBox, false);
    formatEditor.setEnabled (e);
    formatEditor.setColour (TextEditor::backgroundColourId, xfieldStateColour (e));

    for (auto* toggle : { &readTermToggle, &writeTermToggle, &byteOrderToggle, &checksumToggle })
        toggle->setEnabled (e);
}

void XGUIBuilderMessageField::xreLayoutScreenObject()
{
    if (field == nullptr)
        return;

    for (auto* child : getChildren())
        child->setVisible (false);

    const bool outgoing = direction == KorvelGenericMessageOutgoing;
    const bool incoming = direction == KorvelGenericMessageIncoming;
    const int type = field->XgetDataType();
    const bool source = xhasSource();
    const bool hardCoded = field->XisHardCoded();
    const bool validates = field->XneedValidate();
    constexpr int h = 20;
    int x = 0;

    auto place = [&] (Component& component, int offset, int width)
    {
        component.setBounds (x + offset, 0, width, h);
        component.setVisible (true);
    };

    place (nameLabel, 0, 80);
    x += 100;

    if (outgoing || incoming)
    {
        ComboBox* typeChoice = nullptr;
        if (outgoing)
            typeChoice = source ? &valueTypeBox
                       : hardCoded ? &hardcodeTypeBox
                       : type == KorvelGenericFieldCheckSum ? &checksumTypeBox : nullptr;
        else
            typeChoice = validates ? &hardcodeTypeBox : &valueTypeBox;
        if (typeChoice != nullptr)
            place (*typeChoice, 0, 120);
        x += 140;

        place (outgoing ? outSourceBox : inSourceBox, 0, 150);
        x += 170;
    }

    place (widthBox, 0, 70);
    x += 90;

    if ((outgoing && hardCoded && ! source) || (incoming && validates))
    {
        place (hardcodeCaption, 0, 100);
        place (hardcodeValueEditor, 100, 200);
        x += 320;
    }

    for (auto pair : { std::make_pair (field->XisKey(), &uiParameterBox), std::make_pair (field->XisDeviceKey(), &deviceParameterBox) })
    {
        if (outgoing && pair.first)
        {
            place (parameterCaption, 0, 100);
            place (*pair.second, 100, 120);
            x += 240;
        }
    }

    const bool terminator = xisFieldTextKind (type) && ! field->XisFixedWidth();
    if (terminator)
    {
        place (termByteCaption, 0, 120);
        place (termByteBox, 120, 70);
        x += 210;

        if (incoming)
        {
            place (readTermCaption, 0, 120);
            place (readTermToggle, 120, 20);
            x += 160;
        }
        if (outgoing)
        {
            place (writeTermCaption, 0, 120);
            place (writeTermToggle, 120, 20);
            x += 160;
        }
    }

    if (field->XisValue())
    {
        place (byteOrderCaption, 0, 140);
        place (byteOrderToggle, 140, 20);
        x += 180;

        if (xisFieldTextKind (type))
        {
            place (lookupTableCaption, 0, 100);
            place (lookupTableBox, 100, 100);
            x += 220;

            if (outgoing && field->XgetStringLookupTableID() == -1)
            {
                place (formatCaption, 0, 80);
                place (formatEditor, 80, 100);
                x += 200;
            }
        }
    }

    if (outgoing && checkSumStatus && type != KorvelGenericFieldCheckSum)
    {
        place (checksumCaption, 0, 120);
        place (checksumToggle, 120, 20);
        x += 160;
    }

    if (getWidth() != x || getHeight() != C_rowHeight)
    {
        setSize (x, C_rowHeight);
        xinvokeObjectResizedCallback();
    }
}

void XGUIBuilderMessageField::xrefresh()
{
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

//==============================================================================
void XGUIBuilderMessageField::xparameterChosen (ComboBox& box, Array<int>* ids)
{
    const int chosen = box.getSelectedId() - 1;
    if (ids == nullptr || ! ids->contains (chosen))
    {
        box.setColour (ComboBox::backgroundColourId, Colours::pink);
        box.setSelectedId (C_noneID, dontSendNotification);
        return;
    }

    if (XGenericFieldDescription::XisStorableParameterNumber (chosen))
    {
        field->XsetParameterNumber (chosen);
        return;
    }

    // PARAM_NUM holds 8 signed bits: a larger ID would be stored as another parameter, or none.
    XMessageBox::XshowWarningMessage ("The parameter \"" + box.getText() + "\" cannot be carried by a message field: a field "
                                      "holds the first " + String (XGenericFieldDescription::C_maximumParameterNumber + 1)
                                      + " parameter IDs only.");
    if (field != nullptr)
        xshowParameterSelection (box, ids, &box == &uiParameterBox ? field->XisKey() : field->XisDeviceKey());
}

void XGUIBuilderMessageField::comboBoxChanged (ComboBox* box)
{
    if (field == nullptr || box == nullptr)
        return;

    const int id = box->getSelectedId();
    if (box == &outSourceBox)
    {
        const bool wasCheckSum = field->XgetDataType() == KorvelGenericFieldCheckSum;
        switch (id)
        {
            case C_fieldSourceUIKey:             field->XsetFieldSourceAsUIKey(); break;
            case C_fieldSourceDeviceKey:         field->XsetFieldSourceAsDeviceKey(); break;
            case C_fieldSourceValue:             field->XsetFieldSourceAsDSPValue(); break;
            case C_fieldSourceHardcode:          field->XsetFieldSourceAsHardcodeValue(); break;
            case C_fieldSourceProxy:             field->XsetFieldSourceAsProxy(); break;
            case C_fieldSourceDynamicUDPPort:    field->XsetFieldSourceAsDynamicUDPPort(); break;
            case C_fieldSourceSequenceNumber:    field->XsetFieldSourceAsSequenceNumber(); break;
            case C_fieldSourceCheckSum:          field->XsetFieldSourceAsCheckSum(); break;
            default: break;
        }
        if (wasCheckSum || id == C_fieldSourceCheckSum)
            xinvokeMessageCheckSumChangedCallback();
        xrefresh();
    }
    else if (box == &inSourceBox)
    {
        if (id == C_fieldSourceHardcode)
            field->XsetFieldSourceAsIncomingValidate();
        else if (id == C_fieldSourceGeneralData)
            field->XsetFieldSourceAsIncomingUnspecified();
        xrefresh();
    }
    else if (box == &valueTypeBox || box == &checksumTypeBox || box == &hardcodeTypeBox)
    {
        if (id > 0)
            field->XsetFieldDataType ((KorvelGenericFieldDataType) (id - 1));
        xrefresh();
    }
    else if (box == &widthBox)
    {
        if (id == C_variableWidthID)
            field->XsetFieldLength (false, -1);
        else if (id > 0)
            field->XsetFieldLength (true, id);
        xrefresh();
    }
    else if (box == &termByteBox)
    {
        if (id > 0)
            field->XsetFieldTermByte ((unsigned char) (id - 1),
                                      direction == KorvelGenericMessageIncoming && readTermToggle.getToggleState(),
                                      direction == KorvelGenericMessageOutgoing && writeTermToggle.getToggleState());
    }
    else if (box == &uiParameterBox)
    {
        xparameterChosen (uiParameterBox, uiParameterIDs);
    }
    else if (box == &deviceParameterBox)
    {
        xparameterChosen (deviceParameterBox, deviceParameterIDs);
    }
    else if (box == &lookupTableBox)
    {
        if (id > 0)
            field->XsetStringLookUpTableID (id == C_noneID ? -1 : id - 1);
        else
            field->XsetStringLookUpTableID (-1);
    }
}

void XGUIBuilderMessageField::buttonClicked (Button* button)
{
    if (field == nullptr)
        return;

    if (button == &readTermToggle)
        field->XsetFieldTermByte (field->XgetTermByte(), readTermToggle.getToggleState(), false);
    else if (button == &writeTermToggle)
        field->XsetFieldTermByte (field->XgetTermByte(), false, writeTermToggle.getToggleState());
    else if (button == &byteOrderToggle)
        field->XsetLittleEndianOrder (byteOrderToggle.getToggleState());
    else if (button == &checksumToggle)
        field->XsetNeedCheckSum (checksumToggle.getToggleState());
}

void XGUIBuilderMessageField::xacceptTextEditorChange (TextEditor& editor)
{
    // An editor that a change of source or type has just hidden loses its focus: what it still
    // holds is not the user's word (a constant stored now would make the field hard-coded again).
    if (field == nullptr || ! editor.isVisible())
        return;

    const String text = editor.getText();
    if (&editor == &hardcodeValueEditor)
    {
        if (text == field->XgetValueString())
            return;

        String message;
        if (! field->XvalidateDataValue (text, message))
        {
            XMessageBox::XshowWarningMessage (message);
            return;
        }
        field->XsetupDataValue (text);
        field->XsetDataSizeToFieldWidth();
        xrefresh();
    }
    else if (&editor == &formatEditor)
    {
        if (text != field->XgetStringFormat())
            field->XsetStringFormat (text);
    }
}

void XGUIBuilderMessageField::xrollbackTextEditorChagne (TextEditor&)
{
    xreloadUIWithProtocolData();
}

void XGUIBuilderMessageField::textEditorTextChanged (TextEditor&) {}
void XGUIBuilderMessageField::textEditorReturnKeyPressed (TextEditor& editor)   { xacceptTextEditorChange (editor); }
void XGUIBuilderMessageField::textEditorFocusLost (TextEditor& editor)          { xacceptTextEditorChange (editor); }
void XGUIBuilderMessageField::textEditorEscapeKeyPressed (TextEditor& editor)   { xrollbackTextEditorChagne (editor); }
