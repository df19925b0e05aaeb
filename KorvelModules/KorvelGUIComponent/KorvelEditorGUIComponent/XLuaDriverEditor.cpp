/*
 * Shows a Lua driver's document as a form and writes the user's edits back to it. The document is
 * the one source: an accepted field, an added or deleted parameter and a cancelled edit end in
 * XupdateUIWithContainer, which refills the form and adds or trims parameter rows. Typed text is
 * taken at Return or focus loss, with a question when a name or description is already in use. The
 * number of shown parameters drives the container's least height and the notice for an empty list,
 * so the refill has to come before both.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XMessageBox.h"

namespace XLuaDriverEditorLayout
{
    constexpr int C_height = 20;
    constexpr int C_titleLabel = 909;
    constexpr int C_parameterTitleLabel = 913;
    constexpr int C_addLabel = 916;
    constexpr int C_deleteLabel = 89;
    constexpr int C_noParameterLabel = 924;
    // The host panel's margins around the form.
    constexpr int C_hostMarginWidth = 20;
    constexpr int C_hostMarginHeight = 60;

    // The captions in the order of their rows, and the rows' y.
    constexpr int C_captionLabels[XLuaDriverEditor::C_captionCount] = { 910, 188, 405, 24, 912, 911, 401, 935, 936, 122, 123, 900, 926 };
    // Rows are 20 high and 25 apart. The step of 50 from 240 to 290 leaves room between the two
    // frames that paint draws at fixed positions, which have to follow a change here.
    constexpr int C_captionY[XLuaDriverEditor::C_captionCount] = { 40, 65, 90, 115, 140, 165, 190, 215, 240, 290, 315, 340, 365 };
    // The row of each text field (by XField).
    constexpr int C_fieldRow[XLuaDriverEditor::C_fieldCount] = { 1, 2, 3, 5, 4, 6 };
    constexpr int C_columnLabels[3] = { 114, 914, 915 };

    // The data types a parameter may have; the item ID is the type plus one.
    struct XTypeItem
    {
        const char* text;
        KorvelGenericParamType type;
    };
    // JUCE keeps item ID 0 for no choice, hence the shift by one: Numeric, type 10, has ID 11, and
    // comboBoxChanged takes the one off again.
    const XTypeItem C_typeItems[] = {
        { "Binary (Hex - 'ff ff')", KorvelGenericParamTypeBinary },
        { "Numeric", (KorvelGenericParamType) 10 },
        { "Boolean (0/1)", (KorvelGenericParamType) 11 },
        { "String", (KorvelGenericParamType) 12 },
    };

    const char* const C_duplicateNameQuestion = "Detected duplicated Lua Device name.\n\nDo you want to use the following suggested name instead.\n\n    - ";
    const char* const C_duplicateDescriptionQuestion = "Detected duplicated Lua Device description.\n\nDo you want to use the following suggested description instead.\n\n    - ";

    void xsetupLabel (Label& label, const String& text, Justification justification, float fontSize)
    {
        XConsoleDialogLayout::XsetupLabel (label, text, justification, fontSize);
    }

    // A control's position in its row list is also its parameter's index in the document; -1 tells
    // the caller that the control belongs to no row.
    template <typename Control>
    int xindexOf (const OwnedArray<Control>& list, const void* control)
    {
        for (int i = 0; i < list.size(); ++i)
            if (list[i] == control)
                return i;
        return -1;
    }
}
namespace XFormLayout = XLuaDriverEditorLayout;

XLuaDriverEditor::XLuaDriverEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    XFormLayout::xsetupLabel (title, XLabelText::XgetLabel (XFormLayout::C_titleLabel), Justification::centred, XLookAndFeel::C_fontSizeTitle);
    addAndMakeVisible (title);
    for (int i = 0; i < C_captionCount; ++i)
    {
        XFormLayout::xsetupLabel (captions[i], XLabelText::XgetLabel (XFormLayout::C_captionLabels[i]), Justification::centredRight, XLookAndFeel::C_fontSizeLarge);
        addAndMakeVisible (captions[i]);
    }
    for (int i = 0; i < 3; ++i)
    {
        XFormLayout::xsetupLabel (columnHeaders[i], XLabelText::XgetLabel (XFormLayout::C_columnLabels[i]), Justification::centredLeft, XLookAndFeel::C_fontSizeLarge);
        addAndMakeVisible (columnHeaders[i]);
    }
    for (auto* value : { &driverIDValue, &createDateValue, &modifiedDateValue })
    {
        XFormLayout::xsetupLabel (*value, {}, Justification::centredLeft, XLookAndFeel::C_fontSizeLarge);
        addAndMakeVisible (*value);
    }
    for (auto& field : fields)
    {
        field.setMultiLine (false);
        field.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        // Dark text on the fields' white: the look-and-feel's light text would not show.
        field.setColour (TextEditor::textColourId, Colours::black);
        field.addListener (this);
        addAndMakeVisible (field);
    }
    for (auto& chooser : countChoosers)
    {
        // The item ID is the count plus one, so a count of 0 gets ID 1 and can be selected.
        for (int count = 0; count <= C_maxCount; ++count)
            chooser.addItem (String (count), count + 1);
        chooser.setSelectedId (1, dontSendNotification);
        chooser.addListener (this);
        addAndMakeVisible (chooser);
    }
    XFormLayout::xsetupLabel (parameterTitle, XLabelText::XgetLabel (XFormLayout::C_parameterTitleLabel), Justification::centred, XLookAndFeel::C_fontSizeTitle);
    addAndMakeVisible (parameterTitle);
    addButton.setButtonText (XLabelText::XgetLabel (XFormLayout::C_addLabel));
    addButton.addListener (this);
    addAndMakeVisible (addButton);

    xupdateEditableState();
    XsetBackgroundColour (XGUIConstant::C_editorColour);
    XsetShowGrid (false);
    accepting = false;
    XupdateUIWithContainer();
}

XLuaDriverEditor::~XLuaDriverEditor()
{
    // A field that still has the focus reports its loss while it goes: not to this form.
    for (auto& field : fields)
        field.removeListener (this);
    for (auto& chooser : countChoosers)
        chooser.removeListener (this);
    xclearDeviceParamEditors();
}

// Null without a container or with one of another kind, so the result has to be checked at each
// use.
XLuaDriverContainer* XLuaDriverEditor::xdocument() const
{
    return dynamic_cast<XLuaDriverContainer*> (XgetDataModelContainerObject());
}

// The fields' listeners go first: a deleted field that has the focus could report its loss and
// start an acceptance while the rows are half cleared.
void XLuaDriverEditor::xclearDeviceParamEditors()
{
    for (auto* list : { &rowNames, &rowDefaults })
        for (auto* field : *list)
            field->removeListener (this);
    rowNumbers.clear();
    rowNames.clear();
    rowDefaults.clear();
    rowTypes.clear();
    rowDeletes.clear();
}

// Removes from the end, which deletes the controls too. When the first of three parameters is
// deleted, rows one and two are refilled with what the document now holds and the third row goes.
// A negative count empties the list.
template <typename Control>
void XLuaDriverEditor::xtrimRows (OwnedArray<Control>& list, int count)
{
    while (list.size() > jmax (0, count))
        list.removeLast();
}

//==============================================================================
void XLuaDriverEditor::XupdateUIWithContainer()
{
    auto* document = xdocument();
    if (document == nullptr)
        return;

    // Kept to tell whether rows came or went: new rows have no bounds until resized places them.
    const int before = shownParameterCount;
    // Values are set without change messages, here and below, so that showing them is not taken
    // for an edit.
    driverIDValue.setText (String (document->XgetDriverID()), dontSendNotification);
    fields[C_nameField].setText (document->XgetDriverName(), false);
    fields[C_descriptionField].setText (document->XgetDriverDescription(), false);
    fields[C_manufacturerField].setText (document->XgetDriverManufacturer(), false);
    fields[C_versionField].setText (document->XgetDriverVersion(), false);
    fields[C_deviceTypeField].setText (document->XgetDriverCat2(), false);
    fields[C_authorField].setText (document->XgetDriverAuthor(), false);
    createDateValue.setText (document->XgetDriverCreateDate(), dontSendNotification);
    modifiedDateValue.setText (document->XgetDriverModifiedDate(), dontSendNotification);

    shownParameterCount = document->XgetNumberOfDeviceParameters();
    const int counts[C_countCount] = { document->XgetNumInput(), document->XgetNumOutput(),
                                       document->XgetNumNetInput(), document->XgetNumNetOutput() };
    for (int i = 0; i < C_countCount; ++i)
        countChoosers[i].setSelectedId (counts[i] + 1, dontSendNotification);

    for (int i = 0; i < shownParameterCount; ++i)
    {
        auto* description = document->XgetDeviceIDParameterDescription (i);
        if (description == nullptr)
            continue;

        // Existing rows are refilled, not rebuilt: this also runs from the callbacks of these
        // fields, and a rebuild would delete the field whose callback is still running.
        if (i >= rowNumbers.size())
        {
            auto* number = rowNumbers.add (new Label());
            number->setJustificationType (Justification::centredRight);
            addAndMakeVisible (number);
        }
        rowNumbers[i]->setText (String (i + 1), dontSendNotification);

        for (auto* list : { &rowNames, &rowDefaults })
            if (i >= list->size())
            {
                auto* field = list->add (new TextEditor());
                field->setMultiLine (false);
                field->setColour (TextEditor::textColourId, Colours::black);
                field->addListener (this);
                addAndMakeVisible (field);
            }
        rowNames[i]->setText (description->XgetName(), false);
        rowDefaults[i]->setText (description->XgetDefaultValue(), false);

        if (i >= rowTypes.size())
        {
            auto* chooser = rowTypes.add (new ComboBox());
            for (const auto& item : XFormLayout::C_typeItems)
                chooser->addItem (item.text, (int) item.type + 1);
            chooser->addListener (this);
            addAndMakeVisible (chooser);
        }
        // A type that is not among the four items leaves the chooser empty.
        rowTypes[i]->setSelectedId ((int) description->XgetDataType() + 1, dontSendNotification);

        if (i >= rowDeletes.size())
        {
            auto* button = rowDeletes.add (new TextButton (XLabelText::XgetLabel (XFormLayout::C_deleteLabel)));
            button->setColour (TextButton::buttonColourId, Colours::pink);
            button->addListener (this);
            addAndMakeVisible (button);
        }
    }

    xtrimRows (rowNumbers, shownParameterCount);
    xtrimRows (rowNames, shownParameterCount);
    xtrimRows (rowDefaults, shownParameterCount);
    xtrimRows (rowTypes, shownParameterCount);
    xtrimRows (rowDeletes, shownParameterCount);

    // New rows take the form's editable state as the ones before them.
    xupdateEditableState();
    if (shownParameterCount != before)
        resized();
}

//==============================================================================
void XLuaDriverEditor::textEditorTextChanged (TextEditor&) {}

// Return does not move the focus, so the later focus loss accepts the same field again. For a name
// or description the text then equals the stored one, and no second question is asked.
void XLuaDriverEditor::textEditorReturnKeyPressed (TextEditor& editor)
{
    xacceptTextEditorChange (editor);
}

void XLuaDriverEditor::textEditorFocusLost (TextEditor& editor)
{
    xacceptTextEditorChange (editor);
}

// Escape drops the edit by refilling the whole form from the document, which still holds the last
// accepted text.
void XLuaDriverEditor::textEditorEscapeKeyPressed (TextEditor& editor)
{
    xrollbackTextEditorChange (editor);
}

void XLuaDriverEditor::xrollbackTextEditorChange (TextEditor&)
{
    XupdateUIWithContainer();
}

// Gives true when the text may be stored: as typed if it is free, or replaced by the library's
// suggestion after a Yes. A No gives false; the caller then stores nothing, and its refill puts
// the old text back in the field. The flag picks the name or the description side of the library.
bool XLuaDriverEditor::xchooseUniqueText (String& text, bool name)
{
    auto* library = XDefinitionLibraryManager::XgetInstance();
    if (! (name ? library->XisLuaDriverNameUsed (text) : library->XisLuaDriverDescriptionUsed (text)))
        return true;

    const String suggestion = name ? library->XgenerateLuaDriverName (text) : library->XgenerateLuaDriverDescription (text);
    if (! XMessageBox::XshowYesNoMessage (String (name ? XFormLayout::C_duplicateNameQuestion : XFormLayout::C_duplicateDescriptionQuestion) + suggestion))
        return false;
    text = suggestion;
    return true;
}

void XLuaDriverEditor::xacceptTextEditorChange (TextEditor& editor)
{
    // One acceptance at a time: the question of one may lose a field's focus.
    auto* document = xdocument();
    if (accepting || document == nullptr)
        return;
    accepting = true;
    // The question runs a loop of its own, in which the form may be deleted: then nothing of it
    // is touched again.
    Component::SafePointer<Component> alive (this);

    String text = editor.getText();
    const bool name = &editor == &fields[C_nameField];
    if (name || &editor == &fields[C_descriptionField])
    {
        const String& stored = name ? document->XgetDriverName() : document->XgetDriverDescription();
        if (text != stored)
        {
            const bool take = xchooseUniqueText (text, name);
            // The accepting flag is not reset on this path, because it was a member of the form
            // that is gone.
            if (alive == nullptr)
                return;
            if (take && name)
                document->XsetDriverName (text);
            else if (take)
                document->XsetDriverDescription (text);
        }
    }
    else if (&editor == &fields[C_manufacturerField])
    {
        // One field feeds two entries: the manufacturer goes to XsetDriverCat1 as well, while the
        // device type field is stored through XsetDriverCat2. Without the second call the two
        // entries would drift apart.
        document->XsetDriverManufacturer (text);
        document->XsetDriverCat1 (text);
    }
    else if (&editor == &fields[C_versionField])
        document->XsetDriverVersion (text);
    else if (&editor == &fields[C_deviceTypeField])
        document->XsetDriverCat2 (text);
    else if (&editor == &fields[C_authorField])
        document->XsetDriverAuthor (text);
    else
    {
        // The sender is none of the fixed fields, so it is looked up among the parameter rows.
        // JUCE's OwnedArray gives null past its end, which cannot equal the editor's address.
        for (int i = 0; i < shownParameterCount; ++i)
        {
            auto* description = document->XgetDeviceIDParameterDescription (i);
            const bool isName = rowNames[i] == &editor;
            if (description == nullptr || ! (isName || rowDefaults[i] == &editor))
                continue;
            const String& stored = isName ? description->XgetName() : description->XgetDefaultValue();
            if (text != stored)
            {
                if (isName)
                    description->XsetName (text);
                else
                    description->XsetDefaultValue (text);
                // The change went to the description and not through a setter of the document, so
                // the document is marked as modified here.
                document->XsetModifiedState (true);
            }
            break;
        }
    }

    // Runs while the accepting flag is still set, so a focus loss during the refill does not start
    // another acceptance.
    XupdateUIWithContainer();
    accepting = false;
}

//==============================================================================
void XLuaDriverEditor::comboBoxChanged (ComboBox* box)
{
    auto* document = xdocument();
    if (document == nullptr || box == nullptr)
        return;

    // ID 1 stands for 0 and ID 5 for 4. With nothing selected the ID is 0, and the limit keeps the
    // count at 0 where the cast of -1 would give 65535.
    const auto count = (uint16) jmax (0, box->getSelectedId() - 1);
    if (box == &countChoosers[C_inputCount])
        document->XsetNumInput (count);
    else if (box == &countChoosers[C_outputCount])
        document->XsetNumOutput (count);
    else if (box == &countChoosers[C_netInputCount])
        document->XsetNumNetInput (count);
    else if (box == &countChoosers[C_netOutputCount])
        document->XsetNumNetOutput (count);
    else if (const int row = XFormLayout::xindexOf (rowTypes, box); row >= 0)
    {
        auto* description = document->XgetDeviceIDParameterDescription (row);
        // ID 0 would turn into type -1, and choosing the type already stored must not mark the
        // document as modified.
        if (description != nullptr && box->getSelectedId() > 0 && box->getSelectedId() != (int) description->XgetDataType() + 1)
        {
            description->XsetDataType ((KorvelGenericParamType) (box->getSelectedId() - 1));
            document->XsetModifiedState (true);
        }
    }
}

void XLuaDriverEditor::buttonClicked (Button* button)
{
    auto* document = xdocument();
    // Looked up before the document changes, because the row number is the index of the parameter
    // to delete. A button that is neither Add nor a row's goes to the base, as does a press
    // without a document.
    const int row = XFormLayout::xindexOf (rowDeletes, button);
    if (document == nullptr || (button != &addButton && row < 0))
    {
        XBaseEditor::buttonClicked (button);
        return;
    }

    if (button == &addButton)
    {
        int index = -1;
        document->XnewDeviceIDParameterDescription (index);
    }
    else
        document->XdeleteDeviceIDParameterDescription (row);
    document->XsetModifiedState (true);

    // The row's own button may go with the rows trimmed below: it is not touched again.
    XupdateUIWithContainer();
    // Follows the refill, which sets the parameter count that the least height is worked out from.
    // The repaint then shows or removes the notice for an empty list.
    xcheckContainerMinSize();
    repaint();
}

//==============================================================================
void XLuaDriverEditor::XsetGUIContainerMode (KorvelGUIOperatingMode mode)
{
    XBaseEditor::XsetGUIContainerMode (mode);
    editable = mode == KorvelGUIEditingMode;
    xupdateEditableState();
}

void XLuaDriverEditor::xsetFieldEditable (TextEditor& field)
{
    field.setEnabled (editable);
    field.setColour (TextEditor::backgroundColourId, editable ? Colours::white : XGUIConstant::C_fieldDisabledColour);
}

// Runs after a mode change and at the end of each refill: new rows are created enabled and would
// otherwise take input in a locked form.
void XLuaDriverEditor::xupdateEditableState()
{
    for (auto& field : fields)
        xsetFieldEditable (field);
    for (auto& chooser : countChoosers)
        chooser.setEnabled (editable);
    addButton.setEnabled (editable);
    for (int i = 0; i < shownParameterCount; ++i)
    {
        if (auto* name = rowNames[i])
            xsetFieldEditable (*name);
        if (auto* value = rowDefaults[i])
            xsetFieldEditable (*value);
        if (auto* chooser = rowTypes[i])
            chooser->setEnabled (editable);
        if (auto* button = rowDeletes[i])
            button->setEnabled (editable);
    }
}

void XLuaDriverEditor::XsetEditorWidthHeight (unsigned int width, unsigned int height)
{
    if (xdocument() == nullptr)
        return;
    // The cast comes before the subtraction: a panel 10 wide gives -10, which the least width then
    // lifts, where unsigned arithmetic would wrap to a huge number. A panel of 800 by 700 leaves
    // 780 by 640.
    editorWidth = (int) width - XFormLayout::C_hostMarginWidth;
    editorHeight = (int) height - XFormLayout::C_hostMarginHeight;
    xcheckContainerMinSize();
}

void XLuaDriverEditor::xcheckContainerMinSize()
{
    auto* document = xdocument();
    if (document == nullptr)
        return;
    // The largest demand wins, so the rows can make the container higher than the panel, and it
    // shrinks again when they are deleted.
    containerWidth = jmax (editorWidth, C_minimumWidth);
    // Every parameter row lies inside the container, the last one with a gap below it.
    containerHeight = jmax (editorHeight, C_minimumHeight, XgetMinimumHeightFor (shownParameterCount));
    document->XsetContainerSize (containerWidth, containerHeight);
}

void XLuaDriverEditor::resized()
{
    const int width = getWidth();
    const int m = XgetMargin (width);
    title.setBounds (10, 10, containerWidth - 20, XFormLayout::C_height);

    // Controls by caption row. The six nulls, rows 1 to 6, are filled from C_fieldRow; that table
    // has to name each of these rows once, because the loop over the captions uses the entries
    // without a null check.
    Component* values[C_captionCount] = { &driverIDValue, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          &createDateValue, &modifiedDateValue,
                                          &countChoosers[0], &countChoosers[1], &countChoosers[2], &countChoosers[3] };
    for (int field = 0; field < C_fieldCount; ++field)
        values[XFormLayout::C_fieldRow[field]] = &fields[field];
    // Leaves 5 pixels inside the frame's right side: a width of 800 with a margin of 50 gives 490,
    // so a value starting at 255 ends at 745, the frame at 750. A very narrow component gets 0
    // instead of a negative width.
    const int valueWidth = jmax (0, width - 2 * m - 210);
    for (int i = 0; i < C_captionCount; ++i)
    {
        captions[i].setBounds (m, XFormLayout::C_captionY[i], 200, XFormLayout::C_height);
        values[i]->setBounds (m + 205, XFormLayout::C_captionY[i], valueWidth, XFormLayout::C_height);
    }

    parameterTitle.setBounds (10, 410, containerWidth - 20, XFormLayout::C_height);
    // Headers share their x with the row cells below: 50, 210 and 370 past the margin, each 150
    // wide with a gap of 10.
    columnHeaders[0].setBounds (m + 50, 435, 150, XFormLayout::C_height);
    columnHeaders[1].setBounds (m + 210, 435, 150, XFormLayout::C_height);
    columnHeaders[2].setBounds (m + 370, 435, 150, XFormLayout::C_height);
    addButton.setBounds (width - m - 90, 435, 70, XFormLayout::C_height);

    for (int i = 0; i < rowNumbers.size(); ++i)
    {
        const int y = C_firstRowY + C_rowStep * i;
        rowNumbers[i]->setBounds (m + 10, y, 30, XFormLayout::C_height);
        if (auto* name = rowNames[i])
            name->setBounds (m + 50, y, 150, XFormLayout::C_height);
        if (auto* value = rowDefaults[i])
            value->setBounds (m + 210, y, 150, XFormLayout::C_height);
        if (auto* chooser = rowTypes[i])
            chooser->setBounds (m + 370, y, 150, XFormLayout::C_height);
        if (auto* button = rowDeletes[i])
            button->setBounds (m + 530, y, 50, XFormLayout::C_height);
    }
}

void XLuaDriverEditor::paint (Graphics& g)
{
    // Set before the base paints, so that a grid turned on since construction does not show behind
    // the form.
    XsetShowGrid (false);
    XBaseEditor::paint (g);

    const int width = getWidth();
    const int m = XgetMargin (width);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The first frame spans 40 to 270 around the rows from 40 to 260, the second 285 to 395 around
    // those from 290 to 385.
    g.drawRoundedRectangle (Rectangle<int> (m, 40, width - 2 * m, 230).toFloat(), 5.0f, 2.0f);
    g.drawRoundedRectangle (Rectangle<int> (m, 285, width - 2 * m, 110).toFloat(), 5.0f, 2.0f);
    g.setColour (Colours::darkgrey);
    g.drawLine ((float) m, 430.0f, (float) (width - m), 430.0f, 2.0f);

    if (shownParameterCount == 0)
    {
        g.setColour (Colours::red);
        g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        // Stands where the first parameter row would be, which is free at a count of 0.
        g.drawText (XLabelText::XgetLabel (XFormLayout::C_noParameterLabel), Rectangle<int> (m, C_firstRowY, width - 2 * m, XFormLayout::C_height),
                    Justification::centred, true);
    }
}
