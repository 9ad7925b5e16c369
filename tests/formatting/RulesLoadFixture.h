// What the rules-loading suites share: a formatting service whose messages go to a memory
// sink, the parse of a rules document from text, and lookups of the loaded rules by the
// names and keywords the documents use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatService.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "util/VOSKUtils.h"

namespace rulestest {

inline constexpr const char* COMPONENT = "VOSK";
inline constexpr const char* FORMAT_LOGGER = "DataQuery.Format";

//! Services made here log to a memory sink that each test starts empty.
class RulesLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sink = std::make_shared<TRZMemoryLogSink>();
        TRZLog::setSink(COMPONENT, FORMAT_LOGGER, m_sink);
        m_logger = TRZLog::getLogger(COMPONENT, FORMAT_LOGGER, 0);
    }
    void TearDown() override {
        m_logger.reset();
        TRZLog::setSink(COMPONENT, FORMAT_LOGGER, nullptr);
    }

    //! A new, not yet loaded service of the data source "Sales".
    std::unique_ptr<OVRAFormat::FormattingService> MakeService(const char* rulesFile = "") {
        return std::make_unique<OVRAFormat::FormattingService>("Sales", rulesFile, m_logger);
    }

    //! Parses the rules text (which must be well-formed XML) and loads it into the service.
    static int32_t Load(OVRAFormat::FormattingService& service, std::string_view text) {
        BRNIDOM_Parser parser;
        if (parser.parse(text.data(), text.size()) == 0) {
            ADD_FAILURE() << "the rules text does not parse: " << parser.getErrorText().toUtf8();
            return -1;
        }
        return service.LoadFormatRules(parser.getDocument());
    }

    //! The texts logged so far, in order.
    std::vector<std::string> Logged() const {
        std::vector<std::string> texts;
        for (const TRZLogEntry& entry : m_sink->entries()) texts.push_back(entry.text.toUtf8());
        return texts;
    }

    std::shared_ptr<TRZMemoryLogSink> m_sink;
    BRNSmartPointer<TRZLogger> m_logger;
};

inline uint32_t Crc(const char* text) { return VOSKUtils::GetStringCrc(text); }

//! The property layer's list of a property; empty when it has none.
inline OVRAFormat::TransformationList PropertyList(const OVRAFormat::FormattingService& service, const char* property) {
    const auto found = service.GetPropertyLists().find(Crc(property));
    return found == service.GetPropertyLists().end() ? OVRAFormat::TransformationList() : found->second;
}

//! The property layer's always-apply list of a property; empty when it has none.
inline OVRAFormat::TransformationList AlwaysList(const OVRAFormat::FormattingService& service, const char* property) {
    const auto found = service.GetAlwaysApplyLists().find(Crc(property));
    return found == service.GetAlwaysApplyLists().end() ? OVRAFormat::TransformationList() : found->second;
}

//! The list that an inner map of the expression layer holds for a property; empty when none.
inline OVRAFormat::TransformationList ListOf(const OVRAFormat::FormattingService::ExpressionListMap& lists,
                                            const char* expressionKey, const char* property) {
    const auto expression = lists.find(Crc(expressionKey));
    if (expression == lists.end()) return {};
    const auto list = expression->second.find(Crc(property));
    return list == expression->second.end() ? OVRAFormat::TransformationList() : list->second;
}

//! An expression's list of a property, found by the expression's name.
inline OVRAFormat::TransformationList ExpressionList(const OVRAFormat::FormattingService& service,
                                                    const char* name, const char* property) {
    return ListOf(service.GetExpressionPropertyLists(), name, property);
}

//! An expression's always-apply list of a property, found by the expression's keyword.
inline OVRAFormat::TransformationList ExpressionAlwaysList(const OVRAFormat::FormattingService& service,
                                                          const char* keyword, const char* property) {
    return ListOf(service.GetExpressionAlwaysApplyLists(), keyword, property);
}

}  // namespace rulestest
