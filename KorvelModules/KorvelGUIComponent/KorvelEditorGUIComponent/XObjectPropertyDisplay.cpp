#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyButtonBoxes.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "KorvelUtility/XLogger.h"

XObjectPropertyDisplay::XObjectPropertyDisplay()
{
    xfillClassTables();

    for (int row = 0; row < C_propertyCount; ++row)
    {
        auto* label = labels.add (new Label());
        label->setFont (Font (XLookAndFeel::C_fontSizeMedium, Font::plain));
        label->setJustificationType (Justification::centredRight);
        label->setColour (Label::textColourId, XGUIConstant::C_propertyPanelTextColour);
        label->setText (C_PropertyName[row], dontSendNotification);
        label->setTooltip (C_PropertyTooltip[row]);
        addChildComponent (label);
    }

    xclearSelection();
    for (int row = 0; row < C_propertyCount; ++row)
    {
        rowTop[row] = -1;
        boxIndex[row] = -1;
        const int kind = C_PropertyType[row];
        const int group = C_PropertyGroup[row];
        auto* box = isPositiveAndBelow (kind, C_kindCount) && isPositiveAndBelow (group, C_groupCount) ? xmakeBox (kind) : nullptr;
        if (box == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property editor");
            rowHeight[row] = 0;
            continue;
        }

        rowHeight[row] = C_kindHeight[kind];
        boxIndex[row] = kindBoxes[kind].size();
        kindBoxes[kind].add (box);
        rowBox[row] = box;

        // The settings the catalogue gives each row.
        if (C_SystemDefinedLimits[row] && C_PropertyOptionList[row] >= 0)
            if (auto* combo = dynamic_cast<XBaseComboBox*> (box))
                combo->XsetOptions (XgetOptionTexts (C_PropertyOptionList[row]), XgetOptionIDs (C_PropertyOptionList[row]));
        if (C_SystemDefinedLimits[row] && kind == C_kindFile)
            static_cast<XFileSelectionBox*> (box)->XsetFileExtension (C_imageFileExtension);
        if (kind == C_kindActionList)
            static_cast<XBaseActionList*> (box)->XsetDisableActionWhenOnlyOneItem (true);
        if (kind == C_kindPercentageBar)
            static_cast<XBasePercentageBar*> (box)->XsetPercentageThreshold (C_percentageWarning, C_percentageAlarm);

        groupHeight[group] += rowHeight[row] + C_rowGap;
        groupBoxes[group].add (box);
        groupRows[group].add (row);
        box->XaddPropertyBoxListener (this);
        box->XsetPropertyID (row);
        if (auto* ui = box->XgetPropertyUI())
            addAndMakeVisible (ui);
        box->XsetVisible (false);
    }
}

XObjectPropertyDisplay::~XObjectPropertyDisplay()
{
    for (auto* box : boxes)
        box->XremovePropertyBoxListener (this);
}

XPropertyInputBox* XObjectPropertyDisplay::xmakeBox (int kind)
{
    XPropertyInputBox* box = nullptr;
    switch (kind)
    {
        case C_kindText:            box = new XStringInputTextBox(); break;
        case C_kindMultilineText:
        case C_kindLargeText:       box = new XMultilineInputTextBox(); break;
        case C_kindInteger:         box = new XInt32InputTextBox(); break;
        case C_kindInteger64:       box = new XInt64InputTextBox(); break;
        case C_kindColour:          box = new XColorComboBox(); break;
        case C_kindNumberChoice:    box = new XNumberComboBox(); break;
        case C_kindTextChoice:      box = new XStringComboBox(); break;
        case C_kindYesNoChoice:     box = new XBooleanComboBox(); break;
        case C_kindCheckBox:        box = new XBooleanCheckBox(); break;
        case C_kindDate:            box = new XDateSelectorBox(); break;
        case C_kindTime:            box = new XTimeSelectorBox(); break;
        case C_kindFile:            box = new XFileSelectionBox(); break;
        case C_kindActionButton:    box = new XBaseActionButton(); break;
        case C_kindActionList:      box = new XBaseActionList(); break;
        case C_kindPercentageBar:   box = new XBasePercentageBar(); break;
        default:                    return nullptr;
    }
    return boxes.add (box);
}

XPropertyInputBox* XObjectPropertyDisplay::XgetPropertyBox (int row) const noexcept
{
    return isPositiveAndBelow (row, C_propertyCount) ? rowBox[row] : nullptr;
}

Label* XObjectPropertyDisplay::XgetPropertyLabel (int row) noexcept
{
    return isPositiveAndBelow (row, C_propertyCount) ? labels[row] : nullptr;
}

//==============================================================================
void XObjectPropertyDisplay::xclearSelection()
{
    selectedComponents.clearQuick();
    selectedIOs.clearQuick();
    selectedLinks.clearQuick();
    editor = nullptr;
    container = nullptr;
}

void XObjectPropertyDisplay::xclearShownState()
{
    propertyList.XclearAll();
    std::fill (std::begin (groupShown), std::end (groupShown), false);
    std::fill (std::begin (rowShown), std::end (rowShown), false);
}

template <typename View>
void XObjectPropertyDisplay::xloadSelection (XUndoableContainer* edited, Array<View*>* list, Array<View*>& selection,
                                             bool isEditing, bool supportDragAndDrop)
{
    xclearSelection();
    container = edited;
    if (list != nullptr)
        selection = *list;
    editing = isEditing;
    dragAndDrop = supportDragAndDrop;

    xclearShownState();
    for (auto* view : selection)
        if (view != nullptr)
            view->XloadPropertyAttributes (propertyList, editing, dragAndDrop);
    xupdatePropertyDisplay();
}

void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer* edited, Array<XGUISizableComponent*>* views, bool isEditing, bool supportDragAndDrop)
{
    xloadSelection (edited, views, selectedComponents, isEditing, supportDragAndDrop);
}

void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer* edited, Array<XGUILink*>* links, bool isEditing, bool supportDragAndDrop)
{
    xloadSelection (edited, links, selectedLinks, isEditing, supportDragAndDrop);
}

void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer* edited, Array<XGUIIO*>* points, bool isEditing, bool supportDragAndDrop)
{
    xloadSelection (edited, points, selectedIOs, isEditing, supportDragAndDrop);
}

void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer* edited, XBaseEditor* shownEditor, bool isEditing, bool supportDragAndDrop)
{
    xclearSelection();
    container = edited;
    editor = shownEditor;
    editing = isEditing;
    dragAndDrop = supportDragAndDrop;

    xclearShownState();
    if (editor != nullptr)
        editor->XloadPropertyAttributes (propertyList, editing, dragAndDrop);
    xupdatePropertyDisplay();
}

//==============================================================================
void XObjectPropertyDisplay::xupdatePropertyDisplay()
{
    for (int row = 0; row < C_propertyCount; ++row)
    {
        const auto id = static_cast<KorvelPropertyID> (row);
        if (propertyList.XhasData (id) && rowBox[row] != nullptr)
        {
            rowShown[row] = true;
            groupShown[C_PropertyGroup[row]] = true;
            xupdatePropertyData (id, propertyList.XgetPropertyDataObject (id));
        }
        else
        {
            rowShown[row] = false;
        }
    }
    xrepositionAttributes();
    repaint();
}

void XObjectPropertyDisplay::xupdatePropertyData (KorvelPropertyID id, XPropertyData& data)
{
    const int row = (int) id;
    auto* box = rowBox[row];
    const int kind = C_PropertyType[row];
    if (box == nullptr || ! isPositiveAndBelow (kind, C_kindCount))
    {
        XLogger::Xlog (XLogLevelError, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property type");
        return;
    }

    const bool enabled = ! data.readOnly && (! data.multiple || C_EnableMultipleEdit[row]);
    const bool choice = kind == C_kindNumberChoice || kind == C_kindTextChoice;
    if (choice && ! C_SystemDefinedLimits[row])
        static_cast<XBaseComboBox*> (box)->XsetOptions (data.optionTexts, data.optionValues);
    box->XsetEnable (enabled);
    box->XsetMultiEdit (data.multiple, data.allSame);

    const var& value = data.value;
    switch (kind)
    {
        case C_kindText:
        case C_kindMultilineText:
        case C_kindLargeText:
        case C_kindDate:
        case C_kindTime:
            static_cast<XStringInputTextBox*> (box)->XsetValue (xtextOf (value));
            break;
        case C_kindInteger:
            static_cast<XInt32InputTextBox*> (box)->XsetValue (xintOf (value));
            break;
        case C_kindInteger64:
            static_cast<XInt64InputTextBox*> (box)->XsetValue (xint64Of (value));
            break;
        case C_kindColour:
        {
            String text = xtextOf (value);
            static_cast<XColorComboBox*> (box)->XsetValue (text);
            break;
        }
        case C_kindNumberChoice:
        {
            auto* combo = static_cast<XNumberComboBox*> (box);
            const int optionID = xintOf (value);
            combo->XsetValue (optionID);
            // A stored value that no option has shows no option, never the one shown before.
            if (! combo->XisDiffering() && combo->XgetComboBox().getSelectedId() != optionID)
                combo->XsetSelectedIndex (-1);
            break;
        }
        case C_kindTextChoice:
        {
            String text = xtextOf (value);
            static_cast<XStringComboBox*> (box)->XsetValue (text);
            break;
        }
        case C_kindYesNoChoice:
            static_cast<XBooleanComboBox*> (box)->XsetValue ((bool) value);
            break;
        case C_kindCheckBox:
            static_cast<XBooleanCheckBox*> (box)->XsetValue ((bool) value);
            break;
        case C_kindFile:
            static_cast<XFileSelectionBox*> (box)->XsetValue (xtextOf (value));
            break;
        case C_kindActionButton:
            static_cast<XBaseActionButton*> (box)->XsetValue (xtextOf (value));
            break;
        case C_kindActionList:
        {
            // The list's items as text; a value that is no list is a list of that one value.
            actionItems.clearQuick();
            if (auto* items = value.getArray())
            {
                for (const auto& item : *items)
                    actionItems.add (xtextOf (item));
            }
            else if (! value.isVoid())
            {
                actionItems.add (xtextOf (value));
            }
            static_cast<XBaseActionList*> (box)->XsetValue (&actionItems);
            // The list sets its buttons up for its items: the row's state goes on top again.
            box->XsetEnable (enabled);
            rowHeight[row] = C_actionItemHeight * jmin (actionItems.size(), (int) XBaseActionList::C_maximumRows) + C_actionListBaseHeight;
            break;
        }
        case C_kindPercentageBar:
            static_cast<XBasePercentageBar*> (box)->XsetPercentageValue (xrealOf (value));
            break;
        default:
            break;
    }
}

//==============================================================================
double XObjectPropertyDisplay::xrealOf (const var& value)
{
    const double real = (double) value;
    return std::isfinite (real) ? real : 0.0;
}

String XObjectPropertyDisplay::xtextOf (const var& value)
{
    return value.isDouble() ? String ((double) value) : value.toString();
}

int XObjectPropertyDisplay::xintOf (const var& value)
{
    if (value.isDouble())
        return (int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), xrealOf (value));
    if (value.isInt64())
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), (int64) value);
    return (int) value;
}

int64 XObjectPropertyDisplay::xint64Of (const var& value)
{
    // 2^63 is the first real past the 64-bit range.
    constexpr double limit = 9223372036854775807.0;
    if (value.isDouble())
    {
        const double real = xrealOf (value);
        return real >= limit ? std::numeric_limits<int64>::max() : real <= -limit ? std::numeric_limits<int64>::min() : (int64) real;
    }
    return (int64) value;
}

//==============================================================================
void XObjectPropertyDisplay::XsetSize (int w, int h)
{
    width = w <= C_minimumWidth ? C_minimumWidth : w;
    height = h;
    xrepositionAttributes();
}

void XObjectPropertyDisplay::xrepositionAttributes()
{
    const int a = width - C_scrollBarWidth;
    const int labelColumn = jlimit (C_labelColumnMinimum, C_labelColumnMaximum, a / 3);
    const int boxX = labelColumn + C_boxGap;
    const int boxWidth = a - labelColumn - C_boxRightMargin;
    const int labelWidth = labelColumn + C_labelExtra;
    int y = C_firstRowY;

    for (int group = 0; group < C_groupCount; ++group)
    {
        groupHeight[group] = 0;
        const auto& rows = groupRows[group];
        for (int i = 0; i < rows.size(); ++i)
        {
            const int row = rows.getUnchecked (i);
            auto* box = groupBoxes[group].getUnchecked (i);
            auto* label = labels.getUnchecked (row);
            if (! groupShown[group] || ! rowShown[row])
            {
                box->XsetVisible (false);
                label->setVisible (false);
                rowTop[row] = -1;
                continue;
            }

            box->XsetVisible (true);
            if (C_PropertyType[row] == C_kindActionList)
                box->XsetSizeAndPosition (C_actionListX, y, a - C_actionListMargin, rowHeight[row]);
            else
                box->XsetSizeAndPosition (boxX, y, boxWidth, rowHeight[row]);
            rowTop[row] = y;
            y += rowHeight[row] + C_rowGap;
            groupHeight[group] += rowHeight[row] + C_rowGap;
            label->setBounds (C_labelX, rowTop[row], labelWidth, C_labelHeight);
            label->setVisible (true);
        }
        if (groupShown[group])
            y += C_groupGap;
    }

    int total = y - C_heightEnd;
    if (total < C_minimumTotalHeight)
        total = 0;
    setBounds (0, 0, total > height ? width - C_scrollBarWidth : width, total);
}

void XObjectPropertyDisplay::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_propertyPanelBackgroundColour);
    g.fillRect (g.getClipBounds());
    g.setFont (XLookAndFeel::C_fontSizeSmall);

    const int w = getWidth();
    int y = C_groupBoxTop;
    for (int group = 0; group < C_groupCount; ++group)
    {
        if (! groupShown[group])
            continue;
        g.setColour (XGUIConstant::C_propertyPanelGroupBoxColour);
        g.drawRoundedRectangle ((float) C_groupBoxX, (float) y, (float) (w - 2 * C_groupBoxX),
                                (float) (groupHeight[group] + C_groupBoxExtraHeight), C_groupBoxCorner, C_groupBoxLine);
        g.setColour (XGUIConstant::C_propertyPanelGroupTextColour);
        g.drawText (C_GroupName[group], C_groupTitleX, y + C_groupTitleOffset, w - 2 * C_groupTitleX, C_groupTitleHeight,
                    Justification::centredLeft, true);
        y += groupHeight[group] + C_groupGap;
    }
}

//==============================================================================
void XObjectPropertyDisplay::XpropertyDataChangedHandler (int propertyID, var& value)
{
    if (! isPositiveAndBelow (propertyID, C_propertyCount))
        return;

    if (container != nullptr)
        container->XpushUndoBufferMultiObjectStart();
    xclearShownState();
    xapplyToSelection (propertyID, value);
    if (container != nullptr)
        container->XstopUndoBufferMultiObject();
    xupdatePropertyDisplay();
}

void XObjectPropertyDisplay::xapplyToSelection (int propertyID, var& value)
{
    const auto id = static_cast<KorvelPropertyID> (propertyID);

    // Every object of the selection: an undo entry for what it is about to change (the owner of
    // an IO point), the value, and its rows recorded again, refused or corrected values included.
    auto apply = [&] (XGUIComponent& view, XBaseObject* undoObject)
    {
        if (container != nullptr && undoObject != nullptr)
            container->XpushUndoBuffer (KorvelUndoActionModify, undoObject);
        view.XupdatePropertyAttributes (id, value);
        view.XloadPropertyAttributes (propertyList, editing, dragAndDrop);
    };

    if (! selectedComponents.isEmpty())
    {
        for (auto* view : selectedComponents)
            if (view != nullptr)
                apply (*view, view->XgetDataModel());
    }
    else if (! selectedLinks.isEmpty())
    {
        for (auto* link : selectedLinks)
            if (link != nullptr)
                apply (*link, link->XgetDataModel());
    }
    else if (! selectedIOs.isEmpty())
    {
        for (auto* point : selectedIOs)
            if (point != nullptr)
                apply (*point, point->XgetDataModel() != nullptr ? point->XgetDataModel()->XgetParent() : nullptr);
    }
    else if (editor != nullptr)
    {
        editor->XupdatePropertyAttributes (id, value);
        editor->XloadPropertyAttributes (propertyList, editing, dragAndDrop);
    }
}
