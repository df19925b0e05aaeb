#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

class XBOMData;
class XXMLPieces;
class XComponent;
class XCTLCompilableComponent;
class XDSPCompilableComponent;
class XDSPPhysicalIOCardComponent;

// Told when a component is destroyed; views and bound controls implement it.
class XComponentDestroyedListener
{
public:
    virtual ~XComponentDestroyedListener() = default;
    virtual void XcomponentDestroyedHandler (XBaseObject* component) = 0;
};

// Orders components by ascending component ID, in the form juce::Array::addSorted expects.
class XComponentIDOrderComparator
{
public:
    static int compareElements (XComponent* first, XComponent* second);
};

/*  The base of every object that the user places, names, edits and saves. It keeps the
    definition of its object ID, the modified state that travels up to the enclosing containers
    and reaches the views as a change message, the user's model and manufacturer texts and the
    non-editable flag, and passes requests up the parent chain to the object that answers them. */
class XComponent : public XBaseObject,
                   public ChangeBroadcaster,
                   public ChangeListener,
                   public ActionListener
{
public:
    XComponent();
    ~XComponent() override;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void XreMapObjectID (KorvelObjectID id) override;

    //==============================================================================
    // Added virtual operations, in slot order.
    virtual void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list,
                               bool mainItem, int& mainCount, int& subCount);
    virtual bool XallowDelete();
    virtual bool XallowCopy();
    virtual void XpropagateParentModifiedState (bool modified);
    virtual bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName);
    virtual int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID);
    virtual bool XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                                  unsigned short moduleComponentID, String& configName);
    virtual bool XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                                     unsigned short moduleComponentID);
    virtual bool XpropagateParentCheckConfigIPUsedRequest (String& ipAddress, String& message);
    virtual bool XpropagateChildModifiedState (bool modified);
    virtual void XtriggerSizableComponentDataModelUpdatedCallback();
    virtual bool XtriggerConnectivityComponentCheckLabelName (bool flag, XComponent* first, XComponent* second,
                                                              String& label, String& message);
    virtual bool XtriggerConnectivityComponentLabelChange (bool flag, XComponent* first, XComponent* second,
                                                           bool propagate, String& label);
    virtual bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool flag, XComponent* first, XComponent* second,
                                                                         String& label);
    virtual XComponent* XgetContainerComponent();
    virtual unsigned short XgetAssociatedDeviceProjectID();
    virtual void XdisconnectComponent();
    virtual void XupdateParentContainer (XComponent* container);
    // The component as a processor's IO card, or null: a schematic finds its cards among
    // hundreds of modules and wires before every compile and validation without a type search.
    virtual XDSPPhysicalIOCardComponent* XasPhysicalIOCard() noexcept    { return nullptr; }
    // The component as a compiled DSP module, or null, for the same reason: a compile and the
    // save's check gather a schematic's modules more than once.
    virtual XDSPCompilableComponent* XasDSPCompilableComponent() noexcept    { return nullptr; }
    // The component as a control-logic block, or null: the control-logic schematic gathers its
    // blocks for every validation, compile and netlist write.
    virtual XCTLCompilableComponent* XasCTLCompilableComponent() noexcept    { return nullptr; }

    void changeListenerCallback (ChangeBroadcaster* source) override;
    void actionListenerCallback (const String& message) override;

    //==============================================================================
    XObjectDefinition* XgetObjectDefinitionCache() const noexcept    { return definition.get(); }
    const String& XgetObjectDefinitionName() const;
    const String& XgetObjectDefinitionDescription() const;

    // The user's model and manufacturer texts (O_MODEL, O_MANUFACTURER).
    const String& XgetModelOverride() const noexcept           { return modelOverride; }
    const String& XgetManufacturerOverride() const noexcept    { return manufacturerOverride; }

    bool XisEditable() const noexcept    { return ! nonEditable; }
    // Components that mirror live state (a unit on the network) set this so the user cannot edit them.
    void XsetNonEditable (bool flag) noexcept    { nonEditable = flag; }
    bool XisModified() const noexcept    { return modified; }
    // Whether the mark is the component's only one (no children or points of it carry marks of
    // their own), so that clearing it is the whole of XpropagateChildModifiedState (false).
    bool XhasOnlyOwnMark() const noexcept    { return onlyOwnMark; }

    // Stores the flag; a component that is modified afterwards sends its change message (also
    // when it already was). Returns whether the flag changed.
    bool XsetModifiedState (bool newState);

    // Schedules the change message that tells the views of this component that it changed.
    void XinvokeDataModelUpdatedCallback();

    // The project document that holds this component, walking up the parents; null when none.
    XComponent* XgetContainerProject();

    void XaddComponentDestroyedListener (XComponentDestroyedListener* listener);
    void XremoveComponentDestroyedListener (XComponentDestroyedListener* listener);

    //==============================================================================
    static const String C_blackColourName;
    static const String C_whiteColourName;
    static const String C_darkGreyColourName;
    static const String C_limeColourName;
    static const String C_transparentBlackName;
    static const String C_transparentWhiteName;
    static const String C_transparentName;

    static const String C_componentIDTag;
    static const String C_displayOrderTag;
    static const String C_nonEditTag;
    static const String C_overrideModelTag;
    static const String C_overrideManufacturerTag;

protected:
    // The attributes XupdateXMLAttribute writes (the object's and the component's), gathered
    // into the caller's pieces: a kind written by the thousand builds its whole opening tag.
    bool xgatherComponentAttributes (XXMLPieces& pieces) const;

    // Set by a kind whose mark is its only one, and which keeps XpropagateChildModifiedState as
    // XComponent has it.
    void xsetOnlyOwnMark() noexcept    { onlyOwnMark = true; }

    // Blocking message boxes for the subclasses.
    void xshowWarningMessage (const String& text);
    bool xshowOkCancelMessage (const String& text);
    bool xshowYesNoMessage (const String& text);

private:
    bool modified = false;
    bool onlyOwnMark = false;
    XObjectDefinition::Ptr definition;   // held: stays valid through a reload of the libraries
    XComponent* containerComponent = nullptr;
    String modelOverride;
    String manufacturerOverride;
    bool nonEditable = false;
    ListenerList<XComponentDestroyedListener> destroyedListeners;

    JUCE_LEAK_DETECTOR (XComponent)
};
