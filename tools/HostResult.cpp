// The copy of a column value. The record's pointers name the toolkit's storage of the
// value's kind (see VKColumnValue.h); numbers are kept as numbers and as full text, every
// other kind as text.
#include "HostResult.h"

#include <cstdio>
#include <cstdlib>

#include "core/BRNDBDatatype.h"
#include "core/BRNTimestamp2.h"
#include "core/I18NString.h"
#include "host/VKColumnValue.h"
#include "host/VKValueTypes.h"

namespace {

// Copies a toolkit column record into a HostValue that owns all its data, and looks up columns and
// rowsets in such copies. The state, type and formatting texts are copied for every record, the
// value itself only when there is one. Lookups are linear and report a miss as -1 or null. The
// pointers they return lead into the vectors of the row or edge, so they hold only while those
// vectors stay unchanged.
std::string TextAt(const void* text) { return text ? static_cast<const I18NString*>(text)->toUtf8() : std::string(); }

// One helper serves two to six fields, because snprintf ignores arguments its format does not use.
// A format may hold int conversions only, at most six; text past 63 characters is cut.
std::string Printed(const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

}  // namespace

HostValue HostValue::From(const VKColumnValue& record, uint32_t kind) {
    HostValue value;
    value.state = record.state;
    value.dataType = record.dataType;
    value.format = TextAt(record.formatText);
    value.currency = TextAt(record.currencySymbol);
    value.scale = TextAt(record.scaleSymbol);
    // This id is a plain char string, unlike the I18NString texts above, and a std::string must
    // not be assigned from null.
    if (record.propertySetIdText) value.propertySet = static_cast<const char*>(record.propertySetIdText);
    // A null or error leaves here with isNumber false and no text, so it stays distinct from a
    // real 0.
    if (record.state != 0 || !record.value) return value;
    // `kind` changes only how the storage is read; value.dataType keeps the record's own type. It
    // must match the storage, since each case casts the pointer unchecked.
    switch (kind ? kind : record.dataType) {
        case BRNDB_STRING: value.text = TextAt(record.value); break;
        case BRNDB_SCALED_INTEGER:
            value.isNumber = true;
            value.number = *static_cast<const int32_t*>(record.value);
            value.text = std::to_string(*static_cast<const int32_t*>(record.value));
            break;
        case BRNDB_DOUBLE: {
            value.isNumber = true;
            value.number = *static_cast<const double*>(record.value);
            // The shortest text that reads back as the same double.
            char text[40];
            // 0.1 already matches at 15 digits, while 0.1 + 0.2 needs 17 and gives
            // 0.30000000000000004. 17 digits are enough for every finite double; a NaN never
            // compares equal and keeps the last text.
            for (int digits = 15; digits <= 17; ++digits) {
                std::snprintf(text, sizeof text, "%.*g", digits, value.number);
                if (std::strtod(text, nullptr) == value.number) break;
            }
            value.text = text;
            break;
        }
        case BRNDB_DATE: {
            int y, m, d;
            static_cast<const VKDate*>(record.value)->GetDate(y, m, d);
            value.text = Printed("%04d-%02d-%02d", y, m, d);
            break;
        }
        case BRNDB_TIME: {
            int h, mi, s;
            uint32_t fraction;
            // The fraction is fetched because the call returns it, but the text stops at whole
            // seconds.
            static_cast<const VKTime*>(record.value)->GetTime(h, mi, s, fraction);
            value.text = Printed("%02d:%02d:%02d", h, mi, s);
            break;
        }
        case BRNDB_DATETIME: {
            int y, m, d, h, mi, s;
            uint32_t fraction;
            static_cast<const VKDatetime*>(record.value)->GetDatetime(y, m, d, h, mi, s, fraction);
            value.text = Printed("%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, h, mi, s);
            break;
        }
        case BRNDB_DATETIME_TZ: {
            const auto& t = *static_cast<const BRNTimestamp2*>(record.value);
            // The timestamp counts months from 0.
            value.text = Printed("%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month + 1, t.day, t.hour, t.minute, t.second);
            break;
        }
        case BRNDB_DT_INTERVAL: {
            int days, h, mi, s, fraction;
            static_cast<const VKDTInterval*>(record.value)->GetInterval(days, h, mi, s, fraction);
            value.text = Printed("P%dDT%dH%dM%dS", days, h, mi, s);
            break;
        }
        case BRNDB_YM_INTERVAL: {
            int years, months;
            static_cast<const VKYMInterval*>(record.value)->GetInterval(years, months);
            value.text = Printed("P%dY%dM", years, months);
            break;
        }
        // A value of a kind not handled above is marked without touching its storage, so it does
        // not look empty.
        default: value.text.assign(1, '?'); break;  // by count: g++ 12 sees a false overlap in = "?"
    }
    return value;
}

int HostRowsetInfo::Column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return static_cast<int>(i);
    return -1;
}

// `row` must belong to this rowset, as the index comes from this rowset's columns. A row holding
// fewer values gives null.
const HostValue* HostRowsetInfo::Value(const HostEdgeRow& row, const std::string& name) const {
    const int column = Column(name);
    return column < 0 || static_cast<size_t>(column) >= row.columns.size() ? nullptr : &row.columns[column];
}

const HostRowsetInfo* HostEdge::Rowset(int32_t id) const {
    for (const HostRowsetInfo& rowset : rowsets)
        if (rowset.id == id) return &rowset;
    return nullptr;
}
