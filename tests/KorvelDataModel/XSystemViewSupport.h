#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "BinaryData.h"

/*  A system view for the benchmark and the fuzz target (no test framework): a page of system
    components read and written as the project's system view is, the system component library
    filled from the embedded table, and a generated view of many components and cables. */
namespace XSystemView
{
    constexpr KorvelObjectID C_viewID = 6100420;

    inline const String C_viewTags[] = { "COMPONENT" };

    class XView : public XNamedContainer
    {
    public:
        XView()
        {
            allowedChildTags = C_viewTags;
            allowedChildTagCount = 1;
        }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return XXMLUtility::XappendText (s, "\n<PAGE") && XNamedContainer::XupdateXML (s, a, b, c)
                && XXMLUtility::XappendText (s, "\n</PAGE>");
        }
    };

    inline XBaseObject* xmakeView (KorvelObjectID id)
    {
        return id == C_viewID ? new XView() : nullptr;
    }

    inline std::unique_ptr<XView> xnewView()
    {
        return std::unique_ptr<XView> (dynamic_cast<XView*> (XBaseObject::XcreateObject (C_viewID, nullptr, nullptr)));
    }

    // Files every definition of the embedded system component table into the system component
    // library and returns their IDs (empty when the table does not read).
    inline Array<unsigned int> xloadSystemDefinitions()
    {
        Array<unsigned int> ids;
        int size = 0;
        const char* data = BinaryData::getNamedResource ("KorvelSystemComponentConf_xml", size);
        String error;
        auto root = data != nullptr ? XXMLReader::XparseText (String::fromUTF8 (data, size), error) : nullptr;
        if (root == nullptr)
            return ids;

        auto* manager = XDefinitionLibraryManager::XgetInstance();
        for (auto* library : root->getChildWithTagNameIterator ("LIBRARY"))
        {
            for (auto* element : library->getChildWithTagNameIterator ("DEFINITION"))
            {
                XObjectDefinition::Ptr definition (new XSystemComponentDefinition());
                const unsigned int id = definition->XloadXML (element);
                if (manager->XreplaceDefinition (KorvelDefintionLibrarySystemComponent, id, definition))
                    ids.add (id);
            }
        }
        return ids;
    }

    inline String xwriteText (XBaseObject& object)
    {
        const File file = File::createTempFile ("system-view");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && object.XupdateXML (&stream, false, false, false);
        }
        const String text = written ? file.loadFileAsString() : String();
        file.deleteFile();
        return text;
    }

    // A view of `components` audio components with 16 inputs and 16 outputs each, joined in a ring
    // by `cables` cables with their texts (at most 16 per component), written as a project holds it.
    inline String xgenerateView (int components, int cables)
    {
        auto view = xnewView();
        if (view == nullptr)
            return {};

        Array<XSystemComponent*> units;
        for (int i = 0; i < components; ++i)
        {
            auto* unit = dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (70008, view.get(), nullptr));
            if (unit == nullptr)
                return {};
            view->XaddChild (unit);
            unit->XsetName ("Unit " + String (i));
            unit->XsetNumberOfInGroup (16);
            unit->XsetNumberOfOutGroup (16);
            units.add (unit);
        }

        for (int i = 0; i < cables; ++i)
        {
            auto* from = units[i % components];
            auto* to = units[(i + 1) % components];
            const int port = i / components;
            auto* cable = dynamic_cast<XSystemLink*> (
                from->XgetOutputPoint (port)->XcreateNewOutputLink (from->XgetComponentID(), port, to->XgetComponentID(), port));
            if (cable == nullptr)
                return {};
            var id ("C" + String (i + 1)), type ("Cat6 <shielded>");
            cable->XupdatePropertyAttributes (XSystemLink::C_cableIDProperty, id);
            cable->XupdatePropertyAttributes (XSystemLink::C_cableTypeProperty, type);
        }

        return xwriteText (*view);
    }
}
