// Resolution of the property names of a request by the connection: built-in default
// properties first, then the adapter's own, then unique names of the current cube; a name
// that resolves to nothing is reported, raised at once when no query collects it.
#include <gtest/gtest.h>

#include <optional>

#include "foundation/OVRACommon.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace {
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

const I18NString kRegionCode = "Region Code";  // a property name must outlive its property

//! A connection whose adapter offers one property of its own.
class PropertyConnection : public TestConnection {
public:
    using TestConnection::GetDefaultProperty;
    OVRADefaultProperty* GetDefaultProperty(const I18NString& name) override {
        return name == kRegionCode ? &regionCode : nullptr;
    }

    OVRADefaultProperty regionCode{kRegionCode, nullptr, BRNDB_STRING, BRNDB_STRING, 0};
};

//! A cube without dimensions: every unique name's first part is unknown to it.
class EmptyCube : public OVRACube {
public:
    explicit EmptyCube(OVRAConnection* connection) : OVRACube(connection, "Empty") {}
    void Load() override {}
    void ReservedOperation() override {}
    void PostLoad() override {}
    void ParseUniqueName(BRNSmartPointer<OVRAElement>&, uint32_t, const I18NString&, int, int) override {}
};

//! Keeps the toolkit initialised (the built-in default properties exist only then).
class ParsePropertyName : public ::testing::Test {
protected:
    void SetUp() override { OVRACommon::Initialize(); }
    void TearDown() override { OVRACommon::Terminate(); }
};
}  // namespace

TEST_F(ParsePropertyName, BuiltInAndAdapterPropertiesComeFirst) {
    PropertyConnection connection;
    const I18NString caption = Text(OVRAStr::MemberCaptionProperty);
    EXPECT_EQ(connection.ParsePropertyName(caption, 0), OVRACommon::GetDefaultProperty(caption));
    EXPECT_NE(connection.ParsePropertyName(caption, 0), nullptr);
    EXPECT_EQ(connection.ParsePropertyName(kRegionCode, 1), &connection.regionCode);
}

TEST_F(ParsePropertyName, WithoutACubeNothingIsFoundAndTheNameIsReported) {
    for (const char* name : {"[Geography].[Population]", "[Geography].[City].[Population]", "no brackets", ""}) {
        SCOPED_TRACE(name);
        PropertyConnection connection;
        // No query: the report is raised at once.
        EXPECT_EQ(RaisedBy([&] { connection.ParsePropertyName(name, 0); }).code, OVRAMsg::UNRESOLVED_NAME_CODE);

        // A query that collects its errors records the report, and the answer is null.
        TestQuery query(&connection);
        query.SetBufferError(1);
        EXPECT_EQ(connection.ParsePropertyName(name, 0), nullptr);
        ASSERT_EQ(query.GetMessageRecords().size(), 1u);
        EXPECT_EQ(query.GetMessageRecords()[0].code, OVRAMsg::UNRESOLVED_NAME_CODE);
        EXPECT_EQ(query.GetMessageRecords()[0].message.getNumber(), OVRAMsg::UnresolvedNameMsg);
        EXPECT_EQ(query.HasErrors(), 1);
    }
}

TEST_F(ParsePropertyName, AFirstPartThatIsNoDimensionIsReportedAsWritten) {
    PropertyConnection connection;
    EmptyCube cube(&connection);
    connection.SetDefaultCube(&cube);
    struct Case {
        const char* name;
        const char* firstPart;  // the characters before the separator that follows the first part
    };
    const Case cases[] = {
        {"[Nowhere].[Population]", "[Nowhere]"},
        {"[No]]where].[City].[Population]", "[No]]where]"},
        {"[Nowhere]", "[Nowhere]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            connection.ParsePropertyName(c.name, 0);
            ADD_FAILURE() << "an unknown dimension without a query must be raised";
        } catch (const HXException& e) {
            EXPECT_EQ(e.getErrorCode(), OVRAMsg::PROPERTY_DIMENSION_CODE);
            ASSERT_EQ(e.GetMessages().getMessages().size(), 1u);
            const auto& parms = e.GetMessages().getMessages()[0].getParms();
            ASSERT_FALSE(parms.empty());
            EXPECT_EQ(parms[0].getText(), c.firstPart);
        }

        // With a query collecting errors, both reports are recorded and the answer is null.
        TestQuery query(&connection);
        query.SetBufferError(1);
        EXPECT_EQ(connection.ParsePropertyName(c.name, 0), nullptr);
        const auto& records = query.GetMessageRecords();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].code, OVRAMsg::PROPERTY_DIMENSION_CODE);
        EXPECT_EQ(records[1].code, OVRAMsg::UNRESOLVED_NAME_CODE);
        query.Close();
    }
}
