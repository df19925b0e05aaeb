#include "KorvelID/XCabrelonPanelImageConfig.h"

const String XCabrelonPanelImageConfig::C_imageNamePrefix ("PanelImage_");

String XCabrelonPanelImageConfig::XsetNextImage (const MemoryBlock& block)
{
    images.add (block);
    return C_imageNamePrefix + String (images.size());
}

bool XCabrelonPanelImageConfig::XisImageListName (const String& name)
{
    return name.startsWith (C_imageNamePrefix) && name.length() > C_imageNamePrefix.length()
        && name.substring (C_imageNamePrefix.length()).containsOnly ("0123456789");
}
