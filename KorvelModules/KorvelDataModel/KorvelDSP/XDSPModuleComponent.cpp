#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelID/XUniqueName.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const uint32 XDSPModuleComponent::C_firTapTable[C_firTapCount] =
    { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095 };

const String XDSPModuleComponent::C_GEQFrequencyLabelString[C_GEQBandCount] =
{
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
};

const String XDSPModuleComponent::C_numFrequencyTag (" NUM_FRQ=\"");
const String XDSPModuleComponent::C_invalidModuleTag (" INVALID=\"");

namespace
{
    enum : int
    {
        xAudioPoint = 0,
        xLogicPoint = 1,
        xControlPoint = 6
    };

    bool xisLogicPool (int ioType) noexcept    { return ioType == xLogicPoint || ioType == xControlPoint; }

    uint16 xraise (uint16 id, uint16& highMark) noexcept
    {
        if (id > highMark)
            highMark = id;
        return id;
    }
}

XDSPModuleComponent::XDSPModuleComponent() = default;

XDSPModuleComponent::~XDSPModuleComponent()
{
    for (int id = 0; id < C_presetCount; ++id)
        XclearPreset ((uint16) id);
}

void XDSPModuleComponent::XobjectInitialize()
{
    valid = true;
    numberOfBands = 0;
    thirdPartyList.reset();
    XCompilableComponent::XobjectInitialize();
    xsetAllowedNames (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                      XIO::C_DSPAllowedIOCount);
    xsetAllowedContainerMask (XgetAllowedContainerMask() | C_schematicContainerBit);

    if (auto* definition = xgetDSPModuleDefinition())
        if (definition->XisMultiFrequency() && ! definition->XgetFrequencyList().isEmpty())
            xsetNumberOfFrequencyBand (definition->XgetFrequencyList().getFirst());
}

void XDSPModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCompilableComponent::XobjectClone (target, flag);
    auto* module = dynamic_cast<XDSPModuleComponent*> (target);
    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    module->valid = valid;
    module->numberOfBands = numberOfBands;

    module->thirdPartyList.reset();
    if (thirdPartyList != nullptr)
    {
        module->thirdPartyList = module->xcreate3rdPartyList();
        if (module->thirdPartyList != nullptr)
            thirdPartyList->XobjectClone (module->thirdPartyList.get(), flag);
    }
}

bool XDSPModuleComponent::xsetNumberOfFrequencyBand (int count)
{
    // The compilable component bounds the aux count, which sizes its value walks; a count it
    // refuses is not taken as the band count either.
    if (! xsetAuxCount (count))
        return false;
    numberOfBands = count;
    return true;
}

bool XDSPModuleComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;

    const int bands = element->getIntAttribute ("NUM_FRQ", 0);
    if (! xsetNumberOfFrequencyBand (bands))
    {
        XLogger::Xlog (XLogLevelError, "XDSPModuleComponent::XloadXMLAttribute: Invalid number of frequency band :" + String (bands));
        return false;
    }
    valid = element->getStringAttribute ("INVALID") != "TRUE";
    return true;
}

bool XDSPModuleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    XXMLPieces pieces;
    return xgatherDSPModuleAttributes (pieces, stream) && pieces.writeTo (stream);
}

bool XDSPModuleComponent::xgatherDSPModuleAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    return xgatherCompilableAttributes (pieces, stream) && pieces.appendTaggedNumber (C_numFrequencyTag, numberOfBands)
        && (valid || pieces.appendTagged (C_invalidModuleTag, XXMLUtility::C_strue));
}

bool XDSPModuleComponent::XloadXML (XmlElement* element)
{
    if (element == nullptr)
        return false;

    // The list comes from outside files: it is read and checked into a list of its own before
    // anything of the block changes, so a malformed one leaves the block as it was. Only the
    // first list element counts.
    std::unique_ptr<XDSP3rdPartyControlList> list;
    if (auto* listElement = element->getChildByName (XDSP3rdPartyControlList::C_listTag))
    {
        list = xcreate3rdPartyList();
        if (list == nullptr || ! list->XloadXML (listElement))
        {
            XLogger::Xlog (XLogLevelError, "XDSPModuleComponent->XloadXML: Error loading 3rd Party Config data!");
            return false;
        }
    }

    if (! XCompilableComponent::XloadXML (element))
        return false;

    if (list != nullptr)
        thirdPartyList = std::move (list);
    return true;
}

bool XDSPModuleComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<COMPONENT")
        && XCompilableComponent::XupdateXML (stream, first, second, third)
        && (thirdPartyList == nullptr || thirdPartyList->XupdateXML (stream, first, second, third))
        && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

bool XDSPModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr || definition->XgetDefinitionID() == 0 || ! definition->XisMultiFrequency())
        return true;

    const bool readOnly = ! (editing && movable) || ! XisEditable();
    const auto id = definition->XgetDefinitionID();
    if (id == C_firDefinitionID || id == C_customFirDefinitionID)
    {
        list.XaddPropertyData ((KorvelPropertyID) 180, readOnly, var (numberOfBands));
        if (id == C_customFirDefinitionID)
        {
            list.XaddPropertyData ((KorvelPropertyID) 181, readOnly, var (XLabelText::XgetLabel ((XLabelTextID) 846)));
            var coefficients;
            int count = 0;
            if (XgetCurrentValue (0, C_moduleChannel, 0, 6, coefficients))
                if (auto* block = coefficients.getBinaryData())
                    count = (int) (block->getSize() / 4);
            list.XaddPropertyData ((KorvelPropertyID) 182, true, var (count));
        }
        return true;
    }

    const auto property = (KorvelPropertyID) (id == C_roomCombinerDefinitionID ? 168 : 12);
    list.XaddPropertyData (property, readOnly, var (numberOfBands));
    list.XsetPropertyOptions (property, definition->XgetPossibleFrequencyStrings(), definition->XgetFrequencyList());
    return true;
}

bool XDSPModuleComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XCompilableComponent::XupdatePropertyAttributes (id, value))
        return true;
    if (id != 12 && id != 168 && id != 180)
        return false;

    if (! xsetNumberOfFrequencyBand ((int) value))
        return false;
    xreGenerateCurrentValueList (false, false, 0);
    xinvokeResourceChangedRequest();
    if (id == 180)
        for (auto* listener : Array<XModuleComponentListener*> (xgetValueListeners()))
            listener->XnumOfFrequencyBandUpdatedHandler ((unsigned int) numberOfBands);
    XpropagateParentModifiedState (true);
    return true;
}

String XDSPModuleComponent::XgetModuleDefinitionName()
{
    if (auto* definition = xgetDSPModuleDefinition())
        return definition->XgetDefinitionName();
    return {};
}

// Takes a buffer ID from the pool of the point type (logic and control share one) and raises
// that pool's high mark to it.
template <typename Take>
uint16 XDSPModuleComponent::xtakeFromPool (int ioType, uint16& audioHighMark, uint16& logicHighMark,
                                           const char* operation, Take&& take)
{
    if (ioType == xAudioPoint && C_audioIOBufferSequencePtr != nullptr)
        return xraise (take (*C_audioIOBufferSequencePtr), audioHighMark);
    if (xisLogicPool (ioType) && C_logicIOBufferSequencePtr != nullptr)
        return xraise (take (*C_logicIOBufferSequencePtr), logicHighMark);
    XLogger::Xlog (XLogLevelError, String ("XDSPModuleComponent::") + operation + ": Invalid point type!");
    return 0;
}

uint16 XDSPModuleComponent::XgetNextIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark)
{
    return xtakeFromPool (ioType, audioHighMark, logicHighMark, "XgetNextIOBuffer",
                          [] (auto& pool) { return pool.XgetNextIOBufferID(); });
}

uint16 XDSPModuleComponent::XgetEmptyInputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark)
{
    return xtakeFromPool (ioType, audioHighMark, logicHighMark, "XgetEmptyInputIOBuffer",
                          [] (auto& pool) { return pool.XgetEmptyInputPinID(); });
}

uint16 XDSPModuleComponent::XgetEmptyOutputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark)
{
    return xtakeFromPool (ioType, audioHighMark, logicHighMark, "XgetEmptyOutputIOBuffer",
                          [] (auto& pool) { return pool.XgetEmptyOutputPinID(); });
}

void XDSPModuleComponent::XreleaseIOBuffer (int ioType, uint16 buffer)
{
    if (ioType == xAudioPoint && C_audioIOBufferSequencePtr != nullptr)
        C_audioIOBufferSequencePtr->XreleaseIOBufferID (buffer);
    else if (xisLogicPool (ioType) && C_logicIOBufferSequencePtr != nullptr)
        C_logicIOBufferSequencePtr->XreleaseIOBufferID (buffer);
    else
        XLogger::Xlog (XLogLevelError, "XDSPModuleComponent::XreleaseIOBuffer: Invalid point type!");
}

XTaldorProcessType XDSPModuleComponent::XdetermineTaldorProcessType (KorvelValueDataType type)
{
    return (int) type == 4 ? XTaldorProcessTypeBinary : XTaldorProcessTypeDSP;
}

XComponentEditingAttributes* XDSPModuleComponent::XcreateEditingAttributes()
{
    return xobtainEditingAttributes (C_editingAttributesObjectID);
}

bool XDSPModuleComponent::xcheckSupport (const std::function<bool (const XDSPModuleDefinition&)>& supports)
{
    auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr)
        return false;
    const bool supported = supports (*definition);
    if (! supported)
        valid = false;
    return supported;
}

bool XDSPModuleComponent::XcheckValidModuleForDeviceProcessor (const String& processor)
{
    return xcheckSupport ([&] (const XDSPModuleDefinition& d) { return d.XisModuleSupportByProcessor (processor); });
}

bool XDSPModuleComponent::XcheckValidModuleForDeviceSamplingRate (KorvelDSPSamplingRate rate)
{
    return xcheckSupport ([rate] (const XDSPModuleDefinition& d) { return d.XisModuleSupportSamplingRate (rate); });
}

void XDSPModuleComponent::XaddResourceChangedListener (XModuleComponentListener* listener)
{
    resourceListeners.addIfNotAlreadyThere (listener);
}

void XDSPModuleComponent::XremoveResourceChangedListener (XModuleComponentListener* listener)
{
    resourceListeners.removeFirstMatchingValue (listener);
}

void XDSPModuleComponent::xinvokeResourceChangedRequest()
{
    const auto listeners = resourceListeners;
    for (auto* listener : listeners)
        listener->XmoduleResourceUpdateRequestHandler (this);
}

bool XDSPModuleComponent::XapplyParamCopyBuffer()
{
    auto* values = XgetCurrentValueSet();
    if (values == nullptr || ! XsameAsGlobalParamCopyBuffer())
        return false;

    C_globalModuleParamCopyBuffer.XapplyPreset (*values);
    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
    return true;
}

void XDSPModuleComponent::XcleanupGlobalCopyBuffer()
{
    C_globalModuleParamCopyBuffer.XcleanupPresetValues();
}

int XDSPModuleComponent::XgetFIRTapCount (int bands) noexcept
{
    // The band count is read from files: only 1 to 12 name a filter length.
    if (! isPositiveAndNotGreaterThan (bands, C_firTapCount) || bands == 0)
        return 0;
    return (int) C_firTapTable[bands - 1] + 1;
}

const String& XDSPModuleComponent::XgetGEQFrequencyLabel (int index) noexcept
{
    static const String empty;
    return isPositiveAndBelow (index, C_GEQBandCount) ? C_GEQFrequencyLabelString[index] : empty;
}

//==============================================================================
// 3rd-party control configurations.
std::unique_ptr<XDSP3rdPartyControlList> XDSPModuleComponent::xcreate3rdPartyList()
{
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XDSP3rdPartyControlList::C_objectID, this, nullptr));
    std::unique_ptr<XDSP3rdPartyControlList> list (dynamic_cast<XDSP3rdPartyControlList*> (object.get()));
    if (list != nullptr)
        object.release();
    return list;
}

bool XDSPModuleComponent::xmodified (bool changed)
{
    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}

unsigned int XDSPModuleComponent::XgetMaxNumOf3rdPartyConfig()
{
    return XgetDSPDeviceType() != KorvelDSPTypeCabrelon ? XDSP3rdPartyControlList::C_maxConfigLimit
                                                        : XDSP3rdPartyControlList::C_defaultMaxConfig;
}

bool XDSPModuleComponent::Xhas3rdPartyConfigDefined() const
{
    return thirdPartyList != nullptr && ! thirdPartyList->XisEmpty();
}

bool XDSPModuleComponent::Xhas3rdPartyConfigDefined (int key) const
{
    return thirdPartyList != nullptr && thirdPartyList->XhasConfigDefined (key);
}

bool XDSPModuleComponent::Xhas3rdPartyConfigDefined (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) const
{
    return Xhas3rdPartyConfigDefined (XDSP3rdPartyControlList::XmakeKey (moduleType, channel, aux, parameter));
}

bool XDSPModuleComponent::Xget3rdPartyConfigName (int key, String& name) const
{
    if (thirdPartyList != nullptr)
        return thirdPartyList->XgetConfigName (key, name);
    name = String();
    return false;
}

bool XDSPModuleComponent::Xget3rdPartyConfigName (const XDSPParameterDescription& description, String& name) const
{
    return Xget3rdPartyConfigName (XDSP3rdPartyControlList::XmakeKey (description), name);
}

bool XDSPModuleComponent::Xget3rdPartyConfigName (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                                  String& name) const
{
    return Xget3rdPartyConfigName (XDSP3rdPartyControlList::XmakeKey (moduleType, channel, aux, parameter), name);
}

bool XDSPModuleComponent::Xset3rdPartyConfig (int key, const String& name, XUniqueName& names, unsigned int& count)
{
    if (thirdPartyList == nullptr)
    {
        thirdPartyList = xcreate3rdPartyList();
        if (thirdPartyList == nullptr)
            return false;
        thirdPartyList->XsetMaxNumOfConfig (XgetMaxNumOf3rdPartyConfig());
    }
    return xmodified (thirdPartyList->XsetConfigName (key, name, names, count));
}

bool XDSPModuleComponent::Xset3rdPartyConfig (const XDSPParameterDescription& description, const String& name,
                                              XUniqueName& names, unsigned int& count)
{
    return Xset3rdPartyConfig (XDSP3rdPartyControlList::XmakeKey (description), name, names, count);
}

bool XDSPModuleComponent::Xset3rdPartyConfig (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                              const String& name, XUniqueName& names, unsigned int& count)
{
    return Xset3rdPartyConfig (XDSP3rdPartyControlList::XmakeKey (moduleType, channel, aux, parameter), name, names,
                               count);
}

bool XDSPModuleComponent::Xremove3rdPartyConfig (int key, XUniqueName& names, unsigned int& count)
{
    if (thirdPartyList == nullptr)
        return false;
    if (key == -1)
        return Xremove3rdPartyConfig (names, count);
    return xmodified (thirdPartyList->XremoveConfig (key, names, count));
}

bool XDSPModuleComponent::Xremove3rdPartyConfig (const XDSPParameterDescription* description, XUniqueName& names,
                                                 unsigned int& count)
{
    if (description == nullptr)
        return Xremove3rdPartyConfig (names, count);
    if (thirdPartyList == nullptr)
        return false;
    return xmodified (thirdPartyList->XremoveConfig (*description, names, count));
}

bool XDSPModuleComponent::Xremove3rdPartyConfig (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                                 XUniqueName& names, unsigned int& count)
{
    if (thirdPartyList == nullptr)
        return false;
    return xmodified (thirdPartyList->XremoveConfig (moduleType, channel, aux, parameter, names, count));
}

bool XDSPModuleComponent::Xremove3rdPartyConfig (XUniqueName& names, unsigned int& count)
{
    if (thirdPartyList == nullptr)
        return false;
    return xmodified (thirdPartyList->XremoveAllConfig (names, count));
}

void XDSPModuleComponent::XcleanupUnnecessary3rdPartyConfig()
{
    thirdPartyList.reset();
}

void XDSPModuleComponent::Xregenerate3rdPartyControlNameChecker (XUniqueName& names) const
{
    if (thirdPartyList != nullptr)
        thirdPartyList->Xregenerate3rdPartyControlNameChecker (names);
}

void XDSPModuleComponent::Xcheck3rdPartyControlConfigCount (unsigned int& count) const
{
    if (thirdPartyList != nullptr)
        count += (unsigned int) thirdPartyList->XgetNumberOfConfig();
}

void XDSPModuleComponent::XfillModule3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                                                unsigned short deviceComponentID,
                                                                const String& deviceName)
{
    if (thirdPartyList != nullptr)
        thirdPartyList->XfillConfigList (list, counter, deviceComponentID, deviceName, XgetComponentID(),
                                         XgetComponentName(), xgetDSPModuleDefinition());
}

bool XDSPModuleComponent::Xcheck3rdPartyConfigNameRequest (String& name)
{
    return XpropagateParentCheck3rdPartyControlConfigNameRequest (0, name);
}

bool XDSPModuleComponent::Xcheck3rdPartyConfigCountRequest()
{
    if (dynamic_cast<XComponent*> (XgetParent()) == nullptr)
        return false;

    const int count = XpropagateParentCheck3rdPartyControlConfigCountRequest (0);
    const unsigned int maximum = thirdPartyList != nullptr ? thirdPartyList->XgetMaxNumOfConfig() : XgetMaxNumOf3rdPartyConfig();
    return count >= 0 && (unsigned int) count < maximum;
}

bool XDSPModuleComponent::Xset3rdPartyConfigRequest (int key, String& name)
{
    return XpropagateParentSet3rdPartyControlConfigRequest (key, 0, XgetComponentID(), name);
}

bool XDSPModuleComponent::Xremove3rdPartyConfigRequest (int key)
{
    return XpropagateParentRemove3rdPartyControlConfigRequest (key, 0, XgetComponentID());
}
