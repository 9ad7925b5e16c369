// The formatting service of one data source: the rules engine that holds the data
// source's parsed format rules (property definitions, the default, property, type and
// expression layers) and the scratch state of the resolution under way, which the
// conditions and transformations read and change. One lock, shared by every service,
// is held while rules load and during every whole resolution. The number texts of the
// rules engine are written and read here too, independent of the user's locale.
//
// A service is counted: the registry holds it, and so does every connection of its data
// source, which may outlive the registry. Its count is atomic, since connections on
// several threads share it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/BRNThreadCriticalSection.h"
#include "core/I18NNumericFormat.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatExpression.h"
#include "formatting/OVRAFormatLogText.h"
#include "formatting/OVRAFormatPropertyDefinition.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "formatting/OVRAFormatTransformation.h"
#include "host/HXException.h"
#include "host/TRZLogger.h"

namespace OVRAFormat {

//! A data source's format rules and the state of the resolution under way.
class FormattingService : public BRNReferenceCount {
public:
    //! Property-name CRC to definition.
    using PropertyMap = std::map<uint32_t, BRNSmartPointer<FormatPropertyDefinition>>;
    //! Property-name CRC to a list of transformations.
    using PropertyListMap = std::map<uint32_t, TransformationList>;

    //! A service that is not loaded yet; `logger` receives its formatting messages (may be null).
    FormattingService(const I18NString& name, const I18NString& rulesFile, const BRNSmartPointer<TRZLogger>& logger);
    FormattingService(const FormattingService&) = delete;
    FormattingService& operator=(const FormattingService&) = delete;
    ~FormattingService() override;

    //! The data-source name.
    const I18NString& GetName() const { return m_name; }
    //! The path the rules came from; empty for the built-in document.
    const I18NString& GetRulesFile() const { return m_rulesFile; }
    //! 1 once the rules have been loaded.
    int32_t IsLoaded() const { return m_loaded; }

    // --- number texts, independent of the user's locale --------------------------------

    //! The one "en" general number format of the rules engine, made at load and never changed.
    static const I18NNumericFormat fs_numericFormat;
    //! The number's text.
    static I18NString ToString(int32_t value);
    static I18NString ToString(double value);
    //! The integer a text holds; the empty text gives the smallest 32-bit integer (not given).
    static int32_t ToLong(const I18NString& text);
    //! The double a text holds; the empty text gives the smallest positive normal double (not given).
    static double ToDouble(const I18NString& text);
    //! The true word for a non-zero value, else the false word.
    static I18NString BooleanToString(int32_t value);
    //! Most code units of an outside text that one log line shows.
    static constexpr int32_t MAX_LOGGED_LENGTH = 200;
    //! An outside text as a log line may show it: control characters, "<", "&" and "\\"
    //! as backslash escapes, at most MAX_LOGGED_LENGTH code units, "..." where cut.
    static I18NString TextForLog(const I18NString& text);
    //! XML the DOM writer wrote, as a log line may show it: control characters and "\\"
    //! escaped, markup and length kept.
    static I18NString XmlForLog(const I18NString& xml);
    //! The format type a word names. Another word is NO_FORMAT without an element, and
    //! malformed (-5050105, the element attached) with one.
    static FormatType DetermineFormatType(const I18NString& word, const BRNIDOM_Element& element);
    //! The format type a "formatType" element's "typeName" names; a null element is the internal error.
    static FormatType DetermineFormatType(const BRNIDOM_Element& formatTypeElement);

    // --- errors of the rules engine -----------------------------------------------------

    //! Raises a host exception of the catalogue "kelvotrzmsgs" with the texts as
    //! parameters and, when not null, the element attached.
    [[noreturn]] static void ThrowFormattingServiceException(long code, uint32_t messageNumber,
                                                             const std::vector<I18NString>& texts,
                                                             const BRNIDOM_Node& element);
    [[noreturn]] static void ThrowFormattingServiceException(long code, uint32_t messageNumber,
                                                             const I18NString& text, const BRNIDOM_Node& element);
    //! Raises -5050105 (a malformed rules document) with the offending node attached.
    [[noreturn]] static void ThrowMalformedRulesDocException(const BRNIDOM_Node& node);
    //! The log text of an exception of the rules engine: its message, then the element it
    //! carries as the DOM writer writes it.
    LogText ExceptionToString(const HXException& exception) const;

    // --- loading ------------------------------------------------------------------------

    //! Reads a parsed rules document once; 1 when the rules were read.
    int32_t LoadFormatRules(const BRNIDOM_Document& document);

    // --- the loaded rules, read-only --------------------------------------------------------

    //! Keyword (or name) CRC to expression.
    using ExpressionMap = std::map<uint32_t, BRNSmartPointer<Expression>>;
    //! Expression CRC to its lists by property-name CRC.
    using ExpressionListMap = std::map<uint32_t, PropertyListMap>;

    //! The default layer, in document order.
    const TransformationList& GetDefaultLayer() const { return m_defaultLayer; }
    //! Every property definition, by the CRC of its name.
    const PropertyMap& GetProperties() const { return m_properties; }
    //! The property layer's lists, by the CRC of the property name.
    const PropertyListMap& GetPropertyLists() const { return m_propertyLists; }
    //! The property layer's always-apply lists, by the CRC of the property name.
    const PropertyListMap& GetAlwaysApplyLists() const { return m_alwaysApplyLists; }
    //! The type layer's transformation; null until it is loaded.
    const BRNSmartPointer<TypeTransformation>& GetTypeTransformation() const { return m_typeTransformation; }
    //! The expressions, by the CRC of their keyword.
    const ExpressionMap& GetExpressions() const { return m_expressions; }
    //! The expressions' property lists, by the CRC of the expression's name.
    const ExpressionListMap& GetExpressionPropertyLists() const { return m_expressionPropertyLists; }
    //! The expressions' always-apply lists, by the CRC of the keyword.
    const ExpressionListMap& GetExpressionAlwaysApplyLists() const { return m_expressionAlwaysApplyLists; }

    // --- values by the rules --------------------------------------------------------------

    //! The definition of a property, by name or by the CRC of its name; null when undefined.
    BRNSmartPointer<FormatPropertyDefinition> GetProperty(const I18NString& name) const;
    BRNSmartPointer<FormatPropertyDefinition> GetProperty(uint32_t nameCrc) const;
    //! Registers a definition under the CRC of its name, replacing one of an equal CRC.
    void AddProperty(const BRNSmartPointer<FormatPropertyDefinition>& definition);
    //! The definition's value made from a text; for an undefined property a warning and a text value.
    BRNSmartPointer<FormatPropertyValue> CreatePropertyValue(const I18NString& name, const I18NString& text);
    //! A number value when the property is defined as a number, else null.
    BRNSmartPointer<FormatPropertyValue> CreateNumberPropertyValue(const I18NString& name, double value) const;
    //! A boolean value when the property is defined as a boolean, else null.
    BRNSmartPointer<FormatPropertyValue> CreateBooleanPropertyValue(const I18NString& name, int32_t value) const;

    // --- resolution -----------------------------------------------------------------------

    //! The format set of a value computed by the operation of `keyword` from operands of
    //! the given sets, by the rules; runs under m_criticalSection. `resolved` is 1 only
    //! when the resolution ran to its end; a refused or failed one answers what it has
    //! (possibly empty) with `resolved` 0. The answer is never changed afterwards.
    BRNSmartPointer<FormatPropertyValueList> Resolve(const I18NString& keyword,
                                                     const std::vector<FormatPropertyValueList>& operands,
                                                     int32_t& resolved);

    // --- the resolution under way (the rules engine's scratch state) ----------------------

    //! Starts a resolution: copies the operand sets, makes a new empty result, clears the
    //! current property and the properties still to resolve.
    void BeginResolution(const std::vector<FormatPropertyValueList>& operands);
    //! The operand sets; the first is the left or only operand.
    const std::vector<FormatPropertyValueList>& GetOperands() const { return m_operands; }
    //! The first operand set.
    const FormatPropertyValueList& GetOperandProperties() const;
    const FormatPropertyValueList& GetLeftHandProperties() const { return GetOperandProperties(); }
    //! The second operand set; the internal error unless there are exactly two.
    const FormatPropertyValueList& GetRightHandProperties() const;
    //! 1 when there is exactly one operand set.
    int32_t IsUnaryExpression() const { return m_operands.size() == 1 ? 1 : 0; }
    //! 1 when there are exactly two operand sets.
    int32_t IsBinaryExpression() const { return m_operands.size() == 2 ? 1 : 0; }
    //! The set being resolved.
    FormatPropertyValueList& GetResultProperties() { return *m_result; }
    const FormatPropertyValueList& GetResultProperties() const { return *m_result; }
    //! The definition of the property being resolved (null between properties).
    const BRNSmartPointer<FormatPropertyDefinition>& GetCurrentProperty() const { return m_currentProperty; }
    //! Makes a property the one being resolved.
    void SetCurrentProperty(const BRNSmartPointer<FormatPropertyDefinition>& definition) { m_currentProperty = definition; }
    //! Adds a property to those still to resolve.
    void AddPropertyToProcess(const BRNSmartPointer<FormatPropertyDefinition>& definition);
    //! The properties still to resolve, by the CRC of the name.
    const PropertyMap& GetPropertiesToProcess() const { return m_toProcess; }
    //! Takes a property off those still to resolve.
    void MarkPropertyAsResolved(const I18NString& name);
    //! Drops from the result and from those still to resolve every property the format
    //! type does not allow (and, warned about, result values the rules do not define).
    void RemoveInvalidPropertiesToProcess(FormatType type);
    //! Writes a message to the data source's formatting logger when it is on.
    void LogEvent(const LogText& message) const;
    //! Whether the data source's formatting logger is on: messages are built only then.
    bool IsLoggerOn() const { return m_logger && m_logger->isOn(); }

    //! Held while rules load and during every whole resolution, by all services together.
    static BRNThreadCriticalSection m_criticalSection;

private:
    //! Reads the "transformation" children of an element into `list` (always-apply ones
    //! into the always-apply lists of the property, or of the expression when given).
    int32_t CreateTransformations(const BRNIDOM_Element& element, TransformationList& list,
                                  const I18NString& propertyName, const Expression* expression);
    int32_t CreateTransformations(const BRNIDOM_Element& element, TransformationList& list);
    //! Reads one "transformation" element of any kind.
    BRNSmartPointer<Transformation> CreateTransformation(const BRNIDOM_Element& element,
                                                         const I18NString& propertyName);
    //! Reads the expression layer.
    int32_t CreateExpressions(const BRNIDOM_Element& layer);

    //! The steps of Resolve after its refusals, under the lock: answers whether the
    //! resolution ran to its end.
    bool ResolveProperties(const I18NString& keyword);
    //! Puts the operand's properties that the rules define on the list still to resolve.
    void CollectPropertiesToProcess(const FormatPropertyValueList& operand);
    //! Resolves the format type unless a rule already set it; false when none can be found.
    bool ResolveFormatType(const Expression* expression, const PropertyListMap* expressionLists);

    const I18NString m_name;
    const I18NString m_rulesFile;
    BRNSmartPointer<TRZLogger> m_logger;

    // resolution state
    std::vector<FormatPropertyValueList> m_operands;
    BRNSmartPointer<FormatPropertyValueList> m_result;
    BRNSmartPointer<FormatPropertyDefinition> m_currentProperty;
    PropertyMap m_toProcess;

    // rules
    int32_t m_loaded = 0;
    TransformationList m_defaultLayer;
    PropertyMap m_properties;
    PropertyListMap m_propertyLists;
    BRNSmartPointer<TypeTransformation> m_typeTransformation;
    ExpressionMap m_expressions;  //!< by the CRC of the keyword
    ExpressionListMap m_expressionPropertyLists;  //!< by the CRC of the expression's name
    PropertyListMap m_alwaysApplyLists;
    ExpressionListMap m_expressionAlwaysApplyLists;  //!< by the CRC of the keyword
};

}  // namespace OVRAFormat
