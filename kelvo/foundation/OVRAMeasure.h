// OVRAMeasure: one numeric quantity of a cube (sales, units, cost), the measure that a
// member of the measure dimension stands for. It carries what the toolkit needs beyond the
// member: how the quantity rolls up over a set with and without a time dimension, whether
// it is a currency amount and in which currency, its unit of measure, its data type, and
// its format string with the format property set parsed from it.
//
// The adapter derives its measures from OVRAMeasure and hands them to the cube, which owns
// them and deletes them through the virtual destructor. OVRACalculatedMeasure is the
// toolkit's own measure: the measure face of a calculated member of the measure
// dimension, owned by that member. Measures carry no reference count.
#pragma once

#include <cstdint>

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"

class OVRACalculatedMember;
class OVRAConnection;
class OVRADimension;
class OVRALevel;
class OVRAString;

//! How a measure aggregates over a set; the values run from 0 to 15 and the aggregation
//! of sets gives each its treatment. The named ones are those with a treatment of their own.
enum RollupType_e : int32_t {
    ROLLUP_NONE = 0,          //!< no aggregation
    ROLLUP_SUM = 1,           //!< summed
    ROLLUP_MINIMUM = 4,       //!< the smallest value
    ROLLUP_MAXIMUM = 5,       //!< the largest value
    ROLLUP_AVERAGE = 6,       //!< the average of a one-tuple set
    ROLLUP_FIRST_PERIOD = 10, //!< time balance: the first time period
    ROLLUP_LAST_PERIOD = 11,  //!< time balance: the last time period
    ROLLUP_ERROR_MEMBER = 15, //!< what the error measure rolls up by (summed)
};

//! The language a measure's format string is written in.
enum OVRAFormatStringType : int32_t {
    FORMAT_STRING_NONE = 0,         //!< no format string
    FORMAT_STRING_NAMED = 1,        //!< a named format ("Currency", "#,##0~2")
    FORMAT_STRING_XML = 2,          //!< an XML format string, the shape the format cache writes
    FORMAT_STRING_ICU_NUMERIC = 3,  //!< an ICU-style number pattern ("#,##0.00")
};

//! Abstract base of an adapter's measures.
class OVRAMeasure {
public:
    //! A measure with its rollup types over sets without and with a time dimension, its
    //! numeric attributes A and B (shown in measure metadata only), then its calculated
    //! flag and its currency flag, in that order. No format string; the empty property set.
    OVRAMeasure(int32_t rollup, int32_t timeRollup, uint32_t attributeA, uint32_t attributeB, int32_t calculated,
                int32_t currency);
    virtual ~OVRAMeasure();
    OVRAMeasure(const OVRAMeasure&) = delete;
    OVRAMeasure& operator=(const OVRAMeasure&) = delete;

    // --- what the toolkit asks; the adapter may replace any -----------------------------------
    //! The rollup type over a set without a time dimension when `noTimeDimension` is
    //! non-zero, else over a set with one.
    virtual RollupType_e GetRollup(int noTimeDimension);
    //! Numeric attribute A, for measure metadata.
    virtual uint32_t GetNumericAttributeA();
    //! Numeric attribute B, for measure metadata.
    virtual uint32_t GetNumericAttributeB();
    //! Non-zero when the measure's values are currency amounts.
    virtual int IsCurrency();
    //! The id of the measure's currency code in its connection's string set; 0 (the empty
    //! text) when none.
    virtual uint32_t GetCurrencyCodeId();
    //! The id of the measure's unit of measure in its connection's string set; 0 when none.
    virtual uint32_t GetUnitOfMeasureId();
    //! Non-zero for a calculated measure.
    virtual int IsCalculated();
    //! A flag the adapter gives its measures, for measure metadata; 0 in the base.
    virtual int GetBooleanAttribute();
    //! The data type of the measure's values; double in the base.
    virtual BRNDBDatatype GetDataType();
    //! Reserved for the adapter; 0 in the base.
    virtual int ReservedFlag();

    // --- what the adapter implements --------------------------------------------------------------
    //! The measure's unique name.
    virtual void GetUniqueName(I18NString& out) = 0;
    //! The measure's name.
    virtual void GetName(I18NString& out) = 0;
    //! The measure's caption; non-zero when it has one.
    virtual int GetCaption(OVRAString& out) = 0;
    //! The measure's description; non-zero when it has one.
    virtual int GetDescription(OVRAString& out) = 0;
    //! The level whose members the measure's values are defined for; the toolkit only passes it on.
    virtual BRNSmartPointer<OVRALevel> LevelScope() = 0;
    //! The level of `dimension` to which the measure applies; null when it does not apply.
    //! Here LevelScope() when that level belongs to `dimension`.
    virtual BRNSmartPointer<OVRALevel> LevelScope(const BRNSmartPointer<OVRADimension>& dimension);

    // --- the format string and its property set ----------------------------------------------------
    //! Keeps the format string and its language; the property set changes only at the next
    //! UpdateFormatPropertySetId.
    void SetFormatString(OVRAFormatStringType type, const I18NString& text);
    //! Gives the measure the property set of its format string, parsed by the measure format
    //! parser of `connection` into that connection's format cache. A measure without a
    //! format string keeps its set; a null connection is the internal error and changes
    //! nothing, and a parser's error passes through with the id unchanged.
    void UpdateFormatPropertySetId(OVRAConnection* connection);
    //! The id of the measure's format property set; 1 (the empty set) until one is parsed.
    uint32_t GetFormatPropertySetId() const { return m_formatPropertySetId; }
    //! The format string; empty until set.
    const I18NString& GetFormatString() const { return m_formatString; }
    //! The format string's language; FORMAT_STRING_NONE until set.
    OVRAFormatStringType GetFormatStringType() const { return m_formatStringType; }

protected:
    //! What GetCurrencyCodeId answers; the adapter's measure sets it.
    uint32_t m_currencyCodeId = 0;
    //! What GetUnitOfMeasureId answers; the adapter's measure sets it.
    uint32_t m_unitOfMeasureId = 0;

private:
    RollupType_e m_rollup;
    RollupType_e m_timeRollup;
    uint32_t m_attributeA;
    uint32_t m_attributeB;
    int32_t m_currency;
    int32_t m_calculated;
    uint32_t m_formatPropertySetId = 1;
    I18NString m_formatString;
    OVRAFormatStringType m_formatStringType = FORMAT_STRING_NONE;
};

//! The measure face of a calculated member of the measure dimension: it sums, is never a
//! currency measure of its own, and carries the currency code and unit of measure found in
//! the member's expression. Names, texts and level scope come from the member.
class OVRACalculatedMeasure : public OVRAMeasure {
public:
    //! The measure of `member` (not owned; the member owns the measure), with the currency
    //! code id and unit-of-measure id the member's expression gave.
    OVRACalculatedMeasure(int32_t rollup, int32_t timeRollup, uint32_t attributeA, uint32_t attributeB,
                          int32_t currency, uint32_t currencyCodeId, uint32_t unitOfMeasureId,
                          OVRACalculatedMember* member);

    //! The currency code id the measure was made with.
    uint32_t GetCurrencyCodeId() override { return m_ownCurrencyCodeId; }
    //! The unit-of-measure id the measure was made with.
    uint32_t GetUnitOfMeasureId() override { return m_ownUnitOfMeasureId; }
    //! The member's unique name.
    void GetUniqueName(I18NString& out) override;
    //! The member's name.
    void GetName(I18NString& out) override;
    //! The member's caption.
    int GetCaption(OVRAString& out) override;
    //! The member's description.
    int GetDescription(OVRAString& out) override;
    //! The null level of the member's hierarchy: a calculated measure belongs to no level.
    BRNSmartPointer<OVRALevel> LevelScope() override;
    using OVRAMeasure::LevelScope;

private:
    //! The member, or the internal error naming `operationName` when there is none.
    OVRACalculatedMember& RequireMember(const char* operationName) const;

    OVRACalculatedMember* m_member;
    uint32_t m_ownCurrencyCodeId;
    uint32_t m_ownUnitOfMeasureId;
};
