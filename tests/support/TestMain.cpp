#include "KorvelJuceHeader.h"
#include <gtest/gtest.h>
#include <cstdlib>

// Every test binary runs against a fresh, private data folder: HOME and XDG_CONFIG_HOME point
// into a temporary directory that is removed at exit, so no test touches the user's files.
int main (int argc, char** argv)
{
    char pattern[] = "/tmp/palvet-test-XXXXXX";
    const char* root = mkdtemp (pattern);
    if (root == nullptr)
        return 2;

    const String home = String (root) + "/home";
    const String config = home + "/.config";
    File (config).createDirectory();
    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);

    int result = 0;
    {
        ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    File (root).deleteRecursively();
    return result;
}
