#pragma once

#include "KorvelJuceHeader.h"

class XBaseContainer;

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
    // A refusal of the container, in a warning box.
    static void XwarnRefusal (const String& reason);
    // The Yes/No question before a delete: true for Yes.
    static bool XaskToDelete (const String& question);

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
