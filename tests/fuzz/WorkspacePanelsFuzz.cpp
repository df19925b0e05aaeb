#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlTable.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "FuzzGUI.h"
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

/*  What a project file may put into the designer's workspace panels, through their placement and
    the two list tables. The first byte picks the section, the next ten are the section's numbers
    (for the panel: tile count and position, then the drag distances), the rest is an element's
    text:
    - 0: an EDIT_ATTR element (any X, Y, WIDTH, HEIGHT, SCALE) placing a child editor panel, with a
      page editor in it, inside a top-level panel that leaves its children 600 x 400: sized, zoomed,
      laid out, dragged, tiled and back. The panel stays inside its parent, at least 120 x 50, and
      its content keeps a finite size no larger than the page at full scale.
    - 1: a SCHEDULER element (at most 200 entries) under a project with presets: the schedule
      table shows it, takes one combo edit and one name edit, and paints.
    - 2: a THIRD_PARTY_CONTROL element (at most 200 entries) under a project that names modules and
      parameters: the 3rd-party table shows it, takes one name edit, and paints.
    No crash, no sanitizer report; every table keeps a finite size. */
namespace
{
    constexpr int C_maxEntries = 200;
    constexpr int C_areaWidth = 600;
    constexpr int C_areaHeight = 400;
    constexpr int C_pageWidth = 800;
    constexpr int C_pageHeight = 600;

    class XAnsweringResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return answer; }
        bool answer = false;
    };

    // A preset list of a few named presets.
    class XWorkspacePresets : public XProjectPresetContainer
    {
    public:
        String XgetPresetName (uint16 presetID) override
        {
            return presetID < 8 ? "Preset " + String (presetID) : String();
        }
    };

    // A project whose devices name every module and parameter, with the preset list above.
    class XWorkspaceProject : public XProjectContainer
    {
    public:
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return &presets; }
        String XgetProjectDeviceModuleName (unsigned short, unsigned short module) override    { return "Module " + String (module); }
        String XgetProjectDeviceModuleParamName (unsigned short, unsigned short, unsigned char parameter) override
        {
            return "Level " + String ((int) parameter);
        }

        XWorkspacePresets presets;
    };

    std::unique_ptr<XmlElement> xparseWorkspaceElement (const uint8_t* data, size_t size)
    {
        const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 20));
        String error;
        return XXMLReader::XparseText (text, error);
    }

    template <typename Kind>
    std::unique_ptr<Kind> xmakeWorkspaceObject (KorvelObjectID id)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        std::unique_ptr<Kind> kind (dynamic_cast<Kind*> (made.get()));
        xcheck (kind != nullptr);
        made.release();
        return kind;
    }

    void xpaintWorkspaceComponent (Component& component)
    {
        const int w = jlimit (1, 2048, component.getWidth());
        const int h = jlimit (1, 8192, component.getHeight());
        Image image (Image::ARGB, w, h, true);
        Graphics g (image);
        component.paintEntireComponent (g, true);
    }

    //==============================================================================
    void xplaceEditorPanel (XFuzzByteReader& numbers, const XmlElement& element)
    {
        if (! element.hasTagName ("EDIT_ATTR"))
            return;
        XComponentEditingAttributes attributes;
        attributes.XloadXMLAttribute (const_cast<XmlElement*> (&element));

        auto page = xmakeWorkspaceObject<XControlPanelContainer> (130020);
        page->XsetContainerSize (C_pageWidth, C_pageHeight);

        XEditorPanel parent (nullptr);
        parent.setBounds (0, 0, C_areaWidth + 4, C_areaHeight + 15 + 4);
        auto* panel = new XEditorPanel (&parent);
        parent.addAndMakeVisible (panel);
        auto* editor = dynamic_cast<XBaseEditor*> (XBaseObject::XcreateObject (220008, nullptr, dynamic_cast<XBaseObject*> (page.get())));
        xcheck (editor != nullptr);
        panel->XsetEditor (editor);
        panel->XsetEditingComponentAttributePtr (&attributes);

        const auto inside = [&parent, &panel]
        {
            const auto bounds = panel->getBounds();
            xcheck (parent.getLocalBounds().contains (bounds));
            xcheck (bounds.getWidth() >= XBaseTitleBarPanel::C_minimumWidth && bounds.getHeight() >= XBaseTitleBarPanel::C_minimumHeight);
            const auto content = panel->XgetContentComponent()->getLocalBounds();
            xcheck (content.getWidth() >= 0 && content.getWidth() <= C_pageWidth);
            xcheck (content.getHeight() >= 0 && content.getHeight() <= C_pageHeight);
            xcheck (std::isfinite (panel->XgetEditor()->getTransform().mat00));
        };

        panel->XsetSizeAndPosition (attributes.x, attributes.y, attributes.width, attributes.height);
        inside();
        panel->XsetContentZoomScale (static_cast<float> (XBaseTitleBarPanel::XgetAttributeZoomScale (&attributes)));
        panel->XupdateEditorZoomFactor();
        panel->resized();
        inside();

        const int count = numbers.xbyte() % 6;
        const int position = numbers.xbyte() % 6;
        const int dx = numbers.xint();
        const int dy = numbers.xint();
        panel->XtitleDragStartHandler();
        panel->XtitleDragEventHandler (dx, dy);
        panel->XtitleDragEndHandler();
        inside();

        panel->XtilePanel (count, position);
        parent.resized();
        panel->XrepositionTilePanel();
        panel->XresumeTilePanel();
        panel->XsetPosition (attributes.x, attributes.y);
        panel->XsetSize (attributes.width, attributes.height);
        panel->XupdateMaximumPanelSize();
        xpaintWorkspaceComponent (parent);

        panel->XsetEditingComponentAttributePtr (nullptr);
        delete panel;
    }

    //==============================================================================
    // A list element (at most 200 entries) loaded into its container and shown by its table under
    // the project; `edit` makes the section's edits on a row; then the table paints.
    template <typename List, typename Table>
    void xshowList (const XmlElement& element, const std::function<void (Table&, int row)>& edit)
    {
        if (! element.hasTagName (List::C_elementTag) || element.getNumChildElements() > C_maxEntries)
            return;
        auto list = xmakeWorkspaceObject<List> (List::C_objectID);
        if (! list->XloadXML (const_cast<XmlElement*> (&element)))
            return;

        XWorkspaceProject project;
        Table table;
        table.XactivateScreen (&project, list.get());
        table.XupdateScreen();
        xcheck (table.getHeight() >= 0 && table.getHeight() <= 22 * C_maxEntries + 200);
        if (table.XgetNumberOfRows() > 0)
            edit (table, 0);
        xcheck (table.getHeight() >= 0 && table.getHeight() <= 22 * C_maxEntries + 200);
        xpaintWorkspaceComponent (table);
        table.XdeActivateScreen();
    }

    void xshowSchedules (XFuzzByteReader& numbers, const XmlElement& element)
    {
        xshowList<XProjectScheduleContainer, XSchedulerTable> (element, [&numbers] (XSchedulerTable& table, int)
        {
            const int row = numbers.xbyte() % table.XgetNumberOfRows();
            const int column = numbers.xbyte() % 16;
            table.XupdateComboBoxValue (row, column, numbers.xint());
            String name ("Schedule_" + String (numbers.xbyte()));
            if (table.XgetNumberOfRows() > 0)
                table.XupdateStringValue (row % table.XgetNumberOfRows(), 1, name);
        });
    }

    void xshowThirdPartyControls (XFuzzByteReader& numbers, const XmlElement& element)
    {
        xshowList<XProjectThirdPartyControlContainer, XSM3rdPartyControlTable> (element, [&numbers] (XSM3rdPartyControlTable& table, int)
        {
            String name ("Control_" + String (numbers.xbyte()));
            table.XupdateStringValue (numbers.xbyte() % table.XgetNumberOfRows(), 1, name);
        });
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartViewsOnce();
    static XAnsweringResponder responder;
    XMessageBox::XsetResponder (&responder);

    constexpr size_t header = 11;
    if (size < header)
        return 0;
    XFuzzByteReader numbers (data + 1, header - 1);
    const auto element = xparseWorkspaceElement (data + header, size - header);
    if (element == nullptr)
        return 0;

    switch (data[0] % 3)
    {
        case 0:  xplaceEditorPanel (numbers, *element); break;
        case 1:  xshowSchedules (numbers, *element); break;
        default: xshowThirdPartyControls (numbers, *element); break;
    }

    // The side panels that a hosted editor fills go with the input.
    XObjectPropertyPanel::XclearInstance();
    XComponentSelectionPanel::XclearInstance();
    XMessageBox::XsetResponder (nullptr);
    return 0;
}
