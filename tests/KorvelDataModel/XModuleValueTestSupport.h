#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "XCompilableStandIn.h"
#include "XModelTestClasses.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

/*  Module definitions made from XML text for the tests of module values, and the text an object
    writes with chosen write flags. */
namespace XModuleValueTest
{
    using XDefinitionTest::xparse;

    // Installs a DSP module definition from its element text; removed with xremoveDefinition.
    inline XDSPModuleDefinition* xinstallDefinition (const String& text)
    {
        auto element = xparse (text);
        if (element == nullptr)
            return nullptr;
        XObjectDefinition::Ptr definition (new XDSPModuleDefinition());
        const unsigned int id = definition->XloadXML (element.get());
        if (id == 0 || ! XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryDSP, id, definition))
            return nullptr;
        return dynamic_cast<XDSPModuleDefinition*> (definition.get());
    }

    inline void xremoveDefinition (unsigned int id)
    {
        XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryDSP, id);
    }

    // What a writer puts into a stream.
    inline String xwriteWith (const std::function<bool (FileOutputStream*)>& writer)
    {
        const File file = File::createTempFile ("module");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && writer (&stream);
        }
        String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    // A module whose current values follow its definition, written as a COMPONENT element.
    class XTestModule : public XCompilableStandIn<XCompilableComponent>
    {
    public:
        String XgetModuleDefinitionName() override    { return XgetObjectDefinitionName(); }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return XModelTest::xwriteElement (s, "COMPONENT", [&] { return XCompilableComponent::XupdateXML (s, a, b, c); });
        }
        bool XsetAuxCountForTest (int count)    { return xsetAuxCount (count); }
    };

    class XRecordingListener : public XModuleComponentListener
    {
    public:
        void XcurrentValueUpdatedHandler (unsigned int key, bool all) override    { events.emplace_back (key, all); }
        void XnumOfFrequencyBandUpdatedHandler (unsigned int) override {}
        void XmoduleResourceUpdateRequestHandler (XBaseObject*) override {}
        std::vector<std::pair<unsigned int, bool>> events;
    };
}
