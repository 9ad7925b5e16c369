// Fuzz target of the KW7 format-string reader and the serial-day conversions: any text is
// read as a KW7 format string on a fresh connected in-memory connection, and its first
// eight bytes, taken as a double, as a serial day. Nothing may crash or throw; every answer
// is a registered set and is answered again unchanged; a code never fixes more decimals
// than it has characters; a date is 0 or a valid yyyymmdd, and a time a valid hhmmss.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FormattingFuzzSetup.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemConnection.h"
#include "util/VOSKI18Nres.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsetup::FormattingToolkit();
    MemConnection connection;
    fuzzsetup::Connect(connection, "en_US");
    OVRAMeasureFormatParser& parser = connection.GetMeasureFormatParser();
    OVRAFormatCache& cache = connection.GetFormatCache();

    const I18NString text(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    const uint32_t id = parser.ParseFormatKW7(text);
    const OVRAFormatCache::PropertySetPtr set = cache.GetPropertySet(id);
    check(set != nullptr);
    check(parser.ParseFormatKW7(text) == id);
    const auto decimals = set->GetPropertyValue(VOSKI18Nres::getString(OVRAStr::Kw7DecimalSizeProperty));
    if (decimals) {
        const double value = static_cast<const OVRAFormat::NumberFormatPropertyValue&>(*decimals).GetValue();
        check(value >= 0 && value <= text.length());
    }

    double serial = 0;
    std::memcpy(&serial, data, size < sizeof serial ? size : sizeof serial);
    int date = -1;
    parser.ConvertKW7DateTimeToNumericDate(serial, date);
    check(date == 0 || OVRADatetimeResult::CheckDate(date));
    int time = -1;
    OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericTime(serial, time);
    check(time >= 0 && time / 10000 < 24 && time / 100 % 100 < 60 && time % 100 < 60);
    return 0;
}
