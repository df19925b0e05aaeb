#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"
#include "../../KorvelDataModel/XModelTestView.h"
#include <map>
#include <memory>
#include <vector>

/*  Objects that publish rows of the property grid as a test (or a fuzz input) dictates, and write
    down every edit the grid sends them. No test framework here: the fuzz target and the grid
    benchmark use it too. */
namespace XPropertyGridTest
{
    // One recorded row: its value, read-only flag and, for a choice row, the options.
    struct XRecordedRow
    {
        var value;
        bool readOnly = false;
        bool hasOptions = false;
        StringArray optionTexts;
        Array<int> optionIDs;
    };

    // A model that records exactly its rows and takes every edit as the new value of the row.
    class XRecordingModel : public XSizableComponent
    {
    public:
        bool XloadPropertyAttributes (XPropertyDataList& list, bool editingFlag, bool dragFlag) override
        {
            ++loads;
            editing = editingFlag;
            dragAndDrop = dragFlag;
            for (const auto& entry : rows)
            {
                const auto id = static_cast<KorvelPropertyID> (entry.first);
                list.XaddPropertyData (id, entry.second.readOnly, entry.second.value);
                if (entry.second.hasOptions)
                    list.XsetPropertyOptions (id, entry.second.optionTexts, entry.second.optionIDs);
            }
            return true;
        }

        bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override
        {
            // A real as its own text: the variant's conversion is undefined for one that is no number.
            edits.add (String ((int) id) + "=" + (value.isDouble() ? String ((double) value) : value.toString()));
            if (refuse)
                return false;
            rows[(int) id].value = value;
            return true;
        }

        XRecordedRow& xrow (int id, const var& value, bool readOnly = false)
        {
            auto& row = rows[id];
            row.value = value;
            row.readOnly = readOnly;
            return row;
        }

        std::map<int, XRecordedRow> rows;
        StringArray edits;
        int loads = 0;
        bool editing = false;
        bool dragAndDrop = false;
        bool refuse = false;
    };

    // The grid in a white window of its own on the display, laid out for the window's size.
    class XGridWindow : public Component
    {
    public:
        explicit XGridWindow (Rectangle<int> bounds)
        {
            // The program's own look: the boxes' text colours come from it.
            setLookAndFeel (&lookAndFeel);
            setOpaque (true);
            setBounds (bounds);
            addToDesktop (ComponentPeer::windowIsTemporary);
            setVisible (true);
            addAndMakeVisible (grid);
            grid.XsetSize (bounds.getWidth(), bounds.getHeight());
        }

        ~XGridWindow() override
        {
            removeFromDesktop();
            setLookAndFeel (nullptr);
        }

        void paint (Graphics& g) override    { g.fillAll (Colours::white); }

        XLookAndFeel lookAndFeel { StringArray() };
        XObjectPropertyDisplay grid;
    };

    // A view of a recording model (a sizable view, a link or an IO point), owned with it.
    template <typename ViewKind>
    struct XRecordingObject
    {
        XRecordingObject() : view (std::make_unique<XModelTest::XTestViewOf<ViewKind>> (&model)) {}
        ~XRecordingObject()    { view.reset(); }

        XRecordingModel model;
        std::unique_ptr<ViewKind> view;
    };

    // A number of recording objects and the list of their views that an editor would pass.
    template <typename ViewKind = XGUISizableComponent>
    struct XRecordingSelection
    {
        explicit XRecordingSelection (int count)
        {
            for (int i = 0; i < count; ++i)
            {
                objects.push_back (std::make_unique<XRecordingObject<ViewKind>>());
                views.add (objects.back()->view.get());
            }
        }

        XRecordingModel& operator[] (int i)    { return objects[(size_t) i]->model; }

        std::vector<std::unique_ptr<XRecordingObject<ViewKind>>> objects;
        Array<ViewKind*> views;
    };
}
