// What the query tests share: a query whose request reading they drive, a member derived
// as an adapter derives it, a host configuration installed for one test, the host
// exception an action raises, and the kinds of a dependency-flag map as letters.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dom/BRNIDOM.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace querytest {

//! The string-table text of `id`.
inline std::string word(uint32_t id) {
    return VOSKI18Nres::getString(id).toUtf8();
}

//! The kinds of a flag map as letters, "UDR" for U, D and R, one per unit.
inline std::string Kinds(const OVRAQueryDimFlag& flags) {
    std::string text;
    for (const OVRAQueryDimFlagDetail& entry : flags.Entries()) text += "UDR"[entry.kind];
    return text;
}

//! The provider whose configuration the tests install.
inline constexpr const char* PROVIDER = TestConnection::PROVIDER;

//! A query whose request-reading steps the tests drive one by one.
class ReaderQuery : public TestQuery {
public:
    using TestQuery::TestQuery;
    using OVRAQuery::EndBufferError;
    using OVRAQuery::HandleWarnings;
    using OVRAQuery::ReadOptions;
};

//! A new query of `connection`, which it makes the current query.
inline std::unique_ptr<ReaderQuery> makeQuery(TestConnection& connection) {
    return std::make_unique<ReaderQuery>(&connection);
}

//! A member with a tag the test chooses, in no hierarchy.
class TestMember : public MemberDouble {
public:
    explicit TestMember(int tag = 0) : MemberDouble(nullptr, "member"), m_tag(tag) {}
    int GetTag() override { return m_tag; }

private:
    int m_tag;
};

//! A parameter element of the host configuration.
inline std::string parameter(const std::string& name, const std::string& value) {
    return "<" + word(OVRAStr::ParameterElement) + " " + word(OVRAStr::ParameterNameAttr) + "=\"" + name + "\" " +
           word(OVRAStr::ValueAttr) + "=\"" + value + "\"/>";
}

//! Names and values of configuration parameters.
using Parameters = std::vector<std::pair<std::string, std::string>>;

//! Installs a host configuration for `provider` with the given parameters, until destroyed.
class ScopedConfiguration {
public:
    explicit ScopedConfiguration(const Parameters& parameters, const char* provider = PROVIDER) {
        std::string xml = std::string("<Configuration><ProviderDetails name=\"") + provider + "\">";
        for (const auto& [name, value] : parameters) xml += parameter(name, value);
        xml += "</ProviderDetails></Configuration>";
        I18NString error;
        auto configuration = HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), &error);
        EXPECT_TRUE(configuration) << error.toUtf8();
        HXWDispatcher::SetConfiguration(std::move(configuration));
    }
    ~ScopedConfiguration() { HXWDispatcher::SetConfiguration(nullptr); }
    ScopedConfiguration(const ScopedConfiguration&) = delete;
    ScopedConfiguration& operator=(const ScopedConfiguration&) = delete;
};

}  // namespace querytest
