// What the host asks of a connection and how the cube model reaches the request being
// served: connect, discover, the factories of queries, metadata queries and alias
// tables, the current query or metadata query, the run locale, the routing of cube-model
// errors, the resolution of property names, and the default bodies of the operations an
// adapter may replace.
#include <array>
#include <cstdint>
#include <memory>

#include "core/BRNMessage.h"
#include "core/I18NCollator.h"
#include "formatting/OVRAFormatService.h"
#include "core/BRNThrowable.h"
#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! Marks a discover row whose value is the adapter's own.
constexpr uint32_t kAdapterValue = UINT32_MAX;

//! The discover properties the toolkit answers: a range of string-table ids of property
//! names and the string-table id of the value written (or the adapter's value). The
//! names are looked up in table order, so the first row that names a property decides.
struct DiscoverRow {
    uint32_t firstId;
    uint32_t lastId;
    uint32_t valueId;
};
constexpr std::array<DiscoverRow, 20> kDiscoverRows{{
    {OVRAStr::DiscoverProperty707, OVRAStr::DiscoverProperty707, OVRAStr::TrueWord},
    {OVRAStr::DiscoverAdapterValueProperty, OVRAStr::DiscoverAdapterValueProperty, kAdapterValue},
    {OVRAStr::DiscoverProperty759, OVRAStr::DiscoverProperty763, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty764, OVRAStr::DiscoverProperty764, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty765, OVRAStr::DiscoverProperty765, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty766, OVRAStr::DiscoverProperty766, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty767, OVRAStr::DiscoverProperty767, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty768, OVRAStr::DiscoverProperty768, OVRAStr::DiscoverValue775},
    {OVRAStr::DiscoverProperty771, OVRAStr::DiscoverProperty771, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty772, OVRAStr::DiscoverProperty773, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty774, OVRAStr::DiscoverProperty774, OVRAStr::DiscoverValue776},
    {OVRAStr::DiscoverProperty778, OVRAStr::DiscoverProperty778, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty779, OVRAStr::DiscoverProperty802, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty803, OVRAStr::DiscoverProperty803, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty804, OVRAStr::DiscoverProperty808, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty809, OVRAStr::DiscoverProperty822, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty823, OVRAStr::DiscoverProperty823, OVRAStr::TrueWord},
    {OVRAStr::DiscoverProperty824, OVRAStr::DiscoverProperty824, OVRAStr::DiscoverValue826},
    {OVRAStr::DiscoverProperty829, OVRAStr::DiscoverProperty829, OVRAStr::FalseWord},
    {OVRAStr::DiscoverProperty830, OVRAStr::DiscoverProperty831, OVRAStr::TrueWord},
}};

//! The value id of the first row with a property named `name`; 0 when none names it.
uint32_t DiscoverValueId(const I18NString& name) {
    for (const DiscoverRow& row : kDiscoverRows)
        for (uint32_t id = row.firstId; id <= row.lastId; ++id)
            if (Text(id) == name) return row.valueId;
    return 0;
}
}  // namespace

// --- factories -------------------------------------------------------------------------------

HXWQuery* OVRAConnection::ProviderNewQuery() { return NewQuery(); }

HXWMetadataQuery* OVRAConnection::ProviderNewMetadataQuery() { return BRN_GUARDED(new OVRAMetadataQuery(this)); }

OVRAAliasTable* OVRAConnection::ProviderNewAliasTable() { return BRN_GUARDED(new OVRAAliasTable(this)); }

// --- connect and discover -----------------------------------------------------------------------

void OVRAConnection::ProviderConnect(BRNIDOM_Node& connectNode) {
    m_connectNode = connectNode;
    BRNIDOM_Element locale = BRNIDOM_Helper::findFirstElement(connectNode, Text(OVRAStr::LocaleElement));
    if (!locale.isNull()) SetPropRunLocale(locale.getAttribute(Text(OVRAStr::ValueAttr)));
    // The adapter registers the provider's formatting service before its connections connect.
    m_formattingService = OVRACommon::AcquireFormattingService(this);
    if (!m_formattingService) OVRA_INTERNAL_ERROR("OVRAConnection::ProviderConnect");
    m_formatCache.Initialize(this);
    m_measureFormatParser.SetConnection(this);
    Connect(connectNode);
}

void OVRAConnection::ProviderDiscover(BRNIDOM_Node& /*request*/, BRNIDOM_Node& properties) {
    for (BRNIDOM_Node child = properties.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        BRNIDOM_Element property = child.toElement();
        if (property.isNull()) continue;
        const I18NString name = HXWXMLUtil::GetName(property);
        // Adapters may count on being asked once per property, whatever its name.
        const I18NString adapterValue = GetDiscoverValue();
        const uint32_t valueId = DiscoverValueId(name);
        if (valueId == 0) continue;
        property.setAttribute(Text(OVRAStr::ValueAttr), valueId == kAdapterValue ? adapterValue : Text(valueId));
    }
}

// --- the current query ----------------------------------------------------------------------------

void OVRAConnection::SetQuery(OVRAQuery* query) {
    m_query = query;
    m_metadataQuery = nullptr;
}

void OVRAConnection::SetMetadataQuery(OVRAMetadataQuery* query) {
    m_metadataQuery = query;
    m_query = nullptr;
}

OVRACube* OVRAConnection::Cube() {
    if (m_query && m_query->GetCube()) return m_query->GetCube();
    return m_defaultCube;
}

const I18NString& OVRAConnection::RunLocaleName() const {
    // A query whose request named no locale runs in the connection's.
    if (m_query) return m_query->GetUserLocale().empty() ? GetPropRunLocale() : m_query->GetUserLocale();
    if (m_metadataQuery) return m_metadataQuery->GetUserLocale();
    return GetPropRunLocale();
}

void OVRAConnection::GetRunLocale(I18NLocale& locale) { locale = I18NLocale(RunLocaleName()); }

const I18NCollator& OVRAConnection::GetRunLocaleCollator() {
    const I18NString& name = RunLocaleName();
    if (!m_runLocaleCollator || name != m_runLocaleCollatorName) {
        // Made first and kept only once made, so a failure leaves the collator as it was.
        auto collator = BRN_GUARDED(std::make_unique<I18NCollator>(I18NLocale(name)));
        m_runLocaleCollatorName = BRN_GUARDED(I18NString(name));
        m_runLocaleCollator = std::move(collator);
    }
    return *m_runLocaleCollator;
}

int OVRAConnection::ExtractReportName(I18NString& name) {
    name.clear();
    if (!m_query) return 0;
    const BRNIDOM_Node& request = m_query->GetRequest();
    if (request.isNull()) return 0;
    const BRNIDOM_Node document =
        request.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE ? request : BRNIDOM_Node(request.getOwnerDocument());
    BRNIDOM_Element report;
    if (!VOSKUtils::FindFirstElement(document, Text(OVRAStr::ReportElement), report, 0)) return 0;
    name = report.getAttribute(Text(OVRAStr::ReportNameAttr));
    return name.empty() ? 0 : 1;
}

// --- errors ------------------------------------------------------------------------------------------

void OVRAConnection::Error(long code, unsigned long messageNumber, const char* operationName, const I18NString& text1,
                           int number, const I18NString& text2, ErrorLevel_e level) {
    if (m_query) {
        m_query->QueryError(code, messageNumber, operationName, text1, number, text2,
                            level == ERROR_LEVEL_WARNING ? 0 : 1);
        return;
    }
    // Without a query nobody collects reports: only what must stop the caller is raised.
    if (level != ERROR_LEVEL_RAISE) return;
    BRNMessage message(OVRAMsg::CATALOGUE, static_cast<uint32_t>(messageNumber));
    message.addParm(BRNMessageParm(text1));
    message.addParm(BRNMessageParm(number, BRNMessageParm::INTEGER));
    message.addParm(BRNMessageParm(text2));
    BRN_THROW_OP(HXException::CreateException(code, BRNMessageComponents(message)), operationName);
}

// --- property names ---------------------------------------------------------------------------------

OVRAProperty* OVRAConnection::ParsePropertyName(const I18NString& name, int system) {
    static constexpr const char* kOperation = "OVRAConnection::ParsePropertyName";
    if (OVRAProperty* builtIn = OVRACommon::GetDefaultProperty(name)) return builtIn;
    if (OVRAProperty* adapters = GetDefaultProperty(name)) return adapters;

    OVRAProperty* found = [&]() -> OVRAProperty* {
        OVRACube* cube = Cube();
        if (!cube) return nullptr;  // no cube to look in, as in most metadata requests
        long code = 0;
        unsigned long messageNumber = 0;
        int position = 0;
        OVRAString first(this);
        if (!OVRACommon::GetNextComponent(name, position, first, &code, &messageNumber, 1)) return nullptr;
        BRNSmartPointer<OVRADimension> dimension = cube->FindDimension(first);
        if (!dimension) {
            const I18NString asWritten = position < 0 ? name : name.substr(0, position - 1);
            Error(OVRAMsg::PROPERTY_DIMENSION_CODE, OVRAMsg::PropertyDimensionMsg, kOperation, asWritten, 0,
                  Text(OVRAStr::EmptyText), ERROR_LEVEL_RAISE);
            return nullptr;
        }
        if (position < 0) return nullptr;  // a dimension alone names no property
        OVRAString second(this);
        if (!OVRACommon::GetNextComponent(name, position, second, &code, &messageNumber, 1)) return nullptr;
        if (position < 0) return dimension->GetProperty(second, system);
        OVRAString third(this);
        if (!OVRACommon::GetNextComponent(name, position, third, &code, &messageNumber, 1)) return nullptr;
        if (position >= 0) return nullptr;  // [dimension].[level].[property] is the longest form
        OVRADimensionProperty* property = dimension->GetProperty(third, system);
        return property ? property->FindLevelProperty(second) : nullptr;
    }();
    if (found) return found;
    Error(OVRAMsg::UNRESOLVED_NAME_CODE, OVRAMsg::UnresolvedNameMsg, kOperation, name, 0, Text(OVRAStr::EmptyText),
          ERROR_LEVEL_RAISE);
    return nullptr;
}

// --- default bodies an adapter may replace ------------------------------------------------------------

void OVRAConnection::GetCatalogList(std::vector<OVRACatalog*>&) {}
void OVRAConnection::GetSchemaList(std::vector<OVRASchema*>&, const I18NString&) {}
void OVRAConnection::GetCubeList(std::vector<OVRACube*>&, const I18NString&, const I18NString&, const I18NString&) {}
void OVRAConnection::GetVariableList(std::vector<OVRAVariable*>&) {}
void OVRAConnection::SetVariableValues(BRNIDOM_Node&) {}
void OVRAConnection::GetDefaultProperties(std::vector<OVRAProperty*>&) {}
OVRADefaultProperty* OVRAConnection::GetDefaultProperty(unsigned int) { return nullptr; }
OVRADefaultProperty* OVRAConnection::GetDefaultProperty(const I18NString&) { return nullptr; }
int OVRAConnection::GetDefaultPropertyIndex(const I18NString&, unsigned int&) { return 0; }

void OVRAConnection::GetBusinessKeyName(BRNSmartPointer<OVRAElement>, I18NString& name) {
    name = Text(OVRAStr::BusinessKeyAttr);
}

void OVRAConnection::DetermineThousandsScaleSymbol(I18NString& symbol) { symbol = Text(OVRAStr::ThousandsScaleSymbol); }
void OVRAConnection::DetermineMillionsScaleSymbol(I18NString& symbol) { symbol = Text(OVRAStr::MillionsScaleSymbol); }
