// Result values. Every value the toolkit computes or hands on is an OVRAResult: a
// counted element that carries either a value or, with no value, a state (null, not
// applicable, divide by zero, overflow, not authorised, error), and always the id of its
// format property set in the connection's format cache. This file holds the base and
// the kinds: the empty result (a state and no value), the numeric result (a scaled
// integer or a double) and the string result (a pooled text).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/BRNDBDatatype.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAString.h"

class OVRANumericResult;
class OVRAStringResult;
class OVRADateResult;
class OVRATimeResult;
class OVRADatetimeResult;
class OVRADTIntervalResult;
class OVRAYMIntervalResult;

//! The state of a result: a value, or why there is none.
enum OVRAResultState_e : uint32_t {
    RESULT_OK = 0,
    RESULT_NULL = 1,
    RESULT_NOT_APPLICABLE = 2,
    RESULT_DIV_BY_ZERO = 4,
    RESULT_OVERFLOW = 8,
    RESULT_NOT_AUTHORISED = 16,
    RESULT_ERROR = 32,
};

//! Base of every value: a cell, a property, a calculated value, an aggregate, a constant.
class OVRAResult : public OVRAElement {
public:
    //! The size of the buffer Dump needs: a dump never writes more, terminator included.
    static constexpr size_t DUMP_BUFFER_SIZE = 64;

    //! A result of `connection`, carrying the empty format property set.
    explicit OVRAResult(OVRAConnection* connection);

    ElementType GetType() override { return RESULT_ELEMENT; }
    OVRAResult* ResultPtr() override { return this; }

    //! The value's data-type code.
    virtual BRNDBDatatype GetResultType() = 0;
    //! The state: 0 for a value; only an empty result answers another.
    virtual uint32_t GetState() { return RESULT_OK; }

    // --- typed views: each kind answers itself in its own view, the rest are internal errors
    virtual OVRANumericResult* NumericPtr();
    virtual OVRAStringResult* StringPtr();
    virtual OVRADateResult* DatePtr();
    virtual OVRATimeResult* TimePtr();
    virtual OVRADatetimeResult* DatetimePtr();
    virtual OVRADTIntervalResult* DTIntervalPtr();
    virtual OVRAYMIntervalResult* YMIntervalPtr();

    //! The bytes the result accounts for in caches.
    virtual uint32_t GetSize() = 0;

    //! The connection that made the result.
    OVRAConnection* Connection() const { return m_connection; }
    //! The id of the result's format property set.
    uint32_t GetPropertySetId() const { return m_propertySetId; }
    //! Sets the format property set; a result without a value keeps its own.
    void SetPropertySetId(uint32_t id);

    //! Null or not applicable.
    int IsMissing() { return GetState() == RESULT_NULL || GetState() == RESULT_NOT_APPLICABLE; }
    //! Any state but a value, null or not applicable.
    int IsError() { return GetState() != RESULT_OK && !IsMissing(); }
    //! A scaled integer or a double.
    int IsNumeric() { return GetResultType() == BRNDB_SCALED_INTEGER || GetResultType() == BRNDB_DOUBLE; }

protected:
    OVRAConnection* m_connection;  //!< not owned
    uint32_t m_propertySetId;
};

//! A result without a value: it carries only its state.
class OVRAEmptyResult : public OVRAResult {
public:
    OVRAEmptyResult(OVRAConnection* connection, uint32_t state);

    BRNDBDatatype GetResultType() override { return BRNDB_NONE; }
    uint32_t GetState() override { return m_state; }
    uint32_t GetSize() override { return 40; }
    //! "Ok", "NULL", "N/A", "/0", "OVRFLW", "SECUR" or "ERR"; "S<n>" for any other state.
    char* Dump(char* buffer) override;

private:
    uint32_t m_state;
};

//! A number: a scaled integer (value / 10^scale) or a double.
class OVRANumericResult : public OVRAResult {
public:
    enum Representation_e : uint32_t { SCALED_INTEGER = 0, DOUBLE = 1 };

    //! The scaled integer value / 10^scale.
    OVRANumericResult(OVRAConnection* connection, int value, int scale);
    //! A double.
    OVRANumericResult(OVRAConnection* connection, double value);

    BRNDBDatatype GetResultType() override { return m_representation == DOUBLE ? BRNDB_DOUBLE : BRNDB_SCALED_INTEGER; }
    OVRANumericResult* NumericPtr() override { return this; }
    uint32_t GetSize() override { return 48; }
    //! "I<value>(<scale>)" or "F<double>".
    char* Dump(char* buffer) override;
    //! 0: the toolkit's numbers are never calculated by the cube.
    virtual int IsCubeCalculated() { return 0; }

    //! The representation (scaled integer or double).
    Representation_e GetRepresentation() const { return m_representation; }
    //! The value and scale of a scaled integer; both 0 when the state is not 0.
    void GetValue(int& value, int& scale);
    //! The value as a double; 0.0 when the state is not 0, and never a negative zero.
    double GetValue();
    operator double() { return GetValue(); }  // NOLINT: a number reads as a double

private:
    Representation_e m_representation;
    int m_value = 0;
    int m_scale = 0;
    double m_double = 0.0;
};

//! A text, held in a pooled string of the connection.
class OVRAStringResult : public OVRAResult {
public:
    //! The empty text.
    explicit OVRAStringResult(OVRAConnection* connection);
    OVRAStringResult(OVRAConnection* connection, const I18NString& text);

    BRNDBDatatype GetResultType() override { return BRNDB_STRING; }
    OVRAStringResult* StringPtr() override { return this; }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_text.str().size()) + 48; }
    //! The text in quotes, cut to what the dump buffer holds.
    char* Dump(char* buffer) override;

    //! The text.
    void GetValue(I18NString& text) { text = m_text.str(); }

private:
    OVRAString m_text;
};
