#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"

class XBaseEditor;
class XGUIIO;
class XGUILink;
class XGUISizableComponent;
class XUndoableContainer;

/*  The property grid: the rows of the loaded objects (selected views, links, IO points, or an
    editor's own container) in groups, one input box per row, laid out for the width the panel
    offers. An edit made in a box is applied to every loaded object in one undo group of the
    container. Message thread only.

    Every label and box of the 211 rows is made once, with the grid: a load only sets values and
    shows, hides and moves what exists. The objects decide what is shown: a row appears exactly
    when one of them recorded a value for it, a group when one of its rows appears. */
class XObjectPropertyDisplay : public Component,
                               public XPropertyInputBoxListener
{
public:
    XObjectPropertyDisplay();
    ~XObjectPropertyDisplay() override;

    // A null list loads an empty selection of that kind.
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUISizableComponent*>* views, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUILink*>* links, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUIIO*>* points, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, XBaseEditor* editor, bool editing, bool supportDragAndDrop);
    // The size the panel offers; lays the grid out again.
    void XsetSize (int width, int height);

    void XpropertyDataChangedHandler (int propertyID, var& value) override;
    void paint (Graphics& g) override;

    //==============================================================================
    // What the grid shows, for its panel and for tests.
    XPropertyInputBox* XgetPropertyBox (int row) const noexcept;
    Label* XgetPropertyLabel (int row) noexcept;
    bool XisRowShown (int row) const noexcept         { return isPositiveAndBelow (row, C_propertyCount) && rowShown[row]; }
    bool XisGroupShown (int group) const noexcept     { return isPositiveAndBelow (group, C_groupCount) && groupShown[group]; }
    // -1 when hidden at the last layout.
    int XgetRowTop (int row) const noexcept           { return isPositiveAndBelow (row, C_propertyCount) ? rowTop[row] : -1; }
    int XgetRowHeight (int row) const noexcept        { return isPositiveAndBelow (row, C_propertyCount) ? rowHeight[row] : 0; }
    int XgetGroupHeight (int group) const noexcept    { return isPositiveAndBelow (group, C_groupCount) ? groupHeight[group] : 0; }
    const XPropertyDataList& XgetPropertyList() const noexcept    { return propertyList; }

    //==============================================================================
    static constexpr int C_propertyCount = XPropertyDataList::C_propertyCount;
    static constexpr int C_groupCount = 43;
    static constexpr int C_optionListCount = 19;

    // The input kinds of the rows (C_PropertyType).
    static constexpr int C_kindText = 0;
    static constexpr int C_kindMultilineText = 1;
    static constexpr int C_kindInteger = 2;
    static constexpr int C_kindInteger64 = 3;
    static constexpr int C_kindColour = 4;
    static constexpr int C_kindNumberChoice = 5;
    static constexpr int C_kindTextChoice = 6;
    static constexpr int C_kindYesNoChoice = 7;
    static constexpr int C_kindCheckBox = 8;
    static constexpr int C_kindDate = 9;
    static constexpr int C_kindTime = 10;
    static constexpr int C_kindFile = 11;
    static constexpr int C_kindActionButton = 12;
    static constexpr int C_kindActionList = 13;
    static constexpr int C_kindPercentageBar = 14;
    static constexpr int C_kindLargeText = 15;
    static constexpr int C_kindCount = 16;
    // The height of a row of each kind; the action list's changes with its items once loaded.
    static const int C_kindHeight[C_kindCount];
    static constexpr int C_actionItemHeight = 35;
    static constexpr int C_actionListBaseHeight = 18;

    // Layout.
    static constexpr int C_minimumWidth = 200;
    static constexpr int C_scrollBarWidth = 12;
    static constexpr int C_labelColumnMinimum = 40;
    static constexpr int C_labelColumnMaximum = 100;
    static constexpr int C_boxGap = 25;
    static constexpr int C_boxRightMargin = 35;
    static constexpr int C_labelExtra = 20;
    static constexpr int C_labelX = 5;
    static constexpr int C_labelHeight = 18;
    static constexpr int C_firstRowY = 20;
    static constexpr int C_rowGap = 2;
    static constexpr int C_groupGap = 30;
    static constexpr int C_actionListX = 10;
    static constexpr int C_actionListMargin = 20;
    static constexpr int C_heightEnd = 22;
    static constexpr int C_minimumTotalHeight = 20;
    // Painting of the group boxes.
    static constexpr int C_groupBoxTop = 3;
    static constexpr int C_groupBoxX = 5;
    static constexpr int C_groupBoxExtraHeight = 24;
    static constexpr float C_groupBoxCorner = 5.0f;
    static constexpr float C_groupBoxLine = 2.0f;
    static constexpr int C_groupTitleX = 10;
    static constexpr int C_groupTitleOffset = 3;
    static constexpr int C_groupTitleHeight = 15;
    // Thresholds of every percentage bar.
    static constexpr double C_percentageWarning = 0.9;
    static constexpr double C_percentageAlarm = 0.999;

    //==============================================================================
    // The catalogue of the rows, by row number. The first four are constant; the texts are
    // filled once per process, by the first grid made, in the language current then.
    static const int C_PropertyGroup[C_propertyCount];
    static const int C_PropertyType[C_propertyCount];
    static const bool C_SystemDefinedLimits[C_propertyCount];
    static const bool C_EnableMultipleEdit[C_propertyCount];
    static String C_PropertyName[C_propertyCount];
    static String C_PropertyTooltip[C_propertyCount];
    static String C_GroupName[C_groupCount];
    // Where the texts come from: a label (and a literal after it), a tooltip (likewise; -1 for
    // none), and the index of the grid's own option list of a choice row (-1 for none).
    static const XLabelTextID C_PropertyLabelID[C_propertyCount];
    static const char* const C_PropertyLabelSuffix[C_propertyCount];
    static const XTooltipsID C_PropertyTooltipID[C_propertyCount];
    static const char* const C_PropertyTooltipSuffix[C_propertyCount];
    static const int C_PropertyOptionList[C_propertyCount];
    static const XLabelTextID C_GroupLabelID[C_groupCount];
    static const char* const C_GroupSuffix[C_groupCount];

    // The option lists that the grid supplies: texts in display order and their IDs.
    static StringArray C_fontSizeString;                static Array<int> C_fontSizeID;
    static StringArray C_meterNumLEDString;             static Array<int> C_meterNumLEDID;
    static StringArray C_controlPageButtonTypeString;   static Array<int> C_controlPageButtonTypeID;
    static StringArray C_controlDialTypeString;         static Array<int> C_controlDialTypeID;
    static StringArray C_controlMeterTypeString;        static Array<int> C_controlMeterTypeID;
    static StringArray C_controlButtonTypeString;       static Array<int> C_controlButtonTypeID;
    static StringArray C_controlLineTypeString;         static Array<int> C_controlLineTypeID;
    static StringArray C_controlLineThicknessString;    static Array<int> C_controlLineThicknessID;
    static StringArray C_device64IOString;              static Array<int> C_device64IOID;
    static StringArray C_device128IOString;             static Array<int> C_device128IOID;
    static StringArray C_deviceEthernetIOString;        static Array<int> C_deviceEthernetIOID;
    static StringArray C_3rdPartyTransportString;       static Array<int> C_3rdPartyTransportID;
    static StringArray C_firNumOfTapString;             static Array<int> C_firNumOfTapID;
    static StringArray C_wallControlTypeString;         static Array<int> C_wallControlTypeID;
    static StringArray C_controlAccessTimeoutString;    static Array<int> C_controlAccessTimeoutID;
    static StringArray C_merlaSliderTimeoutString;      static Array<int> C_merlaSliderTimeoutID;
    static StringArray C_numOfDecimalString;            static Array<int> C_numOfDecimalID;
    static StringArray C_masterEnableString;            static Array<int> C_masterEnableID;
    static StringArray C_miniButtonActionString;        static Array<int> C_miniButtonActionID;
    static const String C_imageFileExtension;
    static bool C_initialized;

    // The texts and IDs of option list `index` (0 to 18, in the order above).
    static const StringArray& XgetOptionTexts (int index);
    static const Array<int>& XgetOptionIDs (int index);

private:
    // Fills the texts of the catalogue and the option lists, once per process.
    static void xfillClassTables();
    static void xfillOptions (StringArray& texts, Array<int>& ids, const StringArray& fromTexts, const Array<int>& fromIDs);
    // "None" (ID 1, when wanted) and then the counts first to last, count n with ID n, or n + 1
    // after "None".
    static void xfillCountOptions (StringArray& texts, Array<int>& ids, int first, int last, bool withNone);

    // A recorded value as a number of the box's width: reals out of range (or not a number)
    // are clamped, never converted with undefined behaviour.
    static int xintOf (const var& value);
    static int64 xint64Of (const var& value);
    static double xrealOf (const var& value);
    // A recorded value as the text a box shows: reals formatted as texts, never through the
    // variant's own conversion, which is undefined for a real that is not a number.
    static String xtextOf (const var& value);

    XPropertyInputBox* xmakeBox (int kind);
    // A load: the list becomes the selection of its kind, the others and the editor are dropped,
    // and the objects record their rows.
    template <typename View>
    void xloadSelection (XUndoableContainer* edited, Array<View*>* list, Array<View*>& selection, bool isEditing, bool supportDragAndDrop);
    void xclearSelection();
    void xclearShownState();
    void xupdatePropertyDisplay();
    void xupdatePropertyData (KorvelPropertyID id, XPropertyData& data);
    void xrepositionAttributes();
    // The objects of the selection record their rows again after an edit.
    void xapplyToSelection (int propertyID, var& value);

    int height = 0;
    int width = 0;
    XPropertyDataList propertyList;
    Array<XPropertyInputBox*> groupBoxes[C_groupCount];
    Array<int> groupRows[C_groupCount];
    bool groupShown[C_groupCount] {};
    OwnedArray<Label> labels;
    bool rowShown[C_propertyCount] {};
    int boxIndex[C_propertyCount] {};
    int rowTop[C_propertyCount] {};
    int rowHeight[C_propertyCount] {};
    int groupHeight[C_groupCount] {};
    // The boxes of each kind, in row order; `boxes` owns them all.
    Array<XPropertyInputBox*> kindBoxes[C_kindCount];
    OwnedArray<XPropertyInputBox> boxes;
    XPropertyInputBox* rowBox[C_propertyCount] {};
    // The items the action list shows: the grid's copy, since the list keeps a pointer to them.
    Array<var> actionItems;

    Array<XGUISizableComponent*> selectedComponents;
    Array<XGUIIO*> selectedIOs;
    Array<XGUILink*> selectedLinks;
    XBaseEditor* editor = nullptr;
    XUndoableContainer* container = nullptr;
    bool editing = false;
    bool dragAndDrop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectPropertyDisplay)
};
