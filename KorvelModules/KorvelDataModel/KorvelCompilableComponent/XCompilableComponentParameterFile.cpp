#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The parameter file of one module: its kind and layout in the element DSP_PARAMETER and its
    current values as one PRESET element, in the common XML form with file type 12. */

namespace
{
    const String C_parameterFileTag ("DSP_PARAMETER");
    const String C_parameterFileDefinitionNameTag ("DSP_DEF_NAME");
    const String C_parameterFileInGroupTag ("NUM_IN_GROUP");
    const String C_parameterFileOutGroupTag ("NUM_OUT_GROUP");
    const String C_parameterFileAuxTag ("NUM_AUX");

    constexpr XLiteralID C_parameterFileInternalError = 71;
    constexpr XLiteralID C_parameterFileWrongType = 291;
    constexpr XLiteralID C_parameterFileMismatch = 292;

    String xparameterFileError (const char* code)
    {
        return XLiteral::XgetString (C_parameterFileInternalError) + code + "\n";
    }

    String xparameterFileAttribute (const String& name, const String& value)
    {
        return " " + name + "=\"" + value + "\"";
    }
}

bool XCompilableComponent::XexportCurrentValueToFile (const File& target, String& message)
{
    auto* definition = xgetDSPModuleDefinition();

    if (definition == nullptr || currentValues == nullptr)
    {
        message = xparameterFileError ("DSP0009");
        return false;
    }

    // The file is written beside the chosen one and renamed over it once every byte is on the
    // disk: a full stick or share, or a write cut short, leaves the user's file as it was.
    const char* failedStep = "DSP0009";
    const bool written = XUtility::XwriteFileThroughTemp (target, [&] (FileOutputStream& stream)
    {
        if (! XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeModuleValues))
        {
            XLogger::Xlog (XLogLevelError, "XCompilableComponent::XexportCurrentValueToFile: Error writing header");
            failedStep = "DSP0003";
            return false;
        }

        const String startTag = "\n<" + C_parameterFileTag + " "
                              + xparameterFileAttribute (C_parameterFileDefinitionNameTag, XXMLUtility::XconvertTextForXML (definition->XgetDefinitionName()))
                              + xparameterFileAttribute (C_parameterFileInGroupTag, String (XgetNumberOfInGroup()))
                              + xparameterFileAttribute (C_parameterFileOutGroupTag, String (XgetNumberOfOutGroup()))
                              + xparameterFileAttribute (C_parameterFileAuxTag, String (auxCount)) + ">";
        if (! XXMLUtility::XappendText (&stream, startTag))
        {
            failedStep = "DSP0004";
            return false;
        }

        if (! currentValues->XupdateXML (&stream, true, false, true))
        {
            failedStep = "DSP0005";
            return false;
        }

        if (! XXMLUtility::XappendText (&stream, "\n</" + C_parameterFileTag + ">\n"))
        {
            failedStep = "DSP0006";
            return false;
        }

        if (! XXMLUtility::XwriteXMLFooter (&stream))
        {
            XLogger::Xlog (XLogLevelError, "XCompilableComponent::XexportCurrentValueToFile: Error writing footer");
            failedStep = "DSP0007";
            return false;
        }

        // What is left may fail only in the size check or the rename.
        failedStep = "DSP0008";
        return true;
    });

    if (written)
        return true;

    // Without a call of the writer the temporary file could not be made beside the target.
    if (String (failedStep) == "DSP0008")
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XexportCurrentValueToFile: Error copying temp file");
    message = xparameterFileError (failedStep);
    return false;
}

bool XCompilableComponent::xreadCurrentValueSet (XmlElement* root, String& message)
{
    auto* definition = xgetDSPModuleDefinition();

    for (auto* parameters : root->getChildWithTagNameIterator (C_parameterFileTag))
    {
        if (parameters->getStringAttribute (C_parameterFileDefinitionNameTag) != definition->XgetDefinitionName()
            || parameters->getIntAttribute (C_parameterFileInGroupTag, 0) != XgetNumberOfInGroup()
            || parameters->getIntAttribute (C_parameterFileOutGroupTag, 0) != XgetNumberOfOutGroup()
            || parameters->getIntAttribute (C_parameterFileAuxTag, 0) != auxCount)
        {
            message = XLiteral::XgetString (C_parameterFileMismatch);
            return false;
        }

        for (auto* presetElement : parameters->getChildWithTagNameIterator (XModulePreset::C_presetTag))
        {
            auto preset = xcreatePresetObject();
            if (preset != nullptr && preset->XloadXML (presetElement) && preset->XgetPresetID() == C_currentValueSetID)
            {
                currentValues = std::move (preset);
                return true;
            }
        }
    }

    message = xparameterFileError ("DSP0010");
    return false;
}

bool XCompilableComponent::XimportCurrentValueFromFile (const File& source, String& message)
{
    if (xgetDSPModuleDefinition() == nullptr || currentValues == nullptr || ! source.existsAsFile())
    {
        message = xparameterFileError ("DSP0010");
        return false;
    }

    String consoleApp, appVersion;
    KorvelOemID oem = KorvelOemKorvel;
    if (XXMLUtility::XretrieverKorvelXMLType (source, consoleApp, appVersion, oem) != KorvelXMLTypeModuleValues)
    {
        message = XLiteral::XgetString (C_parameterFileWrongType);
        return false;
    }

    String error;
    auto root = XXMLReader::XparseFile (source, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XimportCurrentValueFromFile: Cannot parse " + source.getFullPathName()
                                           + " *** Error : " + error);
        message = xparameterFileError ("DSP0010");
        return false;
    }

    if (! xreadCurrentValueSet (root.get(), message))
        return false;

    // The values changed under the module's controls and the document.
    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
    return true;
}

bool XCompilableComponent::XimportCurrentValueFromResource (const String& resourceName, String& message)
{
    if (xgetDSPModuleDefinition() == nullptr || currentValues == nullptr)
    {
        message = xparameterFileError ("DSP0010");
        return false;
    }

    int size = 0;
    const char* data = XObjectDefinitionLibrary::XgetNamedResource (resourceName.toRawUTF8(), size);
    String error;
    auto root = XXMLReader::XparseText (data != nullptr ? String::fromUTF8 (data, size) : String(), error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XimportCurrentValueFromResource: Cannot Parse XML from resource:"
                                           + resourceName + " *** Error : " + error);
        return false;
    }

    return xreadCurrentValueSet (root.get(), message);
}
