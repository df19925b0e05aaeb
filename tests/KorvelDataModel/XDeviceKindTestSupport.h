#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelUtility/XLogger.h"
#include <gtest/gtest.h>
#include <memory>

/*  What the tests of the device kinds share: the embedded device definitions of the program
    (the designer's library mode), a model definition of the test's own filed in their place,
    and the object a device kind makes through the factory. */
namespace XDeviceKindTest
{
    // The embedded definition tables of the designer's mode while an instance lives.
    using XEmbeddedDeviceDefinitions = XCardTest::XEmbeddedDefinitions;

    // Files a device model of the given DEFINITION attributes (ID, NAME and the rest) in the
    // device library, in place of any definition of that ID.
    inline void xfileDeviceDefinition (const String& attributes)
    {
        XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
        const auto element = XDefinitionTest::xparse ("<DEFINITION " + attributes + "/>");
        const unsigned int id = definition->XloadXML (element.get());
        EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, id,
                                                                                    definition.get()));
    }

    // The object the factory makes for the ID, as the class the test expects (null otherwise).
    template <typename ObjectClass>
    std::unique_ptr<ObjectClass> xcreate (KorvelObjectID id, const XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, parent, nullptr));
        if (dynamic_cast<ObjectClass*> (made.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<ObjectClass> (dynamic_cast<ObjectClass*> (made.release()));
    }
}
