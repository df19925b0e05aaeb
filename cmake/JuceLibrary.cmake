# JUCE's modules are compiled exactly once, into one static library that the app, the
# project's modules and every test link. The module targets are linked privately so their
# sources are not compiled again in each consumer; their include paths and definitions are
# re-exported instead.
set(PALVET_JUCE_MODULES
    juce_core
    juce_cryptography
    juce_data_structures
    juce_events
    juce_graphics
    juce_gui_basics
    juce_gui_extra)

add_library(juce_library STATIC)
# Each JUCE module is one large source already; batching them would only serialise the build.
set_target_properties(juce_library PROPERTIES UNITY_BUILD OFF)
foreach(module IN LISTS PALVET_JUCE_MODULES)
    target_link_libraries(juce_library PRIVATE juce::${module})
    target_include_directories(juce_library SYSTEM INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(juce_library INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

set(PALVET_JUCE_DEFINITIONS
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_WEB_BROWSER=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XCURSOR=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

target_compile_definitions(juce_library PUBLIC ${PALVET_JUCE_DEFINITIONS})
# JUCE itself is hot code in the tests (parsing, strings, sockets): build it optimised.
target_compile_options(juce_library PRIVATE -O2 -w)
# The web view's GTK and WebKit headers. JUCE loads libgtk-3.so and libwebkit2gtk-4.0.so by those
# unversioned names when the first browser is made (the -dev packages provide them), so nothing
# links against them and no program that never shows a browser loads them.
target_include_directories(juce_library SYSTEM PRIVATE ${WEBKIT_GTK_INCLUDE_DIRS})
target_compile_options(juce_library PRIVATE ${WEBKIT_GTK_CFLAGS_OTHER})
set_target_properties(juce_library PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(juce_library PUBLIC
    PkgConfig::CURL ZLIB::ZLIB PNG::PNG JPEG::JPEG Threads::Threads ${CMAKE_DL_LIBS} rt)
