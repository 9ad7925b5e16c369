// The format of computed values: what the built-in rules resolve for a handful of
// operations and operand sets (worked out by hand from the rules' tables), the result
// cache that answers a repeat without resolving, the keywords of operations, and the
// cases that cannot be resolved, which give the empty set, log and fail nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatting/FormattingFixture.h"
#include "formatting/OVRAFormatService.h"
#include "query/OVRAOperationTables.h"
#include "support/TempDir.h"

namespace {

using namespace formattest;

OVRAOperationIdentifier Expression(uint32_t opcode) { return {OVRAOperationIdentifier::EXPRESSION, opcode}; }
OVRAOperationIdentifier Aggregation(uint32_t kind) { return {OVRAOperationIdentifier::AGGREGATION, kind}; }

class ResolutionTest : public ConnectedTest {
protected:
    //! The resolved set of the operation over the given operand sets (registered first).
    std::string Resolved(OVRAOperationIdentifier operation, const std::vector<SetPtr>& operands) {
        std::vector<uint32_t> ids;
        for (const SetPtr& operand : operands) ids.push_back(Cache().AddPropertySet(operand));
        return Describe(Cache(), Cache().GetResultProperties(operation, ids));
    }
};

TEST_F(ResolutionTest, TheBuiltInRulesByHand) {
    struct Case {
        const char* what;
        OVRAOperationIdentifier operation;
        std::vector<SetPtr> operands;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // The type layer keeps numberFormat; decimalSize takes the larger (P4 "max").
        {"2 plus 4 decimals", Expression(OP_plus),
         {Set({Text("formatType", "numberFormat"), Num("decimalSize", 2)}),
          Set({Text("formatType", "numberFormat"), Num("decimalSize", 4)})},
         "decimalSize=4 formatType=numberFormat"},
        // Multiplication ranks currency highest (its own type transformation) and keeps
        // the currency operand's decimals (its first case).
        {"currency times number", Expression(OP_times),
         {Set({Text("formatType", "currencyFormat"), Num("decimalSize", 2)}),
          Set({Text("formatType", "numberFormat"), Num("decimalSize", 4)})},
         "decimalSize=2 formatType=currencyFormat"},
        // The functions' always list gives the default decimals; their formatType list the default type.
        {"sine", Expression(OP_sin), {Set({Num("decimalSize", 5)})}, "decimalSize=3 formatType=numberFormat"},
        // Counting: the empty decimals, the default type and no unit.
        {"count", Aggregation(8),
         {Set({Text("formatType", "numberFormat"), Num("decimalSize", 2), Text("unitOfMeasure", "kg")}),
          Set({Text("formatType", "numberFormat"), Num("decimalSize", 2), Text("unitOfMeasure", "kg")})},
         "decimalSize=0 formatType=numberFormat"},
        // Differing units give the unit's default "*" (P2, first rule).
        {"kg plus m", Expression(OP_plus),
         {Set({Text("formatType", "numberFormat"), Text("unitOfMeasure", "kg")}),
          Set({Text("formatType", "numberFormat"), Text("unitOfMeasure", "m")})},
         "formatType=numberFormat unitOfMeasure=*"},
        // A "*" unit makes the result a number whatever the types (P3), and stays "*" (P2's case).
        {"mixed units", Expression(OP_plus),
         {Set({Text("formatType", "currencyFormat"), Text("unitOfMeasure", "*")}),
          Set({Text("formatType", "percentFormat")})},
         "formatType=numberFormat unitOfMeasure=*"},
        // numberFormat ranks above currencyFormat in the type layer; the currency symbol goes.
        {"currency plus number", Expression(OP_plus),
         {Set({Text("formatType", "currencyFormat"), Text("currencySymbol", "$"), Num("decimalSize", 2)}),
          Set({Text("formatType", "numberFormat"), Num("decimalSize", 2)})},
         "decimalSize=2 formatType=numberFormat"},
        // Division by a number keeps the currency (E5 formatType, first case), its decimals
        // (E5 decimalSize, first case) and its symbol (default layer, left only).
        {"currency divided by number", Expression(OP_divide),
         {Set({Text("formatType", "currencyFormat"), Text("currencySymbol", "\xE2\x82\xAC"), Num("decimalSize", 2)}),
          Set({Text("formatType", "numberFormat"), Num("decimalSize", 0)})},
         "currencySymbol=\xE2\x82\xAC decimalSize=2 formatType=currencyFormat"},
        // Division by a currency: the default type and decimals (E5's second rules).
        {"number divided by currency", Expression(OP_divide),
         {Set({Text("formatType", "numberFormat"), Num("decimalSize", 2)}),
          Set({Text("formatType", "currencyFormat"), Text("currencySymbol", "$"), Num("decimalSize", 4)})},
         "decimalSize=3 formatType=numberFormat"},
        // Rounding: the default decimals (R), whatever the operands had; the type layer's type.
        {"round", Expression(OP_round),
         {Set({Text("formatType", "numberFormat"), Num("decimalSize", 4)}), Set({Text("formatType", "constantFormat")})},
         "decimalSize=3 formatType=numberFormat"},
        // Three operand sets: only the first one's properties enter, and decimalSize, which
        // only one- and two-operand rules decide, is left out.
        {"three operands", Expression(OP_plus),
         {Set({Text("formatType", "numberFormat"), Num("decimalSize", 2)}),
          Set({Text("formatType", "numberFormat"), Num("scale", 3)}),
          Set({Text("formatType", "percentFormat"), Num("percentScale", 2)})},
         "formatType=numberFormat"},
    };
    for (const Case& c : cases) EXPECT_EQ(Resolved(c.operation, c.operands), c.expected) << c.what;
}

TEST_F(ResolutionTest, AKeywordWithoutAnExpressionUsesTheOtherLayers) {
    OVRAFormat::FormattingService* service = connection.GetFormattingService();
    int32_t resolved = -1;
    SetPtr result = service->Resolve("NO SUCH KEYWORD",
                                     {*Set({Text("formatType", "numberFormat"), Num("decimalSize", 1)}),
                                      *Set({Text("formatType", "numberFormat"), Num("decimalSize", 2)})},
                                     resolved);
    EXPECT_EQ(resolved, 1);
    EXPECT_EQ(Describe(*result), "decimalSize=2 formatType=numberFormat");
}

TEST_F(ResolutionTest, PropertiesTheRulesDoNotDefineAreWarnedAboutAndLeftOut) {
    const std::string warning = "WARNING: Unrecognized property 'colour' will not be included in the result.";
    EXPECT_EQ(Resolved(Expression(OP_plus), {Set({Text("formatType", "numberFormat")}),
                                            Set({Text("formatType", "numberFormat"), Text("colour", "red")})}),
              "formatType=numberFormat");
    EXPECT_TRUE(Contains(Logged(), warning));
    ClearLog();
    EXPECT_EQ(Resolved(Expression(OP_minus), {Set({Text("formatType", "numberFormat"), Text("colour", "red")}),
                                             Set({Text("formatType", "numberFormat")})}),
              "formatType=numberFormat");
    EXPECT_TRUE(Contains(Logged(), warning));
}

TEST_F(ResolutionTest, ARepeatIsAnsweredFromTheResultCache) {
    // The right operand carries a property the rules warn about at every resolution.
    const uint32_t left = Cache().AddPropertySet(Set({Text("formatType", "numberFormat"), Num("decimalSize", 1)}));
    const uint32_t right = Cache().AddPropertySet(Set({Text("formatType", "numberFormat"), Text("colour", "red")}));
    ASSERT_EQ(left, 4u);
    ASSERT_EQ(right, 5u);
    ClearLog();
    const uint32_t id = Cache().GetResultProperties(Expression(OP_plus), {left, right});
    EXPECT_EQ(Describe(Cache(), id), "decimalSize=1 formatType=numberFormat");
    EXPECT_TRUE(Contains(Logged(), "Result of operation  + ( 4 5 ) has property set id " + std::to_string(id)));

    ClearLog();
    EXPECT_EQ(Cache().GetResultProperties(Expression(OP_plus), {left, right}), id);
    EXPECT_EQ(Logged(), std::vector<std::string>{"Found in result cache: + ( 4 5 ) with result property set id " +
                                                 std::to_string(id)});

    // Another order is another key, resolved anew (the warning again), to an equal set.
    ClearLog();
    EXPECT_EQ(Cache().GetResultProperties(Expression(OP_plus), {right, left}), id);
    EXPECT_TRUE(Contains(Logged(), "WARNING: Unrecognized property 'colour' will not be included in the result."));
    EXPECT_TRUE(Contains(Logged(), "Result of operation  + ( 5 4 ) has property set id " + std::to_string(id)));

    // Equal sets resolved by other operations share the id too.
    EXPECT_EQ(Cache().GetResultProperties(Expression(OP_minus), {left, right}), id);

    // With the logger off the cache still answers, silently.
    LoggerOff();
    EXPECT_EQ(Cache().GetResultProperties(Expression(OP_plus), {left, right}), id);
}

TEST_F(ResolutionTest, KeywordsOfOperations) {
    struct Case {
        OVRAOperationIdentifier operation;
        std::string keyword;
    };
    const Case cases[] = {
        {Expression(OP_plus), " + "},  {Expression(OP_concat), " || "},   {Expression(OP_sqrt), "SQRT"},
        {Expression(OP_abs), "ABS"},   {Expression(OP_roundDown), "ROUNDDOWN"}, {Expression(OP_toLower), "TOLOWER"},
        {Aggregation(0), "AGGREGATE"}, {Aggregation(1), "AVG"},           {Aggregation(7), "SUM"},
        {Aggregation(8), "COUNT"},     {Aggregation(9), "COUNT"},         {Aggregation(10), "COUNT"},
        {Aggregation(11), ""},         {Expression(OP_eq), ""},           {Expression(999), ""},
        {{5, OP_plus}, " + "},  // any type but aggregation is an expression
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cache().GetMdxKeyword(c.operation).toUtf8(), c.keyword) << c.operation.type << "/" << c.operation.id;
        EXPECT_EQ(Cache().GetMdxKeyword(c.operation).toUtf8(), c.keyword) << "asked again, from the keyword cache";
    }
}

TEST_F(ResolutionTest, OperationsWithoutAKeywordGetTheEmptySet) {
    const uint32_t general = OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID;
    EXPECT_EQ(Cache().GetResultProperties(Aggregation(11), {general, general}), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(Cache().GetResultProperties(Expression(999), {general}), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "No MDX Keyword found for operation of type 'aggregation' with operation id 11",
                            "No MDX Keyword found for operation of type 'expression' with operation id 999"}));
}

TEST_F(ResolutionTest, WhatCallersGetWrongIsTheInternalError) {
    EXPECT_EQ(InternalErrorOf([&] { Cache().GetResultProperties(Expression(OP_plus), {}); }),
              "OVRAFormatCache::GetResultProperties");
    EXPECT_EQ(InternalErrorOf([&] { Cache().GetResultProperties(Expression(OP_plus), {3, 99}); }),
              "OVRAFormatCache::GetResultProperties");
    OVRAFormatCache unbound;
    EXPECT_EQ(InternalErrorOf([&] { unbound.GetResultProperties(Expression(OP_plus), {1}); }),
              "OVRAFormatCache::GetResultProperties");
}

TEST_F(ResolutionTest, RefusalsOfTheServiceAreWarnedAboutEachTime) {
    OVRAFormat::FormattingService offline("Offline", "", OVRACommon::GetFormatLogger());
    const std::vector<FormatPropertyValueList> operands = {*Set({Text("formatType", "numberFormat")})};
    OVRAFormat::FormattingService* loaded = connection.GetFormattingService();
    struct Case {
        OVRAFormat::FormattingService* service;
        const char* keyword;
        std::vector<FormatPropertyValueList> operands;
        std::string warning;
    };
    const Case cases[] = {
        {&offline, " + ", operands, "WARNING: Format rules not loaded.  Cannot resolve the current expression"},
        {loaded, "", operands, "WARNING: Format rules not loaded.  MDX keyword is empty."},
        {loaded, " + ", {}, "WARNING: Format rules not loaded.  No operand properties to operate on."},
    };
    for (const Case& c : cases) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            ClearLog();
            int32_t resolved = -1;
            SetPtr result = c.service->Resolve(c.keyword, c.operands, resolved);
            EXPECT_EQ(resolved, 0);
            ASSERT_TRUE(result);
            EXPECT_EQ(Describe(*result), "");
            EXPECT_EQ(Logged(), std::vector<std::string>{c.warning});
        }
    }
}

TEST_F(ResolutionTest, PropertiesNoRuleDecidesAreWarnedAboutAndLeftOut) {
    EXPECT_EQ(Resolved(Expression(OP_plus), {Set({Text("formatType", "numberFormat"), Num("decimalSize", 2)}),
                                            Set({Text("formatType", "numberFormat")}),
                                            Set({Text("formatType", "numberFormat")})}),
              "formatType=numberFormat");
    EXPECT_TRUE(Contains(Logged(), "WARNING: The property 'decimalSize' was not resolved and will not be included in "
                                   "the result."));
}

//! A data source whose rules raise while a value is resolved: a value condition on a
//! boolean property compares with a word that is neither true nor false.
class BrokenRulesTest : public FormattingTest {
protected:
    void SetUp() override {
        FormattingTest::SetUp();
        const char* rules = R"(<?xml version="1.0" encoding="UTF-8"?>
<expressionFormatRules xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <defaultTransformationLayer>
    <transformation xsi:type="caseTransformation"><case>
      <condition xsi:type="valueCondition" operandIndex="0" propertyName="flag" value="maybe"/>
      <transformation xsi:type="unaryTransformation"><unaryCondition operandState="present"/><result state="operandValue"/></transformation>
    </case></transformation>
  </defaultTransformationLayer>
  <propertyTransformationLayer>
    <property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all" hidden="true"/>
    <property name="flag" valueType="boolean" formatTypes="all"/>
  </propertyTransformationLayer>
  <typeTransformationLayer>
    <typeTransformation><formatType typeName="numberFormat"/><formatType typeName="currencyFormat"/></typeTransformation>
  </typeTransformationLayer>
  <expressionTransformationLayer/>
</expressionFormatRules>)";
        ConfigureRulesFiles({{TestConnection::PROVIDER, m_dir.write("broken.xml", rules).string()}});
        OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
        ASSERT_EQ(OVRACommon::GetFormatRulesFile(TestConnection::PROVIDER), (m_dir.path() / "broken.xml").string());
        Connect(connection);
        ClearLog();
    }

    TempDir m_dir;
    TestConnection connection;
};

TEST_F(BrokenRulesTest, AResolutionThatRaisesGivesTheEmptySetLogsAndIsTriedAgain) {
    OVRAFormatCache& cache = connection.GetFormatCache();
    const uint32_t operand = cache.AddPropertySet(Set({Text("formatType", "numberFormat"), Bool("flag", 1)}));
    for (int attempt = 0; attempt < 2; ++attempt) {
        ClearLog();
        EXPECT_EQ(cache.GetResultProperties(Expression(OP_plus), {operand}), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
        const std::vector<std::string> logged = Logged();
        ASSERT_TRUE(Contains(logged, "ERROR: An exception occured while resolving the expression.  Not all properties "
                                     "were resolved."))
            << "attempt " << attempt;
        // The exception's own text follows as a message of its own.
        EXPECT_EQ(logged.back().rfind("Internal error in kelvo/formatting/OVRAFormatCondition", 0), 0u) << logged.back();
    }
}

TEST_F(BrokenRulesTest, WithTheLoggerOffAFailedResolutionIsNotTriedAgain) {
    OVRAFormatCache& cache = connection.GetFormatCache();
    OVRAFormat::FormattingService& service = *connection.GetFormattingService();
    const uint32_t operand = cache.AddPropertySet(Set({Text("formatType", "numberFormat"), Bool("flag", 1)}));
    LoggerOff();
    EXPECT_EQ(cache.GetResultProperties(Expression(OP_plus), {operand}), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    // Every resolution starts a new result set: held here, it shows whether one ran since.
    const SetPtr afterFailure = &service.GetResultProperties();
    EXPECT_EQ(cache.GetResultProperties(Expression(OP_plus), {operand}), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(&service.GetResultProperties(), afterFailure.get()) << "no second resolution";

    // With the log read again, the failure is tried again so that it says why.
    LoggerOn();
    EXPECT_EQ(cache.GetResultProperties(Expression(OP_plus), {operand}), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_NE(&service.GetResultProperties(), afterFailure.get());
    EXPECT_TRUE(Contains(Logged(), "ERROR: An exception occured while resolving the expression.  Not all properties "
                                   "were resolved."));
}

}  // namespace
