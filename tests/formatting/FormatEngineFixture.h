// A formatting service with a handful of property definitions and no loaded rules, for
// suites that drive values, conditions and transformations by hand: small sets are built
// from a list of values, a resolution is started over them with a current property, and
// what the service logs is captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatService.h"
#include "host/HXException.h"
#include "host/TRZLogger.h"

namespace fmt_test {

using namespace OVRAFormat;
using ValuePtr = BRNSmartPointer<FormatPropertyValue>;
using ConditionPtr = BRNSmartPointer<Condition>;

inline ValuePtr Num(const char* name, double value) { return new NumberFormatPropertyValue(name, value); }
inline ValuePtr Text(const char* name, const char* value) { return new TextFormatPropertyValue(name, value); }
inline ValuePtr Bool(const char* name, int32_t value) { return new BooleanFormatPropertyValue(name, value); }

//! A set of the given values.
inline FormatPropertyValueList Set(std::initializer_list<ValuePtr> values) {
    FormatPropertyValueList set;
    for (const ValuePtr& value : values) set.AddPropertyValue(value);
    return set;
}

//! The host exception `body` raises; fails the test when it raises none.
inline HXException Raised(const std::function<void()>& body) {
    try {
        body();
    } catch (const HXException& e) {
        return e;
    }
    ADD_FAILURE() << "no host exception was raised";
    return HXException(0, BRNMessageComponents());
}

//! The message number of an exception's first message (0 without one).
inline uint32_t MessageNumber(const HXException& e) {
    return e.GetMessages().empty() ? 0 : e.GetMessages().getMessages().front().getNumber();
}

//! The operation an internal error names (empty when the raise named none).
inline std::string RaisingOperation(const HXException& e) {
    return e.getBackTrace().empty() ? std::string() : e.getBackTrace().front().operation;
}

//! A service named "test" whose definitions mirror a few of the built-in ones:
//! decimalSize (number, default 3, all), formatType (text, default numberFormat, all),
//! unitOfMeasure (text, default "*", all), currencySymbol (text, currencyFormat only),
//! useGrouping (boolean, no default, all), percentScale (number, percentFormat only).
class FormatEngineTest : public ::testing::Test {
protected:
    FormatEngineTest()
        : m_sink(std::make_shared<TRZMemoryLogSink>()),
          service("test", "", TRZLog::getLogger("VOSK", "DataQuery.Format", 1)) {
        TRZLog::setSink("VOSK", "DataQuery.Format", m_sink);
        Define("decimalSize", NUMBER_VALUE, "3", {ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end()});
        Define("formatType", TEXT_VALUE, "numberFormat", {ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end()});
        Define("unitOfMeasure", TEXT_VALUE, "*", {ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end()});
        Define("currencySymbol", TEXT_VALUE, "", {CURRENCY_FORMAT});
        Define("useGrouping", BOOLEAN_VALUE, "", {ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end()});
        Define("percentScale", NUMBER_VALUE, "", {PERCENT_FORMAT});
    }
    ~FormatEngineTest() override { TRZLog::setSink("VOSK", "DataQuery.Format", nullptr); }

    void Define(const char* name, FormatPropertyType type, const char* defaultValue, std::vector<FormatType> types) {
        service.AddProperty(new FormatPropertyDefinition(name, types, type, defaultValue, 0));
    }

    //! Starts a resolution over the operands with `current` being resolved, every
    //! property of the operands still to resolve (as the resolution does).
    void Begin(const std::vector<FormatPropertyValueList>& operands, const char* current) {
        service.BeginResolution(operands);
        for (const FormatPropertyValueList& operand : operands)
            for (const auto& [name, value] : operand.GetList())
                if (auto definition = service.GetProperty(name)) service.AddPropertyToProcess(definition);
        service.SetCurrentProperty(current ? service.GetProperty(current) : nullptr);
    }

    //! The names still to resolve, in name order.
    std::vector<std::string> ToProcess() const {
        std::vector<std::string> names;
        for (const auto& [crc, definition] : service.GetPropertiesToProcess()) names.push_back(definition->GetName().toUtf8());
        std::sort(names.begin(), names.end());
        return names;
    }

    //! The result as "name=value" texts in name order.
    std::vector<std::string> Result() const {
        std::vector<std::string> texts;
        for (const auto& [name, value] : service.GetResultProperties().GetList())
            texts.push_back(name.toUtf8() + "=" + value->GetStringValue().toUtf8());
        return texts;
    }

    //! What the service logged so far.
    std::vector<std::string> Logged() const {
        std::vector<std::string> texts;
        for (const TRZLogEntry& entry : m_sink->entries()) texts.push_back(entry.text.toUtf8());
        return texts;
    }

    //! The element of a small XML text, read as a rules document holds it: below a root
    //! that declares the "xsi" prefix (the element keeps its document alive).
    static BRNIDOM_Element Parse(const std::string& xml) {
        const std::string text =
            R"(<rules xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)" + xml + "</rules>";
        BRNIDOM_Parser parser;
        EXPECT_NE(parser.parse(text.data(), text.size()), 0) << parser.getErrorText().toUtf8();
        BRNIDOM_Node child = parser.getDocument().getDocumentElement().getFirstChild();
        while (!child.isNull() && child.getNodeType() != BRNIDOM_Node::ELEMENT_NODE) child = child.getNextSibling();
        return child.toElement();
    }

    std::shared_ptr<TRZMemoryLogSink> m_sink;
    FormattingService service;
};

}  // namespace fmt_test
