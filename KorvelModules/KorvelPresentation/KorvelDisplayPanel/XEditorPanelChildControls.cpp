#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanelChildSupport.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

// The figures a module control page is expanded with, and the build of a module control panel
// that the module and the simple-device requests share.
namespace XEditorPanelChildControls
{
    constexpr KorvelObjectID C_expandablePageObjectID = 130021;
    // Room around a page: the panel's border on both sides, the title bar and the border below.
    constexpr int C_pageExtraWidth = 4;
    constexpr int C_pageExtraHeight = 17;
    // A single module's new attributes leave room for a scroll bar below as well.
    constexpr int C_attributeExtraHeight = C_pageExtraHeight + 10;
    // The device control panel of a device whose first page is no control display.
    constexpr int C_defaultDevicePanelWidth = 404;
    constexpr int C_defaultDevicePanelHeight = 427;
    constexpr int C_devicePageExtraHeight = 27;
    constexpr int C_missingModuleMessage = 242;
    const char* const C_microphonePreampPage = "Korvel_MicPrePanel";

    struct XChannelFigures
    {
        int inputs = 0;
        int outputs = 0;
        int bands = 0;
        int channelOffset = 0;
        int physicalInputs = -1;
        int physicalOutputs = -1;
        Array<const String*> inputLabels;
        Array<const String*> outputLabels;
        bool withInputLabels = true;
        bool withOutputLabels = true;
    };

    // The figures of the module's channels after its offsets (see the control-panel pages).
    XChannelFigures xmoduleFigures (XCompilableComponent& module)
    {
        XChannelFigures figures;
        const int inputOffset = module.XgetNumberOfChannelInputConnectionOffset();
        const int outputOffset = module.XgetNumberOfChannelOutputConnectionOffset();
        module.XgetInputPointLabelList (inputOffset, figures.inputLabels);
        module.XgetOutputPointLabelList (outputOffset, figures.outputLabels);
        figures.inputs = module.XgetNumberOfInputConnection() - inputOffset;
        figures.outputs = module.XgetNumberOfOutputConnection() - outputOffset;

        if (auto* dsp = dynamic_cast<XDSPModuleComponent*> (&module))
        {
            figures.physicalInputs = dsp->XgetPhysicalInputConnection();
            figures.physicalOutputs = dsp->XgetPhysicalOutputConnection();
            figures.bands = dsp->XgetNumberOfFrequencyBand();
            figures.channelOffset = dsp->XgetModuleChannelOffset();

            // A Cabrelon processor's card shows only the channels it physically has.
            if (dsp->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
            {
                if (figures.physicalInputs > 0 && figures.physicalInputs < figures.inputs)
                    figures.inputs = figures.physicalInputs;
                if (figures.physicalOutputs > 0 && figures.physicalOutputs < figures.outputs)
                    figures.outputs = figures.physicalOutputs;
            }
        }

        if (auto* variable = dynamic_cast<XAWDSPModuleComponent*> (&module))
            figures.inputs = variable->XgetNumberOfChannel();

        return figures;
    }

    bool xexpandPage (XExpandableControlPanelContainer& page, const XChannelFigures& figures, Array<XCompilableComponent*>& modules)
    {
        return page.XexpandMultiChannelControlElements (figures.inputs, figures.outputs, figures.bands, figures.channelOffset,
                                                        figures.withInputLabels ? &figures.inputLabels : nullptr,
                                                        figures.withOutputLabels ? &figures.outputLabels : nullptr,
                                                        figures.physicalInputs, figures.physicalOutputs, modules);
    }

    String xcomponentName (XBaseObject* object)
    {
        auto* named = dynamic_cast<XNamedComponent*> (object);
        return named != nullptr ? named->XgetComponentName() : String();
    }

    // What the build of a module control panel needs of the editor panel.
    struct XModulePanelHost
    {
        XEditorPanel& panel;
        XBaseEditor* editor;
        std::map<unsigned short, std::unique_ptr<XControlPanel>>& panels;
        std::map<unsigned short, std::unique_ptr<XBaseObject>>& containers;
        std::map<unsigned short, XBaseDevice*>& devices;

        // Takes out what a former panel under the ID left (panel before its page, which its
        // display follows), so that no entry is overwritten while alive.
        void xreleaseEntries (unsigned short componentID)
        {
            panels.erase (componentID);
            containers.erase (componentID);
            devices.erase (componentID);
        }
    };

    // Steps shared by the module and the simple-device panels up to the registered panel; null,
    // with nothing registered and the page released, when the layout, its expansion or the
    // display fails.
    XControlPanel* xbuildModulePanel (XModulePanelHost& host, unsigned short componentID, Point<int> scaled,
                                      const String& layoutName, Array<XCompilableComponent*>& modules,
                                      const XChannelFigures& figures, XBaseDevice* device)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_expandablePageObjectID, nullptr, nullptr));
        auto* page = dynamic_cast<XExpandableControlPanelContainer*> (made.get());
        if (page == nullptr)
            return nullptr;

        const String resource = "Korvel_" + layoutName + "_xml";
        if (! page->XloadContainerXMLFromResource (resource.toRawUTF8()) || ! xexpandPage (*page, figures, modules))
            return nullptr;

        auto* editorObject = dynamic_cast<XBaseObject*> (host.editor);
        std::unique_ptr<XBaseObject> madeDisplay (page->XcreateControlDisplay (editorObject));
        auto* display = dynamic_cast<XControlDisplay*> (madeDisplay.get());
        if (display == nullptr)
            return nullptr;
        madeDisplay.release();

        auto* firstModule = modules.getFirst();
        page->XattachPanelToParent (static_cast<XBaseObject*> (firstModule));

        const int pageWidth = page->XgetContainerWidth();
        const int pageHeight = page->XgetContainerHeight();

        XComponentEditingAttributes* attributes = nullptr;
        if (modules.size() == 1)
        {
            attributes = firstModule->XgetEditingAttributes();
            if (attributes == nullptr && (attributes = firstModule->XcreateEditingAttributes()) != nullptr)
            {
                attributes->x = scaled.x;
                attributes->y = scaled.y;
                attributes->width = XEditorPanelChildSupport::xclampFigure ((int64) pageWidth + C_pageExtraWidth);
                attributes->height = XEditorPanelChildSupport::xclampFigure ((int64) pageHeight + C_attributeExtraHeight);
                attributes->scale = 1.0;
            }
        }

        display->XaddPageChangeListener (&host.panel);

        host.xreleaseEntries (componentID);
        auto panel = std::make_unique<XControlPanel> (&host.panel);
        auto* created = panel.get();
        host.panels[componentID] = std::move (panel);
        host.containers[componentID] = std::move (made);
        host.devices[componentID] = device;
        host.panel.addAndMakeVisible (created);
        created->XsetDisplay (display);

        if (attributes != nullptr)
        {
            created->XsetSizeAndPosition (attributes->x, attributes->y, attributes->width, attributes->height);
            created->XsetContentZoomScale ((float) XBaseTitleBarPanel::XgetAttributeZoomScale (attributes));
            created->XsetEditingComponentAttributePtr (attributes);
        }
        else
        {
            created->XsetSizeAndPosition (scaled.x, scaled.y, XEditorPanelChildSupport::xclampFigure ((int64) pageWidth + C_pageExtraWidth),
                                          XEditorPanelChildSupport::xclampFigure ((int64) pageHeight + C_pageExtraHeight));
            created->XsetContentZoomScale (1.0f);
        }

        created->XaddPanelListener (&host.panel);
        return created;
    }

    // An open panel's page follows the module again; a display that shows no expandable page
    // is left as it is.
    void xreexpand (XControlPanel& panel, const XChannelFigures& figures, Array<XCompilableComponent*>& modules)
    {
        auto* display = panel.XgetDisplay();
        auto* page = display != nullptr ? dynamic_cast<XExpandableControlPanelContainer*> (display->XgetDataModelContainerObject())
                                        : nullptr;
        if (page == nullptr)
            return;

        xexpandPage (*page, figures, modules);
        panel.XupdateMaximumPanelSize();
        double scale = 1.0;
        panel.XgetZoomScale (scale);
        panel.XsetContentZoomScale ((float) scale);
    }

    // The end of every request: the panel titled and shown and counted, or for a module request
    // without one, the user told.
    void xshowRequested (XBaseTitleBarPanel* panel, const String& title, int& openChildPanelCount, bool tellUserWhenNone)
    {
        if (panel == nullptr)
        {
            if (tellUserWhenNone)
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_missingModuleMessage));
            return;
        }

        panel->XsetPanelName (title);
        panel->XshowPanel();
        ++openChildPanelCount;
    }
}

//==============================================================================
XControlPanel* XEditorPanel::XcreateChildControlPanel (unsigned short componentID, int x, int y, const String& layoutName,
                                                       Array<XCompilableComponent*>& modules, String&)
{
    using namespace XEditorPanelChildControls;

    if (editor == nullptr || modules.isEmpty() || modules.getFirst() == nullptr)
        return nullptr;

    const Point<int> scaled = XEditorPanelChildSupport::xscalePosition (*this, { x, y });
    const XChannelFigures figures = xmoduleFigures (*modules.getFirst());

    XModulePanelHost host { *this, editor, childControlPanels, childControlPanelContainers, childControlPanelDevices };
    auto* panel = xbuildModulePanel (host, componentID, scaled, layoutName, modules, figures, nullptr);
    if (panel == nullptr)
        return nullptr;

    panel->XsetPanelOperatingMode (operatingMode, operatingDeviceID, operatingParameterID);
    panel->XsynchronizePanel3rdPartyControlDataFromNetwork();
    XEditorPanelChildSupport::xapplyPresetHighlight (editor, operatingMode, *panel);
    panel->XsetPanelComponent3rdPartyControlConfigHighlightState();
    return panel;
}

XControlPanel* XEditorPanel::XcreateChildSimpleDSPDeviceControlPanel (unsigned short componentID, int x, int y,
                                                                      const String& layoutName,
                                                                      Array<XCompilableComponent*>& modules,
                                                                      XBaseDevice* device, String&)
{
    using namespace XEditorPanelChildControls;

    if (editor == nullptr || device == nullptr || modules.isEmpty() || modules.getFirst() == nullptr)
        return nullptr;

    const Point<int> scaled = XEditorPanelChildSupport::xscalePosition (*this, { x, y });

    // The device names the channels; the module's full counts, nothing else.
    XChannelFigures figures;
    figures.inputs = modules.getFirst()->XgetNumberOfInputConnection();
    figures.outputs = modules.getFirst()->XgetNumberOfOutputConnection();
    figures.physicalInputs = 0;
    figures.physicalOutputs = 0;
    if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (device))
    {
        connectivity->XgetInputPointLabelList (0, figures.inputLabels);
        connectivity->XgetOutputPointLabelList (0, figures.outputLabels);
    }

    XModulePanelHost host { *this, editor, childControlPanels, childControlPanelContainers, childControlPanelDevices };
    auto* panel = xbuildModulePanel (host, componentID, scaled, layoutName, modules, figures, device);
    if (panel == nullptr)
        return nullptr;

    panel->XsetPanelOperatingMode (operatingMode, (int64) device->XgetMappedDeviceID(), nullptr);
    panel->XsynchronizePanel3rdPartyControlDataFromNetwork();
    XEditorPanelChildSupport::xapplyPresetHighlight (editor, operatingMode, *panel);
    panel->XsetPanelComponent3rdPartyControlConfigHighlightState();
    return panel;
}

XMultiPageControlPanel* XEditorPanel::XcreateChildDeviceControlPanel (unsigned short componentID, int x, int y, const String&,
                                                                      XBaseDevice* device)
{
    using namespace XEditorPanelChildControls;

    if (editor == nullptr || device == nullptr)
        return nullptr;

    Array<XBaseObject*> displays;
    StringArray pageNames;
    const bool supplied = device->XcreateObjectControlPanel (dynamic_cast<XBaseObject*> (editor), displays, pageNames);
    if (! supplied || displays.isEmpty())
    {
        for (auto* display : displays)
            delete display;
        return nullptr;
    }

    const Point<int> scaled = XEditorPanelChildSupport::xscalePosition (*this, { x, y });

    auto* attributes = device->XgetEditingAttributes();
    if (attributes == nullptr && (attributes = device->XcreateEditingAttributes()) != nullptr)
    {
        attributes->x = scaled.x;
        attributes->y = scaled.y;
        attributes->scale = 1.0;
        attributes->width = C_defaultDevicePanelWidth;
        attributes->height = C_defaultDevicePanelHeight;
        if (auto* first = dynamic_cast<XControlDisplay*> (displays.getFirst()))
        {
            attributes->width = XEditorPanelChildSupport::xclampFigure ((int64) first->XgetContainerWidth() + C_pageExtraWidth);
            attributes->height = XEditorPanelChildSupport::xclampFigure ((int64) first->XgetContainerHeight() + C_devicePageExtraHeight);
        }
    }

    // A former panel under the ID goes before the new one is filed.
    childDeviceControlPanels.erase (componentID);
    childDeviceControlDevices.erase (componentID);

    auto panel = std::make_unique<XMultiPageControlPanel> (this);
    auto* created = panel.get();
    created->XsetMultiPagePanels (dynamic_cast<XBaseObject*> (editor), displays, pageNames);
    childDeviceControlPanels[componentID] = std::move (panel);
    childDeviceControlDevices[componentID] = device;
    addAndMakeVisible (created);

    if (attributes != nullptr)
    {
        created->XsetSizeAndPosition (attributes->x, attributes->y, attributes->width, attributes->height);
        created->XsetContentZoomScale ((float) XgetAttributeZoomScale (attributes));
        created->XsetEditingComponentAttributePtr (attributes);
    }
    created->XaddPanelListener (this);
    created->XsetPanelProjectDevicePermID (device->XgetDeviceProjectPermID());

    // The panel talks to the device; this panel's own binding stays as it is.
    created->XsetPanelOperatingMode (operatingMode, device->XgetControlMappedDeviceID(), device->XgetGenericControlDeviceParameter());
    created->XsynchronizePanel3rdPartyControlDataFromNetwork();
    return created;
}

//==============================================================================
// The requests. Each finds the panel filed under the ID (re-expanding its page where the request
// says so) or makes one, then titles and shows it; a module request without a panel tells the
// user with message 242.

void XEditorPanel::XeditDSPParameterRequest (unsigned short componentID, XDSPModuleComponent* module)
{
    using namespace XEditorPanelChildControls;

    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditDSPParameterRequest: Cannot edit DSP component.");
        return;
    }

    Array<XCompilableComponent*> modules { module };
    XControlPanel* panel = nullptr;
    if (auto found = childControlPanels.find (componentID); found != childControlPanels.end() && found->second != nullptr)
    {
        panel = found->second.get();
        xreexpand (*panel, xmoduleFigures (*module), modules);
    }
    else
    {
        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), module->XgetComponentX(),
                                                                                  module->XgetComponentY());
        String message;
        panel = XcreateChildControlPanel (componentID, position.x, position.y, module->XgetObjectDefinitionName(), modules, message);
    }

    xshowRequested (panel, module->XgetComponentName(), openChildPanelCount, true);
}

void XEditorPanel::XeditAWDSPParameterRequest (unsigned short componentID, XAWDSPModuleComponent* module)
{
    using namespace XEditorPanelChildControls;

    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditAWDSPParameterRequest: Cannot edit DSP component.");
        return;
    }

    Array<XCompilableComponent*> modules { module };
    XControlPanel* panel = nullptr;
    if (auto found = childControlPanels.find (componentID); found != childControlPanels.end() && found->second != nullptr)
    {
        // Only the channel count: no outputs, bands, offsets or names.
        XChannelFigures figures;
        figures.inputs = module->XgetNumberOfChannel();
        figures.physicalInputs = 0;
        figures.physicalOutputs = 0;
        figures.withInputLabels = figures.withOutputLabels = false;
        panel = found->second.get();
        xreexpand (*panel, figures, modules);
    }
    else
    {
        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), module->XgetComponentX(),
                                                                                  module->XgetComponentY());
        String message;
        panel = XcreateChildControlPanel (componentID, position.x, position.y, module->XgetObjectDefinitionName(), modules, message);
    }

    xshowRequested (panel, module->XgetComponentName(), openChildPanelCount, true);
}

void XEditorPanel::XeditCTLParameterRequest (unsigned short componentID, XCTLModuleComponent* module)
{
    using namespace XEditorPanelChildControls;

    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditCTLParameterRequest: Cannot edit CTL component.");
        return;
    }

    Array<XCompilableComponent*> modules { module };
    XControlPanel* panel = nullptr;
    if (auto found = childControlPanels.find (componentID); found != childControlPanels.end() && found->second != nullptr)
    {
        // Counts and names after the offsets; no bands, channel offset or physical counts.
        XChannelFigures figures = xmoduleFigures (*module);
        figures.bands = 0;
        figures.channelOffset = 0;
        figures.physicalInputs = 0;
        figures.physicalOutputs = 0;
        figures.inputs = module->XgetNumberOfInputConnection() - module->XgetNumberOfChannelInputConnectionOffset();
        figures.outputs = module->XgetNumberOfOutputConnection() - module->XgetNumberOfChannelOutputConnectionOffset();
        panel = found->second.get();
        xreexpand (*panel, figures, modules);
    }
    else
    {
        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), module->XgetComponentX(),
                                                                                  module->XgetComponentY());
        String message;
        panel = XcreateChildControlPanel (componentID, position.x, position.y, module->XgetObjectDefinitionName(), modules, message);
    }

    xshowRequested (panel, module->XgetComponentName(), openChildPanelCount, true);
}

void XEditorPanel::XeditSimpleDSPDeviceParameterRequest (unsigned short componentID, XBaseDevice* device, const String& title,
                                                         XDSPModuleComponent* module)
{
    using namespace XEditorPanelChildControls;

    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditSimpleDSPDeviceParameterRequest: Cannot edit DSP component.");
        return;
    }
    if (device == nullptr)
        return;

    Array<XCompilableComponent*> modules { module };
    XControlPanel* panel = nullptr;
    if (auto found = childControlPanels.find (componentID); found != childControlPanels.end() && found->second != nullptr)
    {
        XChannelFigures figures;
        figures.inputs = module->XgetNumberOfInputConnection();
        figures.outputs = module->XgetNumberOfOutputConnection();
        figures.physicalInputs = 0;
        figures.physicalOutputs = 0;
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (device))
        {
            connectivity->XgetInputPointLabelList (0, figures.inputLabels);
            connectivity->XgetOutputPointLabelList (0, figures.outputLabels);
        }
        panel = found->second.get();
        xreexpand (*panel, figures, modules);
    }
    else
    {
        int x = 0, y = 0;
        if (auto* sizable = dynamic_cast<XSizableComponent*> (device))
        {
            x = sizable->XgetComponentX();
            y = sizable->XgetComponentY();
        }
        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), x, y);
        String message;
        panel = XcreateChildSimpleDSPDeviceControlPanel (componentID, position.x, position.y, module->XgetObjectDefinitionName(),
                                                         modules, device, message);
    }

    xshowRequested (panel, title, openChildPanelCount, true);
}

void XEditorPanel::XeditDSPMicPreParameterRequest (unsigned short componentID, const String& layoutName, XDSPModuleComponent* first,
                                                   XDSPModuleComponent* second, XDSPModuleComponent* third)
{
    using namespace XEditorPanelChildControls;

    if (first == nullptr || second == nullptr || third == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditDSPMicPreParameterRequest: Cannot edit DSP component.");
        return;
    }

    Array<XCompilableComponent*> modules { first, second, third };
    XControlPanel* panel = nullptr;
    auto found = childControlPanels.find (componentID);
    const bool open = found != childControlPanels.end() && found->second != nullptr;

    if (open && first->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
    {
        XChannelFigures figures = xmoduleFigures (*first);
        figures.withInputLabels = false;
        panel = found->second.get();
        xreexpand (*panel, figures, modules);
    }
    else
    {
        // A Taldor processor's panel is made anew: the modules behind it may have changed.
        if (open)
        {
            childControlPanels.erase (componentID);
            childControlPanelContainers.erase (componentID);
            childControlPanelDevices.erase (componentID);
        }

        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), first->XgetComponentX(),
                                                                                  first->XgetComponentY());
        String message;
        panel = XcreateChildControlPanel (componentID, position.x, position.y, layoutName, modules, message);
    }

    const String title = dynamic_cast<XDSPPhysicalIOCardComponent*> (first) != nullptr ? first->XgetComponentName()
                                                                                         : String ("Mic/Line Pre Control Panel");
    xshowRequested (panel, title, openChildPanelCount, true);
}

void XEditorPanel::XeditSystemMIPsRequest (unsigned short componentID, XDSPModuleComponent* system, XDSPModuleComponent* secondCore)
{
    using namespace XEditorPanelChildControls;

    if (system == nullptr)
        return;

    XControlPanel* panel = nullptr;
    if (auto found = childControlPanels.find (componentID); found != childControlPanels.end() && found->second != nullptr)
    {
        panel = found->second.get();
    }
    else
    {
        Array<XCompilableComponent*> modules { system, secondCore };
        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), 0, 0);
        const String layout = system->XgetDSPDeviceType() != KorvelDSPTypeCabrelon ? "TaldorDeviceResource" : "DeviceResource";
        String message;
        panel = XcreateChildControlPanel (componentID, position.x, position.y, layout, modules, message);
    }

    xshowRequested (panel, "Device Resource", openChildPanelCount, true);
}

void XEditorPanel::XeditDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device)
{
    using namespace XEditorPanelChildControls;

    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component.");
        return;
    }

    XMultiPageControlPanel* panel = nullptr;
    if (auto found = childDeviceControlPanels.find (componentID); found != childDeviceControlPanels.end() && found->second != nullptr)
    {
        panel = found->second.get();
    }
    else
    {
        int x = 0, y = 0;
        if (auto* sizable = dynamic_cast<XSizableComponent*> (device))
        {
            x = sizable->XgetComponentX();
            y = sizable->XgetComponentY();
        }
        const Point<int> position = XEditorPanelChildSupport::xproposePosition (scrollWindow.get(), x, y);
        panel = XcreateChildDeviceControlPanel (componentID, position.x, position.y, {}, device);
    }

    xshowRequested (panel, xcomponentName (dynamic_cast<XBaseObject*> (device)), openChildPanelCount, false);
}

//==============================================================================
void XEditorPanel::XpageChangeRequestHandler (const String& pageName)
{
    if (pageName != XEditorPanelChildControls::C_microphonePreampPage || dynamic_cast<XSchematicEditor*> (editor) == nullptr)
        return;

    // The request comes from inside a page button of a display that the preamp request may
    // delete (a Taldor processor's preamp panel is made anew): answer after the current message.
    Component::SafePointer<XEditorPanel> self (this);
    MessageManager::callAsync ([self]
    {
        if (self != nullptr)
            if (auto* schematicEditor = dynamic_cast<XSchematicEditor*> (self->editor))
                schematicEditor->XeditMicPreParameters();
    });
}

void XEditorPanel::XpageLogoutRequestHandler() {}
void XEditorPanel::XpanelLogoutRequestHandler() {}
