#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanelChildSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XSiteManagerEditorPanel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

//==============================================================================
void XEditorPanel::XeditContainerRequest (unsigned short componentID, KorvelContainerComponentType kind,
                                          XBaseContainer* container, int)
{
    const unsigned int key = (unsigned int) kind * C_heldByDeviceKeyOffset + componentID;
    using namespace XEditorPanelChildSupport;
    // Where a container that is no sizable component opens.
    Point<int> position (10, 10);

    if (container == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XeditContainerRequest: Cannot edit child container component.");
        return;
    }

    if (auto* sizable = dynamic_cast<XSizableComponent*> (container))
        position = xproposePosition (scrollWindow.get(), sizable->XgetComponentX(), sizable->XgetComponentY());

    XEditorPanel* panel = nullptr;
    if (auto found = childEditorPanels.find (key); found != childEditorPanels.end() && found->second != nullptr)
    {
        panel = found->second.get();
        panel->XupdateMaximumPanelSize();
    }
    else
    {
        panel = XcreateChildEditorPanel (key, position.x, position.y, container);
    }

    if (panel == nullptr)
        return;

    if (dynamic_cast<XProjectScheduleContainer*> (container) != nullptr)
        panel->XsetPanelName ("Project Schedule Editor");
    else if (dynamic_cast<XControlSchematicContainer*> (container) != nullptr)
        panel->XsetPanelName ("Project Controller Editor");
    else if (auto* named = dynamic_cast<XNamedComponent*> (container))
        panel->XsetPanelName (named->XgetComponentName());

    panel->XshowPanel();
    ++openChildPanelCount;
}

XEditorPanel* XEditorPanel::XcreateChildEditorPanel (unsigned int key, int x, int y, XBaseContainer* container)
{
    using namespace XEditorPanelChildSupport;

    if (editor == nullptr || container == nullptr)
        return nullptr;

    // A key in use keeps its panel: a new one never replaces a live entry.
    if (childEditorPanels.count (key) != 0)
    {
        XLogger::Xlog (XLogLevelError, "XEditorPanel::XcreateChildEditorPanel: Panel key in use " + String (key));
        return nullptr;
    }

    auto* owner = dynamic_cast<XBaseObject*> (editor);
    KorvelEditingPanelType panelType = KorvelEditingPanelSingle;
    Array<XBaseObject*> editors;
    if (! container->XcreateObjectEditor (owner, panelType, editors))
        return nullptr;

    // Editors the container made and no panel takes are not left behind.
    auto releaseEditors = [&editors]
    {
        for (auto* made : editors)
            delete made;
        editors.clear();
    };

    auto* firstEditor = editors.isEmpty() ? nullptr : dynamic_cast<XBaseEditor*> (editors.getFirst());
    if (panelType != KorvelEditingPanelMultiPage && firstEditor == nullptr)
    {
        releaseEditors();
        return nullptr;
    }

    const Point<int> scaled = xscalePosition (*this, { x, y });

    if (container->XgetEditingAttributes() == nullptr)
    {
        if (auto* attributes = container->XcreateEditingAttributes())
        {
            attributes->x = scaled.x;
            attributes->y = scaled.y;
            attributes->width = jmin (C_maximumNewChildExtent, xclampFigure ((int64) container->XgetContainerWidth() + 20));
            attributes->height = jmin (C_maximumNewChildExtent, container->XgetContainerHeight());
            attributes->scale = 1.0;
        }
    }

    auto* device = dynamic_cast<XBaseDevice*> (container);
    std::unique_ptr<XEditorPanel> panel;

    switch (panelType)
    {
        case KorvelEditingPanelSingle:
        {
            panel = std::make_unique<XEditorPanel> (this, KorvelTitleBarStandard);
            panel->XsetEditor (firstEditor);
            if (auto* schematicEditor = dynamic_cast<XSchematicEditor*> (firstEditor); schematicEditor != nullptr && device != nullptr)
            {
                schematicEditor->XsetEditingDeviceModelName (device->XgetDevicePhysicalModelName(),
                                                             device->XgetDevicePhysicalProcessorName());
                // The modules of a fixed-architecture device stay as they are, except for a super user.
                schematicEditor->XsetSupportDragAndDrop (XSystemSetting::XgetInstance()->SUPER_USER
                                                         || ! device->XisDeviceFixedArchitecture());
            }
            for (int i = 1; i < editors.size(); ++i)
                delete editors.getUnchecked (i);
            break;
        }
        case KorvelEditingPanelMultiPage:
        {
            auto multiPage = std::make_unique<XMultiPageEditorPanel> (this, KorvelTitleBarStandard);
            multiPage->XsetMultiPageEditors (owner, editors, container);
            panel = std::move (multiPage);
            break;
        }
        case KorvelEditingPanelSiteManager:
        {
            auto siteManager = std::make_unique<XSiteManagerEditorPanel> (this, KorvelTitleBarStandard);
            siteManager->XsetSiteManagerEditors (owner, editors, container);
            panel = std::move (siteManager);
            break;
        }
        case KorvelEditingPanelSchedule:
        case KorvelEditingPanelControlSchematic:
        {
            panel = std::make_unique<XEditorPanel> (this, KorvelTitleBarStandard);
            panel->XsetEditor (firstEditor);
            for (int i = 1; i < editors.size(); ++i)
                delete editors.getUnchecked (i);
            break;
        }
        default:
            XLogger::Xlog (XLogLevelError, "XEditorPanel::XcreateChildEditorPanel: Invalid panelType");
            releaseEditors();
            return nullptr;
    }

    auto* created = panel.get();
    childEditorPanels[key] = std::move (panel);
    childEditorContainers[key] = container;
    addAndMakeVisible (created);

    if (auto* attributes = container->XgetEditingAttributes())
    {
        created->XsetSizeAndPosition (attributes->x, attributes->y, attributes->width, attributes->height);
        created->XsetContentZoomScale ((float) XgetAttributeZoomScale (attributes));
        // Attached after the first placement, so that placement is not written back.
        created->XsetEditingComponentAttributePtr (attributes);
    }
    created->XaddPanelListener (this);

    int64 boundDeviceID = operatingDeviceID;
    XDeviceGenericParameterID* boundParameter = operatingParameterID;
    if (device != nullptr)
    {
        boundDeviceID = (int64) device->XgetMappedDeviceID();
        boundParameter = device->XgetGenericControlDeviceParameter();
    }
    else if (dynamic_cast<XControlSchematicContainer*> (container) != nullptr)
    {
        auto* project = editor->XgetEditingProject();
        if (auto* controller = project != nullptr ? project->XgetProjectOptionComponentDevice (1) : nullptr)
        {
            boundDeviceID = (int64) controller->XgetMappedDeviceID();
            boundParameter = controller->XgetGenericControlDeviceParameter();
        }
    }

    created->XsetPanelOperatingMode (operatingMode, boundDeviceID, boundParameter);
    created->XsynchronizePanel3rdPartyControlDataFromNetwork();
    xapplyPresetHighlight (editor, operatingMode, *created);
    created->XsetPanelComponent3rdPartyControlConfigHighlightState();
    return created;
}
