/*
 * Draws one key from its model and turns property edits, the clear item of the popup menu and
 * drops into changes of that model. Painting reads label, image and action type from the model
 * each time, so a change made here is followed by repaint() rather than by an update of view
 * state. xcheckDropOkay judges a drop; xperformDrop binds a preset itself, while for dragged
 * controls it shapes a key without addresses after the first one and then hands the drop to the
 * base class.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlVawenComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKeyLabelBitmap.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlVawenControlComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    // Rows this view adds after the control's own. An edited row comes back to
    // XupdatePropertyAttributes under the same ID.
    constexpr auto C_labelIsImageRow = static_cast<KorvelPropertyID> (205);
    constexpr auto C_imageLabelRow = static_cast<KorvelPropertyID> (206);
    constexpr auto C_imageFileRow = static_cast<KorvelPropertyID> (207);
    constexpr auto C_labelTextRow = static_cast<KorvelPropertyID> (33);

    constexpr XLabelTextID C_clearControlLabel = 283;
    constexpr XLiteralID C_labelTooLongMessage = 473;
    constexpr XLiteralID C_labelEmptyMessage = 474;

    // The drag types a key accepts. They also decide what XgetDataObjectPtr() is cast to: an array
    // of views for 7, a project preset for 14.
    constexpr int C_keyDropOfViews = 7;
    constexpr int C_keyDropOfPreset = 14;

    // The button kinds that act as on/off keys.
    bool xisToggleButtonType (int type)
    {
        // True for 4 to 6, 8 and 10 to 13. The gaps matter: a dropped button of type 8 makes a
        // toggle key, one of type 9 an action key.
        return (type >= 4 && type <= 6) || type == 8 || (type >= 10 && type <= 13);
    }

    XControlBaseComponent* xgetControlOfView (XBaseObject* object)
    {
        // A null object or one that is not a control view gives null, which the callers take as no
        // control.
        auto* view = dynamic_cast<XGUIControlComponent*> (object);
        return view != nullptr ? view->XgetControlModel() : nullptr;
    }
}

XGUIControlVawenComponent::XGUIControlVawenComponent (XComponent* model)
    : XGUIControlComponent (model)
{
}

XControlVawenControlComponent* XGUIControlVawenComponent::xgetKeyModel() const noexcept
{
    return dynamic_cast<XControlVawenControlComponent*> (XgetDataModel());
}

//==============================================================================
void XGUIControlVawenComponent::xdrawItemLabel (Graphics& g, int x, int y, int w, int h)
{
    auto* key = xgetKeyModel();
    if (key == nullptr)
        return;

    size_t size = 0;
    const void* data = key->XgetImageData (size);
    // The bitmap is drawn only when the key is set to an image label and has bytes for it; an
    // image key without a bitmap falls through to its text.
    if (key->XisLabelImage() && data != nullptr && size > 0)
    {
        XKeyLabelBitmap::XdrawBitmap (g, data, size);
        return;
    }
    g.drawText (key->XgetVawenLabel(), x, y, w, h, Justification::centredLeft, true);
}

void XGUIControlVawenComponent::paint (Graphics& g)
{
    XGUIControlComponent::paint (g);

    auto* key = xgetKeyModel();
    if (key == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const int action = key->XgetActionType();
    g.setFont (Font (XLookAndFeel::C_fontSizeTitle));

    // An action type outside this range has no sketch, so the key is drawn grey with its label in
    // the middle. The test relies on the order of the enumerators from Toggle to Momentary.
    if (action < KorvelVawenActionTypeToggle || action > KorvelVawenActionTypeMomentary)
    {
        g.fillAll (Colours::lightgrey);
        g.setColour (Colours::grey);
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 2.0f, 3.0f);
        g.drawText (key->XgetVawenLabel(), 0, 0, w, h, Justification::centred, true);
        return;
    }

    g.setColour (Colours::palegreen);
    g.fillRect (0, 0, w, h);
    g.setColour (Colours::black);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 2.0f, 2.0f);
    // The text label keeps to the upper half: in a view 190 wide and 60 high it gets x 5, width
    // 180 and height 30, and the sketch starts at y 30.
    xdrawItemLabel (g, 5, 0, w - 10, h / 2);

    // The sketch of the action in the lower half.
    const int h2 = h / 2;
    // The sketches have fixed horizontal positions and widths; only their vertical measures follow
    // the view. With a height of 60, h2 is 30 and the toggle's track is 28 high. Both helpers set
    // the colour of the shared graphics context, so no caller may count on the colour set before
    // them.
    auto shape = [&g] (Colour colour, int x, int y, int sw, int sh, float corner)
    {
        g.setColour (colour);
        g.fillRoundedRectangle ((float) x, (float) y, (float) sw, (float) sh, corner);
    };
    auto text = [&g] (const String& caption, int x, int y, int tw, int th)
    {
        g.setColour (Colours::grey);
        g.drawText (caption, x, y, tw, th, Justification::centred, true);
    };

    switch (action)
    {
        case KorvelVawenActionTypeToggle:
            shape (Colours::lightgrey, 65, h2, 60, h2 - 2, 10.0f);
            shape (Colours::white, 67, h2 + 2, 25, h2 - 6, 10.0f);
            text ("On", 67, h2 + 2, 25, h2 - 6);
            text ("Off", 95, h2 + 2, 30, h2 - 6);
            break;
        case KorvelVawenActionTypeAction:
            shape (Colours::lightgrey, 65, h2, 60, h2 - 4, 10.0f);
            text ("Action", 67, h2 + 2, 56, h2 - 8);
            break;
        case KorvelVawenActionTypeSlider:
            shape (Colours::darkgrey, 10, h2, 174, h2 - 4, 1.0f);
            shape (Colours::white, 12, h2 + 2, 120, h2 - 8, 1.0f);
            text ("Slider", 12, h2 + 2, 120, h2 - 8);
            break;
        case KorvelVawenActionTypeList:
            shape (Colours::lightgrey, 65, h2, 60, h2 - 4, 10.0f);
            text ("List", 67, h2 + 2, 56, h2 - 8);
            break;
        // Takes whatever passed the range test above and has no case of its own, Momentary
        // included.
        default:
            shape (Colours::lightgrey, 55, h2, 80, h2 - 4, 10.0f);
            text ("Momentary", 57, h2 + 2, 76, h2 - 8);
            break;
    }
}

//==============================================================================
bool XGUIControlVawenComponent::xconvertPNGImageFromLabel (const String& text, MemoryBlock& out, int width, int height, String& error)
{
    // This conversion reports no failure: error stays untouched and the result is true in every
    // case.
    ignoreUnused (error);
    // An image needs at least one pixel each way, so a width or height of 0 is raised to 1.
    Image picture (Image::ARGB, jmax (1, width), jmax (1, height), true, SoftwareImageType());
    {
        // The inner block ends the graphics context, and with it the drawing, before XpackImage
        // reads the picture.
        Graphics g (picture);
        g.fillAll (Colours::white);
        g.setColour (Colours::black);
        g.setFont (Font ((float) height));
        g.drawFittedText (text, 0, 0, width, height, Justification::centred, 1);
    }
    XKeyLabelBitmap::XpackImage (picture, 0, 0, width, height, out);
    return true;
}

//==============================================================================
bool XGUIControlVawenComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    auto* control = XgetControlModel();
    // The control fills in its rows first; if it refuses, the key's rows are left out too.
    if (control == nullptr || ! control->XloadPropertyAttributes (list, editing, movable))
        return false;

    if (auto* key = xgetKeyModel())
    {
        // The key's rows can be changed only when editing and movable both hold. Which rows appear
        // depends on the image flag: an image key shows the label behind its bitmap and the file
        // name, a text key just the label.
        const bool readOnly = ! (editing && movable);
        list.XaddPropertyData (C_labelIsImageRow, readOnly, key->XisLabelImage());
        if (key->XisLabelImage())
        {
            list.XaddPropertyData (C_imageLabelRow, readOnly, key->XgetVawenLabel());
            list.XaddPropertyData (C_imageFileRow, readOnly, key->XgetImageFileName());
        }
        else
        {
            list.XaddPropertyData (C_labelTextRow, readOnly, key->XgetVawenLabel());
        }
    }
    return true;
}

bool XGUIControlVawenComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    // The control is asked first, so the switch below sees only the properties it did not take.
    if (control->XupdatePropertyAttributes (id, value))
        return true;

    auto* key = xgetKeyModel();
    if (key == nullptr)
        return false;

    switch ((int) id)
    {
        case C_labelIsImageRow:
        {
            const bool flag = (bool) value;
            // An unchanged flag returns false, as no change was made and nothing needs repainting.
            if (flag == key->XisLabelImage())
                return false;
            key->XsetLabelIsImage (flag);
            repaint();
            return true;
        }

        case C_imageLabelRow:
        {
            const String text = value.toString();
            // Both checks come before any change to the model, so a refused text leaves label and
            // bitmap as they were. A text of exactly C_maxLabelLength characters still passes.
            if (text.length() > XControlVawenControlComponent::C_maxLabelLength)
            {
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_labelTooLongMessage)
                                                  + String (XControlVawenControlComponent::C_maxLabelLength));
                return false;
            }
            if (text.isEmpty())
            {
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_labelEmptyMessage));
                return false;
            }
            MemoryBlock bitmap;
            String error;
            xconvertPNGImageFromLabel (text, bitmap, XKeyLabelBitmap::C_width, XKeyLabelBitmap::C_height, error);
            // The model gets the rendered bitmap and also the text it came from, which the
            // property row shows again later.
            key->XsetImageData (bitmap);
            key->XsetVawenLabel (text);
            repaint();
            return true;
        }

        case C_imageFileRow:
        {
            const String path = value.toString();
            if (path.isEmpty())
            {
                // An empty path removes the image, but only if a file name is stored. Without one
                // the bitmap may have been rendered from a text, and it is kept.
                if (key->XgetImageFileName().isEmpty())
                    return false;
                key->XsetImageData (MemoryBlock());
                key->XsetLabelImageFileName (String());
                repaint();
                return true;
            }

            MemoryBlock bitmap;
            String error;
            // The file is loaded into a local block, so a failed load shows its error and leaves
            // the key's present image and file name alone.
            if (! XKorvelBitmapFile::xloadPNGImageFileToKorvelBitmap (path, bitmap, XKeyLabelBitmap::C_width, XKeyLabelBitmap::C_height, error))
            {
                XMessageBox::XshowWarningMessage (error);
                return false;
            }
            key->XsetImageData (bitmap);
            key->XsetLabelImageFileName (path);
            repaint();
            return true;
        }

        default:
            return false;
    }
}

//==============================================================================
bool XGUIControlVawenComponent::XpreparePopup (PopupMenu* menu)
{
    auto* key = xgetKeyModel();
    // The clear item is offered only outside run time mode, and is enabled only while the key has
    // data. The base class adds to the menu afterwards.
    if (menu != nullptr && key != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode)
    {
        menu->addSeparator();
        menu->addItem (C_clearControlItem, XLabelText::XgetLabel (C_clearControlLabel), key->XhasData());
        menu->addSeparator();
    }
    return XGUIControlComponent::XpreparePopup (menu);
}

void XGUIControlVawenComponent::XperformPopupAction (int id)
{
    auto* key = xgetKeyModel();
    if (id != C_clearControlItem || key == nullptr)
    {
        XGUIControlComponent::XperformPopupAction (id);
        return;
    }

    // The addresses go first: if the key refuses to clear them, its label, action and range stay
    // untouched.
    if (! key->XclearAllDSPControlParameters())
        return;

    // The default label counts from one, so controller ID 4 gives "Item 5".
    key->XsetVawenLabel ("Item " + String ((int) key->XgetControllerID() + 1));
    key->XsetActionType (KorvelVawenActionTypeNone);
    // The limits open to the widest range symmetric about zero that a 32-bit int holds, so that
    // none taken from an earlier drop stays in force.
    key->XsetUIRawMaxValue (2147483647);
    key->XsetUIRawMinValue (-2147483647);
    key->XsetUIRawStep (2147483647);
    key->XsetAdvanceItem (false);
    key->XclearDynamicDisplayNames();
    repaint();
}

//==============================================================================
Array<XBaseObject*>* XGUIControlVawenComponent::xgetDraggedViews (XDragAndDropData* data)
{
    // A static_cast checks nothing at run time, so the drag type must be tested before the pointer
    // is taken for an array of views.
    if (data == nullptr || data->XgetDragType() != C_keyDropOfViews)
        return nullptr;
    return static_cast<Array<XBaseObject*>*> (data->XgetDataObjectPtr());
}

bool XGUIControlVawenComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* key = xgetKeyModel();
    if (key == nullptr || data == nullptr)
        return false;

    // A preset is accepted only by a key that has no address yet.
    if (data->XgetDragType() == C_keyDropOfPreset)
        return data->XgetDataObjectPtr() != nullptr && key->XgetNumberOfDSPParameters() == 0;

    auto* views = xgetDraggedViews (data);
    if (views == nullptr)
        return false;

    // A bound key is itself the measure for every dragged control. For an unbound key the first
    // dragged control is: with A, B and C dropped, A is compared with itself, then B and C with A.
    XControlBaseComponent* reference = key->XgetNumberOfDSPParameters() > 0 ? key : nullptr;
    for (auto* object : *views)
    {
        auto* dragged = xgetControlOfView (object);
        // A single view without a control refuses the whole drop.
        if (dragged == nullptr)
            return false;
        if (reference == nullptr)
            reference = dragged;
        if (! reference->XcheckSimilarParameterID (dragged))
            return false;
    }
    return true;
}

bool XGUIControlVawenComponent::xperformDrop (XDragAndDropData* data)
{
    auto* key = xgetKeyModel();
    if (key == nullptr || data == nullptr)
        return false;

    if (data->XgetDragType() == C_keyDropOfPreset)
    {
        auto* preset = static_cast<XProjectPreset*> (data->XgetDataObjectPtr());
        // The conditions of xcheckDropOkay are tested again, so a preset does not join existing
        // addresses even if that check was not made.
        if (preset == nullptr || key->XgetNumberOfDSPParameters() != 0)
            return false;

        // The unique_ptr holds the address until the key accepts it. On a refusal the early return
        // deletes it; after success it must be released, or it would be deleted while the key
        // still uses it.
        auto address = std::make_unique<XDSPKorvelParameterID>();
        address->XsetDeviceProjectPermID (0);
        address->XsetModulePermID (1);
        address->XsetModuleDefinitionName ("CPU____0");
        address->XsetDSPModType (7);
        address->XsetDSPChannelID (255);
        address->XsetDSPAuxID (0);
        address->XsetDSPParamID (0);
        if (! key->XaddDSPParameter (address.get()))
            return false;
        address.release();   // the key owns it now

        key->XsetControlToAllDevices (true);
        // The preset ID becomes the value the key sends as an action: a preset with ID 12 gives
        // the target value 12.
        key->XsetUIRawTargetValue (preset->XgetPresetID());
        key->XsetActionType (KorvelVawenActionTypeAction);
        repaint();
        return true;
    }

    auto* views = xgetDraggedViews (data);
    if (views == nullptr)
        return false;

    // An empty array gives a null source, and the key then keeps its settings.
    auto* source = views->isEmpty() ? nullptr : xgetControlOfView (views->getFirst());
    // Only a key without addresses takes its action, range and names from the source. On a bound
    // key they stay as they are, and the drop goes straight to the base class.
    if (key->XgetNumberOfDSPParameters() == 0 && source != nullptr)
    {
        // Emptied first, so that only a generic option box, further down, leaves a list of options
        // in the key.
        key->XsetGenericControlOptionStringList (String());
        if (source->XisGenericControl())
        {
            key->XsetUIRawMaxValue (source->XgetDSPMaxValue());
            key->XsetUIRawMinValue (source->XgetDSPMinValue());
            key->XsetUIRawStep (source->XgetUIRawStep());
        }

        if (auto* button = dynamic_cast<XControlButtonComponent*> (source))
        {
            // A toggle key gets -1 as its target value, an action key the button's own. A button
            // of type 5 thus gives a toggle with -1, and one of type 9 with target 3 gives an
            // action with 3.
            const bool toggle = xisToggleButtonType ((int) button->XgetButtonType());
            key->XsetActionType (toggle ? KorvelVawenActionTypeToggle : KorvelVawenActionTypeAction);
            key->XsetUIRawTargetValue (toggle ? -1 : source->XgetUIRawTargetValue());
        }
        else if (auto* dial = dynamic_cast<XControlDialComponent*> (source);
                 dial != nullptr && dial->XgetDialType() == KorvelControlDialTypeOptionBox)
        {
            key->XsetActionType (KorvelVawenActionTypeList);
            key->XsetUIRawTargetValue (-1);
            if (source->XisGenericControl())
                key->XsetGenericControlOptionStringList (dial->XgetOptionLabel());
        }
        else
        {
            // Every remaining control becomes a slider, including a dial that is not an option
            // box.
            key->XsetActionType (KorvelVawenActionTypeSlider);
            key->XsetUIRawTargetValue (-1);
        }
        source->XcloneDynamicDisplayNames (key);
    }

    return XGUIControlComponent::xperformDrop (data);
}
