#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include <functional>

class XBaseContainer;
class XBaseTableScreen;
class XSizableComponent;

/*  What the site master's two list editors (schedules, 3rd-party controls) and their tables do
    alike. A table shows its whole list: a help text and two sort buttons above a table list box
    exactly as high as its rows, so that the table never scrolls; the editor sizes its container
    to that height (never below the minimum the hosting panel sets) and the panel scrolls the
    editor. The rows are painted alike, a rename goes through the same checks and a delete is
    asked for in a Yes/No box. Message thread only. */
class XSiteListSupport
{
public:
    // One column of a list table. A maximum width of 0 or less means none.
    struct XColumn
    {
        int id;
        String title;
        int width;
        int minimumWidth;
        int maximumWidth;
    };

    //==============================================================================
    // Heights.

    // The height a list of `rows` entries needs: the help text (60), the sort buttons (20), the
    // table's header and outline (30) and one row height each (22).
    static int XlistHeight (int rows) noexcept;
    // The table list box's height for `rows` entries: header and outline, one row height each.
    static int XtableHeight (int rows) noexcept;
    // A minimum height as a panel may ask for it, held to C_maxMinHeight (a panel lower than its
    // own title bar asks for a wrapped negative figure).
    static unsigned int XholdMinHeight (unsigned int height) noexcept;
    // The container gets `width` × max(listHeight, minimum height); the table (0, 0, width,
    // listHeight). Nothing without a container or table.
    static void XsizeList (XBaseContainer* container, Component* table, int width, int listHeight, unsigned int minHeight);

    //==============================================================================
    // The table screen.

    // Builds a screen's children: the help label (0, 0, width, helpHeight; centred left on the
    // editor colour, taking no clicks), the two sort buttons at (0, 60) and (100, 60), 100 × 20,
    // and the table list box below them (grey outline of 1 pixel, 22-pixel rows) with its columns,
    // each visible, resizable, draggable and on the column menu but never sortable. The screen
    // becomes the model; it listens to the sort buttons.
    static void XbuildScreen (Component& screen, Label& help, const String& helpText, int helpHeight,
                              TextButton& byName, TextButton& byOther, Button::Listener& buttonListener,
                              TableListBox& table, TableListBoxModel& model, const XColumn* columns, int count);
    // The screen (0, 0, width, XlistHeight) and its table list box (0, 80, width, XtableHeight)
    // for `rows` entries.
    static void XlayoutScreen (Component& screen, TableListBox& table, int width, int rows);
    // The button of the order in force is grey, the other light grey.
    static void XcolourSortButtons (Button& active, Button& other);

    // The resize listeners of a table: each at most once; told in registration order over a copy
    // (a listener may resize the table).
    class XResizeListeners
    {
    public:
        void XaddListener (XEditorListResizedListener* listener);
        void XremoveListener (XEditorListResizedListener* listener);
        void XtellListeners (int width, int height) const;

    private:
        Array<XEditorListResizedListener*> listeners;
    };

    // The name cell (a one-line text cell) and the delete button cell (action 0) of a row: the
    // existing cell when it is of that kind, else a new one (the other deleted).
    static Component* XnameCell (Component* existing, int row, int column, XBaseTableScreen& screen, const String& name);
    static Component* XdeleteCell (Component* existing, int row, int column, XBaseTableScreen& screen);

    //==============================================================================
    // Painting.

    // A selected row light blue, an odd row (1, 3, ...) opaque grey 238, an even one not at all.
    static void XpaintRowBackground (Graphics& g, int row, int width, int height, bool selected);
    // The cell's grey bottom and right edges; the colour stays grey.
    static void XpaintCellLines (Graphics& g, int width, int height);
    // The cell's text in grey from 2 pixels in, shortened with an ellipsis; centred or left.
    static void XpaintCellText (Graphics& g, const String& text, int width, int height, bool centred);

    //==============================================================================
    // Editing.

    enum XNameCheck
    {
        XNameRefused = 0,       // a warning was shown; the cell shows the old name again
        XNameUnchanged = 1,     // the entry's own name: taken, nothing to do
        XNameToRename = 2       // passes: the container decides
    };
    // The checks of a rename before the container's own: empty (message 90), the current name
    // (case-sensitive), the characters "=", '"' and space (message 154 and each offending one
    // once), and, when asked, the length of 32 (message 280).
    static XNameCheck XcheckNewName (const String& text, const String& currentName, bool limitLength);
    // A rename through the checks above and then `rename`, which answers with the list's reason
    // when it refuses (shown in a warning box). Unchanged and refused names do not call it.
    static XNameCheck XrenameEntry (const String& text, const String& currentName, bool limitLength,
                                    const std::function<bool (String& reason)>& rename);
    // A delete: the Yes/No question (the text, two line breaks and message 36), then `remove`,
    // which answers with the list's reason when it refuses (shown in a warning box, or
    // `notFound` when it gives none). True when removed.
    static bool XdeleteEntry (const String& question, const String& notFound, const std::function<bool (String& reason)>& remove);

    //==============================================================================
    // The editors.

    // An editor's look (the editor colour, no grid) and its table: shown, told to report its size
    // to the editor and bound to the list, when the list (of the editor's kind; null otherwise)
    // lies in a project; hidden and unbound otherwise.
    template <typename Table, typename List>
    static void XsetUpEditor (XSelectableDisplay& editor, XEditorListResizedListener& listener, Table& table, List* list,
                              bool tableTakesClicks)
    {
        auto* project = list != nullptr ? dynamic_cast<XProjectContainer*> (list->XgetContainerProject()) : nullptr;
        if (project != nullptr)
        {
            editor.addAndMakeVisible (table);
            table.setInterceptsMouseClicks (tableTakesClicks, true);
            table.XaddResizedListener (&listener);
            table.XactivateScreen (project, list);
        }
        editor.XsetBackgroundColour (XGUIConstant::C_editorColour);
        editor.XsetShowGrid (false);
    }

    // Adds a dropped or pasted component to the shown container. A Taldor-only palette component
    // is refused without a word when the container is the editor's kind of list; nothing to add,
    // or no container, is logged as the editor's refusal. True when added.
    static bool XaddEntry (XBaseContainer* shown, bool isList, XSizableComponent* component, const char* editorName);

    //==============================================================================
    static constexpr int C_helpHeight = 60;
    static constexpr int C_sortButtonY = 60;
    static constexpr int C_sortButtonWidth = 100;
    static constexpr int C_sortButtonHeight = 20;
    static constexpr int C_tableTop = 80;
    static constexpr int C_rowHeight = 22;
    static constexpr int C_tableFrameHeight = 30;       // header 28 and the outline
    static constexpr int C_listFrameHeight = 110;       // help, buttons, header and outline
    static constexpr int C_textInset = 2;
    static constexpr int C_columnFlags = 15;            // visible, resizable, draggable, on the menu
    static constexpr unsigned int C_defaultMinHeight = 400;
    static constexpr unsigned int C_maxMinHeight = 8192;
    static constexpr uint32 C_oddRowColour = 0xffeeeeee;
    // Texts: the empty name, the invalid characters, the long name, the question's tail.
    static constexpr int C_emptyNameMessage = 90;
    static constexpr int C_invalidCharMessage = 154;
    static constexpr int C_longNameMessage = 280;
    static constexpr int C_proceedMessage = 36;
    static constexpr int C_deleteLabel = 89;
    static constexpr int C_itemsLabel = 506;
    static constexpr int C_sortByNameLabel = 709;
    static constexpr int C_notApplicableLabel = 551;

private:
    XSiteListSupport() = delete;
};
