// The internal error carries its caller's source text as given; the toolkit's own raise
// sites name theirs by the library's path, never the build machine's.
#include <gtest/gtest.h>

#include <string>

#include "foundation/OVRAInternalError.h"
#include "host/HXException.h"

// The name starts at the last library folder in the path, so of two nested kelvo folders the inner
// one counts, and adapters wins over a kelvo before it. The folder must match as a whole:
// "adapter" does not count as "adapters", and only the file name is left.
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

TEST(InternalError, MessageCarriesTheCallersSourceAsGivenAndLine) {
    // A full build path is passed on unshortened, and an empty text is accepted too. Cutting the
    // path is up to whoever raises the error.
    for (const char* source : {"myadapter/Loader", "/build/host/kelvo/foundation/OVRACube.cpp", ""}) {
        try {
            OVRAInternalError(source, 42, "OVRACube::ErrorMeasure");
            FAIL() << "no exception";
        } catch (const HXException& e) {
            EXPECT_EQ(e.getErrorCode(), -5050002);
            const auto& parms = e.GetMessages().getMessages().at(0).getParms();
            // Fatal on purpose, because both parameters are read by index next.
            ASSERT_EQ(parms.size(), 2u);
            EXPECT_EQ(parms[0].getText(), I18NString(source));
            EXPECT_EQ(parms[1].getInteger(), 42);
            EXPECT_EQ(e.getBackTrace().back().operation, "OVRACube::ErrorMeasure");
        }
    }
}

TEST(InternalError, TheToolkitsSourceTextStartsAtTheLibraryFolderWithoutExtension) {
    struct Case { const char* name; const char* text; };
    // Being constexpr, the text is cut while compiling, and static storage keeps it valid for the
    // pointers in the table.
    static constexpr OVRASourceText element("/home/dev/src/kelvo/foundation/OVRAElement.cpp");
    static constexpr OVRASourceText memory("/work/kelvo/adapters/memory/MemCube.cpp");
    // Only the last extension goes, so ".inl" stays.
    static constexpr OVRASourceText dotted("/opt/v1.2/kelvo/query/OVRAQuery.inl.h");
    // A dot in a folder name starts no extension, so README keeps its whole path.
    static constexpr OVRASourceText folderDot("/x/kelvo/v1.2/README");
    static constexpr OVRASourceText bare("/opt/vendor/Cube.cpp");
    const Case cases[] = {{element.text, "kelvo/foundation/OVRAElement"},
                          {memory.text, "adapters/memory/MemCube"},
                          {dotted.text, "kelvo/query/OVRAQuery.inl"},
                          {folderDot.text, "kelvo/v1.2/README"},
                          {bare.text, "Cube"}};
    for (const auto& c : cases) EXPECT_STREQ(c.name, c.text);
}
