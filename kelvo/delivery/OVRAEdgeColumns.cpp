// The column operations of edge rows: the property value, data type and format text of
// each column, as the host's switches ask.
#include "delivery/OVRAEdgeColumns.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAQueryEdge.h"
#include "util/VOSKI18Nres.h"

namespace {

//! The switches an edge takes from the host, by number.
constexpr int TAKEN_SWITCHES[] = {1, 3, 5, 6, 8, 9};
//! The data type of a property whose format comes from the member's format.
constexpr int32_t MEMBER_FORMAT_TYPE = 26;

}  // namespace

OVRAEdgeColumns::OVRAEdgeColumns(OVRAQueryEdge* edge) : m_edge(edge) {}

void OVRAEdgeColumns::SetColumnProperties(const VKColumnValue::ColumnProperties& properties) {
    // Switch numbers are 1-based and the array is 0-based, so switch 9 sits at index 8. A number
    // not in the list, such as 2, 4 or 7, keeps the value m_switches already held, whatever the
    // host passes.
    for (const int number : TAKEN_SWITCHES) m_switches.switches[number - 1] = properties.switches[number - 1];
}

OVRAColumnValue& OVRAEdgeColumns::Value(uint32_t dimension, uint32_t i) {
    // Both levels grow on demand and never shrink. The values sit behind unique_ptr, so growing a
    // vector moves only the pointers, and addresses already placed in host records stay valid.
    if (m_values.size() <= dimension) BRN_GUARDED(m_values.resize(dimension + 1));
    std::vector<std::unique_ptr<OVRAColumnValue>>& values = m_values[dimension];
    if (values.size() <= i) BRN_GUARDED(values.resize(i + 1));
    if (!values[i]) values[i].reset(BRN_GUARDED(new OVRAColumnValue()));
    return *values[i];
}

void OVRAEdgeColumns::Format(OVRAProperty& property, const BRNSmartPointer<OVRAMember>& member, I18NString& text) {
    // The property's own format is written first and stands as the answer unless the data type
    // says that the member supplies it; in that case the steps below may overwrite it.
    property.GetFormat(member, text);
    if (property.GetDataType() != MEMBER_FORMAT_TYPE) return;
    // A calculated member answers with its own caption format, so the format property is not
    // looked up or evaluated for it.
    if (member->IsCalculated()) {
        member->CalculatedMemberPtr()->GetCaptionFormat(text);
        return;
    }
    OVRAProperty* format =
        member->Dimension()->GetProperty(VOSKI18Nres::getString(OVRAStr::MemberFormatProperty), 1);
    // When the dimension has no such property, the text stays as GetFormat left it.
    if (!format) return;
    const BRNSmartPointer<OVRAResult> value = format->Evaluate(member);
    if (value && value->GetState() == RESULT_OK)
        value->GetValue(text);
    else
        member->GetCaptionFormat(text);
}

void OVRAEdgeColumns::GetColumn(uint32_t dimension, const BRNSmartPointer<OVRAMember>& member, int i,
                                VKColumnValue* record) {
    m_edge->SetQueryActive();
    // Checked before anything is written: the edge names a column outside the position's
    // properties itself.
    OVRAProperty* property = m_edge->GetDimensionProperty(static_cast<int>(dimension), i);
    if (!record || !member) OVRA_INTERNAL_ERROR("OVRAEdgeIterator::ProviderGetColumn");
    // The reset has to precede the writes below: they are guarded by switches and fill only what
    // the host asked for.
    OVRACommon::ResetColumnValue(record);
    OVRAColumnValue& column = Value(dimension, static_cast<uint32_t>(i));

    if (m_switches.isOn(6)) {
        // The text lives in the column's own storage and the record gets just a pointer to it, so
        // the next read of the same column at this tuple position rewrites what the pointer shows.
        I18NString& text = column.FormatText();
        Format(*property, member, text);
        record->formatText = &text;
    }

    const BRNSmartPointer<OVRAResult> value = property->Evaluate(member);
    if (!value) OVRA_INTERNAL_ERROR("OVRAEdgeIterator::ProviderGetColumn");
    record->state = value->GetState();
    // Without a good result the record gets a null value and type 0, each under its own switch.
    // The column's storage is not set, so the value of an earlier row stays in it but is not
    // handed out here.
    if (record->state != RESULT_OK) {
        if (m_switches.isOn(9)) record->value = nullptr;
        if (m_switches.isOn(1)) record->dataType = 0;
    } else {
        // The result is stored before its pointer is taken, because the record points to the
        // column's copy and not to the local result.
        column.Set(value);
        if (m_switches.isOn(1)) record->dataType = static_cast<uint32_t>(property->GetDataType());
        if (m_switches.isOn(9)) record->value = column.GetValuePointer();
    }
    if (m_switches.isOn(2)) record->field1 = 0;
    if (m_switches.isOn(3)) record->field2 = 0;
    record->currencySymbol = nullptr;
    record->scaleSymbol = nullptr;
}

void OVRAEdgeColumns::GetAllColumns(uint32_t dimension, const BRNSmartPointer<OVRAMember>& member,
                                    std::vector<VKColumnValue*>& records) {
    // The vector's size decides how many columns are read. A null entry raises the internal error
    // in the middle of the loop, when the entries before it are already filled.
    for (size_t i = 0; i < records.size(); ++i) GetColumn(dimension, member, static_cast<int>(i), records[i]);
}
