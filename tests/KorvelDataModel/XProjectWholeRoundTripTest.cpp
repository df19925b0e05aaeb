#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteBasedDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <memory>

// A whole project as the designer makes one: every device model of the device library dropped in
// with its default children, and one of every control-logic block in the project's logic. Saved,
// read and saved again, the file is the same to the byte, and nothing is skipped on the way.
namespace
{
    class XWholeProjectRoundTrip : public ::testing::Test
    {
    protected:
        static std::unique_ptr<XProjectContainer> newProject()
        {
            std::unique_ptr<XProjectContainer> made (dynamic_cast<XProjectContainer*> (
                XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            EXPECT_NE (made, nullptr);
            return made;
        }

        // A model dropped into the project as the project editor places it.
        static bool drop (XProjectContainer& project, KorvelObjectID id)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &project, nullptr));
            if (dynamic_cast<XBaseDevice*> (made.get()) == nullptr)
                return false;

            if (auto* device = dynamic_cast<XTaldorBaseDevice*> (made.get()))
            {
                device->XreConstructIOPointsFromDefinition();
                if (device->XgetNumberOfChild() == 0)
                    device->XcreateDefaultChild();
            }
            else if (auto* bellaforte = dynamic_cast<XBellaforteBasedDevice*> (made.get()))
            {
                if (bellaforte->XgetNumberOfChild() == 0)
                    bellaforte->XcreateDefaultChild();
            }
            else if (auto* system = dynamic_cast<XSystemComponent*> (made.get()))
            {
                system->XreConstructIOPointsFromDefinition();
            }
            project.XaddChild (made.release());
            return true;
        }

        // A block placed in the logic as the control-logic editor places it.
        static bool place (XControlSchematicContainer& logic, KorvelObjectID id)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &logic, nullptr));
            auto* block = dynamic_cast<XCTLModuleComponent*> (made.get());
            if (block == nullptr)
                return false;
            block->XreConstructIOPointsFromDefinition();
            logic.XaddChild (made.release());
            return true;
        }

        // The designer's library mode with the program's embedded tables.
        XCardTest::XEmbeddedDefinitions definitions;
        XTaldorDSPDeviceTest::DataFolder data;
        XModelTest::XScriptedResponder boxes;
    };
}

TEST_F (XWholeProjectRoundTrip, EveryModelAndEveryBlockSavesReadsAndSavesTheSameBytes)
{
    ASSERT_TRUE (definitions.loaded);
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    auto project = newProject();
    ASSERT_NE (project, nullptr);

    StringArray notDevices, notBlocks;
    for (int id : libraries->XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice))
        if (! drop (*project, (KorvelObjectID) id))
            notDevices.add (String (id));

    auto* logic = project->XgetProjectControlSchematicContainer();
    ASSERT_NE (logic, nullptr);
    // The blocks the palette offers: a hidden definition stands for no block.
    for (int id : libraries->XgetDefinitionIDList (KorvelDefintionLibraryControlLogic))
    {
        const auto definition = libraries->XgetDefinition ((unsigned int) id);
        if (definition == nullptr || definition->XisHidden() || definition->XisMarkedDeleted())
            continue;
        if (! place (*logic, (KorvelObjectID) id))
            notBlocks.add (String (id));
    }

    EXPECT_TRUE (notDevices.isEmpty()) << "models the factory makes no device of: " << notDevices.joinIntoString (" ");
    EXPECT_TRUE (notBlocks.isEmpty()) << "blocks the factory makes no block of: " << notBlocks.joinIntoString (" ");
    EXPECT_GT (project->XgetNumberOfChild(), 0);
    EXPECT_GT (logic->XgetNumberOfChild(), 0);

    const File first = data.file ("First.xml");
    ASSERT_TRUE (project->XsaveProjectXML (first)) << boxes.texts.joinIntoString ("\n");

    auto copy = newProject();
    ASSERT_NE (copy, nullptr);
    String message;
    XLogCapture log (XLogLevelWarning);
    ASSERT_TRUE (copy->XloadProjectXML (first.getFullPathName(), message)) << message;
    EXPECT_EQ (log.XcountLinesContaining ("Skipping element"), 0) << log.XgetText();
    EXPECT_EQ (copy->XgetNumberOfChild(), project->XgetNumberOfChild());
    EXPECT_EQ (copy->XgetProjectControlSchematicContainer()->XgetNumberOfChild(), logic->XgetNumberOfChild());

    const File second = data.file ("Second.xml");
    ASSERT_TRUE (copy->XsaveProjectXML (second)) << boxes.texts.joinIntoString ("\n");
    const String firstText = first.loadFileAsString(), secondText = second.loadFileAsString();
    // The 3rd-party device of the library is among them.
    EXPECT_TRUE (firstText.contains ("\n<THIRD_PARTY_DEVICE "));
    if (firstText != secondText)
    {
        const auto a = StringArray::fromLines (firstText), b = StringArray::fromLines (secondText);
        int line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line])
            ++line;
        ADD_FAILURE() << "the second save differs from line " << line + 1 << ":\n" << a[line] << "\n" << b[line];
    }
}
