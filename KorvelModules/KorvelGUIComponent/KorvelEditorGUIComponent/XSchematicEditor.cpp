/*
 * Edits a schematic of DSP modules and stands between the user and changes the device could not
 * take. Dropped or pasted modules pass xcheckModule before they are added, deletions are blocked
 * on devices with a fixed module set, and sampling rate or card slot changes are put to the parent
 * device before the base editor stores them. These checks read the model and processor names given
 * to XsetEditingDeviceModelName, so that call has to come first. Requests to edit microphone
 * preamplifier or MIPs settings are passed to the editor listeners.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

XSchematicEditor::XSchematicEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    supportScaling = true;
}

XSchematicEditor::~XSchematicEditor() = default;

// Null when the shown container is of another kind, so callers test the result before use.
XSchematicContainer* XSchematicEditor::xgetSchematic() const noexcept
{
    return dynamic_cast<XSchematicContainer*> (shownContainer);
}

// True only for a model whose definition is an XTaldorDeviceDefinition with fixed modules. An
// unset name, an unknown model or another kind of definition counts as not fixed, which leaves
// editing open.
bool XSchematicEditor::xisFixedArchitecture() const
{
    if (deviceModelName.isEmpty())
        return false;
    // A miss is normal here (a model of another family); the library logs it as a warning.
    auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (deviceModelName);
    // The raw pointer borrows from the local definition, which must stay in scope until the answer
    // has been read.
    auto* taldor = dynamic_cast<XTaldorDeviceDefinition*> (definition.get());
    return taldor != nullptr && taldor->XisFixedModules();
}

//==============================================================================
void XSchematicEditor::XsetEditingDeviceModelName (const String& model, const String& processor)
{
    // Both names are stored before the test below, since xisFixedArchitecture looks up
    // deviceModelName.
    deviceModelName = model;
    deviceProcessorName = processor;

    if (auto* schematic = xgetSchematic(); schematic != nullptr && xisFixedArchitecture())
    {
        schematic->XoverrideComponentTreeType (KorvelSelectionTreeNone);
        xupdatePropertyEditor (editingState);
    }
}

// Collects the modules involved and leaves the editing to the listeners. The system and CPU
// modules are required; the preamplifier and hardware modules may be null, and listeners receive
// them that way.
void XSchematicEditor::XeditMicPreParameters()
{
    auto* schematic = xgetSchematic();
    if (schematic == nullptr)
        return;

    String name;
    XDSPModuleComponent* micPre = nullptr;
    XDSPModuleComponent* hardware = nullptr;
    XDSPModuleComponent* cpu = nullptr;
    XDSPModuleComponent* system = nullptr;
    schematic->XgetSchematicMicPreModules (name, micPre, hardware, cpu, system);
    if (system == nullptr || cpu == nullptr)
        return;

    xcallEditorListeners ([&] (XEditorListener& l)
    {
        l.XeditDSPMicPreParameterRequest (cpu->XgetComponentID(), name, micPre, system, hardware);
    });
}

// Works like XeditMicPreParameters, but only the system component is required. The second core
// module is passed on even when null, so a listener has to test it.
void XSchematicEditor::XeditSystemMIPs()
{
    auto* schematic = xgetSchematic();
    if (schematic == nullptr)
        return;

    XDSPCompilableComponent* system = nullptr;
    XDSPModuleComponent* secondCore = nullptr;
    schematic->XgetSchematicMIPsModules (system, secondCore);
    if (system == nullptr)
        return;

    xcallEditorListeners ([&] (XEditorListener& l)
    {
        l.XeditSystemMIPsRequest (system->XgetComponentID(), system, secondCore);
    });
}

// Goes through the schematic's parent, because the preset entries are regenerated by the device. A
// missing schematic, a missing parent or a parent of another class makes this a no-op, as
// dynamic_cast turns null into null.
void XSchematicEditor::XregenerateProjectMissingPresetEntry()
{
    auto* schematic = xgetSchematic();
    auto* parent = schematic != nullptr ? schematic->XgetParent() : nullptr;

    if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (parent))
        taldor->XregenerateProjectMissingPresetEntry();
    else if (auto* cabrelon = dynamic_cast<XCabrelonDSPDevice*> (parent))
        cabrelon->XregenerateProjectMissingPresetEntry();
}

//==============================================================================
void XSchematicEditor::XguiComponentDeleteRequestHandler()
{
    // With nothing selected the request still goes to the base class, so the message appears only
    // when there is something to refuse.
    if (xisFixedArchitecture() && XgetNumberOfSelectedComponents() > 0)
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_fixedArchitectureMessage));
        return;
    }
    XDocumentEditor::XguiComponentDeleteRequestHandler();
}

String XSchematicEditor::xquoted (const String& text)
{
    return "\"" + text + "\"";
}

// The checks run before the add, so a refused module never enters the schematic and stays with the
// caller. A component that is no DSP module skips them and goes straight to the add.
bool XSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (component);
    auto* schematic = xgetSchematic();

    if (module != nullptr && schematic != nullptr && ! xcheckModule (*module, *schematic))
        return false;

    if (! XEditorSupport::XaddInside (shownContainer, component, "XSchematicEditor"))
        return false;

    // Only after a successful add, so that the regeneration sees the new module in place.
    XregenerateProjectMissingPresetEntry();
    return true;
}

// Returns whether the module may be placed. A fixed device, a reached instance limit or an
// excluded partner refuses it; an unsupported processor or rate only warns and marks it invalid,
// and the later checks still apply. A module can therefore be marked invalid and then refused.
bool XSchematicEditor::xcheckModule (XDSPModuleComponent& module, XSchematicContainer& schematic)
{
    if (xisFixedArchitecture())
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_fixedArchitectureMessage));
        return false;
    }

    module.XreConstructIOPointsFromDefinition();

    // Without a module definition there is nothing to check against, so the module is accepted as
    // it is.
    auto* definition = dynamic_cast<XDSPModuleDefinition*> (module.XgetObjectDefinitionCache());
    if (definition == nullptr)
        return true;

    const String head = XLiteral::XgetString (C_moduleTypeMessage) + xquoted (definition->XgetDefinitionDescription());

    // Processor and rate: the module is placed all the same, marked invalid.
    const auto rate = schematic.XgetDSPSamplingRate();
    // The rate is looked at only when the processor fits, so the user gets one of these two
    // messages at most.
    if (! definition->XisModuleSupportByProcessor (deviceProcessorName))
    {
        XMessageBox::XshowInfoMessage (head + XLiteral::XgetString (C_notForModelMessage) + xquoted (deviceModelName)
                                       + XLiteral::XgetString (C_placedAnywayMessage));
        module.XsetModuleValid (false);
    }
    else if (! definition->XisModuleSupportSamplingRate (rate))
    {
        // The rate indexes the name table, so a value outside it is shown as a plain number
        // instead of reading past the end.
        const String rateName = isPositiveAndBelow ((int) rate, (int) KorvelDSPSamplingRateCount)
                                    ? XSystemSetting::C_samplingRateName[(int) rate] : String ((int) rate);
        XMessageBox::XshowInfoMessage (head + XLiteral::XgetString (C_notForRateMessage) + rateName
                                       + XLiteral::XgetString (C_placedAnywayMessage));
        module.XsetModuleValid (false);
    }

    if (definition->XisLimitedInstanceObject())
    {
        // A negative per-core count is raised to 0 before the cast; as an unsigned number it would
        // become a huge limit.
        const unsigned int limit = XinstanceLimit ((unsigned int) jmax (0, definition->XgetPerCoreLimitCount ((int) schematic.XgetDSPDeviceType())),
                                                   schematic.XgetNumberOfDSPCore(), definition->XgetTotalLimitCount());
        if (schematic.XcheckDSPModuleCountReached (module.XgetObjectID(), limit))
        {
            XMessageBox::XshowInfoMessage (head + XLiteral::XgetString (C_limitReachedMessage) + String (limit)
                                           + XLiteral::XgetString (C_forThisDesignMessage));
            return false;
        }
    }

    if (! definition->XgetExclusiveModuleIDList().isEmpty())
    {
        String partner;
        // The call names the conflicting module in partner, which the message then quotes.
        if (! schematic.XvalidateDSPModuleExclusiveID (definition->XgetExclusiveModuleIDList(), partner))
        {
            XMessageBox::XshowInfoMessage (head + C_exclusiveText + xquoted (partner) + XLiteral::XgetString (C_forThisDesignMessage));
            return false;
        }
    }

    return true;
}

// Combines two limits in which 0 means "not set", and the smaller one that is set wins. With 4 per
// core, 2 cores and a total of 6 the product 8 is cut to 6; with a total of 0 it stays 8; with 0
// per core and a total of 3 the result is 3. Both at 0 give 0.
unsigned int XSchematicEditor::XinstanceLimit (unsigned int perCore, unsigned int cores, unsigned int total) noexcept
{
    unsigned int limit = perCore * cores;
    if (limit == 0)
        limit = total;
    else if (total != 0 && total < limit)
        limit = total;
    return limit;
}

//==============================================================================
bool XSchematicEditor::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    auto* schematic = xgetSchematic();
    const int row = (int) id;
    const bool isRate = row == C_samplingRateRow && schematic != nullptr;
    KorvelDSPSamplingRate rate = KorvelDSPSamplingRate48K;
    bool removeCards = false;

    if (isRate)
    {
        // The property value counts from 1 and the rates from 0, so a value of 2 becomes rate 1,
        // while 0 becomes -1 and is refused.
        const int code = (int) value - 1;
        // Only the three known rates: anything else would cost the device its cards for nothing.
        if (! isPositiveAndBelow (code, (int) KorvelDSPSamplingRateCount))
        {
            XLogger::Xlog (XLogLevelError, "XSchematicEditor::XupdatePropertyAttributes: sampling rate value " + value.toString()
                                               + " refused");
            return false;
        }
        rate = (KorvelDSPSamplingRate) code;

        String message;
        // A conflict with the fitted cards needs the user's consent. Cancelling returns before
        // anything has changed; agreeing only sets a flag here.
        if (! schematic->XcheckParentDeviceCardConfig (rate, message))
        {
            if (! XMessageBox::XshowYesCancelMessage (message))
                return false;
            removeCards = true;
        }
    }
    else if (row >= C_firstCardSlotRow && row <= C_lastCardSlotRow && schematic != nullptr)
    {
        // Slots count from 0, starting at C_firstCardSlotRow. A parent without card slots is not
        // asked, and the value goes on to the base class.
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (schematic->XgetParent()))
        {
            String message;
            if (! device->XvalidateCardSlotChange (row - C_firstCardSlotRow, value.toString(), message))
            {
                XMessageBox::XshowWarningMessage (message);
                return false;
            }
        }
    }

    // The base class stores the value. If it refuses, the method ends here with the cards and
    // modules untouched.
    if (! XDocumentEditor::XupdatePropertyAttributes (id, value))
        return false;

    if (! isRate)
        return true;

    // The cards go only once the schematic has taken the new rate.
    if (removeCards)
        schematic->XremoveInvalidParentDeviceCardConfig (rate);

    // Modules that fitted the old rate may not fit the new one. The outcome is only a warning: the
    // rate is already stored, so the edit still counts as done.
    String message;
    if (! schematic->XreValidateDSPModule (deviceProcessorName, message))
        XMessageBox::XshowWarningMessage (message);
    return true;
}

//==============================================================================
bool XSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorSupport::XisInterested (editingState && supportsDragAndDrop, details,
                                          { XDragAndDropData::C_dragDSPModule, XDragAndDropData::C_dragSystemComponent,
                                            XDragAndDropData::C_dragIOLink });
}

void XSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorSupport::XdropData (editingState && supportsDragAndDrop, details);
    if (data == nullptr)
        return;

    auto* definition = static_cast<XObjectDefinition*> (data->XgetDataObjectPtr());
    // The drag type is tested before the cast, so dynamic_cast runs only on a pointer that came
    // with one of the two definition types. Type and class must agree, otherwise the drop is
    // ignored.
    const bool accepted = (data->XgetDragType() == XDragAndDropData::C_dragDSPModule && dynamic_cast<XDSPModuleDefinition*> (definition) != nullptr)
                       || (data->XgetDragType() == XDragAndDropData::C_dragSystemComponent
                           && dynamic_cast<XSystemComponentDefinition*> (definition) != nullptr);
    if (! accepted)
        return;

    // The component is created from the definition for the shown container, and the callback lets
    // the shared helper refresh this editor's property panel.
    XEditorSupport::XplaceDropped (*this, XEditorSupport::XcreateFor (*definition, shownContainer), definition->XgetDefinitionDescription(), details.localPosition,
                                   [this] { xupdatePropertyEditor (editingState); });
}
