// The internal error names its source by the library's own path, never the build machine's.
#include <gtest/gtest.h>

#include <string>

#include "foundation/OVRAInternalError.h"
#include "host/HXException.h"

TEST(InternalError, SourceNamesStartAtTheLibraryFolder) {
    struct Case { const char* file; const char* name; };
    const Case cases[] = {
        {"/home/dev/src/kelvo/foundation/OVRAElement.cpp", "kelvo/foundation/OVRAElement.cpp"},
        {"/work/kelvo/kelvo/query/OVRAQuery.cpp", "kelvo/query/OVRAQuery.cpp"},
        {"/work/kelvo/adapters/memory/MemCube.cpp", "adapters/memory/MemCube.cpp"},
        {"/opt/vendor/adapter/Cube.cpp", "Cube.cpp"},
        {"Cube.cpp", "Cube.cpp"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(OVRASourceName(c.file), c.name) << c.file;
}

TEST(InternalError, MessageCarriesSourceWithoutExtensionAndLine) {
    try {
        OVRAInternalError("/build/host/kelvo/foundation/OVRACube.cpp", 42, "OVRACube::ErrorMeasure");
        FAIL() << "no exception";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), -5050002);
        const auto& parms = e.GetMessages().getMessages().at(0).getParms();
        ASSERT_EQ(parms.size(), 2u);
        EXPECT_EQ(parms[0].getText(), I18NString("kelvo/foundation/OVRACube"));
        EXPECT_EQ(parms[1].getInteger(), 42);
        EXPECT_EQ(e.getBackTrace().back().operation, "OVRACube::ErrorMeasure");
    }
}
