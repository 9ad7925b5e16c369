// The built-in default property: how it asks a member for its value, what it answers for
// every member, its typed views, and the words it writes into a query's program, by
// identifier for the built-in table and by name for an adapter's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/OVRACommon.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "host/HXException.h"
#include "query/OVRAOperationTables.h"
#include "support/MemberDoubles.h"
#include "support/TestConnection.h"

namespace {

//! The toolkit initialised for the test's life.
class DefaultProperty : public ::testing::Test {
protected:
    void SetUp() override { OVRACommon::Initialize(); }
    void TearDown() override { OVRACommon::Terminate(); }

    //! The words a property encodes, as the program holds them after word 0.
    static std::vector<uint32_t> encoded(OVRAProperty& property, OVRAConnection& connection) {
        TestQuery query(&connection);
        const uint64_t start = query.GetProgram().Size();
        property.Encode(&query);
        std::vector<uint32_t> words;
        for (uint64_t i = start; i < query.GetProgram().Size(); ++i) words.push_back(query.GetProgram()[i]);
        return words;
    }
};

//! A connection that offers one property of its own, "Extra", at index 3.
class ConnectionWithExtra : public TestConnection {
public:
    int GetDefaultPropertyIndex(const I18NString& name, unsigned int& index) override {
        if (name != "Extra") return 0;
        index = 3;
        return 1;
    }
};

//! A member that records which of its default-property answers was asked for.
class AskedMember : public BareMember {
public:
    AskedMember() : BareMember(nullptr, "asked") {}
    BRNSmartPointer<OVRAResult> GetDefaultProperty(const I18NString& name) override {
        askedName = name;
        return nullptr;
    }
    BRNSmartPointer<OVRAResult> GetDefaultProperty(BRNDBDatatype id) override {
        askedId = id;
        return nullptr;
    }
    I18NString askedName;
    int askedId = -1;
};

}  // namespace

TEST_F(DefaultProperty, EvaluatesByIdentifierOrByName) {
    BRNSmartPointer<AskedMember> member(new AskedMember);
    OVRACommon::GetDefaultProperty(6u)->Evaluate(member);
    EXPECT_EQ(member->askedId, 49) << "a built-in property asks by its identifier";
    EXPECT_TRUE(member->askedName.empty());

    BRNSmartPointer<AskedMember> other(new AskedMember);
    const I18NString name("Extra");
    OVRADefaultProperty extra(name, nullptr, BRNDBDatatype(900), BRNDB_STRING, 1, 1);
    extra.Evaluate(other);
    EXPECT_EQ(other->askedName, "Extra") << "a property by name asks by its name";
    EXPECT_EQ(other->askedId, -1);
}

TEST_F(DefaultProperty, ViewsAnswerOnlyTheirOwnKind) {
    OVRADefaultProperty* property = OVRACommon::GetDefaultProperty(3u);
    EXPECT_TRUE(property->GetRole().empty()) << "a built-in property has no role";
    EXPECT_TRUE(property->Dimension().isNull()) << "it belongs to no dimension";
    I18NString format("left from before");
    property->GetFormat(nullptr, format);
    EXPECT_TRUE(format.empty()) << "it has no format";
    OVRAProperty* base = property;
    EXPECT_EQ(base->DefaultPropertyPtr(), property);
    const auto raisedBy = [](const std::function<void()>& body) -> std::string {
        try {
            body();
        } catch (const HXException& e) {
            EXPECT_EQ(e.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
            return e.getBackTrace().at(0).operation;
        }
        return "nothing raised";
    };
    EXPECT_EQ(raisedBy([&] { base->DimensionPropertyPtr(); }), "OVRAProperty::OVRADimensionPropertyPtr");
    EXPECT_EQ(raisedBy([&] { base->LevelPropertyPtr(); }), "OVRAProperty::OVRALevelPropertyPtr");
}

TEST_F(DefaultProperty, EncodesItsTableIndex) {
    TestConnection connection;
    for (unsigned index : {0u, 6u, 14u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(encoded(*OVRACommon::GetDefaultProperty(index), connection),
                  (std::vector<uint32_t>{OP_defaultProperty, index}));
    }
}

TEST_F(DefaultProperty, ByNameEncodesTheConnectionsIndex) {
    ConnectionWithExtra connection;
    const I18NString extraName("Extra");
    const I18NString unknownName("Unknown");
    OVRADefaultProperty extra(extraName, nullptr, BRNDBDatatype(900), BRNDB_STRING, 1, 1);
    EXPECT_EQ(encoded(extra, connection), (std::vector<uint32_t>{OP_providerDefaultProperty, 3}));
    OVRADefaultProperty unknown(unknownName, nullptr, BRNDBDatatype(901), BRNDB_STRING, 1, 1);
    EXPECT_EQ(encoded(unknown, connection), (std::vector<uint32_t>{OP_providerDefaultProperty, 0}))
        << "a name the connection does not know encodes index 0";
}
