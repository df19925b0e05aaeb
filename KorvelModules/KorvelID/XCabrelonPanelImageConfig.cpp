#include "KorvelID/XCabrelonPanelImageConfig.h"

const String XCabrelonPanelImageConfig::C_imageNamePrefix ("PanelImage_");

String XCabrelonPanelImageConfig::XsetNextImage (const MemoryBlock& block)
{
    images.add (block);
    return C_imageNamePrefix + String (images.size());
}
