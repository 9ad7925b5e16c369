// The host configuration read by provider name, from memory and from a file, and the
// host's installed configuration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "host/HXWXMLUtil.h"

namespace {
// The irregular parts each back a row of expectTheConfiguration: the repeated "Sales", the group
// inside a group and the provider that is not a child of the root. Change the text and the rows
// together. The XML declaration must follow the opening parenthesis directly, since XML allows
// nothing before it.
const char* const CONFIG = R"(<?xml version="1.0"?>
<Configuration>
  <ProviderDetails name="Sales">
    <Parameter name="WarningLimit" value="10"/>
    <Group>
      <Parameter name="RulesFile" value="sales-rules.xml"/>
      <Group><Parameter name="TooDeep" value="x"/></Group>
    </Group>
  </ProviderDetails>
  <ProviderDetails name="Stock">
    <Parameter name="WarningLimit" value="-1"/>
  </ProviderDetails>
  <ProviderDetails name="Sales"><Parameter name="WarningLimit" value="second"/></ProviderDetails>
  <Nested><ProviderDetails name="Hidden"/></Nested>
</Configuration>)";

// The length excludes the terminating zero. `text` must not be null, as its length is measured
// here; the null case below therefore calls the factory directly.
std::unique_ptr<HXWConfiguration> fromMemory(const char* text) {
    return HXWConfiguration::CreateFromMemory(text, std::char_traits<char>::length(text));
}

//! The value of the parameter `name` of `provider` as the toolkit's lookup finds it (depth 2),
//! or "<none>".
std::string parameter(const HXWConfiguration& config, const char* provider, const char* name) {
    BRNIDOM_Element details = config.GetDomProviderDetails(provider);
    // A missing provider gets its own answer, so a row can tell it apart from a provider that
    // lacks the parameter.
    if (details.isNull()) return "<no provider>";
    BRNIDOM_Element found;
    // Depth counts from the provider element: its children are level 1 and the children of a Group
    // level 2. "RulesFile" is therefore still found, and "TooDeep" at level 3 is not.
    if (!HXWXMLUtil::FindElementByAttr(details, "Parameter", "name", name, found, 2)) return "<none>";
    return found.getAttribute("value").toUtf8();
}

// Shared by the memory and the file test, so both ways of loading must give the same answers.
void expectTheConfiguration(const HXWConfiguration& config) {
    struct Case { const char* provider; const char* name; const char* value; };
    const Case cases[] = {
        {"Sales", "WarningLimit", "10"},               // the first element of a repeated provider wins
        {"Sales", "RulesFile", "sales-rules.xml"},     // two levels below the provider
        {"Sales", "TooDeep", "<none>"},                // three levels below: beyond the lookup's depth
        {"Stock", "WarningLimit", "-1"},
        {"Stock", "RulesFile", "<none>"},              // another provider's parameter
        {"Missing", "WarningLimit", "<no provider>"},
        {"sales", "WarningLimit", "<no provider>"},    // provider names are exact
        {"Hidden", "WarningLimit", "<no provider>"},   // only children of the root are providers
    };
    for (const auto& c : cases)
        EXPECT_EQ(parameter(config, c.provider, c.name), c.value) << c.provider << " " << c.name;
}
}  // namespace

TEST(HXWConfiguration, FindsProvidersAndTheirParametersFromMemory) {
    auto config = fromMemory(CONFIG);
    ASSERT_TRUE(config);
    expectTheConfiguration(*config);
    EXPECT_TRUE(config->GetDomProviderDetails("Missing").isNull());
    EXPECT_EQ(config->GetDomProviderDetails("Stock").getAttribute("name"), "Stock");
}

TEST(HXWConfiguration, FindsProvidersAndTheirParametersFromAFile) {
    // The process id in the name keeps test processes running at the same time from using each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvo_host_config_" + std::to_string(::getpid()) + ".xml");
    { std::ofstream(path) << CONFIG; }
    I18NString error;
    // The unnamed stream above is destroyed at the end of its statement, which flushes and closes
    // the file before it is read here.
    auto config = HXWConfiguration::CreateFromFile(path.c_str(), &error);
    // Removed before the assertion, so a failed load leaves no file behind. The lookups that
    // follow have to work without the file.
    std::filesystem::remove(path);
    ASSERT_TRUE(config) << error.toUtf8();
    expectTheConfiguration(*config);
}

TEST(HXWConfiguration, AnUnreadableDocumentGivesNoConfigurationAndSaysWhy) {
    I18NString error;
    EXPECT_FALSE(HXWConfiguration::CreateFromFile("/nonexistent/kelvo/config.xml", &error));
    EXPECT_FALSE(error.empty());
    // Four ways to fail: no content, an element never closed, tags that do not match, and plain
    // text.
    for (const char* bad : {"", "<Configuration>", "<a></b>", "not xml at all"}) {
        // Without clearing, the text of the previous failure would satisfy the check that this one
        // gives a reason.
        error.clear();
        EXPECT_FALSE(HXWConfiguration::CreateFromMemory(bad, std::char_traits<char>::length(bad), &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Null input is refused in the same way, and the error argument may be omitted.
    EXPECT_FALSE(HXWConfiguration::CreateFromMemory(nullptr, 0));
}

TEST(HXWConfiguration, ElementsOutliveTheConfigurationTheyCameFrom) {
    BRNIDOM_Element details;
    {
        auto config = fromMemory(CONFIG);
        ASSERT_TRUE(config);
        // Once the block ends only this element is left, and the lookup below must still reach its
        // children through it.
        details = config->GetDomProviderDetails("Stock");
    }
    BRNIDOM_Element found;
    ASSERT_EQ(HXWXMLUtil::FindElementByAttr(details, "Parameter", "name", "WarningLimit", found, 2), 1);
    EXPECT_EQ(found.getAttribute("value"), "-1");
}

TEST(HXWDispatcher, HasNoConfigurationUntilOneIsInstalled) {
    // This holds only while nothing else in the same process has left a configuration installed,
    // because the dispatcher's configuration is shared state.
    EXPECT_EQ(HXWDispatcher::GetConfiguration(), nullptr);
    auto config = fromMemory(CONFIG);
    // Taken before the move, which leaves `config` empty; the comparison shows that the very same
    // object is installed and not a copy.
    HXWConfiguration* installed = config.get();
    HXWDispatcher::SetConfiguration(std::move(config));
    EXPECT_EQ(HXWDispatcher::GetConfiguration(), installed);
    EXPECT_EQ(parameter(*HXWDispatcher::GetConfiguration(), "Stock", "WarningLimit"), "-1");

    // A second installation replaces the first completely: "Stock" is no longer found.
    HXWDispatcher::SetConfiguration(fromMemory("<Configuration/>"));
    ASSERT_NE(HXWDispatcher::GetConfiguration(), nullptr);
    EXPECT_TRUE(HXWDispatcher::GetConfiguration()->GetDomProviderDetails("Stock").isNull());

    // Null uninstalls, which also restores the state that the first check of this test expects.
    HXWDispatcher::SetConfiguration(nullptr);
    EXPECT_EQ(HXWDispatcher::GetConfiguration(), nullptr);
}
