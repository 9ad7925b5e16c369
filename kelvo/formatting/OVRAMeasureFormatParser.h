// OVRAMeasureFormatParser: turns the format strings of measures and calculated members
// into format property sets of the connection's format cache. Format strings come in
// several small languages: named formats ("Currency", "#,##0~2", "$#,##0K"), XML format
// strings (the shape the format cache hands the host), and ICU-style number and currency
// patterns ("#,##0.00", "0.0%", "¤#,##0.00"), and the KW7 format strings of some data
// sources ("#,##0.00;(#,##0.00)", "mm/dd/yyyy"). Each parse answers the id of the set in the
// cache, and the parser remembers every answer, so a format string costs one parse per
// connection and run locale. For those data sources it also turns KW7 serial day numbers
// into the toolkit's numeric dates (yyyymmdd) and times (hhmmss).
//
// Format strings are outside input: XML ones are read by the DOM parser that loads no DTD
// or external entity and bounds expansion, and what the log receives of them is cut short
// and keeps no line break.
//
// Each connection owns one parser, which points back to it from connect on; it is used by
// that connection's thread only and takes no lock.
#pragma once

#include <cstdint>
#include <map>

#include "core/I18NString.h"

class OVRAConnection;
namespace OVRAFormat {
class FormattingService;
}

//! Reads measure format strings into format property sets of the connection's format cache.
class OVRAMeasureFormatParser {
public:
    //! The most decimals a named format may ask for; more are read as this many.
    static constexpr int32_t MAX_DECIMAL_PLACES = 15;
    //! The longest property name an XML format string may hold; a longer one makes it malformed.
    static constexpr int32_t MAX_PROPERTY_NAME_LENGTH = 200;

    //! The language a cached answer was read in: the same text means different sets in each.
    enum ParserKind_e : uint32_t {
        NAMED_FORMAT = 1,
        XML_FORMAT = 2,
        ICU_NUMERIC_PATTERN = 3,
        ICU_CURRENCY_PATTERN = 4,
        KW7_FORMAT = 5,
    };

    //! What a cached answer depends on: the language, the text and the run locale, and for
    //! named formats the measure's currency flag and the cube's currency code, for currency
    //! patterns the currency code. Texts are ids in the connection's string set.
    struct FormatStringKey {
        uint32_t kind;
        uint32_t textId;
        uint32_t localeId;
        uint32_t currencyFlag;    //!< 0 or 1; 0 but for named formats
        uint32_t currencyCodeId;  //!< the cube's code for named formats, the pattern's code for currency patterns
        bool operator<(const FormatStringKey& other) const;
        bool operator==(const FormatStringKey& other) const = default;
    };

    OVRAMeasureFormatParser() = default;
    OVRAMeasureFormatParser(const OVRAMeasureFormatParser&) = delete;
    OVRAMeasureFormatParser& operator=(const OVRAMeasureFormatParser&) = delete;

    //! Binds the parser to its connection (not owned); the connection does so at every connect.
    void SetConnection(OVRAConnection* connection) { m_connection = connection; }
    //! The connection; null before the first connect.
    OVRAConnection* Connection() const { return m_connection; }

    //! The set of a named format of a measure whose currency flag is `currency`: the
    //! general, scientific and percent formats by name, otherwise an optional currency sign,
    //! "#0" or "#,##0", a scale letter "K" or "M" first or last, and "~" with the number of
    //! decimals at the end.
    uint32_t ParseFormat(const I18NString& format, int currency);
    //! The set an XML format string describes: the format type is the name of the element
    //! inside the wrapper element, the properties its attributes. A once-escaped string is
    //! read after its character references are decoded. An unreadable one is logged and
    //! gives the empty set.
    uint32_t ParseFormatXML(const I18NString& format);
    //! The set of an ICU-style number pattern in the run locale; an empty or unreadable
    //! pattern gives the empty set, not remembered.
    uint32_t ParseFormatICUNumeric(const I18NString& pattern);
    //! The set of an ICU-style currency pattern for the currency `code` in the run locale;
    //! an empty pattern or code, or an unreadable pattern, gives the empty set, not remembered.
    uint32_t ParseFormatICUCurrency(const I18NString& pattern, const I18NString& code);
    //! The connection's symbol of a scale: thousands for -3, millions for -6, else empty.
    I18NString DetermineScaleSymbol(int scale);

    // --- KW7 format strings and serial days (OVRAMeasureFormatParserKW7.cpp) ---------------
    //! Serial day 25569 is 1970-01-01, so day 0 is 1899-12-30.
    static constexpr double KW7_SERIAL_OF_1970 = 25569.0;
    //! The set of a KW7 format string "code;pattern": the code's beginning decides the
    //! format (constant, currency, number, percent, scientific, date or time) and its run of
    //! "0" after the "." the decimals; a pattern that opens with "(" puts negative numbers in
    //! parentheses. A code of no known kind gives the empty set.
    uint32_t ParseFormatKW7(const I18NString& format);
    //! The date yyyymmdd of the day serial `serial` falls in, a wall-clock day whatever the
    //! time zone; 0 (no date) when that day lies outside the years 0 to 9999 or `serial` is
    //! not a number.
    void ConvertKW7DateTimeToNumericDate(double serial, int& out);
    //! The time of day hhmmss of the fraction of serial `serial` after its day began (also
    //! for negative serials), to the nearest millisecond and never past 23:59:59.999; 0 when
    //! `serial` is not finite.
    static void ConvertKW7DateTimeToNumericTime(double serial, int& out);

private:
    //! The connection, or the internal error naming `operationName`.
    OVRAConnection& RequireConnection(const char* operationName) const;
    //! The connection's formatting service, or the internal error naming `operationName`.
    OVRAFormat::FormattingService& RequireService(const char* operationName) const;
    //! The key of a text read in the connection's run locale.
    FormatStringKey MakeKey(ParserKind_e kind, const I18NString& text, int currency,
                            const I18NString& currencyCode) const;
    //! The remembered set id of `key`; 0 when the text was not read before.
    uint32_t GetCachedPropertySetId(const FormatStringKey& key) const;
    //! Remembers `id` under `key` and answers it.
    uint32_t CachePropertySetId(const FormatStringKey& key, uint32_t id);
    //! The currency code of the connection's current cube; empty without a cube.
    I18NString CubeCurrencyCode() const;
    //! The run locale's symbol of the cube's currency code. A code the locale knows no
    //! symbol for is reported as a warning and gives the empty text.
    I18NString GetFallbackCurrencySymbol(const I18NString& code) const;
    //! Logs that an XML format string could not be read.
    void LogUnreadable(const I18NString& format) const;
    //! The number of decimals a KW7 code fixes: 0 without "."; the length of the first run
    //! of "0" after the "."; -1 (not fixed) when there is none or the optional-digit mark
    //! follows the run.
    static int32_t DetermineDecimalPlacesKW7(const I18NString& code);

    OVRAConnection* m_connection = nullptr;
    std::map<FormatStringKey, uint32_t> m_parseCache;
};
