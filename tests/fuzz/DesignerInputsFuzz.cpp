#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "../KorvelGUIComponent/KorvelEditorGUIComponent/XPropertyGridTestSupport.h"
#include "FuzzByteReader.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>

// What the designer reads from outside into its editors, palette and property grid. Byte 0
// chooses the section, the rest is its input:
// - 0, a page of a panel file: its size, background colour name, picture name and picture bytes
//   (in the file's own encoding, or any text where the encoding belongs), read by the page and
//   shown by the run-time page display and the page editor, each painted into an image; then the
//   picture name changed as the user changes it. A picture is kept only within the bound.
// - 1, the palette's open-state texts as "Settings.xml" gives them.
// - 2, rows that objects record for the property grid: row numbers (out of range too), values of
//   every kind (whole numbers, 64-bit numbers, reals, booleans, texts, lists, nothing), read-only
//   flags and option lists, for one to four components, links or IO points or none; the grid is
//   loaded, sized, painted and one row is edited with a value of the form its box sends. Every row
//   is shown exactly when recorded, every edit reaches exactly the objects of the kind loaded.
// No crash or sanitizer report, whatever the input.
namespace
{
    void xdesignerCheck (bool condition, int line = __builtin_LINE())
    {
        if (condition)
            return;
        std::fprintf (stderr, "designer_inputs: the check of line %d failed\n", line);
        std::abort();
    }

    // Bytes as a text, one character each: the upper half as code points above 0x7F, never a
    // surrogate or zero.
    String xbytesAsText (const MemoryBlock& bytes)
    {
        String text;
        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            const uint8_t b = static_cast<const uint8_t*> (bytes.getData())[i];
            text << (juce_wchar) (b == 0 ? '?' : (b < 0x80 ? b : 0x80 + b * 7));
        }
        return text;
    }

    // A text of up to `limit` characters of the input.
    String xfuzzText (XFuzzByteReader& in, int limit)
    {
        const int length = in.xbyte() % (limit + 1);
        MemoryBlock bytes;
        for (int i = 0; i < length; ++i)
        {
            const uint8_t b = in.xbyte();
            bytes.append (&b, 1);
        }
        return xbytesAsText (bytes);
    }

    // The rest of the input as bytes.
    MemoryBlock xrest (XFuzzByteReader& in)
    {
        return in.offset < in.size ? MemoryBlock (in.data + in.offset, in.size - in.offset) : MemoryBlock();
    }

    class XSilentBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
    };

    //==============================================================================
    void xfuzzPageBackground (XFuzzByteReader& in)
    {
        static const char* const colourNames[] = { "", "red", "RED", "transparent", "TRANSPARENT", "transparentBlack",
                                                   "transparentwhite", "DarkBlue", "sunsetish", "DEFAULT" };
        const int flags = in.xbyte();
        int width = (int) (in.xnumber (2) % 1024);
        int height = (int) (in.xnumber (2) % 1024);
        if ((flags & 0x80) != 0)
            width += 8000;   // past the bound of a kept picture
        const String colour = (flags & 0x01) != 0 ? xfuzzText (in, 24) : String (colourNames[in.xbyte() % std::size (colourNames)]);
        const String imageName = (flags & 0x02) != 0 ? xfuzzText (in, 32) : String ("picture.png");
        const String otherName = xfuzzText (in, 16);
        const int dataMode = (flags >> 2) & 3;
        const MemoryBlock bytes = xrest (in);

        String attributes = "CONTAINER_WIDTH=\"" + String (width) + "\" CONTAINER_HEIGHT=\"" + String (height) + "\" BG_COLOR=\""
                          + XXMLUtility::XconvertTextForXML (colour) + "\" BG_IMAGE=\"" + XXMLUtility::XconvertTextForXML (imageName) + "\"";
        if (dataMode == 0)
            attributes << " BG_IMAGE_DATA=\"" << XPictureData::XencodeMemoryBlock (bytes) << "\"";
        else if (dataMode == 1)
            attributes << " BG_IMAGE_DATA=\"" << XXMLUtility::XconvertTextForXML (xbytesAsText (bytes)) << "\"";

        String error;
        const auto element = XXMLReader::XparseText ("<TALDOR_PANEL DEF_ID=\"130020\" NAME=\"Main\" " + attributes + "/>", error);
        if (element == nullptr)
            return;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130020, nullptr, nullptr));
        auto* page = dynamic_cast<XControlPanelContainer*> (made.get());
        xdesignerCheck (page != nullptr);
        if (! page->XloadXML (element.get()))
            return;

        Image canvas (Image::ARGB, 160, 120, true, SoftwareImageType());
        {
            XControlDisplay display (page);
            int w = 0, h = 0;
            display.XupdateGUIPanelSizeFromContainer (w, h);
            const auto& picture = display.XgetBackgroundImage();
            if (picture.isValid())
                xdesignerCheck (picture.getWidth() == page->XgetContainerWidth() && picture.getHeight() == page->XgetContainerHeight()
                                && picture.getWidth() <= XGUIViewImage::C_maxPictureSide);
            display.setBounds (0, 0, 160, 120);
            Graphics g (canvas);
            display.paintEntireComponent (g, true);

            // The user names another picture: the display reads the page again.
            var name (otherName);
            page->XupdatePropertyAttributes (XControlPanelContainer::C_propertyBackgroundImage, name);
            if (otherName.isEmpty())
                xdesignerCheck (! display.XgetBackgroundImage().isValid());
            display.paintEntireComponent (g, true);
        }
        {
            XControlPanelEditor editor (page);
            const auto& picture = editor.XgetBackgroundImage();
            if (picture.isValid())
                xdesignerCheck (picture.getWidth() <= XGUIViewImage::C_maxPictureSide && picture.getHeight() <= XGUIViewImage::C_maxPictureSide);
            editor.setBounds (0, 0, 160, 120);
            String c (colour), n (imageName);
            editor.XcontainerBackgroundChangedHandler (c, n);
            Graphics g (canvas);
            editor.paintEntireComponent (g, true);
        }
    }

    //==============================================================================
    // An open-state text: pieces of the form "(path)" with paths the palette has, and any text.
    String xopenStateText (XFuzzByteReader& in)
    {
        static const char* const paths[] = { "Devices", "Devices->Korvel", "Other System Components", "Korvel", "Devices->Korvel->Amplifiers",
                                             "(", ")", "->", "" };
        String text;
        const int pieces = in.xbyte() % 8;
        for (int p = 0; p < pieces; ++p)
        {
            const int choice = in.xbyte();
            if (choice < 128)
                text << "(" << paths[choice % std::size (paths)] << ")";
            else
                text << xfuzzText (in, 24);
        }
        return text;
    }

    void xfuzzOpenState (XFuzzByteReader& in)
    {
        auto* settings = XSystemSetting::XgetInstance();
        String* const fields[] = { &settings->SYSTEM_CABRELON_BRAND_TREE, &settings->SYSTEM_CABRELON_TYPE_TREE, &settings->DSP_TREE,
                                   &settings->CONTROL_TREE, &settings->CTL_TREE };
        for (auto* field : fields)
            *field = xopenStateText (in);

        StringArray saved;
        {
            XComponentSelectionDisplay palette;
            palette.setBounds (0, 0, 200, 300);
            palette.XsetSelectionTree ((KorvelSelectionPanelTreeItems) (in.xbyte() % 7));
            Image canvas (Image::ARGB, 200, 300, true, SoftwareImageType());
            Graphics g (canvas);
            palette.paintEntireComponent (g, true);
            palette.XsaveTreeOpenState();
            for (auto* field : fields)
                saved.add (*field);
        }

        // What a palette saved, the next palette reads back and saves the same. An empty text
        // names no state (the tree keeps the branches it opens by itself).
        {
            XComponentSelectionDisplay palette;
            palette.XsaveTreeOpenState();
            for (int i = 0; i < (int) std::size (fields); ++i)
                if (saved[i].isNotEmpty())
                    xdesignerCheck (*fields[i] == saved[i]);
        }
    }

    //==============================================================================
    var xfuzzValue (XFuzzByteReader& in, int depth = 0)
    {
        switch (in.xbyte() % 8)
        {
            case 0:  return in.xint();
            case 1:  return (int64) in.xnumber (8);
            case 2:  return in.xvalue<double>();
            case 3:  return (in.xbyte() & 1) != 0;
            case 4:  return xfuzzText (in, 40);
            case 5:
            {
                Array<var> items;
                const int count = in.xbyte() % 40;
                for (int i = 0; i < count && in.offset < in.size; ++i)
                    items.add (depth < 2 ? xfuzzValue (in, depth + 1) : var (i));
                return items;
            }
            case 6:  return {};
            default: return String (in.xint());
        }
    }

    // A value of the form a box of the row sends (any whole number for the rows that send one).
    var xsentValue (XFuzzByteReader& in, int row)
    {
        using D = XObjectPropertyDisplay;
        switch (isPositiveAndBelow (row, D::C_propertyCount) ? D::C_PropertyType[row] : -1)
        {
            case D::C_kindInteger:
            case D::C_kindNumberChoice:
            case D::C_kindActionList:   return in.xint();
            case D::C_kindInteger64:    return (int64) in.xnumber (8);
            case D::C_kindYesNoChoice:
            case D::C_kindCheckBox:     return (in.xbyte() & 1) != 0;
            case D::C_kindPercentageBar: return {};
            default:                    return xfuzzText (in, 40);
        }
    }

    template <typename ViewKind>
    void xfuzzGridOf (XObjectPropertyDisplay& grid, XFuzzByteReader& in, int objects, bool nullList)
    {
        using namespace XPropertyGridTest;
        XRecordingSelection<ViewKind> selection (objects);
        const int rows = in.xbyte() % 48;
        for (int r = 0; r < rows && in.offset < in.size; ++r)
        {
            const int id = (int) (in.xnumber (2) % 260);
            const int object = in.xbyte() % objects;
            auto& row = selection[object].xrow (id, xfuzzValue (in), (in.xbyte() & 1) != 0);
            if ((in.xbyte() & 3) == 0)
            {
                row.hasOptions = true;
                const int options = in.xbyte() % 10;
                for (int o = 0; o < options; ++o)
                {
                    row.optionTexts.add (xfuzzText (in, 8));
                    row.optionIDs.add (in.xint());
                }
            }
        }
        if (nullList)
            selection.views.add (nullptr);

        grid.XsetSize ((int) (int16_t) in.xnumber (2), (int) (int16_t) in.xnumber (2));
        grid.XloadPropertyPanel (nullptr, &selection.views, (in.xbyte() & 1) != 0, true);

        // Exactly the recorded rows are shown, each in a place of its own below the last.
        for (int id = 0; id < XObjectPropertyDisplay::C_propertyCount; ++id)
        {
            bool recorded = false;
            for (int o = 0; o < objects; ++o)
                recorded = recorded || selection[o].rows.count (id) != 0;
            xdesignerCheck (grid.XisRowShown (id) == recorded);
            xdesignerCheck ((grid.XgetRowTop (id) >= 0) == recorded);
        }
        xdesignerCheck (grid.getHeight() >= 0 && grid.getWidth() >= 0);

        Image canvas (Image::ARGB, 200, 300, true, SoftwareImageType());
        {
            Graphics g (canvas);
            grid.paintEntireComponent (g, true);
        }

        // An edit in the form the row's box sends it.
        const int edited = (int) (in.xnumber (2) % 260);
        var value = xsentValue (in, edited);
        grid.XpropertyDataChangedHandler (edited, value);
        // A link view keeps its wire tag to its own link model: a recording model never hears it.
        const bool keptByTheView = std::is_same<ViewKind, XGUILink>::value && edited == (int) XLink::C_tagNameProperty;
        const bool reaches = isPositiveAndBelow (edited, XObjectPropertyDisplay::C_propertyCount) && ! keptByTheView;
        for (int o = 0; o < objects; ++o)
            xdesignerCheck (selection[o].edits.size() == (reaches ? 1 : 0));

        // The grid keeps the views until the next load: load nothing before they go.
        grid.XloadPropertyPanel (nullptr, (Array<ViewKind*>*) nullptr, true, true);
    }

    // One grid for the process, as the property panel makes one: every input loads it afresh and
    // leaves it empty.
    inline XObjectPropertyDisplay* xfuzzPropertyGrid = nullptr;

    void xfuzzGrid (XFuzzByteReader& in)
    {
        if (xfuzzPropertyGrid == nullptr)
            xfuzzPropertyGrid = new XObjectPropertyDisplay();
        auto& grid = *xfuzzPropertyGrid;
        const int shape = in.xbyte();
        const int objects = 1 + (shape >> 2) % 4;
        const bool nullList = (shape & 0x40) != 0;
        switch (shape & 3)
        {
            case 0:  xfuzzGridOf<XGUISizableComponent> (grid, in, objects, nullList); break;
            case 1:  xfuzzGridOf<XGUILink> (grid, in, objects, nullList); break;
            case 2:  xfuzzGridOf<XGUIIO> (grid, in, objects, nullList); break;
            default:
                grid.XloadPropertyPanel (nullptr, (XBaseEditor*) nullptr, true, true);
                xdesignerCheck (grid.getHeight() == 0);
                break;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartViewsOnce();
    static XSilentBoxes boxes;
    XMessageBox::XsetResponder (&boxes);

    XFuzzByteReader in (data, size);
    switch (in.xbyte() % 3)
    {
        case 0:  xfuzzPageBackground (in); break;
        case 1:  xfuzzOpenState (in); break;
        default: xfuzzGrid (in); break;
    }
    return 0;
}
