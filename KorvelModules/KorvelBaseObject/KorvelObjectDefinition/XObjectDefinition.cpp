#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XObjectDefinition::C_trueText ("TRUE");

unsigned int XObjectDefinition::XloadXML (XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!");
        return 0;
    }

    definitionID = static_cast<unsigned int> (element->getIntAttribute ("ID", 0));

    if (definitionID == 0 && ! zeroIDAllowed)
    {
        XLogger::Xlog (XLogLevelError, "XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!");
        return 0;
    }

    hidden = xreadFlag (*element, "HIDDEN");
    name = element->getStringAttribute ("NAME");
    description = element->getStringAttribute ("DESC");
    category1 = element->getStringAttribute ("CAT1");
    category2 = element->getStringAttribute ("CAT2");
    return definitionID;
}

bool XObjectDefinition::XupdateXML (FileOutputStream* stream)
{
    return xappendAttribute (stream, "ID", String (definitionID))
        && xappendTextAttribute (stream, "NAME", name)
        && xappendTextAttribute (stream, "DESC", description)
        && xappendTextAttribute (stream, "CAT1", category1)
        && xappendTextAttribute (stream, "CAT2", category2);
}

void XObjectDefinition::XcloneObject (XObjectDefinition* target)
{
    if (target == nullptr)
        return;

    target->definitionID = definitionID;
    target->name = name;
    target->description = description;
    target->zeroIDAllowed = zeroIDAllowed;
    target->hidden = hidden;
    target->category1 = category1;
    target->category2 = category2;
}

void XObjectDefinition::XinitDefinitionForLuaDriver()
{
    category1 = "Custom Defined";
    category2 = "Others";
    hidden = false;
}

//==============================================================================
bool XObjectDefinition::xreadFlag (const XmlElement& element, StringRef attribute)
{
    return element.getStringAttribute (attribute) == C_trueText;
}

uint16 XObjectDefinition::xreadHex16 (const XmlElement& element, StringRef attribute)
{
    return static_cast<uint16> (element.getStringAttribute (attribute).getHexValue32() & 0xffff);
}

int XObjectDefinition::xparseIndex (const String& name, int start, int maximum)
{
    auto text = name.getCharPointer();
    for (int i = 0; i < start; ++i)
        if (text.getAndAdvance() == 0)
            return -1;

    if (text.isEmpty() || (*text == '0' && text[1] != 0))
        return -1;

    int64 value = 0;
    for (juce_wchar c = text.getAndAdvance(); c != 0; c = text.getAndAdvance())
    {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > maximum)
            return -1;
    }
    return static_cast<int> (value);
}

Array<int> XObjectDefinition::xreadNumberList (const XmlElement& element, StringRef attribute)
{
    // Each run of characters between white space is one token, read as its leading integer
    // (0 when it has none), as String::getIntValue reads a whole text.
    Array<int> numbers;
    const String text = element.getStringAttribute (attribute);
    auto p = text.getCharPointer();

    for (;;)
    {
        while (CharacterFunctions::isWhitespace (*p))
            ++p;
        if (p.isEmpty())
            break;

        numbers.add (CharacterFunctions::getIntValue<int> (p));
        while (! p.isEmpty() && ! CharacterFunctions::isWhitespace (*p))
            ++p;
    }
    return numbers;
}

bool XObjectDefinition::xappendAttribute (FileOutputStream* stream, const String& attribute, const String& value)
{
    return XXMLUtility::XappendAttribute (stream, attribute, value);
}

bool XObjectDefinition::xappendTextAttribute (FileOutputStream* stream, const String& attribute, const String& value)
{
    return xappendAttribute (stream, attribute, XXMLUtility::XconvertTextForXML (value));
}
