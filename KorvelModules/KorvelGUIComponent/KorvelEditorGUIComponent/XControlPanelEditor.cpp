#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectPreset.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

XControlPanelEditor::XControlPanelEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    if (auto* page = dynamic_cast<XControlPanelContainer*> (container))
    {
        String colour (page->XgetBackgroundColorName());
        String image (page->XgetBackgroundImageName());
        XcontainerBackgroundChangedHandler (colour, image);
    }
    supportScaling = true;
}

XControlPanelEditor::~XControlPanelEditor() = default;

XControlPanelContainer* XControlPanelEditor::xgetPage() const noexcept
{
    return dynamic_cast<XControlPanelContainer*> (shownContainer);
}

bool XControlPanelEditor::xpageRefusesTaldorElements() const
{
    auto* page = xgetPage();
    return page != nullptr && ! page->XisSupportTaldorControlElement();
}

void XControlPanelEditor::xforEachControlView (const std::function<void (XGUIControlComponent&, XControlBaseComponent&)>& call)
{
    // A copy: a connection may make a view report changes that touch the child list.
    const auto views = XgetAllChildrenArray();
    for (auto* child : views)
        if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
            if (auto* model = dynamic_cast<XControlBaseComponent*> (view->XgetDataModel()))
                call (*view, *model);
}

//==============================================================================
void XControlPanelEditor::XsetEditingState (bool on)
{
    XBaseEditor::XsetEditingState (on);
    XsetGUIContainerMode (on ? KorvelGUIEditingMode : KorvelGUIRunTimeMode);
}

void XControlPanelEditor::XsetGUIContainerMode (KorvelGUIOperatingMode mode)
{
    containerMode = mode;

    const auto views = XgetAllChildrenArray();
    for (auto* child : views)
    {
        auto* view = dynamic_cast<XGUIComponent*> (child);
        if (view == nullptr)
            continue;

        view->XsetGUIOperatingMode (mode, supportsDragAndDrop);

        if (auto* control = dynamic_cast<XGUIControlComponent*> (view))
        {
            if (mode == KorvelGUIRunTimeMode)
                control->XconnectOnlineDSPProxyMode();
            else
                control->XdisconnectOnlineDSPProxyMode();
        }
    }

    repaint();
}

void XControlPanelEditor::XaddChild (XBaseObject* child)
{
    XBaseEditor::XaddChild (child);

    if (auto* control = dynamic_cast<XGUIControlComponent*> (child))
        control->XsetGUIOperatingMode (containerMode, supportsDragAndDrop);

    // The first child takes the empty-page hint away.
    if (shownContainer != nullptr && shownContainer->XgetNumberOfChild() == 1)
        repaint();
}

void XControlPanelEditor::XremoveChild (XBaseObject* child)
{
    XBaseEditor::XremoveChild (child);

    if (shownContainer != nullptr && shownContainer->XgetNumberOfChild() == 0)
        repaint();
}

//==============================================================================
void XControlPanelEditor::XsetDisplayAssociatedDevice (int64 deviceID, XDeviceGenericParameterID* parameter)
{
    xforEachControlView ([deviceID, parameter] (XGUIControlComponent& view, XControlBaseComponent&)
    {
        if (deviceID != 0)
            view.XconnectOnlineDSPProxyMode (deviceID, parameter);
        else
            view.XconnectOfflineDataValueMode();
    });
}

void XControlPanelEditor::XcheckEditorTaldorSubscriptionState (bool visible, bool running)
{
    const bool wanted = visible && running;
    if (wanted == taldorSubscribed)
        return;

    taldorSubscribed = wanted;
    xupdateControlComponentSubscriptionState();
}

void XControlPanelEditor::xupdateControlComponentSubscriptionState()
{
    const bool subscribe = taldorSubscribed;
    xforEachControlView ([subscribe] (XGUIControlComponent& view, XControlBaseComponent& model)
    {
        if (view.XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
            model.XsubscribeTaldorDSPValueUpdate (subscribe);
    });
}

//==============================================================================
void XControlPanelEditor::XcontainerBackgroundChangedHandler (String& colourName, String&)
{
    xprepareBackgroundImage();

    Colour colour;
    bool darkTile = false;
    if (XEditorSupport::XchooseBackgroundColour (colourName, backgroundImage.isValid(), colour, darkTile))
        XsetBackgroundColour (colour);
    else
        XclearBackgroundColour();
    darkGrid = darkTile;

    repaint();
}

void XControlPanelEditor::xprepareBackgroundImage()
{
    auto* page = xgetPage();
    if (page == nullptr)
        return;

    const String imageName (page->XgetBackgroundImageName());
    if (imageName.isEmpty())
    {
        xclearBackgroundImage();
        return;
    }

    auto* data = XGUIViewImage::XchooseImageData (page->XhasBackgroundImageData(), page->XgetBackgroundImageDataPtr(), [page]
    {
        String message;
        return page->XloadBackgroundImageDataFromImageName (message);
    });

    // A picture that cannot be had or decoded shows nothing: the page must never keep showing an
    // image that it no longer names.
    xclearBackgroundImage();
    if (data == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, "XControlPanelEditor::XcontainerBackgroundChangedHandler: no data for the background image "
                                             + imageName);
        return;
    }

    Image decoded;
    int width = 0, height = 0;
    XGUIViewImage::XloadImage (data, decoded, width, height);
    if (! decoded.isValid() || width <= 0 || height <= 0)
    {
        XLogger::Xlog (XLogLevelWarning, "XControlPanelEditor::XcontainerBackgroundChangedHandler: cannot decode the background image "
                                             + imageName);
        return;
    }

    backgroundImage = decoded;
    backgroundImageWidth = width;
    backgroundImageHeight = height;
}

void XControlPanelEditor::xclearBackgroundImage()
{
    backgroundImage = Image();
    backgroundImageWidth = 0;
    backgroundImageHeight = 0;
}

//==============================================================================
void XControlPanelEditor::paint (Graphics& g)
{
    if (backgroundImage.isValid())
    {
        g.drawImage (backgroundImage, 0, 0, getWidth(), getHeight(), 0, 0, backgroundImageWidth, backgroundImageHeight, false);
    }
    else if (hasBackgroundColour && containerMode == KorvelGUIEditingMode && ! printing)
    {
        g.setColour (backgroundColour);
        g.fillRect (g.getClipBounds());
    }

    XBaseEditor::paint (g);

    if (shownContainer != nullptr && shownContainer->XgetNumberOfChild() == 0)
    {
        g.setColour (Colours::grey);
        g.setFont (XLookAndFeel::C_fontSizeTitle);
        g.drawFittedText (XLiteral::XgetString (C_emptyPageHintMessage), C_hintX, C_hintY, getWidth(), getHeight(),
                          Justification::topLeft, C_hintMaximumLines);
    }
}

//==============================================================================
bool XControlPanelEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component != nullptr && xpageRefusesTaldorElements())
    {
        auto* dragable = dynamic_cast<XDragableComponent*> (component);
        if (dragable != nullptr && dragable->XisTaldorOnly())
            return false;
        auto* control = dynamic_cast<XControlBaseComponent*> (component);
        if (control != nullptr && control->XgetDSPDeviceType() == C_taldorDeviceType)
            return false;
    }

    return XEditorSupport::XaddInside (shownContainer, component, "XControlPanelEditor");
}

bool XControlPanelEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorSupport::XisInterested (editingState && supportsDragAndDrop, details,
                                          { XDragAndDropData::C_dragPanelControl, XDragAndDropData::C_dragPlacedComponents,
                                            XDragAndDropData::C_dragThirdPartyControl, XDragAndDropData::C_dragGenericControl,
                                            XDragAndDropData::C_dragLuaUIControl, XDragAndDropData::C_dragProjectPreset });
}

void XControlPanelEditor::itemDragExit (const SourceDetails&)
{
}

void XControlPanelEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorSupport::XdropData (editingState && supportsDragAndDrop, details);
    if (data == nullptr || data->XgetDataObjectPtr() == nullptr)
        return;

    Point<int> drop (details.localPosition);
    XUtility::XsnapToLowerGrid (drop.x, drop.y);

    switch (data->XgetDragType())
    {
        case XDragAndDropData::C_dragPanelControl:
        case XDragAndDropData::C_dragThirdPartyControl:
        case XDragAndDropData::C_dragGenericControl:
        case XDragAndDropData::C_dragLuaUIControl:
            xdropDefinition (data->XgetDragType(), static_cast<XObjectDefinition*> (data->XgetDataObjectPtr()), drop);
            break;
        case XDragAndDropData::C_dragPlacedComponents:
            xdropPlacedComponents (*static_cast<Array<XBaseObject*>*> (data->XgetDataObjectPtr()), drop);
            break;
        case XDragAndDropData::C_dragProjectPreset:
            xdropPreset (*static_cast<XProjectPreset*> (data->XgetDataObjectPtr()), drop);
            break;
        default:
            break;
    }
}

//==============================================================================
void XControlPanelEditor::xbeginDrop()
{
    xnotifyDisplaySelected();
    XclearAllComponentSelection();
    XguiAutoSelectNewlyCreatedComponentRequestHandler (true);
}

void XControlPanelEditor::xendDrop()
{
    XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
    xupdatePropertyEditor (editingState);
    grabKeyboardFocus();
}

bool XControlPanelEditor::xplaceNew (XBaseObject* made, Point<int> position)
{
    auto* sizable = dynamic_cast<XSizableComponent*> (made);
    if (sizable == nullptr)
    {
        delete made;
        return false;
    }

    sizable->XsetComponentPosition (position.x, position.y);
    if (XdropOrPasteComponentToContainer (sizable))
        return true;

    delete made;
    return false;
}

String XControlPanelEditor::xrefusalLine (const String& description)
{
    return "\n\n    - " + description;
}

void XControlPanelEditor::xdropDefinition (XDragAndDropType type, XObjectDefinition* definition, Point<int> drop)
{
    xbeginDrop();

    bool refused = false;
    if (xpageRefusesTaldorElements())
    {
        if (type == XDragAndDropData::C_dragPanelControl)
        {
            auto* control = dynamic_cast<XControlDefinition*> (definition);
            refused = control != nullptr && control->XisTaldorOnly();
        }
        else
        {
            // Other makers' controls and driver controls need a Taldor processor.
            refused = true;
        }
    }

    if (refused)
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_unsupportedObjectMessage)
                                          + xrefusalLine (definition->XgetDefinitionDescription()));
    }
    else
    {
        auto* made = XEditorSupport::XcreateFor (*definition, shownContainer);
        if (auto* control = dynamic_cast<XControlBaseComponent*> (made))
        {
            if (type == XDragAndDropData::C_dragThirdPartyControl)
                control->XcreateInitial3rdPartyControlParameter();
            else if (type == XDragAndDropData::C_dragGenericControl)
                control->XcreateInitialGenericControlParameter();
            else if (type == XDragAndDropData::C_dragLuaUIControl)
                control->XcreateInitialLuaDriverControlParameter();
        }
        xplaceNew (made, drop);
    }

    xendDrop();
}

void XControlPanelEditor::xdropPlacedComponents (const Array<XBaseObject*>& dragged, Point<int> drop)
{
    xnotifyDisplaySelected();
    XguiAutoSelectNewlyCreatedComponentRequestHandler (true);
    XclearAllComponentSelection();

    const bool refusesTaldor = xpageRefusesTaldorElements();
    // The list belongs to the drag source: work on a copy, as deselecting the sources reports back.
    const auto views = dragged;

    if (refusesTaldor)
    {
        for (auto* object : views)
        {
            auto* view = dynamic_cast<XGUIDragableComponent*> (object);
            auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->XgetDataModel()) : nullptr;
            if (control != nullptr && control->XgetDSPDeviceType() == C_taldorDeviceType)
            {
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_taldorControlRefusedMessage));
                XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
                return;
            }
        }
    }

    // The group's box; a stored position below 0 counts as unset.
    int minX = -1, minY = -1, maxRight = 0, maxBottom = 0;
    for (auto* object : views)
    {
        auto* view = dynamic_cast<XGUIDragableComponent*> (object);
        auto* model = view != nullptr ? dynamic_cast<XDragableComponent*> (view->XgetDataModel()) : nullptr;
        if (model == nullptr)
            continue;
        int x = 0, y = 0, w = 0, h = 0;
        model->XgetComponentDimension (x, y, w, h);
        if (minX < 0 || x < minX)
            minX = x;
        if (minY < 0 || y < minY)
            minY = y;
        maxRight = jmax (maxRight, x + w);
        maxBottom = jmax (maxBottom, y + h);
    }

    const int pageWidth = shownContainer->XgetContainerWidth();
    const int pageHeight = shownContainer->XgetContainerHeight();
    const int groupWidth = maxRight - minX;
    const int groupHeight = maxBottom - minY;
    if (groupWidth + drop.x > pageWidth && pageWidth - groupWidth > 0)
        drop.x = pageWidth - groupWidth;
    if (groupHeight + drop.y > pageHeight && pageHeight - groupHeight > 0)
        drop.y = pageHeight - groupHeight;

    const bool isPage = xgetPage() != nullptr;
    String refusals;
    for (auto* object : views)
    {
        auto* view = dynamic_cast<XGUIDragableComponent*> (object);
        if (view == nullptr)
            continue;

        if (auto* model = dynamic_cast<XDragableComponent*> (view->XgetDataModel()))
        {
            int x = 0, y = 0, w = 0, h = 0;
            model->XgetComponentDimension (x, y, w, h);
            int targetX = jmax (0, drop.x + (x - minX));
            int targetY = jmax (0, drop.y + (y - minY));
            if (targetX + w > pageWidth)
                targetX = pageWidth - w;
            if (targetY + h > pageHeight)
                targetY = pageHeight - h;

            if ((refusesTaldor || ! isPage) && model->XisTaldorOnly())
            {
                refusals << (refusals.isEmpty() ? XLiteral::XgetString (C_unsupportedObjectMessage) : String())
                         << xrefusalLine (model->XgetObjectDefinitionDescription()) << "\n";
            }
            else
            {
                auto* made = XBaseObject::XcreateObject (model->XgetObjectID(), dynamic_cast<XBaseObject*> (shownContainer), nullptr);
                if (made != nullptr)
                {
                    model->XobjectClone (made, true);
                    made->XsetComponentID (0);
                    made->XsetDisplayOrder (-1);
                }
                XUtility::XsnapToLowerGrid (targetX, targetY);
                xplaceNew (made, { targetX, targetY });
            }
        }

        view->XtriggerContainerDeSelect();
    }

    if (refusals.isNotEmpty())
        XMessageBox::XshowWarningMessage (refusals + "\n" + XLiteral::XgetString (C_objectsNotAddedMessage));

    xendDrop();
}

void XControlPanelEditor::xdropPreset (XProjectPreset& preset, Point<int> drop)
{
    xbeginDrop();

    auto* made = XBaseObject::XcreateObject (C_presetButtonID, dynamic_cast<XBaseObject*> (shownContainer), nullptr);
    if (auto* button = dynamic_cast<XControlPresetButtonComponent*> (made))
    {
        button->XsetPresetID (preset.XgetPresetID());
        button->XsetPresetName (preset.XgetPresetName());

        // The address of the processor's own preset recall: every device takes it.
        auto* address = new XDSPKorvelParameterID();
        address->XsetDeviceProjectPermID (0);
        address->XsetModulePermID (1);
        address->XsetModuleDefinitionName (C_presetModuleName);
        address->XsetDSPModType (C_presetModuleType);
        address->XsetDSPChannelID (C_presetChannel);
        address->XsetDSPAuxID (0);
        address->XsetDSPParamID (0);
        if (! button->XaddDSPParameter (address))
            delete address;
        button->XsetControlToAllDevices (true);
    }
    xplaceNew (made, drop);

    xendDrop();
}
