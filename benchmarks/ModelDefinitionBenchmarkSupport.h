#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XXMLReader.h"

/*  A benchmark that needs other figures for a device model's processor than the processor table
    gives files its own in the table's place (same ID and name), then files the model again from
    the program's own table text, which then finds it. */
namespace korvelbench
{
    // Files the processor of `processorElement` (a DEFINITION element's text) under `processorID`,
    // and the model `modelID` of the program's device table again; false when either is refused
    // or the model then has no MIPS.
    inline bool xfileModelWithProcessor (const String& processorElement, unsigned int processorID, KorvelObjectID modelID)
    {
        String error;
        const auto element = XXMLReader::XparseText (processorElement, error);
        XDeviceProcessorDefinition::Ptr processor (new XDeviceProcessorDefinition());
        if (element == nullptr || processor->XloadXML (element.get()) == 0
            || ! XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryProcessor, processorID,
                                                                              processor.get()))
            return false;

        int size = 0;
        const char* table = BinaryData::getNamedResource ("KorvelTaldorDeviceComponentConf_xml", size);
        if (table == nullptr)
            return false;
        const auto root = XXMLReader::XparseText (String::fromUTF8 (table, size), error);
        XmlElement* modelElement = nullptr;
        if (root != nullptr)
            for (auto* library : root->getChildIterator())
                for (auto* definition : library->getChildWithTagNameIterator ("DEFINITION"))
                    if (definition->getIntAttribute ("ID") == (int) modelID)
                        modelElement = definition;
        XTaldorDeviceDefinition::Ptr model (new XTaldorDeviceDefinition());
        return modelElement != nullptr && model->XloadXML (modelElement) != 0 && model->XgetDeviceMIPs() > 0
            && XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice,
                                                                            (unsigned int) modelID, model.get());
    }
}
