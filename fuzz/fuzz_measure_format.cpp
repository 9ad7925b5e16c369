// Fuzz target of the measure format parser: any text is read as a named format (of a
// currency measure and of another, on a cube with a currency), as an XML format string and
// as an ICU-style number and currency pattern, on a fresh connected in-memory connection.
// Nothing may crash or throw; every answer is a registered set and is answered again
// unchanged; named formats never ask for more decimals than allowed; an XML format string
// that is XML as it stands, escaped once, reads as the string itself; and what the log shows of an unreadable one is
// short and on one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dom/BRNIDOM.h"
#include "FormattingFuzzSetup.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatService.h"
#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "util/VOSKI18Nres.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! The text with its markup characters written as the five character references.
I18NString EscapeOnce(const I18NString& text) {
    I18NString escaped;
    for (int32_t i = 0; i < text.length(); ++i) {
        switch (text[i]) {
            case u'&': escaped += "&amp;"; break;
            case u'<': escaped += "&lt;"; break;
            case u'>': escaped += "&gt;"; break;
            case u'"': escaped += "&quot;"; break;
            case u'\'': escaped += "&apos;"; break;
            default: escaped += text[i];
        }
    }
    return escaped;
}

//! Whether the text is XML as it stands, with a wrapper element around an element.
bool readsAsItStands(const I18NString& text) {
    const std::string bytes = text.toUtf8();
    BRNIDOM_Parser parser;
    if (!parser.parse(bytes.data(), bytes.size())) return false;
    const BRNIDOM_Element wrapper = BRNIDOM_Helper::findFirstElement(
        parser.getDocument(), VOSKI18Nres::getString(OVRAStr::FormatStringElement));
    for (BRNIDOM_Node child = wrapper.isNull() ? BRNIDOM_Node() : wrapper.getFirstChild(); !child.isNull();
         child = child.getNextSibling())
        if (!child.toElement().isNull()) return true;
    return false;
}

//! The id is a registered set and, asked again, the parser answers it again.
template <class Read>
uint32_t checkAnswer(OVRAFormatCache& cache, Read read) {
    const uint32_t id = read();
    check(cache.GetPropertySet(id) != nullptr);
    check(read() == id);
    return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TRZMemoryLogSink* sink = &fuzzsetup::FormattingToolkit();
    MemConnection connection;
    connection.AddCube("Catalog", "Schema", "Sales")->SetCurrencyCode("EUR");
    fuzzsetup::Connect(connection, "de_DE");
    OVRAMeasureFormatParser& parser = connection.GetMeasureFormatParser();
    OVRAFormatCache& cache = connection.GetFormatCache();

    const I18NString text(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    for (int currency : {0, 1}) {
        const uint32_t id = checkAnswer(cache, [&] { return parser.ParseFormat(text, currency); });
        const auto decimals = cache.GetPropertySet(id)->GetPropertyValue(
            VOSKI18Nres::getString(OVRAStr::DecimalSizeProperty));
        if (decimals) {
            const double value = static_cast<const OVRAFormat::NumberFormatPropertyValue&>(*decimals).GetValue();
            check(value >= 0 && value <= OVRAMeasureFormatParser::MAX_DECIMAL_PLACES);
        }
    }
    const uint32_t xml = checkAnswer(cache, [&] { return parser.ParseFormatXML(text); });
    if (readsAsItStands(text)) check(parser.ParseFormatXML(EscapeOnce(text)) == xml);
    checkAnswer(cache, [&] { return parser.ParseFormatICUNumeric(text); });
    checkAnswer(cache, [&] { return parser.ParseFormatICUCurrency(text, "EUR"); });

    const I18NString unreadable = "ERROR: Cannot parse format string '";
    for (const TRZLogEntry& entry : sink->entries()) {
        if (entry.text.find(unreadable) != 0) continue;
        check(entry.text.find(u'\n') < 0 && entry.text.find(u'\r') < 0);
        check(entry.text.length() <= unreadable.length() + OVRAFormat::FormattingService::MAX_LOGGED_LENGTH + 4);
    }
    return 0;
}
