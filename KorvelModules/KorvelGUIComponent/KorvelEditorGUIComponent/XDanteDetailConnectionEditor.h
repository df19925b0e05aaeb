#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include <functional>

class XDanteConnectionDetailDeviceGUIComponent;
class XDVDanteDetailGUIComponent;

/*  What the four Dante routing editors share: each makes one view of its own kind for every
    connection-detail device of the container and walks its views in the devices' display
    order. */
namespace XDanteRoutingEditing
{
    // The editor's view of `kind` for a new child of its container, added, listened to and with
    // its children made; null (nothing added) for a child that is not a connection-detail device
    // or that the factory makes nothing for. `place` runs before the children are made.
    XDanteConnectionDetailDeviceGUIComponent* XaddRoutingView (XBaseEditor& editor, XBaseObject* child, int kind,
                                                               const std::function<void (XDanteConnectionDetailDeviceGUIComponent&)>& place);
    // Every routing view in display order (up to the first order no view has).
    void XforEachRoutingView (XSelectableDisplay& editor, const std::function<void (XDanteConnectionDetailDeviceGUIComponent&)>& call);
    // The first routing view, in the order the views were added, of this device name; null for
    // none and for an empty name.
    XDanteConnectionDetailDeviceGUIComponent* XfindRoutingView (XSelectableDisplay& editor, const String& name,
                                                                const std::function<bool (XDanteConnectionDetailDeviceGUIComponent&)>& kind);
    // The editor without background, grid or direction-sensitive band.
    void XplainSettings (XSelectableDisplay& editor, bool& showLinkViews, bool& directionSensitiveBand, bool links);
}

/*  The Dante routing matrix: one matrix view per device, every view over the whole matrix, each
    device's block on the diagonal. Its views ask it for the channel point crossing a position,
    which is how a click on a crossing becomes a subscription request. Message thread only. */
class XDanteDetailConnectionEditor : public XBaseEditor
{
public:
    explicit XDanteDetailConnectionEditor (XBaseContainer* container);
    ~XDanteDetailConnectionEditor() override;

    void XguiComponentDanteConnectionRequestHandler (XBaseObject* point, int x, int y) override;
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* point, int x, int y, XBaseObject*& found) override;
    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XchildAddedHandler (XBaseObject* child) override;
    void resized() override;

    void xlayoutDetailChild();
    XDVDanteDetailGUIComponent* xgetChildByName (const String& name);
    void xclearConnectionPoints();

    static constexpr int C_matrixViewKind = 420001;
    static constexpr int C_blockMargin = 10;
    static constexpr int C_leastBlock = 50;
    static constexpr int C_initialWidth = 270, C_initialHeight = 120;

    // A device's block size on one axis for `channels` channels.
    static int XblockSize (int channels) noexcept;

private:
    OwnedArray<DrawablePath> connectionMarks;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDetailConnectionEditor)
};
