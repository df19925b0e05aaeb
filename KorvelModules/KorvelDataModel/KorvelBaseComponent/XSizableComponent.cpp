/*
 * Holds the position, size, colours and font size of a component and carries them through XML,
 * property edits, DXF drawings and web export. An object that is also an XBaseContainer is found
 * by a cast at run time, and its container part is then called after the component's own part.
 * When writing, attributes are gathered in memory and sent together, but a container flushes them
 * first because its own attributes go straight to the stream. Property edits are fitted into the
 * parent container, and a successful one marks the parent as modified.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

#include <cstring>

// Each tag holds the leading space, the attribute name and the opening quote; the closing quote
// comes after the value. The names have to match those that XloadXMLAttribute reads.
const String XSizableComponent::C_compXTag (" X=\"");
const String XSizableComponent::C_compYTag (" Y=\"");
const String XSizableComponent::C_compWidthTag (" WIDTH=\"");
const String XSizableComponent::C_compHeightTag (" HEIGHT=\"");
const String XSizableComponent::C_compColorTag (" COMP_COLOR=\"");
const String XSizableComponent::C_compBorderColorTag (" BORDER_COLOR=\"");
const String XSizableComponent::C_compTextColorTag (" TEXT_COLOR=\"");
const String XSizableComponent::C_compFontSizeTag (" F_SIZE=\"");

namespace
{
    // Shared by the fill and the outline of a box, so that their corners coincide.
    constexpr unsigned short C_dxfCornerRadius = 5;

    unsigned int xrgb (const String& colourName)
    {
        // The mask drops the alpha byte: 0xFF112233 becomes 0x112233.
        return XUtility::XgetColourARGB (colourName) & 0xFFFFFFu;
    }

    // Fill colour of an IO card in a drawing; the first matching kind decides.
    unsigned int xcardFillColour (XDSPPhysicalIOCardComponent& card)
    {
        // The slot is tested before the kind, so an audio card in slot 32 gets this colour too.
        if (card.XgetCardSlotNumber() == 32)
            return 0xC0C0FF;

        if (auto* audio = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (&card))
        {
            switch (audio->XgetAudioCardType())
            {
                // Only type 0 tells input from output; the other audio types have one colour for
                // both directions.
                case 0:  return card.XisInputCard() ? 0x60A060u : 0x8273FFu;
                case 1:  return 0x808080;
                case 2:  return 0xC0C0C0;
                default: return 0x60A060;
            }
        }

        if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (&card) != nullptr
            || dynamic_cast<XDSPControlPhysicalIOCardComponent*> (&card) != nullptr)
            return card.XisInputCard() ? 0xE0A050u : 0xD06A3Eu;

        if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (&card) != nullptr)
            return 0xD06A3E;

        if (dynamic_cast<XDSPSerialPhysicalIOCardComponent*> (&card) != nullptr)
            return 0xE4CD05;

        if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (&card) != nullptr
            || dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (&card) != nullptr
            || dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (&card) != nullptr)
            return 0xC0C0FF;

        // Reached by a card that matches none of the kinds above.
        return 0x6060FF;
    }

    // The three colour attributes of a component whose names are the defaults, as the escaping
    // gives them: most components of a file. A name taken from a default shares the default's
    // text (a copy of a String shares its text), and is known from where it lies without being
    // read; a name read from a file or set holds its own text, and is compared letter by letter.
    // Any other name goes through the escaping.
    struct XDefaultColourAttributes
    {
        // Has to give the same bytes as the long way in writeColours, with the same order,
        // escaping and closing quotes, or the output would depend on which way was taken.
        XDefaultColourAttributes()
            : bytes ((XSizableComponent::C_compColorTag + XXMLUtility::XconvertTextForXML (XComponent::C_blackColourName) + "\""
                      + XSizableComponent::C_compBorderColorTag + XXMLUtility::XconvertTextForXML (XComponent::C_darkGreyColourName)
                      + "\"" + XSizableComponent::C_compTextColorTag + XXMLUtility::XconvertTextForXML (XComponent::C_whiteColourName)
                      + "\"").toStdString())
        {
        }

        static bool xholdsDefault (const String& name, const String& defaultName) noexcept
        {
            const char* held = name.getCharPointer().getAddress();
            const char* wanted = defaultName.getCharPointer().getAddress();
            return held == wanted || std::strcmp (held, wanted) == 0;
        }

        bool XareDefaults (const String& object, const String& border, const String& text) const noexcept
        {
            // All three must be defaults. A single changed colour sends the whole group through
            // the escaping, since the ready-made text covers the three together.
            return xholdsDefault (object, XComponent::C_blackColourName) && xholdsDefault (border, XComponent::C_darkGreyColourName)
                && xholdsDefault (text, XComponent::C_whiteColourName);
        }

        const std::string bytes;
    };

    // The openers of the attributes, kept ready-made in one object, so that the writer makes
    // sure of them once: every module, container and control of a file passes here.
    struct XSizableOpeners
    {
        const XXMLOpener x { XSizableComponent::C_compXTag }, y { XSizableComponent::C_compYTag },
            width { XSizableComponent::C_compWidthTag }, height { XSizableComponent::C_compHeightTag },
            colour { XSizableComponent::C_compColorTag }, borderColour { XSizableComponent::C_compBorderColorTag },
            textColour { XSizableComponent::C_compTextColorTag }, fontSize { XSizableComponent::C_compFontSizeTag };
        const XDefaultColourAttributes defaultColours;
    };

    // Slots 31 to 34 have fixed captions; any other slot shows its number, so slot 5 gives "S5".
    String xcardLabel (int slot)
    {
        switch (slot)
        {
            case 31: return "Dante";
            case 32: return "Action Trigger";
            case 33: return "Netowrk Logic";
            case 34: return "Netowrk Voltage";
            default: return "S" + String (slot);
        }
    }
}

//==============================================================================
void XSizableComponent::XobjectInitialize()
{
    // These starting values differ from what a file without the attributes gives: a new object is
    // 10 by 10, while a missing WIDTH or HEIGHT reads as 0.
    x = 0;
    y = 0;
    width = 10;
    height = 10;
    fontSize = 15;
    objectColourName = C_blackColourName;
    borderColourName = C_darkGreyColourName;
    textColourName = C_whiteColourName;
    XComponent::XobjectInitialize();
    // Set after the base initialisation, so 0 stands whatever the base left there.
    allowedContainerMask = 0;
}

void XSizableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied before the target's type is checked here, so a target of the wrong
    // type is logged but may already hold base values.
    XComponent::XobjectClone (target, flag);

    auto* sizable = dynamic_cast<XSizableComponent*> (target);
    if (sizable == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSizableComponent::XobjectClone: Invalid object type!");
        return;
    }

    // The cached container pointer is left out on purpose of correctness: it points into the
    // object itself, and a copy would make the clone write the source's container part.
    sizable->x = x;
    sizable->y = y;
    sizable->width = width;
    sizable->height = height;
    sizable->objectColourName = objectColourName;
    sizable->borderColourName = borderColourName;
    sizable->textColourName = textColourName;
    sizable->fontSize = fontSize;
    sizable->allowedContainerMask = allowedContainerMask;
}

// Null when there is no parent or when the parent is not an XComponent.
XComponent* XSizableComponent::XgetContainerComponent()
{
    return dynamic_cast<XComponent*> (XgetParent());
}

void XSizableComponent::XtriggerSizableComponentDataModelUpdatedCallback()
{
    XinvokeDataModelUpdatedCallback();
}

//==============================================================================
bool XSizableComponent::XloadXML (XmlElement* element)
{
    // Loading records no undo steps: recording is off for the attributes and the children.
    auto* undoable = dynamic_cast<XUndoableContainer*> (this);
    if (undoable != nullptr)
        undoable->XdisableUndo();

    bool loaded = XComponent::XloadXML (element);

    // The container's content is loaded only after the component itself has loaded.
    if (loaded)
        if (auto* container = dynamic_cast<XBaseContainer*> (this))
            loaded = container->XloadContainerXML (element);

    // Reached after a failed load as well, so that a failure does not leave undo recording
    // switched off.
    if (undoable != nullptr)
        undoable->XenableUndo();

    return loaded;
}

bool XSizableComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;

    // The fallbacks are the values that xgatherSizableAttributes omits: 0 for position and size,
    // 15 for the font size. Changing one side alone would alter objects on the next read.
    x = element->getIntAttribute ("X", 0);
    y = element->getIntAttribute ("Y", 0);
    width = element->getIntAttribute ("WIDTH", 0);
    height = element->getIntAttribute ("HEIGHT", 0);
    objectColourName = element->getStringAttribute ("COMP_COLOR", C_blackColourName);
    borderColourName = element->getStringAttribute ("BORDER_COLOR", C_darkGreyColourName);
    textColourName = element->getStringAttribute ("TEXT_COLOR", C_whiteColourName);
    fontSize = element->getIntAttribute ("F_SIZE", 15);

    // The container reads its attributes last, when its position and size are already in place.
    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        return container->XloadContainerXMLAttribute (element);

    return true;
}

XBaseContainer* XSizableComponent::xasContainer()
{
    // The separate flag is needed because null is a valid answer: it lets an object that is no
    // container skip the cast next time too. The first call must come after construction, since a
    // cast made inside a base constructor does not see the derived type and the wrong answer would
    // be kept.
    if (! containerSelfKnown)
    {
        containerSelf = dynamic_cast<XBaseContainer*> (this);
        containerSelfKnown = true;
    }
    return containerSelf;
}

bool XSizableComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XComponent::XupdateXML (stream, first, second, third))
        return false;

    // The container part follows once the component's own XML has been written without failure.
    if (auto* container = xasContainer())
        return container->XupdateContainerXML (stream, first, second, third);

    return true;
}

bool XSizableComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // Every module and container passes here: the attributes are gathered and go out in one write.
    XXMLPieces pieces;
    return xgatherSizableAttributes (pieces, stream) && pieces.writeTo (stream);
}

// Appends this level's attributes after those of XComponent, for a derived class to add its own.
// On success the pieces still have to be written by the caller; for a container they come back
// empty, as their content is already in the stream.
bool XSizableComponent::xgatherSizableAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    if (! xgatherComponentAttributes (pieces))
        return false;

    // Built on the first call and kept for later ones. The colour names it uses are static members
    // defined elsewhere, so building it during static initialisation would depend on an order that
    // the language does not fix.
    static const XSizableOpeners openers;
    // Leaving a value out counts as success. With 0 as the omitted value, x = 0 writes nothing and
    // x = 40 gives X="40".
    auto writeNumber = [&pieces] (const XXMLOpener& opener, int value, int omitted)
    {
        return value == omitted || pieces.appendTaggedNumber (opener, value);
    };
    // Colour names are free texts as far as the file is concerned: escaped like every text. An
    // empty name is written too: it draws nothing (transparent), while a missing attribute reads
    // as the default colour, so leaving it out would repaint the object on the next read.
    auto writeColours = [&]
    {
        const auto& defaults = openers.defaultColours;
        if (defaults.XareDefaults (objectColourName, borderColourName, textColourName))
            return pieces.append (defaults.bytes.data(), defaults.bytes.size());
        return pieces.appendTaggedEscaped (openers.colour, objectColourName)
            && pieces.appendTaggedEscaped (openers.borderColour, borderColourName)
            && pieces.appendTaggedEscaped (openers.textColour, textColourName);
    };
    // The chain fixes the order of the attributes and stops at the first failure.
    if (! (writeNumber (openers.x, x, 0) && writeNumber (openers.y, y, 0) && writeNumber (openers.width, width, 0)
           && writeNumber (openers.height, height, 0) && writeColours() && writeNumber (openers.fontSize, fontSize, 15)))
        return false;

    // The container writes directly to the stream, so the gathered attributes must go out first to
    // keep their place in front of its own.
    if (auto* container = xasContainer())
    {
        if (! (pieces.writeTo (stream) && container->XupdateContainerXMLAttribute (stream)))
            return false;
        // Without this the caller's final write would send the same attributes a second time.
        pieces.clear();
    }

    return true;
}

//==============================================================================
bool XSizableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    // Rows can be edited only when both flags are set and the object itself is editable; otherwise
    // they are for display.
    const bool readOnly = (editing && movable) ? ! XisEditable() : true;

    if (! XComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (KorvelPropertyX, readOnly, x);
    list.XaddPropertyData (KorvelPropertyY, readOnly, y);
    list.XaddPropertyData (KorvelPropertyWidth, readOnly, width);
    list.XaddPropertyData (KorvelPropertyHeight, readOnly, height);
    list.XaddPropertyData (KorvelPropertyTextColor, readOnly, textColourName);
    list.XaddPropertyData (KorvelPropertyBorderColor, readOnly, borderColourName);
    list.XaddPropertyData (KorvelPropertyObjectColor, readOnly, objectColourName);
    list.XaddPropertyData (KorvelPropertyFontSize, readOnly, fontSize);
    return true;
}

// Fits one edited coordinate or extent into the parent container. It returns false and changes
// nothing without a container, for a value outside 0 to the limit, or for another property.
bool XSizableComponent::xapplyGeometryEdit (KorvelPropertyID id, int value)
{
    auto* container = dynamic_cast<XBaseContainer*> (XgetContainerComponent());
    if (container == nullptr)
        return false;

    // Snapped before the range check and the fitting, so both work with the snapped value.
    XUtility::XsnapToLowerGrid (value);

    // X and width are measured against the container's width, Y and height against its height.
    const bool horizontal = (id == KorvelPropertyX || id == KorvelPropertyWidth);
    const int limit = horizontal ? container->XgetContainerWidth() : container->XgetContainerHeight();

    if (value < 0 || value > limit)
        return false;

    switch (id)
    {
        // A position that would push the object over the edge is pulled back and the size is kept:
        // with limit 100 and width 30, a value of 90 gives x = 70.
        case KorvelPropertyX:
            x = (value + width > limit) ? limit - width : value;
            break;
        case KorvelPropertyY:
            y = (value + height > limit) ? limit - height : value;
            break;
        // A size that would cross the edge is cut and the position is kept: with limit 100 and x =
        // 80, a value of 50 gives width 20. The result is then held between 10 and 3000.
        case KorvelPropertyWidth:
            width = jlimit (10, 3000, (x + value > limit) ? limit - x : value);
            break;
        case KorvelPropertyHeight:
            height = jlimit (10, 3000, (y + value > limit) ? limit - y : value);
            break;
        default:
            return false;
    }

    return true;
}

bool XSizableComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // True means that the base has dealt with the property, so this level must not handle it
    // again.
    if (XComponent::XupdatePropertyAttributes (id, value))
        return true;

    switch (id)
    {
        case KorvelPropertyX:
        case KorvelPropertyY:
        case KorvelPropertyWidth:
        case KorvelPropertyHeight:
            // A refused geometry edit leaves before the parent is marked as modified.
            if (! xapplyGeometryEdit (id, static_cast<int> (value)))
                return false;
            break;

        case KorvelPropertyObjectColor:
        case KorvelPropertyBorderColor:
        case KorvelPropertyTextColor:
        {
            const String name = value.toString();
            // The one default entry stands for a different colour in each row: black for the
            // object, dark grey for the border and white for the text.
            const bool isDefault = name == XUtility::C_defaultColourName;

            if (id == KorvelPropertyObjectColor)
                objectColourName = isDefault ? C_blackColourName : name;
            else if (id == KorvelPropertyBorderColor)
                borderColourName = isDefault ? C_darkGreyColourName : name;
            else
                textColourName = isDefault ? C_whiteColourName : name;
            break;
        }

        case KorvelPropertyFontSize:
            fontSize = static_cast<int> (value);
            break;

        default:
            return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XSizableComponent::XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle)
{
    if (! XComponent::XprintDXF (stream, origin, extent, handle))
        return false;

    // Children are drawn only for a container that allows it, and after the component's own part.
    auto* container = dynamic_cast<XBaseContainer*> (this);
    if (container != nullptr && container->XgetchildPrintable())
        return container->XprintContainerDXF (stream, origin, extent, handle);

    return true;
}

bool XSizableComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                            unsigned int& handle, unsigned int colour)
{
    // The origin is tested here because it is dereferenced just below; derived overrides can rely
    // on it once this call has succeeded.
    if (! XComponent::XprintDXFAttribute (stream, origin, extent, handle, colour) || origin == nullptr)
        return false;

    const Point<int> corner = xgetDXFCorner (*origin);
    const unsigned int border = xrgb (borderColourName);

    // The fill goes first and the outline second, so that the border is not covered.
    auto box = [&] (unsigned int fill)
    {
        return XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, width, height, C_dxfCornerRadius, fill)
            && XDxfDocWriter::XwriteRectangle (stream, handle, corner, width, height, C_dxfCornerRadius, border);
    };

    if (auto* container = dynamic_cast<XBaseContainer*> (this))
    {
        // A container that prints its children gets no box of its own; one that does not is shown
        // as a plain grey box. The container's own drawing follows in both cases.
        if (! container->XgetchildPrintable() && ! box (0xC0C0C0))
            return false;

        return container->XprintContainerDXFAttribute (stream, origin, extent, handle);
    }

    if (auto* module = dynamic_cast<XDSPModuleComponent*> (this))
    {
        // An IO card takes its colour from its kind and slot. Any other module takes it from its
        // validity: 0x555555 when valid, 0x5A0A0A when not.
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (module);
        const unsigned int fill = card != nullptr ? xcardFillColour (*card)
                                                  : (module->XisValidModule() ? 0x555555u : 0x5A0A0Au);
        if (! box (fill))
            return false;

        if (card == nullptr)
            return true;

        // A card with behaviour 0 has its label moved right by 22.5, cut to a whole number: a
        // corner at x = 100 puts the label at 122. Other cards keep the corner's x.
        const Point<int> labelCorner (card->XgetIOBehaviour() == 0 ? static_cast<int> (corner.x + 22.5) : corner.x,
                                      corner.y - 15);
        return XDxfDocWriter::XwriteString (stream, handle, xcardLabel (card->XgetCardSlotNumber()), labelCorner,
                                            width - 15, height - 15, static_cast<float> (fontSize - 4),
                                            KorvelDXFStringMiddleCentre, 0xFFFFFF);
    }

    // Drawing components get no box here, and that counts as success.
    if (dynamic_cast<XDrawingComponent*> (this) != nullptr)
        return true;

    // Whatever is neither container, module nor drawing component appears as a grey box with its
    // border.
    return box (0x808080);
}

//==============================================================================
String XSizableComponent::XconvertTextForScript (const String& text)
{
    return XUtility::XescapeJavaScriptString (text);
}

bool XSizableComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                           XWebControlMap&, int&, int&)
{
    // Both streams and the object definition must be there before anything is written, although
    // only the script stream is used at this level.
    if (page == nullptr || script == nullptr || XgetObjectDefinitionCache() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSizableComponent::XgenerateWebFiles: null file stream! Abort!");
        return false;
    }

    String geometry;
    // The page position lies 30 lower than the stored one: y = 10 is written as y:40.
    geometry << "x:" << x << ", y:" << (y + 30) << ", width:" << width << ", height:" << height << ",\n";

    String style;
    // Colour names are free text, so they are escaped; a quote inside one would otherwise end the
    // script string early.
    style << "fontSize:" << fontSize
          << ", objColor:\"" << XconvertTextForScript (objectColourName)
          << "\", borderColor:\"" << XconvertTextForScript (borderColourName)
          << "\", textColor:\"" << XconvertTextForScript (textColourName) << "\",\n";

    // Both texts end in a comma, so that a derived class can append further properties to the same
    // script object, as XNamedComponent does with objLabel.
    return XXMLUtility::XappendText (script, geometry) && XXMLUtility::XappendText (script, style);
}

bool XSizableComponent::XgenerateWebConfigFiles (FileOutputStream*, XWebControlMap&)
{
    // This level has no configuration to write, and true lets the caller carry on.
    return true;
}
