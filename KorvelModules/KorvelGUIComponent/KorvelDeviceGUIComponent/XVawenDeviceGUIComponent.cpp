/*
 * Carries a logo path entered on the property sheet to the device's bitmap, and from there to the
 * screen. The update has the loader fill the device's own memory block, then stores the file name
 * and asks for a repaint, and the paint reads the bytes back from the device, so the card holds no
 * logo state of its own. The context menu is built and answered by item number, and numbers this
 * card does not claim go on to the base card.
 */
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XVawenDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

XVawenDeviceGUIComponent::XVawenDeviceGUIComponent (XComponent* model)
    : XDeviceGUIComponent (model)
{
}

XVawenDeviceGUIComponent::~XVawenDeviceGUIComponent() = default;

// Null when the model is of another type, so callers test the result before they use it.
XVawenDevice* XVawenDeviceGUIComponent::xgetVawenDevice() const
{
    return dynamic_cast<XVawenDevice*> (XgetDataModel());
}

//==============================================================================
bool XVawenDeviceGUIComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDeviceGUIComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    // Read-only unless the sheet is for editing movable objects, as the model's own rows.
    if (auto* device = xgetVawenDevice())
        list.XaddPropertyData ((KorvelPropertyID) C_logoProperty, ! (editing && movable), device->XgetLogoName());
    return true;
}

bool XVawenDeviceGUIComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base card answers first, and an id it takes never reaches the logo code.
    if (XDeviceGUIComponent::XupdatePropertyAttributes (id, value))
        return true;

    auto* device = xgetVawenDevice();
    if (device == nullptr || (int) id != C_logoProperty)
        return false;

    const String path = value.toString();
    // Emptying the path of a device that has a logo name removes the logo: block and name are
    // cleared together, and the loader is not asked.
    if (path.isEmpty() && path != device->XgetLogoName())
    {
        device->XgetLogoMemoryBlock().reset();
        device->XsetLogoName (path);
        repaint();
        return true;
    }

    String message;
    // The loader writes straight into the device's block, so the new name is stored only once it
    // has succeeded. On refusal its message is shown and false tells the caller the value was not
    // taken.
    if (! XKorvelBitmapFile::xloadPNGImageFileToKorvelBitmap (path, device->XgetLogoMemoryBlock(), C_logoSide, C_logoSide, message))
    {
        XMessageBox::XshowWarningMessage (message);
        return false;
    }
    device->XsetLogoName (path);
    repaint();
    return true;
}

//==============================================================================
bool XVawenDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    auto* device = xgetDevice();
    if (menu != nullptr && device != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && device->XisSupportConfigMapping())
    {
        PopupMenu units;
        // With no unit to offer, the submenu gets one disabled row, so it still opens and says why
        // it is empty.
        if (! xaddSeriesUnitItems (*device, units))
        {
            units.addItem (C_itemNoDevice, XLabelText::XgetLabel (C_labelNoDevice), false, false);
        }

        menu->addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), units);
        menu->addSeparator();
    }

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XVawenDeviceGUIComponent::XperformPopupAction (int itemID)
{
    // Numbers from C_itemFirstCandidate up belong to the listed units. They end here even without
    // a device, so the base card never sees them.
    if (itemID > C_itemFirstCandidate - 1)
    {
        if (xgetDevice() != nullptr)
            xmapOrUnmapCandidate (itemID, "XVawenDeviceGUIComponent", false, false);
        return;
    }

    if (itemID == C_itemNoDevice)
    {
        XLogger::Xlog (XLogLevelDebug, "XVawenDeviceGUIComponent->XperformPopupAction ID pressed : " + String (itemID));
        return;
    }

    XDeviceGUIComponent::XperformPopupAction (itemID);
}

//==============================================================================
Rectangle<int> XVawenDeviceGUIComponent::XgetLogoArea (int cardWidth, int cardHeight) noexcept
{
    const int x0 = cardWidth > C_fullWidthAbove ? (cardWidth - C_logoSide) / 2 : C_logoSideMargin;
    const int width = cardWidth > C_fullWidthAbove ? C_logoSide : cardWidth - 2 * C_logoSideMargin;
    const int height = cardHeight > C_fullHeightAbove ? C_logoSide : cardHeight - 2 * C_logoTop;
    return { x0, C_logoTop, jmax (0, width), jmax (0, height) };
}

void XVawenDeviceGUIComponent::paint (Graphics& g)
{
    XDeviceGUIComponent::paint (g);

    auto* device = xgetVawenDevice();
    if (device == nullptr)
        return;
    size_t size = 0;
    const auto* bytes = static_cast<const uint8*> (device->XgetLogoData (size));
    if (bytes == nullptr || size == 0)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const auto area = XgetLogoArea (w, h);
    g.setColour (baseColour);
    g.fillRect (area);

    // Only the bytes the block holds, never past one logo; pixels only left of the mirrored
    // margin and above the bottom one.
    const int x0 = area.getX();
    const size_t count = jmin (size, (size_t) C_logoBytes);
    // The black pixels are gathered first and filled in one call. No two bits share a pixel, so
    // the list needs no merging.
    RectangleList<int> pixels;
    for (size_t index = 0; index < count; ++index)
    {
        const uint8 byte = bytes[index];
        if (byte == 0)
            continue;
        // Bits run on from byte to byte, highest bit first, 14 bytes to a row. In byte 15 the mask
        // 0x40 is bit 1, so the position is 15 * 8 + 1 = 121, which is row 1, column 9.
        const int first = (int) index * 8;
        for (int bit = 0; bit < 8; ++bit)
        {
            if ((byte & (0x80 >> bit)) == 0)
                continue;
            const int row = (first + bit) / C_logoSide;
            const int column = (first + bit) % C_logoSide;
            // On a card 100 wide x0 is 15, so columns 0 to 69 pass, the same 70 pixels that were
            // filled as background.
            if (x0 + column < w - x0 && C_logoTop + row < h - C_logoTop)
                pixels.addWithoutMerging ({ x0 + column, C_logoTop + row, 1, 1 });
        }
    }
    g.setColour (Colours::black);
    g.fillRectList (pixels);
}
