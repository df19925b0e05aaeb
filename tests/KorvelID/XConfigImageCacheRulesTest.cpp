/*
 * Puts five kinds of cached image through the same five scenarios. A table row builds an image
 * from a seed and returns it as a set of closures, so the tests can set a device ID, load, write
 * and fetch the cached bytes without knowing the class. Each test first points the shared settings
 * at a temporary folder, then loops over the rows and compares return values, bytes, files or
 * captured log lines. The rows of a test share one folder, so a file left by one row is visible to
 * the next.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "XImageBufferTestSupport.h"
#include "XLogCapture.h"

using namespace korvelimagetest;

// The rules every cached image keeps, one table over the images: no cache without a device
// ID, a missing file named, a file that exists but cannot be read or replaced is a failure that
// changes nothing, a file that cannot be created is a failure, and what is written reads back
// equal.
namespace
{
    // One image under test, reached through its own operations.
    struct XCachedImage
    {
        // Owns a reference to the object. The closures below hold only a raw pointer, so they are
        // valid just as long as this member is.
        ReferenceCountedObjectPtr<ReferenceCountedObject> image;
        std::function<void (uint64)> setDeviceID;
        std::function<bool()> load, write;
        std::function<Bytes()> cached;  // the bytes its cache file holds
    };

    struct XImageKind
    {
        // Expected prefix of the log lines. Both third-party rows carry the name of the base
        // class, although they build two different subclasses.
        const char* className;
        const char* suffix;
        const char* removeText;
        std::function<XCachedImage (int seed)> make;  // an image whose content depends on `seed`
    };

    // Fits image classes whose XsetDeviceID can be called with the ID alone. The std::function
    // parameter cannot be deduced from a lambda or function name, so callers spell out Image,
    // which also turns a pointer to a subclass into one to the base.
    template <typename Image>
    XCachedImage Xreach (Image* image, std::function<Bytes (Image&)> cached)
    {
        return { image, [image] (uint64 id) { image->XsetDeviceID (id); },
                 [image] { return image->XloadFromCacheFile(); }, [image] { return image->XwriteToCacheFile(); },
                 [image, cached] { return cached (*image); } };
    }

    Bytes X3rdPartyBytes (XDSPKorvel3rdPartyControlConfig& image)
    {
        return XbytesOf (image, &XDSPKorvel3rdPartyControlConfig::XgetConfigBuffer);
    }

    // The seed changes both the text and its length: 3 gives 18 + 3 = 21 characters and 17 gives
    // 19 + 17 = 36, so a short text written over a longer one would show any bytes left behind.
    String XseededText (int seed)
    {
        return "<KORVEL seed=\"" + String (seed) + "\"/>" + String::repeatedString ("x", seed);
    }

    // Built on the first call and shared by the tests after that. A row holds a factory, not an
    // image, so no object is carried from one test to another.
    const std::vector<XImageKind>& Xkinds()
    {
        static const std::vector<XImageKind> kinds {
            { "XDSPKorvel3rdPartyControlConfig", "_3rdParty.dat", "error removing old 3rd Party Config File:",
              [] (int seed)
              {
                  auto* image = new XDSPCabrelon3rdPartyControlConfig();
                  // The seed sets the number of entries and also goes into their values, so images
                  // of seeds 17, 3 and 1 differ in both.
                  for (int n = 0; n < seed; ++n)
                      image->XwriteCabrelonNextConfigValue ("C" + String (n), 1, 2, 3, seed, -seed, n, n, 1, 2, 3);
                  return Xreach<XDSPKorvel3rdPartyControlConfig> (image, X3rdPartyBytes);
              } },
            { "XDSPKorvel3rdPartyControlConfig", "_3rdParty.dat", "error removing old 3rd Party Config File:",
              [] (int seed)
              {
                  auto* image = new XDSPTaldor3rdPartyControlConfig();
                  for (int n = 0; n < seed; ++n)
                      image->XwriteTaldorNextConfigValue ("T" + String (n), 1, 2, 3, seed, -seed, n, "/DSP/" + String (n));
                  return Xreach<XDSPKorvel3rdPartyControlConfig> (image, X3rdPartyBytes);
              } },
            { "XDSPKorvelSchematic", "_Schematic.xml", "error removing old Schematic File:",
              [] (int seed)
              {
                  auto* image = new XDSPKorvelSchematic();
                  XfillText (*image, &XDSPKorvelSchematic::XcreateSchematicBuffer, XseededText (seed));
                  // Put together by hand because XsetDeviceID is called here with two further
                  // arguments, which the closure in Xreach does not pass.
                  XCachedImage reach { image, [image] (uint64 id) { image->XsetDeviceID (id, "project", 1000); },
                                       [image] { return image->XloadFromCacheFile(); },
                                       [image] { return image->XwriteToCacheFile(); },
                                       [image] { return XbytesOf (*image, &XDSPKorvelSchematic::XgetSchematicBuffer); } };
                  return reach;
              } },
            { "XCabrelonPanelConfig", "_Panel.xml", "error removing old Panel Config File:",
              [] (int seed)
              {
                  auto* image = new XCabrelonPanelConfig();
                  XfillText (*image, &XCabrelonPanelConfig::XcreatePanelConfigBuffer, XseededText (seed));
                  return Xreach<XCabrelonPanelConfig> (image, [] (XCabrelonPanelConfig& i)
                  {
                      return XbytesOf (i, &XCabrelonPanelConfig::XgetPanelConfigBuffer);
                  });
              } },
            { "XCabrelonMiniPanelConfig", "_MiniPanel.dat", "error removing old Mini Panel Config File:",
              [] (int seed)
              {
                  auto* image = new XCabrelonMiniPanelConfig();
                  for (int n = 0; n < seed; ++n)
                  {
                      image->XwriteDeviceID ((uint64) n);
                      image->XwriteDSPData (seed, -seed, 1, n);
                      image->XcommitDataPosition();
                  }
                  return Xreach<XCabrelonMiniPanelConfig> (image, [] (XCabrelonMiniPanelConfig& i)
                  {
                      return XbytesOf (i, &XCabrelonMiniPanelConfig::XgetMiniPanelConfigBuffer);
                  });
              } },
        };
        return kinds;
    }

    //==============================================================================
    TEST (XConfigImageCacheRulesTest, WrittenCacheIsTheImageBytesAndReadsBackEqual)
    {
        XScopedDataFolder data;

        for (const auto& kind : Xkinds())
        {
            SCOPED_TRACE (kind.className);
            auto written = kind.make (17);
            written.setDeviceID (5);
            ASSERT_TRUE (written.write());
            const MemoryBlock file = data.read (String ("5") + kind.suffix);
            // The file must equal the cached bytes exactly, so the writer may add no header,
            // length or trailing byte.
            EXPECT_EQ (Xbytes (file.getData(), file.getSize()), written.cached());

            // A second write replaces the first whole.
            auto second = kind.make (3);
            second.setDeviceID (5);
            ASSERT_TRUE (second.write());

            auto read = kind.make (1);
            read.setDeviceID (5);
            // Without this check a load that did nothing could pass, if seeds 1 and 3 happened to
            // give equal bytes.
            ASSERT_NE (read.cached(), second.cached());
            ASSERT_TRUE (read.load());
            EXPECT_EQ (read.cached(), second.cached());
            // The two third-party rows share a suffix, so 5_3rdParty.dat would otherwise still be
            // there when the second of them starts.
            ASSERT_TRUE (data.file (String ("5") + kind.suffix).deleteFile());
        }
    }

    TEST (XConfigImageCacheRulesTest, DeviceIDZeroIsRefusedAndTouchesNoFile)
    {
        XScopedDataFolder data;

        for (const auto& kind : Xkinds())
        {
            SCOPED_TRACE (kind.className);
            // No device ID is set, so the image keeps the one it was constructed with, which the
            // expected messages call 0.
            auto image = kind.make (2);
            const Bytes before = image.cached();

            // Opened per row: the two third-party rows expect the same text, and a capture
            // spanning the loop would count it twice.
            XLogCapture log;
            EXPECT_FALSE (image.write());
            EXPECT_FALSE (image.load());
            EXPECT_EQ (log.XcountErrorLines (String (kind.className) + "->XwriteToCacheFile: Cannot read, device ID 0"), 1);
            EXPECT_EQ (log.XcountErrorLines (String (kind.className) + "->XloadFromCacheFile: Cannot load, device ID 0"), 1);
            EXPECT_EQ (image.cached(), before);
        }
        // One count after the loop covers the writes and loads of every row; a subfolder created
        // on the way would count as well.
        EXPECT_EQ (data.folder.getNumberOfChildFiles (File::findFilesAndDirectories), 0);
    }

    // A device met for the first time has no cache file yet: that is no error.
    TEST (XConfigImageCacheRulesTest, MissingFileIsNamedAsInformationNotAsAnError)
    {
        XScopedDataFolder data;

        for (const auto& kind : Xkinds())
        {
            SCOPED_TRACE (kind.className);
            auto image = kind.make (2);
            image.setDeviceID (12);
            const Bytes before = image.cached();

            XLogCapture log (XLogLevelInfo);
            EXPECT_FALSE (image.load());
            const String line = String (kind.className) + "->XloadFromCacheFile: File Not Found"
                              + data.file (String ("12") + kind.suffix).getFullPathName();
            EXPECT_EQ (log.XcountLines (XLogLevelInfo, line), 1);
            EXPECT_EQ (log.XcountErrorLines (line), 0);
            EXPECT_EQ (image.cached(), before);
        }
    }

    // A path that exists but is no readable file (a folder): the load fails and the image keeps
    // what it held; the write cannot remove it and says so.
    TEST (XConfigImageCacheRulesTest, FileThatCannotBeReadOrReplacedIsAFailure)
    {
        XScopedDataFolder data;

        for (const auto& kind : Xkinds())
        {
            SCOPED_TRACE (kind.className);
            const File blocker = data.file (String ("8") + kind.suffix);
            ASSERT_TRUE (blocker.createDirectory().wasOk());
            // File::deleteFile can remove an empty folder but not one with content, so this child
            // keeps the path blocked.
            ASSERT_TRUE (blocker.getChildFile ("keep").replaceWithText ("x"));

            auto image = kind.make (2);
            image.setDeviceID (8);
            const Bytes before = image.cached();

            XLogCapture log;
            EXPECT_FALSE (image.load());
            // Checked before the write, so a change here can only come from the failed load.
            EXPECT_EQ (image.cached(), before);
            EXPECT_FALSE (image.write());
            EXPECT_EQ (log.XcountErrorLines (String (kind.className) + "->XwriteToCacheFile: " + kind.removeText
                                             + blocker.getFullPathName()), 1);
            EXPECT_TRUE (blocker.getChildFile ("keep").existsAsFile());
            ASSERT_TRUE (blocker.deleteRecursively());
        }
    }

    // The data folder lies below a plain file, so no cache file can be created there.
    TEST (XConfigImageCacheRulesTest, FileThatCannotBeCreatedIsAFailure)
    {
        XScopedDataFolder data;
        ASSERT_TRUE (data.file ("plain").replaceWithText ("x"));
        // Replaces the folder set by XScopedDataFolder, whose destructor still restores the value
        // from before the test. No folder can exist below a plain file, so creating sub fails as
        // well.
        XSystemSetting::XgetInstance()->systemDataFolder = data.file ("plain").getChildFile ("sub").getFullPathName();

        for (const auto& kind : Xkinds())
        {
            SCOPED_TRACE (kind.className);
            auto image = kind.make (2);
            image.setDeviceID (9);

            XLogCapture log;
            EXPECT_FALSE (image.write());
            EXPECT_EQ (log.XcountErrorLines (String (kind.className) + "->XwriteToCacheFile: Cannot create file:"
                                             + data.file (String ("plain/sub/9") + kind.suffix).getFullPathName()), 1);
        }
    }
}
